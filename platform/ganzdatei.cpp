#include "platform/ganzdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GanzeDatei {

namespace {

constexpr int kZufallsZeichen = 8;

// A file that notices every write that did not take all its bytes (the writers of the
// file formats do not look at write counts).
class PruefendeDatei : public QFile {
public:
    using QFile::QFile;
    bool gekuerzt = false;
    int fehlerNummer = 0; // errno of the first write that failed

protected:
    qint64 writeData(const char *daten, qint64 laenge) override
    {
        errno = 0;
        const qint64 r = QFile::writeData(daten, laenge);
        if (r != laenge) {
            gekuerzt = true;
            if (fehlerNummer == 0)
                fehlerNummer = errno != 0 ? errno : ENOSPC;
        }
        return r;
    }
};

QString fehlerText(const PruefendeDatei &d)
{
    if (d.error() != QFileDevice::NoError)
        return d.errorString();
    return d.gekuerzt ? QStringLiteral("write cut short") : QStringLiteral("not written");
}

// The file a path names: a link is followed to the file it points to (that file is
// replaced, the link stays), also when that file does not exist yet.
QString zielDatei(const QString &pfad)
{
    QFileInfo info(pfad);
    if (!info.isSymLink())
        return pfad;
    for (int tiefe = 128; tiefe > 0; --tiefe) {
        info.setFile(info.symLinkTarget());
        if (!info.isSymLink())
            return info.filePath();
    }
    return pfad;
}

bool istZwischenName(const QString &name, QString *ziel)
{
    const qsizetype p = name.lastIndexOf(QLatin1String(kZwischenTeil));
    if (p <= 0 || name.size() != p + qsizetype(std::strlen(kZwischenTeil)) + kZufallsZeichen)
        return false;
    for (qsizetype i = p + qsizetype(std::strlen(kZwischenTeil)); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    if (ziel)
        *ziel = name.left(p);
    return true;
}

QString systemFehler(int nummer)
{
    return QString::fromLocal8Bit(std::strerror(nummer));
}

// fsync, tolerating file systems that cannot sync.
bool syncen(int fd)
{
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

bool allesSchreiben(int fd, const char *daten, ssize_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, static_cast<size_t>(laenge));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        daten += n;
        laenge -= n;
    }
    return true;
}

// Creates and locks the temporary file of the target ziel beside it (mode the permissions
// it is made with, before the umask), named by zwischenName. The lock stays while the
// descriptor is open: a clean-up at a program's start meanwhile leaves the file alone. A
// name taken meanwhile, or a file the clean-up removed between its creation and the lock,
// is given up for a new one. Returns the descriptor and sets pfad, or -1 with errno set.
int zwischenAnlegen(const QFileInfo &ziel, mode_t modus, QString *pfad)
{
    const QDir ordner = ziel.absoluteDir();
    for (int versuch = 0;; ++versuch) {
        const QString zwischen = ordner.filePath(zwischenName(ziel.fileName()));
        const int fd = ::open(QFile::encodeName(zwischen).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus);
        if (fd < 0) {
            if (errno == EEXIST && versuch < 16)
                continue;
            return -1;
        }
        int r;
        do
            r = ::flock(fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
        struct stat st;
        if (r == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            *pfad = zwischen;
            return fd;
        }
        ::close(fd);
        if (versuch >= 16) {
            errno = ENOENT;
            return -1;
        }
    }
}

} // namespace

bool kopieren(const QString &von, const QString &nach, bool verschieben, QString *fehler)
{
    auto fehlschlag = [fehler](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    const QByteArray quelle = QFile::encodeName(von);
    const QByteArray ziel = QFile::encodeName(nach);
    if (verschieben) {
        if (::rename(quelle.constData(), ziel.constData()) == 0)
            return true;
        if (errno != EXDEV)
            return fehlschlag(systemFehler(errno));
    }
    const int ein = ::open(quelle.constData(), O_RDONLY | O_CLOEXEC);
    if (ein < 0)
        return fehlschlag(systemFehler(errno));
    struct EinSchliessen {
        int fd;
        ~EinSchliessen() { ::close(fd); }
    } einSchliessen{ein};
    struct stat st {};
    if (::fstat(ein, &st) != 0)
        return fehlschlag(systemFehler(errno));
    if (!S_ISREG(st.st_mode))
        return fehlschlag(QStringLiteral("keine Datei - not a file"));

    // The temporary file beside the target, in the writer's form: a copy killed midway
    // leaves what the next start's clean-up removes. Made only for the owner until it is
    // complete.
    QString zwischen;
    const int aus = zwischenAnlegen(QFileInfo(nach), 0600, &zwischen);
    if (aus < 0)
        return fehlschlag(systemFehler(errno));
    const QByteArray zwischenPfad = QFile::encodeName(zwischen);
    bool ok = true;
    int nummer = 0;
    QByteArray puffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(ein, puffer.data(), static_cast<size_t>(puffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !allesSchreiben(aus, puffer.constData(), n))) {
            ok = false;
            nummer = errno;
            break;
        }
        if (n == 0)
            break;
    }
    if (ok && (::fchmod(aus, st.st_mode & 0777) != 0 || !syncen(aus))) {
        ok = false;
        nummer = errno;
    }
    if (::close(aus) != 0 && ok) {
        ok = false;
        nummer = errno;
    }
    if (ok && ::rename(zwischenPfad.constData(), ziel.constData()) != 0) {
        ok = false;
        nummer = errno;
    }
    if (!ok) {
        ::unlink(zwischenPfad.constData());
        return fehlschlag(systemFehler(nummer));
    }
    if (verschieben && ::unlink(quelle.constData()) != 0)
        return fehlschlag(systemFehler(errno));
    return true;
}

QString zwischenName(const QString &zielName)
{
    static const char zeichen[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // A name that leaves no room for the ending is cut: the clean-up then finds no target
    // of that name and leaves a leftover of it alone, as it does whenever it is unsure.
    constexpr qsizetype kNamensGrenze = NAME_MAX - qsizetype(sizeof kZwischenTeil - 1) - kZufallsZeichen;
    QString n = zielName;
    while (!n.isEmpty() && QFile::encodeName(n).size() > kNamensGrenze) {
        n.chop(1);
        if (!n.isEmpty() && n.back().isHighSurrogate())
            n.chop(1);
    }
    n += QLatin1String(kZwischenTeil);
    for (int i = 0; i < kZufallsZeichen; ++i)
        n += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(36)]);
    return n;
}

bool istZwischenDatei(const QString &name)
{
    return istZwischenName(name, nullptr);
}

bool anhaengen(const QString &pfad, qint64 laenge, QByteArrayView bytes, QString *fehler)
{
    auto scheitern = [&](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return scheitern(QString::fromLocal8Bit(std::strerror(errno)));
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    // The lock of the whole file: another writer of the same file (a second program
    // instance) waits for this one's append, or this one fails instead of interleaving.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int r;
    do
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (r != 0 && errno == EINTR);
    if (r != 0 && (errno == EAGAIN || errno == EACCES))
        return scheitern(QStringLiteral("Datei gesperrt"));
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return scheitern(QString::fromLocal8Bit(std::strerror(errno)));
    if (qint64(st.st_size) != laenge)
        return scheitern(QStringLiteral("Datei inzwischen geändert"));
    qint64 geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + geschrieben, size_t(bytes.size() - geschrieben), off_t(laenge + geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString grund = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            // What the cut-off write added goes again: the file ends with its last whole row.
            while (::ftruncate(fd, off_t(laenge)) != 0 && errno == EINTR) {
            }
            return scheitern(grund);
        }
        geschrieben += n;
    }
    return true;
}

bool schreiben(const QString &pfad, const std::function<bool(QIODevice &)> &schreiber, QString *fehler, int *fehlerNummer)
{
    const QString ziel = zielDatei(pfad);
    const QFileInfo zielInfo(ziel);
    const QDir ordner = zielInfo.absoluteDir();
    int nummer = 0;
    auto fehlschlag = [&](const QString &grund) {
        if (fehler)
            *fehler = grund;
        if (fehlerNummer)
            *fehlerNummer = nummer;
        return false;
    };
    auto systemFehlschlag = [&](int n) {
        nummer = n;
        return fehlschlag(systemFehler(n));
    };

    // The temporary file beside the target, locked while it is written.
    QString zwischen;
    const int fd = zwischenAnlegen(zielInfo, 0666, &zwischen);
    if (fd < 0)
        return systemFehlschlag(errno);
    PruefendeDatei datei(zwischen);
    if (!datei.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(zwischen);
        return fehlschlag(datei.errorString());
    }
    auto verwerfen = [&](const QString &grund) {
        if (nummer == 0)
            nummer = datei.fehlerNummer;
        datei.close();
        QFile::remove(zwischen);
        return fehlschlag(grund);
    };
    // The new file keeps the permissions of the one it replaces.
    if (zielInfo.exists())
        datei.setPermissions(QFile::permissions(ziel));
    errno = 0;
    if (!schreiber(datei)) {
        nummer = datei.fehlerNummer != 0 ? datei.fehlerNummer : errno;
        return verwerfen(fehlerText(datei));
    }
    // Every write must have gone through and the buffer must reach the file: only the
    // flush shows a failed write of the buffer's last part.
    if (datei.gekuerzt || datei.error() != QFileDevice::NoError || !datei.flush() || datei.gekuerzt
        || datei.error() != QFileDevice::NoError) {
        nummer = datei.fehlerNummer != 0 ? datei.fehlerNummer : errno;
        return verwerfen(fehlerText(datei));
    }
    // Some file systems (network shares) report a full disk only when the data is
    // written back.
    int r;
    do
        r = ::fsync(datei.handle());
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno != EINVAL && errno != EROFS) {
        nummer = errno;
        return verwerfen(systemFehler(nummer));
    }
    if (::rename(QFile::encodeName(zwischen).constData(), QFile::encodeName(ziel).constData()) != 0) {
        nummer = errno;
        return verwerfen(systemFehler(nummer));
    }
    datei.close();
    return true;
}

int resteEntfernen(const QString &ordnerPfad)
{
    const QDir ordner(ordnerPfad);
    if (ordnerPfad.isEmpty() || !ordner.exists())
        return 0;
    int entfernt = 0;
    const QStringList namen = ordner.entryList({QStringLiteral("*") + QLatin1String(kZwischenTeil) + QStringLiteral("*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : namen) {
        QString zielName;
        if (!istZwischenName(name, &zielName))
            continue;
        // The target is only ever replaced whole, by the rename: while it is there, a
        // leftover beside it holds nothing that was saved. Without the target the
        // leftover may be the only copy of its data, and it stays.
        const QFileInfo ziel(ordner.filePath(zielName));
        if (!ziel.exists())
            continue;
        const QByteArray pfad = QFile::encodeName(ordner.filePath(name));
        const int fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A write under way holds its lock: its file is not a leftover.
        struct stat st;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
            && ::unlink(pfad.constData()) == 0)
            ++entfernt;
        ::close(fd);
    }
    return entfernt;
}

} // namespace GanzeDatei
