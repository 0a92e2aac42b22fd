#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QList>
#include <QPointF>
#include <QString>

namespace Anbindung {

// Main-window actions; false while not built yet.
bool kennlinienLegende();        // KennlinienLegendeExecute
bool naechsteID();               // btnNaechsteIDClick

// The warm-up curve (seconds, mA) and the chart's axis maxima into TfrmZeitverlauf.
bool zeitverlaufUebernehmen(const QList<QPointF> &punkte, double xMax, double yMax);

// Steps of the measured-data loader whose windows are not built yet: the curve picker's
// value table set to "0", the stabiliser window refilled from the loaded curves, and the
// main-window charts redrawn from the curve set.
bool kurvenWertetabelleNullen();
bool stabiFensterFuellen();
bool kennlinienNeuZeichnen();


} // namespace Anbindung
