#pragma once
// Connects the tester link to a running simulator: port 7 of the program folder is mapped
// to the simulator's pseudo-terminal ("ports.map") and the link's port opened on it; the
// connection counts once the simulated tester's firmware code has arrived.
#include "platform/seriellport.h"
#include "platform/uhr.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/sendehaken.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"
#include "tools/tester-sim/testersim.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

inline ::testing::AssertionResult SimulatorVerbinden(TesterSimulation::Simulator &sim, const TestHilfen::TempOrdner &ordner,
                                                     int firmware = 95)
{
    ordner.schreiben(QStringLiteral("ports.map"), QByteArray("COM7=") + sim.geraetepfad().c_str() + "\n");
    SeriellerPort &p = verbindungsPort();
    p.setzeProgrammordner(ordner.pfad());
    p.setzePortNummer(7);
    if (!p.oeffnen())
        return ::testing::AssertionFailure() << "port 7 does not open";
    verbindungIntern().empfangsSperreStart = false;
    if (!TestHilfen::warteBis([firmware] { return verbindung().firmwareByte == firmware; }))
        return ::testing::AssertionFailure() << "no firmware code from the simulator";
    return ::testing::AssertionSuccess();
}

// The simulator's log as (command, value) pairs, from position ab on.
inline std::vector<std::pair<int, int>> BefehlsPaare(const std::vector<TesterSimulation::Befehl> &log, std::size_t ab = 0)
{
    std::vector<std::pair<int, int>> p;
    for (std::size_t i = ab; i < log.size(); ++i)
        p.emplace_back(log[i].befehl, log[i].wert);
    return p;
}

// The commands as the tester took them. On a loaded machine the simulator's thread can miss
// the echo wait (tens of milliseconds), and the link writes the frame again: a resend shows
// as the same command twice in a row. Only as many repeats are folded as the link counted
// resends since the log's start (resends: verbindung().wiederholungenGesamt then and now), so
// a command the program itself sends twice still shows twice. The low byte of a 16-bit
// value is resent with its high byte (50): such a resend shows as the pair twice in a row.
inline std::vector<std::pair<int, int>> OhneWiederholungen(const std::vector<std::pair<int, int>> &log, int resends)
{
    std::vector<std::pair<int, int>> f;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto &b = log[i];
        if (resends > 0 && !f.empty() && f.back() == b) {
            --resends;
            continue;
        }
        if (resends > 0 && b.first == 50 && i + 1 < log.size() && f.size() >= 2 && f[f.size() - 2] == b
            && f.back() == log[i + 1] && f.back().first >= 51 && f.back().first <= 55) {
            --resends;
            ++i;
            continue;
        }
        f.push_back(b);
    }
    return f;
}

// What the program wrote to the tester while the object lives: each command once (resends
// not again), stamped with the program clock and with `takte`, a count the test advances
// (e.g. at each tick of a window's timer). A test compares what was sent with what the
// program's clock allowed, however late a loaded machine lets the simulator take it.
struct GesendeterBefehl {
    int befehl = 0;
    int wert = 0;
    double programmMs = 0.0;
    long takte = 0;
};
class Sendeprotokoll {
public:
    Sendeprotokoll()
    {
        SendeHakenSetzen([this](int befehl, int wert) {
            m_befehle.push_back({befehl, wert, Uhr::jetztMs(), takte});
            if (dabei)
                dabei(befehl, wert);
        });
    }
    ~Sendeprotokoll() { SendeHakenSetzen({}); }
    Sendeprotokoll(const Sendeprotokoll &) = delete;
    Sendeprotokoll &operator=(const Sendeprotokoll &) = delete;

    long takte = 0;
    // Runs at each command right after its write, before the tester's echo is awaited.
    std::function<void(int befehl, int wert)> dabei;
    const std::vector<GesendeterBefehl> &befehle() const { return m_befehle; }

private:
    std::vector<GesendeterBefehl> m_befehle;
};

// The program's 12-bit cards with the simulator's scales.
inline void ZwoelfBitKartenWieSimulator()
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionH = g.karteVersionA = g.karteVersionG1 = g.karteVersionG2 = g.karteVersionG3 = 9.5;
    g.bereichH = {0.02, 0, 12.0, 40.0};
    g.bereichA = {0.1, 0, 0, 400.0};
    g.bereichG1 = {0.025, 0, 0, 100.0};
    g.bereichG2 = {0.1, 0, 0, 400.0};
    g.bereichG3 = {0.025, 0, 0, 100.0};
}

// A started simulator on the link with the program-wide state reset around each test.
// vorbereiten() sets the simulator up before it starts; senden() sends commands and expects
// each one confirmed.
class SimulatorAmLink : public ::testing::Test {
protected:
    explicit SimulatorAmLink(const TesterSimulation::Optionen &optionen = {}) : sim(optionen) {}

    TesterSimulation::Simulator sim;
    TestHilfen::TempOrdner ordner;

    virtual void vorbereiten() {}
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        vorbereiten();
        ASSERT_TRUE(sim.starten());
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    }
    void TearDown() override
    {
        verbindungZuruecksetzen();
        sim.stoppen();
        TesterZustandZuruecksetzen();
    }
    void senden(std::initializer_list<std::pair<int, int>> befehle)
    {
        for (auto [b, w] : befehle)
            ASSERT_EQ(MidiSenden(b, w), 0) << b;
    }
};

// A report of the tester at a chosen moment of a run, and what the run sent after it. The
// report goes out from the event loop (as the tester's own bytes arrive) once `wann` holds
// for the simulator's command log; `ab` is then the log's length at that moment.
// `code` is a channel-13 code (4, 5, 6 over-current) or kNeustart for a processor restart.
class MeldungImLauf {
public:
    static constexpr int kNeustart = -1;
    MeldungImLauf(TesterSimulation::Simulator &sim, int code,
                  std::function<bool(const std::vector<TesterSimulation::Befehl> &)> wann)
        : m_sim(sim)
    {
        QObject::connect(&m_takt, &QTimer::timeout, [this, code, wann = std::move(wann)] {
            if (gemeldet)
                return;
            const std::vector<TesterSimulation::Befehl> log = m_sim.protokoll();
            if (!wann(log))
                return;
            ab = log.size();
            gemeldet = true;
            if (code == kNeustart)
                m_sim.neustart();
            else
                m_sim.statuscode(code);
        });
        m_takt.start(1);
    }
    // Commands after the report up to the first all-off (63) that switch something on
    // (the one in flight when the report came may be among them); -1 without an all-off.
    int einschaltungenBisAllesAus() const
    {
        const std::vector<TesterSimulation::Befehl> log = m_sim.protokoll();
        int n = 0;
        for (std::size_t i = ab; i < log.size(); ++i) {
            if (log[i].befehl == 63)
                return n;
            if (log[i].wert != 0 && !Protokoll::istAbschaltung(log[i].befehl, log[i].wert))
                ++n;
        }
        return -1;
    }
    // The first command after that all-off that switches something on ("" for none).
    std::string nachAllesAus() const
    {
        const std::vector<TesterSimulation::Befehl> log = m_sim.protokoll();
        std::size_t i = ab;
        while (i < log.size() && log[i].befehl != 63)
            ++i;
        for (++i; i < log.size(); ++i)
            if (log[i].wert != 0 && !Protokoll::istAbschaltung(log[i].befehl, log[i].wert))
                return std::to_string(log[i].befehl) + "/" + std::to_string(log[i].wert);
        return {};
    }
    bool gemeldet = false;
    std::size_t ab = 0;

private:
    TesterSimulation::Simulator &m_sim;
    QTimer m_takt;
};
