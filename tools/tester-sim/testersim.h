#pragma once
// A simulated tester on a pseudo-terminal, speaking the protocol from the tester's side:
// it echoes every command frame, streams channel values, reports its firmware code, the
// heat-sink temperature and device text, and keeps a model of relays, ranges and
// converter values with a simple tube behind them. Switches inject faults. It runs on a
// thread of its own and keeps its own end of the terminal open, so the program can close
// and reopen the port.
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
    double zeitMs = 0.0; // since the simulator started
    bool operator==(const Befehl &o) const { return befehl == o.befehl && wert == o.wert; }
};

// Scales of the 12-bit supply cards (volts per converter step, offset in steps).
struct Karte12Bit {
    double voltProSchritt = 0.0;
    double offset = 0.0;
};

// A pentode-like tube: heater resistance and a three-halves law for the cathode current.
struct Roehre {
    double heizwiderstandOhm = 21.0;   // 6.3 V at 300 mA
    double heizspannungNenn = 6.3;
    double perveanz = 3.3;             // mA per V^1.5
    double durchgriffG2 = 1.0 / 40.0;  // screen-grid factor on the cathode current
    double durchgriffA = 1.0 / 1000.0; // anode factor with a screen grid
    double durchgriffTriode = 1.0 / 20.0;
};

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
    Roehre roehre;
};

// The tester's switching state.
struct Modell {
    int pins[10] = {};          // rail mask of each socket pin
    bool relaisH = false, relaisA = false, relaisG1 = false, relaisG2 = false, relaisG3 = false;
    bool bereichHHi = false, bereichAHi = false, bereichG1Hi = false;
    bool durchgangspruefer = false, luefter = false, externeHeizung = false, erhoehung = false;
    // Supplies in the order heater, anode, G1, G2, G3.
    int dac8[5] = {};           // last 8-bit values (commands 11..15)
    int dac16[5] = {};          // last 16-bit values (commands 51..55 after 50)
    bool zwoelfBit[5] = {};     // the supply was last set by its 16-bit command
    // Set voltages of the supplies (V; G1 and G3 as magnitudes).
    double uh = 0, ua = 0, ug1 = 0, ug2 = 0, ug3 = 0;
    int highByte = -1;          // latched by command 50 until the next 16-bit command
};

// Measured values the tester reports (V, mA).
struct Messwerte {
    double uh = 0, ih = 0, ua = 0, ia = 0, ug1 = 0, ug2 = 0, ig2 = 0, ug3 = 0;
};

class Simulator {
public:
    explicit Simulator(Optionen optionen = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Opens the pseudo-terminal and starts the tester; false when no terminal opens.
    bool starten();
    void stoppen();
    // The device path the program opens.
    std::string geraetepfad() const;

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
    void neustart();                       // processor restart: model reset, code 39
    void statuscode(int code);             // one channel-13 code (4, 5, 6 over-current ...)
    void rohSenden(const std::vector<std::uint8_t> &bytes); // garbage on the line
    void temperaturRampe(double start, double gradProSekunde);
    void temperaturSetzen(double grad);    // a steady heat-sink temperature (ends a ramp)
    void firmwareSetzen(int code);         // the firmware code of the status stream
    void geraetetext(const std::string &text);
    void taktSetzen(bool takt19200);
    void stromSetzen(bool an);

    // Decoded commands in the order received.
    std::vector<Befehl> protokoll() const;
    void protokollLeeren();
    // Waits (real time, up to timeoutMs) until at least n commands are logged.
    bool warteAufBefehle(std::size_t n, int timeoutMs) const;
    Modell modell() const;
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
    void byteVerarbeiten(std::uint8_t b, double jetzt);
    void befehlAusfuehren(int befehl, int wert);
    void spannungenNeu();
    void alleAus();
    void rahmenSenden(const std::uint8_t *r, double ab, bool echo = false);
    void streamSenden(double jetzt);
    Messwerte berechnen() const;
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
    double m_rampeStart = 0, m_rampeRate = 0, m_rampeAb = -1;
    double m_naechsterStream = 0;
    unsigned m_streamIndex = 0;
    unsigned m_zufall = 12345;
    std::string m_text;
    double m_start = 0;
};

} // namespace TesterSimulation
