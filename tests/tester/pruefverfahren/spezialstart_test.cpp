// The launchers of the special-test windows and the measured-data steps as plain functions
// over an environment in memory, with no main window: what they log, lock, show and call.
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvensatz.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/special/spezialstart.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The environment of the procedures plus what the launchers and the measured-data steps
// ask of the main window, recorded.
class StartUmgebung : public Umgebung {
public:
    QStringList fenster; // "<class> modal" or "<class> offen"
    QString id;
    // Opens nothing. It records the class and the mode, and in the call list whether the buttons
    // were locked at that moment, which can't be seen any more once the launcher has returned.
    void spezialFensterZeigen(const QString &klasse, bool modal) override
    {
        fenster << klasse + (modal ? QStringLiteral(" modal") : QStringLiteral(" offen"));
        aufrufe << QStringLiteral("fenster") + (gesperrt ? QStringLiteral(" gesperrt") : QString());
    }
    void instrumenteBezeichnen() override { aufrufe << QStringLiteral("instrumente"); }
    void meldungenInZwischenablage() override { aufrufe << QStringLiteral("zwischenablage"); }
    void roehrendatenLaden() override { aufrufe << QStringLiteral("roehrendaten laden"); }
    void kennlinienAuswahlLeeren() override { aufrufe << QStringLiteral("auswahl leeren"); }
    void stabiMessdatenUebernehmen() override { aufrufe << QStringLiteral("stabi"); }
    QString messungsId() override { return id; }
    void messungsIdSetzen(const QString &t) override { id = t; }
};

// The curve actions, recorded.
class KennlinienAufrufe : public KennlinienUmgebung {
public:
    // Holds just the four calls the measured-data steps are checked by: legend, axis title and the
    // clearing of the two charts. The other overrides are there because the interface asks for
    // them, and they leave no trace.
    QStringList aufrufe;
    bool g1Kennlinien() override { return false; }
    bool ausgangsKennlinien() override { return false; }
    bool nurEineKennlinie() override { return false; }
    void legende() override { aufrufe << QStringLiteral("legende"); }
    void eingangsAchseBeschriften() override { aufrufe << QStringLiteral("achse"); }
    void eingangLoeschen() override { aufrufe << QStringLiteral("eingang loeschen"); }
    void ausgangLoeschen() override { aufrufe << QStringLiteral("ausgang loeschen"); }
    void ausgangsAchseMinimum(int, double) override {}
    void ausgangsAchseMaximum(int, double) override {}
    void punktTabelle(int, const QStringList &) override {}
    void stopZeigen(bool) override {}
    void kennlinienZeigen(int) override {}
    bool hauptfensterAktiv() override { return true; }
    void hauptfensterFokussieren() override {}
    void hauptfensterNachHinten() override {}
};

// Gives each test a fresh environment with a pentode as system 1 and no special test allowed for
// it. A test that wants a launcher to get through must first allow its column with art().
class OhneHauptfenster : public ::testing::Test {
protected:
    TestHilfen::SchnelleUhr uhr{1000.0};
    std::unique_ptr<StartUmgebung> u;

    void SetUp() override
    {
        StandardTexteSetzen();
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        verbindungIntern().testmodus = true; // the all-off command goes nowhere
        u = std::make_unique<StartUmgebung>();
        u->pentode();
    }
    void TearDown() override
    {
        u.reset();
        // The connection, tube and test states are global. Resetting them here as well as in SetUp
        // keeps test mode, a voltage or a batch mark from reaching the next test.
        TesterZustandZuruecksetzen();
    }
    // Builds the expected refusal: "!", the first text, system and type, the second text. The "!"
    // marks a refusal in the recorded log, and the test of the allowed launchers relies on its
    // absence.
    QString ablehnung(int vorn, int hinten) const
    {
        return QStringLiteral("!") + Meldungstext(vorn) + QStringLiteral("1 - Pentode") + Meldungstext(hinten);
    }
};

// One row for each launcher that asks the test grid, so that the same checks run over all of them.
// A new launcher of this kind needs only a row in the table below.
struct SpezialStart {
    void (*starten)(PruefUmgebung &);
    const char *klasse;
    const char *test; // the test grid's column name
    int vorn, hinten; // the refusal text around "1 - <type>"
};
const SpezialStart kSpezialStarts[] = {
    {NixieStarten, "TfrmValdrixNixie", "Nixie", 301, 302},
    {StabiStarten, "TfrmValdrixStabi", "Stabi", 306, 307},
    {ZDiodeStarten, "TfrmValdrixZDiode", "ZDiode", 306, 576},
    {ManuellStarten, "TfrmManuell", "Manuell", 306, 577},
    {ManuellVorwiderstandStarten, "TfrmManuellVorwiderstand", "ManuellR", 306, 578},
    {ZaehlroehreStarten, "TfrmValdrixZaehlroehren", "Dekatron", 301, 708},
};

} // namespace

TEST_F(OhneHauptfenster, EinVerbotImTestrasterWirdGemeldetUndOeffnetKeinFenster)
{
    for (const SpezialStart &s : kSpezialStarts) {
        SCOPED_TRACE(s.klasse);
        u->log.clear();
        u->fenster.clear();
        // Forgets the tube type the previous launcher left behind, so each one starts without it.
        roehre().systemart.clear();
        s.starten(*u);
        EXPECT_TRUE(u->fenster.isEmpty());
        // last() must not be called on an empty list, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(u->log.isEmpty());
        // Only the last line is compared, because a launcher may log something before it refuses.
        // The stabiliser launcher, for one, first reports its all-off command.
        EXPECT_EQ(u->log.last(), ablehnung(s.vorn, s.hinten));
        EXPECT_FALSE(u->gesperrt);
        EXPECT_EQ(roehre().aktuellesSystem, 1);
    }
    // The time-course test names the test and the system.
    u->log.clear();
    // Not in the table because its refusal is put together differently: two texts first and then
    // system and type, instead of the type between two texts.
    ZeitverlaufStarten(*u);
    EXPECT_TRUE(u->fenster.isEmpty());
    ASSERT_FALSE(u->log.isEmpty());
    EXPECT_EQ(u->log.last(), QStringLiteral("!") + Meldungstext(986) + QStringLiteral(" ") + Meldungstext(97)
                                 + QStringLiteral(" 1 - Pentode"));
}

TEST_F(OhneHauptfenster, ErlaubtOeffnetDasFensterMitGesperrtenTastenUndGibtSieFrei)
{
    for (const SpezialStart &s : kSpezialStarts) {
        SCOPED_TRACE(s.klasse);
        // The allowed column is the only difference from the refusal test above, so it alone
        // decides whether the window opens.
        u->art(1, QStringLiteral("Pentode"), {QString::fromLatin1(s.test)});
        u->log.clear();
        u->fenster.clear();
        u->aufrufe.clear();
        s.starten(*u);
        EXPECT_EQ(u->fenster, QStringList{QString::fromLatin1(s.klasse) + QStringLiteral(" modal")});
        // Together with the next check this shows the whole span of the lock: set when the window
        // opens, gone when the launcher is back.
        EXPECT_TRUE(u->aufrufe.contains(QStringLiteral("fenster gesperrt")));
        EXPECT_FALSE(u->gesperrt);
        for (const QString &z : u->log)
            EXPECT_FALSE(z.startsWith(QLatin1Char('!'))) << z.toStdString();
    }
}

TEST_F(OhneHauptfenster, ManuellKopfOhneKuerzelDannZwischenablageUndRoehrendaten)
{
    u->art(1, QStringLiteral("Pentode"), {QStringLiteral("Manuell")});
    ManuellStarten(*u);
    EXPECT_TRUE(u->log.contains(QStringLiteral("manuell"))); // "&manuell" without the mark
    // The log must be copied before the tube data are read again, since that reading clears the
    // log in the main window.
    const QStringList erwartet = {QStringLiteral("fenster gesperrt"), QStringLiteral("zwischenablage"),
                                  QStringLiteral("roehrendaten laden")};
    // Cuts off what happened before the window opened and compares the rest exactly, so a further
    // call after the reload would fail as well.
    EXPECT_EQ(u->aufrufe.mid(u->aufrufe.indexOf(QStringLiteral("fenster gesperrt"))), erwartet);
}

TEST_F(OhneHauptfenster, StabiImStapelBleibtOffenUndDieMarkeWirdZurueckgesetzt)
{
    u->art(1, QStringLiteral("Pentode"), {QStringLiteral("Stabi")});
    PruefZustand &p = pruefung();
    // The batch asks for the window through this mark. With it the window opens without blocking,
    // and the launcher must take the mark back, or a later start by hand would be treated as a
    // batch start too.
    p.stapelStabi = 1;
    StabiStarten(*u);
    EXPECT_EQ(u->fenster, QStringList{QStringLiteral("TfrmValdrixStabi offen")});
    EXPECT_EQ(p.stapelStabi, 0);
    EXPECT_EQ(p.stabiErlaubt, 1);
    // The all-off command goes out first, also for a refused tube.
    EXPECT_TRUE(u->log.contains(Meldungstext(702)));
    // Same tube type, but no test allowed now. stabiErlaubt is still 1 from the first launch, so
    // the 0 below shows that a refusal writes it too.
    u->art(1, QStringLiteral("Pentode"), {});
    u->fenster.clear();
    u->log.clear();
    StabiStarten(*u);
    EXPECT_TRUE(u->fenster.isEmpty());
    EXPECT_EQ(p.stabiErlaubt, 0);
    EXPECT_TRUE(u->log.contains(Meldungstext(702)));
}

TEST_F(OhneHauptfenster, SpannungAmTesterStopptJedenStarter)
{
    for (const SpezialStart &s : kSpezialStarts) {
        SCOPED_TRACE(s.klasse);
        // The test is allowed, which leaves the voltage as the only reason for not opening the
        // window.
        u->art(1, QStringLiteral("Pentode"), {QString::fromLatin1(s.test)});
        // Set again for every launcher, so that no round depends on what the previous one left in
        // this field.
        verbindungIntern().ua = 300.0;
        u->fenster.clear();
        u->log.clear();
        s.starten(*u);
        EXPECT_TRUE(u->fenster.isEmpty());
        EXPECT_TRUE(u->log.contains(Meldungstext(579)));
        EXPECT_FALSE(u->gesperrt);
    }
}

TEST_F(OhneHauptfenster, LeistungsprueferLehnenNixieAbUndBezeichnenSonstDieInstrumente)
{
    // The power testers are kept apart from the table above: they turn away a tube type, Nixie,
    // instead of asking for an allowed column, and each has its own text for it.
    const struct {
        void (*starten)(PruefUmgebung &);
        const char *klasse;
        int nixieText;
    } faelle[] = {{LeistungstestStarten, "TfrmLeistungstester", 258}, {Leistungstest2Starten, "TfrmLeistungstester2", 300}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.klasse);
        u->daten.setCell(1, RoehrenDatenZeile::kZeileArt, QStringLiteral("Nixie"));
        u->fenster.clear();
        u->aufrufe.clear();
        u->log.clear();
        f.starten(*u);
        EXPECT_TRUE(u->fenster.isEmpty());
        // Compares the whole log, so the refusal must be the only line.
        EXPECT_EQ(u->log, QStringList{QStringLiteral("!") + Meldungstext(f.nixieText)});
        u->daten.setCell(1, RoehrenDatenZeile::kZeileArt, QStringLiteral("Pentode"));
        // The window list isn't cleared after the refused start. Exactly one entry below therefore
        // belongs to this second start.
        f.starten(*u);
        EXPECT_EQ(u->fenster, QStringList{QString::fromLatin1(f.klasse) + QStringLiteral(" modal")});
        // After the window the instruments are drawn and nothing else follows, unlike manual mode
        // with its clipboard copy and reload.
        EXPECT_EQ(u->aufrufe.mid(u->aufrufe.indexOf(QStringLiteral("fenster gesperrt"))),
                  (QStringList{QStringLiteral("fenster gesperrt"), QStringLiteral("instrumente")}));
        EXPECT_FALSE(u->gesperrt);
    }
}

TEST_F(OhneHauptfenster, MessdatenErfassenUndAnwendenUeberDieUmgebung)
{
    u->daten.setCell(2, 30, QStringLiteral("1,5"));
    u->ergebnis.setCell(1, 3, QStringLiteral("12,5"));
    // The remarks live in the model as lists of lines. Capturing joins them with a line feed,
    // applying splits them again, and the test follows both directions.
    messmodell().memoSetzen(QStringLiteral("memFadentest"), {QStringLiteral("F1-F2 i.O."), QStringLiteral("zweite")});
    messmodell().memoSetzen(QStringLiteral("memDruckbemerkungen"), {QStringLiteral("Bemerkung")});
    u->id = QStringLiteral("4711");
    const Messdaten m = MessdatenErfassen(*u);
    EXPECT_EQ(m.fadentest, QStringLiteral("F1-F2 i.O.\nzweite"));
    EXPECT_EQ(m.bemerkungen, QStringLiteral("Bemerkung"));
    EXPECT_EQ(m.id, QStringLiteral("4711"));
    EXPECT_EQ(m.roehrenDaten.cell(2, 30), QStringLiteral("1,5"));

    // Into a second environment, as a run over many files loads it (no redraw); its
    // model starts empty.
    messmodellZuruecksetzen();
    // A separate target, still without these values, so whatever is found in it afterwards can
    // only have come from the captured data.
    StartUmgebung ziel;
    ziel.pentode();
    KennlinienAufrufe k;
    pruefung().messdaten.mehrfachLaden = 1;
    // A copy, because the single load further down uses the unchanged m.
    Messdaten mitCrLf = m;
    // A text with CR LF must give the same two lines as one with LF alone, with no carriage return
    // left at the end of the first.
    mitCrLf.fadentest = QStringLiteral("F1-F2 i.O.\r\nzweite");
    MessdatenAnwenden(ziel, k, mitCrLf);
    EXPECT_EQ(messmodell().memoZeilen(QStringLiteral("memFadentest")), (QStringList{QStringLiteral("F1-F2 i.O."), QStringLiteral("zweite")}));
    EXPECT_EQ(messmodell().memoZeilen(QStringLiteral("memDruckbemerkungen")), QStringList{QStringLiteral("Bemerkung")});
    EXPECT_EQ(ziel.daten.cell(2, 30), QStringLiteral("1,5"));
    EXPECT_EQ(ziel.ergebnis.cell(1, 3), QStringLiteral("12,5"));
    EXPECT_EQ(ziel.id, QStringLiteral("4711"));
    // The ID travels as text and has to arrive as a number in the main state as well.
    EXPECT_EQ(haupt().messungId, 4711);
    EXPECT_FALSE(ziel.aufrufe.contains(QStringLiteral("roehrendaten laden")));
    EXPECT_TRUE(ziel.aufrufe.contains(QStringLiteral("auswahl leeren")));
    // An exact comparison: both charts are cleared, and neither the legend nor the axis title is
    // touched while many files are loaded.
    EXPECT_EQ(k.aufrufe, (QStringList{QStringLiteral("eingang loeschen"), QStringLiteral("ausgang loeschen")}));

    // A single load takes the tube type from the table first and titles the charts.
    pruefung().messdaten.mehrfachLaden = 0;
    // Both lists still hold the calls of the first load, which would make first() and contains()
    // below meaningless.
    ziel.aufrufe.clear();
    k.aufrufe.clear();
    MessdatenAnwenden(ziel, k, m);
    ASSERT_FALSE(ziel.aufrufe.isEmpty());
    // The position matters. Reading the tube from the table replaces cells of the tube data, so a
    // later reload would overwrite what came from the file.
    EXPECT_EQ(ziel.aufrufe.first(), QStringLiteral("roehrendaten laden"));
    EXPECT_TRUE(k.aufrufe.contains(QStringLiteral("legende")));
    EXPECT_TRUE(k.aufrufe.contains(QStringLiteral("achse")));
}
