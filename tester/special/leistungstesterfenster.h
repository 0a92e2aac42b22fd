#pragma once
// What the two power testers share: the system buttons and the pin-role grid, the ten
// radio groups of the pins, the status line with its blink timer, the 50-ms limit timer,
// Start, Stop and OK, and the relabelled instruments. Each tester adds its own supplies
// (tester 1: the anode and G2 supplies by two sliders; tester 2: the G2 and G3 supplies
// through 235 kOhm at a chosen test voltage).
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

#include <initializer_list>

class GridWidget;
class ProgrammTakt;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class LeistungstesterFenster : public QDialog {
    Q_OBJECT
public:
    // zweiter: tester 2 (items "+", "aus", "0", "Heiz."); trace: the create trace's name.
    LeistungstesterFenster(bool zweiter, const char *trace, QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnSystemAClick();
    void btnSystemBClick();
    void btnSystemCClick();
    void DatenUebernehmenExecute();
    void actgrdPinbezeichnungNachGrpBoxExecute();
    void grdPinbezeichnungenKeyUp();
    void grpStiftClick(int pin);
    void actPinsEinschaltenExecute();
    virtual void btnStartClick() = 0;
    virtual void btnStopClick() = 0;
    void btnOKClick();
    void Timer1Timer();
    virtual void Timer2Timer() = 0;

    bool laeuft() const { return m_laeuft != 0; }
    const Laufwache &wache() const { return m_wache; }
    int gewaehltesSystem() const { return m_system; }
    // The item chosen for a pin (1..10), -1 when none.
    int punkt(int pin) const;
    void punktSetzen(int pin, int punkt);

    QPushButton *btnSystemA = nullptr, *btnSystemB = nullptr, *btnSystemC = nullptr;
    QLabel *labSystemart = nullptr;
    QLabel *labRName = nullptr;
    QLabel *labStatus = nullptr;
    GridWidget *grdPinbezeichnungen = nullptr;
    QGroupBox *grpStift[10] = {};
    QButtonGroup *stiftGruppe[10] = {};
    QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnOK = nullptr;
    QPlainTextEdit *memZulaessig = nullptr;
    ProgrammTakt *Timer1 = nullptr;
    ProgrammTakt *Timer2 = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // The tester's own part of the activation: instruments and its controls.
    virtual void aktivieren() = 0;
    // Switches one pin by its item.
    virtual void PinSchalten(int pin) = 0;
    QVBoxLayout *mitte = nullptr;   // the tester's own controls go here
    void systemKnoepfeSperren(bool gesperrt);
    void statusSetzen(int text, const char *farbe);
    void meldung(const QString &zeile);
    // Message box with the text n after "Stop".
    void abbruch(int text);
    // Relabels main-window instruments: index (0..7), message text, colour (0 as it is,
    // 1 light yellow, 2 grey).
    struct Instrument {
        int index, text, farbe;
    };
    void instrumenteBeschriften(std::initializer_list<Instrument> liste);
    int m_laeuft = 0;
    // The run under the shared rule: started by Start, ended by Stop, the close and every
    // reason of the rule; a tick of either timer never runs inside the other's wait.
    Laufwache m_wache;
    // A run begins (the abort code reset first); m_laeuft, the flag the ticks act on, is
    // set by the start where its steps are done.
    void laufBeginnen();
    // True when the run has ended (then it has been stopped as by "Stop" and the status
    // says why); false while it may go on.
    bool laufEndePruefen();
    // Stop's common steps: the run and its timers (Timer1, Timer2 and the tester's own)
    // end before anything waits, the system buttons come back, heater regulation off and
    // everything off.
    void laufAnhalten(ProgrammTakt *eigenerTakt);
    // The G2 supply at spannung (V), switched on through the main window.
    static void g2Anlegen(double spannung);
    // Over-current of the live-value supervision on anode, heater or G2.
    static bool Ueberstrom();

private:
    void systemWaehlen(int s);
    // The controls, built at the first show (the derived window's own follow).
    void grundBauen(const char *trace);
    bool m_zweiter;
    int m_system = 0;
    bool m_aktiviert = false;
    bool m_schliesst = false;
};
