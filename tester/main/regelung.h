#pragma once
// Supply regulation: one converter step up or down per tick of the 300 ms timer keeps
// heater, anode and G2 at their nominal values while a test runs, and switches the
// heater from voltage to current regulation. Plain logic; the main window's Timer2
// calls it and shows the LEDs it leaves in the state.
#include "tester/main/ueberwachung.h"

struct RegelZustand {
    // Enable flags: 1 lets the timer correct that supply.
    int regelungH = 0;
    int regelungA = 0;
    int regelungG2 = 0;
    int umgeschaltetStrom = 0;        // latch: switched over to heater-current regulation
    int stromPhase = 0;               // copy of the latch made at every tick
    int umschaltTimer = 0;            // ms
    double vorherigerHeizstrom = 100000.0; // mA
    unsigned char heizungStabil = 0;
    int zeitSeitSchritt = 0;          // ms since the last 12-bit step
    int aufwaermSekunden = 0;         // counted by the warm-up window

    // Last converter values and ranges as the switching actions left them.
    int letzterH16 = 0;               // 16-bit heater value (signed)
    int letzterH8 = 0;                // 8-bit values 0..255
    int letzterA8 = 0;
    int letzterG28 = 0;
    int heizBereichHi = 0;            // 1 = heater Hi range
    double g1Anzeigeoffset = 0.0;     // V

    // The "nachregeln" LEDs.
    bool ledHeizung = false;
    bool ledAnode = false;
    bool ledG2 = false;
};

RegelZustand &regelung();
void regelungZuruecksetzen();

// Interval of the regulation timer (ms).
constexpr int kRegelIntervallMs = 300;

// Sends one regulation command; tests and the window replace it (default MidiSenden
// and MidiSenden16Bit).
struct RegelBefehle {
    std::function<int(int, int)> senden;
    std::function<int(int, int)> senden16;
};

// The regulation part of one tick; the regulation choice is verbindung().stromregelung
// (rbnStromregelung selected). Log lines go out without a style.
void RegelungTakt(const UeberwachungsAusgabe &aus, const RegelBefehle &befehle = {});
