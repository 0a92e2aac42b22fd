// The simulated tester's device side through the real link: the errors and floors of the
// measuring channels against the true rail values (the multimeter), the cards' no-load
// leakage, the D/A zero of a 12-bit card, the continuity tester by the net of the rails the
// pin relays join and the tube's paths, stuck pin relays and the answers of the I2C addresses.
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/device/fensteramsimulator.h"
#include "tests/tester/simulator.h"
#include "tests/tester/zustand.h"
#include "tools/tester-sim/testersim.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using TesterSimulation::Kanalfehler;
using TesterSimulation::Klemmen;
using TesterSimulation::Schiene;
using TesterSimulation::Simulator;

namespace {

class SimulatorGeraet : public SimulatorAmLink {
protected:
    SimulatorGeraet() : SimulatorAmLink(SchnellerStrom()) {}
    void vorbereiten() override { SockelLeeren(sim); }
    // Waits until the link's measured value settles on what the predicate wants.
    static bool warteBis(const std::function<bool()> &bedingung) { return TestHilfen::warteBis(bedingung); }
};

// One raw count of a channel's full scale.
double zaehlung(double skala)
{
    return skala / 4095.0;
}

} // namespace

TEST_F(SimulatorGeraet, KanalfehlerBodenUndMultimeter)
{
    VerbindungsZustand &v = verbindungIntern();
    // Anode channel 2 % high and 0.5 V up; the G2 channel reads at least 0.3 V.
    sim.kanalfehlerSetzen(3, Kanalfehler{0.5, 1.02, 0.0});
    sim.kanalfehlerSetzen(6, Kanalfehler{0.0, 1.0, 0.3});
    sim.kanalfehlerSetzen(10, Kanalfehler{0.0, 1.0, 0.004});
    // Everything off: the floors show, the multimeter reads nothing.
    ASSERT_TRUE(warteBis([&] { return v.ug2 > 0.2; }));
    EXPECT_NEAR(v.ug2, 0.3, zaehlung(306.9));
    EXPECT_NEAR(v.ia, 0.004, zaehlung(25.575));
    EXPECT_EQ(sim.messwerte().ug2, 0.0);
    EXPECT_EQ(sim.messwerte().ia, 0.0);
    // 8-bit anode at 100 of 255 in the Hi range: 120 V true, 122.9 V reported.
    senden({{24, 1}, {17, 1}, {12, 100}});
    const double wahr = 306.0 * 100 / 255;
    EXPECT_NEAR(sim.messwerte().ua, wahr, 1e-9);
    ASSERT_TRUE(warteBis([&] { return v.ua > 100.0; }));
    EXPECT_NEAR(v.ua, wahr * 1.02 + 0.5, zaehlung(306.9));
}

TEST_F(SimulatorGeraet, LeckstromDerKartenProportionalZurSpannung)
{
    VerbindungsZustand &v = verbindungIntern();
    sim.leckstromSetzen(Schiene::Anode, 0.8 / 306.0);
    sim.leckstromSetzen(Schiene::G2, 0.1 / 306.0);
    senden({{24, 1}, {17, 1}, {12, 255}, {19, 1}, {14, 128}});
    EXPECT_NEAR(sim.messwerte().ia, 0.8, 1e-9);
    EXPECT_NEAR(sim.messwerte().ig2, 0.1 * 128 / 255, 1e-9);
    ASSERT_TRUE(warteBis([&] { return v.ia > 0.7; }));
    EXPECT_NEAR(v.ia, 0.8, zaehlung(25.575));
    // Without voltage no leakage.
    senden({{12, 0}});
    EXPECT_EQ(sim.messwerte().ia, 0.0);
}

TEST_F(SimulatorGeraet, DaNullpunktDerZwoelfBitKarte)
{
    sim.daNullpunkt(Schiene::Anode, 23);
    // 0.1 V per step: nothing up to step 23, then 0.1 V a step.
    senden({{17, 1}, {50, 0}, {53, 23}});
    EXPECT_EQ(sim.messwerte().ua, 0.0);
    senden({{50, 0}, {53, 123}});
    EXPECT_NEAR(sim.messwerte().ua, 10.0, 1e-9);
}

TEST_F(SimulatorGeraet, DurchgangNachDenSchienenDerPinRelais)
{
    VerbindungsZustand &v = verbindungIntern();
    struct Fall {
        const char *name;
        std::vector<std::pair<int, int>> befehle; // after all off and the continuity tester on
        bool durchgang;
    };
    const std::vector<Fall> faelle = {
        {"A und G2 an einem Stift", {{1, 48}}, true},
        {"A und G2 an zwei Stiften", {{1, 32}, {2, 16}}, false},
        {"G1 dazu", {{1, 49}}, false},
        {"Masse dazu", {{1, 50}}, false},
        {"G3 dazu, Relais aus", {{1, 52}}, true},
        {"G3 dazu, Relais ein", {{20, 1}, {1, 52}}, false},
        {"Masse ueber die Anodenschiene an einem anderen Stift", {{1, 48}, {2, 34}}, false},
        {"A an Heizung mit 5 V", {{16, 1}, {22, 0}, {11, 100}, {1, 40}}, true},
        {"A an Heizung mit 2,5 V", {{16, 1}, {22, 0}, {11, 50}, {1, 40}}, false},
        {"A allein", {{1, 32}}, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        senden({{63, 0}, {21, 1}});
        for (auto [b, w] : f.befehle)
            ASSERT_EQ(MidiSenden(b, w), 0);
        EXPECT_EQ(sim.durchgangKanal(), f.durchgang ? 1 : 0);
        ASSERT_TRUE(warteBis([&] { return (v.durchgangsbyte != 0) == f.durchgang; }));
    }
    // The continuity tester off: nothing.
    senden({{63, 0}, {1, 48}});
    EXPECT_EQ(sim.durchgangKanal(), 0);
    // A tube in the socket adds its paths to the same net: one of unknown pins joins them
    // all, so G1 on a third pin holds the pair down; the EF80's anode (pin 7) and G2
    // (pin 8) are apart, its filament (pins 4, 5) joins them.
    sim.durchgangSetzen({});
    senden({{21, 1}, {1, 32}, {2, 16}});
    EXPECT_EQ(sim.durchgangKanal(), 1);
    senden({{3, 1}});
    EXPECT_EQ(sim.durchgangKanal(), 0);
    sim.durchgangSetzen(TesterSimulation::DurchgangNachProfil("EF80"));
    senden({{63, 0}, {21, 1}, {7, 32}, {8, 16}});
    EXPECT_EQ(sim.durchgangKanal(), 0);
    senden({{63, 0}, {21, 1}, {4, 32}, {5, 16}});
    EXPECT_EQ(sim.durchgangKanal(), 1);
    senden({{2, 1}, {1, 2}});
    EXPECT_EQ(sim.durchgangKanal(), 1); // G1 and ground on pins of their own: no path
    senden({{4, 34}});
    EXPECT_EQ(sim.durchgangKanal(), 0); // ground on the filament's node
}

TEST_F(SimulatorGeraet, KlemmendePinRelais)
{
    sim.pinRelaisKlemmt(4, 32, Klemmen::Offen);
    sim.pinRelaisKlemmt(5, 2, Klemmen::Geschlossen);
    senden({{21, 1}, {4, 48}});
    EXPECT_EQ(sim.modell().pins[3], 16);
    EXPECT_EQ(sim.durchgangKanal(), 0);
    // The stuck-closed ground relay stays after every switch-off and pulls the pair down.
    senden({{63, 0}});
    EXPECT_EQ(sim.modell().pins[4], 2);
    senden({{62, 0}, {21, 1}, {5, 48}});
    EXPECT_EQ(sim.modell().pins[4], 50);
    EXPECT_EQ(sim.durchgangKanal(), 0);
    // Mended: both follow their commands again.
    sim.pinRelaisKlemmt(4, 32, Klemmen::Nein);
    sim.pinRelaisKlemmt(5, 2, Klemmen::Nein);
    senden({{63, 0}, {21, 1}, {4, 48}});
    EXPECT_EQ(sim.durchgangKanal(), 1);
    EXPECT_EQ(sim.modell().pins[4], 0);
}

TEST_F(SimulatorGeraet, I2CAntwortJeAdresse)
{
    VerbindungsZustand &v = verbindungIntern();
    sim.i2cAntwortSetzen(72, 38);
    sim.i2cAntwortSetzen(114, 0);
    for (auto [adresse, erwartet] : {std::pair{64, 0}, {72, 1}, {114, 99}, {158, 0}}) {
        SCOPED_TRACE(adresse);
        // A marker after the query: the tester answers in order, so once the marker's echo
        // is in, an answer to the query is too.
        v.i2cAntwort = 99;
        senden({{47, adresse}, {45, 0}});
        EXPECT_EQ(v.i2cAntwort, erwartet);
    }
}
