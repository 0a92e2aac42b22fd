/*
 * Turns the settings of manual mode into numbers, result lines and grid cells without needing the
 * window's controls. Slider positions start at 1, so position minus 1 is the step count in the
 * voltage and card-value calculations, and the reverse calculations add that 1 again. 12-bit cards
 * scale by volts per step, 8-bit cards by range maximum over 255. The G1 search keeps no state of
 * its own: its delay count lives with the caller and must be passed in again on the next tick.
 */
#include "tester/special/manuell.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/verbindung.h"
#include "tester/special/spezialzustand.h"

#include <algorithm>
#include <cmath>

namespace Manuell {

double SollwertAusStellung(int stellung, bool zwoelfBit, double voltProSchritt, double bereichsMaximum)
{
    // Position 1 is 0 V. In an 8-bit range of 306 V, position 129 gives 128 x 306 / 255 = 153.6 V.
    const double n = stellung - 1;
    return zwoelfBit ? n * voltProSchritt : n * bereichsMaximum / 255.0;
}

int StellungAusEingabe(double wert, bool zwoelfBit, double voltProSchritt, double bereichsMaximum)
{
    // A value between two steps goes to the lower one. The extra 0.0001 catches quotients just
    // under a whole number: 0.3 V at 0.1 V per step divides to 2.9999999999999996, which would
    // otherwise end at position 3 instead of 4.
    if (zwoelfBit)
        return voltProSchritt > 0.0 ? static_cast<int>(std::trunc(wert / voltProSchritt + 1.0001)) : 1;
    if (bereichsMaximum <= 0.0)
        return 1;
    // Here the nearest step wins: 6.31 V in a 12.75 V range is step 126.2 and gives position 127.
    return static_cast<int>(std::trunc(Runden0(wert * 255.0 / bereichsMaximum + 1.0) + 0.0001));
}

int StellungAusUebernahme(double wert, bool zwoelfBit, double voltProSchritt, double bereichsMaximum)
{
    if (zwoelfBit)
        return voltProSchritt > 0.0 ? static_cast<int>(std::trunc(wert / voltProSchritt + 1.0 + voltProSchritt / 2.0)) : 1;
    if (bereichsMaximum <= 0.0)
        return 1;
    // The 1.5 is the position offset of 1 plus half a step for rounding: 100 V of 306 V is step
    // 83.3, becomes 84.8 and is cut to position 84.
    return static_cast<int>(std::trunc(wert * 255.0 / bereichsMaximum + 1.5));
}

int Wert16(int stellung, double offsetDA, bool untergrenze)
{
    // The cut goes towards zero. Position 1 with an offset of -3 gives -3, or 0 with untergrenze.
    const int w = static_cast<int>(std::trunc(stellung - 1 + offsetDA));
    return untergrenze ? std::max(0, w) : w;
}

int Wert8(int stellung, bool aufrunden)
{
    // The limit comes before the raise, so DacWertAufrunden gets a code from 0 to 255 even when
    // the slider runs beyond 256.
    const int v = std::clamp(stellung - 1, 0, 255);
    return aufrunden ? DacWertAufrunden(v) : v;
}

bool KarteRundetAuf(double kartenVersion)
{
    return kartenVersion <= kKartenVersionAufrunden;
}

double SoftstartSchrittMs(double ihNenn, bool heizungPruefen, double schwelle, double sekundenBis, double sekundenDarueber)
{
    if (!heizungPruefen)
        return 0.0;
    // A current equal to the threshold still takes sekundenBis; 20 s spread over 100 steps is 200
    // ms each.
    return (ihNenn > schwelle ? sekundenDarueber : sekundenBis) * 10.0;
}

G1Schritte G1SucheTakt(double ia, double t, double hysterese, int &n)
{
    const double h = hysterese / 2.0;
    G1Schritte s;
    // Small deviations wait: n rises only on ticks outside the band, and the third such tick gives
    // one step and clears it. Both directions share n, and a tick inside the band leaves it as it
    // is.
    if (ia > t + h && ++n > 2) {
        ++s.auf;
        n = 0;
    }
    const auto hoch = [&](bool bedingung, int schritte) {
        if (bedingung) {
            s.auf += schritte;
            n = 0;
        }
    };
    // Large deviations act at once and add up: at t = 100, an ia of 104 gives 1 + 2 = 3 steps and
    // 120 gives 1 + 2 + 9 + 9 = 21. Targets of 25 mA or less have only the delayed single step.
    hoch(ia > 1.02 * t && t > 25, 1);
    hoch(ia > 1.03 * t && t > 50, 2);
    hoch(ia > 1.05 * t && t > 50, 9);
    hoch(ia > 1.1 * t && t > 50, 9);
    if (ia < t - h && ++n > 2) {
        ++s.ab;
        n = 0;
    }
    const auto runter = [&](bool bedingung, int schritte) {
        if (bedingung) {
            s.ab += schritte;
            n = 0;
        }
    };
    runter(ia < 0.98 * t && t > 25, 1);
    runter(ia < 0.97 * t && t > 50, 1);
    runter(ia < 0.95 * t && t > 50, 9);
    runter(ia < 0.9 * t && t > 50, 9);
    return s;
}

int IaKonstAusRoehre(double ia)
{
    return static_cast<int>(Runden0(ia));
}

double HystereseAusRoehre(double ia)
{
    // The 0.05 mA floor holds up to about 16.7 mA; 100 mA gives 0.3 mA.
    return Runden2(std::max(0.003 * ia, 0.05));
}

namespace {
QString kopf(const ErgebnisEingaben &e)
{
    return QStringLiteral("manual mode: System ") + QString::number(e.system);
}
} // namespace

QStringList Ergebniszeilen(const ErgebnisEingaben &e)
{
    return {kopf(e) + QStringLiteral(":"),
            QStringLiteral("Uh=") + e.uh + QStringLiteral("V, Ih=") + ZahlAllgemein(e.ih) + QStringLiteral("mA, Ua=") + e.ua
                + QStringLiteral("V, Ia=") + ZahlAllgemein(e.ia) + QStringLiteral("mA, Ug1= -") + e.ug1
                + QStringLiteral("V, Ug2=") + e.ug2 + QStringLiteral("V, Ig2=") + ZahlAllgemein(e.ig2)
                + QStringLiteral("mA, Ug3= -") + e.ug3 + QStringLiteral("V")};
}

QString Steuerwirkung(double ia1, double ia1Null)
{
    return Meldungstext(ia1Null > 2.0 * ia1 ? 1000 : 1001);
}

QStringList MagAugeErgebniszeilen(const ErgebnisEingaben &e, const MagAugeWerte &w)
{
    // The edits change their meaning in this test: ua is printed as UL and ug2 as Ua1. The ia, ig2
    // and ug3 of e are not printed.
    QStringList z{kopf(e) + QStringLiteral(" (") + Meldungstext(1004) + QStringLiteral("):"),
                  QStringLiteral("Uh=") + e.uh + QStringLiteral("V, Ih=") + ZahlAllgemein(e.ih) + QStringLiteral("mA, UL=")
                      + e.ua + QStringLiteral("V, IL=") + w.il + QStringLiteral("mA, Ug1= -") + e.ug1
                      + QStringLiteral("V, Ua1=") + e.ug2 + QStringLiteral("V, Ia1=") + w.ia1 + QStringLiteral("mA, ")
                      + QStringLiteral(" ") + Meldungstext(1002) + QStringLiteral(": ") + w.steuerwirkung};
    if (!w.leuchtbild.isEmpty())
        z.append(Meldungstext(1003) + QStringLiteral(" ") + w.leuchtbild);
    return z;
}

namespace {
// The screen or triode current in per cent of its typical value; empty without a typical
// value (a division by 0 would write "inf").
QString prozent(const QString &wert, const QString &typ)
{
    const double t = TextNachDouble(typ);
    if (t == 0.0 || !std::isfinite(t))
        return QString();
    return ZahlAllgemein(Runden1(TextNachDouble(wert) * 100.0 / t));
}
} // namespace

void MagAugeInsErgebnisraster(StringGrid &g, int s, const MagAugeWerte &w)
{
    // Rows 8, 12 and 13 are not written and keep what they held.
    g.setCell(s, 1, QStringLiteral("Mag.Auge"));
    g.setCell(s, 2, w.ilTyp);
    g.setCell(s, 3, w.il);
    g.setCell(s, 4, prozent(w.il, w.ilTyp));
    g.setCell(s, 5, w.ia1Typ);
    g.setCell(s, 6, w.ia1);
    g.setCell(s, 7, prozent(w.ia1, w.ia1Typ));
    g.setCell(s, 9, w.il0);
    g.setCell(s, 10, w.ia10);
    g.setCell(s, 11, w.steuerwirkung);
    g.setCell(s, 14, w.leuchtbild);
}

Heizwerte LetzteHeizwerte()
{
    const SpezialZustand &z = spezialZustand();
    return {z.manuellHeizspannung, z.manuellHeizstrom};
}

} // namespace Manuell
