// The time course's run without its window: the settings handed over, the readings' table
// in memory, the run's signals recorded, against the simulated tester.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/programmtakt.h"
#include "platform/stringgrid.h"
#include "tester/core/protokoll.h"
#include "tester/special/zeitverlauflauf.h"
#include "tests/support/testhilfen.h"

using TesterSimulation::Befehl;

namespace {

struct ZvPunkt {
    int spalte, zeile;
    double sekunden, ia;
};

class ZeitverlaufLaufOhneFenster : public ProgrammAmSimulator {
protected:
    MemoryGrid tabelle{3, 2, 0, 1};
    ZeitverlaufLauf::Vorgaben vorgaben;
    QList<ZvPunkt> punkte;
    QList<bool> gesperrt;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
        vorgaben.intervall = 1;
        vorgaben.anzahl = 100;
        sim.protokollLeeren();
        h->memMeldungen->clear();
    }
    void verbinden(ZeitverlaufLauf &lauf)
    {
        QObject::connect(&lauf, &ZeitverlaufLauf::messwert,
                         [this](int s, int z, double t, double ia) { punkte << ZvPunkt{s, z, t, ia}; });
        QObject::connect(&lauf, &ZeitverlaufLauf::bedienungGesperrt, [this](bool g) { gesperrt << g; });
    }
    // The commands from position ab on.
    std::vector<std::pair<int, int>> ab(std::size_t n) const { return BefehlsPaare(sim.protokoll(), n); }
    // Whether folge appears in order (not necessarily adjacent) from position n on.
    bool inReihenfolge(const std::vector<std::pair<int, int>> &folge, std::size_t n = 0) const
    {
        const auto b = ab(n);
        auto it = b.begin();
        for (const auto &f : folge) {
            it = std::find(it, b.end(), f);
            if (it == b.end())
                return false;
            ++it;
        }
        return true;
    }
};

// The supplies down in their order, the grid resistor and ranges off, everything off.
const std::vector<std::pair<int, int>> kAbschaltfolge = {{11, 0}, {14, 0}, {12, 0}, {36, 0}, {24, 0}, {17, 0}, {63, 0}};

} // namespace

// An "alternierend" run of four readings on the program clock: each reading goes into the
// table it was given and out as a point, the grid resistor switches after each, and at the
// total time the run writes the typical value back and switches off in its order.
TEST_F(ZeitverlaufLaufOhneFenster, KurzerLaufNimmtPunkteAufUndSchaltetGeregeltAb)
{
    ZeitverlaufLauf lauf(tabelle);
    verbinden(lauf);
    vorgaben.anzahl = 4;
    vorgaben.modus = 2;
    vorgaben.typWertZurueckschreiben = true;
    lauf.starten(vorgaben);
    ASSERT_TRUE(lauf.laeuft()) << qPrintable(log());
    EXPECT_TRUE(lauf.tmrZeitverlauf->isActive());
    EXPECT_EQ(lauf.tmrZeitverlauf->intervall(), 1000);
    ASSERT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return !lauf.laeuft(); }, 20000));

    ASSERT_EQ(punkte.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const int spalte = i % 2 == 0 ? 1 : 2;
        EXPECT_EQ(punkte[i].spalte, spalte) << i;
        EXPECT_EQ(punkte[i].zeile, i + 1) << i;
        EXPECT_DOUBLE_EQ(punkte[i].sekunden, i + 1.0) << i;
        EXPECT_NEAR(punkte[i].ia, 10.0, 1.5) << i;
        EXPECT_EQ(tabelle.cell(0, i + 1), DoubleNachText(i + 1, 2)) << i;
        EXPECT_EQ(tabelle.cell(spalte, i + 1), DoubleNachText(punkte[i].ia, 2)) << i;
        EXPECT_TRUE(tabelle.cell(3 - spalte, i + 1).isEmpty()) << i;
    }
    EXPECT_EQ(lauf.naechsteZeile(), 5);
    EXPECT_EQ(gesperrt, (QList<bool>{true, false}));
    EXPECT_FALSE(lauf.tmrZeitverlauf->isActive());
    EXPECT_FALSE(lauf.tmrStroemeUeberwachen->isActive());
    EXPECT_FALSE(lauf.wache().durchFehler());

    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("RUg= 0 Ohm"))) << qPrintable(l);
    EXPECT_EQ(l.count(QStringLiteral("RUg on")), 2) << qPrintable(l);
    EXPECT_GE(l.indexOf(Meldungstext(1006)), l.lastIndexOf(QStringLiteral("RUg off"))) << qPrintable(l);
    EXPECT_TRUE(inReihenfolge({{36, 1}, {36, 0}, {36, 1}, {36, 0}}));
    std::size_t n = 0;
    const auto alle = ab(0);
    for (int gesehen = 0; n < alle.size() && gesehen < 4; ++n)
        gesehen += alle[n].first == 36;
    EXPECT_TRUE(inReihenfolge(kAbschaltfolge, n));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // The typical value of column 1 (the last row of that column) into the result grid.
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
    EXPECT_EQ(TextNachDouble(zelle(1, 3)), TextNachDouble(tabelle.cell(1, 3)));
    EXPECT_GT(lauf.prozent(), 0.0);
}

// The operator's stop during the run: no reading after it, the regulated switch-off from
// there and 63 last; the run's reason is the stop, not an error.
TEST_F(ZeitverlaufLaufOhneFenster, BedienerStoppSchaltetAbUndLiestNichtMehr)
{
    ZeitverlaufLauf lauf(tabelle);
    verbinden(lauf);
    lauf.starten(vorgaben);
    ASSERT_TRUE(lauf.laeuft()) << qPrintable(log());
    ASSERT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return lauf.naechsteZeile() >= 3; }, 20000));
    const std::size_t n = sim.protokoll().size();
    const int zeile = lauf.naechsteZeile();
    lauf.stoppen();
    EXPECT_FALSE(lauf.laeuft());
    EXPECT_EQ(lauf.wache().grund(), Laufwache::Grund::Stopp);
    EXPECT_FALSE(lauf.wache().durchFehler());
    EXPECT_FALSE(lauf.tmrZeitverlauf->isActive());
    EXPECT_FALSE(lauf.tmrStroemeUeberwachen->isActive());
    EXPECT_TRUE(inReihenfolge(kAbschaltfolge, n));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_TRUE(log().contains(Meldungstext(1006)));
    EXPECT_EQ(gesperrt.last(), false);
    // Program time passes: nothing more is read or sent.
    const std::size_t m = sim.protokoll().size();
    WartenMs(3000);
    EXPECT_EQ(lauf.naechsteZeile(), zeile);
    EXPECT_EQ(punkte.size(), zeile - 1);
    EXPECT_EQ(sim.protokoll().size(), m);
}

// The tester restarts during the run: the next tick ends it by the shared rule, says why,
// and from then on only switch-offs and values of 0 reach the tester, 63 last; no reading
// follows.
TEST_F(ZeitverlaufLaufOhneFenster, TestermeldungBeendetMitAllesAus)
{
    ZeitverlaufLauf lauf(tabelle);
    verbinden(lauf);
    lauf.starten(vorgaben);
    ASSERT_TRUE(lauf.laeuft()) << qPrintable(log());
    ASSERT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return lauf.naechsteZeile() >= 2; }, 20000));
    const std::size_t n = sim.protokoll().size();
    sim.neustart();
    ASSERT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return !lauf.laeuft(); }, 20000));
    const int zeile = lauf.naechsteZeile();
    EXPECT_EQ(lauf.wache().grund(), Laufwache::Grund::Neustart);
    EXPECT_TRUE(lauf.wache().durchFehler());
    EXPECT_FALSE(lauf.wache().grundText().isEmpty());
    EXPECT_FALSE(lauf.tmrZeitverlauf->isActive());
    EXPECT_FALSE(lauf.tmrStroemeUeberwachen->isActive());
    const auto p = ab(n);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (std::pair{63, 0}));
    // The ranges and the grid resistor go back to 0 as well: nothing is switched on.
    for (const auto &[befehl, wert] : p)
        EXPECT_TRUE(Protokoll::istAbschaltung(befehl, wert) || wert == 0) << befehl << "/" << wert;
    EXPECT_EQ(gesperrt.last(), false);
    WartenMs(3000);
    EXPECT_EQ(lauf.naechsteZeile(), zeile);
}
