/*
 * Looks up the two media functions in a shared library and hands them out. abspielen() and
 * kamera() both go through laden(), which caches the result in a static record keyed by the path
 * from modulDatei(); a path changed by ordnerSetzen() leads to a fresh lookup at the next call.
 */
#include "platform/medien.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace Medien {

namespace {

struct Modul {
    QString datei; // the file the entry points were looked up in (empty: not yet)
    AbspielenFn abspielen = nullptr;
    KameraFn kamera = nullptr;
};

QString &ordner()
{
    static QString o;
    return o;
}

const Modul &laden()
{
    static Modul m;
    const QString datei = modulDatei();
    if (m.datei == datei)
        return m;
    // The path is stored before the load is tried, so a failed load leaves both pointers null and
    // is not tried again until the path changes.
    m = Modul{datei};
    // QLibrary leaves the module loaded when it goes.
    QLibrary bibliothek(datei);
    if (!bibliothek.load()) {
        qWarning("%s", qPrintable(bibliothek.errorString()));
        return m;
    }
    m.abspielen = reinterpret_cast<AbspielenFn>(bibliothek.resolve(kAbspielen));
    m.kamera = reinterpret_cast<KameraFn>(bibliothek.resolve(kKamera));
    return m;
}

} // namespace

QString modulDatei()
{
    const QString o = ordner().isEmpty() ? QCoreApplication::applicationDirPath() : ordner();
    return QDir(o).filePath(QStringLiteral(VX_MEDIENMODUL));
}

void ordnerSetzen(const QString &o)
{
    ordner() = o;
}

AbspielenFn abspielen()
{
    return laden().abspielen;
}

std::unique_ptr<Kamera> kamera()
{
    const KameraFn f = laden().kamera;
    return std::unique_ptr<Kamera>(f ? f() : nullptr);
}

} // namespace Medien
