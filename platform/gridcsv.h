#pragma once
// Grids as CSV text files (lists of measured tubes, stock lists): one line per row, header
// row first, Windows-1252 bytes, CR LF line ends. A cell that holds the delimiter, a quote
// or a line break is written in quotes with its quotes doubled, so every file written here
// loads back unchanged.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

namespace GridCsv {

// The bytes of the whole grid (every row and column, fixed ones included).
QByteArray text(const StringGrid &grid, QChar trenner = QLatin1Char(';'));
// Writes the grid whole or not at all; false with the old file unchanged (fehler the reason).
bool speichern(const QString &pfad, const StringGrid &grid, QChar trenner = QLatin1Char(';'), QString *fehler = nullptr);

// The delimiter of a file by its header line: ';' when the line holds one, else ',' when
// it holds one, else ';'.
QChar trennerErkennen(const QByteArray &daten);
// The rows of a CSV text; quoted cells may hold delimiters, doubled quotes and line breaks.
// A last line without its line end counts; an empty file has no rows.
QList<QStringList> zerlegen(const QByteArray &daten, QChar trenner);

// Loads a CSV file into the grid: the row count becomes the number of lines (at least
// fixedRows + 1), the column count grows to the widest line; short lines leave their
// further cells empty. False when the file cannot be read or is larger than grenzeBytes
// (the grid is then unchanged).
bool laden(const QString &pfad, StringGrid &grid, QString *fehler = nullptr, qint64 grenzeBytes = 256LL * 1024 * 1024);
// The same over bytes already read.
void fuellen(const QByteArray &daten, StringGrid &grid);

} // namespace GridCsv
