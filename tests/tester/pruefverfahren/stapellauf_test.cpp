// The batch run's own rules without the main window: its start (refused on a voltage
// before switching on), its end on every way out (the on-abort job, everything off, the
// buttons free), the minimum percentage that ends a run and the curve kind of matching.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/pruefverfahren/stapellauf.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks how a batch run starts and ends, plus two helpers that decide on the minimum percentage
// and the curve kind, against an in-memory main window. Settings pass through the global
// pruefung().stapel, so a test writes a job file, lets the run code act and then reads the batch
// remark to see whether the file was loaded. The window object must be built after the state reset
// and destroyed before the next one, because its constructor writes into the shared grids and
// hooks.
class StapelLauf : public ::testing::Test {
protected:
    TestHilfen::SchnelleUhr uhr{1000.0};
    TestHilfen::TempOrdner ordner;
    std::unique_ptr<Umgebung> u;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        // With the comma as decimal separator the limit "50,5" in the percentage test reads as
        // 50.5, so 50 % lies below it.
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        verbindungIntern().testmodus = true; // commands go nowhere; the all-off line still comes
        bibliothek().einstellungenOrdner = ordner.pfad();
        u = std::make_unique<Umgebung>();
    }
    void TearDown() override
    {
        // The destructor removes the switching redirect and the link hooks, whose lambdas capture
        // the object, so none of them outlives it.
        u.reset();
        TesterZustandZuruecksetzen();
    }
    // A job file whose only mark is the batch remark.
    QString jobMit(const QString &name, const QString &bemerkung)
    {
        // Saving takes its values from the global settings, so they are swapped for the save and
        // then put back. The remark is therefore visible afterwards only if the code under test
        // loads the file.
        const StapelEinstellungen vorher = pruefung().stapel;
        pruefung().stapel = StapelEinstellungen{};
        pruefung().stapel.memStapelBemerkungen = bemerkung;
        // An empty name selects the standard settings file, which the start of a run loads; any
        // other name gives a file in the temporary folder.
        const QString pfad = name.isEmpty() ? StapelEinstellungsDatei() : ordner.datei(name);
        EXPECT_TRUE(StapelJobSpeichern(pfad));
        pruefung().stapel = vorher;
        return pfad;
    }
};

TEST_F(StapelLauf, BeginnLaedtDenJobUndSperrt)
{
    jobMit(QString(), QStringLiteral("aus der Datei"));
    // The leftover line makes the empty log below prove that the start clears it.
    u->log << QStringLiteral("alt");
    EXPECT_TRUE(StapelLaufBeginnen(*u));
    EXPECT_EQ(roehre().stapelLauf, 1);
    EXPECT_TRUE(u->gesperrt);
    EXPECT_TRUE(u->log.isEmpty());
    EXPECT_EQ(pruefung().stapel.memStapelBemerkungen, QStringLiteral("aus der Datei"));
}

TEST_F(StapelLauf, SpannungVorDemEinschaltenVerweigertDenBeginn)
{
    jobMit(QString(), QStringLiteral("aus der Datei"));
    verbindungIntern().ua = 300.0;
    EXPECT_FALSE(StapelLaufBeginnen(*u));
    EXPECT_EQ(roehre().stapelLauf, 0);
    EXPECT_FALSE(u->gesperrt);
    EXPECT_TRUE(u->enthaelt(Meldungstext(579)));
    // Even a refused start switches the regulated supplies off, exactly once.
    EXPECT_EQ(u->anzahl(QStringLiteral("geregelt aus")), 1);
    // The job file exists, but a refused start must leave the current settings as they were.
    EXPECT_TRUE(pruefung().stapel.memStapelBemerkungen.isEmpty());
}

TEST_F(StapelLauf, EndeNachAbbruchLaedtDenAbbruchjobUndSchaltetAus)
{
    // Only the negative code counts as an abort here and loads the on-abort job; 0 and 1 leave the
    // remark empty.
    const struct {
        int abbruchcode;
        bool abbruchjobGeladen;
    } faelle[] = {{-1, true}, {0, false}, {1, false}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.abbruchcode);
        const QString job = jobMit(QStringLiteral("abbruch.job"), QStringLiteral("Abbruchjob"));
        // Blank settings in each round keep the remark loaded in the -1 round from showing up in
        // the rounds for 0 and 1.
        pruefung().stapel = StapelEinstellungen{};
        pruefung().stapel.edtStapel_BeiAbbruchDiesenJob = job;
        u->log.clear();
        // From here on, the state is set to the opposite of what the end must leave, so each check
        // below fails if its reset is missing.
        u->gesperrt = true;
        roehre().stapelLauf = 1;
        pruefung().messdaten.autoSpeichern = 1;
        pruefung().stapelHeizungBehalten = 1;
        pruefung().stapelFolgemessung = 1;
        pruefung().ergebnisse.soundtestBemerkungen = QStringLiteral("klingt");
        verbindungIntern().ua = 170.0;
        verbindungIntern().aktiverErhoehungswert = 3.0;
        verbindungIntern().abbruchcode = f.abbruchcode;

        StapelLaufBeenden(*u);

        EXPECT_EQ(pruefung().stapel.memStapelBemerkungen == QLatin1String("Abbruchjob"), f.abbruchjobGeladen);
        EXPECT_TRUE(u->log.contains(Meldungstext(702))); // everything off
        EXPECT_FALSE(u->gesperrt);
        EXPECT_EQ(roehre().stapelLauf, 0);
        EXPECT_EQ(pruefung().messdaten.autoSpeichern, 0);
        EXPECT_EQ(pruefung().stapelHeizungBehalten, 0);
        EXPECT_EQ(pruefung().stapelFolgemessung, 0);
        EXPECT_TRUE(pruefung().ergebnisse.soundtestBemerkungen.isEmpty());
        EXPECT_EQ(verbindung().ua, 0.0);
        EXPECT_EQ(verbindung().aktiverErhoehungswert, 0.0);
    }
}

TEST_F(StapelLauf, MindestProzentBeendetDenLauf)
{
    const struct {
        bool option;
        const char *grenze;
        const char *arten[3];
        const char *prozent[3];
        // The percentage that fell below the limit, not the limit itself; nullopt lets the run go
        // on. Reaching the limit is enough: 50 against 50 gives nullopt, 50 against 50.5 gives
        // 50.0.
        std::optional<double> erwartet;
    } faelle[] = {
        {false, "50", {"Triode", "-", "-"}, {"45", "", ""}, std::nullopt},
        {true, " ", {"Triode", "-", "-"}, {"45", "", ""}, std::nullopt},
        {true, "50", {"Triode", "-", "-"}, {"45", "", ""}, 45.0},
        {true, "50", {"Triode", "-", "-"}, {"50", "", ""}, std::nullopt},
        {true, "50,5", {"Triode", "-", "-"}, {"50", "", ""}, 50.0},
        // A system of type "-" does not count, a used one does.
        {true, "50", {"Triode", "-", "Diode"}, {"80", "10", "90"}, std::nullopt},
        {true, "50", {"Triode", "Triode", "-"}, {"80", "10", "90"}, 10.0},
        // Nothing measured is no 0 %.
        {true, "50", {"Triode", "-", "-"}, {"", "", ""}, std::nullopt},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(std::string(f.grenze) + " " + f.prozent[0] + "/" + f.prozent[1] + "/" + f.prozent[2]);
        StapelEinstellungen s;
        s.chkStapelAbbrechenWennNichtProzentErreicht = f.option ? 1 : 0;
        s.edtStapelAbbrechenProzent = QString::fromLatin1(f.grenze);
        // Column 0 holds the labels, so system c takes array entry c - 1. All three columns are
        // rewritten in each round, and no value carries over from the previous case.
        for (int c = 1; c <= 3; ++c) {
            u->daten.setCell(c, 1, QString::fromLatin1(f.arten[c - 1]));
            u->ergebnis.setCell(c, 4, QString::fromLatin1(f.prozent[c - 1]));
        }
        EXPECT_EQ(StapelProzentUnterschritten(s, u->ergebnis, u->daten), f.erwartet);
    }
}

TEST_F(StapelLauf, KurvenartDesAbgleichs)
{
    // Only system 2 gets this entry, so the table can tell its answer from that of the blank
    // columns 1 and 3.
    u->daten.setCell(2, 51, QStringLiteral("UA/IA"));
    const struct {
        // The G1 option wins over the grid entry: system 2 gives "G1-Kennlinie" with it and
        // "A-Kennlinie" without it.
        bool g1;
        int system;
        const char *art;
    } faelle[] = {
        {true, 2, "G1-Kennlinie"}, {false, 2, "A-Kennlinie"}, {false, 1, "G2-Kennlinie"},
        {false, 3, "G2-Kennlinie"}, {false, 0, "G2-Kennlinie"}, {false, 7, "G2-Kennlinie"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.system);
        StapelEinstellungen s;
        s.chkStapelMatchKennlinie = f.g1 ? 1 : 0;
        EXPECT_EQ(StapelMatchKennlinienArt(s, u->daten, f.system), QString::fromLatin1(f.art));
    }
    // The system number is clamped to the three systems.
    u->daten.setCell(3, 51, QStringLiteral("UA/IA"));
    // The same number 7 gave "G2-Kennlinie" in the table while column 3 was blank, so the changed
    // answer shows that column 3 is the one read.
    EXPECT_EQ(StapelMatchKennlinienArt(StapelEinstellungen{}, u->daten, 7), QStringLiteral("A-Kennlinie"));
}

} // namespace
