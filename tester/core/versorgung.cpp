/*
 * Turns wanted voltages into converter steps, chooses the heater range and works out which supply
 * rail each tube pin goes to. Nothing here sends or switches: the functions return values computed
 * from their arguments, the card data and the device settings. Voltages and pins take separate
 * paths; a pin goes from its electrode name through the grid to a rail number, then to a relay
 * mask and texts.
 */
#include "tester/core/versorgung.h"
#include "tester/core/versorgungskarte.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

Wandlerwert Wandlerwert12Bit(double v, const KartenBereich &karte, bool untergrenze)
{
    const double s = karte.aufl;
    const double o = karte.offsetDA;
    v = std::min(v, karte.umaxHi);
    Wandlerwert w;
    // A card without a step setting cannot be converted to; it stays at its zero.
    std::int16_t n = 0;
    if (s > 0.0) {
        const double schritte = Runden0(v / s);
        n = static_cast<std::int16_t>(std::clamp(schritte, -32768.0, 32767.0));
    }
    // The offset shares the 12-bit range, so the step gives way: with offset 20, step 4090 becomes
    // 4075 and 4095 is sent.
    if (n + o > 4095.0)
        n = static_cast<std::int16_t>(4095.0 - o);
    if (untergrenze && n + o < 0.0)
        n = static_cast<std::int16_t>(n - o);
    w.n = n;
    // Taken from the final step, so it shows rounding and limiting; the offset goes only into the
    // sent value.
    w.sollwert = n * s;
    w.gesendet = static_cast<int>(n + o);
    return w;
}

Wandlerwert Wandlerwert8Bit(double v, double bereichsMaximum)
{
    Wandlerwert w;
    if (bereichsMaximum <= 0.0)
        return w;
    // Adding 0.5 before the truncating cast rounds to nearest: 101 V of 300 V gives 86, read back
    // as about 101.18 V.
    w.n = static_cast<int>(v * 255.0 / bereichsMaximum + 0.5);
    w.gesendet = w.n;
    w.sollwert = w.n * bereichsMaximum / 255.0;
    return w;
}

double HeizungLoGrenze()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::Vollausschlag(Versorgungskarte::kHeizung, false);
}

// Returns 1 for the high range, 0 for the low one. An exact "hi" or "lo" entry wins over the
// voltage; any other text leaves the choice to the limit, which itself still counts as low.
int HeizbereichWaehlen(double uh, const QString &eintrag)
{
    const GeraeteEinstellungen &g = geraet();
    const bool passt = g.heizBereichAb == 0.0 ? uh <= HeizungLoGrenze() : uh <= g.heizBereichAb;
    const QString e = eintrag.trimmed();
    return passt ? (e == QLatin1String("hi") ? 1 : 0) : (e == QLatin1String("lo") ? 0 : 1);
}

// One bit per rail, not in rail order; an unknown rail gets 0, so no bit is set.
int Schienenmaske(int schiene)
{
    switch (schiene) {
    case 0: return 2;
    case 1: return 8;
    case 2: return 32;
    case 3: return 1;
    case 4: return 16;
    case 5: return 4;
    default: return 0;
    }
}

int SchienenTextNummer(int schiene)
{
    if (schiene == 0)
        return 1019;
    if (schiene >= 1 && schiene <= 5)
        return 1013 + schiene;
    return 0;
}

namespace {
constexpr int kErsteElektrodenzeile = 4; // rows 4..13 of the tube-data grid: pins 1..10

bool leer(const QString &zelle)
{
    return zelle.isEmpty() || zelle == QStringLiteral(" ");
}
} // namespace

bool MagischesAugeErkennen(const StringGrid &roehrenDaten, int system, const QString &systemart)
{
    bool auge = false;
    for (int p = 0; p < 10; ++p) {
        const QString name = roehrenDaten.cell(system, p + kErsteElektrodenzeile);
        if ((name == QStringLiteral("A1") || name == QStringLiteral("ST1")) && systemart == QStringLiteral("Mag.Auge"))
            auge = true;
    }
    return auge;
}

// Pins without a matching heading or with an empty cell are left out, so use the entry's pin, not
// its list index.
QList<PinSchaltung> SockelBelegungBerechnen(const StringGrid &roehrenDaten, const StringGrid &pinSchiene,
                                            const StringGrid &nameSchiene, const BeschaltungsEingaben &e)
{
    QList<PinSchaltung> liste;
    for (int p = 0; p < e.pins; ++p) {
        const QString name = roehrenDaten.cell(e.system, p + kErsteElektrodenzeile);
        int spalte = -1;
        for (int c = 1; c < pinSchiene.colCount(); ++c)
            if (pinSchiene.cell(c, 0) == name)
                spalte = c; // the last equal heading counts
        if (spalte < 0)
            continue;
        const QString zelle = pinSchiene.cell(spalte, e.systemartZeile);
        if (leer(zelle))
            continue;
        PinSchaltung ps;
        ps.pin = p + 1;
        ps.kopf = pinSchiene.cell(spalte, 0);
        bool ok = false;
        int schiene = zelle.trimmed().toInt(&ok);
        if (!ok)
            schiene = 0;
        // Must precede the exchange: with both options set, G3 goes to 5 here and ends on 3.
        if (ps.kopf == QStringLiteral("G3") && e.pentodeMinus)
            schiene = 5;
        if (e.tauschG1G3) {
            if (schiene == 5)
                schiene = 3;
            else if (schiene == 3)
                schiene = 5;
        }
        ps.maske = Schienenmaske(schiene);
        const int text = SchienenTextNummer(schiene);
        ps.schienenName = text ? Meldungstext(text) : QString();
        if ((schiene == 4 || schiene == 5) && e.magischesAuge)
            ps.schienenName.clear();
        // Tests the rail after the exchange, so it applies to whichever electrode ended on 5.
        // Mask, text and rail all change to those of rail 0, and the label lookup below then reads
        // column 1.
        if (schiene == 5 && e.ug3Nenn == 0.0 && !e.magischesAuge && !e.manuell && e.wechselstromheizung < 2
            && e.g3Vorhanden && !Versorgungskarte::IstZwoelfBit(e.g3KartenVersion)) {
            ps.maske = 2;
            ps.schienenName = Meldungstext(1019);
            schiene = 0;
            ps.masseAusnahme = true;
        }
        ps.schiene = schiene;
        ps.bezeichnung = nameSchiene.cell(schiene + 1, e.systemartZeile);
        if (ps.kopf == QStringLiteral("G3") && e.pentodeMinus && !e.tauschG1G3)
            ps.bezeichnung = QStringLiteral("G3");
        if (ps.kopf == QStringLiteral("G1") && e.pentodeMinus && e.tauschG1G3)
            ps.bezeichnung = QStringLiteral("G3");
        liste.append(ps);
    }
    return liste;
}

