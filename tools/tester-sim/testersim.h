#pragma once
// A simulated tester on a pseudo-terminal, speaking the protocol from the tester's side:
// it echoes every command frame, streams channel values, reports its firmware code, the
// heat-sink temperature and device text, and keeps a model of relays, ranges and
// converter values with a simple tube behind them. Switches inject faults. It runs on a
// thread of its own and keeps its own end of the terminal open, so the program can close
// and reopen the port.
#include "tools/tester-sim/durchgang.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace TesterSimulation {

// One decoded command frame as the tester received it.
struct Befehl {
    int befehl = 0;
    int wert = 0;
    double zeitMs = 0.0; // since the simulator's first start
    bool operator==(const Befehl &o) const { return befehl == o.befehl && wert == o.wert; }
};

// Scales of the 12-bit supply cards (volts per converter step, offset in steps).
struct Karte12Bit {
    double voltProSchritt = 0.0;
    double offset = 0.0;
};

// The socket pins (1..10) of a tube's electrodes; 0 = the tube has none.
struct PinBelegung {
    int k = 0, a = 0, g1 = 0, g2 = 0, g3 = 0, f1 = 0, f2 = 0;
};

// The one tube model: heater resistance and a three-halves law for the cathode current
//   Ik = perveanz * (Ug1 + Ug2 * durchgriffG2 + Ua * durchgriffA)^1.5   (pentode: a G2 pin)
//   Ik = perveanz * (Ug1 + Ua * durchgriffTriode)^1.5                    (triode)
//   Ik = perveanz * (Ua * durchgriffTriode)^1.5                          (diode: no G1 pin)
// With a screen grid the anode takes anodenanteil * (1 - exp(-Ua / knieVolt)) of Ik, the
// screen grid the rest. Without a profile the electrodes are found by the rails their pins
// are on (any pin on the anode rail is the anode); with a profile (a name and its pins)
// each electrode is its own pin and sees the supply of the rail that pin is wired to
// (anode rail Ua, G2 rail Ug2, G1 and G3 rails their negative voltages, ground and a free
// pin 0 V); current flows only while the cathode pin is on ground, and the current of an
// electrode flows out of the supply of its rail: the Ia channel reports the anode rail's
// current, the Ig2 channel the G2 rail's (so a second anode on the G2 rail shows as Ig2).
// A cathode resistor biases the grid by Ik * Rk.
struct Roehre {
    std::string profil;                // empty: electrodes by rail, as without a tube type
    PinBelegung pins;                  // with a profile
    double heizwiderstandOhm = 21.0;   // 6.3 V at 300 mA
    double heizspannungNenn = 6.3;
    double perveanz = 3.3;             // mA per V^1.5
    double durchgriffG2 = 1.0 / 40.0;  // screen-grid factor on the cathode current
    double durchgriffA = 1.0 / 1000.0; // anode factor with a screen grid
    double durchgriffTriode = 1.0 / 20.0;
    double anodenanteil = 1.0;         // share of Ik that can reach the anode (screen-grid tubes)
    double knieVolt = 20.0;
    // The suppressor grid (G3 pin) of a screen-grid tube: each volt it lies below the
    // cathode sends this share of the anode's current to the screen grid instead (at most
    // all of it). A G3 on ground or at 0 V changes nothing.
    double bremsgitterProVolt = 0.02;
    double kathodenwiderstandOhm = 0.0;
    // A magic eye (tuning indicator): the screen on the anode rail takes IL = schirmMAproV x Ua;
    // the triode anodes on the G2 rail through the G2 resistors (command 37) take
    // perveanz x (Ug2 / (1 / durchgriffTriode) - |Ug1|)^1.5, less as G1 gets more negative.
    bool magischesAuge = false;
    double schirmMAproV = 0.004;
    // Further systems in the same envelope (the second triode of a double triode), each
    // with its own pins and law; they share the first system's heater.
    std::vector<Roehre> weitereSysteme;
    // A cold-cathode glow device in place of the law above (no heater).
    struct Glimm {
        enum Art { Keine, Stabi, ZDiode, Nixie, Dekatron, Thyratron };
        Art art = Keine;
        double zuendVolt = 0.0;   // stabiliser, Nixie, Dekatron: it ignites at this voltage
        double brennVolt = 0.0;   // burning voltage; Z-diode: its breakdown voltage
        double innenOhm = 0.0;    // incremental resistance while it conducts
        double loeschMa = 0.0;    // it goes out below this current; below 0: never
        // The operator's series resistor: between jacks 9 and 10 (stabiliser, Z-diode), in
        // the anode lead at socket 10 (Nixie), the anode resistor (Dekatron).
        double vorwiderstandOhm = 4700.0;
        std::vector<double> linienBrennVolt; // Nixie: burning voltage of lines 1..17
        int positionen = 10;                 // Dekatron: cathodes round the ring
        std::vector<double> positionsFaktor; // Dekatron: share of the cathode current per position
        // Thyratron: it ignites when its negative grid (G1 rail) is smaller in magnitude than
        // the anode voltage / steuerFaktor, then burns at brennVolt whatever the grid does
        // until its current falls below loeschMa.
        double steuerFaktor = 0.0;
    } glimm;
};

// The laws of the tube switch ("tube MODEL PARAMS") with the pins of their electrodes.
// Triode: Ia = k * (Ug1 + Ua / mu)^1.5; a diode is the triode without grid.
Roehre TriodeModell(double k, double mu, const PinBelegung &pins);
Roehre DiodeModell(double k, double mu, const PinBelegung &pins);
// Pentode: Ik = k * (Ug1 + Ug2 / muG2 + Ua / muA)^1.5, Ia = Ik * (1 - exp(-Ua / uKnie)),
// Ig2 = Ik - Ia; a negative Ug3 then moves min(1, -Ug3 * bremsgitterProVolt) of Ia to Ig2.
Roehre PentodeModell(double k, double muG2, double muA, double uKnie, const PinBelegung &pins);
// Two triodes of the same law in one envelope.
Roehre DoppeltriodeModell(double k, double mu, const PinBelegung &system1, const PinBelegung &system2);
// The tube of the switch "tube MODEL PARAMS PINS" (see tester-sim): the law's numbers,
// then the pins of its electrodes. False for an unknown model or a wrong count.
bool RoehreNachModell(const std::string &modell, const std::vector<double> &zahlen, Roehre &roehre);

// Glow devices (Roehre::glimm). A stabiliser or Z-diode sits between the node of the
// operator's resistor and ground: its anode pin on the rail of the jack (9 or 10) that is
// not fed, its cathode pin on ground; the fed jack is on the anode card. Current flows
// through the resistor, the node's voltage goes to channel 8 on a 0-600 V scale while the
// node is on the G3 rail (the G3 card as voltmeter). With the other jack on ground the
// resistor alone draws U / R (the resistor measurement). A Nixie lights the line whose
// pin is grounded (with the heater rail at 12 V or more, pin p is line p + 9), fed from
// the G2 supply through the resistor at socket 10: Ig2 = (Ug2 - burning voltage) / R. A
// Dekatron (anode at socket 10 on the anode card, guides on pins 1-3) steps its glow once
// per complete guide sequence (guide 1 and 2 connected to the G1 card, then all free
// again); Ia = (Ua - burning voltage) / R times the share of the lit position.
Roehre StabiModell(double zuendVolt, double brennVolt, double innenOhm, double loeschMa, double vorwiderstandOhm);
Roehre ZDiodeModell(double zVolt, double innenOhm, double vorwiderstandOhm);

// The tube of a profile by name ("EF80": the sample table's EF80, Ia 10 mA and Ig2 2.5 mA
// at Ua = Ug2 = 170 V, Ug1 = -2 V, S about 7.4 mA/V; "ECC83": its two triodes, each Ia
// 1.2 mA and S 1.6 mA/V at Ua = 250 V, Ug1 = -2 V, heater 12.6 V / 150 mA on pins 4 and
// 5); "0A2": glow stabiliser on pins A 1 and K 2 (ignition 170 V, burning 150 V, 150 Ohm,
// out below 1 mA, resistor 4700 Ohm); "ZM1020": a Nixie (lines 1-17 burning at
// 140 V + 0.5 V per line, resistor 33 kOhm); "Z10": a 10-V Z-diode on pins 1 (A) and
// 2 (K), 2 Ohm, resistor 470 Ohm; "Dekatron": ten positions, position 7 weak (60 %),
// burning 190 V, anode resistor 82 kOhm); "Thyratron": a gas triode with K on pin 1, G1
// on pin 2, the heater on pins 4 and 5 and the anode on pin 10 (the series resistor's
// node), ignition at |Ug1| < Ua / 40, burning 15 V, out below 1 mA, resistor 10 kOhm;
// the profile-less default for an unknown name.
Roehre RoehreNachProfil(const std::string &name);

// Faults of the tube, switched on the running simulator.
struct Roehrenfehler {
    double emissionProzent = 100.0;    // cathode current in percent of the law
    int aufheizMs = 0;                 // emission rises from 0 over this time after heater on;
                                       // above the nominal heater voltage the time shrinks by
                                       // the square of the overvoltage (fast heating)
    double gasUA = 0.0;                // gas current (µA): with the vacuum relay (36) in, the
                                       // grid rises by gasUA * 1.2 V
    double leckKOhm = 0.0;             // heater-cathode leak (kOhm; 0 none): the cathode pin on
                                       // the G2/G3 rails (mask 20) at U draws U / (R + 235 kOhm)
    double sperrstromMA = 0.0;         // reverse current of a diode: anode on ground, cathode on
                                       // the G2/G3 rails, G2 voltage on
    bool kurzschlussAG2 = false;       // anode and G2 shorted: Ug2 follows Ua while relay 19 is in
    // A worn cathode that overheating revives (0: off). The emission starts at
    // emissionProzent and rises by this share per real second while the heater runs above
    // its nominal voltage and anode current flows, up to 1; otherwise it falls back at a
    // tenth of the rate, never below its start.
    double erholungProSekunde = 0.0;
};

// The errors of one measuring channel: it reports max(boden, wahr * faktor + offset) in its
// own unit (V or mA), where wahr is the rail's true value (what a multimeter shows).
struct Kanalfehler {
    double offset = 0.0;
    double faktor = 1.0;
    double boden = 0.0;   // the smallest reading: the converter's noise with nothing applied
};

// A pin relay that does not follow its command.
enum class Klemmen { Nein, Offen, Geschlossen };

// The firmware code the tester-sim program reports unless told otherwise: that of a tester
// with the 8-bit supply cards the shipped sample settings describe (card versions below
// 9), so that a fresh program folder meets it without a compatibility warning.
constexpr int kProgrammFirmware = 85;

struct Optionen {
    int firmware = 95;
    double temperatur = 35.5;
    bool strom = true;          // stream channel values
    int streamMinMs = 10;       // interval between stream frames, 10..20 ms
    int streamMaxMs = 20;
    bool takt19200 = false;     // pace input and output at the real byte time
    // Full scales the tester's converters report against (the program's defaults).
    double mUhHi = 127.875, mUhLo = 12.7875, mUa = 306.9, mUg1 = 51.15, mUg2 = 306.9, mUg3 = 51.15;
    double mIhHi = 4092.0, mIhLo = 409.2, mIaHi = 255.75, mIaLo = 25.575, mIg2Hi = 51.15, mIg2Lo = 5.115;
    // 8-bit supply maxima (converter value 255).
    double sUhHi = 127.5, sUhLo = 12.75, sUaHi = 306.0, sUaLo = 51.0, sUg1Hi = 51.0, sUg1Lo = 5.1,
           sUg2 = 306.0, sUg3 = 51.0;
    Karte12Bit h{0.02, 0}, a{0.1, 0}, g1{0.025, 0}, g2{0.1, 0}, g3{0.025, 0};
    // The anode supply's output follows its set value with this time constant (real ms)
    // under a tube with a profile, so a set value of 0 for a few milliseconds between
    // two commands does not take the voltage away.
    double anodeZeitkonstanteMs = 10.0;
    // A set value lowered with the anode relay closed is not driven down: the output's
    // capacitor discharges through the tube, more slowly. A program stalled between
    // "anode 0" and the next set value (a loaded machine) thus still finds its voltage
    // nearly held, as on the real card. With the relay open the voltage is gone at once
    // (time constant above). 0 with an ideal supply (anodeZeitkonstanteMs 0).
    double anodeEntladungMs = 150.0;
    Roehre roehre;
    // Errors of the measuring channels, by channel number (1..15; 11, 13 and 14 unused).
    std::array<Kanalfehler, 16> kanalfehler{};
    // No-load leakage of the anode and G2 cards: current (mA) per volt on the rail, drawn
    // whenever the rail has a voltage, tube or no tube.
    double leckAmAProVolt = 0.0;
    double leckG2mAProVolt = 0.0;
};

// The tester's switching state. Every command that changes it (a pin, relay, range or
// supply; not the latched high byte alone) is followed, right behind its echo, by a
// fresh cycle of the eight measured channels and the continuity byte, so values read
// after the echo belong to the voltages and pins just set. Without the stream
// (stromSetzen(false)) nothing is sent.
struct Modell {
    int pins[10] = {};          // rail mask of each socket pin
    bool relaisH = false, relaisA = false, relaisG1 = false, relaisG2 = false, relaisG3 = false;
    bool bereichHHi = false, bereichAHi = false, bereichG1Hi = false;
    bool durchgangspruefer = false, luefter = false, externeHeizung = false, erhoehung = false;
    bool vakuumRelais = false;      // command 36: the resistor in the G1 line
    bool g2Widerstaende = false;    // command 37: the G2 resistors
    bool soundtestRelais = false;   // command 24 while the anode runs on its 12-bit command
    // Supplies in the order heater, anode, G1, G2, G3.
    int dac8[5] = {};           // last 8-bit values (commands 11..15)
    int dac16[5] = {};          // last 16-bit values (commands 51..55 after 50)
    bool zwoelfBit[5] = {};     // the supply was last set by its 16-bit command
    // Set voltages of the supplies (V; G1 and G3 as magnitudes).
    double uh = 0, ua = 0, ug1 = 0, ug2 = 0, ug3 = 0;
    int highByte = -1;          // latched by command 50 until the next 16-bit command
    bool operator==(const Modell &) const = default;
};

// Measured values the tester reports (V, mA).
struct Messwerte {
    double uh = 0, ih = 0, ua = 0, ia = 0, ug1 = 0, ug2 = 0, ig2 = 0, ug3 = 0;
    bool ug3Hochvolt = false; // channel 8 reports on the 0-600 V scale (the resistor node)
};

// The supply rails in the order of the model's supplies.
enum class Schiene { Heizung = 0, Anode = 1, G1 = 2, G2 = 3, G3 = 4 };

class Simulator {
public:
    explicit Simulator(Optionen optionen = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Opens the pseudo-terminal and starts the tester; false when no terminal opens. A
    // start after stoppen() is a new line (a new terminal) to the same tester, its clock
    // and state run on.
    bool starten();
    void stoppen();
    // The device path the program opens.
    std::string geraetepfad() const;

    // Rail faults, while the rail's relay is on. A load from the rail to ground (0 Ω: a
    // short; below 0: none) draws current on top of the tube's; beyond the card's current
    // limit the current stays at the limit and the voltage collapses to what the load
    // holds at it. Heater, anode and G2 have current limits (default 98 % of the current
    // full scale). A limit set above 0 on the anode or G2 rail also holds the tube's own
    // current there: the supply's voltage sags until the tube takes just the limit. A
    // voltage excess adds to the measured voltage of any rail.
    void last(Schiene schiene, double ohm);
    void strombegrenzung(Schiene schiene, double milliampere);
    void ueberspannung(Schiene schiene, double volt);
    // The D/A zero of a 12-bit card (steps): its output rises only above it.
    void daNullpunkt(Schiene schiene, double schritte);
    // The supply drops out (a relay falls off, the card loses its value): its converter
    // value is 0 until the program sends the supply's value again.
    void versorgungFaellt(Schiene schiene);

    // Measuring channels and cards.
    void kanalfehlerSetzen(int kanal, const Kanalfehler &fehler);
    void leckstromSetzen(Schiene schiene, double mAProVolt); // anode and G2 only
    // A test resistor from socket pin 1 (while it is on ground) to another pin: the heater,
    // anode or G2 rail that pin is on feeds U / R through its current channel (ohm 0: none).
    void pruefwiderstand(int pin, double ohm);
    // The heater card's internal resistance: under load the socket voltage sags to
    // U x R / (R + Ri), R being everything on the heater rail (0: an ideal card).
    void heizkarteInnenwiderstand(double ohm);

    // Pin relays: the relay of pin (1..10) to the rails of schienenMaske sticks open or
    // closed (Nein: follows its command again).
    void pinRelaisKlemmt(int pin, int schienenMaske, Klemmen art);
    // What channel 11 (the continuity tester) reports now: the net of rails, pin relays
    // and the tube's paths (durchgangSetzen) by the rule of Durchgangsbyte (durchgang.h).
    int durchgangKanal() const;

    // The I2C query (command 47): the device at an address answers with status 37
    // (present), 38 (refused) or not at all (0). Every address answers 37 at first.
    void i2cAntwortSetzen(int adresse, int antwort);

    // Fault switches.
    void echoVerwerfen(int jedesNte);      // drop every n-th echo; 0 = off, 1 = all
    // Drop each echo with the chance 1 in einsVon, drawn from a source seeded with seed,
    // so that a run repeats exactly; 0 = off. Works beside the every-n-th switch.
    void echoZufallVerwerfen(int einsVon, unsigned seed);
    // Drop every echo of one command number (its resends too); -1 = off.
    void echoVerwerfenFuer(int befehl);
    void echoVerzoegern(int ms);           // answer echoes late
    void stumm(bool an);                   // the tester stops answering and streaming
    void auflegen();                       // the line goes dead (terminal closed)
    // The line comes back after auflegen() (an adapter plugged in again): a new terminal
    // (geraetepfad() changes); the tester kept its state meanwhile.
    bool einstecken();
    void neustart();                       // processor restart: model reset, code 39
    void statuscode(int code);             // one channel-13 code (4, 5, 6 over-current ...)
    void rohSenden(const std::vector<std::uint8_t> &bytes); // garbage on the line
    void temperaturRampe(double start, double gradProSekunde);
    void temperaturSetzen(double grad);    // a steady heat-sink temperature (ends a ramp)
    void firmwareSetzen(int code);         // the firmware code of the status stream
    void geraetetext(const std::string &text);
    void taktSetzen(bool takt19200);
    void stromSetzen(bool an);
    // Moves the simulator's clock on (tests of slow processes such as the warm-up).
    void zeitVorstellen(double ms);
    // The time constant of the anode supply (real ms; 0: it follows its set value at once).
    void anodeZeitkonstanteSetzen(double ms);
    // A supply that follows its set value within a few milliseconds, down as well as up
    // (no slow discharge through the tube): a set value of 0 for a moment between two
    // commands takes the anode's voltage away for that moment, so its transient shows.
    // Off: the anode supply of the default options again.
    void schnelleVersorgung(bool an);

    // The tube in the socket and its faults.
    void roehreSetzen(const Roehre &roehre);
    void profilSetzen(const std::string &name);   // RoehreNachProfil(name)
    Roehre roehre() const;
    void fehlerSetzen(const Roehrenfehler &fehler);
    Roehrenfehler fehler() const;
    // The pin paths the continuity tester sees (set with the profile) and their faults.
    // A tube without a pin layout joins all its pins; "pull" empties the socket.
    void durchgangSetzen(const Durchgang &durchgang);
    Durchgang durchgang() const;

    // Decoded commands in the order received.
    std::vector<Befehl> protokoll() const;
    void protokollLeeren();
    // Waits (real time, up to timeoutMs) until at least n commands are logged.
    bool warteAufBefehle(std::size_t n, int timeoutMs) const;
    Modell modell() const;
    // The true output voltage and current of each rail (what a multimeter on the rails
    // shows): the tube, the cards' leakage and the rail faults, before the errors of the
    // measuring channels.
    Messwerte messwerte() const;
    int echosGesendet() const;
    int echosVerworfen() const;
    // Echoes that have left on the line (a delayed echo counts once it went out).
    int echosAusgeliefert() const;

private:
    struct Ausgabe {
        std::uint8_t byte;
        double faelligMs;
        bool echoEnde = false; // the last byte of an echo
    };
    void schleife();
    bool terminalOeffnen();
    void byteVerarbeiten(std::uint8_t b, double jetzt);
    void befehlAusfuehren(int befehl, int wert);
    void spannungenNeu();
    void alleAus();
    // The rail faults on the measured values.
    void stoerungenAnwenden(Messwerte &w) const;
    void rahmenSenden(const std::uint8_t *r, double ab, bool echo = false);
    void streamSenden(double jetzt);
    Messwerte berechnen() const;
    // The supply voltages the tube sees through its relays (nothing measured yet).
    Messwerte versorgungenAnDerRoehre() const;
    Messwerte berechnenMitProfil() const;
    // The heater voltage and current of the pin model (durchgang.h), when one is set.
    void stiftmodellHeizen(Messwerte &w) const;
    // The tube's currents, the cards' leakage and the rail faults: the rails' true values.
    Messwerte wahreWerte() const;
    int durchgangsbyte(const Messwerte &wahr) const;
    // The pin masks as the relays really stand after a command.
    void klemmendeRelaisAnwenden();
    // Currents (mA) out of the anode rail and the G2 rail at the given supply voltages.
    struct Schienenstroeme {
        double anode = 0.0, g2 = 0.0;
    };
    // ueberWiderstand: the voltage that electrodes on both the G2 and G3 rails (mask 20) see
    // behind their 235 kOhm (below 0: the G2 supply itself).
    Schienenstroeme roehrenStroeme(const Messwerte &versorgung, double emission, double ueberWiderstand = -1.0) const;
    // The frames of the eight measured channels (with the channels' errors) and the
    // continuity byte.
    std::vector<std::array<std::uint8_t, 3>> messrahmen(const Messwerte &w) const;
    double emissionsfaktor() const;
    bool heizfadenGanz() const;
    void aufheizenFolgen();
    double jetztMs() const;

    Optionen m_opt;
    mutable std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_laeuft{false};
    int m_master = -1;
    int m_slave = -1;
    std::string m_pfad;

    Modell m_modell;
    std::vector<Befehl> m_protokoll;
    std::vector<Ausgabe> m_ausgabe;
    std::vector<std::pair<std::uint8_t, double>> m_eingang; // bytes with their arrival time
    double m_eingangFrei = 0, m_ausgabeFrei = 0;
    int m_rahmenZustand = 0;
    std::uint8_t m_rahmen[3] = {};
    int m_echoJedesNte = 0, m_echoZaehler = 0, m_echoVerzoegerung = 0;
    int m_echos = 0, m_verworfen = 0, m_ausgeliefert = 0;
    int m_echoZufallEinsVon = 0;
    int m_echoVerwerfenBefehl = -1;
    std::mt19937 m_echoZufall;
    bool m_stumm = false, m_aufgelegt = false;
    int m_statuscode = -1;
    struct SchienenStoerung {
        double lastOhm = -1.0;        // below 0: no load
        double grenzeMa = -1.0;       // below 0: 98 % of the current full scale
        double ueberspannung = 0.0;
    };
    std::array<SchienenStoerung, 5> m_schienen{};
    int m_pruefPin = 0;             // the test resistor (pin 0: none)
    double m_pruefOhm = 0.0;
    double m_heizInnenOhm = 0.0;
    int m_klemmtOffen[10] = {};     // rail bits per pin that never close
    int m_klemmtZu[10] = {};        // rail bits per pin that never open
    std::array<int, 256> m_i2cAntwort;
    double m_rampeStart = 0, m_rampeRate = 0, m_rampeAb = -1;
    double m_naechsterStream = 0;
    unsigned m_streamIndex = 0;
    unsigned m_zufall = 12345;
    std::string m_text;
    double m_start = 0;
    bool m_uhrLaeuft = false; // m_start set by the first start
    Roehrenfehler m_fehler;
    Durchgang m_durchgang;
    // Warm-up reached by m_aufheizStand (ms at nominal heater voltage) and its rate since.
    double m_aufheizErreicht = 0.0, m_aufheizStand = 0.0, m_aufheizRate = 0.0;
    // The anode voltage on its way from m_anodeVon (at m_anodeSeit) to m_anodeZiel.
    double m_anodeZiel = 0.0, m_anodeVon = 0.0, m_anodeSeit = 0.0, m_anodeTau = 0.0;
    double anodeJetzt(double jetzt) const;
    void anodeFolgen();
    // The worn cathode's emission now (share of the law) and when it was last brought on.
    double m_verschleiss = 1.0, m_verschleissStand = 0.0;
    void verschleissFolgen(double jetzt);
    // Glow devices: their values, and the state that outlives one computation.
    Messwerte berechnenGlimm() const;
    void glimmFuehrungen();
    mutable bool m_glimmGezuendet = false;
    int m_dekatronPosition = 0;
    bool m_fuehrung1 = false, m_fuehrung2 = false; // guides 1 and 2 taken in this sequence
};

} // namespace TesterSimulation
