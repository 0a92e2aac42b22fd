/*
 * Creates private temporary folders and deletes them again, tied together by the list eigeneOrdner
 * in the installer state. Creation records the cleaned path with its device and inode number.
 * Removal looks the path up in that list and compares both numbers with what is on disk now before
 * it touches anything. OrdnerLoeschen drops an entry only after success, so a failed removal can
 * be tried again.
 */
#include "setup/installer/ordnerloeschen.h"

#include "setup/installer/installerzustand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sauber(const QString &pfad)
{
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

// Deletes everything below the open folder fd, descending only into real folders.
bool inhaltLoeschen(int fd)
{
    // fdopendir takes over the descriptor it gets and closedir closes it, so the listing runs on a
    // duplicate; fd must stay open for the fstatat, openat and unlinkat calls below.
    const int kopie = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kopie < 0)
        return false;
    DIR *d = fdopendir(kopie);
    if (!d) {
        close(kopie);
        return false;
    }
    // The names are collected first, so no entry is deleted while the directory stream is still
    // being read.
    QList<QByteArray> namen;
    while (const dirent *e = readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            namen << n;
    }
    closedir(d);

    bool ok = true;
    for (const QByteArray &n : namen) {
        struct stat st;
        if (fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // A folder of ours may have lost its rights to the archive's choice.
            fchmodat(fd, n.constData(), 0700, 0);
            const int unter = openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (unter < 0) {
                ok = false;
                continue;
            }
            // The recursive call stands left of the && so that it runs even after an earlier
            // failure; one stubborn entry does not stop the rest from being deleted.
            ok = inhaltLoeschen(unter) && ok;
            close(unter);
            if (unlinkat(fd, n.constData(), AT_REMOVEDIR) != 0)
                ok = false;
        } else if (unlinkat(fd, n.constData(), 0) != 0) {
            ok = false;
        }
    }
    return ok;
}

} // namespace

QString PrivatenOrdnerAnlegen(const QString &vorsilbe)
{
    QByteArray muster = QFile::encodeName(QDir(QDir::tempPath()).filePath(vorsilbe + QStringLiteral("-XXXXXX")));
    if (!mkdtemp(muster.data()))
        return {};
    const QString pfad = QFile::decodeName(muster);
    struct stat st;
    if (lstat(muster.constData(), &st) != 0)
        return {};
    installer().eigeneOrdner.append({sauber(pfad), st.st_dev, st.st_ino});
    return pfad;
}

bool OrdnerLoeschen(const QString &pfad, bool endgueltig)
{
    if (pfad.isEmpty())
        return false;
    const QString p = sauber(pfad);
    QList<InstallerZustand::EigenerOrdner> &eigene = installer().eigeneOrdner;
    qsizetype index = -1;
    for (qsizetype i = 0; i < eigene.size(); ++i)
        if (eigene[i].pfad == p)
            index = i;
    if (index < 0)
        return false;
    const QByteArray n = QFile::encodeName(p);
    struct stat st;
    // lstat does not follow a link, so a link put in the folder's place fails the S_ISDIR test.
    if (lstat(n.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != eigene[index].geraet
        || st.st_ino != eigene[index].inode)
        return false;
    if (!endgueltig) {
        if (!QFile::moveToTrash(p))
            return false;
        eigene.removeAt(index);
        return true;
    }
    const int fd = open(n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = inhaltLoeschen(fd);
    close(fd);
    if (!ok || rmdir(n.constData()) != 0)
        return false;
    eigene.removeAt(index);
    return true;
}
