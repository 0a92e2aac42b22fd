// The single-instance guard: one instance per program folder, messages to the first.
#include "platform/einzelinstanz.h"
#include "tests/support/testhilfen.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QFile>
#include <QSysInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(EinzelInstanz, ZweiterStartImSelbenOrdnerWirdErkannt)
{
    TestHilfen::TempOrdner ordner;
    EinzelInstanz erste(QStringLiteral("Produkt Test"), ordner.pfad());
    ASSERT_TRUE(erste.pruefen());
    EXPECT_FALSE(erste.istZweitstart());
    EXPECT_TRUE(QFile::exists(erste.sperrDatei()));

    EinzelInstanz zweite(QStringLiteral("Produkt Test"), ordner.pfad());
    EXPECT_FALSE(zweite.pruefen());
    EXPECT_TRUE(zweite.istZweitstart());

    // Another folder is another installation.
    TestHilfen::TempOrdner anderer;
    EinzelInstanz dritte(QStringLiteral("Produkt Test"), anderer.pfad());
    EXPECT_TRUE(dritte.pruefen());
}

TEST(EinzelInstanz, NachDemEndeDerErstenStartetDieNaechsteNormal)
{
    TestHilfen::TempOrdner ordner;
    {
        EinzelInstanz erste(QStringLiteral("P"), ordner.pfad());
        ASSERT_TRUE(erste.pruefen());
    }
    EinzelInstanz naechste(QStringLiteral("P"), ordner.pfad());
    EXPECT_TRUE(naechste.pruefen());
}

TEST(EinzelInstanz, LiegengebliebeneSperreEinesToten)
{
    TestHilfen::TempOrdner ordner;
    EinzelInstanz probe(QStringLiteral("P"), ordner.pfad());
    // A lock file of a process that no longer runs.
    ordner.schreiben(QFileInfo(probe.sperrDatei()).fileName(), QByteArray("999999\nValdrix\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(probe.pruefen());
}

TEST(EinzelInstanz, NachrichtAnDieLaufende)
{
    TestHilfen::TempOrdner ordner;
    EinzelInstanz erste(QStringLiteral("P"), ordner.pfad());
    ASSERT_TRUE(erste.pruefen());
    QSignalSpy spy(&erste, &EinzelInstanz::nachrichtErhalten);
    ASSERT_TRUE(EinzelInstanz::senden(QStringLiteral("P"), ordner.pfad(), "zeigen"));
    EXPECT_TRUE(TestHilfen::warteBis([&] { return spy.count() > 0; }));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("zeigen"));
    TestHilfen::TempOrdner leer;
    EXPECT_FALSE(EinzelInstanz::senden(QStringLiteral("P"), leer.pfad(), "zeigen", 100));
}

// A client that writes far more than a message: the running instance takes no more than the
// bound, drops the connection and delivers nothing; a message right at the bound and the
// next short one still arrive.
TEST(EinzelInstanz, UeberlangeNachrichtWirdVerworfen)
{
    TestHilfen::TempOrdner ordner;
    EinzelInstanz erste(QStringLiteral("P"), ordner.pfad());
    ASSERT_TRUE(erste.pruefen());
    QList<QByteArray> erhalten;
    QObject::connect(&erste, &EinzelInstanz::nachrichtErhalten, [&](const QByteArray &n) { erhalten.append(n); });

    QLocalSocket flut;
    flut.connectToServer(EinzelInstanz::serverName(QStringLiteral("P"), ordner.pfad()));
    ASSERT_TRUE(flut.waitForConnected(TestHilfen::kHaengtMs));
    qint64 geschrieben = 0;
    QObject::connect(&flut, &QLocalSocket::bytesWritten, [&](qint64 n) { geschrieben += n; });
    const QByteArray viel(8 * 1024 * 1024, 'x');
    flut.write(viel);
    // The server hangs up on it long before the client could hand over its bytes.
    EXPECT_TRUE(TestHilfen::warteBis([&] { return flut.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_LT(geschrieben, viel.size());
    EXPECT_TRUE(erhalten.isEmpty());

    const QByteArray grenze(NachrichtenPuffer::kHoechstens, 'g');
    for (const QByteArray &n : {grenze, QByteArray("F3")}) {
        ASSERT_TRUE(EinzelInstanz::senden(QStringLiteral("P"), ordner.pfad(), n));
        EXPECT_TRUE(TestHilfen::warteBis([&] { return erhalten.size() > 0 && erhalten.last() == n; }));
    }
    EXPECT_EQ(erhalten, (QList<QByteArray>{grenze, QByteArray("F3")}));
    // One byte over the bound is over.
    ASSERT_TRUE(EinzelInstanz::senden(QStringLiteral("P"), ordner.pfad(), grenze + "!"));
    ASSERT_TRUE(EinzelInstanz::senden(QStringLiteral("P"), ordner.pfad(), "zeigen"));
    EXPECT_TRUE(TestHilfen::warteBis([&] { return erhalten.size() == 3; }));
    EXPECT_EQ(erhalten.last(), QByteArray("zeigen"));
}

TEST(EinzelInstanz, NachrichtenpufferHaeltDieGrenze)
{
    NachrichtenPuffer p;
    EXPECT_EQ(p.platz(), NachrichtenPuffer::kHoechstens + 1);
    EXPECT_TRUE(p.anhaengen("F"));
    EXPECT_TRUE(p.anhaengen("3"));
    EXPECT_EQ(p.daten(), QByteArray("F3"));
    EXPECT_TRUE(p.anhaengen(QByteArray(NachrichtenPuffer::kHoechstens - 2, 'a')));
    EXPECT_EQ(p.platz(), 1);
    EXPECT_FALSE(p.anhaengen("b"));
    EXPECT_TRUE(p.verworfen());
    EXPECT_TRUE(p.daten().isEmpty());
    EXPECT_EQ(p.platz(), 0);
    EXPECT_FALSE(p.anhaengen("c"));
}
