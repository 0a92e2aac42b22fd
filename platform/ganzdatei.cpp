#include "platform/ganzdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GanzeDatei {

namespace {

// A QSaveFile that notices every write that did not take all its bytes (the writers of
// the file formats do not look at write counts).
class PruefendeDatei : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool gekuerzt = false;

protected:
    qint64 writeData(const char *daten, qint64 laenge) override
    {
        const qint64 r = QSaveFile::writeData(daten, laenge);
        if (r != laenge)
            gekuerzt = true;
        return r;
    }
};

QString fehlerText(const PruefendeDatei &d)
{
    if (d.error() != QFileDevice::NoError)
        return d.errorString();
    return d.gekuerzt ? QStringLiteral("write cut short") : QStringLiteral("not written");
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

    // The temporary file beside the target, named after it when the name leaves room.
    const QFileInfo zi(nach);
    const QByteArray name = QFile::encodeName(zi.fileName());
    QByteArray muster = QFile::encodeName(zi.absolutePath()) + '/'
                        + (name.size() <= 200 ? '.' + name : QByteArray(".vxkopie")) + "-XXXXXX";
    const int aus = ::mkostemp(muster.data(), O_CLOEXEC);
    if (aus < 0)
        return fehlschlag(systemFehler(errno));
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
    if (ok && ::rename(muster.constData(), ziel.constData()) != 0) {
        ok = false;
        nummer = errno;
    }
    if (!ok) {
        ::unlink(muster.constData());
        return fehlschlag(systemFehler(nummer));
    }
    if (verschieben && ::unlink(quelle.constData()) != 0)
        return fehlschlag(systemFehler(errno));
    return true;
}

bool schreiben(const QString &pfad, const std::function<bool(QIODevice &)> &schreiber, QString *fehler)
{
    PruefendeDatei datei(pfad);
    auto fehlschlag = [&](const QString &grund) {
        if (fehler)
            *fehler = grund;
        datei.cancelWriting();
        if (datei.isOpen())
            datei.commit(); // after the cancel this only drops the temporary file
        return false;
    };
    if (!datei.open(QIODevice::WriteOnly))
        return fehlschlag(datei.errorString());
    if (!schreiber(datei))
        return fehlschlag(fehlerText(datei));
    // Every write must have gone through and the buffer must reach the file: only the
    // flush shows a failed write of the buffer's last part.
    if (datei.gekuerzt || datei.error() != QFileDevice::NoError || !datei.flush() || datei.gekuerzt
        || datei.error() != QFileDevice::NoError)
        return fehlschlag(fehlerText(datei));
    // Some file systems (network shares) report a full disk only when the data is
    // written back.
    if (datei.handle() >= 0) {
        int r;
        do
            r = ::fsync(datei.handle());
        while (r != 0 && errno == EINTR);
        if (r != 0 && errno != EINVAL && errno != EROFS)
            return fehlschlag(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!datei.commit()) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    return true;
}

} // namespace GanzeDatei
