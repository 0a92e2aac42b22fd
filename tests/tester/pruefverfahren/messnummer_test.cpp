// The measurement number's plain rules: the leading whole number of a text, the lowest
// emission percentage, the default measured-data file name, the values a stock record
// takes, the short type and picture name, and the file of one ID in the import folder.
#include "tester/pruefverfahren/messnummer.h"

#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The setup runs before each test, so none depends on state left by another. The comma set here as
// decimal separator is what expected texts such as "87,5" rely on.
class Messnummer : public ::testing::Test {
protected:
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    }
};

} // namespace

TEST_F(Messnummer, FuehrendeGanzzahl)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "3
    // 4" gives 3. A minus sign is no digit either, hence 0 for "-5", the same result as for a text
    // without a number.
    const std::pair<const char *, qint32> faelle[] = {
        {"0", 0}, {"57", 57}, {"  12ab", 12}, {"", 0}, {"abc", 0}, {"-5", 0}, {"9999999", 9999999}, {"3 4", 3},
    };
    for (const auto &[text, wert] : faelle)
        EXPECT_EQ(FuehrendeGanzzahl(QString::fromLatin1(text)), wert) << text;
}

TEST_F(Messnummer, SchlechtesteEmissionZaehltNurZahlen)
{
    struct Fall {
        // The percentages of systems 1 to 3, then the types of systems 2 and 3. System 1 is a
        // triode in all cases, and "-" as a type marks a system as unused.
        QString s1, s2, s3, art2, art3;
        QString erwartet; // empty: none
    };
    const Fall faelle[] = {
        {"87,5", "92", "", "Triode", "-", "87,5"},
        {"87,5", "80", "", "-", "-", "87,5"},    // system 2 unused: not counted
        {"", "", "", "Triode", "Triode", ""},       // no static test: no value at all
        {"", "49", "", "Triode", "-", "49"},        // a stabiliser's empty system 1 is no 0 %
        {"-", "100", "55,5", "Pentode", "Pentode", "55,5"},
        {"100", "", "", "-", "-", "100"},
    };
    for (const Fall &f : faelle) {
        // Column count, row count, first data column and first data row, the same shape as the
        // grids in the measured-data file. Fresh grids for each case keep cells of the previous
        // one out.
        MemoryGrid emission(4, 21, 1, 2), daten(4, 67, 1, 2);
        emission.setCell(1, 4, f.s1);
        // Row 4 holds the percentage and row 1 of the other grid the type; the column is the
        // system number.
        emission.setCell(2, 4, f.s2);
        emission.setCell(3, 4, f.s3);
        daten.setCell(1, 1, QStringLiteral("Triode"));
        daten.setCell(2, 1, f.art2);
        daten.setCell(3, 1, f.art3);
        EXPECT_EQ(SchlechtesteEmissionProzent(emission, daten), f.erwartet) << qPrintable(f.s1 + "|" + f.s2 + "|" + f.s3);
        // The numeric variant must agree with the text: it has no value exactly when the text is
        // empty, so a missing test is never taken for 0 %.
        EXPECT_EQ(SchlechtesteEmission(emission, daten).has_value(), !f.erwartet.isEmpty());
    }
}

TEST_F(Messnummer, Dateiname)
{
    // Day 15 cannot be mistaken for a month, and the single-digit hour, minute and second show the
    // zero padding in 09_05_03.
    const QDate datum(2026, 12, 15);
    const QTime zeit(9, 5, 3);
    struct Fall {
        bool id, prozent, tag, uhr;
        QString text, roehre, erwartet;
    };
    // The parts keep one order: tube, #ID, %percentage, date, time, free text, joined by
    // underscores. A part switched off leaves no doubled underscore. Slash and colon become
    // underscores, so "a/b:c" ends as "a_b_c".
    const Fall faelle[] = {
        {true, false, true, false, "", "ECC83", "ECC83_#12_15.12.2026"},
        {false, false, false, true, "", "ECC83", "ECC83_09_05_03"},
        {true, true, false, false, "", "EF80", "EF80_#12_%87,5"},
        {false, false, false, false, "", "EF80", "EF80"},
        {true, false, false, false, "a/b:c", "6SN7/GT", "6SN7_GT_#12_a_b_c"},
        {true, true, true, true, "x", "E", "E_#12_%87,5_15.12.2026_09_05_03_x"},
    };
    for (const Fall &f : faelle) {
        DateinameTeile t;
        t.roehre = f.roehre;
        // ID, percentage, date and time are filled in for each case; the flags alone decide
        // whether they appear in the name.
        t.id = QStringLiteral("12");
        t.mitId = f.id;
        t.mitProzent = f.prozent;
        // Formatted with the separator from the setup, which gives the "87,5" in the expected
        // names.
        t.prozent = ZahlAllgemein(87.5);
        t.mitDatum = f.tag;
        t.datum = datum;
        t.mitZeit = f.uhr;
        t.zeit = zeit;
        t.text = f.text;
        EXPECT_EQ(MessdatenDateiname(t), f.erwartet);
    }
}

TEST_F(Messnummer, BestandsProzentUndTyp)
{
    // Decimals are cut off, not rounded: "87,5" gives 87. Values above 999 are limited to 999, and
    // a cell without a number counts as 0.
    const std::pair<const char *, qint32> prozent[] = {{"87,5", 87}, {"112,3", 112}, {"-", 0}, {"", 0},
                                                      {"1234", 999}, {"999", 999}, {" 42", 42}};
    for (const auto &[zelle, wert] : prozent)
        EXPECT_EQ(BestandsProzent(QString::fromUtf8(zelle)), wert) << zelle;

    MemoryGrid arten(3, 4, 0, 0);
    // Short type and the text to look for. The row with the empty text must match nothing: it
    // stands above "Triode", so otherwise "Triode(double)" would give X instead of T.
    const char *zeilen[][2] = {{"G", "Pentode G2"}, {"P", "Pentode"}, {"X", ""}, {"T", "Triode"}};
    for (int r = 0; r < 4; ++r) {
        arten.setCell(0, r, QString::fromLatin1(zeilen[r][0]));
        arten.setCell(1, r, QString::fromLatin1(zeilen[r][1]));
    }
    // A longer type still matches a row's text, as "Triode(double)" does with "Triode", but case
    // matters: "triode" finds nothing.
    const std::pair<const char *, const char *> typen[] = {
        {"Pentode G2", "G"}, // both rows match: the upper wins
        {"Pentode", "P"},    {"Triode(double)", "T"}, {"triode", ""}, {"Diode", ""}, {"-", ""},
    };
    for (const auto &[art, kurz] : typen)
        EXPECT_EQ(BestandsTypKurz(arten, QString::fromLatin1(art)), QString::fromLatin1(kurz)) << art;
}

TEST_F(Messnummer, BildName)
{
    // The name is cut at the first blank that follows other characters, and a slash becomes an
    // underscore. In "6SN7 GT/A" the slash falls away with the cut part.
    const std::pair<const char *, const char *> faelle[] = {
        {"ECC83", "ECC83"}, {"6SN7 GT/A", "6SN7"}, {"6SN7/GT", "6SN7_GT"},
        {" EF80", " EF80"}, // a blank in front does not cut the name
        {"", ""},
    };
    for (const auto &[name, bild] : faelle)
        EXPECT_EQ(BestandsBildName(QString::fromLatin1(name)), QString::fromLatin1(bild)) << name;
}

TEST_F(Messnummer, ImportDateiDerId)
{
    TestHilfen::TempOrdner ordner;
    // The files stay empty, so the search can go by name alone. IDs 12 and 120 share their first
    // digits to catch a comparison of prefixes.
    for (const char *n : {"EF80_#0_a.rmd", "EF80_#2_b.rmd", "EF80_#120_x.rmd", "EF80_#12_2020.rmd", "EF80_#5.rmd",
                          "EF80_#7_x.txt"}) {
        QFile f(ordner.datei(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ImportDateiFinden(ordner.pfad(), 0), QStringLiteral("EF80_#0_a.rmd"));
    EXPECT_EQ(ImportDateiFinden(ordner.pfad(), 2), QStringLiteral("EF80_#2_b.rmd"));
    EXPECT_EQ(ImportDateiFinden(ordner.pfad(), 12), QStringLiteral("EF80_#12_2020.rmd"));
    EXPECT_EQ(ImportDateiFinden(ordner.pfad(), 120), QStringLiteral("EF80_#120_x.rmd"));
    // Neither "#12_" nor "#120_" may answer for ID 1; the whole number must match.
    EXPECT_TRUE(ImportDateiFinden(ordner.pfad(), 1).isEmpty());
    EXPECT_TRUE(ImportDateiFinden(ordner.pfad(), 5).isEmpty()); // "_" must follow the number
    // The number fits here, but the extension is .txt and not .rmd.
    EXPECT_TRUE(ImportDateiFinden(ordner.pfad(), 7).isEmpty());
    EXPECT_TRUE(ImportDateiFinden(ordner.pfad(), -1).isEmpty());
    // A folder that does not exist gives an empty name, just like a search without a hit.
    EXPECT_TRUE(ImportDateiFinden(ordner.datei("fehlt"), 0).isEmpty());
}
