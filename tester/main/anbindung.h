#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
namespace Anbindung {

// Main-window actions; false while not built yet.
bool roehrendatenLaden();        // RoehrendatenLadenExecute

// Start-up tables: choice lists from the reference tables, then the row titles,
// system-type tables, result heading and chart-series tables.
void startTabellenLaden();
void startTabellenBeschriften();

} // namespace Anbindung
