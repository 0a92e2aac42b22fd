#pragma once
// "Nixie - Tester": lights the symbols (cathodes) of a Nixie tube one by one, or the one
// clicked, and records for each its cathode current and burning voltage. The anode is fed
// from the G2 supply through the operator's resistor at socket 10, each cathode is put to
// ground through its pin relay; lines 10 and up are reached with the heater supply at
// 12.75 V (the socket box's switch-over) and the pin number less 9. Biquinary tubes with
// two anodes light each symbol with anode 1, then with anode 2, without measuring.
#include "tester/special/anzeigeroehrenfenster.h"

class Drehschalter;
class GridWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmValdrixNixie : public AnzeigeroehrenFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixNixie(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(int taste) override;
    void grdNixieClickCell(int spalte, int zeile);
    void KathodeTestenExecute();
    void btnAlleTestenClick();
    void btnStopClick();
    void btnOKClick();
    void rbnSortPinClick();
    void rbnSortAssciiClick();

    GridWidget *grdNixie = nullptr;
    QLineEdit *edtBetriebsspannung = nullptr;
    QLineEdit *edtVorwiderstand = nullptr;
    QLineEdit *edtUBrenn = nullptr;
    QLabel *labSollKathodenstrom = nullptr;
    QRadioButton *rbnNixie = nullptr;
    QRadioButton *rbnBiquinaerNixie = nullptr;
    QRadioButton *rbnSortPin = nullptr;
    QRadioButton *rbnSortAsscii = nullptr;
    Drehschalter *swiDelay = nullptr;
    QPushButton *btnAlleTesten = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnOK = nullptr;

    int spalte = 4;  // the clicked or current column and row
    int zeile = 0;
    int laufIndex = 0; // the series' row; 99 stops it

private:
    // One symbol; false when the abort code ended it (everything is then off).
    bool symbolNixie(int r);
    bool symbolBiquinaer(int r);
    bool wartenGeprueft(int ms);
    int wartezeit() const;
    bool m_datenFehler = false; // the tube data held no number: nothing is switched
};
