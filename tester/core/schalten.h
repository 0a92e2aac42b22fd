#pragma once
// The switching actions of the tester: socket wiring, heater with soft start, the G1, G2,
// G3 and anode supplies, the regulated switch-off, all but heater off, the stabiliser
// ignition and the AC-heating offsets. They send through the tester link and keep their
// state in schaltung(), verbindung() and roehre(), and read the tube data and the socket's
// rail tables of the measurement model (messmodell()); what they show goes through
// SchaltUmgebung, which the main window fills (its TfrmHaupt::…Execute methods forward
// here with itself). A procedure, which holds no environment, names the action and
// Schalten runs it over the environment in force.
#include "tester/core/meldungen.h"

#include <QString>

#include <functional>

class SchaltUmgebung : public MeldungsLog {
public:
    // After the socket wiring: the measurement ID and the instrument names are shown.
    virtual void messungIdZeigen() = 0;
    virtual void instrumenteBezeichnen() = 0;
    // The operator's choice of a soft start of the heater.
    virtual bool softstartGewuenscht() = 0;
    // The soft-start display: opened with the heater voltage and the seconds per step,
    // advanced to step i of 100, closed (also twice).
    virtual void softstartZeigen(double heizspannung, double sekundenProSchritt) = 0;
    virtual void softstartFortschritt(int schritt) = 0;
    virtual void softstartSchliessen() = 0;
    // A stopped soft start hides the STOP button.
    virtual void stopVerbergen() = 0;
    // The ignition voltage of a stabiliser in the emission results of the system.
    virtual void zuendspannungZeigen(int system, const QString &text) = 0;
};

// Where subsystems find the switching environment: asked at every call, so it follows
// the main window as it comes and goes. An empty function removes it.
void SchaltUmgebungAnmelden(std::function<SchaltUmgebung *()> quelle);
// The environment in force; null when none is registered or the main window does not exist.
SchaltUmgebung *schaltUmgebung();

void SockelBelegungSchalten(SchaltUmgebung &su);
void HeizungEinschalten(SchaltUmgebung &su);
void G1SpannungEinschalten(SchaltUmgebung &su);
void G2SpannungEinschalten(SchaltUmgebung &su);
void G3SpannungEinschalten(SchaltUmgebung &su);
void AnodenspannungEinschalten(SchaltUmgebung &su);
// The regulated switch-off: cancels a send that still waits for its echo, ends the
// regulation, takes heater and G2, then the anode down to 0, drops the anode relay and takes
// out the anode raise card. It sends no all-off; the caller does.
struct GeregeltAbschaltenArt {
    // The vacuum resistor and the anode range go off before the anode relay.
    bool vakuumUndBereichAus = false;
    // The raise card is switched out only when it is switched in.
    bool erhoehungNurWennZugeschaltet = false;
};
void GeregeltAbschalten(SchaltUmgebung &su);
// The same for a caller without a switching environment (no log line then).
void GeregeltAbschalten(SchaltUmgebung *su, const GeregeltAbschaltenArt &art);
void AllesAusserHeizungAus(SchaltUmgebung &su);
void StabiZuenden(SchaltUmgebung &su);
void WechselspannungsheizungSimulieren(SchaltUmgebung &su);

// The switching actions by name, for whoever switches without holding an environment.
enum class Schaltaktion {
    SockelBelegung,                     // SockelBelegungSchalten
    Heizung,                            // HeizungEinschalten
    G1,                                 // G1SpannungEinschalten
    G2,                                 // G2SpannungEinschalten
    G3,                                 // G3SpannungEinschalten
    Anode,                              // AnodenspannungEinschalten
    GeregeltAus,                        // GeregeltAbschalten
    AllesAusserHeizungAus,              // AllesAusserHeizungAus
    StabiZuenden,                       // StabiZuenden
    WechselspannungsheizungSimulieren,  // WechselspannungsheizungSimulieren
};
// Runs the action over the switching environment in force. Without one only the regulated
// switch-off runs (without its log line): a switch-off never waits for a window.
void Schalten(Schaltaktion aktion);
// For the tests' stand-in of the main window: every Schalten goes to this function instead
// of the action, in the order the procedure switches. An empty function ends the diversion.
void SchaltenUmleiten(std::function<void(Schaltaktion)> umleitung);
