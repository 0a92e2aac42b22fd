#pragma once
// The run of the time course, without widgets: one system of the loaded tube switched on
// stage by stage at its typical operating point (each stage checked under the shared rule,
// which names the run "TfrmZeitverlauf" in the core's list of switching procedures), the
// anode current read at every tick of the interval into the table it was given, the grid
// resistor switched in and out in "alternierend", the typical value written back at the
// end and the regulated switch-off with everything off, whichever way the run ends. What
// the window shows (its locked controls, the stop button, the chart's points, the emptied
// columns) comes out as signals; the window hands over its settings, starts and stops.
#include "tester/pruefverfahren/laufwache.h"

#include <QObject>

class ProgrammTakt;
class StringGrid;

class ZeitverlaufLauf : public QObject {
    Q_OBJECT
public:
    // The settings of a run, as the window's controls hold them when it starts.
    struct Vorgaben {
        int intervall = 1;                  // s between two readings (0: no readings, runs until stopped)
        int anzahl = 500;                   // number of readings
        int modus = 0;                      // 0 "normal", 1 "RUg", 2 "alternierend"
        int system = 1;                     // the tube's system 1..3
        bool softstart = false;             // "Softstart Heizung"
        bool rug200 = false;                // the grid resistor at 200 kOhm instead of 1200 kOhm
        bool soundtest = false;             // "mit Soundtest"
        bool typWertZurueckschreiben = false;
        // The run's total time (s): intervall x anzahl, at most the largest int.
        int gesamtzeit() const;
    };

    // messwerte: the readings' table (column 0 the time, 1 "Ia", 2 "Ia RUg"; row 0 the
    // header); it only grows during a run.
    explicit ZeitverlaufLauf(StringGrid &messwerte, QObject *parent = nullptr);
    ~ZeitverlaufLauf() override;

    // "&Start": the switching steps; returns with the timers running, or after the all-off
    // when the run could not start.
    void starten(const Vorgaben &v);
    // "Sto&p" and every end: the typical value written back when asked, and while the run
    // is on the regulated switch-off and 63. Also outside a run (the write-back then).
    void stoppen();
    // The settings a stop outside a run works with (what the window shows then).
    void vorgabenSetzen(const Vorgaben &v) { m_v = v; }
    const Vorgaben &vorgaben() const { return m_v; }

    // One reading: the elapsed time and the current into the next row of the current column.
    void messwertEintragen(double ia);
    // The table back to its one empty row, the curves empty, the next reading in column 1.
    void tabelleLeeren();

    // The timers' ticks: a reading at the interval; the supervision of the shared rule.
    void zeitTakt();
    void ueberwachungsTakt();

    bool laeuft() const { return m_laeuft; }
    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }
    int naechsteZeile() const { return m_zeile; }
    int spalte() const { return m_spalte; }
    // The percentage of the nominal current the last write-back found.
    double prozent() const { return m_prozent; }

    ProgrammTakt *tmrZeitverlauf = nullptr;
    ProgrammTakt *tmrStroemeUeberwachen = nullptr;

signals:
    // The window's start, copy, print and clear buttons and its settings locked or free.
    void bedienungGesperrt(bool gesperrt);
    void stopFrei(bool frei);
    // A reading went into the table at (spalte, zeile): the chart's point (s, mA).
    void messwert(int spalte, int zeile, double sekunden, double ia);
    // A column of readings was emptied (0: the whole table).
    void geleert(int spalte);

private:
    // A switching stage of the start: false (after the all-off) when the run must end; the
    // text is the log line for current limiting.
    bool stufeGeprueft(int text);
    void nichtGestartet();
    void spalteLeeren(int spalte);
    // True when the run has ended: current limiting ends it with its line and the all-off,
    // every other reason of the shared rule by the stop.
    bool laufEnde();

    StringGrid &m_messwerte;
    Vorgaben m_v;
    Laufwache m_wache;
    int m_vergangen = 0;
    int m_zeile = 1;
    int m_spalte = 1;
    bool m_laeuft = false;
    double m_prozent = 0.0;
};
