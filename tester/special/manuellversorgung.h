#pragma once
// The supplies of the manual modes without a window: each supply's card (its version, its
// 12-bit range settings and the 8-bit full scales), the slider span of a range, the settle
// countdown and the sending of one slider position, and the relay steps that both manual
// windows send alike at their start. Supplies by index: heater, anode, G1, G2, G3
// (Manuell::kH ... kG3); the window with series resistor uses the first three.
#include "tester/special/manuell.h"

struct KartenBereich;

namespace Manuell {

// The card version of a supply and whether it is a 12-bit card.
double KartenVersion(int kanal);
bool ZwoelfBit(int kanal);
// The 12-bit range settings of a supply's card.
const KartenBereich &Karte(int kanal);
// Full scale of a range (V): a 12-bit card's high or low maximum; an 8-bit card's range
// voltage (G2 and G3 have one range).
double Bereichsmaximum(int kanal, bool hoch);
// Slider maximum of a 12-bit range as the card gives it: maximum code - offset + 1 (may
// be below 1 when the range settings are missing).
int SpanneZwoelfBit(int kanal, bool hoch);
// Slider maximum of a range: 256 on an 8-bit card, the 12-bit span (at least 1) otherwise.
int Spanne(int kanal, bool hoch);
// Reloads the supply's settle countdown after a change of its value.
void Nachladen(int kanal);
// Sends a supply's value for slider position stellung: a 12-bit card its code (the heater
// through the last-code record), an 8-bit card position - 1, one step up with aufrunden.
// True when the tester confirmed it, or in test mode (where nothing is sent).
bool WertSenden(int kanal, int stellung, bool aufrunden);
// The range relays of heater, anode and G1 (the 12-bit anode and G1 cards need none) and
// the outputs of heater, anode and G1; the heater range flag follows.
void BereichsRelaisSenden(unsigned char heizungHoch, unsigned char anodeHoch, unsigned char g1Hoch);
// The anode-raise relay: on with the raised range chosen and a raise voltage present,
// otherwise off; the active raise value follows.
void ErhoehungsRelaisSenden(bool erhoehtGewaehlt);

} // namespace Manuell
