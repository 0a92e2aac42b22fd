#pragma once
// The layout of the curve tables: the curve set (tester/curves/kurvensatz.h) holds them
// and the measured-data file stores them in this order, so the file's reader needs the
// layout without the curve set. For each system 1..3, up to three curves of each kind
// (0 G1 curves Ia over Ug1, 1 A curves Ia over Ua, 2 G2 curves Ia over Ug2), 41 points.
namespace Kurven {
constexpr int kArten = 3;    // 0 G1 curves, 1 A curves, 2 G2 curves
constexpr int kSysteme = 4;  // 1..3 (0 is never filled)
constexpr int kKurven = 4;   // 1..3 (0 the planned sweep row)
constexpr int kPunkte = 41;
constexpr int kWerte = kArten * kSysteme * kKurven * kPunkte; // 1968
constexpr int kG1 = 0, kA = 1, kG2 = 2;
// A current that was never measured (cleared, or a point the sweep skipped).
constexpr double kLeer = -99.0;

// Flat index of a value, kind-major: the order the measured-data file stores.
constexpr int index(int art, int system, int kurve, int punkt)
{
    return art * 656 + system * 164 + kurve * 41 + punkt;
}
} // namespace Kurven
