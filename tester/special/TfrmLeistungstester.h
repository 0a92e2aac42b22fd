#pragma once
// Power tester 1: every positive electrode from the anode supply at 0 to 80 V, an
// electrode marked "+G1" from the G2 supply at 0 to 10 V; the main window's instruments
// show the voltages and currents. The run stops when a current nears its full scale.
#include "tester/special/leistungstesterfenster.h"

class Leistungstester1Lauf;
class QSlider;
class QPlainTextEdit;

class TfrmLeistungstester : public LeistungstesterFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmLeistungstester(QWidget *parent = nullptr);

    void btnStartClick() override;
    void Timer4Timer();
    void potAChange();
    void potG1Change();

    double sonstige() const;
    double g1() const;

    QSlider *potA = nullptr;
    QSlider *potG1 = nullptr;
    QPlainTextEdit *memAnleitung = nullptr;
    ProgrammTakt *Timer4 = nullptr;

protected:
    void aktivieren() override;

private:
    Leistungstester1Lauf *lauf() const;
};
