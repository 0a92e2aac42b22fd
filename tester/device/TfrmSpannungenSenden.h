#pragma once
// The voltage sending dialog, the service instrument of the supply cards: one rail on
// socket pin 2 (pin 1 grounded), its D/A value from a slider or typed and sent every
// 300 ms, an over-current supervision of its own, the calibration values in three grids
// (stored in "Kalibrierdaten.dat" when the dialog closes), the D/A offset of 12-bit cards
// and the automatic searches of the cut-offs and quiescent currents. The sending itself is
// its run (SpannungenSendenLauf): the controls show the run's state and hand the
// operator's clicks to it; the calibration assistant works the same run (Spannungsgeber).
#include "tester/device/spannungensendenlauf.h"

#include <QDialog>

class GridWidget;
class Netztaste;
class ProgrammTakt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class TfrmSpannungenSenden : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmSpannungenSenden(QWidget *parent = nullptr);

    // The rail choice (every radio button and "Ua mit G3 Karte messen").
    void rbn1Click();
    void edtAktuellerWertChange();
    void btnAbgleichObenClick();
    void btnAbgleichUntenClick();
    void btnSaveOffsetClick();
    void btnSpeichereOffsetAusEditClick();
    // Grids to calibration values (only once the grids were filled) and back.
    void Kalibrierwerte_globalExecute();
    void global_KalibrierwerteExecute();
    // "Kalibrierdaten.dat" in the local settings folder; a failed write is reported and
    // the values stay in force (false).
    bool KalibrierdatenSpeichern();
    void SchiebePotiChange();
    // Sending and over-current supervision, every 300 ms while the dialog is open.
    void Timer1Timer();
    void btnG2AbClick();
    void btnG2AufClick();
    void btnCutAutosearchClick();
    void btnMWObenAutosearchClick();
    void InstrumenteAktivierenExecute();
    void btnKalibrierenClick();
    void chkUeberstromabschaltungAusClick();
    void btnAbgleichassistentClick();
    void btnOKClick();
    void MidiShowExecute();
    void FormActivate();
    void FormClose();

    // The run the dialog shows; the calibration assistant works it through Spannungsgeber.
    SpannungenSendenLauf &lauf() { return *m_lauf; }
    const SpannungenSendenLauf &lauf() const { return *m_lauf; }

    // The index of the chosen rail (SchienenWahlen()).
    int gewaehlteSchiene() const { return m_lauf->schiene(); }
    // The voltage labAktuelleSpannung shows (V, with the rail's sign).
    double angezeigteSpannung() const { return m_lauf->angezeigt(); }

    QRadioButton *rbn[8] = {};
    // The sending while the window is open, under the shared rule.
    const Laufwache &wache() const { return m_lauf->wache(); }
    QCheckBox *chk600VmitG3Messen = nullptr;
    QSlider *SchiebePoti = nullptr;
    QLineEdit *edtAktuellerWert = nullptr;
    QLabel *labAktuelleSpannung = nullptr;
    QLabel *labMaxSpannung = nullptr;
    QLabel *labMin1 = nullptr;
    QLabel *labDAStufen = nullptr;
    QPushButton *btnG2Ab = nullptr;
    QPushButton *btnG2Auf = nullptr;
    QLabel *labOffset = nullptr;
    QLineEdit *edtOffset = nullptr;
    QPushButton *btnSaveOffset = nullptr;
    QPushButton *btnSpeichereOffsetAusEdit = nullptr;
    QLabel *labAbHiDA = nullptr;
    QLabel *labAbLoDA = nullptr;
    QLabel *labAbHi = nullptr;
    QLabel *labAbLo = nullptr;
    QPushButton *btnAbgleichOben = nullptr;
    QPushButton *btnAbgleichUnten = nullptr;
    QLabel *labMeldung = nullptr;
    GridWidget *grdKalMesswerteUnten = nullptr;
    GridWidget *grdKalMesswerteOben = nullptr;
    GridWidget *grdCut = nullptr;
    QPushButton *btnCutAutosearch = nullptr;
    QPushButton *btnMWObenAutosearch = nullptr;
    QPlainTextEdit *memFortschritt = nullptr;
    Netztaste *btnKalibrieren = nullptr;
    QCheckBox *chkUeberstromabschaltungAus = nullptr;
    QPushButton *btnAbgleichassistent = nullptr;
    QGroupBox *panMididaten = nullptr;
    QLabel *labMidi[3] = {};
    QPushButton *btnOK = nullptr;
    // The run's 300 ms tick.
    ProgrammTakt *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    // The run's state on the controls.
    void wertZeigen();
    void bereichZeigen();
    // The calibration assistant's window closed (the run ended).
    void assistentSchliessen();
    // The end of the automatic searches: calibration on again, the progress hidden.
    void sucheBeenden();
    // Sets a value cell of a grid by its row caption's index.
    void zelleSetzen(GridWidget *grid, int zeile, double wert);

    SpannungenSendenLauf *m_lauf = nullptr;
    bool m_rasterGefuellt = false; // the grids hold the values: their edits count
};
