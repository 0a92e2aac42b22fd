/*
 * Builds the attachment folder path of a tube and copies or moves attachments. Building a path
 * creates nothing on disk; folders are made when a file is copied in or a folder is moved. Name
 * cleaning, pattern copying and merging are left to the shared helpers.
 */
#include "tester/database/dokumente.h"

#include "common/systemhilfen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool DokumentenordnerVorhanden(const QString &ordner)
{
    return !ordner.isEmpty() && QFileInfo(ordner).isDir();
}

QString RoehrenDateianlagenpfad(const QString &programmordner, const QString &bezeichnung)
{
    QString name = DateinameBereinigen(bezeichnung);
    // fill replaces each character, so "." becomes "_" and ".." becomes "__".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(QLatin1Char('_'));
    const QString dokumente = QDir(programmordner).filePath(kDokumenteOrdner);
    return name.isEmpty() ? dokumente : QDir(dokumente).filePath(name);
}

int AnlageKopieren(const QString &datei, const QString &ordner)
{
    const QFileInfo fi(datei);
    if (!fi.isFile())
        return 2;
    if (!QDir().mkpath(ordner))
        return 5;
    // A name with wildcard characters is one file here, not a pattern.
    if (fi.fileName().contains(QLatin1Char('*')) || fi.fileName().contains(QLatin1Char('?'))) {
        const QString ziel = QDir(ordner).filePath(fi.fileName());
        QFile::remove(ziel);
        return QFile::copy(datei, ziel) ? 0 : 5;
    }
    return DateienKopieren(datei, ordner + QLatin1Char('/'));
}

bool AnlagenordnerVerschieben(const QString &von, const QString &nach)
{
    // Nothing at von counts as success, while a plain file of that name gives false.
    if (!QFileInfo(von).isDir())
        return !QFileInfo::exists(von);
    // The rename below needs the target's parent folder to exist.
    QDir().mkpath(QFileInfo(nach).absolutePath());
    // All at once where it can be; else merged entry by entry.
    if (!QFileInfo::exists(nach) && QDir().rename(von, nach))
        return true;
    return OrdnerVerschieben(von, nach);
}
