/*
 * Turns the cells of the stage table into what a regeneration works with: heater volts, cumulative
 * stage starts, a chart limit and slider positions 0..255. The functions keep nothing themselves;
 * the run's state is one shared object. Voltages are scaled against full scales taken from the
 * device settings and the supply cards. For the heater and anode the range is chosen first,
 * because the position depends on it.
 */
#include "tester/special/regenerierung.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/versorgungskarte.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
RegenerierZustand &instanz()
{
    static RegenerierZustand z;
    return z;
}
} // namespace

RegenerierZustand &regenerierung()
{
    return instanz();
}

// Assigns defaults into the existing object, so references already obtained from regenerierung()
// stay valid and see the reset.
void regenerierungZuruecksetzen()
{
    instanz() = RegenerierZustand{};
}

QString &GewaehlterRegeneriermodus()
{
    return roehre().regenerierStromText;
}

namespace Regenerierung {

const QStringList &kopfzeile()
{
    static const QStringList k = {QStringLiteral("Stufe"),   QStringLiteral("Bezeichnung Stufe"),
                                  QStringLiteral("Zeit [s]"), QStringLiteral("Uh [%]"),
                                  QStringLiteral("Uh [V]"),   QStringLiteral("Ua,Ug2 [V]"),
                                  QStringLiteral("Ug1 [V]"),  QStringLiteral("Gitter*"),
                                  QStringLiteral("wenn Ia>"), QStringLiteral("dann"),
                                  QStringLiteral("..."),      QStringLiteral("max Ig")};
    return k;
}

const QStringList &gitterListe()
{
    static const QStringList l = {QStringLiteral("G"), QStringLiteral("0"), QString()};
    return l;
}

// grenzeGilt() compares these texts literally, so a changed wording has to change there too.
const QStringList &dannListe()
{
    static const QStringList l = {QStringLiteral("-"),   QStringLiteral("next step"),  QStringLiteral("stop"),
                                  QStringLiteral("Ua-"), QStringLiteral("Ug1- & Ua-"), QStringLiteral("Uh-"),
                                  QStringLiteral("Uh--"), QStringLiteral("goto")};
    return l;
}

// The text passes through a shared buffer, so nothing may come between the two calls.
int ganzeZahl(const QString &zelle)
{
    TextNachPuffer(zelle.trimmed());
    return PufferNachInt();
}

double zahl(const QString &zelle)
{
    return TextNachDouble(zelle.trimmed());
}

void zellenBerechnen(StringGrid &grid, double heizspannung)
{
    for (int s = 1; s <= kStufen; ++s) {
        for (int c : {kZeit, kUhProzent, kUhVolt})
            if (grid.cell(c, s).isEmpty())
                grid.setCell(c, s, QStringLiteral("0"));
        if (grid.cell(kGitter, s).isEmpty())
            grid.setCell(kGitter, s, QStringLiteral("K"));
        // Overwrites the volts each time, so the percent cell is the one that counts: 6.3 V at 110
        // % gives 6.93.
        grid.setCell(kUhVolt, s, ZahlAllgemein(heizspannung * zahl(grid.cell(kUhProzent, s)) * 0.01));
    }
}

int chartObergrenze(const StringGrid &grid, int vollausschlag)
{
    double m = 0.0;
    for (int s = 1; s <= kStufen; ++s)
        m = std::max(m, std::trunc(zahl(grid.cell(kWennIa, s))));
    // Capped while still a double, so a huge cell cannot overflow the int. Limits of 50 and 80
    // with full scale 200 give 120; with no limit entered the full scale is used.
    int c = static_cast<int>(std::min<double>(std::trunc(1.5 * m), vollausschlag));
    if (c == 0)
        c = vollausschlag;
    return std::max(c, 20);
}

int zeitStufen1bis6(const StringGrid &grid)
{
    int summe = 0;
    for (int s = 1; s <= 6; ++s)
        summe += ganzeZahl(grid.cell(kZeit, s));
    return summe;
}

// Writes marks 2 to 6 only. Times 30, 60, 90 give 30, 90, 180; an empty time leaves 0 for the
// following stage.
void stufenbeginnVorbereiten(const StringGrid &grid, int stufenbeginn[21])
{
    int summe = 0;
    for (int s = 1; s <= 5; ++s) {
        summe += ganzeZahl(grid.cell(kZeit, s));
        stufenbeginn[s + 1] = grid.cell(kZeit, s).isEmpty() ? 0 : summe;
    }
}

void stufenbeginnFortschreiben(const StringGrid &grid, int stufe, int beginn, int stufenbeginn[21])
{
    stufenbeginn[stufe] = beginn;
    int laufend = beginn;
    // A mark of 0 stays 0 and its preceding time is not added. Stage 2 beginning at 45 with times
    // 60 and 90 moves marks 3 and 4 to 105 and 195. Ending at 19 keeps j + 1 inside the array.
    for (int j = stufe; j <= 19; ++j)
        if (stufenbeginn[j + 1] != 0) {
            laufend += ganzeZahl(grid.cell(kZeit, j));
            stufenbeginn[j + 1] = laufend;
        }
}

bool grenzeGilt(const QString &dann)
{
    return dann == QLatin1String("Ua-") || dann == QLatin1String("Ug1- & Ua-") || dann == QLatin1String("Uh-")
           || dann == QLatin1String("Uh--") || dann == QLatin1String("goto");
}

namespace {
int position(double wert)
{
    return std::clamp(static_cast<int>(wert), 0, 255);
}
} // namespace

double vollHeizungLo()
{
    const GeraeteEinstellungen &g = geraet();
    // Without a 12-bit card, 255 steps of 0.05 V; the high range has steps of 0.5 V.
    return Versorgungskarte::IstZwoelfBit(g.karteVersionH) ? g.bereichH.umaxLo : 12.75;
}

double vollHeizungHi()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::IstZwoelfBit(g.karteVersionH) ? g.bereichH.umaxHi : 127.5;
}

double vollAnode()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::Vollausschlag(Versorgungskarte::kAnode, true);
}

double vollG2()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::Vollausschlag(Versorgungskarte::kG2, true);
}

double erhoehung()
{
    return geraet().aErhoehungVorhanden;
}

int positionG2(double ug1)
{
    const double fs = vollG2();
    return fs > 0.0 ? position(Runden0(ug1 * 255.0 / fs)) : 0;
}

bool anodeErhoeht(double ua)
{
    return ua > vollAnode();
}

int positionAnode(double ua, double offset)
{
    const double fs = vollAnode();
    // The offset is taken off before scaling: 350 V with offset 250 and full scale 300 gives 85.
    return fs > 0.0 ? position(Runden0((ua - offset) * 255.0 / fs)) : 0;
}

bool heizungHoch(double uh)
{
    // Exactly full scale still belongs to the low range, at position 255.
    return uh > vollHeizungLo();
}

int positionHeizung(double uh, bool hoch)
{
    const double fs = hoch ? vollHeizungHi() : vollHeizungLo();
    // Truncates where the other supplies round, so the position does not exceed the requested
    // voltage: 6.33 V of 12.75 gives 126, not 127.
    return fs > 0.0 ? position(std::trunc(uh * 255.0 / fs)) : 0;
}

} // namespace Regenerierung
