#pragma once
// The measuring runs of the glow-stabiliser and the Z-diode tester, without widgets. The
// frame both share: the run's guard under the shared rule (named after its window in the
// core's list of switching procedures), the operator's stop, the waits with their checks,
// the start of the wiring, the points of the result table (UBetrieb, Ustab, Istab) and
// the end with everything off. The runs switch through the core's actions; what the
// window shows (status line, buttons, the best point's colour, the curve, the measured
// resistor and ignition voltage) comes out as signals. The window hands over its presets,
// starts the run and stops it.
#include "tester/pruefverfahren/laufwache.h"

#include <QObject>
#include <QString>

#include <functional>

class StringGrid;

class GlimmLauf : public QObject {
    Q_OBJECT
public:
    // verfahren: the run's name in SchaltendeVerfahren(); messwerte: the result table
    // (column per Glimm::kSpalte..., row 0 the header).
    GlimmLauf(const char *verfahren, StringGrid &messwerte, QObject *parent = nullptr);
    ~GlimmLauf() override;

    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }
    bool laeuft() const { return m_wache.laeuft(); }

    // The operator's stop: the run ends at its next wait.
    void stoppen();
    // Rows 1.. of the result table empty (also their colours: farbenLoeschen()).
    void tabelleLeeren();

    // Values of the run that outlive it.
    double r = 0.0;           // series resistor in use (Ohm)
    double istab = 0.0;       // mA, the last point
    int zeile = 0;            // row counter of the table
    bool stopp = false;       // stop request
    bool stoppMelden = false; // a stop seen in a wait is logged

signals:
    void status(const QString &text);
    // The run began (true) or ended: the window's measure and abort buttons.
    void laeuftGeaendert(bool laeuft);
    void farbenLoeschen();
    // The result's row of the table (the window shows it green).
    void besterPunkt(int zeile);
    // The recorded curve is ready for the main window's first output chart.
    void kurveZeichnen(double uMax, bool ganzzahlig);

protected:
    // The run begins (abort code 0) and ends; an end by an error shows its reason.
    void beginnen();
    void beenden();
    // True when the run must end by the shared rule; the reason is logged.
    bool abbruch();
    // Waits ms, then true when the run must end: the stop request (logged as "abort
    // manual" where stoppMelden is set) or the shared rule.
    bool warten(int ms);
    // A 16-bit anode card steps by its resolution: without one the run cannot start (the
    // log and the status line say so). True then.
    bool anodenAufloesungFehlt();
    // The wiring starts from nothing: abort code 0, the log line, all pins off; true when
    // the run must end in the wait after it.
    bool verdrahtungBeginnen(int meldung);
    // The pins 1..8 of system 1 by the pin-rail table; wert maps a rail to its relay value;
    // the texts are the message numbers of the log line (pin, on rail, laid); schienenZahl
    // maps the rail to the number the log shows.
    static void pinsVerdrahten(const std::function<int(int)> &wert, int tPin, int tSchiene, int tGelegt,
                               const std::function<int(int)> &schienenZahl);
    // The steps before a run: log page, curves, log, memos, result grid, remarks cleared.
    static void hauptfensterLeeren();
    // The anode supply to spannung (V).
    static void anodeAnlegen(double spannung);
    // Point of the row counter: UBetrieb = measured Ua, Istab, and Ustab as the run measures it.
    void punkt(double ustab);
    // The end of a run, whichever way it ended: measured data present, the run's end, the
    // anode and its raise released, all off and the relays' wait.
    void abschliessen();

    StringGrid &m_messwerte;

private:
    const char *m_verfahren;
    Laufwache m_wache;
};

class StabiLauf : public GlimmLauf {
    Q_OBJECT
public:
    struct Vorgaben {
        double ub = 0.0, ustab = 0.0, isoll = 0.0, imax = 0.0; // V, mA
        double vorwiderstand = 0.0;                            // Ohm, the operator's choice
        QString vorwiderstandText;                             // the choice as its field holds it
        QString anzahl;                                        // "max. Anzahl Messungen"
    };
    using GlimmLauf::GlimmLauf;

    // "Messung starten": the whole run; returns when it has ended (everything switched off).
    void messen(const Vorgaben &v);
    // The presets as the run used them (imax 0 becomes three times the nominal current).
    const Vorgaben &vorgaben() const { return m_v; }

signals:
    // Mode 1 measured the series resistor.
    void vorwiderstandGemessen(double r);
    // The ignition voltage as the window's field shows it (empty: cleared).
    void zuendspannung(const QString &text);

private:
    void lauf();
    Vorgaben m_v;
    bool m_modus2 = false;
    QString m_uzuend;
};

class ZDiodeLauf : public GlimmLauf {
    Q_OBJECT
public:
    struct Vorgaben {
        double imaxZ = 0.0, imittel = 0.0; // mA
        QString ustab;                      // the nominal Z voltage as the field holds it
        double vorwiderstand = 0.0;         // Ohm, the operator's choice
        QString anzahl;                     // "max. Anzahl Messungen"
    };
    using GlimmLauf::GlimmLauf;

    // "Messung starten": the whole run; returns when it has ended (everything switched off).
    void messen(const Vorgaben &v);

private:
    void lauf();
    Vorgaben m_v;
};
