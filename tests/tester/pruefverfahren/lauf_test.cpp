// The static measurement run over a scripted main window: the measured values follow the
// voltages the run switches, so the branches of the run (double triode, shared heater,
// stabiliser, cathode resistor, batch Ug1 search, insulation checks) and each way it stops
// can be driven one by one. Every stop must reach the tester as all-off ("alles aus").
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/statischemessung.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/pruefverfahren/umgebung.h"
#include "tests/tester/zustand.h"

#include <QMap>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Each test describes a tube in the scripted main window, gives a law for the measured values in
// u->messen and lets the run work on it. The run reads and writes program-wide state (tube, test,
// connection, monitoring), so that state is reset before and after each test. The law is evaluated
// with the voltages the run has set, and the tests then read the result grid, the log and the list
// of calls.
class Lauf : public ::testing::Test {
protected:
    // Declared before u, so the clock is still there while the window is destroyed.
    TestHilfen::SchnelleUhr uhr{1000.0};
    std::unique_ptr<Umgebung> u;

    void SetUp() override
    {
        neu();
    }
    // A fresh program state (with the default message texts) and main window with an
    // indirectly heated 6.3-V tube.
    void neu()
    {
        // The old window goes before the state is reset, and the new one is built only on the
        // fresh state.
        u.reset();
        TesterZustandZuruecksetzen();
        // Decimal comma and point for thousands: the expected cells such as "0,6" depend on it.
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        verbindungIntern().testmodus = true; // commands go nowhere; the all-off line still comes
        u = std::make_unique<Umgebung>();
        // A run with heater needs these three values; the 0.3 A also sets the heater abort limit
        // of 0.75 A that is checked further down.
        roehre().heizart = QStringLiteral("indirekt");
        roehre().uh = 6.3;
        roehre().ih = 0.3;
    }
    void TearDown() override
    {
        u.reset();
        TesterZustandZuruecksetzen();
    }
    void pentode(int s = 1) { u->pentode(s); }
    void pentodenGesetz() { u->pentodenGesetz(); }
    // Each call makes a new run object, but grid, log and program state stay. A test that measures
    // twice therefore clears what it wants to compare.
    void messen() { StatischeMessung(*u).ausfuehren(); }
    bool allesAusNach(const QString &text) const { return u->allesAusNach(text); }
};

} // namespace

TEST_F(Lauf, UeberstromAnJederStelleStopptMitSeinerMarke)
{
    // Each case names the call after which the overcurrent occurs and the mark that the abort line
    // must carry. The rows follow the order in which the voltages are switched on, up to the
    // warm-up wait.
    struct Fall {
        const char *nach;
        const char *marke;
    } faelle[] = {
        {"sockel1", "(h18)"}, {"heizung", "(h19)"}, {"g1", "(h20)"}, {"g3", "(h21)"},
        {"anode", "(h22)"},   {"g2", "(h23)"},      {"warten", "(h24)"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nach);
        // An aborted run leaves log lines and state behind, so each case starts from a fresh
        // program.
        neu();
        pentode();
        pentodenGesetz();
        u->ueberstromNach(QString::fromLatin1(f.nach));
        messen();
        const QString zeile = QStringLiteral("!Test abgebrochen wegen Stromüberschreitung!") + QLatin1String(f.marke);
        EXPECT_TRUE(u->log.contains(zeile)) << qPrintable(u->log.join('\n'));
        EXPECT_TRUE(u->allesAusNach(zeile));
        // The current cell stays empty because the last stop point, the warm-up wait, still lies
        // before the measurement.
        EXPECT_TRUE(u->ergebnis.cell(1, 3).isEmpty());
        // An abort has to undo what the start did: the window is unlocked, and the running flag,
        // the current monitoring and the heater regulation are back at 0.
        EXPECT_FALSE(u->gesperrt);
        EXPECT_EQ(pruefung().pruefungLaeuft, 0);
        EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
        EXPECT_EQ(schaltung().regelungH, 0);
        EXPECT_EQ(pruefung().messdatenVorhanden, 1);
        // The results stay in front of nothing: the tabs are not switched.
        EXPECT_FALSE(u->aufrufe.contains(QStringLiteral("seite tabEmission")));
    }
}

TEST_F(Lauf, AbbruchImAufwaermfensterUndHoechstzeit)
{
    pentode();
    pentodenGesetz();
    // The warm-up wait sets the code itself. AbbruchStatusPruefen does nothing for -2, as its own
    // test shows, so this stop and its line must come from the run.
    u->aufwaermen = [] { verbindungIntern().abbruchcode = -2; };
    messen();
    EXPECT_TRUE(u->log.contains(QStringLiteral("!Test abgebrochen wegen Zeitüberschreitung!")));
    EXPECT_TRUE(allesAusNach(QStringLiteral("Zeitüberschreitung")));
    EXPECT_EQ(u->anzahl(QStringLiteral("geregelt aus")), 2); // before the system and after the wait

    // Both lists grow from run to run; without clearing them the old timeout lines and calls would
    // mix with those of the operator abort.
    u->log.clear();
    u->aufrufe.clear();
    u->aufwaermen = [] { verbindungIntern().abbruchcode = Abbruch::kBediener; };
    messen();
    EXPECT_TRUE(u->log.contains(QStringLiteral("!Test abgebrochen durch Bediener!")));
    // The status check switches off regulated and sends all off; the run does both again.
    const int warten = static_cast<int>(u->aufrufe.indexOf(QStringLiteral("warten")));
    // Looks only at the two calls directly after the wait, since a regulated switch-off also takes
    // place before the system is measured.
    EXPECT_EQ(u->aufrufe.mid(warten + 1, 2), QStringList({"geregelt aus", "geregelt aus"}));
    EXPECT_TRUE(allesAusNach(QStringLiteral("durch Bediener")));
}

TEST_F(Lauf, EmissionNichtErlaubtStopptDenLauf)
{
    u->art(1, QStringLiteral("Pentode"), {"Emission"});
    // The allowed tests of system 2 lack "Emission", and that is what stops the run there.
    u->art(2, QStringLiteral("Nixie"), {"Nixie"});
    u->system(1, QStringLiteral("Pentode"), {"K", "G1", "", "F1", "F2", "", "A", "G2"}, 170, -2, 170, 10, 2.5);
    u->system(2, QStringLiteral("Nixie"), {"K", "A"}, 170, 0, 0, 2, 0);
    // System 3 exists, so its missing heading below proves that the run ended at system 2 and did
    // not merely run out of systems.
    u->daten.setCell(3, 1, QStringLiteral("Pentode"));
    pentodenGesetz();
    messen();
    EXPECT_EQ(u->ergebnis.cell(1, 3), QStringLiteral("10")); // system 1 keeps its result
    const QString zeile = QStringLiteral("!System:2 - Nixie - statischer Test nicht erlaubt.");
    EXPECT_TRUE(u->log.contains(zeile)) << qPrintable(u->log.join('\n'));
    EXPECT_TRUE(allesAusNach(zeile));
    EXPECT_FALSE(u->enthaelt(QStringLiteral("S y s t e m :  3")));
}

TEST_F(Lauf, DoppeltriodeInEinemDurchgang)
{
    // Both triodes hang on one pin assignment: A1 goes to the anode supply and A2 to the G2
    // supply. That is why one pass can measure both, with system 2 only lending its operating
    // point.
    u->art(1, QStringLiteral("Triode(double)"), {"Emission", "Steilheit"});
    u->system(1, QStringLiteral("Triode(double)"), {"A1", "G1", "K", "F1", "F2", "A2", "G1", "K"}, 250, -2, 0, 10, 0);
    u->system(2, QStringLiteral("Triode(double)"), {"A1", "G1", "K", "F1", "F2", "A2", "G1", "K"}, 200, -2, 0, 8, 0);
    u->daten.setCell(3, 1, QStringLiteral("-"));
    u->messen = [] {
        VerbindungsZustand &v = verbindungIntern();
        // At the operating point Ug1 = -2 V the brackets are zero, which gives 10 mA and 6 mA; the
        // slopes are 5 and 4 mA/V.
        v.ia = 10.0 + 5.0 * (v.sollUg1 + 2.0);
        v.ig2 = 6.0 + 4.0 * (v.sollUg1 + 2.0); // the second triode on the G2 channel
    };
    messen();
    EXPECT_EQ(u->ergebnis.cell(1, 1), QStringLiteral("Triode"));
    EXPECT_EQ(u->ergebnis.cell(2, 1), QStringLiteral("Triode"));
    EXPECT_EQ(u->ergebnis.cell(2, 2), QStringLiteral("8"));
    EXPECT_EQ(u->ergebnis.cell(2, 3), QStringLiteral("6"));
    // 6 mA measured against 8 mA nominal is 75 %.
    EXPECT_EQ(u->ergebnis.cell(2, 4), QStringLiteral("75"));
    // The transconductances are the slopes of the two laws, so 5 and 4 show that each triode was
    // computed from its own current.
    EXPECT_EQ(u->ergebnis.cell(1, 8), QStringLiteral("5"));
    EXPECT_EQ(u->ergebnis.cell(2, 8), QStringLiteral("4"));
    // The width of the grid step in volts, from which the 4 mA/V were taken.
    EXPECT_EQ(u->ergebnis.cell(2, 9), QStringLiteral("0,6"));
    // Both triodes wired in the pass of system 1; system 2 skipped without a line.
    EXPECT_EQ(u->anzahl(QStringLiteral("sockel1")), 1);
    EXPECT_EQ(u->anzahl(QStringLiteral("sockel2")), 1);
    EXPECT_EQ(u->anzahl(QStringLiteral("warten")), 1);
    EXPECT_FALSE(u->enthaelt(QStringLiteral("nicht getestet")));
    // The G2 supply feeds the second anode with its operating point.
    EXPECT_EQ(verbindung().sollUg2, 200.0);
}

TEST_F(Lauf, GemeinsameHeizungBleibtAn)
{
    u->art(1, QStringLiteral("Triode"), {"Emission"});
    // Identical pins for both systems mean the same heater, so the run may leave it on between
    // them and save a second warm-up.
    const QStringList pins = {"A", "G1", "K", "F1", "F2", "", "", "", ""};
    u->system(1, QStringLiteral("Triode"), pins, 170, -2, 0, 10, 0);
    u->system(2, QStringLiteral("Triode"), pins, 170, -2, 0, 10, 0);
    u->daten.setCell(3, 1, QStringLiteral("-"));
    pentodenGesetz();
    messen();
    EXPECT_EQ(u->ergebnis.cell(2, 3), QStringLiteral("10"));
    // The heater is switched on once; everything but it goes off between the systems.
    EXPECT_EQ(u->anzahl(QStringLiteral("heizung")), 1);
    EXPECT_EQ(u->anzahl(QStringLiteral("ausser heizung")), 1);
    EXPECT_EQ(pruefung().heizungGemeinsam, 1);
    // Heater results only for the first system.
    EXPECT_EQ(messmodell().memoZeilen(QStringLiteral("memFadentest")).filter(QStringLiteral("gemessener Heizstrom")).size(), 1);
    // At the end everything is off.
    EXPECT_EQ(u->log.last(), Meldungstext(702));
}

TEST_F(Lauf, StabiAnpassungBegrenzt)
{
    u->art(1, QStringLiteral("Stabi"), {"Emission"});
    u->system(1, QStringLiteral("Stabi"), {"A", "K"}, 150, 0, 0, 10, 0);
    // Row 16 is the highest permitted anode voltage, the ceiling for the adjustment.
    u->daten.setCell(1, 16, QStringLiteral("180"));
    u->daten.setCell(1, 18, QStringLiteral("0,0"));
    u->daten.setCell(2, 1, QStringLiteral("-"));
    u->daten.setCell(3, 1, QStringLiteral("-"));
    roehre().heizart = QStringLiteral("keine");
    // Ignited, but the current never reaches its nominal value whatever the voltage.
    u->messen = [] {
        // 1 mA counts as ignited but stays far below the nominal 10 mA, and Ua simply follows the
        // set value. The adjustment thus has a reason to raise the voltage on each step and never
        // reaches its goal.
        verbindungIntern().ia = 1.0;
        verbindungIntern().ua = roehre().ua;
    };
    messen();
    EXPECT_TRUE(u->log.contains(QStringLiteral("!Stabi: Sollstrom nicht erreicht - Anpassung beendet")))
        << qPrintable(u->log.mid(0, 40).join('\n'));
    // The small allowance covers rounding from adding up the voltage steps.
    EXPECT_LE(roehre().ua, 180.0 + 1e-9);
    // Each adjustment step switches the anode anew, so the number of calls bounds the loop: at
    // most 300 steps and a few calls of the normal run.
    EXPECT_LE(u->anzahl(QStringLiteral("anode")), 300 + 1 + 3);
    // The run goes on: the stabiliser shows its burning voltage and data.
    EXPECT_EQ(u->ergebnis.cell(1, 5), QStringLiteral("150"));
    EXPECT_EQ(u->ergebnis.cell(1, 8), QStringLiteral("180"));
    EXPECT_TRUE(u->ergebnis.cell(1, 11).isEmpty()); // Ik max "0,0" is not shown
    EXPECT_TRUE(u->ergebnis.cell(1, 4).isEmpty());
    // The stabiliser flag must not remain set for the next measurement.
    EXPECT_EQ(pruefung().stabiMessung, 0);
}

TEST_F(Lauf, StabiZuendetNichtNachFuenfVersuchen)
{
    u->art(1, QStringLiteral("Stabi"), {"Emission"});
    u->system(1, QStringLiteral("Stabi"), {"A", "K"}, 150, 0, 0, 10, 0);
    u->daten.setCell(2, 1, QStringLiteral("-"));
    u->daten.setCell(3, 1, QStringLiteral("-"));
    // No current at all means not ignited, whatever voltage the run tries.
    u->messen = [] { verbindungIntern().ia = 0.0; };
    messen();
    // Four failed attempts each announce a further one; the fifth failure gives the final message
    // instead.
    EXPECT_EQ(u->log.filter(Meldungstext(110)).size(), 4);
    EXPECT_TRUE(u->log.contains(QStringLiteral("!") + Meldungstext(111)));
    EXPECT_TRUE(u->log.contains(QStringLiteral("!Test abgebrochen da Stabi nicht gezündet wurde!")));
    // The rises count from the nominal 150 V and do not add up: the last attempt runs at 150 + 8 =
    // 158 V, whereas a running sum would end at 170 V.
    EXPECT_EQ(roehre().ua, 158.0); // raised by 2, 4, 6 and 8 V
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kStabiNichtGezuendet);
    // The stop comes before the warm-up wait, so a stabiliser that didn't ignite never gets as far
    // as a measurement.
    EXPECT_EQ(u->anzahl(QStringLiteral("warten")), 0);
}

TEST_F(Lauf, SteilheitPerPositivemGitterBrauchtDieG2KarteV9)
{
    pentode();
    pentodenGesetz();
    // This cell selects the transconductance step by way of the positive grid, in which Ug2 is
    // varied instead of Ug1.
    u->test.setCell(20, 1, QStringLiteral("ja"));
    messen();
    const QString zeile = QStringLiteral("!Hardware < V9: Steilheit 'SposG1' nicht möglich");
    EXPECT_TRUE(u->log.contains(zeile)) << qPrintable(u->log.join('\n'));
    EXPECT_TRUE(allesAusNach(zeile));

    // With the 12-bit G2 card the step runs: Ug2 170.1 and 169.9 V.
    u->log.clear();
    geraet().karteVersionG2 = 9.0;
    u->messen = [] {
        VerbindungsZustand &v = verbindungIntern();
        // Ia rises by 2 mA per volt of Ug2 and by 5 mA per volt of Ug1, so the result tells which
        // grid was moved.
        v.ia = 10.0 + 2.0 * (v.sollUg2 - 170.0) + 5.0 * (v.sollUg1 + 2.0);
    };
    messen();
    // The step is 170.1 - 169.9 = 0.2 V. Ia is 10.2 mA at the top and 9.8 mA at the bottom, and
    // 0.4 mA / 0.2 V = 2 mA/V. A 5 in the next check would mean that Ug1 was stepped.
    EXPECT_EQ(u->ergebnis.cell(1, 9), QStringLiteral("0,2"));
    EXPECT_EQ(u->ergebnis.cell(1, 8), QStringLiteral("2"));
    EXPECT_EQ(u->ergebnis.cell(1, 10), QStringLiteral("10,2"));
}

TEST_F(Lauf, KathodenwiderstandUndUg1Suche)
{
    GeraeteEinstellungen &g = geraet();
    // The cathode resistor measurement needs a G1 card from version 9; the 0.01-V resolution also
    // sets how closely the search can hit its current.
    g.karteVersionG1 = 9.0;
    g.bereichG1.aufl = 0.01;
    g.bereichG1.umaxHi = 50.0;
    u->art(1, QStringLiteral("Triode -G1 Rk"), {"Emission"});
    u->art(2, QStringLiteral("Triode"), {"Emission"});
    u->system(1, QStringLiteral("Triode -G1 Rk"), {"A", "G1", "K", "F1", "F2"}, 250, 0, 0, 10, 0);
    u->system(2, QStringLiteral("Triode"), {"A", "G1", "K", "F1", "F2"}, 200, -1, 0, 10, 0);
    u->daten.setCell(3, 1, QStringLiteral("-"));
    // The cathode resistor in ohms; it reappears in the result column of system 1.
    u->daten.setCell(3, 32, QStringLiteral("1000"));
    messmodell().systemWaehlen(1, true);
    // System 1 draws 10 mA; system 2 draws 10 mA at Ug1 = -9.5 V, less at the -10.06 V
    // its equivalent operating point starts from.
    u->messen = [] {
        VerbindungsZustand &v = verbindungIntern();
        v.ig2 = 0.0;
        // At the starting point of -10.06 V this gives 10 - 2 * 0.56 = 8.88 mA, so the search has
        // to move towards less negative values. The maximum keeps the current from turning
        // negative below -14.5 V.
        v.ia = roehre().aktuellesSystem == 1 ? 10.0 : std::max(0.0, 10.0 + 2.0 * (v.sollUg1 + 9.5));
    };
    messen();
    EXPECT_EQ(u->ergebnis.cell(0, 16), QStringLiteral("URk [V]"));
    // 9.91 V is the drop across the resistor at 10 mA. The equivalent grid voltage is 0 - 9.91 -
    // 0.15 = -10.06 V, and the anode keeps 250 - 9.91 = 240.09 V, shown as 240,1.
    EXPECT_EQ(u->ergebnis.cell(1, 16), QStringLiteral("9,91"));
    EXPECT_EQ(u->ergebnis.cell(1, 17), QStringLiteral("-10,06"));
    EXPECT_EQ(u->ergebnis.cell(1, 18), QStringLiteral("240,1"));
    EXPECT_EQ(u->ergebnis.cell(1, 7), QStringLiteral("1000"));
    // System 1's result becomes the operating point of system 2: anode voltage and target current
    // are written into its data before it is measured.
    EXPECT_EQ(u->daten.cell(2, 23), QStringLiteral("240,1"));
    EXPECT_EQ(u->daten.cell(2, 27), QStringLiteral("10"));
    // System 2 found the grid voltage of 10 mA within a step of the card.
    EXPECT_EQ(u->ergebnis.cell(0, 5), QStringLiteral("Ug1(Ia)[V]"));
    // One step of the card is 0.01 V; the tolerance adds a little for rounding of the text.
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 5)), -9.5, 0.011) << qPrintable(u->ergebnis.cell(2, 5));
    // The voltage found is also written back to the tube data, in the same text form as in the
    // result.
    EXPECT_EQ(u->daten.cell(2, 24), u->ergebnis.cell(2, 5));
    // One card step of 0.01 V changes the current by 0.02 mA at 2 mA/V, which the tolerance
    // covers.
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 3)), 10.0, 0.03);
    EXPECT_TRUE(u->ergebnis.cell(2, 2).isEmpty());
    EXPECT_TRUE(u->log.contains(Meldungstext(725)));
}

TEST_F(Lauf, StapelUg1SucheUndSteilheitAmNeuenArbeitspunkt)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionG1 = 9.0;
    g.bereichG1.aufl = 0.01;
    g.bereichG1.umaxHi = 50.0;
    pentode();
    // Set after pentode(), so that this list of allowed tests is the one in force and includes the
    // transconductance.
    u->art(1, QStringLiteral("Pentode"), {"Emission", "Steilheit"});
    // The target current of the search in mA, different from the 10 mA of the normal operating
    // point so that the search has to move.
    u->daten.setCell(1, 27, QStringLiteral("8"));
    pentodenGesetz();
    roehre().stapelLauf = 1;
    pruefung().stapel.chkStapelStatischUg1Suchen = 1;
    pruefung().stapel.chkStapelStatischSAusNeuemArbeitspunkt = 1;
    messen();
    EXPECT_EQ(u->ergebnis.cell(2, 4), QStringLiteral("Ug1(Ia)="));
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 3)), 8.0, 0.03);
    // With 10 mA at -2 V and 5 mA/V, the 2 mA less need 0.4 V more negative grid: -2.4 V.
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 6)), -2.4, 0.011);
    EXPECT_EQ(pruefung().lauf.stapelUg1, 1);
    // The transconductance of the new point goes to column 2.
    EXPECT_EQ(u->ergebnis.cell(2, 8), QStringLiteral("5"));
    // Column 1 belongs to the original operating point, and no transconductance is measured there
    // when the option for the new point is set.
    EXPECT_TRUE(u->ergebnis.cell(1, 8).isEmpty());

    // A tube with more than one system is not searched.
    u->log.clear();
    u->daten.setCell(2, 1, QStringLiteral("Pentode"));
    // System 2 is present but deselected, and the search is refused all the same: what counts is
    // that the tube has a second system, not whether it is to be tested.
    messmodell().systemWaehlen(2, false);
    messen();
    EXPECT_TRUE(u->log.contains(QStringLiteral("!") + Meldungstext(980)));
}

TEST_F(Lauf, VakuumKathodenschlussUndSperrdiode)
{
    u->art(1, QStringLiteral("Diode"), {"Emission", "Steilheit", "Vakuum", "KathIso", "SperrDiode"});
    u->system(1, QStringLiteral("Diode"), {"A", "K", "F1", "F2", "G1"}, 100, -1, 0, 10, 0);
    u->system(2, QStringLiteral("Diode"), {"A", "K", "F1", "F2", "G1"}, 100, -1, 0, 10, 0);
    u->daten.setCell(3, 1, QStringLiteral("-"));
    // The highest permitted anode voltage, which the reverse test uses as its voltage.
    u->daten.setCell(1, 16, QStringLiteral("200"));
    u->daten.setCell(2, 16, QStringLiteral("200"));
    geraet().karteVersionG2 = 5.0;
    // Ig2 holds the insulation and reverse currents while the G2 supply drives them.
    u->messen = [] {
        VerbindungsZustand &v = verbindungIntern();
        v.ia = 2.0 + 2.5 * (v.sollUg1 + 1.0);
        // The flag tells the law whether an insulation or reverse check is under way. Outside of
        // them the G2 channel must read 0.
        v.ig2 = pruefung().isolationstest ? 0.1 : 0.0;
    };
    messen();
    EXPECT_TRUE(u->enthaelt(QStringLiteral("Ug1: -1V; Hinweis: Messung Ig1 sollte bei Ug1 < -1,3V erfolgen - Anlaufstrombereich")));
    // The law returns the same anode current with and without the grid resistor, so the difference
    // is 0 and with it the grid current and the vacuum factor.
    EXPECT_EQ(u->ergebnis.cell(1, 20), QStringLiteral("0"));
    const QStringList vakuum = messmodell().memoZeilen(QStringLiteral("memVakum"));
    ASSERT_EQ(vakuum.size(), 3);
    EXPECT_EQ(vakuum[0], QStringLiteral("Ig (System: 1/2/3)[µA]:0 / 0 / 0 "));
    EXPECT_EQ(vakuum[1], QStringLiteral("Vakuumfaktor: 0,00000000; o.k. (<0,0001)"));
    EXPECT_EQ(vakuum[2], QStringLiteral("Änderung Ia: 0 [%], IgR: 2 mA, Ig|R: 2 mA"));
    const QStringList kurz = messmodell().memoZeilen(QStringLiteral("memKurzschlusstest"));
    // System 1: cathode isolation at 100 V with 0.1 mA, then the reverse test at Ua max;
    // system 2 shares its cathode with system 1 and is not tested for isolation.
    ASSERT_GE(kurz.size(), 3) << qPrintable(kurz.join('\n'));
    // Test voltage and current come from system 1: its nominal 100 V and the 0.1 mA that the law
    // gives while the flag is set.
    EXPECT_EQ(kurz[0], QStringLiteral("Ufk: ?, Spannung für Kathodenschlussprüfung: 100V (1):, 0,1mA, Rfk: 765 KOhm"));
    EXPECT_EQ(kurz[1], QStringLiteral("Prüfung Diode mit Sperrspannung 200V, System 1 = Ia[mA]:  0,1"));
    EXPECT_EQ(kurz[2], QStringLiteral("Prüfung Diode mit Sperrspannung 200V, System 2 = Ia[mA]:  0,1"));
    // Both systems use the same cathode pin, so a second isolation line would only repeat the
    // first.
    EXPECT_EQ(kurz.filter(QStringLiteral("Kathodenschlussprüfung")).size(), 1);
    // After the reverse test the tube is unheated: the heater switched with 0 V.
    EXPECT_GE(u->anzahl(QStringLiteral("heizung aus")), 1);
    // If the flag stayed set, the law would go on delivering 0.1 mA on the G2 channel in the
    // second run.
    EXPECT_EQ(pruefung().isolationstest, 0);

    // A new run drops the reverse-diode lines of the last one.
    messen();
    // Two lines for two systems; if the old ones had stayed there would be four.
    EXPECT_EQ(messmodell().memoZeilen(QStringLiteral("memKurzschlusstest")).filter(Meldungstext(627)).size(), 2);
}

TEST_F(Lauf, SpannungVorDemEinschaltenStartetNicht)
{
    pentode();
    // Voltages present at the socket before the start, and the number of lines expected for them.
    // The first row sits exactly on all five limits and must pass, so the comparison is "greater
    // than". The others exceed one or two of them by the smallest margin.
    struct Fall {
        double ua, ug2, uh, ug1, ug3;
        int zeilen;
    } faelle[] = {
        {280, 280, 9, 4, 40, 0},        // at the limits: no reason to stop
        {280.1, 0, 0, 0, 0, 1},
        {0, 280.1, 9.01, 0, 0, 2},      // two voltages: two lines, then one switch-off
        {0, 0, 0, 4.01, 0, 1},
        {0, 0, 0, 0, 40.1, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeilen);
        u->log.clear();
        u->aufrufe.clear();
        // The readings are written directly, because the check works on values received earlier
        // and takes no measurement itself.
        VerbindungsZustand &v = verbindungIntern();
        v.ua = f.ua;
        v.ug2 = f.ug2;
        v.uh = f.uh;
        v.ug1 = f.ug1;
        v.ug3 = f.ug3;
        EXPECT_EQ(SpannungVorEinschaltenPruefen(*u), f.zeilen > 0);
        EXPECT_EQ(u->log.filter(QStringLiteral("bereits vor dem Einschalten")).size(), f.zeilen);
        // The all-off message of the check appears once in any failing case, no matter how many
        // voltages are too high.
        EXPECT_EQ(u->log.contains(Meldungstext(583)), f.zeilen > 0);
        EXPECT_EQ(u->anzahl(QStringLiteral("geregelt aus")), f.zeilen > 0 ? 1 : 0);
    }
    // The run does not start: nothing locked, nothing switched.
    u->aufrufe.clear();
    // The last row left 40.1 V on grid 3, and this is what keeps the run from starting.
    messen();
    EXPECT_FALSE(u->gesperrt);
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);
    EXPECT_FALSE(u->aufrufe.contains(QStringLiteral("sockel1")));
}

TEST_F(Lauf, RkOhneG1KarteV9StartetNicht)
{
    // The type name alone, with "Rk" in it, calls for the G1 card from version 9; the fresh device
    // settings don't have it.
    u->system(1, QStringLiteral("Triode G1 Rk"), {"A", "G1", "K"}, 250, 0, 0, 10, 0);
    messen();
    EXPECT_TRUE(u->log.contains(QStringLiteral("!Hardware < V9: Messung bei Röhrenart 'Rk' nicht möglich")));
    // The refusal comes before the first call to the main window, so nothing has to be switched
    // off or unlocked.
    EXPECT_TRUE(u->aufrufe.isEmpty());
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);
}

TEST_F(Lauf, AbbruchgrenzenUndAnzeigeskalen)
{
    // Inputs and expected limits for the anode current. Diodes and stabilisers up to 10 mA may
    // draw six times the nominal value (10 -> 60 mA) and get cathode factor 2. Above that, and for
    // a pentode, it is three times (10.1 -> 30.3 mA) with factor 1. A Ustop value replaces the
    // computed limit: 50 gives 50 mA and not 30.
    struct Fall {
        const char *art;
        double ia, ustop;
        const char *zeile;
        double kathode;
    } faelle[] = {
        {"Diode", 10.0, 0, "Abbruchbedingung Anodenstrom ab: 60 mA", 2.0},
        {"Diode", 10.1, 0, "Abbruchbedingung Anodenstrom ab: 30,3 mA", 1.0},
        {"Stabi", 10.0, 0, "Abbruchbedingung Anodenstrom ab: 60 mA", 2.0},
        {"Pentode", 10.0, 50, "Abbruchbedingung Anodenstrom ab: 50 mA", 1.0},
        {"Pentode", 10.0, 0, "Abbruchbedingung Anodenstrom ab: 30 mA", 1.0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        u->log.clear();
        RoehrenDaten &r = roehre();
        r.aktuellesSystem = 1;
        r.systemart = QString::fromLatin1(f.art);
        r.ia = f.ia;
        r.ig2 = 2.5;
        // Index 0 belongs to system 1, which is set as the current system above.
        r.ustop[0] = f.ustop;
        AbbruchgrenzenSetzen(*u);
        EXPECT_TRUE(u->log.contains(QString::fromUtf8(f.zeile))) << qPrintable(u->log.join('|'));
        EXPECT_EQ(u->log.contains(QStringLiteral("Ustop = 50")), f.ustop > 0);
        EXPECT_EQ(ueberwachung().kathodenFaktor, f.kathode);
    }
    // 2.5 times the 0.3 A of the tube, since no abort value of its own is set yet.
    EXPECT_TRUE(u->log.contains(QStringLiteral("Abbruchbedingung Heizstrom ab: 0,75 A")));
    // Three times the 2.5 mA of grid 2.
    EXPECT_TRUE(u->log.contains(QStringLiteral("Abbruchbedingung G2-Strom ab: 7,5 mA")));
    // The tube's heater abort value and the one-shot factor (reset after use).
    roehre().heizstromAbbruch = 0.5;
    // The tube's own 0.5 A takes the place of the computed 0.75 A and is multiplied by the factor:
    // 0.5 * 2 = 1 A.
    pruefung().heizgrenzeFaktor = 2.0;
    AbbruchgrenzenSetzen(*u);
    EXPECT_DOUBLE_EQ(ueberwachung().grenzeIh, 1.0);
    // Back to 1, so the raised heater limit applies to one run only.
    EXPECT_EQ(pruefung().heizgrenzeFaktor, 1.0);
    // Meters: Ik max 15 -> 3000; NA 2.5 W -> 500; no NG2 but IG2 2.5 at 170 V -> 85; heater 6.3 V 0.3 A.
    u->system(1, QStringLiteral("Pentode"), {}, 170, -2, 170, 10, 2.5);
    u->daten.setCell(1, 19, QStringLiteral("2,5"));
    RoehrenDaten &r = roehre();
    r.ikMax = 15.0;
    r.ua = r.ug2 = 170.0;
    AbbruchgrenzenSetzen(*u);
    // The first three scales are 200 units per mA or watt: 15 mA -> 3000, 2.5 W -> 500, and 2.5 mA
    // * 170 V = 0.425 W -> 85.
    EXPECT_EQ(u->maxima, (std::array<int, 4>{3000, 500, 85, 37801}));
    u->daten.setCell(1, 1, QStringLiteral("Triode(double)"));
    AbbruchgrenzenSetzen(*u);
    // In a double triode the G2 supply feeds the second anode, so the third meter takes the
    // anode's dissipation scale of 500 in place of the 85 for the grid.
    EXPECT_EQ(u->maxima[2], 500);
}

TEST_F(Lauf, AbbruchStatusJeCode)
{
    // Abort codes with the line each one must produce. Only the operator's abort switches off
    // regulated; for the others with a line just the all-off message is expected. Codes without a
    // line must leave log and monitoring alone, among them -2, which the run deals with itself.
    struct Fall {
        int code;
        const char *zeile; // nullptr: nothing happens
        bool geregelt;
    } faelle[] = {
        {-1, "!Test abgebrochen durch Bediener!", true},
        {-5, "!Abschaltung wegen zu hoher Kühlkörpertemperatur!", false},
        {-6, "!Abschaltung Schnittstelle inaktiv", false},
        {-7, "!Abschaltung wegen write error (5)!", false},
        {-8, "!Abschaltung wegen Neustart Prozessor!", false},
        {Abbruch::kKeinEcho, "!Test abgebrochen wegen Zeitüberschreitung!", false},
        {0, nullptr, false}, {1, nullptr, false}, {-2, nullptr, false}, {-3, nullptr, false}, {-9, nullptr, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.code);
        u->log.clear();
        u->aufrufe.clear();
        verbindungIntern().abbruchcode = f.code;
        // Switched on again for each case, since a handled code turns it off.
        ueberwachung().stromUeberwachung = 1;
        EXPECT_EQ(AbbruchStatusPruefen(*u), f.zeile ? 1 : 0);
        if (f.zeile) {
            // The reason comes first and the all-off message last, so the log tells why before it
            // tells that everything is off.
            EXPECT_EQ(u->log.first(), QString::fromUtf8(f.zeile));
            EXPECT_EQ(u->log.last(), Meldungstext(702));
            EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
        } else {
            EXPECT_TRUE(u->log.isEmpty());
            EXPECT_EQ(ueberwachung().stromUeberwachung, 1);
        }
        EXPECT_EQ(u->anzahl(QStringLiteral("geregelt aus")), f.geregelt ? 1 : 0);
    }
    // The time-course window switches off by itself.
    u->log.clear();
    u->aufrufe.clear();
    pruefung().zeitverlaufFensterOffen = 1;
    verbindungIntern().abbruchcode = -1;
    // The abort is still reported to the caller, but neither the switch-off nor the all-off
    // message is issued from here.
    EXPECT_EQ(AbbruchStatusPruefen(*u), 1);
    EXPECT_TRUE(u->aufrufe.isEmpty());
    EXPECT_FALSE(u->log.contains(Meldungstext(702)));
}

TEST_F(Lauf, WeitereSystemeUndUnterschiedlicheHeizung)
{
    u->system(1, QStringLiteral("Triode"), {"A", "G1", "K", "F1", "F2"}, 0, 0, 0, 0, 0);
    u->system(2, QStringLiteral("Triode"), {"A", "G1", "K", "F1", "F2"}, 0, 0, 0, 0, 0);
    u->daten.setCell(3, 1, QStringLiteral("-"));
    // The check starts at the current system itself: with 2 set, system 2 still counts as one to
    // be tested, and once it is deselected nothing remains.
    roehre().aktuellesSystem = 2;
    PruefenObWeiteresSystemZuPruefen(*u);
    EXPECT_EQ(pruefung().weiteresSystem, 1);
    messmodell().systemWaehlen(2, false);
    PruefenObWeiteresSystemZuPruefen(*u);
    EXPECT_EQ(pruefung().weiteresSystem, 0);
    PruefenObUnterschiedlicherFaden(*u);
    EXPECT_EQ(pruefung().unterschiedlicherFaden, 0);
    // An extra heater pin in system 2 alone makes the assignments differ, so its heater can't
    // simply be left on from system 1.
    u->daten.setCell(2, 7, QStringLiteral("FM"));
    PruefenObUnterschiedlicherFaden(*u);
    EXPECT_EQ(pruefung().unterschiedlicherFaden, 1);
    // The differing pin is still in the grid, but a system marked "-" does not exist and is not
    // compared.
    u->daten.setCell(2, 1, QStringLiteral("-"));
    PruefenObUnterschiedlicherFaden(*u);
    EXPECT_EQ(pruefung().unterschiedlicherFaden, 0);
}

// ---- Plain computations ------------------------------------------------------------------

TEST(Messgroessen, SteilheitsschrittJeKarte)
{
    StandardTexteSetzen();
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    // Ug1 is negative, the step limits are magnitudes. A value the card can't set is moved first:
    // -2.15 V becomes 2.14, then 2.14 - 0.3 = 1.84 and 2.14 + 0.3 = 2.44. Near zero the step is
    // shifted, not cut: 0.2 would give -0.1 to 0.5 and becomes 0 to 0.6. At the top, 50.8 would
    // give 50.2 to 51.4 and becomes 49.8 to 51.
    struct Fall {
        double version, ug1;
        double niedrig, hoch, delta;
        const char *hinweis;
    } faelle[] = {
        {7.0, -2.15, 1.84, 2.44, 0.6, "G1: -2,15 V nicht möglich, nehme -2,14 V"},
        {7.0, -0.2, 0.0, 0.6, 0.6, ""},
        {7.0, -2.0, 1.7, 2.3, 0.6, ""},
        {8.0, -2.11, 1.8, 2.4, 0.6, "G1: -2,11 V nicht möglich, nehme -2,1 V"},
        {7.0, -10.1, 9.4, 10.6, 1.2, "G1: -10,1 V nicht möglich, nehme -10 V"}, // large: 0.2-V steps
        {7.0, -50.9, 49.8, 51.0, 1.2, "G1: -50,9 V nicht möglich, nehme -50,8 V"}, // top at the 51-V full scale
        {9.0, -2.0, 1.7, 2.3, 0.6, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ug1);
        // Each case starts from the default device, so only the card version and the G1 range
        // below differ from it.
        geraetZuruecksetzen();
        geraet().karteVersionG1 = f.version;
        geraet().bereichG1.aufl = 0.01;
        geraet().bereichG1.umaxHi = 50.0;
        const SteilheitsSchritt s = SteilheitsSchrittBerechnen(f.ug1, geraet().g1BereichAb);
        EXPECT_NEAR(s.niedrig, f.niedrig, 1e-9);
        EXPECT_NEAR(s.hoch, f.hoch, 1e-9);
        EXPECT_DOUBLE_EQ(s.deltaUg1, f.delta);
        EXPECT_EQ(s.hinweis, QString::fromUtf8(f.hinweis));
    }
    // The device settings are program-wide; tests that follow must not inherit the last card
    // version.
    geraetZuruecksetzen();
}

TEST(Messgroessen, GitterstromRundungUndVakuumfaktor)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    // The plain quotient would be 0.012 / 2.5 = 0.0048. The expected 0.004 shows that rounding is
    // part of the result, so small differences do not pass through unchanged.
    const double ig = GitterstromBerechnen(2.0, 2.012, 2.5);
    EXPECT_EQ(ZahlAllgemein(ig), QStringLiteral("0,004"));
    // 0.004 µA is 0.000004 mA in proportion to 2 mA: 0.004 * 0.001 / 2 = 0.000002, well under the
    // limit of 0.0001.
    EXPECT_EQ(VakuumfaktorText(ig * 0.001 / 2.0), QStringLiteral("0,00000200; o.k. (<0,0001)"));
    // Above the limit the text carries a question mark instead of the "o.k.".
    EXPECT_EQ(VakuumfaktorText(0.0002), QStringLiteral("0,00020000?"));
    // Raw values over four decades: three significant digits remain in each, and the sign is kept.
    // The last one shows that very small values are printed with an exponent.
    struct Fall {
        double roh;
        const char *text;
    } faelle[] = {
        {0.123456, "0,123"}, {0.0123456, "0,0123"}, {0.00123456, "0,00123"}, {0.000123456, "0,000123"},
        {-0.123456, "-0,123"}, {-0.0123456, "-0,0123"}, {-0.00123456, "-0,00123"}, {0.00001, "1e-05"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ZahlAllgemein(GitterstromRunden(f.roh)), QString::fromLatin1(f.text)) << f.roh;
    // Without a transconductance there is no grid current.
    EXPECT_EQ(GitterstromBerechnen(2.0, 2.5, 0.0), 0.0);
}

TEST(Messgroessen, Kathodenwiderstand)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    // 10 mA through 1000 ohms at 250 V, with Ug2 at 0: the same figures as in the run with the
    // cathode resistor above, so an error there can be traced to the formula or to the run.
    const Kathodenwiderstand k = KathodenwiderstandBerechnen(QStringLiteral("Triode -G1 Rk"), 10.0, 0.0, 1000.0, 250.0, 0.0, 0.0, -3.0);
    EXPECT_NEAR(k.uRk, 9.91, 1e-9);
    EXPECT_NEAR(k.ug1, -10.06, 1e-9);
    EXPECT_EQ(ZahlAllgemein(k.uaSystem2), QStringLiteral("240,1"));
    // "+G1 Rk" takes the equivalent grid voltage from Ug2, any other type from system 2's Ug1.
    EXPECT_NEAR(KathodenwiderstandBerechnen(QStringLiteral("Pentode +G1 Rk"), 10.0, 0.0, 1000.0, 250.0, 0.0, 5.0, -3.0).ug1,
                5.0 - 9.91 - 0.15, 1e-9);
    // Without a sign before "G1" the drop across the resistor does not enter: -3 - 0.15 = -3.15 V.
    EXPECT_NEAR(KathodenwiderstandBerechnen(QStringLiteral("Triode G1 Rk"), 10.0, 0.0, 1000.0, 250.0, 0.0, 0.0, -3.0).ug1,
                -3.15, 1e-9);
    // A positive result is held at 0.
    EXPECT_EQ(KathodenwiderstandBerechnen(QStringLiteral("Pentode +G1 Rk"), 1.0, 0.0, 100.0, 250.0, 0.0, 100.0, 0.0).ug1, 0.0);
}
