/*
 * Moves shared files into a folder without losing what is there already. SicherVerschieben lists
 * the files, has DateiSichern copy each one that would be replaced to the backup folder, and moves
 * a file only when that copy exists. Both steps go through DateienKopieren, which copies or moves
 * according to the shared verschiebenModus, so each call sets the mode and puts the old one back.
 */
#include "setup/gemeinsam/sicherung.h"

#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"

#include <QDir>
#include <QFileInfo>

QString SicherungsstempelBilden()
{
    DatumHeute();
    // Date and time pass through the same text buffer, so the date must be taken out before the
    // time is asked for.
    QString stempel = PufferNachText() + QStringLiteral(", ");
    UhrzeitJetzt();
    stempel += PufferNachText().replace(QLatin1Char(':'), QLatin1Char('_'));
    return stempel;
}

bool DateiSichern(const QString &datei, const QString &backupOrdner, const QString &name, const QString &stempel,
                  QString *ziel)
{
    QString ordner = backupOrdner;
    while (ordner.endsWith(QLatin1Char('/')))
        ordner.chop(1);
    const QString pfad = ordner + QLatin1Char('/') + name + stempel;
    if (ziel)
        *ziel = pfad;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (QFileInfo(ordner).isSymLink() || !QDir().mkpath(ordner) || !QFileInfo(datei).isFile())
        return false;
    BibliothekZustand &b = bibliothek();
    const int modus = b.verschiebenModus;
    // A caller may have set move mode; with it the backup would take the original away instead of
    // copying it.
    b.verschiebenModus = 0;
    const int r = DateienKopieren(datei, pfad);
    b.verschiebenModus = modus;
    return r == 0 && QFileInfo(pfad).isFile();
}

int SicherVerschieben(const QString &quelle, const QString &zielOrdner, const QString &backupOrdner,
                      const QString &stempel, const SicherVerschiebenMeldungen &meldungen)
{
    const QFileInfo q(quelle);
    const QDir quellOrdner = q.absoluteDir();
    const QFileInfo z(zielOrdner);
    // Otherwise each file would be found as its own predecessor, backed up and moved onto itself.
    if (z.exists() && z.canonicalFilePath() == QFileInfo(quellOrdner.absolutePath()).canonicalFilePath())
        return 0;
    const QString name = q.fileName();
    QStringList dateien;
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        dateien = quellOrdner.entryList({name}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    else if (q.isFile())
        dateien << name;

    BibliothekZustand &b = bibliothek();
    int ergebnis = 0;
    for (const QString &d : dateien) {
        const QString vorhanden = QDir(zielOrdner).filePath(d);
        // exists() follows links and is false for one that points nowhere, so the link itself is
        // asked for too.
        if (QFileInfo::exists(vorhanden) || QFileInfo(vorhanden).isSymLink()) {
            QString sicherung;
            if (!DateiSichern(vorhanden, backupOrdner, d, stempel, &sicherung)) {
                if (meldungen.nichtGesichert)
                    meldungen.nichtGesichert(vorhanden);
                // The other files are still tried; the result keeps the last failure.
                ergebnis = 5;
                continue;
            }
            if (meldungen.gesichert)
                meldungen.gesichert(d, sicherung);
        }
        const int modus = b.verschiebenModus;
        b.verschiebenModus = 1;
        QStringList gruende;
        KopierOptionen o;
        o.fehler = &gruende;
        const int r = DateienKopieren(quellOrdner.filePath(d), zielOrdner.endsWith(QLatin1Char('/')) ? zielOrdner : zielOrdner + QLatin1Char('/'), o);
        b.verschiebenModus = modus;
        if (r != 0) {
            ergebnis = r;
            if (meldungen.nichtVerschoben)
                meldungen.nichtVerschoben(quellOrdner.filePath(d), gruende.join(QStringLiteral("; ")));
        }
    }
    return ergebnis;
}
