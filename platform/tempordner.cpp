#include "platform/tempordner.h"

#include "platform/pfade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TempZustand {
    QString gesetzt;                        // a folder set from outside
    std::unique_ptr<QTemporaryDir> ersatz;  // the run's own folder when the default is unsafe
};

TempZustand &zustand()
{
    static TempZustand z;
    return z;
}

// True when the path is a real folder (no link) of this user that nobody else may enter.
bool sicherUnser(const QByteArray &pfad)
{
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString standardOrdner()
{
    QString basis = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (basis.isEmpty() || !QDir(basis).exists())
        basis = QDir::tempPath();
    const QString pfad = QDir(basis).filePath(QStringLiteral("valdrix-%1").arg(::getuid()));
    const QByteArray n = QFile::encodeName(pfad);
    if (::mkdir(n.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return sicherUnser(n) ? pfad : QString();
}

} // namespace

QString PrivaterTempOrdner()
{
    TempZustand &z = zustand();
    if (!z.gesetzt.isEmpty())
        return z.gesetzt;
    // Looked at again at every use: the folder may have been removed meanwhile (a
    // temporary-file clean-up), and is then made again.
    const QString standard = standardOrdner();
    if (!standard.isEmpty())
        return standard;
    if (!z.ersatz || !z.ersatz->isValid() || !QDir(z.ersatz->path()).exists())
        z.ersatz = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("valdrix-XXXXXX")));
    return z.ersatz->isValid() ? z.ersatz->path() : QString();
}

QString PrivateTempDatei(const QString &name)
{
    return Pfade::inOrdner(PrivaterTempOrdner(), name);
}

void PrivaterTempOrdnerSetzen(const QString &ordner)
{
    zustand().gesetzt = ordner;
}
