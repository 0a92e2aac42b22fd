/*
 * Turns a tube name into possible picture file names and takes the first one that decodes. The
 * folder check stores its results as flags in the shared roehrenDb() state; the search does not
 * look at them, so a caller that wants to skip a missing folder has to test the flag itself.
 * Candidates are plain paths built without touching the disk, and the finder then resolves and
 * reads them one by one.
 */
#include "tester/database/bildersuche.h"

#include "platform/pfade.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

void BilderOrdnerFeststellen(const QString &programmordner)
{
    auto da = [&](const QString &ordner) { return QFileInfo(Pfade::inOrdner(programmordner, ordner)).isDir(); };
    RoehrenDbZustand &z = roehrenDb();
    z.roehrenbilderVorhanden = da(kRoehrenbildOrdner);
    z.sockelfotosVorhanden = da(kSockelfotoOrdner);
    z.fassungsbilderVorhanden = da(kFassungsbildOrdner);
}

QStringList RoehrenbildKandidaten(const QString &ordner, const QString &gesucht, const QString &name, bool mitUnterstrich)
{
    QStringList kandidaten;
    for (const QString &n : {gesucht, name}) {
        if (n.isEmpty())
            continue;
        QString strich = n;
        strich.replace(QLatin1Char('/'), QLatin1Char('-'));
        QString unter = n;
        unter.replace(QLatin1Char('/'), QLatin1Char('_'));
        // For "AB/C 1" the order is "AB-C 1.jpg", "AB_C 1.jpg", then "AB-C_1.jpg" if
        // mitUnterstrich is set, then "AB-C.jpg". A name without "/" puts the same path in twice,
        // which costs a second try but changes no result.
        kandidaten << QDir(ordner).filePath(strich + QStringLiteral(".jpg"))
                   << QDir(ordner).filePath(unter + QStringLiteral(".jpg"));
        const qsizetype blank = strich.indexOf(QLatin1Char(' '));
        if (mitUnterstrich && blank >= 0)
            kandidaten << QDir(ordner).filePath(QString(strich).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".jpg"));
        if (blank >= 0)
            kandidaten << QDir(ordner).filePath(strich.left(blank) + QStringLiteral(".jpg"));
    }
    return kandidaten;
}

QImage BildLesen(const QString &pfad)
{
    if (!QFileInfo(pfad).isFile())
        return {};
    QImageReader leser(pfad);
    return leser.canRead() ? leser.read() : QImage();
}

bool BildLesbar(const QString &pfad)
{
    return !BildLesen(pfad).isNull();
}

QString RoehrenbildFinden(const QString &ordner, const QString &gesucht, const QString &name, bool mitUnterstrich,
                          QImage *bild)
{
    for (const QString &k : RoehrenbildKandidaten(ordner, gesucht, name, mitUnterstrich)) {
        const QString pfad = Pfade::finden(k);
        QImage gelesen = BildLesen(pfad);
        // A file that exists but does not decode does not end the search; the next candidate gets
        // its turn.
        if (!gelesen.isNull()) {
            if (bild)
                *bild = std::move(gelesen);
            return pfad;
        }
    }
    return {};
}

QString SockelbildJpgName(const QString &sockelbildName)
{
    QString n = sockelbildName;
    return n.replace(QLatin1String("bmp"), QLatin1String("jpg"));
}
