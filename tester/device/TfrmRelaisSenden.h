#pragma once
// The relay test: switches single relays of the main board and the supply cards by hand,
// one tester command per power button (value 1 on, 0 off). Opening and every way of
// closing send all off; while it is open the heat-sink supervision leaves the fan to it.
#include <QDialog>

class Netztaste;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmRelaisSenden : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmRelaisSenden(QWidget *parent = nullptr);

    // The power buttons with their commands, in the order of the window.
    struct Taste {
        const char *name;
        const char *beschriftung;
        const char *gruppe;
        int befehl;
    };
    static const QList<Taste> &Tasten();

    void FormActivate();
    void FormClose();
    void btnOKClick();
    // The power button was clicked: its command with 1 when it is now on, else 0.
    void TasteClick(Netztaste *taste, int befehl, bool mitAnzeige);
    // The three bytes of the last frame sent, in the test panel.
    void MidiShowExecute(int befehl, int wert);
    // Which buttons and notes the card and main-board versions call for.
    void SichtbarkeitSetzen();

    Netztaste *btnDurchgang = nullptr;
    QGroupBox *panMididaten = nullptr;
    QLabel *labMidi[3] = {};
    QPlainTextEdit *memHeizungHiLo = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};
