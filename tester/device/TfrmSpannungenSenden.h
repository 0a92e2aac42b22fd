#pragma once
// The voltage sending dialog, the service instrument of the supply cards: one rail on
// socket pin 2 (pin 1 grounded), its D/A value from a slider or typed and sent every
// 300 ms, an over-current supervision of its own, the calibration values in three grids
// (stored in "Kalibrierdaten.dat" when the dialog closes), the D/A offset of 12-bit cards
// and the automatic searches of the cut-offs and quiescent currents. The calibration
// assistant works with it through its functions (Spannungsgeber), which its controls call
// as well.
#include "tester/device/spannungsgeber.h"
#include "tester/pruefverfahren/laufwache.h"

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

class TfrmSpannungenSenden : public QDialog, public Spannungsgeber {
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

    // Spannungsgeber.
    bool sendet() const override { return m_wache.laeuft(); }
    bool imTakt() const override { return m_wache.imTakt(); }
    void schieneWaehlen(int wahl, bool immer) override;
    void schieneNeuSchalten() override;
    void g3MessenSetzen(bool an, bool umschalten) override;
    void wertSetzen(int wert) override;
    void wertEingeben(const QString &text) override;
    void abgleichpunktSetzen(bool oben) override;
    void daOffsetSpeichern() override;
    void kalibrierOffsetSpeichern(int zeile, double offset) override;
    QString spannungText() const override;
    QString abgleichpunktText(bool oben) const override;
    void ausblenden() override;
    bool einblenden() override;
    void taktFortsetzen() override;

    // The index of the chosen rail (SchienenWahlen()).
    int gewaehlteSchiene() const;
    // The voltage labAktuelleSpannung shows (V, with the rail's sign).
    double angezeigteSpannung() const { return m_angezeigt; }

    QRadioButton *rbn[8] = {};
    // The sending while the window is open, under the shared rule.
    const Laufwache &wache() const { return m_wache; }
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
    ProgrammTakt *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    // All off (63, 0); a value moved before it is not sent after it.
    void allesAus();
    // The G3 instrument of the main window for the anode and G3 rows.
    void g3InstrumentSetzen(int wahl);
    // Waits, then checks the abort code and whether the dialog is still open: false when
    // a search must stop (the tester is then switched off by the caller).
    bool suchWarten(int ms);
    // The sending has ended by a reason of the shared rule: all off, the reason shown.
    void sendenBeendet();
    void sucheBeenden();
    // Sets a value cell of a grid by its row caption's index.
    void zelleSetzen(GridWidget *grid, int zeile, double wert);

    double m_angezeigt = 0.0;
    bool m_aktiviert = false;      // activation ran for this showing
    bool m_rasterGefuellt = false; // the grids hold the values: their edits count
    // While the window is open it sends: that is its run under the shared rule.
    Laufwache m_wache;
    bool m_schliesst = false;
    int m_wahlLauf = 0;            // counts the rail choices, so a later one takes over
    bool m_ausgeblendet = false;   // out of sight for a procedure (ausblenden)
    bool m_ausgeblendetGeschlossen = false; // closed meanwhile: einblenden leaves it closed
};
