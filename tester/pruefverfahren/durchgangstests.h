#pragma once
// The tests with the tester's continuity tester: the heater continuity test, the cold
// short test (heater and every electrode against the rest, then system against system)
// and the warm short test (every electrode pin against the heated filament, once with
// the heater pins swapped). They wire pins to rails with the pin-relay commands, switch
// the continuity tester on (21, 1) and read the continuity byte of channel 11; each ends
// with the tester switched off.
#include <QStringList>

class PruefUmgebung;

namespace Abbruch {
constexpr int kKeinDurchgang = -20;      // a measured heater has no continuity
constexpr int kSchlussImSystem = -30;    // a short within a system
constexpr int kSchlussSystem12 = -31;
constexpr int kSchlussSystem13 = -32;
constexpr int kSchlussSystem23 = -33;
} // namespace Abbruch

// Rail masks of the pin-relay commands.
namespace Schiene {
constexpr int kFrei = 0;
constexpr int kMasse = 2;
constexpr int kHeizung = 8;
constexpr int kG2 = 16;
constexpr int kAnode = 32;
} // namespace Schiene

// The electrodes the short tests look at, in their order.
const QStringList &KurzschlussElektroden();

// "&Fadentest": the heater of every system between its "F1" and "F2" pins. The abort
// code is -20 when a measured heater had no continuity, 0 when all measured heaters
// conduct, unchanged when none was measured.
void Fadentest(PruefUmgebung &u);
// "Kurzschluss&test": the cold tube; abort codes -30 to -33 for the shorts found.
void KurzschlusstestKalt(PruefUmgebung &u);
// "Kurzschl. warm": the heated tube, with the warm-up window.
void KurzschlusstestWarm(PruefUmgebung &u);
