#include "platform/pfade.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Pfade, GespeicherteFormNachNativ)
{
    struct Fall {
        const char *gespeichert;
        const char *nativ;
    };
    const Fall faelle[] = {
        {".\\daten\\", "/opt/v/daten/"},
        {".\\", "/opt/v/"},
        {".\\daten\\Valdrix.dbf", "/opt/v/daten/Valdrix.dbf"},
        {"C:\\Valdrix\\mess\\", "/Valdrix/mess/"},
        {"unter\\datei.dat", "/opt/v/unter/datei.dat"},
        {"/abs/pfad", "/abs/pfad"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Pfade::nachNativ(QString::fromLatin1(f.gespeichert), QStringLiteral("/opt/v")), QString::fromLatin1(f.nativ))
            << f.gespeichert;
}

TEST(Pfade, NativNachGespeicherteForm)
{
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/opt/v/daten"), QStringLiteral("/opt/v"), true), QStringLiteral(".\\daten\\"));
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/opt/v"), QStringLiteral("/opt/v/"), true), QStringLiteral(".\\"));
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/anders/x.dat"), QStringLiteral("/opt/v"), false), QStringLiteral("\\anders\\x.dat"));
    // round trip
    const QString s = QStringLiteral(".\\mess\\2023\\");
    EXPECT_EQ(Pfade::nachGespeichert(Pfade::nachNativ(s, QStringLiteral("/p")), QStringLiteral("/p"), true), s);
}

TEST(Pfade, FindenOhneRuecksichtAufGrossKlein)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("Daten/ZelArt.DBF"), "x");
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("daten/zelart.dbf")), o.datei(QStringLiteral("Daten/ZelArt.DBF")));
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("DATEN")), o.datei(QStringLiteral("Daten")));
    // nothing matching: the name as asked
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("daten/fehlt.dbf")), o.datei(QStringLiteral("daten/fehlt.dbf")));
}
