#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
namespace Anbindung {

// Main-window actions; false while not built yet.
bool kennlinienLegende();        // KennlinienLegendeExecute
bool emissionBezeichnen();       // grdEmissionBezeichnenExecute
bool naechsteID();               // btnNaechsteIDClick


} // namespace Anbindung
