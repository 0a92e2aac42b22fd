#include "platform/qtuebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace QtUebersetzung {
namespace {

struct Zustand {
    std::unique_ptr<QTranslator> katalog;
    QString sprache;
    QString ordner;
};

Zustand &zustand()
{
    static Zustand z;
    return z;
}

} // namespace

QString ordner()
{
    const Zustand &z = zustand();
    return z.ordner.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : z.ordner;
}

void ordnerSetzen(const QString &ordner)
{
    zustand().ordner = ordner;
}

QString sprache()
{
    return zustand().sprache;
}

bool laden(const QString &gewuenscht)
{
    const QString sprache = gewuenscht == QLatin1String("en") ? QString() : gewuenscht;
    Zustand &z = zustand();
    // The database program asks again at every activation of its main window.
    if (sprache == z.sprache && (sprache.isEmpty() || z.katalog))
        return true;
    if (z.katalog) {
        QCoreApplication::removeTranslator(z.katalog.get());
        z.katalog.reset();
    }
    z.sprache.clear();
    if (sprache.isEmpty())
        return true;
    auto katalog = std::make_unique<QTranslator>();
    // "qt_<lang>" gathers the catalogues of every Qt module; "qtbase_<lang>" alone holds
    // the dialogs and standard buttons where the gathering one is missing.
    const QLocale gebiet(sprache);
    if (!katalog->load(gebiet, QStringLiteral("qt"), QStringLiteral("_"), ordner())
        && !katalog->load(gebiet, QStringLiteral("qtbase"), QStringLiteral("_"), ordner()))
        return false;
    QCoreApplication::installTranslator(katalog.get());
    z.katalog = std::move(katalog);
    z.sprache = sprache;
    return true;
}

} // namespace QtUebersetzung
