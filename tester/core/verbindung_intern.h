#pragma once
// Write access to the link state, for the core alone: every other part of the program
// reads it through verbindung() and changes it through the functions of verbindung.h, so
// that a write from a window does not compile. The tests include this to set up states;
// the layer check refuses it anywhere else.
#include "tester/core/verbindung.h"

VerbindungsZustand &verbindungIntern();
// No hooks registered (the link's own fallbacks); verbindungZuruecksetzen does this too.
void verbindungsHooksZuruecksetzen();
