// The database program as a real process in a copy of the built program folder: a first
// instance removes the open-list files an instance that ended abnormally left, a second
// instance started while the first runs keeps them.
#include "umgebung.h"

#include "platform/bereitmeldung.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

using namespace DatenbankTest;

namespace {

class Programm : public Umgebung {
protected:
    void SetUp() override
    {
        Umgebung::SetUp();
        programm = ordner.datei(QStringLiteral("ValdrixDatenbank"));
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/ValdrixDatenbank"), programm));
        // An install has the media module beside the program; without it the picture window
        // reports the missing camera backend with a box at start-up.
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/libValdrixMedien.so"),
                                ordner.datei(QStringLiteral("libValdrixMedien.so"))));
        QFile::setPermissions(programm, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Starts the program with the ready switch (it leaves its loop that many seconds after
    // its start-up, without the end steps) and waits for its start-up to finish; on an X
    // server's display when one is given.
    void starten(QProcess &p, int sekunden, const QString &anzeige = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(BereitMeldung::variable()), QString::number(sekunden));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), anzeige.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!anzeige.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), anzeige);
        env.insert(QStringLiteral("VALDRIX_TESTDRUCKER"), QStringLiteral("Testdrucker=") + ordner.datei(QStringLiteral("t.pdf")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        p.start(programm, {});
        QByteArray aus;
        while (!aus.contains("bereit") && p.waitForReadyRead(TestHilfen::kHaengtMs))
            aus += p.readAllStandardOutput();
        ASSERT_TRUE(aus.contains("bereit")) << aus.toStdString() << p.readAllStandardError().toStdString();
    }
    QString programm;
};

TEST_F(Programm, ErsteInstanzRaeumtAufZweiteNicht)
{
    opDateienAnlegen();
    QProcess erste;
    starten(erste, 600);
    EXPECT_EQ(opDateien(), 0);

    // A list opened in the first instance; a second instance starts meanwhile.
    opDateienAnlegen();
    QProcess zweite;
    starten(zweite, 1);
    ASSERT_TRUE(zweite.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(opDateien(), 5);

    erste.kill();
    erste.waitForFinished(TestHilfen::kHaengtMs);
}

// SIGTERM, SIGINT and SIGHUP end the program as its close box does: the window positions
// are written and the process ends normally.
TEST_F(Programm, SignalEndetWieDerSchliessknopf)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString positionen = ordner.datei(QStringLiteral("DBFensterpos.dat"));
        QFile::remove(positionen);
        QProcess p;
        starten(p, 600);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(positionen));
    }
}

// The display goes away (the X server ends, as at a log-out): Qt ends the program through
// exit(), and its windows are not freed after their display is gone (no crash).
TEST_F(Programm, AnzeigeWegEndetOhneAbsturz)
{
    if (!TestHilfen::EigenerXServer::vorhanden())
        GTEST_SKIP() << "Xvfb is needed (scripts/setup.sh installs it)";
    TestHilfen::EigenerXServer x;
    ASSERT_FALSE(x.anzeige().isEmpty());
    QProcess p;
    starten(p, 600, x.anzeige());
    x.beenden();
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    const QByteArray fehler = p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains("X11")) << fehler.toStdString();
}

} // namespace
