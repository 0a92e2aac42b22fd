/*
 * Stateless arithmetic for the time course and its access to the two grids: the typical value is
 * read from the readings' table and written, with its percentage, into the result grid.
 */
#include "tester/special/zeitverlauf.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zeitverlauf {

int GanzzahlAusText(const QString &text)
{
    qint64 n = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // Capped after each digit, so a long digit string ends at the largest int instead of
        // overflowing.
        n = std::min<qint64>(n * 10 + (c.unicode() - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(n);
}

int AchsenGrenze(double anodenstromHi)
{
    return static_cast<int>(std::trunc(anodenstromHi));
}

double AchsenMaximum(double ia, double nennIa, int grenze)
{
    if (nennIa == 0.0)
        return 5.0;
    // With a limit of 100, 10 mA asks for 11 and 95 mA for 100, not 104.5.
    return std::min(ia * 1.1, static_cast<double>(grenze));
}

int ReglerStellung(int grenze, double y)
{
    // The scale runs backwards: with limit 100, a maximum of 11 gives position 90 and 100 gives 1.
    return static_cast<int>(std::trunc(grenze + 1 - y));
}

double TypWert(const StringGrid &messwerte, int spalte, int naechsteZeile)
{
    const auto zelle = [&](int zeile) { return zeile >= 0 && zeile < messwerte.rowCount() ? messwerte.cell(spalte, zeile) : QString(); };
    if (!zelle(naechsteZeile).isEmpty())
        return TextNachDouble(zelle(naechsteZeile));
    if (!zelle(naechsteZeile - 1).isEmpty())
        return TextNachDouble(zelle(naechsteZeile - 1));
    // Below row 3, two rows up would be the header or outside the table.
    if (naechsteZeile >= 3 && !zelle(naechsteZeile - 2).isEmpty())
        return TextNachDouble(zelle(naechsteZeile - 2));
    return 0.0;
}

double TypWertZurueckschreiben(StringGrid &emission, int system, const QString &systemart, double wert, double nennIa)
{
    emission.setCell(system, 1, systemart);
    emission.setCell(system, 3, ZahlAllgemein(wert));
    if (nennIa == 0.0)
        return 0.0;
    const double prozent = wert * 100.0 / nennIa;
    emission.setCell(system, 2, ZahlAllgemein(nennIa));
    emission.setCell(system, 4, ZahlAllgemein(Runden0(prozent)));
    return prozent;
}

} // namespace Zeitverlauf
