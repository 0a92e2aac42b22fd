#include "platform/ton.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {
std::function<void(int, int)> &lauscher()
{
    static std::function<void(int, int)> l;
    return l;
}
std::function<void(const QString &)> &abspielLauscher()
{
    static std::function<void(const QString &)> l;
    return l;
}
} // namespace

namespace Ton {

void piepen(int hz, int ms)
{
    if (lauscher()) {
        lauscher()(hz, ms);
        return;
    }
    QApplication::beep();
}

void lauscherSetzen(std::function<void(int, int)> l)
{
    lauscher() = std::move(l);
}

void abspielen(const QString &datei)
{
    if (abspielLauscher()) {
        abspielLauscher()(datei);
        return;
    }
    if (!QFileInfo(datei).isFile() || !qApp)
        return;
    // The effect lives until it has played or failed; nobody waits for it.
    auto *ton = new QSoundEffect(qApp);
    QObject::connect(ton, &QSoundEffect::statusChanged, ton, [ton] {
        if (ton->status() == QSoundEffect::Error)
            ton->deleteLater();
    });
    QObject::connect(ton, &QSoundEffect::playingChanged, ton, [ton] {
        if (!ton->isPlaying())
            ton->deleteLater();
    });
    ton->setSource(QUrl::fromLocalFile(QFileInfo(datei).absoluteFilePath()));
    ton->play();
}

void abspielLauscherSetzen(std::function<void(const QString &)> l)
{
    abspielLauscher() = std::move(l);
}

} // namespace Ton
