#pragma once
// Supply regulation: one converter step up or down per tick of the 300 ms timer keeps
// heater, anode and G2 at their nominal values while a test runs, and switches the
// heater from voltage to current regulation. Plain logic; the main window's Timer2
// calls it and shows the LEDs it leaves in the state.
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"

struct RegelZustand {
    // The regulation flags, the state of the heater regulation and the last converter
    // values are the switching's (schaltung()): the actions set them, the timer reads them.
    int aufwaermSekunden = 0;         // counted by the warm-up window

    // The "nachregeln" LEDs.
    bool ledHeizung = false;
    bool ledAnode = false;
    bool ledG2 = false;
};

RegelZustand &regelung();
void regelungZuruecksetzen();

// Interval of the regulation timer (ms).
constexpr int kRegelIntervallMs = 300;

// Sends one regulation command and answers 0 only when the tester confirmed it; tests
// replace them (default MidiSendenBestaetigt and MidiSenden16Bit). A step is stored as the
// converter value only when confirmed; a refused step is tried again at the next tick
// from the value the tester holds.
struct RegelBefehle {
    BestaetigtSenden senden;
    BestaetigtSenden senden16;
};

// The regulation part of one tick; the regulation choice is verbindung().stromregelung
// (rbnStromregelung selected). Log lines go out without a style.
void RegelungTakt(const UeberwachungsAusgabe &aus, const RegelBefehle &befehle = {});
