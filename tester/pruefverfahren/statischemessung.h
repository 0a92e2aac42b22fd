#pragma once
// The static measurement: system by system it wires the socket, switches heater, G1, G3,
// anode and G2 to the operating point, waits in the warm-up window and measures the
// emission, the transconductance, the reach-through, the internal resistance, the grid
// current (vacuum), the cathode isolation and the reverse current of diodes, each where
// the test grid allows it. Every wait is followed by the abort checks; every way out
// switches the tester off (all-off sent) and unlocks the buttons.
#include "tester/pruefverfahren/messlauf.h"

#include <QString>

class PruefUmgebung;

// Significant-digit rounding of a grid current (µA).
double GitterstromRunden(double ig);
// Grid current (µA) from the anode currents without and with the grid resistor (mA)
// and the unrounded transconductance (mA/V); 0 without a transconductance.
double GitterstromBerechnen(double i0, double i1, double steilheit);
// The vacuum factor with its verdict as the vacuum memo shows them ("0,00000200; o.k. (<0,0001)").
QString VakuumfaktorText(double faktor);

// The operating point of system 2 of a cathode-resistor tube from system 1's currents.
struct Kathodenwiderstand {
    double uRk = 0.0;       // voltage across the resistor (V)
    double ug1 = 0.0;       // equivalent grid voltage Y (V, 0 or negative)
    double uaSystem2 = 0.0; // Runden1(Ua - URk)
};
Kathodenwiderstand KathodenwiderstandBerechnen(const QString &systemart, double ia, double ig2, double rkOhm,
                                               double ua, double ug1, double ug2, double ug1System2);

class StatischeMessung : private MessLauf {
public:
    explicit StatischeMessung(PruefUmgebung &u);
    // The whole run (the handler of "&statische Messung"); the outcome is the abort code,
    // the result grid, the memos and the static results.
    void ausfuehren();

private:
    // Frame of the run.
    bool starten() override;
    void system(int s) override;
    void normalesEnde() override;
    void ende() override;
    void stabiArbeitspunkt();
    void heizungsergebnisse();
    void messschritte();

    // Measuring steps.
    void kathodenwiderstandOderUg1Suche();
    void kathodenwiderstandMessen();
    void steilheitPositivesGitter();
    void durchgriffAnode();
    void innenwiderstand();
    void durchgriffG2();
    double ug1Nachstellen(double ia1, double ia2, bool anodeMitG2);
    void vakuum();
    void kathodenisolation();
    void sperrdiode();
    void vakuumZeilen();
    // The sound test of a batch run around the warm-up window (soundtest.cpp).
    void soundtestStarten();
    void soundtestBeenden();
    // Ug1 made faktor times as negative, not below the 12-bit G1 card's highest voltage.
    double soundtestUg1(double ug1, double faktor) const;

    bool stapelErlaubt(unsigned char option) const;

    // The two anode points of the reach-through step.
    double m_ia1 = 0.0, m_ua1 = 0.0, m_ia2 = 0.0, m_ua2 = 0.0;
    bool m_durchgriffAnode = false;
};
