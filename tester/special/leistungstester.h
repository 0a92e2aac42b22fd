#pragma once
// The power testers without their windows: which radio item a pin's role gives, and what
// each item switches on the pin (command value and the log line's two message texts).
#include <QString>

namespace Leistungstester {

// The radio item of a role: exact text, first match. Tester 1 has the items "+sonst.",
// "+G1", "aus", "0", "Heiz." (0-4), tester 2 "+", "aus", "0", "Heiz." (0-3).
int PunktAusRolle(const QString &rolle, bool zweiterTester);

// What one item does to its pin: the rail mask sent as (pin, maske) - below 0 nothing
// beyond the opening (pin, 0) of tester 2 - and the log line "vorn + pin + hinten".
struct PinSchaltung {
    int maske = 0;
    int textVorn = 0;
    int textHinten = 0;
};
PinSchaltung PinSchaltungFuer(int punkt, bool zweiterTester);
// The log line of one pin switching.
QString PinZeile(const PinSchaltung &s, int pin);

// The test voltage of tester 2 (V) and its meter's maximum (µA) by the group's item.
struct Pruefspannung {
    double volt = 150.0;
    int meterMaximum = 650;
};
Pruefspannung PruefspannungFuer(int punkt);

// The limit checks of tester 1's 50-ms tick, in their order: the message text that stops
// the run, 0 while everything is within bounds. iaVoll / ig2Voll are the anode and G2
// current full scales (mA).
int GrenzenPruefen(double ia, double ig2, double iaVoll, double ig2Voll, bool ueberstrom);

} // namespace Leistungstester
