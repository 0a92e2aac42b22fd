// The protective limits against the simulated tester: a short on the anode rail held at
// the card's current limit, a voltage excess on a 16-bit anode card, and the rail faults
// of the simulator themselves.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tests/tester/device/geraetfixtur.h"
#include "tests/tester/simulator.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using TesterSimulation::Schiene;
using TesterSimulation::Simulator;

namespace {

TesterSimulation::Optionen simOptionen()
{
    TesterSimulation::Optionen o;
    // An anode channel of 0.1 V per step, so that the voltages below arrive exactly.
    o.mUa = 409.5;
    return o;
}

class SchutzAmSimulator : public GeraetFixtur {
protected:
    Simulator sim{simOptionen()};
    TfrmHaupt *h = nullptr;

    void SetUp() override
    {
        GeraetFixtur::SetUp();
        haupt().einmalFlag = 1; // the start-up is not under test
        FensterAlleErzeugen(nullptr);
        h = frmHaupt();
        h->beenden = [] {};
        geraet().maxMAnodenspannung = 409.5;
        ASSERT_TRUE(sim.starten());
        verbindungIntern().testmodus = false;
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        verbindungIntern().einschwingZaehler = {0, 0, 0, 0, 0};
    }
    void TearDown() override
    {
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        sim.stoppen();
        GeraetFixtur::TearDown();
    }
    QStringList zeilen() const
    {
        QStringList z = h->memMeldungen->toPlainText().split(QLatin1Char('\n'));
        z.removeAll(QString());
        return z;
    }
    QColor farbeDerLetztenZeile() const
    {
        QTextBlock b = h->memMeldungen->document()->lastBlock();
        while (b.isValid() && b.text().isEmpty())
            b = b.previous();
        return b.begin().fragment().charFormat().foreground().color();
    }
    // The anode on pin 3, its relay on and the converter at a value.
    void anodeAn(std::initializer_list<std::pair<int, int>> befehle)
    {
        for (auto [b, w] : {std::pair{3, 32}, {17, 1}})
            ASSERT_EQ(MidiSenden(b, w), 0);
        for (auto [b, w] : befehle)
            ASSERT_EQ(MidiSenden(b, w), 0);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            h->Timer1Timer();
    }
};

} // namespace

TEST_F(SchutzAmSimulator, AnodenkurzschlussAmStromlimitUndDasLoesenDesMerkers)
{
    // An 8-bit anode card in its hi range at 120 V; the short-circuit parameters as they start.
    anodeAn({{24, 1}, {12, 100}});
    roehre().ua = 120.0;
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ua > 119.0; }));
    ticks(3);
    EXPECT_EQ(verbindung().abbruchcode, 0);

    // The short: the card holds 243 mA (at or above 0.95 x 255.75 mA), the voltage is gone.
    sim.strombegrenzung(Schiene::Anode, 243.0);
    sim.last(Schiene::Anode, 0.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ia >= 242.97 && verbindung().ua < 1.0; }));
    ticks(5);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    EXPECT_EQ(ueberwachung().stoerungA, 1);
    EXPECT_EQ(zeilen().filter(QStringLiteral("Überstrom/Kurzschluß Anodenspannung!")).size(), 1);
    EXPECT_EQ(farbeDerLetztenZeile(), QColor(Qt::red));

    // 242 mA is below the share: the latch clears, no further line.
    sim.strombegrenzung(Schiene::Anode, 242.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ia > 241.0 && verbindung().ia < 242.5; }));
    ticks(1);
    EXPECT_EQ(ueberwachung().stoerungA, 0);
    EXPECT_EQ(zeilen().filter(QStringLiteral("Überstrom/Kurzschluß")).size(), 1);
    // So the next short is reported again.
    sim.strombegrenzung(Schiene::Anode, 243.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ia >= 242.97; }));
    ticks(1);
    EXPECT_EQ(zeilen().filter(QStringLiteral("Überstrom/Kurzschluß Anodenspannung!")).size(), 2);
}

TEST_F(SchutzAmSimulator, UeberspannungAmSechzehnBitAnodenkarte)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionA = 9.0;
    g.bereichA.aufl = 0.1;
    anodeAn({});
    ASSERT_EQ(MidiSenden16Bit(53, 2500), 0);
    verbindungIntern().sollUa = 250.0;
    ueberwachung().ueberspannungAktiv = 1;
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ua == 250.0; }));

    // 9 V above the set voltage: inside the margin of 10 V.
    sim.ueberspannung(Schiene::Anode, 9.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ua == 259.0; }));
    ticks(3);
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_TRUE(zeilen().filter(QStringLiteral("höher als erwartet")).isEmpty());

    // 11 V: the test stops with its line in red. (With the anode current low, the short
    // check clears the anode latch on every tick, so the line comes again until the test
    // has switched off.)
    sim.ueberspannung(Schiene::Anode, 11.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ua == 261.0; }));
    ticks(1);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    EXPECT_EQ(zeilen().filter(QStringLiteral("höher als erwartet")),
              QStringList{QStringLiteral("Ua höher als erwartet (Schwingungen?) !!! ist: 261V, soll: 250V")});
    EXPECT_EQ(farbeDerLetztenZeile(), QColor(Qt::red));
}

TEST_F(SchutzAmSimulator, SchienenstoerungenDesSimulators)
{
    // G2 on pin 8 at 100 V (8-bit), a load of 10 kOhm: 10 mA, below the default limit of
    // 98 % of 51.15 mA.
    for (auto [b, w] : {std::pair{8, 16}, {19, 1}, {14, 85}})
        ASSERT_EQ(MidiSenden(b, w), 0);
    sim.last(Schiene::G2, 10000.0);
    TesterSimulation::Messwerte m = sim.messwerte();
    EXPECT_NEAR(m.ug2, 102.0, 1e-9);
    EXPECT_NEAR(m.ig2, 10.2, 1e-9);
    // 1 kOhm would draw 102 mA: the card holds its limit and the voltage falls to 50.13 V.
    sim.last(Schiene::G2, 1000.0);
    m = sim.messwerte();
    EXPECT_NEAR(m.ig2, 0.98 * 51.15, 1e-9);
    EXPECT_NEAR(m.ug2, 0.98 * 51.15, 1e-9);
    // A limit of its own; then no load at all.
    sim.strombegrenzung(Schiene::G2, 20.0);
    EXPECT_NEAR(sim.messwerte().ug2, 20.0, 1e-9);
    sim.last(Schiene::G2, -1.0);
    m = sim.messwerte();
    EXPECT_NEAR(m.ug2, 102.0, 1e-9);
    EXPECT_EQ(m.ig2, 0.0);

    // A voltage excess counts only while the rail's relay is on; it reaches the program.
    sim.ueberspannung(Schiene::G1, 2.0);
    EXPECT_EQ(sim.messwerte().ug1, 0.0);
    ASSERT_EQ(MidiSenden(18, 1), 0);
    EXPECT_NEAR(sim.messwerte().ug1, 2.0, 1e-9);
    ASSERT_TRUE(TestHilfen::warteBis([] { return std::abs(verbindung().ug1 - 2.0) < 0.02; }));
    // The all-off command leaves the switches in place but switches the rails off.
    ASSERT_EQ(MidiSenden(63, 0), 0);
    EXPECT_EQ(sim.messwerte().ug1, 0.0);
}
