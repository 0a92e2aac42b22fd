#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
namespace Anbindung {

// Clears the heater-regulation enable flag and the current-supervision flag.
void heizungsRegelungAus();
void stromUeberwachungAus();
// Regulated switch-off of all supplies; false while that action is not built yet.
bool geregeltAbschalten();
// Main-window actions; false while not built yet.
bool instrumenteBereiche();      // InstrumenteBereicheExecute
bool instrumenteBezeichnen();    // InstrumenteBezeichnenExecute
bool kennlinienLegende();        // KennlinienLegendeExecute
bool emissionBezeichnen();       // grdEmissionBezeichnenExecute
bool naechsteID();               // btnNaechsteIDClick

} // namespace Anbindung
