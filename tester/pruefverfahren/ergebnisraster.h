#pragma once
// The static result grid grdEmission (one column per system, one row per quantity); its
// judging by the traffic-light thresholds is tester/ampel/ampel.h.
#include "tester/ampel/ampel.h"

#include <QString>

class StringGrid;

// Rows of the result grid.
namespace Ergebniszeile {
constexpr int kArt = 1;
constexpr int kSollIa = 2;
constexpr int kIa = 3;
constexpr int kIaProzent = 4;
constexpr int kSollIg2 = 5;
constexpr int kIg2 = 6;
constexpr int kIg2Prozent = 7;
constexpr int kS = 8;
constexpr int kDeltaUg1 = 9;
constexpr int kIaPlus = 10;
constexpr int kIaMinus = 11;
constexpr int kMu = 12;
constexpr int kDAnode = 13;
constexpr int kIaAnode = 14;
constexpr int kUaAnode = 15;
constexpr int kDG2 = 16;
constexpr int kIaG2 = 17;
constexpr int kUg2G2 = 18;
constexpr int kRi = 19;
constexpr int kIg = 20;
constexpr int kAnzahl = 21; // rows 0..20; rows 0 and 1 are fixed
} // namespace Ergebniszeile

// The labels of column 0 (rows 1 to 20).
void EmissionBezeichnen(StringGrid &grid);
// Empties the non-fixed cells and row 1 of the system columns; labels and headers stay.
void EmissionLoeschen(StringGrid &grid);
