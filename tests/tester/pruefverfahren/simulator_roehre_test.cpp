// The simulated tester's tube model through the real link: the EF80 profile by its pins,
// the cathode that must be on ground, the faults the tests inject (emission, warm-up and
// its speed-up by a raised heater voltage, gas, heater-cathode leak, reverse current,
// anode-G2 short, cathode resistor, open heater) and the continuity byte by pin paths.
#include "common/meldungstexte.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/verbindung.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/simulator.h"
#include "tests/tester/zustand.h"
#include "tools/tester-sim/testersim.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using TesterSimulation::Messwerte;
using TesterSimulation::Roehre;
using TesterSimulation::Roehrenfehler;
using TesterSimulation::Simulator;

namespace {

class SimulatorRoehre : public SimulatorAmLink {
protected:
    void vorbereiten() override { sim.profilSetzen("EF80"); }
    // EF80 pins on their rails, heater 6.3 V, G1 -2 V, anode and G2 170.4 V (8-bit values).
    void arbeitspunkt()
    {
        senden({{1, 2}, {2, 1}, {4, 8}, {5, 2}, {7, 32}, {8, 16}, {9, 2}, {22, 0}, {16, 1}, {11, 126}, {23, 0},
                {18, 1}, {13, 100}, {24, 1}, {17, 1}, {12, 142}, {19, 1}, {14, 142}});
        anodeEingeschwungen();
    }
    // The anode supply follows its set value within some ms of real time; what is left
    // of its step stays below a millivolt.
    void anodeEingeschwungen()
    {
        const double ziel = sim.modell().relaisA ? sim.modell().ua : 0.0;
        EXPECT_TRUE(TestHilfen::warteBis([&] { return std::fabs(sim.messwerte().ua - ziel) < 0.001; }));
    }
};

} // namespace

TEST_F(SimulatorRoehre, EF80AmArbeitspunktUndNurMitKathodeAnMasse)
{
    arbeitspunkt();
    Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.uh, 6.3, 1e-9);
    EXPECT_NEAR(m.ih, 300.0, 1e-6);
    EXPECT_NEAR(m.ia, 10.0, 0.5);
    EXPECT_NEAR(m.ig2, 2.5, 0.125);
    // The transconductance near the operating point: 0.6 V of grid.
    senden({{13, 85}});
    const double ia1 = sim.messwerte().ia;
    senden({{13, 115}});
    const double ia2 = sim.messwerte().ia;
    EXPECT_NEAR((ia1 - ia2) / 0.6, 7.4, 0.4);
    senden({{13, 100}});
    // Freeing the cathode pin stops the current; the heater stays.
    senden({{1, 0}});
    m = sim.messwerte();
    EXPECT_EQ(m.ia, 0.0);
    EXPECT_EQ(m.ig2, 0.0);
    EXPECT_NEAR(m.ih, 300.0, 1e-6);
    // Another pin on ground is not the cathode.
    senden({{3, 2}});
    EXPECT_EQ(sim.messwerte().ia, 0.0);
    // Without the heater circuit no emission.
    senden({{1, 2}, {5, 0}});
    m = sim.messwerte();
    EXPECT_EQ(m.ih, 0.0);
    EXPECT_EQ(m.ia, 0.0);
}

TEST_F(SimulatorRoehre, EmissionUndAufheizen)
{
    arbeitspunkt();
    const double voll = sim.messwerte().ia;
    Roehrenfehler f;
    f.emissionProzent = 50;
    sim.fehlerSetzen(f);
    EXPECT_NEAR(sim.messwerte().ia, voll * 0.5, 1e-3);
    // Warm-up: the emission rises from the moment the heater gets its voltage.
    f.emissionProzent = 100;
    f.aufheizMs = 400;
    sim.fehlerSetzen(f);
    senden({{11, 0}});
    EXPECT_EQ(sim.messwerte().ia, 0.0);
    senden({{11, 126}});
    EXPECT_LT(sim.messwerte().ia, voll * 0.5);
    EXPECT_TRUE(TestHilfen::warteBis([&] { return std::fabs(sim.messwerte().ia - voll) < 1e-3; }));
}

TEST_F(SimulatorRoehre, AufheizenSchnellerBeiErhoehterHeizspannungUndOffenerHeizfaden)
{
    arbeitspunkt();
    const double voll = sim.messwerte().ia;
    Roehrenfehler f;
    f.aufheizMs = 1000000; // long against the real time the commands take
    sim.fehlerSetzen(f);
    senden({{11, 0}, {11, 76}}); // 60 %: no slower than at the nominal voltage
    sim.zeitVorstellen(100000);
    senden({{11, 126}});
    sim.zeitVorstellen(150000);
    EXPECT_NEAR(sim.messwerte().ia / voll, 0.25, 0.005);
    // 10.08 V is 1.6 times the nominal voltage: 2.56 times as fast.
    senden({{11, 202}});
    sim.zeitVorstellen(100000);
    EXPECT_NEAR(sim.messwerte().ia / voll, 0.25 + 0.256, 0.005);
    senden({{11, 126}});
    sim.zeitVorstellen(100000);
    EXPECT_NEAR(sim.messwerte().ia / voll, 0.606, 0.005);

    // A broken filament carries no current and heats nothing.
    TesterSimulation::Durchgang d = sim.durchgang();
    ASSERT_TRUE(TesterSimulation::DurchgangSchalten(d, "heater open"));
    sim.durchgangSetzen(d);
    EXPECT_EQ(sim.messwerte().ih, 0.0);
    EXPECT_EQ(sim.messwerte().ia, 0.0);
}

TEST_F(SimulatorRoehre, DurchgangNachPfadenOhneBelegungAlleVerbunden)
{
    // Channel 11 as the program's link sees it.
    const auto byteWird = [](int wert) {
        return TestHilfen::warteBis([wert] { return verbindung().durchgangsbyte == wert; });
    };
    senden({{4, 16}, {5, 32}, {21, 1}});
    EXPECT_TRUE(byteWird(1));
    TesterSimulation::Durchgang d = sim.durchgang();
    ASSERT_TRUE(TesterSimulation::DurchgangSchalten(d, "heater open"));
    sim.durchgangSetzen(d);
    EXPECT_TRUE(byteWird(0));
    // Without a pin layout the tube joins all its pins: the heater pins on G2 and A meet.
    sim.profilSetzen("");
    EXPECT_TRUE(byteWird(1));
    senden({{63, 0}});
    EXPECT_TRUE(byteWird(0));
}

TEST_F(SimulatorRoehre, GasHebtDasGitterNurMitVakuumrelais)
{
    arbeitspunkt();
    const double ohne = sim.messwerte().ia;
    Roehrenfehler f;
    f.gasUA = 0.5;
    sim.fehlerSetzen(f);
    EXPECT_NEAR(sim.messwerte().ia, ohne, 1e-3);
    senden({{36, 1}});
    // The grid rises by 0.6 V: as if it were set to -1.4 V.
    const double mitGas = sim.messwerte().ia;
    sim.fehlerSetzen({});
    senden({{13, 70}}); // 1.4 V
    EXPECT_NEAR(mitGas, sim.messwerte().ia, 1e-3);
    EXPECT_GT(mitGas, ohne);
    senden({{36, 0}});
}

TEST_F(SimulatorRoehre, LeckUndSperrstromUeberDieG2Schiene)
{
    Roehrenfehler f;
    f.leckKOhm = 765.0;
    f.sperrstromMA = 0.5;
    sim.fehlerSetzen(f);
    // Cathode isolation: heater pins wired, the cathode on the G2/G3 rails, G2 at 100 V.
    senden({{4, 8}, {5, 2}, {1, 20}, {19, 1}, {14, 83}});
    const double u = 83 * 306.0 / 255.0;
    EXPECT_NEAR(sim.messwerte().ig2, u / (765.0 + 235.0), 1e-9);
    // Reverse test: heater pins free, anode on ground, cathode on the G2/G3 rails.
    senden({{4, 0}, {5, 0}, {7, 2}});
    EXPECT_NEAR(sim.messwerte().ig2, 0.5, 1e-9);
    // No G2 voltage, no current.
    senden({{14, 0}});
    EXPECT_EQ(sim.messwerte().ig2, 0.0);
}

TEST_F(SimulatorRoehre, KurzschlussAnodeG2)
{
    Roehrenfehler f;
    f.kurzschlussAG2 = true;
    sim.fehlerSetzen(f);
    senden({{24, 0}, {17, 1}, {12, 60}});
    anodeEingeschwungen();
    EXPECT_EQ(sim.messwerte().ug2, 0.0); // relay 19 open
    senden({{19, 1}});
    EXPECT_NEAR(sim.messwerte().ug2, 12.0, 0.01);
}

TEST_F(SimulatorRoehre, KathodenwiderstandGibtSelbstvorspannung)
{
    Roehre r = TesterSimulation::RoehreNachProfil("EF80");
    arbeitspunkt();
    const double ohne = sim.messwerte().ia;
    r.kathodenwiderstandOhm = 100.0;
    sim.roehreSetzen(r);
    const Messwerte m = sim.messwerte();
    EXPECT_LT(m.ia, ohne);
    // The cathode current satisfies the law at its own cathode voltage.
    const double ik = m.ia + m.ig2;
    const double ua = 142 * 306.0 / 255.0, ug2 = 142 * 306.0 / 255.0;
    const double s = -2.0 + ug2 * r.durchgriffG2 + ua * r.durchgriffA - ik * 0.1;
    EXPECT_NEAR(ik, r.perveanz * std::pow(s, 1.5), 1e-3);
}

TEST(SimulatorProfil, UnbekannterNameIstDasModellOhnePins)
{
    const Roehre r = TesterSimulation::RoehreNachProfil("XYZ");
    EXPECT_TRUE(r.profil.empty());
    EXPECT_EQ(r.perveanz, Roehre{}.perveanz);
    const Roehre ef80 = TesterSimulation::RoehreNachProfil("EF80");
    EXPECT_EQ(ef80.pins.k, 1);
    EXPECT_EQ(ef80.pins.a, 7);
    EXPECT_EQ(ef80.pins.g2, 8);
}

namespace {

// A simulator whose stream sends one cycle at the start and then only the cycles behind
// the echoes, so every value the link holds came from a fresh cycle.
TesterSimulation::Optionen ohneLaufendenStrom()
{
    TesterSimulation::Optionen o;
    o.streamMinMs = o.streamMaxMs = 1000000;
    o.anodeZeitkonstanteMs = 0.0;
    return o;
}

class SimulatorGesetze : public SimulatorAmLink {
protected:
    SimulatorGesetze() : SimulatorAmLink(ohneLaufendenStrom()) {}

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        ASSERT_TRUE(sim.starten());
        // The firmware code comes only with the stream's first cycle: repeat it until the
        // port is open.
        QTimer code;
        QObject::connect(&code, &QTimer::timeout, [this] { sim.statuscode(95); });
        code.start(20);
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    }
    // Heater 6.3 V between pins 4 and 5, G1 -2 V, anode and G2 170.4 V (8-bit values).
    void versorgungen()
    {
        senden({{22, 0}, {16, 1}, {11, 126}, {23, 0}, {18, 1}, {13, 100}, {24, 1}, {17, 1}, {12, 142}, {19, 1}, {14, 142}});
    }
    // The link's values after the fresh cycle behind the last echo.
    bool linkZeigt(double ia, double ig2) const
    {
        return TestHilfen::warteBis([&] { return std::fabs(verbindung().ia - ia) < 0.07 && std::fabs(verbindung().ig2 - ig2) < 0.07; });
    }
};

constexpr double kU = 142 * 306.0 / 255.0; // 170.4 V

} // namespace

TEST_F(SimulatorGesetze, TriodePentodeDiodeNachIhrenGesetzen)
{
    using TesterSimulation::PinBelegung;
    // Triode: Ia = K (Ug1 + Ua / mu)^1.5, anode pin 1, grid pin 2, cathode pin 3.
    sim.roehreSetzen(TesterSimulation::TriodeModell(2.0, 50.0, PinBelegung{3, 1, 2, 0, 0, 4, 5}));
    senden({{1, 32}, {2, 1}, {3, 2}, {4, 8}, {5, 2}});
    versorgungen();
    Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.ia, 2.0 * std::pow(-2.0 + kU / 50.0, 1.5), 1e-9);
    EXPECT_EQ(m.ig2, 0.0);
    EXPECT_TRUE(linkZeigt(m.ia, 0.0)) << verbindung().ia;

    // Pentode: Ik = K (Ug1 + Ug2/muG2 + Ua/muA)^1.5, Ia = Ik (1 - exp(-Ua/Uk)), Ig2 = Ik - Ia.
    sim.roehreSetzen(TesterSimulation::PentodeModell(3.0, 20.0, 500.0, 15.0, PinBelegung{3, 1, 2, 6, 0, 4, 5}));
    senden({{6, 16}});
    m = sim.messwerte();
    const double ik = 3.0 * std::pow(-2.0 + kU / 20.0 + kU / 500.0, 1.5);
    EXPECT_NEAR(m.ia, ik * (1.0 - std::exp(-kU / 15.0)), 1e-9);
    EXPECT_NEAR(m.ig2, ik * std::exp(-kU / 15.0), 1e-9);
    EXPECT_TRUE(linkZeigt(m.ia, m.ig2)) << verbindung().ia << " " << verbindung().ig2;
    // The G2 pin freed: no screen-grid voltage, no current on the G2 rail.
    senden({{6, 0}});
    m = sim.messwerte();
    EXPECT_EQ(m.ig2, 0.0);
    EXPECT_NEAR(m.ia, 3.0 * std::pow(std::max(0.0, -2.0 + kU / 500.0), 1.5), 1e-9);

    // Diode: the triode without grid.
    sim.roehreSetzen(TesterSimulation::DiodeModell(0.05, 1.0, PinBelegung{3, 1, 0, 0, 0, 4, 5}));
    senden({{12, 10}});
    const double ua = 10 * 306.0 / 255.0;
    EXPECT_NEAR(sim.messwerte().ia, 0.05 * std::pow(ua, 1.5), 1e-9);
}

TEST_F(SimulatorGesetze, ZweiteAnodeAufDerG2SchieneIstDerG2Strom)
{
    sim.profilSetzen("ECC83");
    const Roehre r = sim.roehre();
    ASSERT_EQ(r.weitereSysteme.size(), 1u);
    // Both grids on G1, both cathodes on ground, anode 1 (pin 6) on the anode rail,
    // anode 2 (pin 1) on the G2 rail: a double triode measured at once.
    senden({{1, 16}, {2, 1}, {3, 2}, {4, 8}, {5, 2}, {6, 32}, {7, 1}, {8, 2}, {22, 0}, {16, 1}, {11, 252}});
    senden({{23, 0}, {18, 1}, {13, 100}, {24, 1}, {17, 1}, {12, 208}, {19, 1}, {14, 170}});
    const double ua = 208 * 306.0 / 255.0, ug2 = 170 * 306.0 / 255.0;
    const auto gesetz = [&](double u) { return r.perveanz * std::pow(-2.0 + u * r.durchgriffTriode, 1.5); };
    Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.ia, gesetz(ua), 1e-9);
    EXPECT_NEAR(m.ig2, gesetz(ug2), 1e-9);
    // The sample table's ECC83: 1.2 mA and 1.6 mA/V at 250 V and -2 V.
    EXPECT_NEAR(r.perveanz * std::pow(-2.0 + 250.0 * r.durchgriffTriode, 1.5), 1.2, 1e-9);
    EXPECT_NEAR(1.5 * r.perveanz * std::sqrt(-2.0 + 250.0 * r.durchgriffTriode), 1.6, 1e-9);
    EXPECT_NEAR(m.uh, 12.6, 0.01);
    EXPECT_NEAR(m.ih, 12.6 / 84.0 * 1000.0, 0.2);
    // The second cathode free: only the first triode draws.
    senden({{3, 0}});
    m = sim.messwerte();
    EXPECT_EQ(m.ig2, 0.0);
    EXPECT_NEAR(m.ia, gesetz(ua), 1e-9);
}

TEST_F(SimulatorGesetze, StrombegrenzungUndVollausschlag)
{
    using TesterSimulation::PinBelegung;
    sim.roehreSetzen(TesterSimulation::TriodeModell(2.0, 20.0, PinBelegung{3, 1, 2, 0, 0, 4, 5}));
    senden({{1, 32}, {2, 1}, {3, 2}, {4, 8}, {5, 2}});
    versorgungen();
    const Messwerte frei = sim.messwerte();
    ASSERT_GT(frei.ia, 30.0);
    EXPECT_NEAR(frei.ua, kU, 1e-9);
    // The anode card limited to 20 mA: its voltage sags until the tube takes 20 mA.
    sim.strombegrenzung(TesterSimulation::Schiene::Anode, 20.0);
    Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.ia, 20.0, 1e-6);
    EXPECT_LT(m.ua, kU);
    EXPECT_NEAR(2.0 * std::pow(-2.0 + m.ua / 20.0, 1.5), 20.0, 1e-6);
    // Below the limit nothing changes.
    sim.strombegrenzung(TesterSimulation::Schiene::Anode, 500.0);
    EXPECT_NEAR(sim.messwerte().ua, kU, 1e-9);
    // The anode-current channel ends at its full scale.
    sim.roehreSetzen(TesterSimulation::TriodeModell(200.0, 20.0, PinBelegung{3, 1, 2, 0, 0, 4, 5}));
    senden({{13, 0}});
    EXPECT_DOUBLE_EQ(sim.messwerte().ia, 255.75);
    EXPECT_TRUE(TestHilfen::warteBis([] { return verbindung().ia > 255.0; })) << verbindung().ia;
}

TEST_F(SimulatorGesetze, FrischerZyklusHinterJedemSchaltendenBefehl)
{
    using TesterSimulation::PinBelegung;
    sim.roehreSetzen(TesterSimulation::TriodeModell(1.0, 50.0, PinBelegung{3, 1, 2, 0, 0, 4, 5}));
    senden({{1, 32}, {2, 1}, {3, 2}, {4, 8}, {5, 2}});
    versorgungen();
    // Without a running stream only the cycles behind the echoes bring values: each
    // grid step shows its own current.
    for (int schritt : {100, 80, 60, 40}) {
        senden({{13, schritt}});
        const double erwartet = std::pow(-schritt * 5.1 / 255.0 + kU / 50.0, 1.5);
        EXPECT_NEAR(sim.messwerte().ia, erwartet, 1e-9);
        EXPECT_TRUE(linkZeigt(erwartet, 0.0)) << schritt << ": " << verbindung().ia;
    }
}

TEST(SimulatorModellSchalter, TubeZeilen)
{
    using TesterSimulation::RoehreNachModell;
    Roehre r;
    ASSERT_TRUE(RoehreNachModell("triode", {1.5, 80, 8, 6, 7, 4, 5}, r));
    EXPECT_EQ(r.perveanz, 1.5);
    EXPECT_DOUBLE_EQ(r.durchgriffTriode, 1.0 / 80);
    EXPECT_EQ(r.pins.a, 6);
    EXPECT_EQ(r.pins.g2, 0);
    ASSERT_TRUE(RoehreNachModell("pentode", {3, 20, 500, 15, 1, 7, 2, 8, 9, 4, 5}, r));
    EXPECT_DOUBLE_EQ(r.durchgriffG2, 1.0 / 20);
    EXPECT_DOUBLE_EQ(r.knieVolt, 15);
    EXPECT_EQ(r.anodenanteil, 1.0);
    EXPECT_EQ(r.pins.g3, 9);
    ASSERT_TRUE(RoehreNachModell("diode", {0.05, 1, 3, 1, 4, 5}, r));
    EXPECT_EQ(r.pins.g1, 0);
    ASSERT_TRUE(RoehreNachModell("double", {1, 80, 8, 6, 7, 3, 1, 2, 4, 5}, r));
    ASSERT_EQ(r.weitereSysteme.size(), 1u);
    EXPECT_EQ(r.weitereSysteme[0].pins.a, 1);
    EXPECT_EQ(r.pins.f2, 5);
    EXPECT_FALSE(RoehreNachModell("triode", {1, 80, 8}, r));
    EXPECT_FALSE(RoehreNachModell("hexode", {1, 2, 3, 4, 5, 6, 7}, r));
}

// A worn cathode revived by overheating with anode current: its emission rises at the set
// rate up to 1 and falls back slowly at the nominal heater voltage. A control grid on the
// positive G2 card draws grid current out of that card.
TEST_F(SimulatorRoehre, VerbrauchteKathodeErholtSichUndGitterstromAmG2Karte)
{
    Roehrenfehler f;
    f.emissionProzent = 40;
    f.erholungProSekunde = 0.6;
    sim.fehlerSetzen(f);
    // Regeneration wiring: cathode and G3 on ground, heater 4/5, anode and G2 on the anode
    // card, the grid on ground; heater at nominal, anode 120 V.
    senden({{1, 2}, {9, 2}, {4, 8}, {5, 2}, {7, 32}, {8, 32}, {2, 2}, {22, 0}, {16, 1}, {11, 126}, {24, 1}, {17, 1},
            {12, 100}});
    anodeEingeschwungen();
    const double ia0 = sim.messwerte().ia;
    ASSERT_GT(ia0, 0.5);
    EXPECT_EQ(sim.messwerte().ig2, 0.0);
    // At the nominal voltage nothing happens.
    QTest::qWait(300);
    EXPECT_NEAR(sim.messwerte().ia, ia0, ia0 * 0.01);
    // Overheated (7.5 V) with anode current: up to the full emission. The current at the
    // start value is read with the recovery held, so a late read on a loaded machine cannot
    // take a partly recovered cathode as the start; setting the rate again starts it anew.
    Roehrenfehler gehalten = f;
    gehalten.erholungProSekunde = 0.0;
    sim.fehlerSetzen(gehalten);
    senden({{11, 150}});
    const double iaHeiss = sim.messwerte().ia;
    sim.fehlerSetzen(f);
    EXPECT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().ia > iaHeiss * 2.4; }));
    QTest::qWait(200);
    const double iaVoll = sim.messwerte().ia;
    EXPECT_NEAR(iaVoll, iaHeiss / 0.4, iaHeiss / 0.4 * 0.05); // capped at 1
    // Back at the nominal voltage it falls slowly, never below the start.
    senden({{11, 126}});
    const double iaNenn = sim.messwerte().ia;
    QTest::qWait(300);
    const double spaeter = sim.messwerte().ia;
    EXPECT_LT(spaeter, iaNenn);
    EXPECT_GT(spaeter, ia0 * 2.0);

    // The grid on the G2 card at 10 V: grid current out of the G2 card.
    senden({{2, 16}, {19, 1}, {14, 8}});
    EXPECT_GT(sim.messwerte().ig2, 0.1);
    senden({{2, 2}});
    EXPECT_EQ(sim.messwerte().ig2, 0.0);
}

TEST_F(SimulatorRoehre, ElektrodenUeber235KOhmAnG2UndG3)
{
    // EF80 heated, cathode on ground, G1 at 0 V; anode and G2 together on the G2 and G3
    // rails (mask 20) at 300 V: the tube would draw far more than 300 V / 235 kOhm, so
    // nearly all of the voltage drops across the resistor.
    senden({{1, 2}, {2, 1}, {4, 8}, {5, 2}, {9, 2}, {22, 0}, {16, 1}, {11, 126}, {23, 0}, {18, 1}, {13, 0},
            {7, 20}, {8, 20}, {19, 1}, {14, 250}});
    const double u = 250 * 306.0 / 255.0;
    const double ig2 = sim.messwerte().ig2;
    EXPECT_LT(ig2, u / 235.0);
    EXPECT_GT(ig2, 0.9 * u / 235.0);
    // G1 far negative: the tube takes little, the resistor drops little.
    senden({{23, 1}, {13, 255}});
    EXPECT_LT(sim.messwerte().ig2, 0.2 * ig2);
    // The same electrodes straight on the G2 rail draw their full current.
    senden({{23, 0}, {13, 100}, {7, 16}, {8, 16}, {14, 142}});
    EXPECT_GT(sim.messwerte().ig2, 10.0);
}

TEST_F(SimulatorRoehre, ThyratronZuendetLoeschtUndBrennt)
{
    sim.profilSetzen("Thyratron");
    sim.anodeZeitkonstanteSetzen(0.0);
    // K on ground, G1 on the G1 card; jack 9 on the anode card, jack 10 (the anode) on the
    // G3 rail behind the 10-kOhm resistor; anode 200 V, grid -10 V (blocked: 200 / 40 = 5).
    senden({{1, 2}, {2, 1}, {10, 4}, {9, 32}, {22, 1}, {16, 1}, {17, 1}, {18, 1}, {20, 1}, {23, 1}, {13, 50}, {24, 1},
            {12, 167}});
    const double ua = 167 * 306.0 / 255.0;
    Messwerte m = sim.messwerte();
    EXPECT_EQ(m.ia, 0.0);
    EXPECT_NEAR(m.ug3, ua, 1e-9);
    EXPECT_TRUE(m.ug3Hochvolt);
    // Grid at -4 V: it ignites and burns at 15 V behind the resistor.
    senden({{13, 20}});
    m = sim.messwerte();
    EXPECT_NEAR(m.ia, (ua - 15.0) / 10010.0 * 1000.0, 1e-6);
    EXPECT_NEAR(m.ug3, 15.0 + m.ia * 0.01, 1e-6);
    // The grid loses control once it burns.
    senden({{13, 100}});
    EXPECT_GT(sim.messwerte().ia, 10.0);
    // Below its holding current (1 mA: 25 V) it goes out and stays out.
    senden({{24, 0}, {12, 100}}); // 20 V on the low range
    EXPECT_EQ(sim.messwerte().ia, 0.0);
    senden({{24, 1}, {12, 167}});
    EXPECT_EQ(sim.messwerte().ia, 0.0);
}
