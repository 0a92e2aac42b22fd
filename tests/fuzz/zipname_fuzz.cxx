// libFuzzer target: arbitrary bytes as the archive appended to the installer. Whatever the
// archive says, nothing may appear outside the unpack folder, a member name refused by the
// name check (a control character among them) is never written, and a refused size
// writes nothing.
#include "platform/ziparchiv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString grund;
    Zip::mitgliedPfad(QString::fromUtf8(bytes.left(300)), &grund);

    QTemporaryDir aussen;
    if (!aussen.isValid())
        return 0;
    const QString datei = aussen.filePath(QStringLiteral("Setup"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(64, 'P') + bytes) != bytes.size() + 64)
        return 0;
    f.close();
    const QString ziel = aussen.filePath(QStringLiteral("a/b/entpackt"));
    QDir().mkpath(ziel);
    const Zip::EntpackBericht b = Zip::entpacken(datei, ziel);

    // Outside the unpack folder there is only what was there before.
    QDirIterator it(aussen.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = QDir(aussen.path()).relativeFilePath(it.next());
        const bool erlaubt = p == QLatin1String("Setup") || p == QLatin1String("a") || p == QLatin1String("a/b")
                             || p == QLatin1String("a/b/entpackt") || p.startsWith(QLatin1String("a/b/entpackt/"));
        if (!erlaubt || it.fileInfo().isSymLink())
            std::abort();
        for (const QChar c : it.fileName())
            if (c.category() == QChar::Other_Control)
                std::abort();
    }
    if ((b.ergebnis == Zip::Ergebnis::Unzulaessig || b.ergebnis == Zip::Ergebnis::ZuGross) && !QDir(ziel).isEmpty())
        std::abort();
    // Rights for the removal: an archive may make its folders unreadable.
    QDirIterator alle(ziel, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (alle.hasNext())
        QFile::setPermissions(alle.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return 0;
}
