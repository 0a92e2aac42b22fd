#pragma once
// What a supply card is, from the device settings: from card version 9 on a card has a
// 12-bit converter (driven by the 16-bit commands) with the ranges of its range settings;
// older cards have an 8-bit converter with the fixed range maxima of the settings. Every
// place that needs a card's resolution, the full scale of a range or the converter value of
// a voltage asks here.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/versorgung.h"

namespace Versorgungskarte {

// The supplies in the order the program counts them everywhere (heater, anode, G1, G2, G3).
enum Karte : int { kHeizung = 0, kAnode = 1, kG1 = 2, kG2 = 3, kG3 = 4 };

// The rule itself: a card of this version has the 12-bit converter.
bool IstZwoelfBit(double kartenVersion);

// The card version of a supply as the device settings hold it.
double Version(Karte k);
bool ZwoelfBit(Karte k);
// The range settings of a 12-bit card.
const KartenBereich &Bereich(Karte k);
// The highest converter value of the card: 4095 or 255.
int WandlerMaximum(Karte k);
// The full scale (V) of a range of the supply: the 12-bit card's Hi or Lo maximum, or the
// 8-bit range maximum (G2 and G3 have a single range).
double Vollausschlag(Karte k, bool hoch);
// The converter value for a voltage in a range: the 12-bit rule (heater, anode and G2 never
// below their zero) or the 8-bit rule over the range's full scale.
Wandlerwert WandlerwertFuer(Karte k, double spannung, bool hoch);

} // namespace Versorgungskarte
