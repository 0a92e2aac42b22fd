#pragma once
// The one rule of every window that switches supplies on and sends while it runs (a live
// run: manual mode, the power testers, the glow and counter-tube testers, regeneration,
// time course, voltage sending, the calibration steps, the identification searches):
//
// - a negative abort code, the tester's own over-current report, a processor restart, a
//   lost port, the window's close and the program's end all end the run at its next tick
//   or wait (pruefen());
// - the moment the run ends its timers stop, before any wait of the switch-off, so no tick
//   runs inside the switch-off;
// - from then on, as long as a handler of the run is still on the stack (Abschnitt), the
//   link sends only switch-offs and values of 0: whatever the handler asked for before it
//   saw the end switches nothing on after the all-off;
// - a tick never runs inside another tick's wait (Takt);
// - a window that names its end after a turned-away tick (endeNachAbweisungSetzen): a tick
//   turned away because a handler of the run holds the stack (a modal box opened inside a
//   tick's wait) checks the rule too; on the first reason it finds, the supplies go off at
//   once (63), and the window's end follows when the tick that held the stack returns.
//
// The window keeps its own switch-off (it ends with the all-off, 63) and shows grundText()
// when the run ended by anything but its normal end.
#include "tester/core/laufabbruch.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class PruefUmgebung;
class ProgrammTakt;

class Laufwache {
public:
    enum class Grund {
        Keiner,
        Fertig,     // the run came to its normal end
        Stopp,      // the operator's stop in the window
        Fenster,    // the window was closed
        Programm,   // the program ends
        Abbruch,    // a negative abort code (Esc, supervision, heat sink, ...)
        Ueberstrom, // the tester reported an over-current
        Neustart,   // the tester's processor restarted
        Port,       // the link failed or the port went away
    };

    Laufwache() = default;
    ~Laufwache();
    Laufwache(const Laufwache &) = delete;
    Laufwache &operator=(const Laufwache &) = delete;

    // The window's timers, stopped the moment the run ends.
    void takteSetzen(std::vector<ProgrammTakt *> takte) { m_takte = std::move(takte); }
    // What the window shows and does at the end of a run a turned-away tick ended (it runs
    // when the tick that held the stack returns; the all-off has gone out before). Without
    // it a turned-away tick checks nothing.
    void endeNachAbweisungSetzen(std::function<void()> ende) { m_endeNachAbweisung = std::move(ende); }

    // A run begins: no reason yet; the link's reports count from here on. Call it after
    // the abort code has been reset for the run. The run is the procedure verfahren of
    // SchaltendeVerfahren() until it ends: the core's rule holds it like every other.
    void beginnen(const char *verfahren);
    bool laeuft() const { return m_laeuft; }
    // A tick of the run is on the stack (its sends and waits let other handlers through).
    bool imTakt() const { return m_imTakt; }

    // Whether the run must end: true once it has ended (then also when it ended before).
    // On the first reason found the run ends: see beenden(). umgebung gets the log line
    // of an error end (may be null). Nothing here waits or lets events through.
    bool pruefen(PruefUmgebung *umgebung = nullptr);
    // The window ends the run itself (its stop, its close, its normal end); the first
    // reason stays. The timers stop; the link sends only switch-offs and values of 0 while
    // a handler of the run is still running.
    void beenden(Grund grund);

    Grund grund() const { return m_grund; }
    // Ended by anything but the normal end, the operator's stop or the window's close:
    // the result is incomplete and the window says why.
    bool durchFehler() const;
    // Why the run ended, as the window shows it (empty for a normal end, stop or close).
    QString grundText() const;
    // Whether the core's rule logged that reason already (a tester report seen at a wait of
    // the run): the window then shows it but does not log it a second time.
    bool grundGeloggt() const { return m_grundGeloggt; }

    // One handler of the run (the start, a step, a tick) on the stack.
    class Abschnitt {
    public:
        explicit Abschnitt(Laufwache &w);
        ~Abschnitt();
        Abschnitt(const Abschnitt &) = delete;
        Abschnitt &operator=(const Abschnitt &) = delete;

    private:
        Laufwache &m_w;
    };
    // A tick: an Abschnitt that is refused (frei() false) while another tick of the same
    // run is still running (its sends and waits let timers through).
    class Takt {
    public:
        explicit Takt(Laufwache &w);
        ~Takt();
        Takt(const Takt &) = delete;
        Takt &operator=(const Takt &) = delete;
        bool frei() const { return m_frei; }

    private:
        Laufwache &m_w;
        bool m_frei;
    };

private:
    void sperreLoesen();
    void abschnittEnde();

    std::optional<SchaltLauf> m_lauf; // the core's run while this one lasts
    std::vector<ProgrammTakt *> m_takte;
    std::function<void()> m_endeNachAbweisung;
    bool m_abgewiesenBeendet = false; // a turned-away tick ended the run
    bool m_laeuft = false;
    Grund m_grund = Grund::Keiner;
    int m_abbruchcode = 0;       // the abort code the end was seen with
    bool m_grundGeloggt = false; // the core logged the reason before the run ended
    bool m_testmodus = false;    // the run began without hardware
    int m_ueberstrom = 0, m_neustart = 0, m_ausfaelle = 0;
    int m_abschnitte = 0;
    bool m_imTakt = false;
    bool m_sperrt = false;       // holds verbindung().laufSperre
};
