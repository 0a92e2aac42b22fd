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

} // namespace Anbindung
