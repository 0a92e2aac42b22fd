// The simulated tester's continuity by one net of rails and pin paths: the paths of a pin
// layout (filament, electrodes on several pins, shorts, a pin touching the hot filament,
// open heaters, no tube), the rails the pin relays join, and the switch lines.
#include "tools/tester-sim/durchgang.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using TesterSimulation::Durchgang;
using TesterSimulation::DurchgangNachProfil;
using TesterSimulation::DurchgangSchalten;
using TesterSimulation::Durchgangsbyte;
using TesterSimulation::PinFunktionenAus;

namespace {

// Rail masks of pins 1..10 from (pin, mask) pairs.
struct Masken {
    // Zero means the pin's relays are all open, so a test case lists just the pins it switches.
    int m[10] = {};
    Masken(std::initializer_list<std::pair<int, int>> pins)
    {
        // Pin numbers count from 1 and are not range-checked, so they must stay within 1..10. A
        // pin listed twice keeps its last mask. To put one pin on several rails, add the bits: 48
        // is 32 (anode rail) plus 16 (G2 rail).
        for (auto [p, w] : pins)
            m[p - 1] = w;
    }
};

// The continuity tester on; a heated filament has 6.3 V on the heater rail.
int byteVon(const Durchgang &d, const Masken &m, bool heizt = false)
{
    // The fields not set here, such as g3Ein, keep their defaults.
    TesterSimulation::Schienenlage lage;
    lage.pruefer = true;
    lage.heizt = heizt;
    lage.heizspannung = heizt ? 6.3 : 0.0;
    return Durchgangsbyte(d, m.m, lage);
}

// Builds a tube from its profile and applies the switch lines in the order given, so {"short 2 7",
// "short off"} ends without a short. A rejected line fails the test but does not stop it, because
// ASSERT_TRUE cannot be used in a function that returns a value.
Durchgang mit(const std::string &profil, std::initializer_list<const char *> schalter)
{
    Durchgang d = DurchgangNachProfil(profil);
    for (const char *z : schalter)
        EXPECT_TRUE(DurchgangSchalten(d, z)) << z;
    return d;
}

} // namespace

TEST(Durchgangsmodell, PfadeEinerBelegung)
{
    const Durchgang ef80 = DurchgangNachProfil("EF80");
    // Stop here if the profile is missing: a model without known pins joins all of them, and the
    // rows below would then measure something else.
    ASSERT_TRUE(ef80.bekannt());
    // Each row owns its tube by value, so a fault switched in one row cannot reach another. The
    // expected byte is 1 when the anode rail (32) and the G2 rail (16) meet in one net, or when
    // heater voltage reaches the anode rail. In "filament F1-F2" pin 4 brings 16, pin 5 brings 32
    // and the filament joins them. In "ECC83 one half open" system 2 still joins pins 4 and 5, so
    // the byte stays 1.
    struct Fall {
        const char *was;
        Durchgang d;
        Masken masken;
        bool heizt;
        int erwartet;
    } faelle[] = {
        {"filament F1-F2", ef80, {{4, 16}, {5, 32}}, false, 1},
        {"one pin alone", ef80, {{4, 32}}, false, 0},
        {"F1-F2 both on the anode rail", ef80, {{4, 32}, {5, 32}}, false, 0},
        {"filament to ground and heater rail", ef80, {{4, 2}, {5, 8}}, false, 0},
        {"open heater", mit("EF80", {"heater open"}), {{4, 16}, {5, 32}}, false, 0},
        {"heater mended", mit("EF80", {"heater open 1", "heater ok 1"}), {{4, 16}, {5, 32}}, false, 1},
        {"shield on two pins", ef80, {{3, 16}, {6, 32}}, false, 1},
        {"anode against the rest", ef80, {{7, 16}, {1, 32}, {2, 32}, {3, 32}, {6, 32}, {8, 32}, {9, 32}}, false, 0},
        {"short 2 7", mit("EF80", {"short 2 7"}), {{7, 16}, {2, 32}}, false, 1},
        {"short removed", mit("EF80", {"short 2 7", "short off"}), {{7, 16}, {2, 32}}, false, 0},
        {"hot short, heater hot", mit("EF80", {"hotshort 2"}), {{4, 2}, {5, 8}, {2, 32}}, true, 1},
        {"hot short, heater cold", mit("EF80", {"hotshort 2"}), {{4, 2}, {5, 8}, {2, 32}}, false, 0},
        {"hot short swapped heater", mit("EF80", {"hotshort 2"}), {{4, 8}, {5, 2}, {2, 32}}, true, 1},
        {"no tube", mit("EF80", {"pull"}), {{4, 16}, {5, 32}}, false, 0},
        {"tube back", mit("EF80", {"pull", "plug"}), {{4, 16}, {5, 32}}, false, 1},
        {"ECC83 heater shared", DurchgangNachProfil("ECC83"), {{4, 16}, {5, 32}}, false, 1},
        {"ECC83 one half open", mit("ECC83", {"heater open 1"}), {{4, 16}, {5, 32}}, false, 1},
        {"ECC83 open", mit("ECC83", {"heater open"}), {{4, 16}, {5, 32}}, false, 0},
        {"ECC83 anodes apart", DurchgangNachProfil("ECC83"), {{6, 16}, {1, 32}}, false, 0},
        {"ECC83 short 6 1", mit("ECC83", {"short 6 1"}), {{6, 16}, {1, 32}}, false, 1},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(byteVon(f.d, f.masken, f.heizt), f.erwartet) << f.was;
    // With the continuity tester off there is nothing to see.
    const Masken m{{4, 16}, {5, 32}};
    // These are the masks that gave 1 in the first row, so the 0 comes from the default rail state
    // alone.
    EXPECT_EQ(Durchgangsbyte(ef80, m.m, TesterSimulation::Schienenlage{}), 0);

    // A centre tap joins the filament; pins marked "IV" are not joined to each other.
    Durchgang d;
    // The position in the string is the pin number: the filament takes pins 1 to 3, and the two
    // "IV" pins are 4 and 5.
    d.systeme = {PinFunktionenAus("F1|FM|F2|IV|IV")};
    EXPECT_EQ(byteVon(d, {{2, 32}, {3, 16}}), 1);
    EXPECT_EQ(byteVon(d, {{4, 32}, {5, 16}}), 0);
}

TEST(Durchgangsmodell, SchienenUndPfadeInEinemNetz)
{
    using TesterSimulation::Schienenlage;
    // Here the heater voltage itself decides whether the tube is heated: 0.0 is cold, anything
    // above is hot. That lets a row try a low voltage such as 2.5 V, which byteVon cannot.
    const auto byteMit = [](const Durchgang &d, const Masken &m, double heizspannung, bool g3Ein = false) {
        Schienenlage lage;
        lage.pruefer = true;
        lage.heizt = heizspannung > 0.0;
        lage.heizspannung = heizspannung;
        lage.g3Ein = g3Ein;
        return Durchgangsbyte(d, m.m, lage);
    };
    // With the tube pulled no pin is joined to another, so a result of 1 can only come from relays
    // that put several rails on one pin.
    const Durchgang leer = mit("EF80", {"pull"});
    const Durchgang ef80 = DurchgangNachProfil("EF80");
    // A model without any systems has unknown pins. It counts as one net over all pins, which is
    // why masks on pins 1 and 2 already give 1.
    const Durchgang unbekannt;
    struct Fall {
        const char *was;
        // A reference is enough even for the row that calls mit() in place: brace initialisation
        // of the aggregate keeps that temporary alive as long as the array. A constructor in Fall
        // would end this and leave the reference dangling.
        const Durchgang &d;
        Masken masken;
        double heizspannung;
        bool g3Ein;
        int erwartet;
    } faelle[] = {
        // The rails alone (empty socket).
        {"A and G2 on one pin", leer, {{1, 48}}, 0.0, false, 1},
        {"A and G2 on two pins", leer, {{1, 32}, {2, 16}}, 0.0, false, 0},
        {"G1 with them", leer, {{1, 49}}, 0.0, false, 0},
        {"ground with them", leer, {{1, 50}}, 0.0, false, 0},
        {"G3 card off", leer, {{1, 52}}, 0.0, false, 1},
        {"G3 card on", leer, {{1, 52}}, 0.0, true, 0},
        {"A alone", leer, {{1, 32}}, 0.0, false, 0},
        {"A and ground", leer, {{1, 34}}, 0.0, false, 0},
        {"A and heater at 5 V", leer, {{1, 40}}, 5.0, false, 1},
        {"A and heater at 2.5 V", leer, {{1, 40}}, 2.5, false, 0},
        {"A, heater and ground at 5 V", leer, {{1, 42}}, 5.0, false, 1},
        // Rails and the tube's paths in one net.
        {"filament joins A and G2", ef80, {{4, 32}, {5, 16}}, 0.0, false, 1},
        {"ground on the filament", ef80, {{4, 34}, {5, 16}}, 0.0, false, 0},
        {"ground on a pin apart", ef80, {{4, 32}, {5, 16}, {1, 2}}, 0.0, false, 1},
        {"hot short at 2.5 V", mit("EF80", {"hotshort 2"}), {{4, 2}, {5, 8}, {2, 32}}, 2.5, false, 0},
        {"unknown pins: all joined", unbekannt, {{1, 32}, {2, 16}}, 0.0, false, 1},
        {"unknown pins: G1 holds them", unbekannt, {{1, 32}, {2, 16}, {3, 1}}, 0.0, false, 0},
        {"unknown pins, nothing switched", unbekannt, {}, 0.0, false, 0},
    };
    // The rows show what holds the net down: G1 or ground on it gives 0, and so does G3, but only
    // with its card on. Ground on another pin changes nothing. Heater voltage outweighs ground:
    // mask 42 (32 + 8 + 2) gives 1 at 5 V, while mask 40 gives 0 at 2.5 V.
    for (const Fall &f : faelle)
        EXPECT_EQ(byteMit(f.d, f.masken, f.heizspannung, f.g3Ein), f.erwartet) << f.was;
}

TEST(Durchgangsmodell, Schalterzeilen)
{
    const Durchgang leer = DurchgangNachProfil("EF80");
    // Systems run from 1 to 3 and pins from 1 to 10, so 0, 4, 11 and 12 are refused. So are
    // missing arguments, trailing characters as in "2x", and electrode names in place of pin
    // numbers.
    for (const char *falsch : {"heater", "heater broken", "heater open 4", "heater open 0", "short 2", "short 0 7",
                               "short 2 11", "short 2x 7", "short A G2", "hotshort", "hotshort 12", "emission 50"}) {
        // A fresh copy for each line, so that the checks below show what this line alone left
        // behind. A refused line must change nothing, not even in part.
        Durchgang d = leer;
        EXPECT_FALSE(DurchgangSchalten(d, falsch)) << falsch;
        EXPECT_EQ(d.schluesse.size(), 0u) << falsch;
        EXPECT_EQ(d.heissSchluesse.size(), 0u) << falsch;
        EXPECT_FALSE(d.heizungOffen[0] || d.heizungOffen[1] || d.heizungOffen[2]) << falsch;
    }
    Durchgang d = leer;
    // The line counts systems from 1 and the array from 0: "heater open 2" sets index 1 and leaves
    // index 0 alone.
    EXPECT_TRUE(DurchgangSchalten(d, "heater open 2"));
    EXPECT_FALSE(d.heizungOffen[0]);
    EXPECT_TRUE(d.heizungOffen[1]);
    EXPECT_TRUE(DurchgangSchalten(d, "hotshort 3"));
    EXPECT_TRUE(DurchgangSchalten(d, "hotshort off"));
    EXPECT_TRUE(d.heissSchluesse.empty());
    // The sample table's form: empty pins keep their place.
    const auto f = PinFunktionenAus("|||F1|F2|A|G1|K|");
    // Index 3 is pin 4. The string ends after nine places, yet index 9 (pin 10) can still be read
    // and is empty.
    EXPECT_EQ(f[3], "F1");
    EXPECT_EQ(f[7], "K");
    EXPECT_EQ(f[9], "");
    // An unknown type name gives a model that reports itself as unknown instead of failing.
    EXPECT_FALSE(DurchgangNachProfil("XYZ").bekannt());
}
