/*
 * Checks the conversion between stored paths with backslashes and native ones, and the lookup of
 * names whatever their case. The conversions compare plain strings against made-up base folders
 * such as /opt/v, while the lookups run on real entries in a temporary folder. The last test also
 * changes the current folder of the process and puts it back.
 */
#include "platform/pfade.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    // With true as the last argument the result ends in a backslash even though the path given has
    // none.
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/opt/v/daten"), QStringLiteral("/opt/v"), true), QStringLiteral(".\\daten\\"));
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/opt/v"), QStringLiteral("/opt/v/"), true), QStringLiteral(".\\"));
    // Outside the base the path stays absolute, and no drive letter is added.
    EXPECT_EQ(Pfade::nachGespeichert(QStringLiteral("/anders/x.dat"), QStringLiteral("/opt/v"), false), QStringLiteral("\\anders\\x.dat"));
    // round trip
    const QString s = QStringLiteral(".\\mess\\2023\\");
    EXPECT_EQ(Pfade::nachGespeichert(Pfade::nachNativ(s, QStringLiteral("/p")), QStringLiteral("/p"), true), s);
}

TEST(Pfade, FindenOhneRuecksichtAufGrossKlein)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral("Daten/ZelArt.DBF"), "x");
    // Folder and file both differ in case, so each part of the path has to be matched by itself.
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("daten/zelart.dbf")), o.datei(QStringLiteral("Daten/ZelArt.DBF")));
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("DATEN")), o.datei(QStringLiteral("Daten")));
    // nothing matching: the name as asked
    EXPECT_EQ(Pfade::inOrdner(o.pfad(), QStringLiteral("daten/fehlt.dbf")), o.datei(QStringLiteral("daten/fehlt.dbf")));
}

// Every kind of entry is found by its name in another case (hidden names, a pipe, a link
// that leads nowhere), and of several spellings the first of the sorted listing is taken.
TEST(Pfade, FindenJederArtVonEintrag)
{
    TestHilfen::TempOrdner o;
    o.schreiben(QStringLiteral(".Versteckt.DAT"), "x");
    o.schreiben(QStringLiteral("Ordner/Zwei.txt"), "x");
    o.schreiben(QStringLiteral("Ordner/zwei.TXT"), "x");
    o.schreiben(QStringLiteral("Ordner/ZWEI.Txt"), "x");
    ASSERT_EQ(mkfifo(QFile::encodeName(o.datei(QStringLiteral("Rohr.Fifo"))).constData(), 0600), 0);
    // QFile::exists follows links and gives false for this one, so a lookup must go by the entry
    // itself.
    ASSERT_TRUE(QFile::link(o.datei(QStringLiteral("nirgends")), o.datei(QStringLiteral("Zeiger.LNK"))));
    // ZWEI.Txt would come first in plain byte order, so the expected Zwei.txt also pins how the
    // listing is sorted. In the last row even the folder keeps the spelling asked for.
    const struct {
        const char *gefragt, *gefunden;
    } faelle[] = {
        {".versteckt.dat", ".Versteckt.DAT"},
        {"rohr.fifo", "Rohr.Fifo"},
        {"zeiger.lnk", "Zeiger.LNK"},
        {"ordner/zwei.txt", "Ordner/Zwei.txt"},
        {"ORDNER/Zwei.TXT", "Ordner/Zwei.txt"},
        {"ordner/zwei.txt.alt", "ordner/zwei.txt.alt"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Pfade::inOrdner(o.pfad(), QString::fromLatin1(f.gefragt)).toStdString(),
                  o.datei(QString::fromLatin1(f.gefunden)).toStdString());
    // A relative path is looked up below the current folder.
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(o.pfad()));
    EXPECT_EQ(Pfade::finden(QStringLiteral("ROHR.FIFO")), QStringLiteral("Rohr.Fifo"));
    // Later tests in the same process would otherwise start in this folder.
    QDir::setCurrent(vorher);
}
