// The single-instance guard: one instance per program folder, messages to the first.
#include "platform/einzelinstanz.h"
#include "tests/support/testhilfen.h"

#include <QElapsedTimer>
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
    EXPECT_TRUE(spy.wait(5000) || spy.count() > 0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("zeigen"));
    TestHilfen::TempOrdner leer;
    EXPECT_FALSE(EinzelInstanz::senden(QStringLiteral("P"), leer.pfad(), "zeigen", 100));
}
