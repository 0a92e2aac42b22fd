#include "platform/ganzdatei.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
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

} // namespace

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
