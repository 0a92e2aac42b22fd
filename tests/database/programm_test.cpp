// The database program as a real process in a copy of the built program folder: a first
// instance removes the open-list files an instance that ended abnormally left, a second
// instance started while the first runs keeps them.
#include "umgebung.h"

#include "platform/bereitmeldung.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace DatenbankTest;

namespace {

class Programm : public Umgebung {
protected:
    void SetUp() override
    {
        Umgebung::SetUp();
        programm = ordner.datei(QStringLiteral("ValdrixDatenbank"));
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/ValdrixDatenbank"), programm));
        QFile::setPermissions(programm, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Starts the program with the ready switch (it leaves its loop that many seconds after
    // its start-up, without the end steps) and waits for its start-up to finish.
    void starten(QProcess &p, int sekunden)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(BereitMeldung::variable()), QString::number(sekunden));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VALDRIX_TESTDRUCKER"), QStringLiteral("Testdrucker=") + ordner.datei(QStringLiteral("t.pdf")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        p.start(programm, {});
        QByteArray aus;
        while (!aus.contains("bereit") && p.waitForReadyRead(60000))
            aus += p.readAllStandardOutput();
        ASSERT_TRUE(aus.contains("bereit")) << aus.toStdString() << p.readAllStandardError().toStdString();
    }
    void opDateienAnlegen()
    {
        for (const QString &n : OffeneListenDateien())
            ordner.schreiben(n, QByteArray());
    }
    int opDateien()
    {
        int n = 0;
        for (const QString &d : OffeneListenDateien())
            n += da(d) ? 1 : 0;
        return n;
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
    ASSERT_TRUE(zweite.waitForFinished(60000));
    EXPECT_EQ(opDateien(), 5);

    erste.kill();
    erste.waitForFinished(60000);
}

} // namespace
