#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
namespace Anbindung {

// Clears the current-supervision flag.
void stromUeberwachungAus();
// Main-window actions; false while not built yet.
bool instrumenteBereiche();      // InstrumenteBereicheExecute
bool roehrendatenLaden();        // RoehrendatenLadenExecute
bool instrumenteBezeichnen();    // InstrumenteBezeichnenExecute

// Timers of the main window (Timer1, tmrMausGlobal, Timer2; off also tmrSchnelltestHeizung).
void timerSchalten(bool an);
// Start-up tables: choice lists from the reference tables, then the row titles,
// system-type tables, result heading and chart-series tables.
void startTabellenLaden();
void startTabellenBeschriften();
// Heater, anode and G2 regulation off (their enable flags).
void regelungenAus();

} // namespace Anbindung
