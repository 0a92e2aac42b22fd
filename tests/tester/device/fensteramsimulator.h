#pragma once
// What the tests of the service windows against the simulated tester share: a simulator
// that streams its values every 1-2 ms, the commands it received after a point of its
// log, and a fixture with every window created, the link on the simulator and a program clock
// slow enough that the tester's waits see fresh values.
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/device/bereichseinstellungen.h"
#include "tests/tester/device/geraetfixtur.h"
#include "tests/tester/simulator.h"
#include "tools/tester-sim/testersim.h"
#include "tester/core/verbindung_intern.h"

#include <QApplication>
#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

using Befehlsfolge = std::vector<std::pair<int, int>>;

// Values every 1-2 ms (and, as always, after every command that switched something), so
// that the program's waits on a fast clock see what a command changed.
inline TesterSimulation::Optionen SchnellerStrom()
{
    TesterSimulation::Optionen o;
    o.streamMinMs = 1;
    o.streamMaxMs = 2;
    return o;
}

// A 12-bit heater card of 20 mV per step, as the simulator's (the pin-relay self test
// sends its heater voltage on it).
inline void HeizkarteWieSimulator()
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionH = 9.0;
    g.bereichH.aufl = 0.02;
    g.bereichH.umaxLo = 10.0;
    g.bereichH.umaxHi = 80.0;
    KartenBereichBerechnen(g.bereichH);
}

// No tube in the socket: the continuity tester sees only the rails the pin relays join.
inline void SockelLeeren(TesterSimulation::Simulator &sim)
{
    TesterSimulation::Durchgang d = sim.durchgang();
    d.gezogen = true;
    sim.durchgangSetzen(d);
}

// The commands the simulator received from the n-th on.
inline Befehlsfolge BefehleAb(const TesterSimulation::Simulator &sim, std::size_t n)
{
    Befehlsfolge f;
    const std::vector<TesterSimulation::Befehl> p = sim.protokoll();
    for (std::size_t i = n; i < p.size(); ++i)
        f.emplace_back(p[i].befehl, p[i].wert);
    return f;
}

class FensterAmSimulator : public GeraetFixtur {
protected:
    TesterSimulation::Simulator sim{SchnellerStrom()};
    std::unique_ptr<TestHilfen::SchnelleUhr> langsamer;
    TfrmHaupt *h = nullptr;

    void SetUp() override
    {
        GeraetFixtur::SetUp();
        haupt().einmalFlag = 1; // the start-up is not under test
        FensterAlleErzeugen(nullptr);
        h = frmHaupt();
        h->beenden = [] {};
        ASSERT_TRUE(sim.starten());
        verbindungIntern().testmodus = false;
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        langsamer = std::make_unique<TestHilfen::SchnelleUhr>(20.0);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        sim.stoppen();
        langsamer.reset();
        GeraetFixtur::TearDown();
    }
    template <typename T> T *fenster(const char *klasse) const
    {
        return qobject_cast<T *>(FensterVon(QString::fromLatin1(klasse)));
    }
    Befehlsfolge ab(std::size_t n) const { return BefehleAb(sim, n); }
};
