#pragma once
// Power tester 1: every positive electrode from the anode supply at 0 to 80 V, an
// electrode marked "+G1" from the G2 supply at 0 to 10 V; the main window's instruments
// show the voltages and currents. The run stops when a current nears its full scale.
#include "tester/special/leistungstesterfenster.h"

class QSlider;
class QPlainTextEdit;

class TfrmLeistungstester : public LeistungstesterFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmLeistungstester(QWidget *parent = nullptr);

    void btnStartClick() override;
    void btnStopClick() override;
    void Timer2Timer() override;
    void Timer4Timer();
    void potAChange();
    void potG1Change();

    double sonstige() const { return m_sonstige; }
    double g1() const { return m_g1; }

    QSlider *potA = nullptr;
    QSlider *potG1 = nullptr;
    QPlainTextEdit *memAnleitung = nullptr;
    ProgrammTakt *Timer4 = nullptr;

protected:
    void aktivieren() override;
    void PinSchalten(int pin) override;

private:
    double m_sonstige = 40.0;
    double m_g1 = 5.0;
};
