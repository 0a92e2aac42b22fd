#include "platform/rohdruck.h"

#include <QFile>
#include <QHash>

#include <cups/cups.h>

namespace {

QHash<QString, QString> &senken()
{
    static QHash<QString, QString> tabelle;
    return tabelle;
}

qint64 inDatei(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return -1;
    const qint64 n = f.write(daten);
    if (!f.flush())
        return -1;
    return n;
}

qint64 anCups(const QString &drucker, const QByteArray &daten, const QString &dokumentname)
{
    const QByteArray name = drucker.toUtf8();
    const QByteArray titel = dokumentname.toUtf8();
    cups_dest_t *ziele = nullptr;
    const int anzahl = cupsGetDests2(CUPS_HTTP_DEFAULT, &ziele);
    cups_dest_t *ziel = cupsGetDest(name.constData(), nullptr, anzahl, ziele);
    const bool bekannt = ziel != nullptr;
    cupsFreeDests(anzahl, ziele);
    if (!bekannt)
        return -1;

    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), titel.constData(), 0, nullptr);
    if (job <= 0)
        return -1;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, titel.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return -1;
    }
    qint64 geschrieben = 0;
    if (daten.isEmpty()
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, daten.constData(), static_cast<size_t>(daten.size()))
               == HTTP_STATUS_CONTINUE)
        geschrieben = daten.size();
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return -1; // the spooler refused the job
    return geschrieben;
}

} // namespace

namespace RohDruck {

void setzeDateiSenke(const QString &drucker, const QString &datei)
{
    if (datei.isEmpty())
        senken().remove(drucker);
    else
        senken().insert(drucker, datei);
}

QString dateiSenke(const QString &drucker)
{
    const auto it = senken().constFind(drucker);
    if (it != senken().constEnd())
        return it.value();
    const QString umgebung = qEnvironmentVariable("VALDRIX_ROHDRUCKER");
    for (const QString &paar : umgebung.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int gleich = paar.indexOf(QLatin1Char('='));
        if (gleich > 0 && paar.left(gleich).trimmed() == drucker)
            return paar.mid(gleich + 1).trimmed();
    }
    return {};
}

qint64 senden(const QString &drucker, const QByteArray &daten, const QString &dokumentname)
{
    if (drucker.isEmpty())
        return -1;
    const QString senke = dateiSenke(drucker);
    if (!senke.isEmpty())
        return inDatei(senke, daten);
    return anCups(drucker, daten, dokumentname);
}

} // namespace RohDruck
