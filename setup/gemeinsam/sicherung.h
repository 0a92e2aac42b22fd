#pragma once
// What both set-up tools do alike: the stamp of their backups and the move of shared
// files that first backs up every file it would replace.
#include <QString>
#include <QStringList>

#include <functional>

// Today's date and time as "18.06.2021, 14_03_22" (dd.mm.yyyy, ", ", hh_mm_ss).
QString SicherungsstempelBilden();

// Copies datei to backupOrdner + name + stempel, creating backupOrdner; never writes
// through a link standing at backupOrdner. The backup's path goes to *ziel. True when
// the copy is there.
bool DateiSichern(const QString &datei, const QString &backupOrdner, const QString &name, const QString &stempel,
                  QString *ziel = nullptr);

// What a backed-up move tells its caller.
struct SicherVerschiebenMeldungen {
    std::function<void(const QString &name, const QString &sicherung)> gesichert;
    std::function<void(const QString &datei)> nichtGesichert; // the file stays where it was
    // A move that failed: the file stays where it was, the one it would replace too.
    std::function<void(const QString &datei, const QString &grund)> nichtVerschoben;
};

// Moves a file, or the files a wildcard name matches, into zielOrdner (DateienKopieren in
// move mode). A file of the same name already in zielOrdner is backed up first into
// backupOrdner with the stamp; when that backup fails, that file is not moved. Nothing
// happens when zielOrdner is the source's own folder. 0 when every file found was moved.
int SicherVerschieben(const QString &quelle, const QString &zielOrdner, const QString &backupOrdner,
                      const QString &stempel, const SicherVerschiebenMeldungen &meldungen = {});
