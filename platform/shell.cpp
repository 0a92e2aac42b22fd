#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Shell {

bool istProgramm(const QString &datei)
{
    const QFileInfo fi(datei);
    return fi.isFile() && fi.isExecutable();
}

bool oeffnen(const QString &ziel)
{
    const QUrl url(ziel);
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
    const QFileInfo fi(ziel);
    if (!fi.exists() || istProgramm(ziel))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

QProcess *starten(const QString &programm, const QStringList &argumente, QObject *parent)
{
    auto *p = new QProcess(parent);
    p->setProgram(programm);
    p->setArguments(argumente);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted(5000)) {
        delete p;
        return nullptr;
    }
    return p;
}

bool losgeloestStarten(const QString &programm, const QStringList &argumente, const QString &arbeitsordner)
{
    return QProcess::startDetached(programm, argumente, arbeitsordner);
}

} // namespace Shell
