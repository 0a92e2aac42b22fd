#include "common/dbase_sperre.h"

#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString heute()
{
    DatumHeute();
    return PufferNachText();
}

enum class Anlegen { Ok, Vorhanden, Fehler };

// What a lock file says: whether it exists, whether its two texts could be read, its
// holder and its day.
struct Sperrinhalt {
    bool vorhanden = false;
    bool lesbar = false;
    QString inhaber;
    QString tag;
};

Sperrinhalt ansehen(const QString &pfad, bool melden)
{
    Sperrinhalt s;
    s.vorhanden = QFileInfo::exists(pfad);
    if (!s.vorhanden)
        return s;
    QFile datei(pfad);
    if (datei.open(QIODevice::ReadOnly)) {
        s.inhaber = TextLaden(datei);
        s.lesbar = bibliothek().lesestatus == 0;
        s.tag = TextLaden(datei);
        // Every lock names its day; a file that ends before it was cut short.
        s.lesbar = s.lesbar && bibliothek().lesestatus == 0 && !s.tag.isEmpty();
    } else if (!QFileInfo::exists(pfad)) {
        s.vorhanden = false; // released between the two looks
    } else if (melden) {
        Prompt::zeigen(QStringLiteral("MultiUserDatensatzSperren: Can't load file '") + pfad + QLatin1Char('\''));
    }
    return s;
}

// The mode of a new lock file: the read and write permissions of its folder, at least the
// owner's. Every account that may write the folder may also read the locks in it, whatever
// the creating account's umask.
mode_t sperrModus(const QString &pfad)
{
    struct stat st {};
    const QByteArray ordner = QFile::encodeName(QFileInfo(pfad).absolutePath());
    if (::stat(ordner.constData(), &st) != 0)
        return 0644;
    return (st.st_mode & 0666) | 0600;
}

QByteArray sperrBytes(const QString &bediener, const QString &datum)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    TextSpeichern(bediener, b);
    TextSpeichern(datum, b);
    return b.data();
}

// The file system cannot make hard links (some network shares and foreign file systems).
bool ohneHarteVerweise(int fehler)
{
    return fehler == EPERM || fehler == EOPNOTSUPP || fehler == ENOTSUP || fehler == ENOSYS;
}

// Where no hard links exist: create the lock file only if it does not exist, and write
// it while holding the table lock, so that no workstation taking over a stale lock reads
// it half written.
Anlegen exklusivErzeugen(const QString &tabelle, const QString &pfad, const QByteArray &inhalt, bool tabelleGesperrt)
{
    std::optional<DbaseTabellensperre> sperre;
    if (!tabelleGesperrt) {
        sperre.emplace(tabelle);
        if (sperre->abgebrochen())
            return Anlegen::Fehler;
    }
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Anlegen::Vorhanden : Anlegen::Fehler;
    (void)::fchmod(fd, sperrModus(pfad));
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t r = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        geschrieben += r;
    }
    const bool ok = ::close(fd) == 0 && geschrieben == inhalt.size();
    if (!ok) {
        ::unlink(name.constData());
        return Anlegen::Fehler;
    }
    return Anlegen::Ok;
}

// Makes the lock file appear whole and only where no lock file exists: the lock is
// written completely into a temporary file and linked under the lock name (the link
// fails when a lock file exists). Where the file system has no hard links, an exclusive
// create does it.
Anlegen exklusivAnlegen(const QString &tabelle, const QString &pfad, const QString &bediener, const QString &datum,
                        bool tabelleGesperrt)
{
    const QByteArray inhalt = sperrBytes(bediener, datum);
    QTemporaryFile tmp(pfad + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return Anlegen::Fehler;
    // The temporary file is made for its owner alone; the lock it becomes is for everyone
    // who shares the folder.
    if (::fchmod(tmp.handle(), sperrModus(pfad)) != 0)
        return Anlegen::Fehler;
    if (tmp.write(inhalt) != inhalt.size() || !tmp.flush())
        return Anlegen::Fehler;
    const QByteArray von = QFile::encodeName(tmp.fileName());
    const QByteArray nach = QFile::encodeName(pfad);
    const auto &verweisen = dbase().sperreVerweisen;
    if ((verweisen ? verweisen(von.constData(), nach.constData()) : ::link(von.constData(), nach.constData())) == 0)
        return Anlegen::Ok;
    const int fehler = errno;
    if (fehler == EEXIST)
        return Anlegen::Vorhanden;
    if (ohneHarteVerweise(fehler))
        return exklusivErzeugen(tabelle, pfad, inhalt, tabelleGesperrt);
    return Anlegen::Fehler;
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
    // A lock that appears or changes between our look and our create is looked at again.
    auto unbekannterInhaber = [&] {
        z.sperreVerweigert = 1;
        Prompt::zeigen(z.sperrTexte[0] + QLatin1Char('?') + z.sperrTexte[1]);
        return -1;
    };
    for (int versuch = 0; versuch < 3; ++versuch) {
        Sperrinhalt blick = ansehen(pfad, versuch == 0);
        if (z.sperreNachDemBlick)
            z.sperreNachDemBlick();
        if (blick.vorhanden && !blick.lesbar) {
            // A lock that cannot be read may be one that is being written (where the file
            // system has no hard links it is written under the table lock), or one this
            // account may not read: it is looked at again under the table lock and, still
            // unreadable, counts as held by someone unknown - never as free.
            DbaseTabellensperre sperre(tabelle);
            if (sperre.abgebrochen()) {
                z.sperreVerweigert = 1;
                return -3;
            }
            blick = ansehen(pfad, false);
            if (blick.vorhanden && !blick.lesbar)
                return unbekannterInhaber();
            if (!blick.vorhanden)
                continue;
        }
        if (blick.vorhanden && blick.tag == datum) {
            z.sperreVerweigert = 1;
            if (blick.inhaber != bediener) {
                Prompt::zeigen(z.sperrTexte[0] + blick.inhaber + z.sperrTexte[1]);
                return -1;
            }
            Prompt::zeigen(z.sperrTexte[2]);
            return -2;
        }
        Anlegen ergebnis;
        if (blick.vorhanden) {
            // A lock of an earlier day (or an unreadable one) is taken over under the table
            // lock, after a second look: of several workstations that saw the same old lock,
            // the first one takes it and the others find its new lock.
            DbaseTabellensperre sperre(tabelle);
            if (sperre.abgebrochen()) {
                z.sperreVerweigert = 1;
                return -3;
            }
            const Sperrinhalt jetzt = ansehen(pfad, false);
            if (jetzt.vorhanden && (jetzt.tag == datum || !jetzt.lesbar))
                continue;
            if (jetzt.vorhanden)
                QFile::remove(pfad);
            ergebnis = exklusivAnlegen(tabelle, pfad, bediener, datum, sperre.gesperrt());
        } else {
            ergebnis = exklusivAnlegen(tabelle, pfad, bediener, datum, false);
        }
        if (ergebnis == Anlegen::Ok) {
            z.sperreVerweigert = 0;
            return 0;
        }
        if (ergebnis == Anlegen::Fehler)
            break;
    }
    // Without a lock file nobody else would see this editing: the record stays read-only.
    z.sperreVerweigert = 1;
    Prompt::zeigen(QStringLiteral("MultiUserDatensatzSperren: Can't create file '") + pfad + QLatin1Char('\''));
    return -3;
}

bool DatensatzFremdGesperrt(const QString &tabelle, int satz, const QString &bediener)
{
    if (!dbase().multiUser)
        return false;
    const Sperrinhalt blick = ansehen(SperrdateiName(tabelle, satz), false);
    // A lock that cannot be read is someone's whose name is not known.
    return blick.vorhanden && (!blick.lesbar || (blick.tag == heute() && blick.inhaber != bediener));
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

void MultiUserSperrenAufraeumen(const QString &ordner)
{
    const QString tag = heute();
    const QDir d(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    // Every file ending in ".dsp" in any case, as the Windows wildcard finds them.
    for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.suffix().compare(QStringLiteral("dsp"), Qt::CaseInsensitive) != 0)
            continue;
        QFile datei(f.absoluteFilePath());
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        TextLaden(datei); // operator
        const QString datum = TextLaden(datei);
        datei.close();
        if (datum != tag)
            QFile::remove(f.absoluteFilePath());
    }
}
