#pragma once
// Recording characteristic curves: the run behind "&Kennlinien" (every system of the
// loaded tube: wiring, heater, supplies, warm-up, then up to three G1 curves and three
// output curves, switched off at every end) and the sweep of one curve (step the swept
// electrode through the planned voltages, measure, store into the curve set, draw into
// the current series). Both are plain classes over the main window's PruefUmgebung and
// KennlinienUmgebung.
#include "tester/pruefverfahren/messlauf.h"

#include <array>

class PruefUmgebung;
class KennlinienUmgebung;

// The 41 planned voltages of a G1 sweep from start down to ende (s - k * d by repeated
// subtraction of d = (s - e) / 40, each rounded to two decimals); an end above 0 or below
// the start counts as 0.
std::array<double, 41> G1SweepPlanen(double start, double ende);
// The 41 planned voltages of an output sweep from start up to ende (repeated addition,
// two decimals, the last point the end itself); a start below 0 or above the end counts 0.
std::array<double, 41> AusgangsSweepPlanen(double start, double ende);
// Steps of four: points 1-3 take point 4's voltage, 5-7 point 8's, ..., 37-39 point 40's.
void KurveGlaetten(std::array<double, 41> &punkte);
// The same on the planned sweep row of the current kind and system of the curve set.
void KennlinieGlaetten();
// Waits ms in steps of 10 ms (fewer than 10 ms: no wait); false as soon as the abort code
// is negative after a step.
bool WartenMitAbbruch(int ms);

// One curve: the current kind, system and curve number of the curve set, into its current
// series. With the redraw flag set it only draws the stored curve.
class KennlinienSweep {
public:
    KennlinienSweep(PruefUmgebung &u, KennlinienUmgebung &k);
    void ausfuehren();

private:
    PruefUmgebung &u;
    KennlinienUmgebung &k;
};

// The whole run of "&Kennlinien", in the frame the measuring runs share.
class KennlinienAufnahme : public MessLauf {
public:
    KennlinienAufnahme(PruefUmgebung &u, KennlinienUmgebung &k);
    void ausfuehren();

private:
    bool starten() override;
    void system(int n) override;
    void normalesEnde() override {}
    void ende() override;
    void g1Kennlinien(int n);
    void ausgangsKennlinien(int n);
    void acSimulation(int art);
    bool tracerSchritt(bool g1Teil);

    // A wait after which the abort code is set back to 0: an operator's STOP in it ends
    // the run first.
    void wartenUndPruefen(int ms);
    // Abort code -3 while switching on: the error line, regulated off, all off, stop.
    void ueberstromGeregelt(int text, const char *marke);
    bool erlaubt(int spalte) const;
    double zahl(int spalte, int zeile) const;

    KennlinienUmgebung &k;
    bool m_schleifeVerlassen = false; // the remaining systems are passed over
    int m_f1 = 0, m_f2 = 0;           // pin indices of the last "F1" and "F2" found
};
