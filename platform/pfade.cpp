/*
 * Converts between stored paths with backslashes and native ones, and finds files whose names
 * differ from the wanted spelling only in case. nachNativ() and nachGespeichert() work on the text
 * alone; finden() looks at the disk part by part and uses gleichnamige() when the exact name is
 * absent. inOrdner() joins folder and name and passes the result to finden().
 */
#include "platform/pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace Pfade {

namespace {

// The entries of ordner whose names equal name apart from case, in the order the folder
// lists them. The names alone are read: a missing file is looked up at many places of
// the start-up, and a listing that looked at each entry's kind cost a call per entry.
QStringList gleichnamige(const QString &ordner, const QString &name)
{
    QStringList treffer;
    DIR *d = opendir(QFile::encodeName(ordner).constData());
    if (!d)
        return treffer;
    while (const dirent *e = readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString eintrag = QFile::decodeName(n);
        if (eintrag.compare(name, Qt::CaseInsensitive) == 0)
            treffer.append(eintrag);
    }
    closedir(d);
    return treffer;
}

} // namespace

QString nachNativ(const QString &gespeichert, const QString &basisOrdner)
{
    QString p = gespeichert;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter())
        p = p.mid(2);
    // Noted now because cleanPath() drops the slash at the end.
    const bool ordnerEnde = p.endsWith(QLatin1Char('/'));
    if (p == QLatin1String(".") || p.startsWith(QLatin1String("./"))) {
        QString base = basisOrdner;
        while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
            base.chop(1);
        p = base + p.mid(1);
    } else if (!p.startsWith(QLatin1Char('/')) && !basisOrdner.isEmpty() && !p.isEmpty()) {
        QString base = basisOrdner;
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        p = base + p;
    }
    p = QDir::cleanPath(p);
    if (ordnerEnde && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString nachGespeichert(const QString &nativ, const QString &basisOrdner, bool istOrdner)
{
    QString p = QDir::cleanPath(nativ);
    if (!basisOrdner.isEmpty()) {
        const QString base = QDir::cleanPath(basisOrdner);
        // The prefix test includes the slash, so that with the base /srv/vx a path /srv/vxalt/a is
        // not taken as lying inside it, while /srv/vx/a becomes .\a.
        if (p == base)
            p = QStringLiteral(".");
        else if (p.startsWith(base + QLatin1Char('/')))
            p = QStringLiteral(".") + p.mid(base.size());
    }
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (istOrdner && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    return p;
}

QString finden(const QString &pfad)
{
    if (pfad.isEmpty() || QFileInfo::exists(pfad))
        return pfad;
    const bool absolut = pfad.startsWith(QLatin1Char('/'));
    const QStringList teile = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString aktuell = absolut ? QStringLiteral("/") : QStringLiteral(".");
    // Each part is looked up in the folder found so far: /Daten/PLAN.TXT goes by / and /daten to
    // /daten/Plan.txt if those are the names on the disk.
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const QString &teil = teile[i];
        QString gefunden;
        const QString kandidat = QDir(aktuell).filePath(teil);
        if (teil == QLatin1String(".") || teil == QLatin1String("..") || QFileInfo::exists(kandidat)) {
            gefunden = teil;
        } else {
            const QStringList treffer = gleichnamige(aktuell, teil);
            if (treffer.size() == 1)
                gefunden = treffer.first();
            // Several spellings of one name: the first in the folder's sorted listing.
            const QStringList sortiert =
                treffer.size() > 1 ? QDir(aktuell).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                   : QStringList();
            for (const QString &e : sortiert)
                if (e.compare(teil, Qt::CaseInsensitive) == 0) {
                    gefunden = e;
                    break;
                }
        }
        // One part without a match ends the search, and the caller gets the path as it asked for
        // it.
        if (gefunden.isEmpty())
            return pfad;
        // The first part of a relative path replaces the starting dot, so the result does not gain
        // a ./ in front.
        aktuell = (i == 0 && !absolut) ? gefunden : QDir(aktuell).filePath(gefunden);
        if (i == 0 && absolut)
            aktuell = QStringLiteral("/") + gefunden;
    }
    // split() dropped the empty part after a final slash, so the slash is put back here.
    if (pfad.endsWith(QLatin1Char('/')))
        aktuell += QLatin1Char('/');
    return aktuell;
}

// An absolute name stays as it is in filePath(), so ordner then has no effect.
QString inOrdner(const QString &ordner, const QString &name)
{
    return finden(QDir(ordner).filePath(name));
}

} // namespace Pfade
