/*
 * Sends each beep and each sound file to a listener when one is set, and otherwise to the desktop
 * bell or the player function from the media module. The two listeners are independent statics
 * that start empty, so real output is the default.
 */
#include "platform/ton.h"

#include "platform/medien.h"

#include <QApplication>
#include <QFileInfo>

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
    // A listener has already taken the call by here, so it also hears of files that do not exist.
    if (!QFileInfo(datei).isFile() || !qApp)
        return;
    // Qt Multimedia plays it, in the media module loaded at the first sound.
    if (const Medien::AbspielenFn spielen = Medien::abspielen())
        spielen(QFileInfo(datei).absoluteFilePath());
}

void abspielLauscherSetzen(std::function<void(const QString &)> l)
{
    abspielLauscher() = std::move(l);
}

} // namespace Ton
