#pragma once
// The tube data of the current system: the values of the loaded tube type that tests,
// switching, supervision and regulation read. The tube-data grid's column of the current
// system is copied here by TfrmHaupt::GridToGlobalExecute; the loader sets the heater
// values, the plausibility check its flags.
#include <QString>

struct RoehrenDaten {
    int aktuellesSystem = 1;            // 1..3; 4 after operations that walk all systems
    unsigned char systemGewaehlt[3] = {1, 1, 1}; // check boxes chkSystemA..C
    QString systemart;                  // row 1 of the current system's column
    int systemartZeile = 1;             // row of the system type in the system-type tables

    // Nominal values of the current system (V, mA).
    double ua = 0.0;
    double ug1 = 0.0;                   // negative as in the grid
    double ug2 = 0.0;
    double ug3 = 0.0;
    double ia = 0.0;
    double ig2 = 0.0;
    double ikMax = 0.0;
    double uaMax = 0.0;
    double wechselHeizungOffset = 0.0;  // AC-heating offset (V)

    // Heater of the tube (one for all systems).
    double uh = 0.0;                    // V
    double ih = 0.0;                    // A
    QString heizart;                    // "indirekt", "direkt", "~direkt" or "keine"
    QString heizbereich;                // heater-range entry of the record: "hi", "lo" or other

    // Results of the plausibility check.
    unsigned char pruefErgebnis = 0;
    unsigned char hatG1 = 0, hatG2 = 0, hatG3 = 0, hatG4 = 0, hatG5 = 0, hatK = 0, hatL = 0;
    unsigned char heizungMoeglich = 0;
};

RoehrenDaten &roehre();
void roehreZuruecksetzen();
