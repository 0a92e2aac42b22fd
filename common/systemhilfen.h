#pragma once
// File names, dates, copying, the folder write test, host and user names, traces.
#include <QString>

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
// reports a failure). 0 on success, 2 nothing found, 5 a copy failed.
int DateienKopieren(const QString &quelle, const QString &ziel);
// Moves a folder with everything in it onto a folder name, merged into a folder that is
// there already (a file of the same name is replaced), and removes it; links are left
// where they are and count as failures. True when everything moved.
bool OrdnerVerschieben(const QString &von, const QString &nach);
// 4 writable; -1 no such folder; -2 test file not created; -3 test file not deleted.
int VerzeichnisSchreibtest(const QString &ordner);
void RechnerUndBenutzerHolen();
void DebugMeldung(const QString &text);
void OnCreateMeldung(const QString &fenstername);
