#pragma once
// The runs of the two power testers, without widgets: the start (all off, the pins by
// their items, the heater, the tester's supplies), the supply tick, the 50-ms limit tick,
// a pin switched while the run is on, the stop with everything off, and the end check of
// the shared rule (the run is named after its window in the core's list of switching
// procedures). The window hands in the item chosen for a pin through a callback and the
// settings of its controls; the status line and the locked system buttons come out as
// signals.
#include "tester/pruefverfahren/laufwache.h"

#include <QObject>
#include <QString>

#include <functional>

class ProgrammTakt;

class LeistungstesterLauf : public QObject {
    Q_OBJECT
public:
    // The radio item chosen for a pin (1..10), -1 when none.
    using PunktWahl = std::function<int(int pin)>;
    void punktWahlSetzen(PunktWahl wahl) { m_punktWahl = std::move(wahl); }

    // "Start": returns with the timers running, or stopped when the run ended meanwhile.
    virtual void starten() = 0;
    // "Stop" and every end: the run and its timers end before anything waits, the system
    // buttons come back, heater regulation off and everything off (63).
    virtual void stoppen() = 0;
    // The 50-ms tick: the limits of the tester; a limit reached stops the run with a box.
    virtual void grenzTakt() = 0;

    // A pin's item changed: while the run is on, the pin is switched at once.
    void pinGeaendert(int pin);
    // Every pin switched by its item.
    void pinsEinschalten();
    // True when the run has ended (then it has been stopped as by "Stop" and the status
    // says why); false while it may go on.
    bool laufEndePruefen();

    bool laeuft() const { return m_laeuft; }
    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }

    ProgrammTakt *Timer1 = nullptr; // the status line's blink while the run is on
    ProgrammTakt *Timer2 = nullptr; // the limit check

signals:
    // The status line: a text and its colour ("red", "black").
    void status(const QString &text, const QString &farbe);
    // The system buttons and the pin-role grid locked while the run is on.
    void systemKnoepfeGesperrt(bool gesperrt);

protected:
    // verfahren: the name in SchaltendeVerfahren() the run goes under.
    LeistungstesterLauf(const char *verfahren, QObject *parent);
    // A timer of the run under the window's old name.
    ProgrammTakt *taktAnlegen(int ms, const char *name);
    // Switches one pin by its item.
    virtual void pinSchalten(int pin) = 0;
    int punkt(int pin) const;
    void statusSetzen(int text, const char *farbe);
    static void meldung(const QString &zeile);
    // A run begins (the abort code reset first); m_laeuft, the flag the ticks act on, is
    // set by the start where its steps are done.
    void laufBeginnen();
    // Stop's common steps, with the tester's own timer.
    void laufAnhalten(ProgrammTakt *eigenerTakt);
    // Stops the run, then a message box with the text n.
    void abbruch(int text);
    // The G2 supply at spannung (V).
    static void g2Anlegen(double spannung);
    // Over-current of the live-value supervision on anode, heater or G2.
    static bool Ueberstrom();

    // Under the shared rule: started by Start, ended by Stop, the close and every reason of
    // the rule; a tick of any timer never runs inside another's wait.
    Laufwache m_wache;
    bool m_laeuft = false;

private:
    const char *m_verfahren;
    PunktWahl m_punktWahl;
};

// Power tester 1: every positive electrode from the anode supply, a "+G1" electrode from
// the G2 supply; the supply tick (200 ms) brings the two voltages the window set to the
// supplies. A current near its full scale or an over-current ends the run.
class Leistungstester1Lauf : public LeistungstesterLauf {
    Q_OBJECT
public:
    explicit Leistungstester1Lauf(QObject *parent = nullptr);

    void starten() override;
    void stoppen() override;
    void grenzTakt() override;
    void versorgungsTakt();

    // The voltages (V) of the electrodes on the anode supply and of the "+G1" electrode.
    void sonstigeSetzen(double volt) { m_sonstige = volt; }
    void g1Setzen(double volt) { m_g1 = volt; }
    double sonstige() const { return m_sonstige; }
    double g1() const { return m_g1; }

    ProgrammTakt *Timer4 = nullptr; // the supply tick

protected:
    void pinSchalten(int pin) override;

private:
    double m_sonstige = 40.0;
    double m_g1 = 5.0;
};

// Power tester 2: every positive electrode from the G2 and G3 supplies through 235 kOhm at
// the test voltage; only an over-current of the supervision ends the run. The current
// tick (200 ms) reports the electrode current for the window's display.
class Leistungstester2Lauf : public LeistungstesterLauf {
    Q_OBJECT
public:
    explicit Leistungstester2Lauf(QObject *parent = nullptr);

    void starten() override;
    void stoppen() override;
    void grenzTakt() override;
    void stromTakt();

    // The test voltage (V); while the run is on it goes to the G2 supply at once.
    void pruefspannungSetzen(double volt);
    double pruefspannung() const { return m_pruefspannung; }

    ProgrammTakt *Timer3 = nullptr; // the current tick

signals:
    // The electrode current (mA) to show.
    void elektrodenstrom(double ma);
    // The stop is done: the display goes back to 0.
    void elektrodenstromAus();

protected:
    void pinSchalten(int pin) override;

private:
    // A wait of the start; false when the run was stopped or aborted meanwhile.
    bool warten(int ms);
    double m_pruefspannung = 150.0;
};
