#pragma once
// What the two power testers share: the system buttons and the pin-role grid, the ten
// radio groups of the pins, the status line with its blink timer, the 50-ms limit timer,
// Start, Stop and OK, and the relabelled instruments. Each tester adds its own supplies
// (tester 1: the anode and G2 supplies by two sliders; tester 2: the G2 and G3 supplies
// through 235 kOhm at a chosen test voltage). The run itself is the tester's run class
// (tester/special/leistungstesterlauf.h): the window hands it the pins' items and shows
// what it reports.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

#include <initializer_list>

class GridWidget;
class LeistungstesterLauf;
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
    // zweiter: tester 2 (items "+", "aus", "0", "Heiz."); trace: the create trace's name;
    // lauf: the tester's run, which the window takes over.
    LeistungstesterFenster(bool zweiter, const char *trace, LeistungstesterLauf *lauf, QWidget *parent = nullptr);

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
    virtual void btnStartClick();
    void btnStopClick();
    void btnOKClick();
    void Timer1Timer();
    void Timer2Timer();

    bool laeuft() const;
    const Laufwache &wache() const;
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
    QVBoxLayout *mitte = nullptr;   // the tester's own controls go here
    void systemKnoepfeSperren(bool gesperrt);
    void statusZeigen(const QString &text, const QString &farbe);
    // Relabels main-window instruments: index (0..7), message text, colour (0 as it is,
    // 1 light yellow, 2 grey).
    struct Instrument {
        int index, text, farbe;
    };
    void instrumenteBeschriften(std::initializer_list<Instrument> liste);
    // The run, a child of the window; its timers are Timer1, Timer2 and the tester's own.
    LeistungstesterLauf *m_lauf;

private:
    void systemWaehlen(int s);
    // The controls, built at the first show (the derived window's own follow).
    void grundBauen(const char *trace);
    bool m_zweiter;
    int m_system = 0;
    bool m_aktiviert = false;
    bool m_schliesst = false;
};
