/*
 * Hands links, documents and folders to the desktop and starts programs. linkErlaubt and
 * linkOeffnen trim the target and try it as a web address first, then, for WebUndDokumente, as a
 * path that dokument resolves; sharing these helpers keeps the answer and the opening in step.
 * oeffnen follows rules of its own and takes mailto as well. No state is kept between calls.
 */
#include "platform/shell.h"

#include "platform/pfade.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace Shell {

namespace {

bool webAdresse(const QString &ziel)
{
    const QUrl u(ziel, QUrl::StrictMode);
    const QString s = u.scheme().toLower();
    return u.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

// Types the desktop would start rather than show.
bool startbarerTyp(const QString &datei)
{
    static const char *const typen[] = {"application/x-executable", "application/x-pie-executable",
                                        "application/x-sharedlib", "application/x-shellscript",
                                        "application/x-desktop", "application/x-ms-dos-executable",
                                        "application/x-msdownload", "application/x-msi",
                                        "application/x-ms-shortcut", "application/x-bat"};
    // inherits is also true for types derived from a listed one, so the table can do with base
    // types.
    const QMimeType typ = QMimeDatabase().mimeTypeForFile(datei);
    for (const char *t : typen)
        if (typ.inherits(QLatin1String(t)))
            return true;
    return false;
}

// The document a plain path names, or an empty text when it names none that may be opened.
QString dokument(const QString &ziel)
{
    // A scheme of more than one letter makes it an address, not a path ("C:\..." is a path).
    const qsizetype doppelpunkt = ziel.indexOf(QLatin1Char(':'));
    // -1 means no colon, 0 a leading one and 1 a drive letter. "mailto:x" has its colon at 6 and
    // is refused, while "a/b:c.txt" goes on as a path because "/" cannot stand in a scheme.
    if (doppelpunkt > 1) {
        const QString schema = ziel.left(doppelpunkt);
        bool nurBuchstaben = true;
        for (QChar c : schema)
            nurBuchstaben = nurBuchstaben && (c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'));
        if (nurBuchstaben)
            return {};
    }
    QString pfad = ziel;
    if (pfad.contains(QLatin1Char('\\')))
        pfad = Pfade::nachNativ(pfad, QDir::currentPath());
    pfad = Pfade::finden(pfad);
    const QFileInfo fi(pfad);
    // isFile also turns away folders and names that do not exist; the type lookup comes last since
    // it may have to read the file.
    if (!fi.isFile() || fi.isExecutable() || startbarerTyp(fi.absoluteFilePath()))
        return {};
    return fi.absoluteFilePath();
}

} // namespace

bool linkErlaubt(const QString &ziel, LinkArt art)
{
    const QString t = ziel.trimmed();
    if (webAdresse(t))
        return true;
    return art == LinkArt::WebUndDokumente && !dokument(t).isEmpty();
}

bool linkOeffnen(const QString &ziel, LinkArt art)
{
    const QString t = ziel.trimmed();
    if (webAdresse(t))
        return QDesktopServices::openUrl(QUrl(t, QUrl::StrictMode));
    if (art != LinkArt::WebUndDokumente)
        return false;
    const QString datei = dokument(t);
    return !datei.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(datei));
}

bool ordnerZeigen(const QString &ordner)
{
    const QFileInfo fi(ordner);
    return fi.isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool istProgramm(const QString &datei)
{
    const QFileInfo fi(datei);
    return fi.isFile() && fi.isExecutable();
}

bool oeffnen(const QString &ziel)
{
    const QUrl url(ziel);
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
    const QFileInfo fi(ziel);
    // Folders pass here: istProgramm wants a regular file, so their execute bit does not count.
    if (!fi.exists() || istProgramm(ziel))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

QProcess *starten(const QString &programm, const QStringList &argumente, QObject *parent)
{
    auto *p = new QProcess(parent);
    p->setProgram(programm);
    p->setArguments(argumente);
    // The child writes to this program's own output, so its output cannot be read from the
    // returned object.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    // Blocks the caller for up to five seconds. A process that did not start is deleted here, so
    // the parent keeps no dead child.
    if (!p->waitForStarted(5000)) {
        delete p;
        return nullptr;
    }
    return p;
}

bool losgeloestStarten(const QString &programm, const QStringList &argumente, const QString &arbeitsordner)
{
    return QProcess::startDetached(programm, argumente, arbeitsordner);
}

} // namespace Shell
