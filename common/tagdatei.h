#pragma once
// Tagged value files: the binary format of every settings file and of many data files.
// A file is a plain sequence of records (type byte, 32-bit little-endian length, data)
// read back in the order they were written. The caller opens and closes the stream; these
// routines only write or read one value (or one grid) at the current position.
#include <QIODevice>
#include <QString>

class StringGrid;

// Longest text TextLaden accepts.
constexpr int kTextLaengeGrenze = 100000;
// Default bound on the column and row counts GridLaden accepts from a file.
constexpr int kGridGrenzeStandard = 1000;

int IntSpeichern(qint32 wert, QIODevice &datei);
int BoolSpeichern(unsigned char wert, QIODevice &datei);
int DoubleSpeichern(double wert, QIODevice &datei);
int CharSpeichern(QChar zeichen, QIODevice &datei);
int TextSpeichern(const QString &text, QIODevice &datei);

// The readers set the read status (bibliothek().lesestatus) to 0 before they read and to
// -1 when the value cannot be read. Each takes only its own kind of record (IntLaden 'i'
// and 'c', DoubleLaden 'd', TextLaden 'S'): another kind gives read status -1 and the
// default value, and its data are left unread.
qint32 IntLaden(QIODevice &datei);
double DoubleLaden(QIODevice &datei);
QString TextLaden(QIODevice &datei);

// modus 1: the whole grid with its fixed rows and columns; otherwise only the data cells.
int GridSpeichern(const StringGrid &grid, QIODevice &datei, int modus);
// Grows the grid to the stored counts (never shrinks it) and fills the stored cells.
// Negative values or counts above grenze are refused: read status -1, grid unchanged.
int GridLaden(StringGrid &grid, QIODevice &datei, int grenze = kGridGrenzeStandard);

// True when the bytes hold a grid exactly as GridSpeichern writes it: four int records
// (first column, column count, first row, row count; counts within grenze), then one whole
// text record for every stored cell. Damaged grid files are refused with it before
// GridLaden reads them, since the read status alone cannot tell an empty cell from a
// damaged one.
bool GridDateiPruefen(const QByteArray &daten, int grenze = kGridGrenzeStandard);

// The read status of the last read.
int Lesestatus();

#include <functional>

// Writes a whole tagged value file through schreiber (platform/ganzdatei.h): to a
// temporary file first, renamed over the old one only when every byte was written, so a
// crash or a full disk never leaves half a file. False when the file could not be
// created or written whole (the old file is then unchanged).
bool TagDateiSchreiben(const QString &pfad, const std::function<void(QIODevice &)> &schreiber);
// Opens a tagged value file for reading (its name found whatever its case) and hands it
// to leser; false when it does not open.
bool TagDateiLesen(const QString &pfad, const std::function<void(QIODevice &)> &leser);
