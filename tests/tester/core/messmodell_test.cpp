// The measurement model: its tables in their start form, what each change announces, the
// memos as lines, the chosen row and systems, and the reset.
#include "tester/core/messmodell.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The model is one program-wide object, so each test resets it before and after itself: it starts
// from the start values whatever ran earlier and leaves none of its own changes to later tests in
// the same process.
class MessmodellTest : public ::testing::Test {
protected:
    void SetUp() override { messmodellZuruecksetzen(); }
    void TearDown() override { messmodellZuruecksetzen(); }
    // Bound when the fixture is constructed, before SetUp runs, and still used after a reset
    // inside a test. The reset therefore has to restore this same object in place; replacing it
    // would leave the reference dangling.
    Messmodell &m = messmodell();
};

} // namespace

TEST_F(MessmodellTest, TabellenInIhrerStartform)
{
    struct Fall {
        Messmodell::Tabelle t;
        const char *name;
        int spalten, zeilen, fixeSpalten, fixeZeilen;
        const char *kopf0;
        // The next column must be empty, so a heading added behind the last one fails the test.
        // PinCheck has 22 columns with its last heading in 17, so 18 is read. RoehrenDaten has 4
        // with the last in 3, so 4 lies outside the grid and must read empty too.
        int letzteKopfSpalte; // the last heading and its column
        const char *kopfLetzter;
    };
    const Fall faelle[] = {
        {Messmodell::RoehrenDaten, "grdRoehrenDaten", 4, 67, 1, 2, "System", 3, "3"},
        {Messmodell::PinCheck, "grdPinCheck", 22, 2, 0, 1, "Röhrenart", 17, "ST2"},
        {Messmodell::PinSchiene, "grdPinSchiene", 22, 2, 0, 1, "Röhrenart", 17, "ST2"},
        {Messmodell::NameSchiene, "grdNameSchiene", 8, 2, 0, 1, "Röhrenart", 6, "Schiene 5"},
        {Messmodell::Test, "grdTest", 26, 2, 0, 1, "Röhrenart", 23, "Test10"},
        {Messmodell::FreiePins, "grdFreiePins", 4, 2, 0, 1, "Röhrenart", 3, "3(20)"},
        {Messmodell::Emission, "grdEmission", 4, 21, 1, 2, "", 0, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Messmodell::tabellenName(f.t), QString::fromLatin1(f.name));
        const ModellGrid &g = m.tabelle(f.t);
        EXPECT_EQ(g.colCount(), f.spalten);
        EXPECT_EQ(g.rowCount(), f.zeilen);
        EXPECT_EQ(g.fixedCols(), f.fixeSpalten);
        EXPECT_EQ(g.fixedRows(), f.fixeZeilen);
        // The headings hold an umlaut, which Latin-1 decoding would turn into two wrong
        // characters; the table names above are plain ASCII.
        EXPECT_EQ(g.cell(0, 0), QString::fromUtf8(f.kopf0));
        EXPECT_EQ(g.cell(f.letzteKopfSpalte, 0), QString::fromUtf8(f.kopfLetzter));
        EXPECT_TRUE(g.cell(f.letzteKopfSpalte + 1, 0).isEmpty());
    }
}

TEST_F(MessmodellTest, JedeAenderungWirdGemeldet)
{
    // The spies watch the whole model, so the counts add up over all tables through the test and
    // each new signal is found at the next index.
    QSignalSpy tabelle(&m, &Messmodell::tabelleGeaendert);
    QSignalSpy memo(&m, &Messmodell::memoGeaendert);
    QSignalSpy auswahl(&m, &Messmodell::auswahlGeaendert);

    m.roehrenDaten().setCell(2, 5, QStringLiteral("6.3"));
    // ASSERT rather than EXPECT, since the lines below index into the spy and a missing signal
    // would read past its end.
    ASSERT_EQ(tabelle.count(), 1);
    EXPECT_EQ(tabelle[0][0].value<Messmodell::Tabelle>(), Messmodell::RoehrenDaten);
    EXPECT_EQ(tabelle[0][1].toInt(), 2);
    EXPECT_EQ(tabelle[0][2].toInt(), 5);
    // The same text again is no change.
    m.roehrenDaten().setCell(2, 5, QStringLiteral("6.3"));
    EXPECT_EQ(tabelle.count(), 1);

    // A colour of the results is a change of its cell and is kept by the model.
    m.emission().setCellColor(1, 4, QColor(164, 254, 73));
    ASSERT_EQ(tabelle.count(), 2);
    EXPECT_EQ(tabelle[1][0].value<Messmodell::Tabelle>(), Messmodell::Emission);
    EXPECT_EQ(m.emission().cellColor(1, 4), QColor(164, 254, 73));
    EXPECT_FALSE(m.emission().cellColor(2, 4).isValid());

    // A whole row, and a new size.
    const QString zeile[] = {QStringLiteral("EF80"), QStringLiteral("x")};
    // Two cells written in one call give a single signal, with column -1 for the whole row and the
    // row number 1.
    m.test().setRowCells(1, 0, zeile, 2);
    ASSERT_EQ(tabelle.count(), 3);
    EXPECT_EQ(tabelle[2][0].value<Messmodell::Tabelle>(), Messmodell::Test);
    EXPECT_EQ(tabelle[2][1].toInt(), -1);
    EXPECT_EQ(tabelle[2][2].toInt(), 1);
    m.tabelle(Messmodell::PinSchiene).setRowCount(5);
    ASSERT_EQ(tabelle.count(), 4);
    EXPECT_EQ(tabelle[3][0].value<Messmodell::Tabelle>(), Messmodell::PinSchiene);
    // Growing from 2 to 5 rows names no single row, so the row argument is -1.
    EXPECT_EQ(tabelle[3][2].toInt(), -1);

    m.memoAnhaengen(QStringLiteral("memVakum"), QStringLiteral("a"));
    ASSERT_EQ(memo.count(), 1);
    EXPECT_EQ(memo[0][0].toString(), QStringLiteral("memVakum"));

    // Both calls are real changes: after the reset system 2 is chosen and the chosen row is -1.
    m.systemWaehlen(2, false);
    m.zeileWaehlen(7);
    EXPECT_EQ(auswahl.count(), 2);
    m.systemWaehlen(2, false); // no change
    EXPECT_EQ(auswahl.count(), 2);
}

TEST_F(MessmodellTest, MemosAlsZeilen)
{
    const QString faden = QStringLiteral("memFadentest");
    EXPECT_TRUE(m.memoZeilen(faden).isEmpty());
    m.memoAnhaengen(faden, QStringLiteral("Heizspannung 6.3 V"));
    m.memoAnhaengen(faden, QStringLiteral("Heizstrom 300 mA"));
    EXPECT_EQ(m.memoZeilen(faden), (QStringList{QStringLiteral("Heizspannung 6.3 V"), QStringLiteral("Heizstrom 300 mA")}));
    // Setting replaces the whole memo, where appending adds a line: of the two lines only the
    // first remains.
    m.memoSetzen(faden, m.memoZeilen(faden).mid(0, 1));
    EXPECT_EQ(m.memoZeilen(faden), QStringList{QStringLiteral("Heizspannung 6.3 V")});
    m.memoSetzen(faden, {});
    EXPECT_TRUE(m.memoZeilen(faden).isEmpty());
    // A memo the model does not hold reads empty and takes nothing.
    m.memoAnhaengen(QStringLiteral("memGibtEsNicht"), QStringLiteral("x"));
    EXPECT_TRUE(m.memoZeilen(QStringLiteral("memGibtEsNicht")).isEmpty());
}

TEST_F(MessmodellTest, ZuruecksetzenWieEinFrischesProgramm)
{
    m.roehrenDaten().setCell(1, 1, QStringLiteral("EL84"));
    m.emission().setCellColor(1, 8, Qt::red);
    // The table starts with 2 rows, so it has to grow before row 30 exists for the next call.
    m.tabelle(Messmodell::PinCheck).setRowCount(40);
    m.tabelle(Messmodell::PinCheck).setCell(3, 30, QStringLiteral("1"));
    m.memoAnhaengen(QStringLiteral("memDruckbemerkungen"), QStringLiteral("gut"));
    m.systemWaehlen(3, false);
    m.zeileWaehlen(12);

    messmodellZuruecksetzen();

    EXPECT_TRUE(m.roehrenDaten().cell(1, 1).isEmpty());
    EXPECT_EQ(m.roehrenDaten().cell(0, 0), QStringLiteral("System"));
    EXPECT_FALSE(m.emission().cellColor(1, 8).isValid());
    EXPECT_EQ(m.tabelle(Messmodell::PinCheck).rowCount(), 2);
    EXPECT_TRUE(m.memoZeilen(QStringLiteral("memDruckbemerkungen")).isEmpty());
    // System 3 was switched off above and must be chosen again. Only 1 to 3 are systems; the
    // numbers on either side, 0 and 4, read as not chosen.
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(m.systemGewaehlt(s)) << s;
    EXPECT_FALSE(m.systemGewaehlt(0));
    EXPECT_FALSE(m.systemGewaehlt(4));
    EXPECT_EQ(m.gewaehlteZeile(), -1);
}
