/*
 * Compares the configured card versions with the generation the tester reports and words the
 * result as a warning. FirmwareWarnung relies on FirmwareUnvertraeglichkeit returning an empty tag
 * when the versions fit, and builds its line only around a non-empty one.
 */
#include "tester/core/firmwarepruefung.h"

#include "common/meldungstexte.h"
#include "tester/core/geraeteeinstellungen.h"

#include <initializer_list>

namespace {

bool eineVon(double wert, std::initializer_list<double> erlaubt)
{
    for (double e : erlaubt)
        if (wert == e)
            return true;
    return false;
}

} // namespace

QString FirmwareUnvertraeglichkeit(int firmwareByte, const GeraeteEinstellungen &g)
{
    if (firmwareByte == 0)
        return {};
    // Integer division drops the last digit, so 95 gives generation 9 and 112 gives 11.
    const int generation = firmwareByte / 10;
    const double h = g.karteVersionH, a = g.karteVersionA, g1 = g.karteVersionG1, g2 = g.karteVersionG2,
                 g3 = g.karteVersionG3, haupt = g.karteVersionHauptplatine;
    // One version of 9.0 or more is enough to fail here; an unset 0.0 passes, though it fails as a
    // card version from generation 9 on.
    if (generation < 9) {
        for (double v : {h, a, g1, g2, g3, haupt})
            if (v >= 9.0)
                return QStringLiteral(">=9;");
        return {};
    }
    if (generation == 9) {
        for (double v : {h, a, g1, g2, g3})
            if (v != 9.0)
                return QStringLiteral("<>9;");
        // The main board has only an upper limit in this generation: 8.0 passes, 10.0 does not.
        return haupt >= 10.0 ? QStringLiteral("<>9;") : QString();
    }
    if (generation == 10) {
        for (double v : {h, a, g2, g3})
            if (v != 10.0)
                return QStringLiteral("<>10;");
        // G1 may already be at 11.0, while the main board must be exactly 10.0.
        if (!eineVon(g1, {10.0, 11.0}) || haupt != 10.0)
            return QStringLiteral("<>10;");
        return {};
    }
    if (generation == 11) {
        for (double v : {h, a, g2, g3})
            if (!eineVon(v, {10.0, 11.0}))
                return QStringLiteral("<>11;");
        if (g1 != 11.0 || haupt != 11.0)
            return QStringLiteral("<>11;");
        return {};
    }
    return {};
}

QString FirmwareWarnung(int portNummer, int firmwareByte, const GeraeteEinstellungen &g)
{
    if (portNummer == 0 || firmwareByte == 0)
        return {};
    const QString tag = FirmwareUnvertraeglichkeit(firmwareByte, g);
    if (tag.isEmpty())
        return {};
    return QStringLiteral("Firmware: ") + QString::number(firmwareByte / 10) + QStringLiteral("x; ") + Meldungstext(932)
           + tag + QLatin1Char(' ') + Meldungstext(933);
}
