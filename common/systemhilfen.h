#pragma once
// File names, dates, copying, the folder write test, host and user names, traces.
#include <QString>

QString DateinameBereinigen(const QString &text);
void DatumHeute();
void UhrzeitJetzt();
void DatumZerlegen(const QString &puffer);
void DatumText();
// Copies files (wildcards allowed in the source's name) into a folder or onto a file
// name, overwriting and creating missing folders without asking; 0 on success.
int DateienKopieren(const QString &quelle, const QString &ziel);
// 4 writable; -1 no such folder; -2 test file not created; -3 test file not deleted.
int VerzeichnisSchreibtest(const QString &ordner);
void RechnerUndBenutzerHolen();
void DebugMeldung(const QString &text);
void OnCreateMeldung(const QString &fenstername);
