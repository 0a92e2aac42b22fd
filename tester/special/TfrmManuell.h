#pragma once
// Manual mode: the operator drives heater, anode, G1, G2 and G3 of one system by hand.
// "Start" wires the socket and switches the supplies on in a fixed order after a short
// test between anode and G2; while the voltages are on, the 300-ms timer sends every
// changed value, sends a value again when the tester does not seem to hold it, stops on
// an abort or over-current and runs the G1 search. "Stop" writes the result lines and
// switches everything off. The magic-eye test and the sound test run inside a run. The
// identification wizard uses the window in tube-finder mode (current system 9).
#include "tester/special/manuell.h"
#include "tester/tests/laufwache.h"

#include <QDialog>

class GridWidget;
class LedAnzeige;
class Netztaste;
class ProgrammTakt;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QWidget;
class PruefUmgebung;

class TfrmManuell : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmManuell(QWidget *parent = nullptr);

    // Handlers (the window's signals reach them; the calibration assistant and tests call
    // them directly).
    void FormActivate();
    void FormClose();
    void btnStartClick();
    void btnStopClick();
    void btnOKClick();
    void btnSystemAClick();
    void btnSystemBClick();
    void btnSystemCClick();
    void potChange(int kanal);
    void edtChange(int kanal);
    void btnAufClick(int kanal);
    void btnAbClick(int kanal);
    void btnHeizPresetClick(double volt);
    void rbnHhiClick();
    void rbnHloClick();
    void rbnAhiClick();
    void rbnAloClick();
    void rbnAhiErhClick();
    void rbnG1hiClick();
    void rbnG1loClick();
    void rbnG2hiClick();
    void rbnG2loClick();
    void rbnG3hiClick();
    void rbnG3loClick();
    void btnHeizspannungNachregelnClick();
    void btnVakumWiderstandClick();
    void btnTestClick();
    void chkUeberspannungerkennenClick();
    void chkPentodeMinusClick();
    void btnInfoClick();
    void Timer1Timer();
    void Timer200Timer();
    void ShowMidiExecute();
    void DatenUebernehmenExecute();
    void btnTestMagAugeClick();
    void btnRelSoundtestClick();

    const ManuellKanal &kanal(int i) const { return m_kanal[i]; }
    bool laeuft() const { return m_laeuft != 0; }
    const Laufwache &wache() const { return m_wache; }
    int gewaehltesSystem() const { return m_system; }

    // Controls, named as the language files address them.
    QLabel *labMan[5] = {};        // labManH, labManA, labManG1, labManG2, labManG3
    QLineEdit *edtman[5] = {};     // edtmanH ... edtmanG3
    QSlider *pot[5] = {};          // potH ... potG3
    QPushButton *btnAuf[5] = {};   // btnHAuf ... btnG3Auf
    QPushButton *btnAb[5] = {};    // btnHAb ... btnG3Ab
    QRadioButton *rbnHhi = nullptr, *rbnHlo = nullptr;
    QRadioButton *rbnAhi = nullptr, *rbnAlo = nullptr, *rbnAhiErh = nullptr;
    QRadioButton *rbnG1hi = nullptr, *rbnG1lo = nullptr;
    QRadioButton *rbnG2hi = nullptr, *rbnG2lo = nullptr;
    QRadioButton *rbnG3hi = nullptr, *rbnG3lo = nullptr;
    QCheckBox *chkSoftstart = nullptr;
    QPushButton *btnH6_3 = nullptr, *btnH12_6 = nullptr, *btnH4 = nullptr, *btnH2 = nullptr;
    QWidget *Panel5 = nullptr;
    QWidget *panel[5] = {};        // the five supply panels (G3: Panel5)
    QPushButton *btnSystemA = nullptr, *btnSystemB = nullptr, *btnSystemC = nullptr;
    LedAnzeige *ledSystem[3] = {};
    QCheckBox *chkUeberspannungerkennen = nullptr;
    QCheckBox *chkPentodeMinus = nullptr;
    QGroupBox *grpEinstellungen = nullptr;
    QLabel *labStatus = nullptr;
    QLabel *labWarteS = nullptr;
    QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnOK = nullptr;
    Netztaste *btnHeizspannungNachregeln = nullptr;
    Netztaste *btnVakumWiderstand = nullptr;
    Netztaste *btnRelSoundtest = nullptr;
    Netztaste *btnTest = nullptr;
    Netztaste *btnSearchG1 = nullptr;
    QLineEdit *edtIaKonst = nullptr, *edtHysterese = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabRoehrendaten = nullptr, *tabMagAuge = nullptr;
    QLabel *labTypischeDaten = nullptr;
    QLabel *labSystemart = nullptr;
    GridWidget *grdPin = nullptr;
    GridWidget *grdStatDatenAnzeigen = nullptr;
    QPlainTextEdit *memMeldung = nullptr;
    QPushButton *btnInfo = nullptr;
    QWidget *panMidi = nullptr;
    QLabel *labD0 = nullptr, *labD1 = nullptr, *labD2 = nullptr;
    QGroupBox *grpHeizdaten = nullptr;
    GridWidget *grdHeizdaten = nullptr;
    QPushButton *btnTestMagAuge = nullptr;
    GridWidget *grdMagAuge = nullptr;
    QRadioButton *rbnLeuchtbildGut = nullptr, *rbnLeuchtbildBrauchbar = nullptr, *rbnLeuchtbildSchlecht = nullptr,
                 *rbnLeuchtbildUnbewertet = nullptr;
    QPlainTextEdit *memAnweisung = nullptr;
    ProgrammTakt *Timer1 = nullptr;
    ProgrammTakt *Timer200 = nullptr;

public:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool sucher() const;             // tube-finder mode (current system 9)
    bool triodeFM() const;           // G3 is left alone
    bool zwoelfBit(int kanal) const;
    double version(int kanal) const;
    double voltProSchritt(int kanal) const;
    double offset(int kanal) const;
    double editWert(int kanal) const;
    void editZeigen(int kanal);
    void stellungSetzen(int kanal, int stellung);
    void nachladen(int kanal);
    // Sends one supply's value for the slider position (step D / tick); true when the
    // tester confirmed it (or in test mode, where nothing is sent).
    bool wertSenden(int kanal, bool aufrunden = false);
    void bereich(int kanal, int art); // 0 lo, 1 hi, 2 hi with raise
    void bedienelementeSperren(bool gesperrt);
    void softstartAbbruch();
    bool abbruchPruefen();
    // True when the run has ended: a reason of the shared rule found here stops it as the
    // 300-ms tick does (all off, "Stop").
    bool laufEnde();
    PruefUmgebung &umgebung();
    void meldung(const QString &zeile);
    void fehlerZeile(const QString &zeile);
    void ergebniszeilen();
    void anodeG2Aus();
    void pinsSchalten(const QString &rolle, int system, int maske);
    QString rolle(int system, int pin) const;
    bool doppeltriode() const;
    void systemWaehlen(int s);

    ManuellKanal m_kanal[5];
    int m_system = 1;
    int m_laeuft = 0;
    unsigned char m_ergebnisGeschrieben = 1;
    int m_wechselstromGemerkt = 0;
    double m_uhGemerkt = 0.0;
    bool m_aktiviert = false;
    int m_sekunden = 0;
    int m_g1Zaehler = 0;
    int m_takte = 0;
    bool m_schliesst = false;
    Laufwache m_wache;
};
