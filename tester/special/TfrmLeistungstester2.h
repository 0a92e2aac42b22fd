#pragma once
// Power tester 2: every positive electrode from the G2 and G3 supplies through 235 kOhm
// at 300, 150 or 50 V; the window shows the electrode current in µA. The resistors limit
// the current, so only an over-current of the supervision stops the run.
#include "tester/special/leistungstesterfenster.h"

class Leistungstester2Lauf;
class QGroupBox;
class QLabel;
class ZeigerInstrument;

class TfrmLeistungstester2 : public LeistungstesterFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmLeistungstester2(QWidget *parent = nullptr);

    void Timer3Timer();
    void RadioGroup1Click();

    double pruefspannung() const;

    QGroupBox *RadioGroup1 = nullptr;
    ZeigerInstrument *vrmElektrodenstrom = nullptr;
    QLabel *labElektrodenstrom = nullptr;
    ProgrammTakt *Timer3 = nullptr;

protected:
    void aktivieren() override;

private:
    Leistungstester2Lauf *lauf() const;
    int pruefspannungsPunkt() const;
    // The electrode current (mA) on the label and the meter (µA).
    void stromZeigen(double ma);
    void stromAusZeigen();
};
