#include "common/dbase_sperre.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/pfade.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace {

QString heute()
{
    DatumHeute();
    return PufferNachText();
}

enum class Anlegen { Ok, Vorhanden, Fehler };

// Writes the lock completely into a temporary file and links it under the lock name, so
// the lock appears whole and only when no other lock file exists (link fails then).
Anlegen exklusivAnlegen(const QString &pfad, const QString &bediener, const QString &datum)
{
    QTemporaryFile tmp(pfad + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return Anlegen::Fehler;
    TextSpeichern(bediener, tmp);
    TextSpeichern(datum, tmp);
    if (!tmp.flush())
        return Anlegen::Fehler;
    if (::link(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(pfad).constData()) == 0)
        return Anlegen::Ok;
    return errno == EEXIST ? Anlegen::Vorhanden : Anlegen::Fehler;
}

} // namespace

QString SperrdateiName(const QString &tabelle, int satz)
{
    QString pfad = tabelle;
    if (pfad.contains(QLatin1Char('\\')))
        pfad = Pfade::nachNativ(pfad, QDir::currentPath());
    pfad = Pfade::finden(pfad);
    if (pfad.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        pfad.chop(4);
    return pfad + QLatin1Char('_') + QString::number(satz) + QStringLiteral(".dsp");
}

void SperrTexteUebernehmen()
{
    for (int i = 0; i < 3; ++i)
        dbase().sperrTexte[i] = Meldungstext(924 + i);
}

int MultiUserDatensatzSperren(const QString &tabelle, int satz, const QString &bediener)
{
    DbaseZustand &z = dbase();
    if (!z.multiUser)
        return 1;
    const QString datum = heute();
    const QString pfad = SperrdateiName(tabelle, satz);
    // A lock that appears between our look and our create is looked at again.
    for (int versuch = 0; versuch < 3; ++versuch) {
        const bool vorhanden = QFileInfo::exists(pfad);
        if (vorhanden) {
            QString inhaber, tag;
            QFile datei(pfad);
            if (datei.open(QIODevice::ReadOnly)) {
                inhaber = TextLaden(datei);
                tag = TextLaden(datei);
            } else {
                Prompt::zeigen(QStringLiteral("MultiUserDatensatzSperren: Can't load file '") + pfad + QLatin1Char('\''));
            }
            if (tag == datum && inhaber != bediener) {
                z.sperreVerweigert = 1;
                Prompt::zeigen(z.sperrTexte[0] + inhaber + z.sperrTexte[1]);
                return -1;
            }
            if (tag == datum && inhaber == bediener) {
                z.sperreVerweigert = 1;
                Prompt::zeigen(z.sperrTexte[2]);
                return -2;
            }
            // A lock of an earlier day (or an unreadable one) is taken over.
            QFile::remove(pfad);
        }
        switch (exklusivAnlegen(pfad, bediener, datum)) {
        case Anlegen::Ok:
            z.sperreVerweigert = 0;
            return 0;
        case Anlegen::Vorhanden:
            continue;
        case Anlegen::Fehler:
            break;
        }
        break;
    }
    // Without a lock file nobody else would see this editing: the record stays read-only.
    z.sperreVerweigert = 1;
    Prompt::zeigen(QStringLiteral("MultiUserDatensatzSperren: Can't create file '") + pfad + QLatin1Char('\''));
    return -3;
}

int MultiUserDatensatzFreigeben(const QString &tabelle, int satz, const QString &)
{
    DbaseZustand &z = dbase();
    if (!z.multiUser)
        return 1;
    if (z.sperreVerweigert == 1)
        return 2;
    const QString pfad = SperrdateiName(tabelle, satz);
    z.sperreVerweigert = 0;
    if (!QFileInfo::exists(pfad))
        return -1;
    return QFile::remove(pfad) ? 0 : -1;
}
