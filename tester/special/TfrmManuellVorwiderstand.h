#pragma once
// Manual mode through a series resistor: the operator connects a resistor between jacks 9
// and 10; the window puts jack 9 on the anode supply and jack 10 on the G3 card's rail, so
// the anode voltage reaches the part only through the resistor (a G3 card of version 6 or
// more measures the voltage behind it). Heater, anode and G1 are set by sliders or typed
// values; the 200-ms timer sends every change once the voltages are on. For a thyratron
// the "Test" searches the ignition and the extinction.
#include "tester/special/manuell.h"
#include "tester/tests/laufwache.h"

#include <QDialog>

class GridWidget;
class LedAnzeige;
class Netztaste;
class ProgrammTakt;
class PruefUmgebung;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// One supply (heater, anode, G1) of the window: the manual-mode record and the code of
// its full scale (255 for an 8-bit card, 4095 for a 12-bit card).
struct VorwiderstandKanal : ManuellKanal {
    int Vollcode = 255;
};

class TfrmManuellVorwiderstand : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmManuellVorwiderstand(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnSystemAClick();
    void btnSystemBClick();
    void btnSystemCClick();
    void DatenUebernehmenExecute();
    void edtmanHChange();
    void edtmanAChange();
    void edtmanG1Change();
    void potChange(int kanal);
    void rbnHhiClick();
    void rbnHloClick();
    void rbnAhiClick();
    void rbnAloClick();
    void rbnAhiErhClick();
    void rbnG1hiClick();
    void rbnG1loClick();
    void btnAufClick(int kanal);
    void btnAbClick(int kanal);
    void btnStartClick();
    void btnStopClick();
    void btnOKClick();
    void btnHeizspannungNachregelnClick();
    void btnInfoClick();
    void btnTestThyratronClick();
    void Timer1Timer();
    void Timer200Timer();
    void ShowMidiExecute();

    const VorwiderstandKanal &kanal(int i) const { return m_kanal[i]; }
    bool laeuft() const { return m_laeuft != 0; }
    const Laufwache &wache() const { return m_wache; }
    int gewaehltesSystem() const { return m_system; }

    QLineEdit *edtman[3] = {};     // edtmanH, edtmanA, edtmanG1
    QSlider *pot[3] = {};          // potH, potA, potG1
    QPushButton *btnAuf[3] = {};   // btnHAuf, btnAAuf, btnG1Auf
    QPushButton *btnAb[3] = {};    // btnHAb, btnAAb, btnG1Ab
    QRadioButton *rbnHhi = nullptr, *rbnHlo = nullptr;
    QRadioButton *rbnAlo = nullptr, *rbnAhi = nullptr, *rbnAhiErh = nullptr;
    QRadioButton *rbnG1hi = nullptr, *rbnG1lo = nullptr;
    QPushButton *btnSystemA = nullptr, *btnSystemB = nullptr, *btnSystemC = nullptr;
    LedAnzeige *ledSystem[3] = {};
    QLabel *labSystemart = nullptr;
    GridWidget *grdPin = nullptr;
    GridWidget *grdStatDatenAnzeigen = nullptr;
    QPlainTextEdit *memMeldung = nullptr;
    QPushButton *btnInfo = nullptr;
    QPlainTextEdit *memAnleitung = nullptr;
    QWidget *panMidi = nullptr;
    QLabel *labD0 = nullptr, *labD1 = nullptr, *labD2 = nullptr;
    QLabel *labStatus = nullptr;
    QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnOK = nullptr;
    Netztaste *btnHeizspannungNachregeln = nullptr;
    QGroupBox *grpThyratron = nullptr;
    QPushButton *btnTestThyratron = nullptr;
    GridWidget *grdThyratron = nullptr;
    ProgrammTakt *Timer1 = nullptr;
    ProgrammTakt *Timer200 = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool zwoelfBit(int k) const;
    double version(int k) const;
    double voltProSchritt(int k) const;
    double offset(int k) const;
    double hoch(int k) const;       // full scale of the high range
    double tief(int k) const;       // full scale of the low range
    double editWert(int k) const;
    void editZeigen(int k);
    void stellungSetzen(int k, int stellung, bool still = false);
    int spanne(int k, bool hi) const;
    void bereich(int k, int art); // 0 lo, 1 hi, 2 hi with raise
    void bereichWaehlen(QRadioButton *r);
    void edtChange(int k);
    void systemWaehlen(int s);
    void nachladen(int k);
    bool wertSenden(int k, bool aufrunden);
    void bedienelementeSperren(bool gesperrt);
    bool abbruchPruefen();
    // True when the run has ended: a reason of the shared rule found here stops it.
    bool laufEnde();
    // All off and Stop (the ramp's and the tick's ways out).
    void ausUndStop();
    PruefUmgebung *umgebung() const;
    void meldung(const QString &zeile);
    void stopZeilen();

    VorwiderstandKanal m_kanal[3];
    int m_system = 1;
    int m_laeuft = 0;
    bool m_aktiviert = false;
    bool m_schliesst = false;
    Laufwache m_wache;
    bool m_keineBereichsHandler = false;
    unsigned char m_stopZeileGeschrieben = 1;
    int m_wechselstromGemerkt = 0;
    int m_laufzaehler = 0;
};
