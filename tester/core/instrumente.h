#pragma once
// What the main window's eight instruments are called and how far their scales reach:
// captions from the rail labels of the loaded system type, grey for the cards the tube
// does not use, maxima from the measuring full scales. Plain logic; the main window
// applies the result to its instruments.
#include <QString>

class StringGrid;

struct InstrumentBeschriftung {
    QString caption;
    bool aktiv = false;   // pale yellow when in use, grey otherwise
};

struct InstrumentenNamen {
    // In the order of the instruments: Uh, Ih, Ua, Ia, Ug2, Ig2, Ug1, Ug3.
    InstrumentBeschriftung instrument[8];
    // Electrode labels of the manual-operation window.
    QString manH, manA, manG1, manG2, manG3;
};

// Names the instruments from the rail label table (row of the current system type;
// columns 2 heater, 3 anode, 4 G1, 5 G2, 6 G3). Sets the G3-positive flag of the link.
InstrumentenNamen InstrumenteBenennen(const StringGrid &nameSchiene);

struct InstrumentenMaxima {
    // In the order of the instruments; Uh keeps its fixed 120.
    double maximum[8] = {120, 4000, 300, 250, 300, 50, 50, 50};
    bool anodeNachregelnVerbergen = false;
    bool g2NachregelnVerbergen = false;
};
InstrumentenMaxima InstrumenteBereicheBerechnen();

// Colours of the instruments.
inline constexpr int kInstrumentAktiv[3] = {254, 252, 216};
inline constexpr int kInstrumentGrau[3] = {128, 128, 128};
