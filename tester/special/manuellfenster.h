#pragma once
// What the two manual-mode windows share (TfrmManuell with five supplies, TfrmManuellVorwiderstand
// with heater, anode and G1): the supplies' sliders, edits, "+"/"-" keys and the range
// buttons of heater, anode and G1; the system choice; the run's status line and Start,
// Stop, be&enden; the hidden panel of the sent bytes; and the steps both take alike when
// they open, start, send, stop and close. Each window builds its own layout from these
// pieces and keeps what its mode does differently (its wiring, its ramp, its result lines).
#include "tester/special/fensterteile.h"
#include "tester/special/manuelllauf.h"

#include <QDialog>

#include <functional>

class GridWidget;
class LedAnzeige;
class Netztaste;
class ProgrammTakt;
class PruefUmgebung;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// N: the window's number of supplies. The window drives its run (ManuellLauf) and answers
// what the run asks of it.
template <int N>
class ManuellFensterBasis : public QDialog, protected ManuellLauf::Bedienung {
public:
    const ManuellKanal &kanal(int i) const { return m_kanal[i]; }
    bool laeuft() const { return m_lauf.laeuft(); }
    const Laufwache &wache() const { return m_lauf.wache(); }
    ManuellLauf &lauf() { return m_lauf; }
    int gewaehltesSystem() const { return m_system; }

    // Handlers both windows have alike (the window's signals reach them; tests call them).
    void potChange(int kanal);
    void btnAufClick(int kanal);
    void btnAbClick(int kanal);
    void rbnHhiClick();
    void rbnHloClick();
    void rbnAhiClick();
    void rbnAloClick();
    void rbnAhiErhClick();
    void rbnG1hiClick();
    void rbnG1loClick();
    void btnOKClick();
    void btnHeizspannungNachregelnClick();
    void ShowMidiExecute();

    // Handlers each window has its own way.
    virtual void FormActivate() = 0;
    virtual void FormClose() = 0;
    virtual void btnSystemAClick() = 0;
    virtual void btnSystemBClick() = 0;
    virtual void btnSystemCClick() = 0;
    virtual void btnStartClick() = 0;
    virtual void btnStopClick() = 0;
    virtual void Timer1Timer() = 0;
    virtual void Timer200Timer() = 0;
    virtual void DatenUebernehmenExecute() = 0;

    void done(int r) override;

    // Controls, named as the language files address them.
    QLineEdit *edtman[N] = {};     // edtmanH, edtmanA, edtmanG1 (, edtmanG2, edtmanG3)
    QSlider *pot[N] = {};          // potH ...
    QPushButton *btnAuf[N] = {};   // btnHAuf ...
    QPushButton *btnAb[N] = {};    // btnHAb ...
    QRadioButton *rbnHhi = nullptr, *rbnHlo = nullptr;
    QRadioButton *rbnAhi = nullptr, *rbnAlo = nullptr, *rbnAhiErh = nullptr;
    QRadioButton *rbnG1hi = nullptr, *rbnG1lo = nullptr;
    QPushButton *btnSystemA = nullptr, *btnSystemB = nullptr, *btnSystemC = nullptr;
    LedAnzeige *ledSystem[3] = {};
    QLabel *labSystemart = nullptr;
    GridWidget *grdPin = nullptr;
    GridWidget *grdStatDatenAnzeigen = nullptr;
    QPlainTextEdit *memMeldung = nullptr;
    QPushButton *btnInfo = nullptr;
    QWidget *panMidi = nullptr;
    QLabel *labD0 = nullptr, *labD1 = nullptr, *labD2 = nullptr;
    QLabel *labStatus = nullptr;
    QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnOK = nullptr;
    Netztaste *btnHeizspannungNachregeln = nullptr;
    ProgrammTakt *Timer1 = nullptr;
    ProgrammTakt *Timer200 = nullptr;

protected:
    // verfahren: the run's name in SchaltendeVerfahren(); art: how its tick goes.
    ManuellFensterBasis(QWidget *parent, const char *verfahren, const ManuellLauf::Art &art)
        : QDialog(parent), m_lauf(verfahren, *this, art), m_kanal(m_lauf.kanaele())
    {
    }

    // What the run asks of the window.
    int stellung(int kanal) const override;
    double eingabe(int kanal) const override;
    bool bereichGewaehlt(int kanal, bool hoch) const override;
    void stellen(int kanal, int stellung, bool still) override { stellungSetzen(kanal, stellung, still); }
    void gesendet() override { ShowMidiExecute(); }
    void stoppen() override { btnStopClick(); }
    void datenUebernehmen() override { DatenUebernehmenExecute(); }

    void showEvent(QShowEvent *e) override;
    // Esc sets the operator's abort code; the run's next check stops it. With
    // m_escSchaltetAus a running window also switches everything off at once.
    void keyPressEvent(QKeyEvent *e) override;

    // The range handlers' common step (art 0 lo, 1 hi, 2 hi with raise): hi flag, range
    // maximum, slider span, the anode's raise and meter, the G1 meter range; value 0 and
    // the edit "0" (the raised anode range: the raise voltage). The slider is the window's.
    virtual void bereich(int kanal, int art) = 0;
    void bereichUmschalten(int kanal, int art);
    // The result lines a stop writes once per run.
    virtual void stopZeilen() = 0;

    // ---- Building (in the order the window creates its controls) ----
    // One supply's edit, slider and "+"/"-" keys in panel p from row zeile on (a "-" before
    // the edit for a negative supply); schmal gives the keys narrow widths.
    void versorgungBauen(int kanal, QWidget *p, int zeile, bool minus, bool schmal);
    // The range buttons of heater, anode and G1 in their panels, with their handlers
    // (anodeTiefZuerst: "51 V" is made before "306 V").
    void bereichsknoepfeBauen(QWidget *const panel[], bool anodeTiefZuerst);
    // Range buttons into a group of their own, one a row from zeile on.
    void bereichsGruppe(QWidget *panel, int zeile, std::initializer_list<QRadioButton *> knoepfe);
    // A range button's handler runs when the button becomes checked.
    void bereichsHandler(QRadioButton *r, std::function<void()> handler);
    // System buttons with their LEDs, one under the other or side by side.
    void systemKnoepfeBauen(QWidget *eltern, QGridLayout *l, bool nebeneinander);
    // The pin grid (rows 1 to 10) with the heading of its function column.
    void pinRasterBauen(QWidget *eltern, const char *funktion);
    // labStatus, Start, Stop <esc> and be&enden, connected.
    void laufKnoepfeBauen(QWidget *eltern);
    // The hidden panel of the last sent bytes.
    void midiAnzeigeBauen();
    // Timer1 (500 ms) and the sending timer Timer200, both off.
    void takteBauen(int sendetaktMs);
    // The common window conventions under the window's trace name, both grids' fonts
    // following the screen height.
    void fensterAbschliessen(const QString &name);

    // ---- Supplies ----
    double version(int kanal) const;
    bool zwoelfBit(int kanal) const;
    double voltProSchritt(int kanal) const;
    double offset(int kanal) const;
    double editWert(int kanal) const;
    // The edit shows the value (the anode with the raise).
    void editZeigen(int kanal);
    // Moves a slider (clamped); still: without its handler.
    void stellungSetzen(int kanal, int stellung, bool still = false);
    // The slider goes to the position of a value typed into the edit; a position that
    // stands still runs the slider's handler, so the value still goes out.
    void stellungAusEingabe(int kanal, double wert);
    void nachladen(int kanal);
    bool wertSenden(int kanal, bool aufrunden = false);
    // Checks a range button from code so that its handler runs, also when it was checked.
    void bereichWaehlen(QRadioButton *r);

    // ---- Opening and closing ----
    // False when the window is active already; otherwise manual-mode state 1.
    bool aktivieren();
    // The range captions of heater, anode and G1 from the cards.
    void bereichsBeschriftungen();
    // DC heating while the window is open; the heater-regulation counters from 0.
    void gleichstromHeizung();
    // grdPin's column 0: the pin numbers 1 to 10.
    void pinNummern();
    // Heater regulation off, all off; the raise range and the byte panel as
    // the settings say.
    void ruhestellung();
    // Close: the run ends (window reason), Stop, AC heating and the socket wiring back.
    void schliessenBeginnen();
    // The main window's G1 voltmeter back to its measuring range.
    void g1InstrumentZurueck();
    // No raise, manual-mode state 0, the window inactive.
    void schliessenBeenden();

    // ---- Running ----
    PruefUmgebung *umgebung() const;
    void meldung(const QString &zeile);
    void systemWaehlen(int s);
    // Start's first step: result lines wanted, smoothing on; true with an external heater.
    bool startVorbereiten();
    // The run begins (ManuellLauf::beginnen), status "Spannungen ein!" in red, Timer1 on.
    void laufBeginnen();
    // The system buttons, edits, range buttons (the window's own ranges after those of
    // heater, anode and G1), grdPin, the window's own controls before Start, and Start
    // (dis)abled, in this order.
    void bedienungSperren(bool gesperrt, std::initializer_list<QWidget *> bereiche = {},
                          std::initializer_list<QWidget *> vorStart = {});
    // With an external heater, a line per heater pin among pins 1 to pins.
    void externeHeizungMelden(int pins);
    // After the ramp: an 8-bit heater is regulated from now on ("Heizung ... " on).
    void heizungRegeln();
    // Stop's first step: the result lines once per run.
    void stopZeilenEinmal();
    // The status after a stop: why an error ended the run, or "Spannungen aus!".
    void stopStatusZeigen();

    ManuellLauf m_lauf;
    ManuellKanal *const m_kanal; // the run's records
    int m_system = 1;
    bool m_aktiviert = false;
    bool m_schliesst = false;
    bool m_escSchaltetAus = false;
    bool m_keineBereichsHandler = false;
    unsigned char m_zeilenGeschrieben = 1;
    int m_wechselstromGemerkt = 0;
};
