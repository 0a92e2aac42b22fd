#pragma once
// What the tester's continuity tester sees of the tube in the socket: conducting paths
// between the socket pins. The filament of a system joins its "F1", "F2" and "FM" pins,
// pins that carry the same electrode of one system are joined, and faults add shorts
// between two pins, a pin that touches the filament only while the heater is hot, open
// heaters and a pulled tube. The continuity byte (channel 11) is 1 while the tester is
// switched on and a path joins a pin on the anode-card rail (32) with a pin on another
// rail (16, 2 or 8).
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

    bool bekannt() const { return !systeme.empty(); }
};

// The sample table's form of a system's pins, "K|G1|S|F1|F2|S|A|G2|G3".
PinFunktionen PinFunktionenAus(const std::string &liste);

// The pin layout of a tube by name ("EF80", "ECC83"); unknown names give none.
Durchgang DurchgangNachProfil(const std::string &name);

// The continuity byte for the rail masks of pins 1..10, with the continuity tester on or
// off and the heater with or without voltage.
int Durchgangsbyte(const Durchgang &d, const int (&masken)[10], bool pruefer, bool heizt);

// One switch line of the simulator: "heater open|ok [S]", "short P Q" (pins), "short off"
// (removes the pin shorts), "hotshort P", "hotshort off", "pull", "plug". False when the line is none of
// these or its values are out of range (nothing changes then).
bool DurchgangSchalten(Durchgang &d, const std::string &zeile);

} // namespace TesterSimulation
