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
};

// Reads the rows from the device into the grid. Cells the file leaves out (a short row)
// are emptied. A row whose quote never closes is skipped.
GridCsvErgebnis GridCsvLesen(StringGrid &grid, QIODevice &datei, const GridCsvOptionen &optionen = {});

// Writes rows ersteZeile.. and columns ersteSpalte.. of the grid; false when the device
// did not take every byte.
bool GridCsvSchreiben(const StringGrid &grid, QIODevice &datei, const GridCsvOptionen &optionen = {});

// One row in the written form, without the line end.
QByteArray GridCsvZeile(const QStringList &zellen, QChar trenner);
