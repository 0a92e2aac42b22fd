#pragma once
// The CSV form of the programs' grid lists (manufacturers, stock kinds, the regeneration
// table and the other lists kept as grid text): one grid row a line, the cells separated by
// a delimiter the caller chooses, Windows-1252 bytes, lines ending in CR LF. A cell that
// holds the delimiter, a quote or a line break is written between quotes with every quote
// doubled. The reader takes what the writer writes back unchanged; it also accepts lines
// ending in LF alone and quoted cells that run over line breaks.
//
// The routines read and write at the current position of a device the caller opens; a
// file is written whole or not at all through the callers' file helpers.
#include <QChar>
#include <QIODevice>
#include <QStringList>

class StringGrid;

struct GridCsvOptionen {
    QChar trenner = QLatin1Char(',');
    // The first grid row and column the file's first line and cell go to (and that the
    // writer starts from): 0 keeps the fixed cells in the file.
    int ersteZeile = 0;
    int ersteSpalte = 0;
    // Bounds on what a file can make of the grid. Lines past zeilen and cells past
    // spalten are left out with one message each; a line longer than zeilenlaenge bytes is
    // skipped with a message.
    int zeilen = 10000;
    int spalten = 64;
    qint64 zeilenlaenge = 64 * 1024;
    // The row count becomes ersteZeile + the rows read; the column count grows to the
    // widest row read (never past spalten). Off: the grid keeps its counts and cells
    // outside it are left out.
    bool zeilenAnpassen = true;
    bool spaltenAnpassen = false;
};

struct GridCsvErgebnis {
    int zeilen = 0;        // rows put into the grid
    QStringList meldungen; // one line for each row skipped or shortened ("Zeile n: ...")
    // Rows the file holds but the grid did not get: lines too long or an open quote
    // (damage), and rows or cells past the bounds (the file is larger than the grid).
    int beschaedigt = 0;
    bool gekuerzt = false;
    // The fewest cells a row put into the grid held in the file (0 when no row was read),
    // for readers that take only rows of a fixed width.
    int schmalste = 0;
};

// Reads the rows from the device into the grid. Cells the file leaves out (a short row)
// are emptied. A row whose quote never closes is skipped.
GridCsvErgebnis GridCsvLesen(StringGrid &grid, QIODevice &datei, const GridCsvOptionen &optionen = {});

// Writes rows ersteZeile.. and columns ersteSpalte.. of the grid; false when the device
// did not take every byte.
bool GridCsvSchreiben(const StringGrid &grid, QIODevice &datei, const GridCsvOptionen &optionen = {});

// One row in the written form, without the line end.
QByteArray GridCsvZeile(const QStringList &zellen, QChar trenner);
// The same from cells already in Windows-1252 bytes, appended to aus.
void GridCsvZeileAnhaengen(QByteArray &aus, const QByteArray *zellen, qsizetype anzahl, char trenner);

// Whole files of the lists kept as CSV (measured tubes, stock lists), every row and column
// of the grid, header row first, ';' unless the caller says otherwise.
namespace GridCsv {

// The bytes of the whole grid (every row and column, fixed ones included).
QByteArray text(const StringGrid &grid, QChar trenner = QLatin1Char(';'));
// Writes the grid whole or not at all; false with the old file unchanged (fehler the reason).
bool speichern(const QString &pfad, const StringGrid &grid, QChar trenner = QLatin1Char(';'), QString *fehler = nullptr);

// The delimiter of a file by its header line: ';' when the line holds one, else ',' when
// it holds one, else ';'.
QChar trennerErkennen(const QByteArray &daten);

// Fills the grid from CSV bytes in the delimiter of their header line: the row count
// becomes the number of lines (at least fixedRows + 1), the column count grows to the
// widest line; short lines leave their further cells empty.
void fuellen(const QByteArray &daten, StringGrid &grid);
// The same from a file. False when the file cannot be read or is larger than grenzeBytes
// (the grid is then unchanged).
bool laden(const QString &pfad, StringGrid &grid, QString *fehler = nullptr, qint64 grenzeBytes = 256LL * 1024 * 1024);

} // namespace GridCsv
