#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QList>
#include <QPointF>
#include <QString>

namespace Anbindung {

// Main-window actions; false while not built yet.
bool naechsteID();               // btnNaechsteIDClick

// The evaluation window's focus, and a curve tracer step handed through the curve picker
// (kind, system, current "Anodenstrom" or "G2-Strom", target series, curve name).
bool auswertefensterFokussieren();
bool tracerKurveUebergeben(const QString &art, int system, const QString &strom, int ziel, const QString &name);

// The evaluation window's easy-match kind (its rbnMatchKennlinien: G1 curves; checked as
// designed while the window is not built), the clearing of its easy-match table with the
// kind taken over, and the print dialog's group grpPrintjob showing a print job's name.
bool easyMatchG1Kurven();
bool easyMatchTabelleLoeschen(bool g1Kurven);
bool druckjobAnzeigen(const QString &name);

// The main window's measurement number set to the evaluation window's and the stock record
// synchronised (TfrmHaupt::SynchroExecute with the stock-synchronisation option forced on).
bool messungSynchronisieren(const QString &nummer);


} // namespace Anbindung
