/*
 * Hands a finished byte block to a destination chosen by printer name. The name is first looked up
 * among the file bindings, and on a hit the bytes are appended to that file and CUPS is not
 * touched. Otherwise the bytes go out as a one-document raw job through function pointers resolved
 * when the first such job comes up. Both paths report the bytes taken or -1.
 */
#include "platform/rohdruck.h"

#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <cups/cups.h>

#include <type_traits>

namespace {

// The spooler's library is loaded at the first job sent to it, not with the program: it
// brings its TLS, Kerberos and service-discovery libraries along, which a start-up that
// sends no raw job has no use for. Without it every printer counts as unknown, as on a
// machine without CUPS.
struct Spooler {
    // The types come from the CUPS header through decltype, which needs no link to the library.
    // The pointers may be called once geladen is true, which takes all eight of them.
    decltype(&cupsGetDests2) getDests2 = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    bool geladen = false;
};

const Spooler &spooler()
{
    static QMutex sperre;
    static Spooler s;
    static bool versucht = false;
    QMutexLocker halten(&sperre);
    if (versucht)
        return s;
    // Set before the attempt, so a failed load is remembered too: a CUPS installed later is
    // noticed after a restart of the program.
    versucht = true;
    // The QLibrary object is local, but its destructor does not unload the library, so the
    // resolved pointers stay valid.
    QLibrary bibliothek(QStringLiteral("cups"), 2);
    if (!bibliothek.load())
        return s;
    auto holen = [&bibliothek](auto &zeiger, const char *name) {
        zeiger = reinterpret_cast<std::remove_reference_t<decltype(zeiger)>>(bibliothek.resolve(name));
        return zeiger != nullptr;
    };
    // The chain stops at the first missing symbol and leaves geladen false.
    s.geladen = holen(s.getDests2, "cupsGetDests2") && holen(s.getDest, "cupsGetDest")
                && holen(s.freeDests, "cupsFreeDests") && holen(s.createJob, "cupsCreateJob")
                && holen(s.startDocument, "cupsStartDocument") && holen(s.cancelJob2, "cupsCancelJob2")
                && holen(s.writeRequestData, "cupsWriteRequestData")
                && holen(s.finishDocument, "cupsFinishDocument");
    return s;
}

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
    const Spooler &c = spooler();
    if (!c.geladen)
        return -1;
    const QByteArray name = drucker.toUtf8();
    const QByteArray titel = dokumentname.toUtf8();
    cups_dest_t *ziele = nullptr;
    const int anzahl = c.getDests2(CUPS_HTTP_DEFAULT, &ziele);
    cups_dest_t *ziel = c.getDest(name.constData(), nullptr, anzahl, ziele);
    // The answer is kept as a bool because ziel points into the list that the next line frees.
    const bool bekannt = ziel != nullptr;
    c.freeDests(anzahl, ziele);
    if (!bekannt)
        return -1;

    const int job = c.createJob(CUPS_HTTP_DEFAULT, name.constData(), titel.constData(), 0, nullptr);
    if (job <= 0)
        return -1;
    if (c.startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, titel.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The job already exists in the queue here; without the cancel it would stay there with no
        // document.
        c.cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return -1;
    }
    qint64 geschrieben = 0;
    if (daten.isEmpty()
        || c.writeRequestData(CUPS_HTTP_DEFAULT, daten.constData(), static_cast<size_t>(daten.size()))
               == HTTP_STATUS_CONTINUE)
        geschrieben = daten.size();
    // The successful IPP codes end at this constant, so a greater value is an error.
    if (c.finishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return -1; // the spooler refused the job
    return geschrieben;
}

} // namespace

namespace RohDruck {

void setzeDateiSenke(const QString &drucker, const QString &datei)
{
    // Removing a binding lets an entry for the same name in the environment variable apply again.
    if (datei.isEmpty())
        senken().remove(drucker);
    else
        senken().insert(drucker, datei);
}

QString dateiSenke(const QString &drucker)
{
    // Bindings set by the program win over the environment, which is read afresh at each lookup
    // that finds none.
    const auto it = senken().constFind(drucker);
    if (it != senken().constEnd())
        return it.value();
    const QString umgebung = qEnvironmentVariable("VALDRIX_ROHDRUCKER");
    for (const QString &paar : umgebung.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int gleich = paar.indexOf(QLatin1Char('='));
        // The first '=' splits the pair, so "Etikett=/tmp/a=b.prn" gives the path "/tmp/a=b.prn".
        // An entry without a name before '=' is passed over, and the first matching entry wins.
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
