/*
 * Loads, sorts, searches and saves a list of codes and names held in a grid, with one set of CSV
 * options for reading and writing. Sorting overwrites column 2 with a key and reorders the rows,
 * so a row number returned by a search holds only until the next sort. Saving sorts as well, and
 * therefore also changes the grid the caller sees.
 */
#include "tester/database/hersteller.h"

#include "common/tagdatei.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/database/roehrendbzustand.h"

#include <QFile>

GridCsvOptionen HerstellerCsvOptionen()
{
    GridCsvOptionen o;
    o.trenner = QLatin1Char(',');
    o.zeilen = kHerstellerZeilenGrenze;
    o.spalten = kHerstellerSpalten;
    o.zeilenAnpassen = true;
    o.spaltenAnpassen = false;
    return o;
}

bool HerstellerLaden(StringGrid &grid, const QString &datei)
{
    GridCsvErgebnis e;
    // e is filled inside the callback, so its messages are looked at only after the read has
    // succeeded.
    const bool gelesen = TagDateiLesen(datei, [&](QIODevice &d) { e = GridCsvLesen(grid, d, HerstellerCsvOptionen()); });
    if (!gelesen)
        return false;
    if (!e.meldungen.isEmpty())
        Prompt::zeigen(QStringLiteral("'") + datei + QStringLiteral("':\n") + e.meldungen.join(QLatin1Char('\n')));
    return true;
}

void HerstellerListeLaden(const QString &programmordner)
{
    if (StringGrid *g = roehrenDb().herstellerGrid)
        HerstellerLaden(*g, Pfade::inOrdner(programmordner, kHerstellerDatei));
}

void HerstellerSortieren(StringGrid &grid, bool nachCode)
{
    const int quelle = nachCode ? 0 : 1;
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(2, r, grid.cell(quelle, r).toLower());
    if (grid.rowCount() > 1)
        GridSortieren(grid, 2, GridSortArt::Alphabetisch, 0, grid.rowCount() - 1);
}

int HerstellerSuchen(const StringGrid &grid, const QString &text, bool nachName)
{
    const int spalte = nachName ? 1 : 0;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Cutting the cell to the length of the text makes this a prefix test: for "mu" the cell
        // "Muster" is cut to "Mu", which is equal without regard to case. An empty text cuts each
        // cell to nothing and so matches no row.
        const QString teil = grid.cell(spalte, r).left(text.size());
        if (!teil.isEmpty() && teil.compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

bool HerstellerSpeichern(StringGrid &grid, bool nachCode, const QString &datei)
{
    HerstellerSortieren(grid, nachCode);
    // Trimming stops at the last row that has a code. After a sort by name, rows without a code
    // can stand between others, and those stay.
    while (grid.rowCount() > 1 && grid.cell(0, grid.rowCount() - 1).isEmpty())
        grid.setRowCount(grid.rowCount() - 1);
    bool geschrieben = true;
    const bool ok = TagDateiSchreiben(datei, [&](QIODevice &d) { geschrieben = GridCsvSchreiben(grid, d, HerstellerCsvOptionen()); });
    if (ok && geschrieben)
        return true;
    Prompt::zeigen(QStringLiteral("error: cannot save file '") + datei + QStringLiteral("', write protected?"));
    return false;
}

int HerstellerCodeSuchen(const StringGrid &grid, const QString &code)
{
    // The whole cell is compared, not its beginning, so an empty code finds the first row whose
    // code cell is empty.
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cell(0, r).compare(code, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}
