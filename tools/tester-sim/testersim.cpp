/*
 * Plays the tester's end of a serial line on a pseudo-terminal: it answers three-byte command
 * frames and streams values computed from a model of the rails, the pin relays and the tube. One
 * worker thread runs schleife, which turns received bytes into commands, changes m_modell through
 * befehlAusfuehren and queues replies with a due time. Readings go from berechnen, which picks one
 * of several tube laws, through wahreWerte, which adds faults of cards and rails, to messrahmen,
 * which encodes them. Callers change the same state under m_mutex; the private helpers expect it
 * held already, because a second lock on the same thread would deadlock.
 */
#include "tools/tester-sim/testersim.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace TesterSimulation {

namespace {

// One byte on a 19200-baud 8N1 line: start bit, eight data bits, stop bit.
constexpr double kByteMs = 10.0 * 1000.0 / 19200.0;

// Splits a 12-bit value over seven-bit data bytes, so that only the first byte of a frame has its
// top bit set. Value 1000 (0x3E8) on channel 3 becomes 0x93 0x43 0x68: bit 7 of the value sits in
// bit 6 of the second byte, above bits 8 to 11, and the low seven bits fill the third.
void kanal12Bit(std::uint8_t *r, int kanal, int wert)
{
    // A negative value would carry its sign into the high bits and arrive as a large reading.
    wert = std::clamp(wert, 0, 4095);
    r[0] = static_cast<std::uint8_t>(0x90 + (kanal & 0x0F));
    r[1] = static_cast<std::uint8_t>((((wert >> 7) & 1) << 6) | ((wert >> 8) & 0x3F));
    r[2] = static_cast<std::uint8_t>(wert & 0x7F);
}

// The first byte is the one kanal12Bit would give for channel 0, so here the channel travels in
// the third byte, above bits 7 to 9 of the value. Value 200 on channel 13 becomes 0x90 0x48 0x6C.
void kanal10Bit(std::uint8_t *r, int kanal, int wert)
{
    wert = std::clamp(wert, 0, 1023);
    r[0] = 0x90;
    r[1] = static_cast<std::uint8_t>(wert & 0x7F);
    r[2] = static_cast<std::uint8_t>(((kanal & 0x0F) << 3) | (((wert >> 7) & 1) << 2) | ((wert >> 8) & 3));
}

// Scales a reading to the 4095 steps of a converter: 150 on a scale of 300 gives 2048 after
// rounding. Zero, negative readings and a missing scale all give 0, and anything above full scale
// stays at 4095.
int rohwert(double wert, double skala)
{
    if (skala <= 0.0 || wert <= 0.0)
        return 0;
    return std::clamp(static_cast<int>(std::lround(wert / skala * 4095.0)), 0, 4095);
}

// The three-halves law of the cathode current (mA) for a control voltage (V).
double dreiHalbe(double perveanz, double steuer)
{
    // Below zero the tube is cut off; the test also keeps pow from a negative base, which would
    // give NaN. Example: perveance 2 and 4 V of control voltage give 2 * 8 = 16 mA.
    return steuer > 0.0 ? perveanz * std::pow(steuer, 1.5) : 0.0;
}

} // namespace

// Builds a tube whose control voltage is Ug1 + Ua / mu. With mu 100 the reciprocal is 0.01, so 250
// V on the anode count as 2.5 V at the grid.
Roehre TriodeModell(double k, double mu, const PinBelegung &pins)
{
    Roehre r;
    r.profil = "triode";
    r.pins = pins;
    // roehrenStroeme takes any nonzero G2 pin as a sign of a screen grid and would then use the
    // pentode factors, which stay unset here.
    r.pins.g2 = r.pins.g3 = 0;
    r.perveanz = k;
    r.durchgriffTriode = mu > 0.0 ? 1.0 / mu : 0.0;
    return r;
}

Roehre DiodeModell(double k, double mu, const PinBelegung &pins)
{
    Roehre r = TriodeModell(k, mu, pins);
    r.profil = "diode";
    // Pin 0 stands for an electrode that is not there; roehrenStroeme then takes 0 V for the grid
    // and Ua / mu alone drives the current.
    r.pins.g1 = 0;
    return r;
}

// The screen and the anode each add their reciprocal factor to the control voltage, and uKnie is
// the divisor in the exponent that shares the cathode current between them.
Roehre PentodeModell(double k, double muG2, double muA, double uKnie, const PinBelegung &pins)
{
    Roehre r;
    r.profil = "pentode";
    r.pins = pins;
    r.perveanz = k;
    r.durchgriffG2 = muG2 > 0.0 ? 1.0 / muG2 : 0.0;
    r.durchgriffA = muA > 0.0 ? 1.0 / muA : 0.0;
    r.knieVolt = uKnie;
    // The whole cathode current may reach the anode once it is far above the knee: at three times
    // uKnie it takes 95 %, and G2 gets the rest.
    r.anodenanteil = 1.0;
    return r;
}

// The second system hangs in weitereSysteme of the first; roehrenStroeme runs the same law over
// both and adds their currents rail by rail.
Roehre DoppeltriodeModell(double k, double mu, const PinBelegung &system1, const PinBelegung &system2)
{
    Roehre r = TriodeModell(k, mu, system1);
    r.profil = "double";
    Roehre zweite = TriodeModell(k, mu, system2);
    // berechnenMitProfil looks for the filament on the pins of the first system only, and the
    // emission found there serves both systems.
    zweite.pins.f1 = zweite.pins.f2 = 0;
    r.weitereSysteme.push_back(zweite);
    return r;
}

// The list holds the law's parameters first and the socket pins after them, so its length must
// match exactly: a triode needs 2 + 5 = 7 numbers. An unknown model or a wrong count returns false
// and leaves roehre as it was.
bool RoehreNachModell(const std::string &modell, const std::vector<double> &z, Roehre &roehre)
{
    // Called only behind the length check of each branch, which keeps the index in range;
    // fractions of a pin number are cut off.
    const auto pin = [&](std::size_t i) { return static_cast<int>(z[i]); };
    if (modell == "triode" && z.size() == 7)
        roehre = TriodeModell(z[0], z[1], PinBelegung{pin(2), pin(3), pin(4), 0, 0, pin(5), pin(6)});
    else if (modell == "diode" && z.size() == 6)
        roehre = DiodeModell(z[0], z[1], PinBelegung{pin(2), pin(3), 0, 0, 0, pin(4), pin(5)});
    else if (modell == "pentode" && z.size() == 11)
        roehre = PentodeModell(z[0], z[1], z[2], z[3], PinBelegung{pin(4), pin(5), pin(6), pin(7), pin(8), pin(9), pin(10)});
    else if (modell == "double" && z.size() == 10)
        roehre = DoppeltriodeModell(z[0], z[1], PinBelegung{pin(2), pin(3), pin(4), 0, 0, pin(8), pin(9)},
                                    PinBelegung{pin(5), pin(6), pin(7), 0, 0, 0, 0});
    else
        return false;
    return true;
}

namespace {
// A glow device or diode without heater (a two-pole: anode on pin 1, cathode on pin 2).
Roehre GlimmRoehre(Roehre::Glimm::Art art, const char *profil, double zuendVolt, double brennVolt, double innenOhm,
                   double loeschMa, double vorwiderstandOhm)
{
    Roehre r;
    r.profil = profil;
    // With no rated heater voltage aufheizenFolgen uses a ratio of 1 instead of dividing by zero.
    r.heizspannungNenn = 0.0;
    // The order is cathode, anode, G1, G2, G3 and the two heater ends, so this puts the cathode on
    // pin 2 and the anode on pin 1.
    r.pins = PinBelegung{2, 1, 0, 0, 0, 0, 0};
    r.glimm.art = art;
    r.glimm.zuendVolt = zuendVolt;
    r.glimm.brennVolt = brennVolt;
    r.glimm.innenOhm = innenOhm;
    r.glimm.loeschMa = loeschMa;
    r.glimm.vorwiderstandOhm = vorwiderstandOhm;
    return r;
}
} // namespace

// An unknown or empty name gives a default Roehre. A known one must end with a name in profil,
// since berechnen uses the socket pins only for a tube that has one.
Roehre RoehreNachProfil(const std::string &name)
{
    Roehre r;
    if (name == "EF80") {
        // Pins K|G1|S|F1|F2|S|A|G2|G3 of the sample table.
        r.profil = name;
        r.pins = PinBelegung{1, 7, 2, 8, 9, 4, 5};
        // 6.3 V across 21 ohm is the heater current of 300 mA.
        r.heizwiderstandOhm = 21.0;
        r.heizspannungNenn = 6.3;
        // At Ua = Ug2 = 170 V and Ug1 = -2 V: Ik 12.5 mA, of which the anode takes 80 %
        // (Ia 10 mA, Ig2 2.5 mA), and dIa/dUg1 = 7.4 mA/V. For Ia = 0.8 P s^1.5 and
        // S = 1.2 P s^0.5 the control voltage s is 1.5 Ia / S.
        const double s0 = 1.5 * 10.0 / 7.4;
        // s0 is 2.03 V, and 2.03^1.5 is 2.89, which gives a perveance of about 4.33.
        r.perveanz = 12.5 / std::pow(s0, 1.5);
        r.durchgriffA = 1.0 / 1000.0;
        // Solves -2 V + 170 V * durchgriffG2 + 170 V * durchgriffA = s0 for the screen factor,
        // about 0.0227. A change of s0 or durchgriffA moves it, so it has to be computed after
        // both.
        r.durchgriffG2 = (s0 + 2.0 - 170.0 * r.durchgriffA) / 170.0;
        r.anodenanteil = 0.8;
        // At the 170 V of the working point the knee term is already 0.9998, so the 80 % share of
        // the anode holds there.
        r.knieVolt = 20.0;
    } else if (name == "ECC83") {
        // Pins A|G1|K|F1|F2|A|G1|K of the sample table: system 2 on pins 1 to 3, system 1
        // on pins 6 to 8, the heater (12.6 V, 150 mA) between pins 4 and 5. For
        // Ia = P s^1.5 and S = 1.5 P s^0.5 at Ia 1.2 mA and S 1.6 mA/V: s = 1.5 Ia / S,
        // and Ug1 + Ua / mu = s at Ua = 250 V, Ug1 = -2 V gives mu.
        const double s0 = 1.5 * 1.2 / 1.6;
        const double k = 1.2 / std::pow(s0, 1.5);
        // s0 is 1.125 V, which gives k = 1.006 and mu = 250 / 3.125 = 80.
        const double mu = 250.0 / (s0 + 2.0);
        r = DoppeltriodeModell(k, mu, PinBelegung{8, 6, 7, 0, 0, 4, 5}, PinBelegung{3, 1, 2, 0, 0, 0, 0});
        // Replaces the "double" that DoppeltriodeModell has entered.
        r.profil = name;
        r.heizwiderstandOhm = 84.0;
        r.heizspannungNenn = 12.6;
    } else if (name == "0A2") {
        // Strikes at 170 V and burns at 150 V. At 250 V the current is 100 V / (4700 + 150) ohm =
        // 20.6 mA; it goes out below 1 mA, that is below about 154.9 V.
        r = StabiModell(170.0, 150.0, 150.0, 1.0, 4700.0);
        r.profil = name;
    } else if (name == "Z10") {
        r = ZDiodeModell(10.0, 2.0, 470.0);
        r.profil = name;
    } else if (name == "Thyratron") {
        // The striking voltage is 0 because berechnenGlimm decides about this tube by the grid and
        // steuerFaktor instead.
        r = GlimmRoehre(Roehre::Glimm::Thyratron, "Thyratron", 0.0, 15.0, 10.0, 1.0, 10000.0);
        // The anode on pin 10 and the cathode on pin 1 replace the two-pole pins set by
        // GlimmRoehre.
        r.pins = PinBelegung{1, 10, 2, 0, 0, 4, 5};
        r.glimm.steuerFaktor = 40.0;
    } else if (name == "ZM1020") {
        r = GlimmRoehre(Roehre::Glimm::Nixie, "ZM1020", 150.0, 140.0, 0.0, 0.0, 33000.0);
        for (int linie = 1; linie <= 17; ++linie)
            r.glimm.linienBrennVolt.push_back(140.0 + 0.5 * linie);
    } else if (name == "Dekatron") {
        r = GlimmRoehre(Roehre::Glimm::Dekatron, "Dekatron", 350.0, 190.0, 0.0, 0.0, 82000.0);
        r.glimm.positionen = 10;
        r.glimm.positionsFaktor.assign(10, 1.0);
        // The eighth position, counted from 0, passes only 60 % of the current, so a full turn
        // shows one weak place.
        r.glimm.positionsFaktor[7] = 0.6;
    }
    return r;
}

Roehre StabiModell(double zuendVolt, double brennVolt, double innenOhm, double loeschMa, double vorwiderstandOhm)
{
    return GlimmRoehre(Roehre::Glimm::Stabi, "Stabi", zuendVolt, brennVolt, innenOhm, loeschMa, vorwiderstandOhm);
}

Roehre ZDiodeModell(double zVolt, double innenOhm, double vorwiderstandOhm)
{
    // No striking or extinguishing value is needed: the Zener branch of berechnenGlimm conducts as
    // soon as the supply exceeds brennVolt.
    return GlimmRoehre(Roehre::Glimm::ZDiode, "ZDiode", 0.0, zVolt, innenOhm, 0.0, vorwiderstandOhm);
}

Simulator::Simulator(Optionen optionen) : m_opt(optionen)
{
    // Each bus address answers until i2cAntwortSetzen gives it another value; 0 there means that
    // it stays silent.
    m_i2cAntwort.fill(37);
}

Simulator::~Simulator()
{
    // A std::thread that is still joinable when destroyed ends the program, so the worker has to
    // be joined first.
    stoppen();
}

// Milliseconds since m_start on the steady clock, which a change of the system time does not
// disturb. Due times, ramps and warm-up are all kept on this scale.
double Simulator::jetztMs() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count() - m_start;
}

// A call while the simulator runs changes nothing and reports success. The terminal is opened
// before the thread exists, so no lock is needed for it.
bool Simulator::starten()
{
    if (m_laeuft)
        return true;
    // The clock begins at the first start and runs on through every stop: what the
    // simulator keeps on it (the next stream cycle, warm-up, wear, a temperature ramp)
    // stays due when it starts again, however long it ran before.
    if (!m_uhrLaeuft) {
        // jetztMs subtracts m_start, so it has to be 0 for the reading that becomes the origin.
        m_start = 0;
        m_start = jetztMs();
        m_uhrLaeuft = true;
    }
    if (!terminalOeffnen())
        return false;
    m_aufgelegt = false;
    // Set before the thread starts, because schleife would otherwise find it false and return at
    // once.
    m_laeuft = true;
    m_thread = std::thread([this] { schleife(); });
    return true;
}

// Overwrites both descriptors without closing them, so they must be closed before the call. Either
// the mutex is held or the worker does not run yet.
bool Simulator::terminalOeffnen()
{
    // The loop writes while it holds the mutex; without O_NONBLOCK a full terminal would stop it
    // and every caller with it. O_NOCTTY keeps the terminal from becoming the controlling one of
    // the process.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return false;
    char name[128] = {};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return false;
    }
    m_pfad = name;
    // Our own end of the terminal stays open, so the program may close and reopen it.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A failure to open this end is not counted as an error; the line then works without the raw
    // settings.
    if (m_slave >= 0) {
        termios t{};
        if (tcgetattr(m_slave, &t) == 0) {
            // In its default mode the terminal would echo bytes back and translate line ends,
            // which would spoil binary frames.
            cfmakeraw(&t);
            cfsetispeed(&t, B19200);
            cfsetospeed(&t, B19200);
            tcsetattr(m_slave, TCSANOW, &t);
        }
    }
    return true;
}

// May be called more than once: the exchange lets just one call join the thread, and closed
// descriptors are marked with -1.
void Simulator::stoppen()
{
    // The join comes before the lock, because the worker needs the same mutex to finish its pass
    // and would never end if it were held here.
    if (m_laeuft.exchange(false) && m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    // A start opens a new line: nothing of the old one is still under way.
    m_ausgabe.clear();
    m_eingang.clear();
    m_rahmenZustand = 0;
}

std::string Simulator::geraetepfad() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pfad;
}

// With 3 the third, sixth and ninth echo from this call on are lost; 0 or less turns the loss off.
// The commands themselves are still carried out.
void Simulator::echoVerwerfen(int jedesNte)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echoJedesNte = std::max(0, jedesNte);
    m_echoZaehler = 0;
}

void Simulator::echoZufallVerwerfen(int einsVon, unsigned seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echoZufallEinsVon = std::max(0, einsVon);
    // The same seed with the same count loses the same echoes again, which makes a run repeatable.
    m_echoZufall.seed(seed);
}

// Decoded command numbers run from 0 to 63, so any value outside that range, such as -1, drops
// nothing.
void Simulator::echoVerwerfenFuer(int befehl)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echoVerwerfenBefehl = befehl;
}

// Applies to echoes queued from now on; those already waiting keep their due time.
void Simulator::echoVerzoegern(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echoVerzoegerung = std::max(0, ms);
}

// While silent, the loop discards received bytes undecoded and empties the output queue, so
// commands sent in that time are neither logged nor carried out.
void Simulator::stumm(bool an)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stumm = an;
}

// Closing the master end hangs up the line for a program that has the device open. The worker
// keeps running without a descriptor, and m_modell keeps its relays and voltages for the time
// after einstecken.
void Simulator::auflegen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aufgelegt = true;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    m_ausgabe.clear();
    m_eingang.clear();
}

// Without a hangup before it there is nothing to do, and the path stays the same. If no terminal
// can be opened, m_aufgelegt stays set, so the call can be repeated.
bool Simulator::einstecken()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_aufgelegt)
        return true;
    if (!terminalOeffnen())
        return false;
    m_aufgelegt = false;
    return true;
}

// The model falls back to its switched-off state and one frame follows on channel 13, the channel
// on which streamSenden reports the firmware. Faults and the tube in the socket stay as set.
void Simulator::neustart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    alleAus();
    std::uint8_t r[3];
    kanal10Bit(r, 13, 39);
    rahmenSenden(r, jetztMs());
}

void Simulator::statuscode(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uint8_t r[3];
    kanal10Bit(r, 13, code & 0xFF);
    rahmenSenden(r, jetztMs());
}

void Simulator::rohSenden(const std::vector<std::uint8_t> &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double jetzt = jetztMs();
    for (std::uint8_t b : bytes) {
        // With pacing a byte starts when the line is free and is due one byte time later: three
        // bytes on an idle line are due after 0.52, 1.04 and 1.56 ms. Sharing m_ausgabeFrei with
        // rahmenSenden keeps the two from overlapping.
        const double faellig = m_opt.takt19200 ? std::max(m_ausgabeFrei, jetzt) + kByteMs : jetzt;
        if (m_opt.takt19200)
            m_ausgabeFrei = faellig;
        m_ausgabe.push_back({b, faellig});
    }
}

// The value itself is worked out in streamSenden: a start of 25 and a rate of 0.5 report 30
// degrees after ten seconds.
void Simulator::temperaturRampe(double start, double gradProSekunde)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rampeStart = start;
    m_rampeRate = gradProSekunde;
    m_rampeAb = jetztMs();
}

void Simulator::temperaturSetzen(double grad)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.temperatur = grad;
    // A negative start time marks the ramp as off; otherwise streamSenden would go on preferring
    // it to the fixed temperature.
    m_rampeAb = -1;
}

void Simulator::firmwareSetzen(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.firmware = code;
}

void Simulator::geraetetext(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double jetzt = jetztMs();
    for (char c : text) {
        // Each character takes a frame of its own. Its top bit is cut off, since a data byte with
        // bit 7 set would look like the start of another frame.
        const std::uint8_t r[3] = {0xA1, static_cast<std::uint8_t>(c & 0x7F), 0};
        rahmenSenden(r, jetzt);
    }
}

void Simulator::taktSetzen(bool takt19200)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.takt19200 = takt19200;
}

void Simulator::stromSetzen(bool an)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.strom = an;
}

void Simulator::zeitVorstellen(double ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Moving the origin back makes the next reading of jetztMs later by that amount, so everything
    // that waits for a time comes due sooner. Negative values are ignored, which keeps the clock
    // from running backwards.
    m_start -= std::max(0.0, ms);
}

void Simulator::anodeZeitkonstanteSetzen(double ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 0 anodeJetzt returns the target at once, without a curve.
    m_opt.anodeZeitkonstanteMs = std::max(0.0, ms);
}

void Simulator::schnelleVersorgung(bool an)
{
    constexpr double kSchnellMs = 2.0;
    // Switching off goes back to the defaults of a fresh Optionen, not to a value set earlier with
    // anodeZeitkonstanteSetzen.
    const Optionen standard;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.anodeZeitkonstanteMs = an ? kSchnellMs : standard.anodeZeitkonstanteMs;
    m_opt.anodeEntladungMs = an ? kSchnellMs : standard.anodeEntladungMs;
}

void Simulator::roehreSetzen(const Roehre &roehre)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opt.roehre = roehre;
}

// Hands out a copy; a change takes effect only when the altered tube is given back through
// roehreSetzen.
Roehre Simulator::roehre() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opt.roehre;
}

// Both setters lock for themselves, so this method must not hold the mutex.
void Simulator::profilSetzen(const std::string &name)
{
    roehreSetzen(RoehreNachProfil(name));
    durchgangSetzen(DurchgangNachProfil(name));
}

void Simulator::durchgangSetzen(const Durchgang &durchgang)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_durchgang = durchgang;
}

Durchgang Simulator::durchgang() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_durchgang;
}

void Simulator::fehlerSetzen(const Roehrenfehler &fehler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new worn cathode (or a new start value) begins again at its start.
    if (fehler.erholungProSekunde > 0.0
        && (m_fehler.erholungProSekunde <= 0.0 || fehler.emissionProzent != m_fehler.emissionProzent))
        m_verschleiss = std::clamp(fehler.emissionProzent / 100.0, 0.0, 1.0);
    // Time that passed before this call must not count towards the recovery with the new rate.
    m_verschleissStand = jetztMs();
    m_fehler = fehler;
}

Roehrenfehler Simulator::fehler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fehler;
}

std::vector<Befehl> Simulator::protokoll() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_protokoll;
}

void Simulator::protokollLeeren()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_protokoll.clear();
}

// Counts the whole log, not just new entries. When it returns true the commands have also taken
// effect, because the worker logs and executes them under one lock. The log is looked at before
// the clock, so a timeout of 0 still checks once.
bool Simulator::warteAufBefehle(std::size_t n, int timeoutMs) const
{
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_protokoll.size() >= n)
                return true;
        }
        if (std::chrono::steady_clock::now() >= ende)
            return false;
        // Sleeps with the mutex released, or the worker could never add the awaited commands.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Modell Simulator::modell() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modell;
}

Messwerte Simulator::messwerte() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return wahreWerte();
}

// Starts from the tube's own values and adds card leakage, the test resistor, the heater card's
// resistance and the rail faults, in this order. Each step works on the result of the one before.
// The mutex must be held.
Messwerte Simulator::wahreWerte() const
{
    Messwerte w = berechnen();
    // The cards' own leakage flows whatever hangs on the rail.
    if (w.ua > 0.0)
        w.ia += m_opt.leckAmAProVolt * w.ua;
    if (w.ug2 > 0.0)
        w.ig2 += m_opt.leckG2mAProVolt * w.ug2;
    const Modell &m = m_modell;
    // The resistor lies between pin 1 and the tested pin, so current flows only while pin 1 is on
    // ground.
    if (m_pruefPin >= 1 && m_pruefPin <= 10 && m_pruefOhm > 0.0 && (m.pins[0] & 2)) {
        // A pin mask has one bit for each rail: 1 G1, 2 ground, 4 G3, 8 heater, 16 G2, 32 anode.
        // With 200 V on the anode rail, 10 kOhm add 20 mA.
        const int maske = m.pins[m_pruefPin - 1];
        if (maske & 32)
            w.ia += w.ua / m_pruefOhm * 1000.0;
        if (maske & 16)
            w.ig2 += w.ug2 / m_pruefOhm * 1000.0;
        if (maske & 8)
            w.ih += w.uh / m_pruefOhm * 1000.0;
    }
    if (m_heizInnenOhm > 0.0 && w.uh > 0.0 && w.ih > 0.0) {
        // The load is found from the undisturbed values: 6.3 V at 300 mA is 21 ohm. With 1 ohm
        // inside the card the current falls to 286 mA and the voltage to 6.01 V.
        const double last = w.uh / (w.ih / 1000.0);
        const double strom = w.uh / (last + m_heizInnenOhm);
        w.uh = strom * last;
        w.ih = strom * 1000.0;
    }
    // A pin on both the anode and the G3 rail: the G3 card measures the anode voltage on
    // its 0-600 V scale.
    if (m_opt.roehre.glimm.art == Roehre::Glimm::Keine)
        for (int p : m.pins)
            if ((p & 36) == 36) {
                w.ug3 = w.ua;
                w.ug3Hochvolt = true;
            }
    // Comes last, so that a current limit is compared with the complete current, leakage and test
    // resistor included.
    stoerungenAnwenden(w);
    return w;
}

void Simulator::pruefwiderstand(int pin, double ohm)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pruefPin = pin;
    m_pruefOhm = ohm;
}

void Simulator::heizkarteInnenwiderstand(double ohm)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heizInnenOhm = std::max(0.0, ohm);
}

void Simulator::daNullpunkt(Schiene schiene, double schritte)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Indexed by Schiene: heater, anode, G1, G2, G3. The arrays dac8, dac16, zwoelfBit and
    // m_schienen use the same order.
    Karte12Bit *karten[5] = {&m_opt.h, &m_opt.a, &m_opt.g1, &m_opt.g2, &m_opt.g3};
    karten[static_cast<int>(schiene)]->offset = schritte;
    // The rail voltages are stored, not computed on reading, so a changed card needs them worked
    // out again, and after that a new target for the anode. Only rails in 12-bit mode use the
    // offset.
    spannungenNeu();
    anodeFolgen();
}

void Simulator::kanalfehlerSetzen(int kanal, const Kanalfehler &fehler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Channel 0 is refused, as kanal12Bit could not tell it from a 10-bit frame.
    if (kanal >= 1 && kanal < static_cast<int>(m_opt.kanalfehler.size()))
        m_opt.kanalfehler[static_cast<std::size_t>(kanal)] = fehler;
}

void Simulator::leckstromSetzen(Schiene schiene, double mAProVolt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (schiene == Schiene::Anode)
        m_opt.leckAmAProVolt = mAProVolt;
    else if (schiene == Schiene::G2)
        m_opt.leckG2mAProVolt = mAProVolt;
}

void Simulator::pinRelaisKlemmt(int pin, int schienenMaske, Klemmen art)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (pin < 1 || pin > 10)
        return;
    int &offen = m_klemmtOffen[pin - 1];
    int &zu = m_klemmtZu[pin - 1];
    // Taking the bits out of both masks first means that no relay is stuck open and closed at
    // once, and that Klemmen::Nein simply frees them. The commanded mask is not kept, so a freed
    // relay keeps its state until the next command for its pin.
    offen &= ~schienenMaske;
    zu &= ~schienenMaske;
    if (art == Klemmen::Offen)
        offen |= schienenMaske;
    else if (art == Klemmen::Geschlossen)
        zu |= schienenMaske;
    klemmendeRelaisAnwenden();
}

// Has to follow every write to m_modell.pins, or a stuck relay would move. Commanded mask 34 with
// bit 32 stuck open becomes 2.
void Simulator::klemmendeRelaisAnwenden()
{
    for (int p = 0; p < 10; ++p)
        m_modell.pins[p] = (m_modell.pins[p] & ~m_klemmtOffen[p]) | m_klemmtZu[p];
}

void Simulator::i2cAntwortSetzen(int adresse, int antwort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (adresse >= 0 && adresse < static_cast<int>(m_i2cAntwort.size()))
        m_i2cAntwort[static_cast<std::size_t>(adresse)] = antwort;
}

int Simulator::durchgangKanal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return durchgangsbyte(wahreWerte());
}

int Simulator::durchgangsbyte(const Messwerte &wahr) const
{
    Schienenlage lage;
    lage.pruefer = m_modell.durchgangspruefer;
    lage.heizt = m_modell.relaisH && m_modell.uh > 0.0;
    // The measured voltage, after any sag in the card, whereas the flag above goes by the set
    // value.
    lage.heizspannung = wahr.uh;
    lage.g3Ein = m_modell.relaisG3;
    return Durchgangsbyte(m_durchgang, m_modell.pins, lage);
}

void Simulator::last(Schiene schiene, double ohm)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_schienen[static_cast<int>(schiene)].lastOhm = ohm;
}

void Simulator::strombegrenzung(Schiene schiene, double milliampere)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_schienen[static_cast<int>(schiene)].grenzeMa = std::max(0.0, milliampere);
}

// Only the set value is lost: the relay and the 8-bit or 12-bit mode stay, so the next value sent
// for this rail brings the voltage back.
void Simulator::versorgungFaellt(Schiene schiene)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int i = static_cast<int>(schiene);
    m_modell.dac8[i] = 0;
    m_modell.dac16[i] = 0;
    spannungenNeu();
    if (schiene == Schiene::Anode)
        anodeFolgen();
}

void Simulator::ueberspannung(Schiene schiene, double volt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_schienen[static_cast<int>(schiene)].ueberspannung = volt;
}

void Simulator::stoerungenAnwenden(Messwerte &w) const
{
    const Modell &m = m_modell;
    // u and i point into w, so the loop below changes the caller's readings directly. The grids G1
    // and G3 have no current reading, and a load there has no effect.
    struct Kanal {
        Schiene schiene;
        bool an;
        double &u;
        double *i;
    } kanaele[] = {
        {Schiene::Heizung, m.relaisH && !m.externeHeizung, w.uh, &w.ih},
        {Schiene::Anode, m.relaisA, w.ua, &w.ia},
        {Schiene::G1, m.relaisG1, w.ug1, nullptr},
        {Schiene::G2, m.relaisG2, w.ug2, &w.ig2},
        {Schiene::G3, m.relaisG3, w.ug3, nullptr},
    };
    const double vollausschlag[5] = {m_opt.mIhHi, m_opt.mIaHi, 0.0, m_opt.mIg2Hi, 0.0};
    for (Kanal &k : kanaele) {
        const int n = static_cast<int>(k.schiene);
        const SchienenStoerung &s = m_schienen[n];
        if (!k.an)
            continue;
        if (k.i && s.lastOhm >= 0.0) {
            // Without a limit of its own the card gives way at 98 % of its upper current range.
            const double grenze = s.grenzeMa >= 0.0 ? s.grenzeMa : 0.98 * vollausschlag[n];
            const bool kurz = s.lastOhm == 0.0;
            const double iLast = kurz ? 0.0 : k.u / s.lastOhm * 1000.0;
            if (kurz || *k.i + iLast > grenze) {
                *k.i = grenze;
                // The card holds the limit and the voltage drops to what the load leaves: 1000 ohm
                // at 200 V would take 200 mA, so with a limit of 100 mA the rail falls to 100 V.
                k.u = kurz ? 0.0 : std::min(k.u, grenze * s.lastOhm / 1000.0);
            } else {
                *k.i += iLast;
            }
        }
        // Added after the currents are settled, so an excess shows in the voltage reading alone
        // and drives no extra current.
        k.u += s.ueberspannung;
    }
}

int Simulator::echosGesendet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_echos;
}

int Simulator::echosVerworfen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_verworfen;
}

// An echo counts once its last byte leaves the queue, so this number trails echosGesendet under a
// delay or pacing. Echoes cleared by silence or a hangup are never counted.
int Simulator::echosAusgeliefert() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ausgeliefert;
}

// Queues a frame that may not leave before the time ab. The queue is emptied strictly from the
// front, so a frame behind a delayed echo waits for it and the order is kept.
void Simulator::rahmenSenden(const std::uint8_t *r, double ab, bool echo)
{
    for (int i = 0; i < 3; ++i) {
        double faellig = ab;
        if (m_opt.takt19200) {
            // Takes the later of the free line and ab, so that frames queued together follow each
            // other byte by byte instead of sharing one moment.
            faellig = std::max(m_ausgabeFrei, ab) + kByteMs;
            m_ausgabeFrei = faellig;
        }
        // Only the last byte carries the echo mark; the loop counts the echo when it takes this
        // byte out.
        m_ausgabe.push_back({r[i], faellig, echo && i == 2});
    }
}

// Puts all relays and set values back, with the ignition and the position of a glow tube. Stuck
// relays are faults of the hardware and are applied again to the cleared pins.
void Simulator::alleAus()
{
    const int hb = -1;
    m_modell = Modell{};
    m_glimmGezuendet = false;
    m_dekatronPosition = 0;
    m_fuehrung1 = m_fuehrung2 = false;
    klemmendeRelaisAnwenden();
    // These two read the cleared model: the heater loses its warm-up at once, while the anode
    // starts to decay from its present voltage.
    aufheizenFolgen();
    anodeFolgen();
    m_modell.highByte = hb;
}

// Needed after any change of a set value, a range relay, the card mode or a card's zero. An 8-bit
// rail divides its range by 255, so step 51 of a 300 V range is 60 V; a 12-bit rail ignores the
// range relays.
void Simulator::spannungenNeu()
{
    Modell &m = m_modell;
    auto acht = [](int dac, double max) { return dac * max / 255.0; };
    // Steps below the zero error give 0 V, never a negative supply: step 2 with an offset of 5
    // stays at 0.
    auto zwoelf = [](int dac, const Karte12Bit &k) { return std::max(0.0, (dac - k.offset) * k.voltProSchritt); };
    m.uh = m.zwoelfBit[0] ? zwoelf(m.dac16[0], m_opt.h) : acht(m.dac8[0], m.bereichHHi ? m_opt.sUhHi : m_opt.sUhLo);
    m.ua = m.zwoelfBit[1] ? zwoelf(m.dac16[1], m_opt.a) : acht(m.dac8[1], m.bereichAHi ? m_opt.sUaHi : m_opt.sUaLo);
    m.ug1 = m.zwoelfBit[2] ? zwoelf(m.dac16[2], m_opt.g1) : acht(m.dac8[2], m.bereichG1Hi ? m_opt.sUg1Hi : m_opt.sUg1Lo);
    m.ug2 = m.zwoelfBit[3] ? zwoelf(m.dac16[3], m_opt.g2) : acht(m.dac8[3], m_opt.sUg2);
    m.ug3 = m.zwoelfBit[4] ? zwoelf(m.dac16[4], m_opt.g3) : acht(m.dac8[4], m_opt.sUg3);
}

// Applies one decoded command to the model and then brings the derived voltages and time curves up
// to date. Unknown numbers change nothing. Runs under the mutex.
void Simulator::befehlAusfuehren(int befehl, int wert)
{
    Modell &m = m_modell;
    const bool an = wert != 0;
    // Pin relays change no supply, so this branch leaves early; the order matters, as the guides
    // must see the pins with their stuck relays.
    if (befehl >= 1 && befehl <= 10) {
        m.pins[befehl - 1] = wert;
        klemmendeRelaisAnwenden();
        glimmFuehrungen();
        return;
    }
    switch (befehl) {
    case 11: case 12: case 13: case 14: case 15: {
        const int i = befehl == 11 ? 0 : befehl == 12 ? 1 : befehl == 13 ? 2 : befehl == 14 ? 3 : 4;
        m.dac8[i] = wert;
        // An 8-bit value takes the rail out of 12-bit mode, so the last command decides which card
        // scale holds.
        m.zwoelfBit[i] = false;
        break;
    }
    case 16: m.relaisH = an; break;
    case 17: m.relaisA = an; break;
    case 18: m.relaisG1 = an; break;
    case 19: m.relaisG2 = an; break;
    case 20: m.relaisG3 = an; break;
    case 21: m.durchgangspruefer = an; break;
    case 22: m.bereichHHi = an; break;
    case 23: m.bereichG1Hi = an; break;
    case 24:
        // A 12-bit anode card has no range relay: the line switches the sound-test relay.
        if (m.zwoelfBit[1])
            m.soundtestRelais = an;
        else
            m.bereichAHi = an;
        break;
    case 36: m.vakuumRelais = an; break;
    case 37: m.g2Widerstaende = an; break;
    case 38: m.externeHeizung = an; break;
    case 40: m.erhoehung = an; break;
    case 45: m.luefter = an; break;
    case 47: { // the queried bus device answers, or stays silent
        // The echo of this command is queued before it is executed, so the answer always follows
        // that echo, even a delayed one. A dropped echo does not suppress the answer.
        const int antwort = m_i2cAntwort[static_cast<std::size_t>(wert & 0xFF)];
        if (antwort > 0) {
            std::uint8_t r[3];
            kanal10Bit(r, 13, antwort);
            rahmenSenden(r, jetztMs());
        }
        break;
    }
    case 50: m.highByte = wert; break;
    case 51: case 52: case 53: case 54: case 55: {
        const int i = befehl == 51 ? 2 : befehl == 52 ? 4 : befehl == 53 ? 1 : befehl == 54 ? 3 : 0;
        // Joins the high byte from command 50 with this low byte: 9 and 196 give 9 * 256 + 196 =
        // 2500. Without a command 50 before it the high byte counts as 0.
        m.dac16[i] = (m.highByte < 0 ? 0 : m.highByte) * 256 + wert;
        m.zwoelfBit[i] = true;
        // The high byte serves one value only; keeping it would shift the next rail that is set
        // without one.
        m.highByte = -1;
        break;
    }
    case 62:
        std::fill(std::begin(m.pins), std::end(m.pins), 0);
        klemmendeRelaisAnwenden();
        glimmFuehrungen();
        break;
    case 63: alleAus(); break;
    default: break;
    }
    // The voltages come first, because the anode curve and the warm-up both read them.
    spannungenNeu();
    anodeFolgen();
    aufheizenFolgen();
}

// An exponential approach from m_anodeVon to m_anodeZiel: from 0 to 200 V, 126 V are reached after
// one time constant. Without a time constant the target holds immediately.
double Simulator::anodeJetzt(double jetzt) const
{
    const double tau = m_anodeTau;
    if (m_opt.anodeZeitkonstanteMs <= 0.0 || tau <= 0.0)
        return m_anodeZiel;
    return m_anodeZiel + (m_anodeVon - m_anodeZiel) * std::exp(-std::max(0.0, jetzt - m_anodeSeit) / tau);
}

void Simulator::anodeFolgen()
{
    const double ziel = m_modell.relaisA ? m_modell.ua : 0.0;
    // Most commands do not touch the anode; the running curve then goes on undisturbed.
    if (ziel == m_anodeZiel)
        return;
    const double jetzt = jetztMs();
    // Must be read before the target and the start time are replaced, since anodeJetzt uses both.
    // This way a change in the middle of a curve goes on from the voltage reached.
    m_anodeVon = anodeJetzt(jetzt);
    m_anodeZiel = ziel;
    m_anodeSeit = jetzt;
    // With the relay closed a falling voltage drains with the discharge constant, never faster
    // than it rises. An opened relay uses the rise constant.
    const bool entladen = m_modell.relaisA && ziel < m_anodeVon;
    m_anodeTau = entladen ? std::max(m_opt.anodeEntladungMs, m_opt.anodeZeitkonstanteMs) : m_opt.anodeZeitkonstanteMs;
}

void Simulator::aufheizenFolgen()
{
    // The warm-up of the emission counts from the moment the heater has a voltage, at
    // its nominal voltage or below in real time, above it faster by the square of the
    // overvoltage.
    const Modell &m = m_modell;
    const double jetzt = jetztMs();
    if (!(m.relaisH && m.uh > 0.0)) {
        m_aufheizErreicht = 0.0;
        m_aufheizRate = 0.0;
        m_aufheizStand = jetzt;
        return;
    }
    // The time since the last call is booked at the old rate before the new one is set, so each
    // stretch counts with the voltage that held in it.
    m_aufheizErreicht += (jetzt - m_aufheizStand) * m_aufheizRate;
    m_aufheizStand = jetzt;
    const double nenn = m_opt.roehre.heizspannungNenn;
    const double v = nenn > 0.0 ? m.uh / nenn : 1.0;
    // Heating with 1.2 times the nominal voltage counts 1.44 ms for each millisecond; undervoltage
    // does not slow the count.
    m_aufheizRate = std::max(1.0, v * v);
}

// Moves the worn cathode on by the time since the last call. With a rate of 0.05 it climbs from
// 0.4 to 1.0 in 12 s while it recovers, and sinks back to its start value at a tenth of that
// speed.
void Simulator::verschleissFolgen(double jetzt)
{
    const double dt = std::max(0.0, jetzt - m_verschleissStand) / 1000.0;
    // Moved on even while the recovery is off, so that switching it on later does not count the
    // idle time.
    m_verschleissStand = jetzt;
    const double rate = m_fehler.erholungProSekunde;
    if (rate <= 0.0 || dt <= 0.0)
        return;
    const double start = std::clamp(m_fehler.emissionProzent / 100.0, 0.0, 1.0);
    const Messwerte w = berechnen();
    // The margin of 0.1 % keeps heating at exactly the nominal voltage from counting as
    // overheating through rounding.
    const bool ueberheizt = m_modell.relaisH && w.uh > m_opt.roehre.heizspannungNenn * 1.001;
    if (ueberheizt && w.ia > 0.01)
        m_verschleiss = std::min(1.0, m_verschleiss + rate * dt);
    else
        m_verschleiss = std::max(start, m_verschleiss - rate * 0.1 * dt);
}

// Multiplies the strength of the cathode by the share of the warm-up done: 80 % emission after
// half of the warm-up time gives 0.4. A warm-up time of 0 means full emission at once.
double Simulator::emissionsfaktor() const
{
    double f = m_fehler.erholungProSekunde > 0.0 ? m_verschleiss : std::max(0.0, m_fehler.emissionProzent) / 100.0;
    if (m_fehler.aufheizMs > 0) {
        // Adds the stretch since the last change of the heater without storing it, so reading the
        // factor changes nothing.
        const double erreicht = m_aufheizErreicht + (jetztMs() - m_aufheizStand) * m_aufheizRate;
        f *= std::clamp(erreicht / m_fehler.aufheizMs, 0.0, 1.0);
    }
    return f;
}

bool Simulator::heizfadenGanz() const
{
    return !m_durchgang.gezogen && !(m_durchgang.bekannt() && m_durchgang.heizungOffen[0]);
}

void Simulator::stiftmodellHeizen(Messwerte &w) const
{
    // With a pin model the card drives the heater rail once its voltage is set.
    if (!m_durchgang.stiftmodell || m_modell.externeHeizung)
        return;
    w.uh = m_modell.uh;
    w.ih = HeizstromStiftmodell(m_durchgang, m_modell.pins, w.uh);
}

// The voltages that reach the tube through closed relays. Grid voltages are positive magnitudes
// here; roehrenStroeme turns their sign.
Messwerte Simulator::versorgungenAnDerRoehre() const
{
    const Modell &m = m_modell;
    Messwerte w;
    w.uh = m.relaisH && !m.externeHeizung ? m.uh : 0.0;
    // The relay needs no test of its own, as anodeFolgen sets the target to 0 when it opens; the
    // voltage then dies away instead of jumping.
    w.ua = anodeJetzt(jetztMs());
    w.ug1 = m.relaisG1 ? m.ug1 : 0.0;
    w.ug2 = m.relaisG2 ? m.ug2 : 0.0;
    w.ug3 = m.relaisG3 ? m.ug3 : 0.0;
    return w;
}

// Const, yet with a memory: m_glimmGezuendet remembers whether the tube burns, so the result
// depends on the voltages of earlier calls. That gives the gap between striking and going out.
Messwerte Simulator::berechnenGlimm() const
{
    const Modell &m = m_modell;
    const Roehre &r = m_opt.roehre;
    const Roehre::Glimm &g = r.glimm;
    const auto maske = [&](int pin) { return pin >= 1 && pin <= 10 ? m.pins[pin - 1] : 0; };
    Messwerte w = versorgungenAnDerRoehre();
    // At least 1 ohm, so the divisions below cannot meet a zero.
    const double rv = std::max(g.vorwiderstandOhm, 1.0);
    switch (g.art) {
    case Roehre::Glimm::Stabi:
    case Roehre::Glimm::ZDiode:
    case Roehre::Glimm::Thyratron: {
        // The series resistor lies between pins 9 and 10. Whichever of them is on the anode rail
        // feeds it, and the other is the node behind it.
        int knoten = 0;
        if (maske(9) & 32)
            knoten = 10;
        else if (maske(10) & 32)
            knoten = 9;
        if (knoten == 0 || w.ua <= 0.0) {
            m_glimmGezuendet = false;
            break;
        }
        const int km = maske(knoten);
        const double u = w.ua;
        // With the node on ground the resistor is measured alone: 100 V across 4700 ohm give 21.3
        // mA.
        if (km & 2) {
            // The resistor alone between the anode card and ground.
            w.ia = u / rv * 1000.0;
            break;
        }
        const int schienen = km & (4 | 16);
        // The tube is in circuit only when its anode pin shares the G2 or G3 rail with the node
        // and its cathode is on ground.
        const bool bauteil = schienen != 0 && (maske(r.pins.a) & schienen) && (maske(r.pins.k) & 2);
        double strom = 0.0; // A
        if (bauteil && g.art == Roehre::Glimm::ZDiode) {
            strom = std::max(0.0, (u - g.brennVolt) / (rv + g.innenOhm));
        } else if (bauteil) {
            bool zuenden = u >= g.zuendVolt;
            if (g.art == Roehre::Glimm::Thyratron) {
                const double gitter = maske(r.pins.g1) & 1 ? w.ug1 : 0.0;
                // The grid voltage is the magnitude of a negative one. With a factor of 40 and 200
                // V on the anode the limit is 5 V: at -4 V the tube fires, at -6 V it stays dark.
                zuenden = u > g.brennVolt && g.steuerFaktor > 0.0 && gitter < u / g.steuerFaktor;
            }
            if (!m_glimmGezuendet && zuenden)
                m_glimmGezuendet = true;
            // Once lit, neither striking voltage nor grid is asked again; only too small a current
            // puts the tube out. The 0A2 at 160 V therefore keeps burning with 2.1 mA, but would
            // not strike there.
            if (m_glimmGezuendet) {
                strom = std::max(0.0, (u - g.brennVolt) / (rv + g.innenOhm));
                if (g.loeschMa >= 0.0 && strom * 1000.0 < g.loeschMa) {
                    m_glimmGezuendet = false;
                    strom = 0.0;
                }
            }
        } else {
            m_glimmGezuendet = false;
        }
        w.ia = strom * 1000.0;
        // What the resistor leaves at the node. For the 0A2 at 250 V that is 250 - 0.0206 * 4700,
        // about 153 V; a dark tube shows the full supply.
        const double un = u - strom * rv;
        if (km & 4) {
            w.ug3 = un;
            w.ug3Hochvolt = true;
        }
        break;
    }
    case Roehre::Glimm::Nixie: {
        if (!(maske(10) & 16) || w.ug2 <= 0.0)
            break;
        int linie = 0;
        // The lowest grounded pin from 1 to 9 is the lit line; further grounded pins are ignored.
        for (int p = 1; p <= 9 && linie == 0; ++p)
            if (maske(p) & 2)
                linie = p;
        if (linie == 0)
            break;
        if (w.uh >= 12.0)
            linie += 9;
        const double ub = linie <= static_cast<int>(g.linienBrennVolt.size()) ? g.linienBrennVolt[linie - 1] : g.brennVolt;
        if (w.ug2 >= std::min(g.zuendVolt, ub))
            w.ig2 = std::max(0.0, (w.ug2 - ub) / rv * 1000.0);
        break;
    }
    case Roehre::Glimm::Dekatron: {
        if (!(maske(10) & 32) || w.ua <= g.brennVolt)
            break;
        const std::size_t pos = static_cast<std::size_t>(m_dekatronPosition);
        const double anteil = pos < g.positionsFaktor.size() ? g.positionsFaktor[pos] : 1.0;
        // At 450 V a full position of the Dekatron draws 260 V / 82 kOhm = 3.2 mA, the weak one
        // 1.9 mA.
        w.ia = (w.ua - g.brennVolt) / rv * 1000.0 * anteil;
        break;
    }
    case Roehre::Glimm::Keine:
        break;
    }
    return w;
}

// Moves the glow on by one position when pin 1 and then pin 2 were put on the G1 rail and pins 1
// to 3 have all left it. It sees only the present pins, so it must run after each pin command.
void Simulator::glimmFuehrungen()
{
    const Roehre::Glimm &g = m_opt.roehre.glimm;
    if (g.art != Roehre::Glimm::Dekatron)
        return;
    const bool f1 = m_modell.pins[0] & 1, f2 = m_modell.pins[1] & 1, f3 = m_modell.pins[2] & 1;
    if (f1)
        m_fuehrung1 = true;
    // Guide 2 counts only after guide 1; in the reverse order the release below moves nothing.
    if (f2 && m_fuehrung1)
        m_fuehrung2 = true;
    if (!f1 && !f2 && !f3) {
        // The step wraps from the last position to 0. An incomplete sequence is forgotten with the
        // release.
        if (m_fuehrung1 && m_fuehrung2)
            m_dekatronPosition = (m_dekatronPosition + 1) % std::max(1, g.positionen);
        m_fuehrung1 = m_fuehrung2 = false;
    }
}

// Picks the tube law: glow device, tube with socket pins, pin model of a record, and last a model
// without pins. Both current readings of the first three end at full scale.
Messwerte Simulator::berechnen() const
{
    // Must be asked first, because the glow profiles have a name too and would otherwise run
    // through the law of heated tubes.
    if (m_opt.roehre.glimm.art != Roehre::Glimm::Keine) {
        Messwerte w = berechnenGlimm();
        w.ia = std::min(w.ia, m_opt.mIaHi);
        w.ig2 = std::min(w.ig2, m_opt.mIg2Hi);
        return w;
    }
    if (!m_opt.roehre.profil.empty()) {
        // The current converters end at their full scale.
        Messwerte w = berechnenMitProfil();
        w.ia = std::min(w.ia, m_opt.mIaHi);
        w.ig2 = std::min(w.ig2, m_opt.mIg2Hi);
        return w;
    }
    if (m_durchgang.stiftmodell && m_durchgang.bekannt()) {
        // The pin model of a record: its electrodes by pin, emission as durchgang.h says.
        Messwerte w = versorgungenAnDerRoehre();
        // The G2 supply reaches the pins also through the G2 resistors (command 37).
        if (m_modell.g2Widerstaende)
            w.ug2 = m_modell.ug2;
        stiftmodellHeizen(w);
        const Emissionsstroeme st
            = EmissionStiftmodell(m_durchgang, m_modell.pins, w.uh, w.ih, w.ua, w.ug2, emissionsfaktor());
        w.ia = std::min(st.anode, m_opt.mIaHi);
        w.ig2 = std::min(st.g2, m_opt.mIg2Hi);
        return w;
    }
    const Modell &m = m_modell;
    const Roehre &r = m_opt.roehre;
    Messwerte w;
    bool pinH = false, pinMasse = false, pinA = false, pinG1 = false, pinG2 = false;
    // This model does not care which pin carries a rail, only whether some pin does.
    for (int p : m.pins) {
        pinH |= (p & 8) != 0;
        pinMasse |= (p & 2) != 0;
        pinA |= (p & 32) != 0;
        pinG1 |= (p & 1) != 0;
        pinG2 |= (p & 16) != 0;
    }
    w.uh = m.relaisH && !m.externeHeizung ? m.uh : 0.0;
    // Follows the set value without the curve of anodeJetzt.
    w.ua = m.relaisA ? m.ua : 0.0;
    w.ug1 = m.relaisG1 ? m.ug1 : 0.0;
    w.ug2 = m.relaisG2 ? m.ug2 : 0.0;
    w.ug3 = m.relaisG3 ? m.ug3 : 0.0;
    if (m_fehler.kurzschlussAG2 && m.relaisG2)
        w.ug2 = w.ua;
    // The triode anodes of a magic eye see the G2 supply through the G2 resistors.
    if (r.magischesAuge && m.g2Widerstaende)
        w.ug2 = m.ug2;
    pinH = pinH && heizfadenGanz();
    if (pinH && w.uh > 0.0 && r.heizwiderstandOhm > 0.0)
        w.ih = w.uh / r.heizwiderstandOhm * 1000.0;
    stiftmodellHeizen(w);
    // Emission rises in proportion to the heater voltage up to the nominal one: 5.04 V on a 6.3 V
    // heater give 0.8. Overheating adds nothing here.
    const double emission = pinH && r.heizspannungNenn > 0.0
                                ? std::clamp(w.uh / r.heizspannungNenn, 0.0, 1.0) * emissionsfaktor()
                                : 0.0;
    if (r.magischesAuge) {
        if (emission > 0.0 && pinMasse) {
            w.ia = pinA ? r.schirmMAproV * w.ua * emission : 0.0;
            const double steuer = w.ug2 * r.durchgriffTriode - (pinG1 ? w.ug1 : 0.0);
            w.ig2 = pinG2 && steuer > 0.0 ? r.perveanz * std::pow(steuer, 1.5) * emission : 0.0;
        }
        return w;
    }
    if (emission > 0.0 && pinMasse && (pinA || pinG2)) {
        // Through the vacuum relay the gas current makes the grid less negative, by 1.2 V for each
        // microampere.
        const double ug1 = (pinG1 ? -w.ug1 : 0.0) + (m.vakuumRelais ? m_fehler.gasUA * 1.2 : 0.0);
        const double ua = pinA ? w.ua : 0.0;
        const double steuer = pinG2 ? ug1 + w.ug2 * r.durchgriffG2 + ua * r.durchgriffA
                                    : ug1 + ua * r.durchgriffTriode;
        const double ik = steuer > 0.0 ? r.perveanz * std::pow(steuer, 1.5) * emission : 0.0;
        if (pinG2) {
            // At 20 V the anode takes 63 % of the cathode current and G2 the rest; their sum stays
            // ik.
            w.ia = pinA ? ik * (1.0 - std::exp(-ua / 20.0)) : 0.0;
            w.ig2 = ik - w.ia;
        } else {
            w.ia = ik;
        }
    }
    return w;
}

// Works out what the tube draws from the anode and G2 supplies at the voltages v. It changes
// nothing, so the searches in berechnenMitProfil can call it repeatedly. ueberWiderstand is the
// voltage of electrodes on the G2 and G3 rails together; a negative one leaves them at the full G2
// voltage.
Simulator::Schienenstroeme Simulator::roehrenStroeme(const Messwerte &v, double emission, double ueberWiderstand) const
{
    const Modell &m = m_modell;
    const Roehrenfehler &f = m_fehler;
    const auto maske = [&](int pin) { return pin >= 1 && pin <= 10 ? m.pins[pin - 1] : 0; };
    // The voltage of a pin: the supply of its rail (G1 and G3 negative), 0 on ground or free.
    const auto spannung = [&](int pin) {
        // If a pin is on several rails the first match wins: anode, the resistor path, G2, G1, G3.
        const int s = maske(pin);
        if (s & 32)
            return v.ua;
        if ((s & 20) == 20 && ueberWiderstand >= 0.0)
            return ueberWiderstand;
        if (s & 16)
            return v.ug2;
        if (s & 1)
            return -v.ug1;
        if (s & 4)
            return -v.ug3;
        return 0.0;
    };
    // The current of an electrode flows out of the supply of its rail.
    Schienenstroeme st;
    const auto zuSchiene = [&](int pin, double strom) {
        const int s = maske(pin);
        if (s & 32)
            st.anode += strom;
        else if (s & 16)
            st.g2 += strom;
    };
    const auto versorgt = [&](int pin) { return (maske(pin) & (32 | 16)) != 0; };

    const auto system = [&](const Roehre &r) {
        // Without a grounded cathode or without emission this system adds no current.
        if (emission <= 0.0 || !(maske(r.pins.k) & 2))
            return;
        const bool anode = versorgt(r.pins.a);
        const bool schirmgitter = r.pins.g2 != 0;
        const double ua = anode ? spannung(r.pins.a) : 0.0;
        const double ug2 = schirmgitter && versorgt(r.pins.g2) ? spannung(r.pins.g2) : 0.0;
        const double ug1 = (r.pins.g1 != 0 ? spannung(r.pins.g1) : 0.0) + (m.vakuumRelais ? f.gasUA * 1.2 : 0.0);
        const double vorspannung = schirmgitter ? ug1 + ug2 * r.durchgriffG2 + ua * r.durchgriffA : ug1 + ua * r.durchgriffTriode;
        const auto gesetz = [&](double ik) {
            // The cathode current lifts the cathode and so works against the grid: 10 mA through
            // 200 ohm take 2 V off the control voltage.
            return dreiHalbe(r.perveanz, vorspannung - ik * r.kathodenwiderstandOhm * 0.001) * emission;
        };
        double ik = gesetz(0.0);
        if (r.kathodenwiderstandOhm > 0.0) {
            // Self bias: the current that the law gives at its own cathode voltage.
            double unten = 0.0, oben = ik;
            // The law falls as the assumed current grows, so the solution lies between 0 and the
            // current without the resistor, and sixty halvings pin it down.
            for (int i = 0; i < 60; ++i) {
                const double mitte = 0.5 * (unten + oben);
                (gesetz(mitte) > mitte ? unten : oben) = mitte;
            }
            ik = 0.5 * (unten + oben);
        }
        // A control grid on a positive supply (the G2 card) draws its share of the cathode
        // current against the positive electrodes behind it.
        if (r.pins.g1 != 0 && versorgt(r.pins.g1) && ug1 > 0.0) {
            const double weiter = std::max(0.0, ua) + std::max(0.0, ug2);
            // Shared by voltage: a grid at 10 V before an anode at 190 V takes 10 / 200, or 5 %,
            // of the cathode current.
            const double ig1 = ik * ug1 / (ug1 + weiter);
            zuSchiene(r.pins.g1, ig1);
            // Taken off before the split below, so that the currents of all electrodes still add
            // up to the cathode current.
            ik -= ig1;
        }
        if (schirmgitter) {
            double ia = anode ? ik * r.anodenanteil * (1.0 - std::exp(-ua / r.knieVolt)) : 0.0;
            // The suppressor sees the supply of the rail its pin is wired to.
            const double ug3 = r.pins.g3 != 0 ? spannung(r.pins.g3) : 0.0;
            // A negative suppressor turns current back from the anode, and G2 receives it through
            // ik - ia. The cap of 1 keeps the anode current from going negative.
            if (ug3 < 0.0)
                ia -= ia * std::min(1.0, -ug3 * r.bremsgitterProVolt);
            zuSchiene(r.pins.a, ia);
            zuSchiene(r.pins.g2, ik - ia);
        } else if (anode) {
            zuSchiene(r.pins.a, ik);
        }
    };
    const Roehre &r = m_opt.roehre;
    system(r);
    for (const Roehre &weiteres : r.weitereSysteme)
        system(weiteres);

    // Cathode on the G2/G3 rails through their 235 kOhm: leakage to the heater and the
    // reverse current of a diode whose anode is on ground.
    const int k = maske(r.pins.k);
    // A cathode on the G2 rail is the wiring for leakage tests. Volts over kiloohms give
    // milliamperes: 200 V across 1000 + 235 kOhm add 0.16 mA.
    if ((k & 16) && v.ug2 > 0.0) {
        if (f.leckKOhm > 0.0 && (maske(r.pins.f1) != 0 || maske(r.pins.f2) != 0))
            st.g2 += v.ug2 / (f.leckKOhm + 235.0);
        if (f.sperrstromMA > 0.0 && (maske(r.pins.a) & 2))
            st.g2 += f.sperrstromMA;
    }
    return st;
}

// Finds the supplies, the filament and the emission, then the currents, and afterwards corrects
// the voltages that sag under those currents.
Messwerte Simulator::berechnenMitProfil() const
{
    const Modell &m = m_modell;
    const Roehre &r = m_opt.roehre;
    const auto maske = [&](int pin) { return pin >= 1 && pin <= 10 ? m.pins[pin - 1] : 0; };
    Messwerte w = versorgungenAnDerRoehre();
    // Has to come before the currents are computed, so that the screen really works at the anode
    // voltage.
    if (m_fehler.kurzschlussAG2 && m.relaisG2)
        w.ug2 = w.ua;

    // The filament between the heater rail and ground.
    const int f1 = maske(r.pins.f1), f2 = maske(r.pins.f2);
    // The filament may be connected either way round, but needs the heater rail at one end and
    // ground at the other.
    const bool heizkreis = (((f1 & 8) && (f2 & 2)) || ((f2 & 8) && (f1 & 2))) && heizfadenGanz();
    if (heizkreis && w.uh > 0.0 && r.heizwiderstandOhm > 0.0)
        w.ih = w.uh / r.heizwiderstandOhm * 1000.0;
    stiftmodellHeizen(w);
    const double emission = heizkreis && r.heizspannungNenn > 0.0
                                ? std::clamp(w.uh / r.heizspannungNenn, 0.0, 1.0) * emissionsfaktor()
                                : 0.0;

    Schienenstroeme st = roehrenStroeme(w, emission);
    // Electrodes on the G2 and G3 rails together are fed through 235 kOhm: the voltage
    // behind the resistor is where it and the tube's current through it meet (the
    // leakage paths, which carry their own 235 kOhm, stay as they are).
    bool ueberWiderstand = false;
    for (int p : m.pins)
        ueberWiderstand |= (p & 20) == 20;
    if (ueberWiderstand && w.ug2 > 0.0 && emission > 0.0) {
        // With emission 0 only the leakage paths remain; subtracting them keeps their current from
        // being charged to the resistor a second time.
        const double fest = roehrenStroeme(w, 0.0).g2;
        double unten = 0.0, oben = w.ug2;
        // Milliamperes times 235 kOhm give the drop in volts: with 100 V supplied, 0.2 mA leave 53
        // V. More voltage draws more current, so halving closes in on the balance.
        for (int i = 0; i < 50; ++i) {
            const double mitte = 0.5 * (unten + oben);
            const double strom = roehrenStroeme(w, emission, mitte).g2 - fest;
            (mitte + strom * 235.0 > w.ug2 ? oben : unten) = mitte;
        }
        st = roehrenStroeme(w, emission, unten);
    }
    // A supply with a current limit set: its output sags until the tube takes just the
    // limit (the currents rise with the voltage, so halving the interval finds that point).
    const auto begrenzen = [&](double grenze, double Messwerte::*u, double Schienenstroeme::*strom) {
        // No limit set, or a tube that stays below it: the supply keeps its voltage.
        if (grenze <= 0.0 || st.*strom <= grenze)
            return;
        const double voll = w.*u;
        double unten = 0.0, oben = 1.0;
        for (int i = 0; i < 50; ++i) {
            const double mitte = 0.5 * (unten + oben);
            Messwerte probe = w;
            probe.*u = voll * mitte;
            (roehrenStroeme(probe, emission).*strom > grenze ? oben : unten) = mitte;
        }
        w.*u = voll * unten;
        // Both currents are computed again, since the lowered voltage of one rail also changes
        // what the other delivers.
        st = roehrenStroeme(w, emission);
    };
    // The anode is limited first, so the G2 limit is judged at the anode voltage already lowered.
    begrenzen(m_schienen[static_cast<int>(Schiene::Anode)].grenzeMa, &Messwerte::ua, &Schienenstroeme::anode);
    begrenzen(m_schienen[static_cast<int>(Schiene::G2)].grenzeMa, &Messwerte::ug2, &Schienenstroeme::g2);
    w.ia = st.anode;
    w.ig2 = st.g2;
    return w;
}

// Encodes one set of readings as nine frames, whatever ranges are in use: each quantity goes out
// on exactly one channel.
std::vector<std::array<std::uint8_t, 3>> Simulator::messrahmen(const Messwerte &w) const
{
    const Modell &m = m_modell;
    std::vector<std::array<std::uint8_t, 3>> zyklus;
    // The channel is chosen by the true value; what it reports carries its own errors.
    auto kanal = [&](int k, double wert, double skala) {
        const Kanalfehler &f = m_opt.kanalfehler[static_cast<std::size_t>(k)];
        // Factor, then offset, then floor: 100 with a factor of 1.02 and an offset of 0.5 reports
        // 102.5.
        wert = std::max(f.boden, wert * f.faktor + f.offset);
        std::array<std::uint8_t, 3> r{};
        kanal12Bit(r.data(), k, rohwert(wert, skala));
        zyklus.push_back(r);
    };
    // A 12-bit heater card has one range and always uses channel 1; an 8-bit card moves to channel
    // 15 for its upper range.
    if (m.zwoelfBit[0])
        kanal(1, w.uh, m_opt.mUhHi);
    else if (m.bereichHHi)
        kanal(15, w.uh, m_opt.mUhHi);
    else
        kanal(1, w.uh, m_opt.mUhLo);
    // The sensitive channel reports up to 95 % of its range and the coarse one takes over before
    // it saturates. With a lower range of 50 the change comes at 47.5; the anode and G2 currents
    // work alike.
    if (w.ih < m_opt.mIhLo * 0.95)
        kanal(9, w.ih, m_opt.mIhLo);
    else
        kanal(2, w.ih, m_opt.mIhHi);
    kanal(3, w.ua, m_opt.mUa);
    if (w.ia < m_opt.mIaLo * 0.95)
        kanal(10, w.ia, m_opt.mIaLo);
    else
        kanal(4, w.ia, m_opt.mIaHi);
    kanal(5, w.ug1, m_opt.mUg1);
    kanal(6, w.ug2, m_opt.mUg2);
    if (w.ig2 < m_opt.mIg2Lo * 0.95)
        kanal(12, w.ig2, m_opt.mIg2Lo);
    else
        kanal(7, w.ig2, m_opt.mIg2Hi);
    kanal(8, w.ug3, w.ug3Hochvolt ? 600.0 : m_opt.mUg3);
    // The continuity byte follows the pins and rails as well.
    std::array<std::uint8_t, 3> r{};
    kanal10Bit(r.data(), 11, durchgangsbyte(w));
    zyklus.push_back(r);
    return zyklus;
}

void Simulator::streamSenden(double jetzt)
{
    std::vector<std::array<std::uint8_t, 3>> zyklus = messrahmen(wahreWerte());
    // The combined status: device code (the firmware), status byte.
    std::array<std::uint8_t, 3> r{};
    kanal10Bit(r.data(), 13, m_opt.firmware);
    zyklus.push_back(r);
    kanal10Bit(r.data(), 14, 0);
    zyklus.push_back(r);
    double grad = m_opt.temperatur;
    if (m_rampeAb >= 0.0)
        grad = m_rampeStart + m_rampeRate * (jetzt - m_rampeAb) / 1000.0;
    // Rounds to half degrees: 25.3 becomes 51 halves, sent as 25 and 1. The upper bound of 254
    // keeps the whole degrees within seven bits.
    const int halbe = std::clamp(static_cast<int>(std::floor(grad * 2.0 + 0.5)), 0, 254);
    zyklus.push_back({0x9E, static_cast<std::uint8_t>(halbe / 2), static_cast<std::uint8_t>(halbe % 2)});

    // Paced, one call sends a single frame of the twelve in turn, each with values computed anew,
    // so a full cycle takes twelve calls.
    if (m_opt.takt19200) {
        // On the real line only one frame fits into each interval without crowding echoes.
        rahmenSenden(zyklus[m_streamIndex++ % zyklus.size()].data(), jetzt);
    } else {
        for (const auto &f : zyklus)
            rahmenSenden(f.data(), jetzt);
    }
}

// Collects frames in three states: waiting, first byte seen, second byte seen. A byte with its top
// bit set always begins a new frame, so a lost byte costs one command and the line finds its step
// again.
void Simulator::byteVerarbeiten(std::uint8_t b, double jetzt)
{
    if (b & 0x80) {
        m_rahmen[0] = b;
        m_rahmenZustand = 1;
        return;
    }
    if (m_rahmenZustand == 1) {
        m_rahmen[1] = b;
        m_rahmenZustand = 2;
        return;
    }
    if (m_rahmenZustand != 2)
        return;
    m_rahmen[2] = b;
    m_rahmenZustand = 0;
    // Only frames headed 0x90 are commands; others are dropped without an echo or a log entry.
    if (m_rahmen[0] != 0x90)
        return;
    Befehl bef;
    bef.befehl = m_rahmen[1] & 0x3F;
    // The value's bit 7 travels in bit 6 of the second byte: 0x90 0x4B 0x48 is command 11 with 72
    // + 128 = 200.
    bef.wert = (m_rahmen[2] & 0x7F) + ((m_rahmen[1] & 0x40) ? 128 : 0);
    bef.zeitMs = jetzt;
    m_protokoll.push_back(bef);
    const std::uint8_t echo[3] = {0x80, m_rahmen[1], m_rahmen[2]};
    ++m_echoZaehler;
    bool echoGesendet = false;
    bool verwerfen = m_echoJedesNte > 0 && m_echoZaehler % m_echoJedesNte == 0;
    if (m_echoZufallEinsVon > 0) // drawn for every echo, so the sequence depends on the seed only
        verwerfen = std::uniform_int_distribution<int>(1, m_echoZufallEinsVon)(m_echoZufall) == 1 || verwerfen;
    verwerfen = verwerfen || bef.befehl == m_echoVerwerfenBefehl;
    if (verwerfen) {
        ++m_verworfen;
    } else {
        ++m_echos;
        // Queued before the command is executed, so that whatever the command sends comes behind
        // its echo.
        rahmenSenden(echo, jetzt + m_echoVerzoegerung, true);
        echoGesendet = true;
    }
    Modell vorher = m_modell;
    befehlAusfuehren(bef.befehl, bef.wert);
    // A fresh measuring cycle right behind the echo of a command that switched something.
    vorher.highByte = m_modell.highByte;
    // The high byte was made equal first, so command 50 alone, like a command that repeats the
    // present state, brings no extra cycle. It shares the echo's delay.
    if (echoGesendet && m_opt.strom && !(vorher == m_modell))
        for (const auto &f : messrahmen(wahreWerte()))
            rahmenSenden(f.data(), jetzt + m_echoVerzoegerung);
}

// Each pass decodes received bytes that are due, moves the wear on, streams, sends what is due and
// then sleeps until the next due time. The mutex is released while waiting, so callers can get in.
void Simulator::schleife()
{
    // Byte times are half a millisecond: the default timer slack would stretch them.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    std::uint8_t puffer[256];
    while (m_laeuft) {
        // An upper bound on the sleep, since a setter on another thread does not wake the loop.
        double warten = 5.0;
        int fd = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const double jetzt = jetztMs();
            fd = m_master;
            // Received bytes whose time on the line has passed.
            std::size_t n = 0;
            while (n < m_eingang.size() && m_eingang[n].second <= jetzt) {
                if (!m_stumm)
                    byteVerarbeiten(m_eingang[n].first, jetzt);
                ++n;
            }
            // Bytes received in silence are removed as well, so they are not decoded afterwards.
            m_eingang.erase(m_eingang.begin(), m_eingang.begin() + static_cast<long>(n));
            verschleissFolgen(jetzt);
            if (!m_stumm && m_opt.strom && jetzt >= m_naechsterStream) {
                streamSenden(jetzt);
                m_zufall = m_zufall * 1103515245u + 12345u;
                // Spreads the gaps evenly from streamMinMs to streamMaxMs inclusive: 40 and 50
                // give a span of 10 and extra times from 0 to 10 ms. The generator repeats its
                // sequence from the same start.
                const int spanne = std::max(0, m_opt.streamMaxMs - m_opt.streamMinMs);
                m_naechsterStream = jetzt + m_opt.streamMinMs + (spanne ? (m_zufall >> 16) % (spanne + 1) : 0);
            }
            if (m_stumm)
                m_ausgabe.clear();
            // Echoes waiting for a delay keep their place; everything before them goes out.
            std::vector<std::uint8_t> raus;
            std::size_t k = 0;
            // Stops at the first byte that is not due, even if later ones are, which keeps the
            // order on the line.
            while (k < m_ausgabe.size() && m_ausgabe[k].faelligMs <= jetzt) {
                if (m_ausgabe[k].echoEnde)
                    ++m_ausgeliefert;
                raus.push_back(m_ausgabe[k++].byte);
            }
            m_ausgabe.erase(m_ausgabe.begin(), m_ausgabe.begin() + static_cast<long>(k));
            if (!raus.empty() && fd >= 0) {
                // A full terminal means nobody reads: what does not fit is lost, as on a line.
                (void)!::write(fd, raus.data(), raus.size());
            }
            if (!m_eingang.empty())
                warten = std::min(warten, m_eingang.front().second - jetzt);
            if (!m_ausgabe.empty())
                warten = std::min(warten, m_ausgabe.front().faelligMs - jetzt);
            if (!m_stumm && m_opt.strom)
                warten = std::min(warten, m_naechsterStream - jetzt);
        }
        // A due time already past gives a negative wait, which ppoll would refuse.
        warten = std::max(warten, 0.0);
        // After a hangup there is nothing to poll; short sleeps keep the loop alive until
        // einstecken provides a new terminal.
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        // ppoll takes nanoseconds, where poll knows only whole milliseconds and a byte lasts 0.52
        // ms. A wait of 2.5 ms becomes 0 s and 2500000 ns.
        timespec ts{static_cast<time_t>(warten / 1000.0), static_cast<long>(std::fmod(warten, 1000.0) * 1e6)};
        const int r = ppoll(&p, 1, &ts, nullptr);
        if (r > 0 && (p.revents & POLLIN)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The line may have been hung up while ppoll waited without the lock, so m_master is
            // read again instead of using the old copy in fd.
            if (m_master < 0)
                continue;
            const ssize_t n = ::read(m_master, puffer, sizeof puffer);
            const double jetzt = jetztMs();
            for (ssize_t i = 0; i < n; ++i) {
                double faellig = jetzt;
                if (m_opt.takt19200) {
                    // A block read at once is spread over the time it would have taken on the
                    // line, so commands are decoded at the pace of the real one. A failed read
                    // returns -1 and adds nothing.
                    faellig = std::max(m_eingangFrei, jetzt) + kByteMs;
                    m_eingangFrei = faellig;
                }
                m_eingang.push_back({puffer[i], faellig});
            }
        } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
            // With the other end closed ppoll returns immediately; the pause keeps the loop from
            // using a whole processor core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

} // namespace TesterSimulation
