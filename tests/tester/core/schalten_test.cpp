// The switching actions of the core without any window: a plain environment stands in
// for the main window against the simulated tester; and the services the main window
// registers for the subsystems (message log, switching environment) follow it.
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/meldungen.h"
#include "tester/core/messmodell.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/sendehaken.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/versorgung.h"
#include "tester/main/TfrmHaupt.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/simulator.h"
#include "tests/tester/zustand.h"
#include "tools/tester-sim/testersim.h"

#include <gtest/gtest.h>

#include <QTextEdit>

#include <functional>
#include <memory>

using TesterSimulation::Simulator;

namespace {

using Folge = std::vector<std::pair<int, int>>;

// What a window would show, noted instead.
class NotierteUmgebung : public SchaltUmgebung {
public:
    QStringList zeilen;
    bool softstart = true;
    int gezeigt = 0, geschlossen = 0, stopVerborgen = 0;
    double gezeigtHeizspannung = 0.0, gezeigtSekunden = 0.0;
    QList<int> fortschritt;
    std::function<void(int)> beiSchritt;

    void Meldung(const QString &zeile) override { zeilen.append(zeile); }
    void MeldungStil(MeldungStilArt) override {}
    void messungIdZeigen() override {}
    void instrumenteBezeichnen() override {}
    bool softstartGewuenscht() override { return softstart; }
    void softstartZeigen(double u, double s) override
    {
        ++gezeigt;
        gezeigtHeizspannung = u;
        gezeigtSekunden = s;
    }
    void softstartFortschritt(int schritt) override
    {
        fortschritt.append(schritt);
        if (beiSchritt)
            beiSchritt(schritt);
    }
    void softstartSchliessen() override { ++geschlossen; }
    void stopVerbergen() override { ++stopVerborgen; }
    void zuendspannungZeigen(int, const QString &) override {}
};

class KernSchalten : public ::testing::Test {
protected:
    Simulator sim;
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};
    NotierteUmgebung umgebung;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        ASSERT_TRUE(sim.starten());
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        RoehrenDaten &r = roehre();
        r.systemart = "Pentode";
        r.uh = 6.3;
        r.ih = 0.3;
        r.heizart = "indirekt";
        r.heizungMoeglich = 1;
    }
    void TearDown() override
    {
        verbindungZuruecksetzen();
        sim.stoppen();
        TesterZustandZuruecksetzen();
    }
    Folge geloggt()
    {
        Folge f;
        for (const auto &b : sim.protokoll())
            if (f.empty() || f.back() != std::make_pair(b.befehl, b.wert))
                f.emplace_back(b.befehl, b.wert);
        return f;
    }
};

} // namespace

// The socket wiring takes the electrodes of the tube data and their rails from the
// measurement model, with no window: pin 1 carries the anode of system 1, which the rail
// table of the system type puts on rail 1; pin 2 stays unwired.
TEST_F(KernSchalten, SockelBelegungAusDemMessmodell)
{
    Messmodell &m = messmodell();
    m.roehrenDaten().setCell(1, 4, QStringLiteral("A"));
    ModellGrid &schienen = m.tabelle(Messmodell::PinSchiene);
    ASSERT_EQ(schienen.cell(1, 0), QStringLiteral("A"));
    schienen.setCell(0, 1, QStringLiteral("Pentode"));
    schienen.setCell(1, 1, QStringLiteral("1"));
    roehre().aktuellesSystem = 1;
    roehre().systemartZeile = 1;
    ASSERT_NE(Schienenmaske(1), 0);

    SockelBelegungSchalten(umgebung);

    const Folge f = geloggt();
    EXPECT_NE(std::find(f.begin(), f.end(), std::make_pair(1, Schienenmaske(1))), f.end());
    for (const auto &b : f)
        EXPECT_NE(b.first, 2) << "pin 2 has no electrode";
}

TEST_F(KernSchalten, HeizungMitSoftstartOhneFenster)
{
    HeizungEinschalten(umgebung);

    Folge soll = {{22, 0}, {16, 1}};
    for (int i = 1; i <= 100; ++i)
        soll.emplace_back(11, static_cast<int>(i * (126 * 0.01)));
    Folge ohne;
    for (const auto &b : soll)
        if (ohne.empty() || ohne.back() != b)
            ohne.push_back(b);
    EXPECT_EQ(geloggt(), ohne);
    EXPECT_EQ(umgebung.gezeigt, 1);
    EXPECT_DOUBLE_EQ(umgebung.gezeigtHeizspannung, 6.3);
    EXPECT_DOUBLE_EQ(umgebung.gezeigtSekunden, 3.0);
    ASSERT_EQ(umgebung.fortschritt.size(), 100);
    EXPECT_EQ(umgebung.fortschritt.front(), 1);
    EXPECT_EQ(umgebung.fortschritt.back(), 100);
    EXPECT_EQ(umgebung.geschlossen, 1);
    EXPECT_EQ(umgebung.stopVerborgen, 0);
    EXPECT_DOUBLE_EQ(verbindung().sollUh, 6.3);
    EXPECT_TRUE(umgebung.zeilen.contains("Softstart Heizspannung - Einschaltdauer = 3 s"));
    EXPECT_TRUE(umgebung.zeilen.contains("Heizspannung: 6,3 V"));
}

// A procedure names the action and the core runs it over the environment in force, the
// road the special windows take; the tests' stand-in diverts it; without an environment
// only the regulated switch-off goes out.
TEST_F(KernSchalten, SchaltenNachNamenUeberDieUmgebungInKraft)
{
    SchaltUmgebungAnmelden([this]() -> SchaltUmgebung * { return &umgebung; });
    Schalten(Schaltaktion::Heizung);
    EXPECT_EQ(umgebung.gezeigt, 1);
    EXPECT_EQ(umgebung.geschlossen, 1);
    EXPECT_DOUBLE_EQ(verbindung().sollUh, 6.3);
    EXPECT_TRUE(umgebung.zeilen.contains("Heizspannung: 6,3 V"));
    const Folge geheizt = geloggt();
    ASSERT_FALSE(geheizt.empty());
    EXPECT_EQ(geheizt.back().first, int(Protokoll::kHeizung8));

    QList<Schaltaktion> umgeleitet;
    SchaltenUmleiten([&](Schaltaktion a) { umgeleitet << a; });
    Schalten(Schaltaktion::Anode);
    Schalten(Schaltaktion::GeregeltAus);
    SchaltenUmleiten({});
    EXPECT_EQ(umgeleitet, (QList<Schaltaktion>{Schaltaktion::Anode, Schaltaktion::GeregeltAus}));
    EXPECT_EQ(geloggt(), geheizt) << "a diverted action sends nothing";

    SchaltUmgebungAnmelden({});
    const int zeilen = umgebung.zeilen.size();
    Schalten(Schaltaktion::Heizung);
    EXPECT_EQ(geloggt(), geheizt) << "no switching on without an environment";
    Schalten(Schaltaktion::GeregeltAus);
    const Folge aus = geloggt();
    ASSERT_GT(aus.size(), geheizt.size());
    EXPECT_EQ(aus[geheizt.size()], std::make_pair(int(Protokoll::kHeizung8), 0));
    EXPECT_EQ(umgebung.gezeigt, 1);
    EXPECT_EQ(umgebung.zeilen.size(), zeilen);
}

TEST_F(KernSchalten, StopImSoftstartSchaltetAllesAb)
{
    // A stop arrives at the tenth step.
    umgebung.beiSchritt = [](int schritt) {
        if (schritt == 10)
            verbindungIntern().abbruchcode = Abbruch::kBediener;
    };
    HeizungEinschalten(umgebung);

    EXPECT_EQ(umgebung.stopVerborgen, 1);
    EXPECT_EQ(umgebung.fortschritt.size(), 10);
    const Folge log = geloggt();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::make_pair(63, 0));
    EXPECT_FALSE(sim.modell().relaisH);
    EXPECT_EQ(verbindung().sollUh, 0.0);
    EXPECT_EQ(schaltung().regelungH, 0);
}

TEST(KernDienste, FolgenDemHauptfenster)
{
    TesterZustandZuruecksetzen();
    {
        haupt().einmalFlag = 1;
        auto fenster = std::make_unique<TfrmHaupt>();
        EXPECT_EQ(meldungsLog(), static_cast<MeldungsLog *>(fenster.get()));
        EXPECT_EQ(schaltUmgebung(), static_cast<SchaltUmgebung *>(fenster.get()));
        // A subsystem's line lands in the main window's log.
        meldungsLog()->MeldungStilFehler();
        meldungsLog()->Meldung(QStringLiteral("Zeile eines Subsystems"));
        EXPECT_TRUE(fenster->memMeldungen->toPlainText().contains(QStringLiteral("Zeile eines Subsystems")));
    }
    // Without the main window the lines go nowhere.
    EXPECT_EQ(meldungsLog(), nullptr);
    EXPECT_EQ(schaltUmgebung(), nullptr);
    TesterZustandZuruecksetzen();
}

// The settle countdown of G1 runs on the program's timer while the switching waits for
// the tester's echoes; when those come late, the whole countdown can pass before the new
// value has even been sent. The under-voltage check must still wait for the value that
// was confirmed, not judge the 0 V of the moment before it.
TEST_F(KernSchalten, G1WartetNachDemBestaetigtenWertAufsEinschwingen)
{
    GeraeteEinstellungen &g = geraet();
    ZwoelfBitKartenWieSimulator();
    RoehrenDaten &r = roehre();
    r.hatG1 = 1;
    r.ug1 = -2.0;
    int takteVorDemWert = 0;
    SendeHakenSetzen([&](int befehl, int) {
        // The echo waits before the value (relay, range) took longer than the countdown.
        if (befehl == 51 || befehl == 13)
            for (; takteVorDemWert <= g.nachladenG1; ++takteVorDemWert)
                EinschwingZaehlerTakt();
    });
    G1SpannungEinschalten(umgebung);
    SendeHakenSetzen({});
    ASSERT_GT(takteVorDemWert, g.nachladenG1);

    EXPECT_EQ(verbindung().einschwingZaehler[2], g.nachladenG1);
    // The card has not settled yet: the meter still shows 0 V.
    verbindungIntern().ug1 = 0.0;
    QStringList gemeldet;
    G1UnterspannungPruefen([&](bool, const QString &z) { gemeldet.append(z); });
    EXPECT_TRUE(gemeldet.isEmpty()) << qPrintable(gemeldet.join('\n'));
    EXPECT_EQ(verbindung().abbruchcode, 0);
}
