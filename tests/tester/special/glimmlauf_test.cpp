// The Z-diode run without its window: the presets handed over, the result table in memory,
// the run's signals recorded, against the simulated tester.
#include "tests/tester/pruefverfahren/programm.h"

#include "platform/stringgrid.h"
#include "tester/special/glimmlauf.h"
#include "tester/special/glimmpruefung.h"

#include <cmath>

using TesterSimulation::Befehl;

namespace {

class GlimmLaufOhneFenster : public ProgrammAmSimulator {
protected:
    MemoryGrid tabelle{3, Glimm::kMaxPunkte + 1, 0, 1};
    ZDiodeLauf::Vorgaben vorgaben;
    QStringList status;
    QList<bool> laeuft;
    QList<int> beste;
    int kurven = 0;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        ZwoelfBitKartenWieSimulator();
        sim.anodeZeitkonstanteSetzen(0.0);
        einsetzen(QStringLiteral("1N4740A"));
        sim.roehreSetzen(TesterSimulation::ZDiodeModell(10.0, 2.0, 470.0));
        // 1 W at 10 V through 470 Ohm: up to 100 mA, the result nearest 55 mA.
        vorgaben.imaxZ = 100.0;
        vorgaben.imittel = 55.0;
        vorgaben.ustab = QStringLiteral("10,0");
        vorgaben.vorwiderstand = 470.0;
        vorgaben.anzahl = QStringLiteral("10");
        sim.protokollLeeren();
    }
    void verbinden(ZDiodeLauf &lauf)
    {
        QObject::connect(&lauf, &GlimmLauf::status, [this](const QString &t) { status << t; });
        QObject::connect(&lauf, &GlimmLauf::laeuftGeaendert, [this](bool l) { laeuft << l; });
        QObject::connect(&lauf, &GlimmLauf::besterPunkt, [this](int z) { beste << z; });
        QObject::connect(&lauf, &GlimmLauf::kurveZeichnen, [this](double, bool) { ++kurven; });
    }
    int zeilen() const
    {
        int n = 0;
        for (int z = 1; z < tabelle.rowCount(); ++z)
            n += !tabelle.cell(Glimm::kSpalteUBetrieb, z).isEmpty();
        return n;
    }
};

} // namespace

// The run records the breakdown curve into the table it was given and reports through its
// signals alone: the buttons' state, its two status lines, the best row, the curve; the
// Z-diode window never opens and the tester ends with everything off.
TEST_F(GlimmLaufOhneFenster, ZDiodeNimmtDieKennlinieInDieTabelleAuf)
{
    ZDiodeLauf lauf("TfrmValdrixZDiode", tabelle);
    verbinden(lauf);
    lauf.messen(vorgaben);

    EXPECT_FALSE(lauf.laeuft());
    EXPECT_EQ(laeuft, (QList<bool>{true, false}));
    EXPECT_EQ(status, (QStringList{QStringLiteral("Testreihe aufnehmen"), QStringLiteral("fertig")}));
    EXPECT_EQ(kurven, 1);
    const int n = zeilen();
    ASSERT_GE(n, 5) << qPrintable(log());
    EXPECT_EQ(lauf.zeile, n);
    int naechste = 1;
    for (int i = 1; i <= n; ++i)
        if (std::abs(TextNachDouble(tabelle.cell(Glimm::kSpalteIstab, i)) - 55.0)
            < std::abs(TextNachDouble(tabelle.cell(Glimm::kSpalteIstab, naechste)) - 55.0))
            naechste = i;
    EXPECT_EQ(beste, (QList<int>{naechste}));
    const std::vector<Befehl> p = sim.protokoll();
    EXPECT_LT(befehlFinden(p, 1, 16), p.size());
    EXPECT_LT(befehlFinden(p, 9, 20), p.size());
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    QWidget *fenster = FensterVon(QStringLiteral("TfrmValdrixZDiode"));
    ASSERT_NE(fenster, nullptr);
    EXPECT_FALSE(fenster->isVisible());
}

// The operator's stop as the recording begins ends the run at once: no point, no result,
// the run's end by the stop and everything off.
TEST_F(GlimmLaufOhneFenster, StoppBeimAufnehmenEndetOhnePunkt)
{
    ZDiodeLauf lauf("TfrmValdrixZDiode", tabelle);
    verbinden(lauf);
    QObject::connect(&lauf, &GlimmLauf::status, [&lauf](const QString &t) {
        if (t == QLatin1String("Testreihe aufnehmen"))
            lauf.stoppen();
    });
    lauf.messen(vorgaben);

    EXPECT_EQ(laeuft, (QList<bool>{true, false}));
    EXPECT_EQ(lauf.wache().grund(), Laufwache::Grund::Stopp);
    EXPECT_EQ(zeilen(), 0);
    EXPECT_TRUE(beste.isEmpty());
    EXPECT_EQ(kurven, 0);
    EXPECT_FALSE(status.contains(QStringLiteral("fertig")));
    const std::vector<Befehl> p = sim.protokoll();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
}
