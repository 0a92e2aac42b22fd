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

    // Results of the plausibility check.
    unsigned char pruefErgebnis = 0;
    unsigned char hatG1 = 0, hatG2 = 0, hatG3 = 0, hatG4 = 0, hatG5 = 0, hatK = 0, hatL = 0;
    unsigned char heizungMoeglich = 0;

    // Tube-wide values of the loaded tube type.
    QString nameZuLaden;                // input of the loader; afterwards the stored name
    QString nameAngefragt;              // the name asked for; empty after a failed load
    unsigned char ladeStatus = 0;       // 0 found, 1 a check failed, 3 not found / not loaded
    QString sockelname;
    unsigned char compactron = 0;
    QString internetA, internetB;       // web links of the record
    QString bemerkungen;
    QString regenerierStromText = QStringLiteral("0");
    QString getestetText;
    QString heizbereich;                // "lo", "hi" or empty
    double heizstromAbbruch = 0.0;      // A
    double ustop[3] = {};               // anode-current abort value of systems 1..3 (mA; 0 = none)
    double g1KennlinieAb = 0.0;         // V, 0 or negative
    double ufk = 0.0, ufk2 = 0.0;
    QString sockelbildName;
    unsigned char sockelBatchAutostart = 0;
    double externG2Spannung = 0.0;
    int trackMaximum = 0;

    // Tube actions of the main window.
    unsigned char stapelLauf = 0;       // batch run, relay self test or calibration drive the window
    // The tube the batch job names and its soft-start option are batch job values
    // (pruefung().stapel.edtStapel_NextTubeData, chkStapelSoftstartstatusBeibehalten).
    QString einmalRoehre;               // one-shot tube name for the load button
    QString letzteSuche;                // text of the last quick search
    QString remarksLetzteRoehre;
    QString kurzsucheParameter[3];      // search field, search text, second field
    QString kurzsucheErgebnis;          // the chosen name; empty when cancelled
};

RoehrenDaten &roehre();
void roehreZuruecksetzen();
