#pragma once
// The calibration values that the measured-value conversion applies (offsets, quiescent-
// current corrections and cut-offs), kept in "Kalibrierdaten.dat" in the local settings
// folder: the 27 values of geraet().kalibrierung as 27 'd' records in their order, nothing
// else. Plain logic; the voltage sending dialog shows and edits them.
#include "tester/core/geraeteeinstellungen.h"

#include <QString>
#include <array>

class QIODevice;

// The 27 values in file order.
const std::array<double Kalibrierdaten::*, 27> &KalibrierFelder();

// Reads the 27 records in order; a record the file lacks gives 0.0.
void KalibrierdatenLesen(QIODevice &datei);
void KalibrierdatenSchreiben(QIODevice &datei);
// The file forms. A file that does not open sets all 27 values to 0 (the calibration switch
// keeps its value) and gives false; the writer writes the file whole or not at all and
// gives false when it could not (the values stay in force, the old file stays).
bool KalibrierdatenLaden(const QString &pfad);
bool KalibrierdatenSpeichern(const QString &pfad);
// "Kalibrierdaten.dat" in the local settings folder.
QString KalibrierdatenDatei();
