#pragma once
// Program-wide state of the supply switching: the wiring options and flags, the range and
// raise memories, the last converter values and the regulation flags that the switching
// actions save, clear and restore. The set values themselves and the magic-eye and
// all-but-heater-off flags live with the tester link (verbindung()).
#include <cstdint>

struct SchaltZustand {
    // Socket wiring.
    unsigned char manuelleBeschaltung = 0; // set by windows around their own wiring
    int beschaltetePins = 10;              // pins handled by the wiring
    unsigned char pentodeMinus = 0;        // "Pentode -G3": a G3 pin goes to rail 5
    unsigned char tauscheG1G3 = 0;         // "G1<->G3": rails 3 and 5 swap

    // Heater.
    int heizbereichHi = 0;                 // heater range flag (1 Hi)
    std::int16_t letzterHeizwert16 = 0;    // last 16-bit heater converter value
    unsigned char letzterHeizwert8 = 0;    // last 8-bit heater converter value
    unsigned char softstartUnterdrueckt = 0;

    // Regulation enable flags (1 lets the regulation timer correct the supply) and the
    // state of the heater regulation that a heater switch-on starts afresh.
    int regelungH = 0;
    int regelungA = 0;
    int regelungG2 = 0;
    int aufStromGeschaltet = 0;            // latch: switched over to current regulation
    int stromRegelPhase = 0;
    int umschaltTimer = 0;                 // ms
    double vorherigerHeizstrom = 100000.0; // mA
    unsigned char heizungStabil = 0;
    int zeitSeit12BitSchritt = 0;          // ms

    // Grid and anode supplies.
    int anodenbereichHi = 0;               // anode range flag (1 Hi)
    int g1Bereichspeicher = 0;             // G1 range as last switched
    int letzterAnodenbereich = 0;
    int bereichsWechsel = 0;               // a range, the raise or the G1 relay changed
    int anodeUmgeschaltet = 0;             // the anode went through 0 for a range change
    unsigned char erhoehungUmgeschaltet = 0;
    int anodeBehalten = 0;                 // 1: a change to Hi does not zero the anode first
    double g1AnzeigeOffset = 0.0;
    unsigned char letzterG2Wert8 = 0;
    unsigned char letzterAnodenwert8 = 0;
    unsigned char ruhig = 0;               // the supply actions write no log line
};

SchaltZustand &schaltung();
void schaltungZuruecksetzen();
// The regulation of heater, anode and G2 off: nothing regulates on a tester whose run has
// ended (it would step the converters up again on a switched-off tester).
void RegelungenAus();
