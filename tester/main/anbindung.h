#pragma once
// The calls the main window makes into subsystems that are built alongside it: the
// tester link (abort code, commands, receive block, regulation and supervision flags),
// the window conventions (screen height, scaling, version texts) and the main-window
// actions of other subsystems. Each call is one small function here, so joining the
// real implementation means changing its body only. Where the body below is still a
// stand-in, its comment says so and what it stands for.
#include <QString>

class QWidget;

namespace Anbindung {

// --- Tester link ---
// The program-wide abort code (0 normal, negative: stop at the next check).
int abbruchcode();
void abbruchcodeSetzen(int code);
// Sends a command with its value to the tester; 0 when it went through.
int midiSenden(int befehl, int wert);
// Sets the end receive block: timers and receive handler do nothing from now on.
void empfangsSperreEndeSetzen();
// Clears the heater-regulation enable flag and the current-supervision flag.
void heizungsRegelungAus();
void stromUeberwachungAus();
// Regulated switch-off of all supplies; false while that action is not built yet.
bool geregeltAbschalten();
// Test mode (no hardware): the banner shows and the COM LED is off.
bool testmodus();

// --- Window conventions and version texts ---
// The manual window height of "ManualMainWindowHeight.txt" (0 = automatic or no file).
int manuelleHoeheLesen(const QString &datei);
// Fixes H and M from the screen height and the manual height; true when windows scale.
bool bildschirmHoeheFestlegen(int bildschirm, int manuell);
int bildschirmHoehe();
int manuelleHoehe();
// Proportional scaling of a window and all its controls by zaehler : nenner.
void fensterSkalieren(QWidget *fenster, int zaehler, int nenner);
// Copies the version texts of the running program into the program-wide values.
void versionstexteUebernehmen();
QString produktname();
QString dateiVersion();

// --- Main-window actions of other subsystems; false while not built yet ---
bool instrumenteBereiche();      // InstrumenteBereicheExecute
bool roehrendatenLaden();        // RoehrendatenLadenExecute

// Back to the start values (tests).
void zuruecksetzen();

} // namespace Anbindung
