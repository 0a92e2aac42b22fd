#pragma once
// File names, dates, copying, the folder write test, host and user names, traces.
#include <QString>
#include <QStringList>

#include <functional>

QString DateinameBereinigen(const QString &text);
void DatumHeute();
void UhrzeitJetzt();
void DatumZerlegen(const QString &puffer);
void DatumText();
// Copies a file, a folder with its contents, or the files a wildcard name matches, into a
// folder or onto a file name, overwriting and creating missing folders without asking;
// moves instead while bibliothek().verschiebenModus is 1. A folder arrives below an
// existing (or "/"-terminated) destination folder under its own name. Links are never
// followed: inside a folder or a wildcard match they are left out (a folder copy then
// reports a failure). An existing file is replaced only by a complete copy (a temporary
// file beside it, renamed over it): a failed copy leaves the old file as it was. 0 on
// success, 2 nothing found, 5 a copy failed.
int DateienKopieren(const QString &quelle, const QString &ziel);

// What a caller may add to a copy.
struct KopierOptionen {
    // Asked for every file of a folder copy, with its path relative to the copied folder
    // and its destination, before it is written; false leaves the file out (not a failure).
    std::function<bool(const QString &relativ, const QString &ziel)> jeDatei;
    // Receives "file: reason" for every file or folder that could not be copied.
    QStringList *fehler = nullptr;
};
int DateienKopieren(const QString &quelle, const QString &ziel, const KopierOptionen &optionen);
// Moves a folder with everything in it onto a folder name, merged into a folder that is
// there already (a file of the same name is replaced), and removes it; links are left
// where they are and count as failures. True when everything moved.
bool OrdnerVerschieben(const QString &von, const QString &nach);
// 4 writable; -1 no such folder; -2 test file not created; -3 test file not deleted.
int VerzeichnisSchreibtest(const QString &ordner);
void RechnerUndBenutzerHolen();
void DebugMeldung(const QString &text);
void OnCreateMeldung(const QString &fenstername);
