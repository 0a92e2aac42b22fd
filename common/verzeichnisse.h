#pragma once
// Folder settings: the program folder and the five configured folders every settings and
// data file name is formed from, and the file "Verzeichnisse_paths.dat" that holds the
// five folders as configured (empty, ".\" relative to the program folder, or absolute).
#include <QString>
#include <QStringList>

constexpr int kVerzeichnisAnzahl = 5;

// Configured text -> folder path (native, ending in "/"). Empty: the program folder.
// A text beginning with a single "\" or with ".\" lies below the program folder; a
// network path ("\\server\share\...") or a path beginning with "/" is absolute; other
// texts are taken as they stand (a drive letter is dropped, a text without either
// beginning stays relative to the current folder).
QString PfadAufloesen(const QString &text);

// Start values of the folders for a program folder (native, no trailing separator).
void VerzeichnisseStartwerte(const QString &programmordner);

// The full name of the folder settings file in the program folder.
QString VerzeichnisseDatei();

// Reads the five texts of the folder settings file into texte (exactly five afterwards).
// 1 read; 0 no file (texte unchanged); -1 the file cannot be opened (message text 874).
int VerzeichnissePfadeLesen(QStringList &texte);
// Writes the five texts unchanged. 1 written; -1 not written (message text 875).
int VerzeichnissePfadeSpeichern(const QStringList &texte);
// Folder k := PfadAufloesen(text k), k = 1..5; the texts are kept program-wide.
void VerzeichnissePfadeUebernehmen(const QStringList &texte);
// Start-up: when the folder settings file exists, its texts replace the configured
// folders. Returns what VerzeichnissePfadeLesen returned.
int VerzeichnissePfadeLaden();

// The five folders in their fixed order (measurement data, local settings, common
// settings, local data, common data).
QStringList Verzeichnisse();

// Removes the temporary files that saves cut off by a kill left in the program folder and
// the five folders (GanzeDatei::resteEntfernen); each program's start runs it once its
// folders are known. Returns how many were removed.
int SchreibresteEntfernen();

// Creates the five folders with all missing parents. False when the measurement data
// folder could not be created (message text 613 shown); failures of the others are
// ignored.
bool VerzeichnisseAnlegen();

// The file lists the folders dialog shows: file name and message text number.
struct VerzeichnisDatei {
    const char *name;
    int text;
};
enum class Ordnerklasse { LokaleEinstellungen, GemeinsameEinstellungen, LokaleDaten, GemeinsameDaten };
QList<VerzeichnisDatei> VerzeichnisDateiliste(Ordnerklasse klasse);

// A measurement number as the name of its folder (the stock record's attachment folder):
// the whole number >= 0 the text holds (blanks around it allowed), in plain decimal
// digits; an empty text when the text is anything else, and then there is no folder.
QString MessnummerOrdnerName(const QString &nummer);
