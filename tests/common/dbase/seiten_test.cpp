/*
 * Exercises how query hits are shown page by page: filling a grid page, following links into other
 * tables, choosing picture files and sizing the scroll bar. The fixture writes small tables and
 * link files into a test folder, then runs a query over the list table, whose three records all
 * become hits. Page filling then starts at the current first hit and takes cells from the list
 * record or through a numbered link file. Link lookups go through a second table instance, so the
 * list table can stay open meanwhile.
 */
#include "dbase_fixtur.h"

#include "common/dbase_abfrage.h"
#include "common/dbase_seiten.h"
#include "common/tagdatei.h"
#include "platform/stringgrid.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace {

class SeitenTest : public DbaseTest {
protected:
    // The order matters: the working directory changes first because the links name their tables
    // without a path, and the lookup tables are closed again before the list table is opened. That
    // one stays open for the query and the tests.
    void SetUp() override
    {
        DbaseTest::SetUp();
        vorher = QDir::currentPath();
        QDir::setCurrent(ordner.pfad());
        // Sockets: CODE -> NAME; kinds: NAME -> TEXT.
        ASSERT_TRUE(DbaseTabelleAnlegen(ordner.datei("sockel.dbf"), {{QStringLiteral("CODE"), 'C', 30, 0}, {QStringLiteral("NAME"), 'C', 10, 0}}, 3));
        ASSERT_EQ(dbase_open(ordner.datei("sockel.dbf")), 1);
        anhaengen({QStringLiteral("A"), QStringLiteral("Noval")});
        anhaengen({QStringLiteral("123456789012345678XYZ"), QStringLiteral("Lang")});
        anhaengen({QStringLiteral("B"), QString()});
        anhaengen({QStringLiteral("C"), QStringLiteral("Oktal")});
        // Records count from 0, so this deletes "C". EF80 still refers to it, which gives a link
        // whose key exists only in a deleted record.
        dbase_delete(3);
        dbase_close();
        ASSERT_TRUE(DbaseTabelleAnlegen(ordner.datei("art.dbf"), {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("TEXT"), 'C', 20, 0}}, 0));
        ASSERT_EQ(dbase_open(ordner.datei("art.dbf")), 1);
        anhaengen({QStringLiteral("Noval"), QStringLiteral("neunpolig")});
        dbase_close();
        // The list table: NAME, SOCKEL, BILD.
        ASSERT_TRUE(DbaseTabelleAnlegen(ordner.datei("liste.dbf"), {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("SOCKEL"), 'C', 30, 0}, {QStringLiteral("BILD"), 'C', 20, 0}}, 0));
        ASSERT_EQ(dbase_open(ordner.datei("liste.dbf")), 1);
        anhaengen({QStringLiteral("ECC83"), QStringLiteral("A"), QStringLiteral("ecc83.jpg")});
        anhaengen({QStringLiteral("EL84"), QStringLiteral("B"), QStringLiteral("el84.bmp")});
        anhaengen({QStringLiteral("EF80"), QStringLiteral("C"), QString()});
        vkn(1001, 1, QStringLiteral("sockel.dbf"), 1, 0, 1);
        // Two-stage link: field 1 of the list (SOCKEL) is looked up in column 0 of the first
        // table, and column 1 found there becomes the key for the second. ECC83 goes from "A" to
        // "Noval" to "neunpolig".
        vkn(1002, 2, QStringLiteral("sockel.dbf"), 1, 0, 1, QStringLiteral("art.dbf"), 1, 0);
        // The shared state keeps this address, so the grid is a fixture member that outlives
        // SetUp.
        dbase().ergebnisGrid = &treffer;
        dbase_kriterienpruefen();
        dbase_abfrage(treffer);
    }
    void TearDown() override
    {
        QDir::setCurrent(vorher);
        DbaseTest::TearDown();
    }

    // Writes one link file named after its code. The sequence of writes is the file format, so it
    // has to match what the reader expects. The file is closed when d goes out of scope, before
    // any lookup reads it.
    void vkn(int code, int art, const QString &t1, int e1, int s1, int f, const QString &t2 = QString(), int e2 = 0, int s2 = 0)
    {
        QFile d(ordner.datei(QStringLiteral("%1.vkn").arg(code)));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        TextSpeichern(QStringLiteral("Beschreibung"), d);
        IntSpeichern(art, d);
        TextSpeichern(t1, d);
        IntSpeichern(e1, d);
        IntSpeichern(s1, d);
        IntSpeichern(f, d);
        TextSpeichern(t2, d);
        IntSpeichern(e2, d);
        IntSpeichern(s2, d);
    }

    QString vorher;
    MemoryGrid treffer{3, 1, 0, 0};
    TestHilfen::SchnelleUhr uhr;
};

} // namespace

TEST_F(SeitenTest, SeiteMitTrefferVerknuepfungUndLeerzeilen)
{
    MemoryGrid g(5, 11, 1, 1);
    EinfachesListenGrid liste(g, {0, 0, 1001, 1002, 999});
    g.setCell(4, 1, QStringLiteral("bleibt"));
    ASSERT_EQ(dbase_gridseitefuellen(liste), 0);
    const QStringList erwartet[] = {
        {QStringLiteral("0"), QStringLiteral("ECC83"), QStringLiteral("Noval"), QStringLiteral("neunpolig")},
        {QStringLiteral("1"), QStringLiteral("EL84"), QString(), QString()},
        {QStringLiteral("2"), QStringLiteral("EF80"), QString(), QString()}, // key only in a deleted record
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.cell(c, r), erwartet[r - 1].at(c)) << r << "," << c;
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("bleibt"));
    // With three hits, rows 4 to 10 have none: they are marked -1 in column 0 and their text is
    // emptied.
    for (int r = 4; r < 11; ++r) {
        EXPECT_EQ(g.cell(0, r), QStringLiteral("-1"));
        EXPECT_TRUE(g.cell(1, r).isEmpty());
    }
    // Scrolled: the first row shows hit 2.
    dbase().ersterTreffer = 2;
    dbase_gridseitefuellen(liste);
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("EF80"));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("-1"));
    // A missing link file gives an empty text.
    EXPECT_TRUE(dbase_verknuepfungholenCode(1003).isEmpty());
}

TEST_F(SeitenTest, BildspalteTauschtEndung)
{
    QDir().mkdir(ordner.datei("bilder"));
    ordner.schreiben("bilder/ecc83.bmp", "BM");
    ordner.schreiben("bilder/el84.jpg", "JPG");
    dbase().bildOrdner[1] = ordner.datei("bilder") + QLatin1Char('/');
    MemoryGrid g(3, 4, 1, 1);
    EinfachesListenGrid liste(g, {0, 22002, 21002});
    // Row 3 belongs to EF80, which has no picture name. An old picture placed here shows that
    // refilling clears it.
    liste.bildSetzen(1, 3, QStringLiteral("alt"));
    dbase_gridseitefuellen(liste);
    // The record says ecc83.jpg, but this column finds the .bmp; the next column does the reverse
    // for el84.bmp.
    EXPECT_EQ(liste.bild(1, 1), ordner.datei("bilder/ecc83.bmp"));
    EXPECT_EQ(liste.bild(2, 2), ordner.datei("bilder/el84.jpg"));
    EXPECT_TRUE(liste.bild(2, 1).isEmpty()); // ecc83.jpg does not exist
    EXPECT_TRUE(liste.bild(1, 3).isEmpty()); // empty name: picture removed
    EXPECT_TRUE(g.cell(1, 1).isEmpty());     // the text stays
}

TEST_F(SeitenTest, AufloesenUndSatzpruefen)
{
    // 25 characters: matches what begins with the first 18.
    EXPECT_EQ(VerknuepfungAufloesen(QStringLiteral("sockel.dbf"), 1, 0, QStringLiteral("123456789012345678abcdefg")), QStringLiteral("Lang"));
    EXPECT_TRUE(VerknuepfungAufloesen(QStringLiteral("sockel.dbf"), 1, 0, QStringLiteral("C")).isEmpty());
    EXPECT_TRUE(VerknuepfungAufloesen(QStringLiteral("sockel.dbf"), 1, 0, QString()).isEmpty());
    // The lookup must leave the second instance closed, after failed searches too.
    EXPECT_FALSE(dbase().inst2.istOffen());
    // A transformed table compares its plain bytes; case counts in instance 2.
    ASSERT_EQ(dbase2_open(QStringLiteral("sockel.dbf")), 1);
    QString w = QStringLiteral("A");
    // Compares field 0 of record 0, which holds "A". The result is 1 when the condition holds, -2
    // when it does not and -1 when the record cannot be read; records 0 to 3 exist, so 4 fails.
    EXPECT_EQ(dbase2_satzpruefen(0, QLatin1Char('='), w, 0), 1);
    w = QStringLiteral("a");
    EXPECT_EQ(dbase2_satzpruefen(0, QLatin1Char('='), w, 0), -2);
    EXPECT_EQ(dbase2_satzpruefen(0, QLatin1Char('!'), w, 0), 1);
    EXPECT_EQ(dbase2_satzpruefen(0, QLatin1Char('='), w, 4), -1); // cannot be read
    dbase2_close();
    // A lookup table that cannot be opened: its messages and an empty text.
    prompter.protokoll.clear();
    EXPECT_TRUE(VerknuepfungAufloesen(QStringLiteral("weg.dbf"), 1, 0, QStringLiteral("A")).isEmpty());
    // The log was cleared just before, so both messages come from this one lookup.
    EXPECT_EQ(prompter.meldungen().size(), 2);
}

TEST_F(SeitenTest, ScrollbarNachTrefferzahl)
{
    MemoryGrid g(3, 11, 1, 1);
    QScrollBar bar;
    dbase().ersterTreffer = 1;
    dbase_scrollbarsetzen(bar, g);
    EXPECT_EQ(bar.minimum(), 0);
    // The maximum is the hit count less one, whatever the page size, so even the last hit can be
    // scrolled to the top row: 3 hits give 2.
    EXPECT_EQ(bar.maximum(), 2);
    // Eleven rows less the header leave ten, and a page step is one less than that, so one row
    // stays in view.
    EXPECT_EQ(bar.pageStep(), 9);
    EXPECT_EQ(bar.value(), 1);
    dbase().trefferanzahl = 1;
    EXPECT_EQ(dbase_scrollbarwerte(g).maximum, 0);
    dbase().trefferanzahl = 50;
    EXPECT_EQ(dbase_scrollbarwerte(g).maximum, 49);
}
