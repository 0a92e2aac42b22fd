#pragma once
// The surface options of "Optionen2.dat" in the local settings folder: the two external
// programs of the main window (kept in haupt()), the special tubes that open their test
// window on loading and the placing of a tube's remarks document (kept in geraet()); and
// the main window's manual height in "ManualMainWindowHeight.txt". Plain logic; the
// dialog TfrmOptionen2 edits the values.
#include <QString>

class QIODevice;

// Reads the 18 values in order; what the file lacks comes back as 0 or empty.
void Optionen2Lesen(QIODevice &datei);
void Optionen2Schreiben(QIODevice &datei);
// The file forms. A file that does not open shows message text 365 and " 2" and changes
// nothing; a file that cannot be written whole shows message text 364 and " 2".
bool Optionen2Laden(const QString &pfad);
bool Optionen2Speichern(const QString &pfad);
// "Optionen2.dat" in the local settings folder.
QString Optionen2Datei();

// "ManualMainWindowHeight.txt" where the start-up reads it: the program folder.
QString FensterhoeheDatei();
// Its first line; false when the file does not open or is empty.
bool FensterhoeheLesen(const QString &pfad, QString &zeile);
// Writes the text as the file's one line with CR LF, whole or not at all.
bool FensterhoeheSchreiben(const QString &pfad, const QString &zeile);
