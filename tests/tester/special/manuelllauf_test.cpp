// Manual mode's run without its window: a panel in memory answers what the run asks (slider
// positions, edit values, ranges) and records what it is told, against the simulated tester.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/warten.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/protokoll.h"
#include "tester/special/manuelllauf.h"

#include <algorithm>

using TesterSimulation::Befehl;
using namespace Manuell;

namespace {

// The window's part: five sliders at positions 11, 21, ... in their low ranges.
class Bedienfeld final : public ManuellLauf::Bedienung {
public:
    ManuellLauf *lauf = nullptr;
    int stellungen[5] = {11, 21, 31, 41, 51};
    int gesendetZahl = 0, stopps = 0, uebernahmen = 0;

    int stellung(int k) const override { return stellungen[k]; }
    double eingabe(int k) const override { return stellungen[k] - 1; }
    bool bereichGewaehlt(int, bool hoch) const override { return !hoch; }
    void stellen(int k, int stellung, bool) override { stellungen[k] = stellung; }
    void gesendet() override { ++gesendetZahl; }
    void stoppen() override
    {
        ++stopps;
        lauf->stoppen();
    }
    void datenUebernehmen() override { ++uebernahmen; }
};

class ManuellLaufOhneFenster : public ProgrammAmSimulator {
protected:
    Bedienfeld feld;
    std::unique_ptr<ManuellLauf> lauf;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        lauf = std::make_unique<ManuellLauf>("TfrmManuell", feld, ManuellLauf::Art{});
        feld.lauf = lauf.get();
        sim.protokollLeeren();
    }
    void TearDown() override
    {
        lauf.reset();
        AbbruchSetzen(0);
        ProgrammAmSimulator::TearDown();
    }
    // Every slider moved: its record marks the value for the next tick.
    void alleGeaendert()
    {
        for (int k = 0; k < 5; ++k) {
            ManuellKanal &c = lauf->kanaele()[k];
            c.Schieberstellung = feld.stellungen[k];
            c.Sollwert = feld.stellungen[k] - 1;
            c.Geaendert = 1;
        }
    }
    // Whether a supply value other than 0 went out from index ab on.
    static bool wertNachIndex(const std::vector<Befehl> &p, std::size_t ab)
    {
        const int versorgungen[] = {Protokoll::kHeizung8, Protokoll::kAnode8, Protokoll::kG1_8, Protokoll::kG2_8,
                                    Protokoll::kG3_8};
        return std::any_of(p.begin() + static_cast<std::ptrdiff_t>(std::min(ab, p.size())), p.end(), [&](const Befehl &b) {
            return b.wert != 0 && std::find(std::begin(versorgungen), std::end(versorgungen), b.befehl) != std::end(versorgungen);
        });
    }
};

} // namespace

// The tick after the start sends every changed supply once, in the order heater, anode,
// G1, G2, G3, each value as its slider stands; each send the tester confirmed clears its
// mark, and the next tick sends nothing again.
TEST_F(ManuellLaufOhneFenster, StartUndTaktSendenJedeVersorgungEinmal)
{
    lauf->beginnen();
    ASSERT_TRUE(lauf->laeuft());
    EXPECT_TRUE(LaufAktiv());
    alleGeaendert();
    lauf->takt();

    const std::vector<Befehl> p = sim.protokoll();
    const std::vector<Befehl> erwartet = {{Protokoll::kHeizung8, 10}, {Protokoll::kAnode8, 20}, {Protokoll::kG1_8, 30},
                                          {Protokoll::kG2_8, 40}, {Protokoll::kG3_8, 50}};
    std::size_t ab = 0;
    for (const Befehl &b : erwartet) {
        const std::size_t i = befehlFinden(p, b.befehl, b.wert, ab);
        ASSERT_LT(i, p.size()) << b.befehl;
        ab = i + 1;
    }
    EXPECT_EQ(feld.gesendetZahl, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(lauf->kanal(k).Geaendert, 0) << k;

    sim.protokollLeeren();
    lauf->takt();
    EXPECT_FALSE(wertNachIndex(sim.protokoll(), 0));
    EXPECT_EQ(feld.stopps, 0);
    lauf->stoppen();
}

// The operator's stop ends the run at once, brings the heater to 0, switches everything off
// (63 last) and leaves the rule; a tick after it sends nothing.
TEST_F(ManuellLaufOhneFenster, StoppSchaltetAllesAus)
{
    lauf->beginnen();
    alleGeaendert();
    lauf->takt();
    sim.protokollLeeren();

    lauf->stoppen();
    EXPECT_FALSE(lauf->laeuft());
    EXPECT_EQ(lauf->wache().grund(), Laufwache::Grund::Stopp);
    EXPECT_FALSE(lauf->wache().durchFehler());
    EXPECT_FALSE(LaufAktiv());
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t heizungNull = befehlFinden(p, Protokoll::kHeizung8, 0);
    EXPECT_LT(heizungNull, p.size());
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Befehl{Protokoll::kAllesAus, 0}));
    EXPECT_FALSE(wertNachIndex(p, 0));

    alleGeaendert();
    const std::size_t vorher = sim.protokoll().size();
    lauf->takt();
    EXPECT_EQ(sim.protokoll().size(), vorher);
    EXPECT_EQ(feld.gesendetZahl, 5);
}

// A tester report (over-current) ends the run at its next tick: all off, the window's stop
// and its take-over once each, the report as the reason; nothing is switched on after the
// first all-off.
TEST_F(ManuellLaufOhneFenster, TesterMeldungBeendetMitAllesAus)
{
    lauf->beginnen();
    alleGeaendert();
    lauf->takt();
    const std::size_t vorher = sim.protokoll().size();

    sim.statuscode(5);
    WartenMs(100);
    alleGeaendert();
    lauf->takt();

    EXPECT_FALSE(lauf->laeuft());
    EXPECT_EQ(lauf->wache().grund(), Laufwache::Grund::Ueberstrom);
    EXPECT_TRUE(lauf->wache().durchFehler());
    EXPECT_EQ(feld.stopps, 1);
    EXPECT_EQ(feld.uebernahmen, 1);
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t aus = befehlFinden(p, Protokoll::kAllesAus, 0, vorher);
    ASSERT_LT(aus, p.size());
    EXPECT_FALSE(wertNachIndex(p, aus));
    EXPECT_EQ(p.back(), (Befehl{Protokoll::kAllesAus, 0}));
}

// The soft start raises the heater from position 1 to the slider's position in steps that
// never go down, the last one the full value; a stop from outside during the ramp switches
// everything off at the next step and sends no further heater value.
TEST_F(ManuellLaufOhneFenster, SoftstartFaehrtHeizungHochUndEndetBeimStopp)
{
    lauf->beginnen();
    EXPECT_TRUE(lauf->heizungHochfahren(51, false, [] { return false; }));
    std::vector<int> heizung;
    for (const Befehl &b : sim.protokoll())
        if (b.befehl == Protokoll::kHeizung8)
            heizung.push_back(b.wert);
    ASSERT_GE(heizung.size(), 10u);
    EXPECT_TRUE(std::is_sorted(heizung.begin(), heizung.end()));
    EXPECT_EQ(heizung.back(), 50);
    EXPECT_EQ(feld.stellungen[kH], 51);

    sim.protokollLeeren();
    int schritte = 0;
    EXPECT_FALSE(lauf->heizungHochfahren(51, false, [&schritte] { return ++schritte > 5; }));
    EXPECT_EQ(feld.uebernahmen, 1);
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t aus = befehlFinden(p, Protokoll::kAllesAus, 0);
    ASSERT_LT(aus, p.size());
    EXPECT_TRUE(std::any_of(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(aus),
                            [](const Befehl &b) { return b.befehl == Protokoll::kHeizung8; }));
    EXPECT_FALSE(std::any_of(p.begin() + static_cast<std::ptrdiff_t>(aus), p.end(),
                             [](const Befehl &b) { return b.befehl == Protokoll::kHeizung8; }));
    lauf->stoppen();
}
