#pragma once
// The checks every test that drives the supplies shares: no voltage before switching on,
// the abort limits of the current supervision, the abort code after each wait, the
// further-system and different-heater checks of multi-system tubes, and the check for a
// short between anode and screen grid.
class PruefUmgebung;

// True when a voltage is measured before anything is switched on; the tester is then
// switched off and the caller must not start.
bool SpannungVorEinschaltenPruefen(PruefUmgebung &u);
// The heater, anode and G2 abort limits of the current system (logged) and the scales of
// the extended display.
void AbbruchgrenzenSetzen(PruefUmgebung &u);
// 1 when the test must stop: an operator abort, heat-sink temperature, a failed link or a
// processor restart; the tester has then been switched off (all-off sent). 0 otherwise,
// also for the codes the caller checks itself (-2, -3, -4, -9).
int AbbruchStatusPruefen(PruefUmgebung &u);
// pruefung().weiteresSystem: a selected system from the current one on follows.
void PruefenObWeiteresSystemZuPruefen(PruefUmgebung &u);
// pruefung().unterschiedlicherFaden: systems 1 and 2 differ at a heater pin of system 1.
void PruefenObUnterschiedlicherFaden(PruefUmgebung &u);
// pruefung().kurzschlussAG2 and, on a short, the abort code -3. Nothing in test mode or
// for a system without G2.
void PruefenObKurzschlussA_G2(PruefUmgebung &u);
