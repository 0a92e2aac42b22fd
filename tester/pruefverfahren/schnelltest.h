#pragma once
// The quick test: per selected system the emission at the operating point after a
// warm-up, optionally the transconductance and, in a batch, the Ug1 for the nominal anode
// current. Indirectly heated tubes of system 1 may be heated fast: the main window's timer
// tmrSchnelltestHeizung raises the heater voltage to 1.6 times its value until the anode
// current shows the cathode is warm, at most 30 s, and only while the warm-up window is
// open; the working nominal heater voltage is always restored.
#include "tester/pruefverfahren/messlauf.h"

class PruefUmgebung;

// The raised heater voltage of the fast heating for a nominal voltage uh (V) and the
// nominal heater current ih (A), held within the heater's range and the card's limits.
double SchnellheizSpannung(double uh, double ih);

class Schnelltest : private MessLauf {
public:
    explicit Schnelltest(PruefUmgebung &u);
    // The run (the handler of "Schnelltest"); the abort code tells how it ended.
    void ausfuehren();

private:
    bool starten() override;
    void system(int s) override;
    // schnell: fast heating is possible (system 1 in the low range up to the quick-start limit).
    void heizungEinschalten(int s, bool schnell);
    void schnellheizungBeenden();
    void heizergebnisse(int s);
    void normalesEnde() override;
    void ende() override;
    void statusPruefenVoll(); // abort check with a full switch-off first
};

// One tick of the fast-heating timer (every 500 ms while the timer runs).
void SchnellheizungTakt(PruefUmgebung &u);
