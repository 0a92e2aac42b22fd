#pragma once
// The print dialog's files: a print job (".pjb": ten rows of a print form's file name and
// full path, the two barcode boxes and the table font size) and the dialog's settings
// "Druckumfang.dat" (reserved values, the label printer, the standard label file, the
// label count and the stabiliser label file). Both are tagged value files; a damaged file
// changes only what was read before the damage.
#include <QString>

class QIODevice;

struct Druckjob {
    static constexpr int kZeilen = 10;
    QString name[kZeilen]; // column 0 of the job grid (file name without folder)
    QString pfad[kZeilen]; // column 1 (full path, hidden)
    bool barcodeRNameGesucht = true;
    bool barcodeID = true;
    QString schriftgroesse = QStringLiteral("8");
};

void DruckjobSchreiben(const Druckjob &job, QIODevice &datei);
// Reads the records in their order into job and stops at the first one that cannot be
// read; the values after it stay as they were.
void DruckjobLesen(QIODevice &datei, Druckjob &job);

struct Druckumfang {
    QString drucker = QStringLiteral("---");
    QString standardDatei = QStringLiteral("---");
    QString anzahl = QStringLiteral("1");
    QString stabiDatei = QStringLiteral("---");
};

void DruckumfangSchreiben(const Druckumfang &u, QIODevice &datei);
// The reserved values are read as ints (an empty text record is skipped by that exactly);
// the values after them stop at the first one that cannot be read.
void DruckumfangLesen(QIODevice &datei, Druckumfang &u);
// "Druckumfang.dat" of the local settings folder; false when it does not open (u unchanged).
bool DruckumfangDateiLesen(Druckumfang &u);
bool DruckumfangDateiSchreiben(const Druckumfang &u);
