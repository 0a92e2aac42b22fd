#pragma once
// "Glimmstabi und Glimmlampen - Tester": the tube runs through the operator's series
// resistor between socket pins 9 and 10. The dialog takes its presets from the tube data,
// suggests a resistor and its power, and its run finds the ignition voltage and records
// the I/U characteristic into its table, the main window's result grid and the curve set.
// With a G3 card of version 6 or more (mode 2) the G3 card measures the voltage across the
// tube; below (mode 1) the run measures the resistor first and computes it.
#include "tester/special/glimmfenster.h"

class QPlainTextEdit;
class StabiLauf;
class QTextEdit;

class TfrmValdrixStabi : public GlimmFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixStabi(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void VorgabenRechnen();
    void cboVorwiderstandChange();
    // The measuring run; returns when it has ended (everything switched off).
    void btnMessenClick();
    // The measured-data loader: ignition voltage from the result grid, the table and the
    // main window's first output chart from the A curve of system 1.
    void MessdatenUebernehmen();

    QLineEdit *edtBetriebsspannung = nullptr;
    QLineEdit *edtStabilisierungsspannung = nullptr;
    QLineEdit *edtSollstrom = nullptr;
    QLineEdit *edtMaxStrom = nullptr;
    QLineEdit *edtUzuend = nullptr;
    QTextEdit *memMeldung = nullptr;

    // Presets (V, mA) of the last VorgabenRechnen.
    double ub = 0.0, ustab = 0.0, isoll = 0.0, imax = 0.0;

private:
    StabiLauf *m_stabiLauf = nullptr;
};
