#pragma once
// "Regeneriertabelle.csv" in the program folder: the stage table of a regeneration mode
// as a grid of 21 rows (the header, then stages 1 to 20) and 12 columns (the stage number,
// then the 11 stage columns), comma-separated, Windows-1252, CR LF, a cell with a comma, a
// quote or a line break quoted. The regeneration window of the tester program and the
// regeneration-mode editor of the database program read and write it here, and only here.
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

namespace Regeneriertabelle {

constexpr int kZeilen = 21;
constexpr int kSpalten = 12;
// A line longer than this is damage, not a stage table.
constexpr qint64 kZeilenlaenge = 64 * 1024;

inline const QString kDateiname = QStringLiteral("Regeneriertabelle.csv");

// The file's path in a folder (an existing file is found whatever the case of its name).
QString pfad(const QString &ordner);

struct Inhalt {
    bool ok = false;
    // Damage (a line over 64 KB, an open quote, an unreadable file): why nothing is taken.
    QString fehler;
    // One line when the file held more rows or cells than the table has (they are left out).
    QString hinweis;
    // kZeilen rows of kSpalten cells; cells the file leaves out are empty.
    QList<QStringList> zellen;
};

// Reads a whole table from a device and checks it before anyone takes a cell.
Inhalt lesen(QIODevice &datei);
// The same from a file; a file that does not exist gives ok false with an empty fehler.
Inhalt laden(const QString &pfad);

// Puts a table read into the grid (rows and columns 0 .. 20 / 11, fixed ones included).
void inGrid(const Inhalt &inhalt, StringGrid &grid);

// Writes rows 0..20 and columns 0..11 of the grid, whole or not at all; false with the old
// file unchanged (fehler the reason).
bool speichern(const QString &pfad, const StringGrid &grid, QString *fehler = nullptr);
// The bytes the writer writes.
QByteArray text(const StringGrid &grid);

} // namespace Regeneriertabelle
