#pragma once
// The attachment folders of the records: for a tube record "Dokumente/<designation made
// safe for file names>" below the program folder, for a stock record "tubestock_docs/<ID>".
// The folder of the record shown is roehrenDb().dateianlagenpfad; files are added by the
// attachment window's action (TfrmDokumente::actDokHinzufuegenExecute) or dropped on an
// editor.
#include <QString>
#include <QStringList>

inline const QString kDokumenteOrdner = QStringLiteral("Dokumente");

// True for every existing folder.
bool DokumentenordnerVorhanden(const QString &ordner);

// The attachment folder of a tube: program folder, "Dokumente" and the designation made
// safe for file names (DateinameBereinigen); an empty designation gives the "Dokumente"
// folder itself. A designation that would name a folder above it ("." or "..") has its
// dots replaced too, so the folder always lies inside "Dokumente".
QString RoehrenDateianlagenpfad(const QString &programmordner, const QString &bezeichnung);

// Copies one file into the folder (created with every missing parent), replacing a file
// of the same name; only regular files are taken. 0 copied, else the error of
// DateienKopieren (2 not found, 5 not copied).
int AnlageKopieren(const QString &datei, const QString &ordner);

// Moves everything in the folder von into the folder nach (created with its parents) and
// removes von: all at once by a rename when nach does not exist yet, else merged by
// OrdnerVerschieben (a file of nach with the same name gives way to the one moved in).
// True when von is gone (or never existed); false leaves what could not be moved in von.
bool AnlagenordnerVerschieben(const QString &von, const QString &nach);
