#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QString>

namespace Anbindung {

// The evaluation window's easy-match kind (its rbnMatchKennlinien: G1 curves; checked as
// designed while the window is not built), the clearing of its easy-match table with the
// kind taken over, and the print dialog's group grpPrintjob showing a print job's name.
bool easyMatchG1Kurven();
bool easyMatchTabelleLoeschen(bool g1Kurven);
bool druckjobAnzeigen(const QString &name);

// Batch steps of windows not built yet: a measurement added to the evaluation window's
// easy-match table (after its curve-parameter check) and the print dialog printing the
// protocol (with a print job loaded when one is named). They leave the abort code alone;
// false while not built.
bool easyMatchMessungHinzufuegen();
bool protokollDrucken(const QString &druckjob);


} // namespace Anbindung
