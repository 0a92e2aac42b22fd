#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QString>

namespace Anbindung {

// The print dialog's group grpPrintjob showing a print job's name.
bool druckjobAnzeigen(const QString &name);

// Batch steps of windows not built yet: the print dialog printing the
// protocol (with a print job loaded when one is named). They leave the abort code alone;
// false while not built.
bool protokollDrucken(const QString &druckjob);


} // namespace Anbindung
