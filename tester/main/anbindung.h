#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QString>

namespace Anbindung {

// The evaluation window's easy-match kind (its rbnMatchKennlinien: G1 curves; checked as
// designed while the window is not built) and the clearing of its easy-match table with the
// kind taken over.
bool easyMatchG1Kurven();
bool easyMatchTabelleLoeschen(bool g1Kurven);

// Batch step of a window not built yet: a measurement added to the evaluation window's
// easy-match table (after its curve-parameter check). It leaves the abort code alone;
// false while not built.
bool easyMatchMessungHinzufuegen();


} // namespace Anbindung
