#pragma once
// What the tester's continuity tester sees: one net of the six rails and the ten socket
// pins. Each closed pin relay joins its pin to its rail; the tube in the socket joins pins
// by its conducting paths. The filament of a system joins its "F1", "F2" and "FM" pins,
// pins that carry the same electrode of one system are joined, and faults add shorts
// between two pins, a pin that touches the filament only while the heater is hot, open
// heaters and a pulled tube. A tube whose pin layout is unknown joins all its pins.
// The continuity byte (channel 11) is 1 while the tester is switched on and the anode
// rail meets the G2 rail with neither G1, ground nor the switched-on G3 among them, or
// meets the heater rail carrying 3 V or more.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace TesterSimulation {

// Pin functions of pins 1..10 of one system ("A", "K", "F1", ...; empty = no function).
using PinFunktionen = std::array<std::string, 10>;

struct Durchgang {
    std::vector<PinFunktionen> systeme;       // empty: no pin layout known
    std::array<bool, 3> heizungOffen{};      // the filament of system 1..3 is broken
    std::vector<std::pair<int, int>> schluesse; // shorts between two pins (1..10)
    std::vector<int> heissSchluesse;          // pins touching the filament while it has voltage
    bool gezogen = false;                     // no tube in the socket
    // The pin-connection model of a record (DurchgangAusDatensatz): the filament's cold
    // resistance F1-F2 (FM at half), explicit joins of pins, and the heater card's
    // circuit resistance. With it the heater current follows the pin relays and channel
    // 11 sees only the G2 and anode rails.
    bool stiftmodell = false;
    double kaltwiderstandOhm = 0.0;
    double kreiswiderstandOhm = 0.0;          // the test circuit's own resistance (option)
    std::vector<std::pair<int, int>> verbindungen; // explicit joins between two pins
    // The emission of the pin model: the nominal heater voltage (V; 0 = any voltage heats
    // fully) and whether the filament itself is the cathode.
    double nennUh = 0.0;
    bool direktGeheizt = false;

    bool bekannt() const { return !systeme.empty(); }
};

// The sample table's form of a system's pins, "K|G1|S|F1|F2|S|A|G2|G3".
PinFunktionen PinFunktionenAus(const std::string &liste);

// The pin layout of a tube by name ("EF80", "ECC83"); unknown names give none.
Durchgang DurchgangNachProfil(const std::string &name);

// The pin-connection model of a record: the pin texts of its systems (SA, SB, SC as in
// data/tabellen/roehren.txt, "-" or empty for none), heater voltage (V) and current (A),
// heating kind and cold resistance (field 113; 0 = not recorded, then V / A / 7, or / 3.5
// when directly heated).
Durchgang DurchgangAusDatensatz(const std::string &sa, const std::string &sb, const std::string &sc, double uh,
                                double ih, const std::string &heizart, double kaltOhm);

// The heater card's series resistance (Ohm).
constexpr double kHeizVorwiderstandOhm = 6.8;

// The heater current (mA) of the pin model at the card voltage u: u / (6.8 + circuit +
// path) between the pins on the heater rail (8) and those on ground (2); a pin on both
// (mask 10) shorts the card; no path, no current.
double HeizstromStiftmodell(const Durchgang &d, const int (&masken)[10], double u);

// The emission of the pin model: the currents (mA) out of the anode rail and the G2 rail.
// A system emits while its filament carries heater current (ih > 0), in proportion to its
// heater voltage up to the nominal one, times the tube's emission factor, and while its
// cathode is on ground (a directly heated system: a filament pin on ground). An electrode
// on the G2 or G3 cards (16, 20) sees ug2, one on the anode card (32) ua, one on ground 0 V.
// A floating control grid (mask 0) cuts the system's current; a floating screen grid lowers
// the currents of the electrodes behind it (G3, A). Alone at + with the rest grounded, G1
// draws the most, then G2, then G3 and A. The pins of one electrode act together; "S",
// "IV" and unknown names draw nothing.
struct Emissionsstroeme {
    double anode = 0.0, g2 = 0.0;
};
Emissionsstroeme EmissionStiftmodell(const Durchgang &d, const int (&masken)[10], double uh, double ih, double ua,
                                     double ug2, double emissionsfaktor);

// Rail bits of the pin relays' masks.
enum SchienenBit : int { kSchieneG1 = 1, kSchieneMasse = 2, kSchieneG3 = 4, kSchieneHeizung = 8, kSchieneG2 = 16, kSchieneAnode = 32 };

// How the rails stand while the continuity tester looks.
struct Schienenlage {
    bool pruefer = false;      // the continuity tester is on
    bool heizt = false;        // the filament is heated (a hot short touches it)
    double heizspannung = 0.0; // the true voltage on the heater rail
    bool g3Ein = false;        // the G3 card's output relay is on
};

// The continuity byte for the rail masks of pins 1..10 (the relays as they really stand).
int Durchgangsbyte(const Durchgang &d, const int (&masken)[10], const Schienenlage &lage);

// One switch line of the simulator: "heater open|ok [S]", "short P Q" (pins), "short off"
// (removes the pin shorts), "hotshort P", "hotshort off", "pull", "plug", and for the pin
// model "join P Q", "circuit OHM", "cold OHM". False when the line is none of
// these or its values are out of range (nothing changes then).
bool DurchgangSchalten(Durchgang &d, const std::string &zeile);

} // namespace TesterSimulation
