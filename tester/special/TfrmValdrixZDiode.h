#pragma once
// "Zenerdioden - Tester": the diode on socket pins 1 and 2, the operator's series resistor
// between pins 9 and 10; the anode supply is raised in steps from the nominal Z voltage
// and each step records supply voltage, diode voltage (the G3 card as 0-600 V voltmeter,
// version 6 or more) and current. The point nearest the mean current is the result.
#include "tester/special/glimmfenster.h"

class ZDiodeLauf;
class TfrmValdrixZDiode : public GlimmFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixZDiode(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void VorgabenRechnen();
    void cboVorwiderstandChange();
    void btnMessenClick();

    QLineEdit *edtZ_Pmax = nullptr;
    QLineEdit *edtZ_Ustab = nullptr;
    QLineEdit *edtZ_Imax = nullptr;
    QLineEdit *edtZ_Imin = nullptr;
    QLineEdit *edtZ_Imittel = nullptr;

    // W, V, mA.
    double pmax = 0.0, uz = 0.0, imaxZ = 0.0, imin = 0.0, imittel = 0.0;

private:
    ZDiodeLauf *m_zLauf = nullptr;
};
