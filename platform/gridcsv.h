#pragma once
// Grid CSV files: one line per grid row, the cells of a row separated by a delimiter
// (';' or ','), Windows-1252 bytes, lines ended by CR LF. A cell that holds the
// delimiter, a double quote or a line break is enclosed in double quotes, its quotes
// doubled. Every grid that is saved to or loaded from such a text goes through here.
#include <QByteArray>
#include <QList>
#include <QStringList>

class StringGrid;

namespace GridCsv {

// The text of whole rows (each a list of cells).
QByteArray schreiben(const QList<QStringList> &zeilen, char trenner);
// Every cell of the grid, row by row, fixed cells included.
QByteArray schreiben(const StringGrid &grid, char trenner);

// The rows of a text; quoted cells may hold delimiters, doubled quotes and line breaks.
// A line ends at CR LF, LF or CR outside quotes; a last line without an end counts.
// Lines beyond maxZeilen are not read.
QList<QStringList> lesen(const QByteArray &text, char trenner, int maxZeilen = 100000);
// Reads the text into the grid from its top-left cell; cells beyond the grid are left out.
void lesen(const QByteArray &text, char trenner, StringGrid &grid);

} // namespace GridCsv
