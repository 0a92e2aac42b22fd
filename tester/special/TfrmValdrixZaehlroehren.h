#pragma once
// "Dekatron / E1T": tests glow-transfer counting tubes in their special socket box. The
// anode (socket 10) is fed from the anode card, socket 8 carries the positive guide bias
// from the G2 card, and the guides on sockets 1, 2 (and 3) are pulsed by connecting them
// for a moment to the G1 card's negative voltage. "messen Ik" steps the glow through 10 or
// 12 positions and records the mean cathode current of each; "Spinner" steps every 500 ms.
#include "tester/special/anzeigeroehrenfenster.h"

class GridWidget;
class Netztaste;
class ProgrammTakt;
class QPushButton;
class QTabWidget;

class TfrmValdrixZaehlroehren : public AnzeigeroehrenFenster {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixZaehlroehren(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(int taste) override;
    void btnTestClick();
    void btnSpinnerClick();
    void tmrSpinnerTimer();
    void btnErgebnisseZwischenablageClick();
    void btnDatenZwischenablageClick();
    void btnOKClick();

    // The pin-relay commands of one guide pulse sequence for n guides (spinner: the
    // spinner's single-guide form).
    static QList<QPair<int, int>> Fuehrungsfolge(int fuehrungen, bool spinner);

    QTabWidget *PageControl1 = nullptr;
    GridWidget *grdDekatronVorgaben = nullptr;
    GridWidget *grdDekatron = nullptr;
    QPushButton *btnTest = nullptr;
    Netztaste *btnSpinner = nullptr;
    QPushButton *btnErgebnisseZwischenablage = nullptr;
    QPushButton *btnDatenZwischenablage = nullptr;
    QPushButton *btnOK = nullptr;
    ProgrammTakt *tmrSpinner = nullptr;

    int fuehrungen = 2;        // guide count of the activation
    bool stopp = false;
    bool spinnerLaeuft = false;

private:
    bool beginnen();
    void vorbereiten();
    void versorgungenAus();
    bool ende();
    void folgeSenden(bool spinner);
    void spinnerAus();
};
