#pragma once
// Manual mode through a series resistor: the operator connects a resistor between jacks 9
// and 10; the window puts jack 9 on the anode supply and jack 10 on the G3 card's rail, so
// the anode voltage reaches the part only through the resistor (a G3 card of version 6 or
// more measures the voltage behind it). Heater, anode and G1 are set by sliders or typed
// values; the 200-ms timer sends every change once the voltages are on. For a thyratron
// the "Test" searches the ignition and the extinction.
#include "tester/special/manuell.h"
#include "tester/special/manuellfenster.h"

class TfrmManuellVorwiderstand : public ManuellFensterBasis<3> {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmManuellVorwiderstand(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void btnSystemAClick() override;
    void btnSystemBClick() override;
    void btnSystemCClick() override;
    void DatenUebernehmenExecute() override;
    void edtmanHChange();
    void edtmanAChange();
    void edtmanG1Change();
    void btnStartClick() override;
    void btnStopClick() override;
    void btnInfoClick();
    void btnTestThyratronClick();
    void Timer1Timer() override;
    void Timer200Timer() override;

    // Tests: called in every step of the thyratron searches right before the step lets the
    // window messages through (where an operator's key or a tick may arrive); empty: none.
    static void suchschrittHakenSetzen(std::function<void()> haken);

    // Controls, named as the language files address them (the shared ones in the base).
    QPlainTextEdit *memAnleitung = nullptr;
    QGroupBox *grpThyratron = nullptr;
    QPushButton *btnTestThyratron = nullptr;
    GridWidget *grdThyratron = nullptr;

protected:
    void bereich(int k, int art) override; // 0 lo, 1 hi, 2 hi with raise
    // The stop line with the final values, or the thyratron's lines.
    void stopZeilen() override;

private:
    double hoch(int k) const;       // full scale of the high range
    double tief(int k) const;       // full scale of the low range
    void edtChange(int k);
    void bedienelementeSperren(bool gesperrt);
    // One step of a thyratron search: the wait, the window messages, then the check of the
    // run; true when the run has ended.
    bool suchschrittBeendet(int ms);

    int m_laufzaehler = 0;
};
