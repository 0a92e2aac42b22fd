#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QList>
#include <QPointF>

namespace Anbindung {

// Main-window actions; false while not built yet.
bool kennlinienLegende();        // KennlinienLegendeExecute
bool naechsteID();               // btnNaechsteIDClick

// Sound test of a batch run around the warm-up wait and its remarks window.
bool soundtestStarten();          // static measurement, before the warm-up window
bool soundtestBeenden();          // static measurement, after it
bool soundtestBemerkungenZeigen(); // TfrmSoundtestBemerkungen, shown by the warm-up window
// The warm-up curve (seconds, mA) and the chart's axis maxima into TfrmZeitverlauf.
bool zeitverlaufUebernehmen(const QList<QPointF> &punkte, double xMax, double yMax);


} // namespace Anbindung
