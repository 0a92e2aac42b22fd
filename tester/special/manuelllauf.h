#pragma once
// The run of manual mode, without widgets: the five supplies' records (what each slider
// asks for, what went out last and whether the tester confirmed it), the run's state (on or
// off, the start options soft start and over-voltage detection, the counters of the tick
// and of the G1 search), the heater's soft start, the sending tick with its checks and the
// switch-off of a stop.
// Every check goes through the shared rule (Laufwache, which names the run after its window
// in the core's list of switching procedures); the run switches through the core's actions.
//
// The window drives it: its timer calls takt(), its Start calls beginnen(), its Stop
// stoppen(). What the run needs of the window (slider positions, the values the edits show,
// the chosen ranges, the G1 search's settings) and what it tells it (a value sent, the run
// ended by a reason it found) go through Bedienung, which the window implements.
#include "tester/pruefverfahren/laufwache.h"
#include "tester/special/manuell.h"

#include <functional>
#include <vector>

class ProgrammTakt;

class ManuellLauf {
public:
    class Bedienung {
    public:
        // A supply's slider position now, and the value (V) its edit shows.
        virtual int stellung(int kanal) const = 0;
        virtual double eingabe(int kanal) const = 0;
        // Whether the high (hoch) or low range of heater, anode or G1 is chosen (the
        // anode's high ranges: every range but the low one).
        virtual bool bereichGewaehlt(int kanal, bool hoch) const = 0;
        // The soft start moves a supply's slider (still: without the slider's handler).
        virtual void stellen(int kanal, int stellung, bool still) = 0;
        // A value went out (the window shows the sent bytes).
        virtual void gesendet() = 0;
        // The run found a reason to end and switched everything off (63): the window's
        // stop follows (its result lines, stoppen(), what it shows) ...
        virtual void stoppen() = 0;
        // ... and, where the window takes the tube's data over again after such an end,
        // that.
        virtual void datenUebernehmen() = 0;
        // G3 is sent (a triode wired as "Triode FM" leaves it alone).
        virtual bool g3Senden() const { return true; }
        // The G1 search: on, its target anode current and its band (mA); a step of it
        // moves the G1 slider one position up (richtung > 0: more negative) or down.
        struct G1Suche {
            bool an = false;
            double iaKonst = 0.0, hysterese = 0.0;
        };
        virtual G1Suche g1Suche() const { return {}; }
        virtual void g1Schritt(int richtung) { (void)richtung; }

    protected:
        ~Bedienung() = default;
    };

    // How the tick of a window goes.
    struct Art {
        int kanaele = 5;                              // heater, anode, G1 (, G2, G3)
        bool (*rundetAuf)(double) = Manuell::KarteRundetAuf;  // an 8-bit hi-range value goes one step up
        // A send counts as confirmed when the slider still stands where it stood at the
        // send (true), or where its handler last saw it (false).
        bool nachSchieber = false;
        // The tick first checks the supply report, and every third tick sends again a
        // supply that reads below half its value.
        bool versorgungPruefen = true;
        bool nachsenden = true;
        // After an end found by the tick's last check the window takes the data over.
        bool uebernahmeNachAbbruch = true;
    };

    // verfahren: the run's name in SchaltendeVerfahren().
    ManuellLauf(const char *verfahren, Bedienung &bedienung, const Art &art);
    ManuellLauf(const ManuellLauf &) = delete;
    ManuellLauf &operator=(const ManuellLauf &) = delete;

    // The supplies' records, by Manuell::kH ... kG3 (the window's sliders write them).
    ManuellKanal *kanaele() { return m_kanal; }
    const ManuellKanal &kanal(int k) const { return m_kanal[k]; }

    Laufwache &wache() { return m_wache; }
    const Laufwache &wache() const { return m_wache; }
    // The window's timers, stopped the moment the run ends.
    void takteSetzen(std::vector<ProgrammTakt *> takte) { m_wache.takteSetzen(std::move(takte)); }
    bool laeuft() const { return m_laeuft; }

    // The start options: the heater's soft start, and the over-voltage detection with its
    // switch-off (the supervision follows the setting at once).
    bool softstart() const { return m_softstart; }
    void softstartSetzen(bool an) { m_softstart = an; }
    bool ueberspannungErkennen() const { return m_ueberspannungErkennen; }
    void ueberspannungErkennenSetzen(bool an);
    // The start has switched everything on: the over-voltage detection as set.
    void ueberspannungAnwenden();

    // The run begins: on, the measurement running, manual-mode state 3, the over-voltage
    // detection off until the start has ended, abort code 0, the shared rule holds it.
    void beginnen();
    // The run ends (its timers with it) for grund: off, the measurement no longer running.
    void beenden(Laufwache::Grund grund);
    // True when the run must end by the shared rule (the timers stop here at once).
    bool pruefen();
    // True when the run has ended: a reason of the shared rule found here ends it as the
    // tick does (all off, the window's stop, the data taken over again).
    bool ende();
    // All off (63) and the window's stop.
    void ausUndStop();
    // Over-current of the live-value supervision: regulated switch-off, all off, the
    // window's stop. False when there is none.
    bool stoerungAus();

    // The heater's soft start up to slider position p: the slider from position 1 in 100
    // steps (still: without its handler), each sent and followed by the step's wait from
    // the device settings. gestoppt() is asked before each step (true: all off, the data
    // taken over). False when the run ended.
    bool heizungHochfahren(int p, bool still, const std::function<bool()> &gestoppt);

    // The tick: every changed value goes out, then the checks, then the G1 search.
    void takt();
    // The sends of heater, anode and G1 of a tick; false when the run ended meanwhile.
    bool sendenHAG1();

    // Manual mode's stop: the heater values kept for the identification, the run ended,
    // the heater to 0, the regulated switch-off, the sound-test relay released, all off
    // (63), manual-mode state 1 and the set values at 0.
    void stoppen();

private:
    // One supply's send of the tick; its changed flag clears once the tester confirmed it
    // and the slider stands where it stood at the send.
    void senden(int kanal, bool aufrunden);

    Bedienung &m_b;
    const char *m_verfahren;
    Art m_art;
    Laufwache m_wache;
    ManuellKanal m_kanal[5];
    bool m_laeuft = false;
    bool m_softstart = true;
    bool m_ueberspannungErkennen = true;
    int m_takte = 0;     // ticks since the last check of the read-back values
    int m_g1Zaehler = 0; // the G1 search's delay counter
};
