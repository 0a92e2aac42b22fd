#pragma once
// The curve set: the measured characteristic curves of the tester program, three tables of
// doubles indexed by curve kind (0 G1, 1 A, 2 G2 curve), system (1..3; 0 never filled),
// curve number (1..3; 0 the planned sweep row of the anode-current table) and point
// (0..40). One instance per run; tests reset it.
#include <array>

namespace Kurven {
constexpr int kArten = 3;
constexpr int kSysteme = 4;
constexpr int kKurven = 4;
constexpr int kPunkte = 41;
constexpr int kWerte = kArten * kSysteme * kKurven * kPunkte; // 1968
// -99 marks a current without value.
constexpr double kLeer = -99.0;

// Flat index of a table entry: kind x 656 + system x 164 + curve x 41 + point.
constexpr int index(int art, int system, int kurve, int punkt)
{
    return art * kSysteme * kKurven * kPunkte + system * kKurven * kPunkte + kurve * kPunkte + punkt;
}
} // namespace Kurven

struct Kurvensatz {
    std::array<double, Kurven::kWerte> ia{};   // anode current (mA); curve 0: planned sweep (V)
    std::array<double, Kurven::kWerte> ig2{};  // G2 current (mA)
    std::array<double, Kurven::kWerte> u{};    // set voltage of the swept electrode (V)
    unsigned char wechselspannungsSimulation = 0; // AC simulation flag
    unsigned char neuZeichnen = 0;             // curve redraw flag (a stored curve is drawn)

    Kurvensatz() { leeren(); }
    // Every current -99, every voltage 0 (start-up, "neu", before a load).
    void leeren();
};

Kurvensatz &kurvensatz();
void kurvensatzZuruecksetzen();
