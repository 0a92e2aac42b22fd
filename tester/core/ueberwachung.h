#pragma once
// Live values and supply supervision: the test-mode simulation of the measured values,
// the heat-sink, short-circuit, over-voltage, G1 under-voltage and current checks, and
// the settle countdowns. Plain logic on the link state (verbindung()), the tube data
// (roehre()) and the device settings (geraet()); the main window's timers call it and
// show what it leaves in the state.
#include <QString>
#include <functional>

struct UeberwachungsZustand {
    // Fault latches of heater, anode and G2; each lights its LED (ledStrombegrenzung...).
    unsigned char stoerungH = 0;
    unsigned char stoerungA = 0;
    unsigned char stoerungG2 = 0;
    double letzteTemperatur = 0.0;

    // Switches of the test procedures and windows.
    unsigned char messungLaeuft = 0;          // a test has its voltages applied
    unsigned char ueberspannungAktiv = 0;     // over-voltage checks on
    unsigned char stromUeberwachung = 0;      // current checks on
    unsigned char temperaturUeberwachung = 0; // set by the start-up
    unsigned char kennlinieLaeuft = 0;        // curve recording runs
    unsigned char iaProzentFreigabe = 1;      // Ia-percent instrument enabled
    unsigned char ledStromueberwachung = 0;   // shown by ledStromueberwachung

    // Abort limits of the running test: heater current (A), anode and G2 current (mA),
    // cathode factor (1.0, or 2.0 for stabilisers and small diodes).
    double grenzeIh = 0.0;
    double grenzeIa = 0.0;
    double grenzeIg2 = 0.0;
    double kathodenFaktor = 1.0;

    // Options of the socket wiring and the manual windows the instrument naming reads.
    unsigned char vorwiderstandFenster = 0;   // the series-resistor window is open

    // Live-value timer: flashes the link LEDs for at most a quarter of a second.
    int ledTakt = 1;
};

UeberwachungsZustand &ueberwachung();
void ueberwachungZuruecksetzen();

// Where supervision writes its log lines: fehler = set the error style first.
using UeberwachungsAusgabe = std::function<void(bool fehler, const QString &zeile)>;

// True when the heater is fed from outside (treatment 3, or 2 with an AC heater kind).
bool HeizungExtern();

// Test mode: the measured values from the tube data and the applied voltages. The
// typical Ua, Ug1 and Ug2 are the tube-data grid's rows 23..25 of the current system.
void MesswerteSimulieren(double typUa, double typUg1, double typUg2);
// Test mode with no measurement running: every measured value 0.
void MesswerteSimuliertNullen();
// Test mode: the heat-sink temperature the simulation shows.
void TemperaturSimulieren();

// Heat-sink temperature check. Sets the abort code at the limit; returns the fan
// command's value (0 off, 1 on) to send, or -1 when none is due.
int TemperaturPruefen();

// The supply checks of one tick with a tester connected, in their order.
void StrombegrenzungPruefen(const UeberwachungsAusgabe &aus);
void UeberspannungPruefen(const UeberwachungsAusgabe &aus);
void G1UnterspannungPruefen(const UeberwachungsAusgabe &aus);
void StromUeberwachen(const UeberwachungsAusgabe &aus);
// True while the G2 current check waits for the moment of an anode range change to pass
// (the anode went through 0 with G2 on): until the G2 current is within its limit again,
// at most for the anode's settle countdown; then the wait is cleared.
bool AnodenumschaltungHaeltG2();
void VersorgungUeberwachen(const UeberwachungsAusgabe &aus);

// One step of the settle countdowns (every 100 ms); none while a command waits for its echo.
void EinschwingZaehlerTakt();

// The derived values of the extended display.
struct ErweiterteWerte {
    bool iaProzentAktiv = false;
    double iaProzent = 0.0;
    double ik = 0.0, pa = 0.0, pg2 = 0.0, ph = 0.0;
};
ErweiterteWerte ErweiterteWerteBerechnen();
