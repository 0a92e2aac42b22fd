#pragma once
// "Stapelverarbeitung - Endlosschleife": the next-tube prompt of an endless batch run. It
// waits for the operator's button or, with automatic detection, watches the heater
// filament through the tester's continuity tester: the old tube must be seen out for
// 5 ticks of 200 ms, then a new one in for 11 ticks, and the next tube starts by itself.
// Its dynamic property "tag" is the result: 1 start the next tube, 0 stop the batch.
#include <QDialog>

class ProgrammTakt;
class QLabel;
class QPushButton;

class TfrmStapelEndlosschleife : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmStapelEndlosschleife(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    bool FormKeyDown(int taste);
    void btnWeiterClick();
    void btnAbbrechenClick();
    void tmrRoehreErkennenTimer();

    int tag() const { return property("tag").toInt(); }

    QLabel *labRoehrensockel = nullptr;
    QLabel *labStapelAutoErkennung = nullptr;
    QLabel *labVorsicht = nullptr;
    QLabel *labVorsichtHeiss = nullptr;
    QLabel *labStatusBar = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnWeiter = nullptr;
    ProgrammTakt *tmrRoehreErkennen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

public:
    void done(int ergebnis) override;

private:
    bool m_aktiviert = false; // the activation ran for this showing
};
