// Grids as CSV files: the quoting that lets every cell load back unchanged, the delimiter
// taken from the header line, ragged files, Windows-1252 and CR LF.
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

TEST(GridCsv, ZellenMitTrennerAnfuehrungUndZeilenumbruchKommenUnveraendertZurueck)
{
    MemoryGrid g(3, 3, 0, 1);
    const QString zellen[3][3] = {{"#ID", "tube ", "remarks"},
                                  {"1", "EF80", "Ig? (IaDelta=15,1%)"},
                                  {"2", "Ä\"x\"", "a;b\r\nzweite Zeile"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setCell(c, r, zellen[r][c]);
    const QByteArray text = GridCsv::text(g);
    EXPECT_EQ(text, QByteArray("#ID;tube ;remarks\r\n1;EF80;Ig? (IaDelta=15,1%)\r\n2;\"\xC4\"\"x\"\"\";\"a;b\r\nzweite Zeile\"\r\n"));
    MemoryGrid zurueck(1, 1, 0, 1);
    GridCsv::fuellen(text, zurueck);
    ASSERT_EQ(zurueck.rowCount(), 3);
    ASSERT_EQ(zurueck.colCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(zurueck.cell(c, r), zellen[r][c]) << r << "," << c;
}

TEST(GridCsv, TrennerNachDerKopfzeileUndUngleichLangeZeilen)
{
    EXPECT_EQ(GridCsv::trennerErkennen("a,b,c\r\n1;2\r\n"), QLatin1Char(','));
    EXPECT_EQ(GridCsv::trennerErkennen("a;b,c\r\n"), QLatin1Char(';'));
    EXPECT_EQ(GridCsv::trennerErkennen("abc"), QLatin1Char(';'));
    MemoryGrid g(2, 2, 0, 1);
    GridCsv::fuellen("a,b\n1,2,3,4\n5\n\"offen", g);
    ASSERT_EQ(g.rowCount(), 4);
    ASSERT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("4"));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("5"));
    EXPECT_TRUE(g.cell(1, 2).isEmpty());
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("offen"));
    MemoryGrid leer(3, 5, 0, 1);
    GridCsv::fuellen(QByteArray(), leer);
    EXPECT_EQ(leer.rowCount(), 2);
}

TEST(GridCsv, SpeichernGanzOderGarNicht)
{
    TestHilfen::TempOrdner o;
    MemoryGrid g(2, 2, 0, 1);
    g.setCell(0, 0, QStringLiteral("x"));
    ASSERT_TRUE(GridCsv::speichern(o.datei(QStringLiteral("l.csv")), g));
    const QByteArray vorher = o.lesen(QStringLiteral("l.csv"));
    {
        TestHilfen::SchreibSperre sperre(o.pfad());
        g.setCell(0, 0, QStringLiteral("y"));
        EXPECT_FALSE(GridCsv::speichern(o.datei(QStringLiteral("l.csv")), g));
    }
    EXPECT_EQ(o.lesen(QStringLiteral("l.csv")), vorher);
    MemoryGrid z(1, 1, 0, 1);
    EXPECT_FALSE(GridCsv::laden(o.datei(QStringLiteral("fehlt.csv")), z));
}
