// The picture marker of the database program's lists (column code 999).
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/dbase_seiten.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/database/bildmarke.h"
#include "tester/database/roehrendbzustand.h"
#include "tests/support/testhilfen.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary program folder with an empty tube table, opened in the engine's
// first instance.
class BildmarkeTest : public ::testing::Test {
protected:
    // The resets stand before the assignments to bibliothek() and roehrenDb(), since a later reset
    // would undo them.
    void SetUp() override
    {
        bibliothekZuruecksetzen();
        dbaseZuruecksetzen();
        roehrenDbZuruecksetzen();
        // A blank in the program folder's path changes none of the candidates.
        ASSERT_TRUE(QDir(ordner.pfad()).mkpath(QStringLiteral("mit Blank/tubepictures")));
        programm = ordner.datei(QStringLiteral("mit Blank"));
        bibliothek().programmordner = programm;
        roehrenDb().roehrenbilderVorhanden = true;
        ASSERT_TRUE(DbaseTabelleAnlegen(programm + QStringLiteral("/valdrix.dbf"),
                                        {{QStringLiteral("NAME"), 'C', 20, 0}, {QStringLiteral("TYP"), 'C', 10, 0}}, 0));
        ASSERT_EQ(dbase_open(programm + QStringLiteral("/valdrix.dbf")), 1);
    }
    void TearDown() override { dbaseZuruecksetzen(); }

    // Only the file's name matters to these tests; the content "jpg" is no real picture.
    void bild(const QString &name)
    {
        ordner.schreiben(QStringLiteral("mit Blank/tubepictures/") + name, "jpg");
    }
    // RoehrenbildVorhanden takes no argument and looks at the current record. So the name is put
    // into field 0 of the record buffer, blanked first to remove an earlier name, and nothing is
    // written to the table.
    bool vorhanden(const QString &roehre)
    {
        dbase().inst1.satz.fill(' ');
        dbase_trText(0, roehre);
        return RoehrenbildVorhanden();
    }

    TestHilfen::TempOrdner ordner;
    QString programm;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert{prompter};
};

TEST_F(BildmarkeTest, Kandidaten)
{
    // A slash may be spelled "-" or "_" in the file name. A blank may stay, become "_" or end the
    // name, so "EL 34" finds EL.jpg, but dropping it does not match. A slash does not end the
    // name: 6SN7GT.jpg is no hit.
    struct Fall {
        const char *roehre;
        const char *datei; // the only picture in the folder, or none
        bool erwartet;
    } faelle[] = {
        {"6SN7GT/VT231", "6SN7GT-VT231.jpg", true},
        {"6SN7GT/VT231", "6SN7GT_VT231.jpg", true},
        {"6SN7GT/VT231", "6SN7GT.jpg", false},
        {"EL 34", "EL.jpg", true},
        {"EL 34", "EL_34.jpg", true},
        {"EL 34", "EL 34.jpg", true},
        {"EL 34", "EL34.jpg", false},
        {"EL34", "EL34.jpg", true},
        {"EL34", nullptr, false},
        {"ECC 83/B", "ECC_83-B.jpg", true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.roehre) + " / " + (f.datei ? f.datei : "-"));
        QDir bilder(programm + QStringLiteral("/tubepictures"));
        // The folder is emptied for each case, otherwise a picture of an earlier case could give
        // the hit.
        for (const QString &d : bilder.entryList(QDir::Files))
            bilder.remove(d);
        if (f.datei)
            bild(QString::fromUtf8(f.datei));
        EXPECT_EQ(vorhanden(QString::fromUtf8(f.roehre)), f.erwartet);
    }
    // Without the folder at start nothing is looked up.
    bild(QStringLiteral("EL34.jpg"));
    // EL34.jpg lies in the folder at this point, so the refusal comes from the flag alone.
    roehrenDb().roehrenbilderVorhanden = false;
    EXPECT_FALSE(vorhanden(QStringLiteral("EL34")));
}

TEST_F(BildmarkeTest, SeiteZeigtDieMarke)
{
    bild(QStringLiteral("EL84.jpg"));
    for (const char *n : {"EL84", "EF80"}) {
        dbase().inst1.satz.fill(' ');
        dbase_trText(0, QString::fromLatin1(n));
        // Writing at the position equal to the record count appends: EL84 becomes record 0 and
        // EF80 record 1.
        ASSERT_EQ(dbase_write(dbase().inst1.anzahl), 1);
    }
    MemoryGrid treffer{3, 1, 0, 0};
    dbase().ergebnisGrid = &treffer;
    dbase_kriterienpruefen();
    dbase_abfrage(treffer);
    ASSERT_EQ(dbase().trefferanzahl, 2);

    MemoryGrid g(3, 3, 1, 1);
    EinfachesListenGrid liste(g, {0, 0, 999});
    // The shared edition leaves the column alone; the database program's shows the bullet.
    g.setCell(2, 1, QStringLiteral("alt"));
    dbase_gridseitefuellen(liste);
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("alt"));
    dbase_gridseitefuellenDB(liste);
    QStringList namen{g.cell(1, 1), g.cell(1, 2)};
    // The test does not rely on the order of the hits. EL84 stands in row 1 or 2, and 3 - el84 is
    // the other row, which must be empty.
    const int el84 = namen.indexOf(QStringLiteral("EL84")) + 1;
    ASSERT_GT(el84, 0);
    EXPECT_EQ(g.cell(2, el84), QString(QChar(0x2022)));
    EXPECT_EQ(g.cell(2, 3 - el84), QString());
    EXPECT_EQ(Roehrenbildmarke(), QString(QChar(0x2022)));

    // Record 0 is EL84, the one with a picture, so the two lookups differ for the same record and
    // column.
    ASSERT_EQ(dbase_read(0), 1);
    EXPECT_EQ(dbase_verknuepfungholenDB(2, liste), QString(QChar(0x2022)));
    EXPECT_EQ(dbase_verknuepfungholen(2, liste), QString());
}

} // namespace
