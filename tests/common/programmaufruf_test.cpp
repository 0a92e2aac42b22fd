// The four programs as processes: "--help" and "--version" answer on standard output
// without a display; a start without a display ends with one line and status 1.
#include "common/programmaufruf.h"
#include "common/versionswerte.h"
#include "tests/support/testhilfen.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

const char *const kProgramme[] = {"Valdrix", "ValdrixDatenbank", "Kelvara", "Setup"};

struct Lauf {
    int code = -1;
    QProcess::ExitStatus art = QProcess::CrashExit;
    QByteArray aus, fehler;
};

// Runs a program of the build's program folder with no display at all (or the one given),
// in a working folder of its own, on the platform Qt picks on a desktop.
Lauf starten(const char *programm, const QStringList &argumente, const QString &display = {})
{
    TestHilfen::TempOrdner ordner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(ordner.pfad());
    p.start(TestHilfen::programmordner() + QLatin1Char('/') + QLatin1String(programm), argumente);
    Lauf l;
    if (!p.waitForFinished(TestHilfen::kHaengtMs)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.code = p.exitCode();
    l.art = p.exitStatus();
    l.aus = p.readAllStandardOutput();
    l.fehler = p.readAllStandardError();
    return l;
}

} // namespace

TEST(Programmaufruf, HilfeUndVersionOhneFenster)
{
    for (const char *programm : kProgramme) {
        SCOPED_TRACE(programm);
        const Lauf v = starten(programm, {QStringLiteral("--version")});
        EXPECT_EQ(v.art, QProcess::NormalExit);
        EXPECT_EQ(v.code, 0);
        EXPECT_EQ(v.aus, QByteArray(programm) + ' ' + VALDRIX_DATEIVERSION + '\n');
        EXPECT_TRUE(v.fehler.isEmpty()) << v.fehler.toStdString();
        for (const char *h : {"--help", "-h"}) {
            const Lauf l = starten(programm, {QStringLiteral("/NOSPLASH"), QString::fromLatin1(h)});
            EXPECT_EQ(l.code, 0) << h;
            EXPECT_TRUE(l.aus.startsWith(QByteArray(programm) + " - ")) << l.aus.toStdString();
            EXPECT_TRUE(l.aus.contains("usage: " + QByteArray(programm))) << l.aus.toStdString();
            EXPECT_TRUE(l.aus.contains("--help | --version"));
            EXPECT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        }
    }
}

TEST(Programmaufruf, OhneAnzeigeEineZeileUndStatusEins)
{
    for (const char *programm : kProgramme) {
        for (const QString &display : {QString(), QStringLiteral(":97")}) {
            SCOPED_TRACE(std::string(programm) + " DISPLAY=" + display.toStdString());
            const Lauf l = starten(programm, {}, display);
            EXPECT_EQ(l.art, QProcess::NormalExit);
            EXPECT_EQ(l.code, 1);
            EXPECT_EQ(QString::fromLocal8Bit(l.fehler), Programmaufruf::keineAnzeigeZeile(programm, display) + QLatin1Char('\n'));
            EXPECT_TRUE(l.aus.isEmpty()) << l.aus.toStdString();
        }
    }
}

// A program that ends because it cannot run exits with 1; the status passes through
// otherwise.
TEST(Programmaufruf, EndstatusNachKannNichtLaufen)
{
    Programmaufruf::zuruecksetzen();
    EXPECT_EQ(Programmaufruf::endstatus(0), 0);
    EXPECT_EQ(Programmaufruf::endstatus(3), 3);
    Programmaufruf::kannNichtLaufen();
    EXPECT_EQ(Programmaufruf::endstatus(0), 1);
    Programmaufruf::zuruecksetzen();
    EXPECT_EQ(Programmaufruf::endstatus(0), 0);
}
