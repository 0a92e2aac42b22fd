/*
 * Handles the start and end of a program around its application object. beantworten comes first
 * and may end the run; anzeigeErwarten then puts in a message handler that anzeigeGefunden takes
 * out again once the object exists. In between, platform messages collect in a list, and a fatal
 * one ends the process. The handler gets no data of its own, so the program name and the previous
 * handler are kept in file-wide variables. endstatus has the last word on the exit status.
 */
#include "common/programmaufruf.h"

#include "common/versionswerte.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Programmaufruf {

namespace {

bool g_kannNichtLaufen = false;
// Only the pointer is kept, so the string has to live until the application object is made.
const char *g_programm = "";
QtMessageHandler g_vorher = nullptr;

struct Zurueckgehalten {
    QtMsgType art;
    // Copied because a message context only points to its category, and the message is passed on
    // after the handler has returned.
    QByteArray kategorie;
    QString text;
};
QList<Zurueckgehalten> &zurueckgehalten()
{
    static QList<Zurueckgehalten> liste;
    return liste;
}

void weitergeben(QtMsgType art, const QMessageLogContext &kontext, const QString &text)
{
    if (g_vorher)
        g_vorher(art, kontext, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// While the application object is made: Qt's fatal message there means that no platform
// could open (no display); its platform warnings before it would only repeat that.
void beimStart(QtMsgType art, const QMessageLogContext &kontext, const QString &text)
{
    // Tested before the category, so that a fatal platform message is not held back.
    if (art == QtFatalMsg) {
        const QByteArray zeile = keineAnzeigeZeile(g_programm, qEnvironmentVariable("DISPLAY")).toLocal8Bit() + '\n';
        const ssize_t n = ::write(STDERR_FILENO, zeile.constData(), static_cast<size_t>(zeile.size()));
        (void)n;
        ::_exit(1);
    }
    // Compares six characters, so "qt.qpa.plugin" is held back as well.
    if (kontext.category && std::strncmp(kontext.category, "qt.qpa", 6) == 0) {
        zurueckgehalten().append({art, QByteArray(kontext.category), text});
        return;
    }
    weitergeben(art, kontext, text);
}

} // namespace

QString hilfe(const Angaben &a)
{
    const QString programm = QString::fromUtf8(a.programm);
    const QString aufruf = QString::fromUtf8(a.aufruf);
    return programm + QStringLiteral(" - ") + QString::fromUtf8(a.zweck) + QStringLiteral("\n\nusage: ") + programm
           + (aufruf.isEmpty() ? QString() : QLatin1Char(' ') + aufruf) + QStringLiteral("\n       ") + programm
           + QStringLiteral(" --help | --version\n\n") + QString::fromUtf8(a.hinweis)
           + QStringLiteral("\nIt needs a graphical display (DISPLAY or WAYLAND_DISPLAY); without one, xvfb-run or\n"
                            "QT_QPA_PLATFORM=offscreen run it unseen.\n");
}

QString version(const Angaben &a)
{
    return QString::fromUtf8(a.programm) + QLatin1Char(' ') + QStringLiteral(VALDRIX_DATEIVERSION) + QLatin1Char('\n');
}

int beantworten(int argc, char **argv, const Angaben &a)
{
    // The first known argument wins: "--version --help" prints the version only.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        QString antwort;
        if (arg == "--help" || arg == "-h")
            antwort = hilfe(a);
        else if (arg == "--version")
            antwort = version(a);
        else
            continue;
        std::fputs(antwort.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    return -1;
}

QString keineAnzeigeZeile(const char *programm, const QString &display)
{
    const QString grund = display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                            : QStringLiteral("cannot connect to DISPLAY=") + display;
    return QString::fromUtf8(programm) + QStringLiteral(": no display to open its windows on (") + grund
           + QStringLiteral("); start it in a desktop session, or unseen with xvfb-run or QT_QPA_PLATFORM=offscreen");
}

void anzeigeErwarten(const char *programm)
{
    g_programm = programm;
    g_vorher = qInstallMessageHandler(beimStart);
}

void anzeigeGefunden()
{
    qInstallMessageHandler(g_vorher);
    // The list is emptied as it is taken, so a second call does not repeat messages.
    const QList<Zurueckgehalten> liste = std::exchange(zurueckgehalten(), {});
    for (const Zurueckgehalten &z : liste)
        weitergeben(z.art, QMessageLogContext(nullptr, 0, nullptr, z.kategorie.constData()), z.text);
}

void kannNichtLaufen()
{
    g_kannNichtLaufen = true;
}

int endstatus(int status)
{
    // The flag outranks any status: 3 becomes 1 as well.
    return g_kannNichtLaufen ? 1 : status;
}

void zuruecksetzen()
{
    g_kannNichtLaufen = false;
}

} // namespace Programmaufruf
