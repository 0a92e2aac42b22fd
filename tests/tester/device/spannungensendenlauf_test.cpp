// The voltage sending run without its dialog, against the simulated tester: a rail choice
// and what it sends, a typed value above the rail's maximum, and a tester report that ends
// the run with everything off. The run's signals are recorded; the dialog never opens.
#include "common/meldungstexte.h"
#include "platform/programmtakt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/spannungensenden.h"
#include "tester/device/spannungensendenlauf.h"
#include "tests/tester/device/fensteramsimulator.h"

#include <algorithm>

namespace {

class SpannungenSendenOhneDialog : public FensterAmSimulator {
protected:
    SpannungenSendenLauf lauf;
    QList<int> schienen, werte;
    QStringList meldungen;
    int bereiche = 0;

    void SetUp() override
    {
        FensterAmSimulator::SetUp();
        QObject::connect(&lauf, &SpannungenSendenLauf::schieneGeaendert, [this](int w) { schienen << w; });
        QObject::connect(&lauf, &SpannungenSendenLauf::wertGeaendert, [this](int w) { werte << w; });
        QObject::connect(&lauf, &SpannungenSendenLauf::bereichGeaendert, [this] { ++bereiche; });
        QObject::connect(&lauf, &SpannungenSendenLauf::meldung, [this](const QString &t) { meldungen << t; });
    }
    void TearDown() override
    {
        if (lauf.schliessenBeginnen())
            lauf.schliessen();
        FensterAmSimulator::TearDown();
    }
    // The run opened on the anode (its first choice); the ticks come from the test.
    void oeffnen()
    {
        ASSERT_TRUE(lauf.oeffnen());
        lauf.zeitgeber()->stop();
        schienen.clear();
        werte.clear();
        bereiche = 0;
    }
    bool dialogOffen() const
    {
        const auto *d = fenster<TfrmSpannungenSenden>("TfrmSpannungenSenden");
        return d && d->isVisible();
    }
};

} // namespace

// Choosing G2 switches everything off, grounds pin 1 and wires the G2 rail to pin 2, in
// that order; the same choice again sends nothing unless asked. The value set goes out
// at the next tick with the G2 command, and the voltage follows the 8-bit card's scale.
TEST_F(SpannungenSendenOhneDialog, SchienenwahlUndIhreBefehle)
{
    oeffnen();
    std::size_t n = sim.protokoll().size();
    lauf.schieneWaehlen(kG2, false);
    Befehlsfolge p = ab(n);
    const Befehlsfolge g2 = {{63, 0}, {1, 2}, {Protokoll::kRelaisG2, 1}, {2, 16}};
    ASSERT_GE(p.size(), g2.size());
    EXPECT_EQ(Befehlsfolge(p.begin(), p.begin() + static_cast<long>(g2.size())), g2);
    EXPECT_EQ(lauf.schiene(), kG2);
    EXPECT_EQ(schienen, QList<int>{kG2});
    EXPECT_EQ(bereiche, 1);
    EXPECT_EQ(lauf.daMaximum(), 255);
    EXPECT_EQ(lauf.abgleichpunktDa(true), QStringLiteral("230"));

    n = sim.protokoll().size();
    lauf.schieneWaehlen(kG2, false);
    EXPECT_TRUE(ab(n).empty());
    EXPECT_EQ(bereiche, 1);

    lauf.wertSetzen(40);
    EXPECT_EQ(werte.last(), 40);
    EXPECT_DOUBLE_EQ(lauf.angezeigt(), geraet().maxSG2Spannung * 40 / 255.0);
    n = sim.protokoll().size();
    lauf.takt();
    EXPECT_EQ(ab(n), (Befehlsfolge{{14, 40}}));
    EXPECT_FALSE(geraet().spannungSenden.wertGeaendert);
    // Nothing new: nothing sent.
    n = sim.protokoll().size();
    lauf.takt();
    EXPECT_TRUE(ab(n).empty());
    EXPECT_FALSE(dialogOffen());
}

// A typed value above the rail's maximum is refused with "max. Wert überschritten!" and
// the maximum is taken and sent; a negative one becomes 0.
TEST_F(SpannungenSendenOhneDialog, GetippterWertUeberDemMaximum)
{
    oeffnen();
    lauf.schieneWaehlen(kG3, false);
    lauf.wertEingeben(QStringLiteral("300"));
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(437)});
    EXPECT_EQ(lauf.wert(), 255);
    EXPECT_EQ(werte.last(), 255);
    EXPECT_EQ(lauf.spannungText(), FestkommaText(-geraet().maxSG3Spannung, 15, 3));
    std::size_t n = sim.protokoll().size();
    lauf.takt();
    EXPECT_EQ(ab(n), (Befehlsfolge{{15, 255}}));

    lauf.wertEingeben(QStringLiteral("-7"));
    EXPECT_EQ(prompter.meldungen().size(), 1);
    EXPECT_EQ(lauf.wert(), 0);
    n = sim.protokoll().size();
    lauf.takt();
    EXPECT_EQ(ab(n), (Befehlsfolge{{15, 0}}));
}

// The tester restarts while the run sends: the next tick ends the run by the shared rule
// (its reason shown), switches everything off and stops the tick; a value set afterwards
// is never sent.
TEST_F(SpannungenSendenOhneDialog, TestermeldungBeendetMitAllesAus)
{
    oeffnen();
    lauf.schieneWaehlen(kG2, false);
    lauf.wertSetzen(100);
    lauf.takt();
    ASSERT_TRUE(lauf.sendet());
    const int vorher = verbindung().neustartMeldungen;
    sim.neustart();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return verbindung().neustartMeldungen != vorher; }));
    const std::size_t n = sim.protokoll().size();
    lauf.wertSetzen(120);
    lauf.takt();
    EXPECT_FALSE(lauf.sendet());
    EXPECT_EQ(lauf.wache().grund(), Laufwache::Grund::Neustart);
    EXPECT_TRUE(meldungen.contains(Meldungstext(714))) << qPrintable(meldungen.join(QLatin1Char('|')));
    EXPECT_FALSE(lauf.zeitgeber()->isActive());
    const Befehlsfolge p = ab(n);
    EXPECT_NE(std::find(p.begin(), p.end(), std::pair{63, 0}), p.end());
    for (const auto &[befehl, wert] : p)
        EXPECT_TRUE(Protokoll::istAbschaltung(befehl, wert)) << befehl << "/" << wert;
    // Later ticks send nothing.
    const std::size_t m = sim.protokoll().size();
    lauf.takt();
    EXPECT_TRUE(ab(m).empty());
}
