// The quick test through the main window's button: in test mode on the sample EF80, and
// against the simulated tester with a slow warm-up, where the heater commands show the
// fast heating (60 % pre-step, nominal, 1.6 times, nominal again), its end when the
// warm-up window closes, the transconductance step on a 12-bit G1 card, and an abort.
// Over a scripted main window: every over-current stop, the fast-heating tick, the
// transconductance range of old G1 cards and the batch Ug1 search.
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/tester/pruefverfahren/umgebung.h"

#include "common/warten.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/schnelltest.h"
#include "platform/programmtakt.h"
#include "tester/core/verbindung_intern.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using TesterSimulation::Befehl;
using TesterSimulation::Roehrenfehler;

namespace {

void schnelltestKlicken(TfrmHaupt *h)
{
    auto *b = h->findChild<QPushButton *>(QStringLiteral("btnSchnelltest"));
    ASSERT_NE(b, nullptr);
    b->click();
}

// The heater values (command 11) above 0, in their order.
std::vector<int> heizwerte(const std::vector<Befehl> &p)
{
    std::vector<int> w;
    for (const Befehl &b : p)
        if (b.befehl == 11 && b.wert != 0)
            w.push_back(b.wert);
    return w;
}

class SchnelltestTestmodus : public ProgrammMitRoehre {};

class SchnelltestAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
    }
    void messen(int aufheizMs)
    {
        Roehrenfehler f;
        f.aufheizMs = aufheizMs;
        sim.fehlerSetzen(f);
        sim.protokollLeeren();
        h->memMeldungen->clear();
        schnelltestKlicken(h);
    }
    // Runs aktion in the warm-up window once the tester got the command (befehl, wert).
    void beiBefehl(int befehl, int wert, const std::function<void(TfrmWarten *)> &aktion)
    {
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [this, t, befehl, wert, aktion] {
            auto *w = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget());
            if (!w || befehlFinden(sim.protokoll(), befehl, wert) == sim.protokoll().size())
                return;
            t->stop();
            t->deleteLater();
            aktion(w);
        });
        t->start();
    }
};

} // namespace

TEST(Schnellheizung, ErhoehteSpannungInIhrenGrenzen)
{
    struct Fall {
        double kartenVersion, umschalten;
        double uh, ih;
        double erwartet;
    } faelle[] = {
        {0, 0, 6.3, 0.3, 10.08},   // 1.6 times
        {0, 0, 9.0, 0.3, 12.75},   // stays in the low range
        {0, 0, 20.0, 0.3, 32.0},   // a heater of the high range
        {0, 0, 20.0, 0.5, 12.75},  // above the low range's current: not above its voltage
        {0, 0, 90.0, 0.1, 127.5},  // the 8-bit card's maximum
        {0, 8.0, 6.3, 0.3, 7.95},  // just below the switch-over threshold
        {0, 12.0, 6.3, 0.3, 10.08},
        {9, 0, 6.3, 0.3, 10.0},    // 12-bit card: its low-range maximum
        {9, 0, 40.0, 0.3, 60.0},   // and its highest voltage
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.uh << " V, card " << f.kartenVersion << ", hi from " << f.umschalten);
        geraetZuruecksetzen();
        GeraeteEinstellungen &g = geraet();
        g.karteVersionH = f.kartenVersion;
        g.heizBereichAb = f.umschalten;
        g.bereichH.umaxLo = 10.0;
        g.bereichH.umaxHi = 60.0;
        EXPECT_NEAR(SchnellheizSpannung(f.uh, f.ih), f.erwartet, 1e-9);
    }
    geraetZuruecksetzen();
    EXPECT_EQ(geraet().hSchnellstartBis, 1.5);
}

TEST_F(SchnelltestTestmodus, EF80WieDieStatischeMessung)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    schnelltestKlicken(h);
    const QStringList erwartet = {"Pentode", "10", "10", "100", "2,5", "2,5", "100", "5", "0,6", "11,5", "8,5"};
    for (int z = 1; z <= 11; ++z)
        EXPECT_EQ(zelle(1, z), erwartet[z - 1]) << "row " << z << qPrintable(log());
    for (int z = 12; z <= 20; ++z)
        EXPECT_TRUE(zelle(1, z).isEmpty()) << "row " << z;
    EXPECT_TRUE(log().contains(QStringLiteral("Schnelltest:")));
    EXPECT_TRUE(log().contains(QStringLiteral("Schnellheizung - erhöhte Heizspannung")));
    const StatischeErgebnisse &e = pruefung().ergebnisse;
    EXPECT_FALSE(e.aufheizText[1].isEmpty());
    EXPECT_EQ(e.aufheizText[1], QString::number(static_cast<int>(e.aufheizzeit)));
    const QString faden = h->findChild<QPlainTextEdit *>(QStringLiteral("memFadentest"))->toPlainText();
    EXPECT_TRUE(faden.contains(QStringLiteral("gemessene Heizsspannung: 6,3 V"))) << qPrintable(faden);
    EXPECT_TRUE(faden.contains(QStringLiteral("gemessener Heizstrom: 300 mA")));
    EXPECT_TRUE(faden.contains(QStringLiteral("Aufheizzeit: ")));
    // The fast heating is over and the nominal heater voltage is back.
    EXPECT_FALSE(h->tmrSchnelltestHeizung->isActive());
    EXPECT_EQ(h->tmrSchnelltestHeizung->intervall(), 500);
    EXPECT_EQ(pruefung().schnellheizung.phase, Schnellheizphase::kGestoppt);
    EXPECT_EQ(roehre().uh, 6.3);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_TRUE(h->findChild<QPushButton *>(QStringLiteral("btnSchnelltest"))->isEnabled());
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabEmission"));
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);
}

TEST_F(SchnelltestTestmodus, RkUndNichtMarkiertesSystem)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Triode G1 Rk"));
    schnelltestKlicken(h);
    EXPECT_EQ(logFarbe(QStringLiteral("Schnelltest bei Röhrenart 'Rk' nicht möglich")), QColor(Qt::red));
    EXPECT_EQ(haupt().tastenGesperrt, 0);

    laden(QStringLiteral("EF80"));
    h->findChild<QCheckBox *>(QStringLiteral("chkSystemA"))->setChecked(false);
    schnelltestKlicken(h);
    EXPECT_TRUE(log().contains(QStringLiteral("System: 1 - nicht getestet, da nicht markiert"))) << qPrintable(log());
    EXPECT_TRUE(zelle(1, 3).isEmpty());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(SchnelltestAmSimulator, SchnellheizungVorstufeNennErhoehtNenn)
{
    messen(300);
    EXPECT_TRUE(log().contains(QStringLiteral("Schnellheizung - erhöhte Heizspannung"))) << qPrintable(log());
    const std::vector<int> w = heizwerte(sim.protokoll());
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 4), (std::vector<int>{76, 126, 202, 126}));
    EXPECT_NEAR(TextNachDouble(zelle(1, 3)), 10.0, 0.5);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_FALSE(h->tmrSchnelltestHeizung->isActive());
}

TEST_F(SchnelltestAmSimulator, StartImAufwaermfensterBeendetDieSchnellheizung)
{
    beiBefehl(11, 202, [](TfrmWarten *w) { w->btnOK->click(); });
    messen(300);
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t erhoeht = befehlFinden(p, 11, 202);
    const std::size_t nenn = befehlFinden(p, 11, 126, erhoeht);
    const std::size_t g1 = befehlFinden(p, 13, 85, erhoeht); // -1.7 V, the first point of the step
    ASSERT_LT(erhoeht, p.size());
    ASSERT_LT(g1, p.size()) << qPrintable(log());
    EXPECT_LT(nenn, g1);
    // The heater values measured are those of the nominal voltage.
    const QString faden = h->findChild<QPlainTextEdit *>(QStringLiteral("memFadentest"))->toPlainText();
    EXPECT_TRUE(faden.contains(QStringLiteral("gemessene Heizsspannung: 6,3 V"))) << qPrintable(faden + log());
    EXPECT_FALSE(h->tmrSchnelltestHeizung->isActive());
    EXPECT_EQ(pruefung().schnellheizung.phase, Schnellheizphase::kGestoppt);
    EXPECT_EQ(roehre().uh, 6.3);
}

TEST_F(SchnelltestAmSimulator, EscBeiErhoehterHeizspannung)
{
    warten()->chkKeinAutostart->setChecked(true);
    beiBefehl(11, 202, [](TfrmWarten *w) {
        WartenMs(500); // the window has taken its start
        QTest::keyClick(w, Qt::Key_Escape);
    });
    messen(1000000);
    EXPECT_EQ(logFarbe(QStringLiteral("Test abgebrochen durch Bediener!")), QColor(Qt::red)) << qPrintable(log());
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener);
    const std::vector<Befehl> p = sim.protokoll();
    EXPECT_EQ(befehlFinden(p, 11, 126, befehlFinden(p, 11, 202)), p.size()); // no heating again
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_FALSE(sim.modell().relaisH);
    EXPECT_FALSE(h->tmrSchnelltestHeizung->isActive());
    EXPECT_EQ(roehre().uh, 6.3);
    EXPECT_TRUE(zelle(1, 3).isEmpty());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabMeldungen"));
}

TEST_F(SchnelltestAmSimulator, UeberDemSchnellstartStromNurNennspannung)
{
    geraet().hSchnellstartBis = 0.2; // the EF80 takes 0.3 A
    messen(0);
    const std::vector<int> w = heizwerte(sim.protokoll());
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.front(), 126);
    EXPECT_EQ(std::count(w.begin(), w.end(), 202), 0);
    EXPECT_FALSE(log().contains(QStringLiteral("Schnellheizung")));
}

TEST_F(SchnelltestAmSimulator, SteilheitMitZwoelfBitG1Karte)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionG1 = 9.0;
    g.bereichG1.aufl = 0.025; // the simulator's G1 card
    g.bereichG1.umaxHi = 50.0;
    messen(0);
    const std::vector<Befehl> p = sim.protokoll();
    // The operating point -2 V (80 steps), then -1.7 V and -2.3 V.
    const std::size_t arbeitspunkt = befehlFinden(p, 51, 80);
    const std::size_t nah = befehlFinden(p, 51, 68, arbeitspunkt);
    const std::size_t fern = befehlFinden(p, 51, 92, nah);
    ASSERT_LT(fern, p.size()) << qPrintable(log());
    EXPECT_EQ(p[nah - 1], (Befehl{50, 0}));
    EXPECT_EQ(zelle(1, 9), QStringLiteral("0,6"));
    EXPECT_NEAR(TextNachDouble(zelle(1, 8)), 7.4, 0.5);
}

// ---- The run over a scripted main window ------------------------------------------------

namespace {

class SchnelltestLauf : public ::testing::Test {
protected:
    TestHilfen::SchnelleUhr uhr{1000.0};
    std::unique_ptr<Umgebung> u;

    void SetUp() override
    {
        u.reset(); // its hooks go with it
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        verbindungIntern().testmodus = true; // commands go nowhere; the all-off line still comes
        verbindungIntern().empfangsSperreStart = false;
        u = std::make_unique<Umgebung>();
        roehre().heizart = QStringLiteral("indirekt");
        roehre().uh = 6.3;
        roehre().ih = 0.3;
        u->pentode();
        u->pentodenGesetz();
    }
    void TearDown() override
    {
        u.reset();
        TesterZustandZuruecksetzen();
    }
    void messen() { Schnelltest(*u).ausfuehren(); }
    int nach(const QString &aufruf, int ab) const { return static_cast<int>(u->aufrufe.indexOf(aufruf, ab)); }
};

} // namespace

TEST_F(SchnelltestLauf, UeberstromAnJederStelleStopptMitSeinerMarke)
{
    struct Fall {
        const char *nach;
        const char *marke;
    } faelle[] = {
        {"sockel1", "(h11)"}, {"heizung", "(h12)"}, {"g1", "(h13)"}, {"g3", "(h14)"},
        {"anode", "(h15)"},   {"g2", "(h16)"},      {"warten", "(h17)"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nach);
        SetUp();
        u->ueberstromNach(QString::fromLatin1(f.nach));
        messen();
        const QString zeile = QStringLiteral("!Test abgebrochen wegen Stromüberschreitung!") + QLatin1String(f.marke);
        EXPECT_TRUE(u->log.contains(zeile)) << qPrintable(u->log.join('\n'));
        EXPECT_TRUE(u->allesAusNach(zeile));
        EXPECT_TRUE(u->ergebnis.cell(1, 3).isEmpty());
        EXPECT_FALSE(u->gesperrt);
        EXPECT_FALSE(u->timerAn);
        EXPECT_EQ(roehre().uh, 6.3);
        EXPECT_EQ(pruefung().pruefungLaeuft, 0);
        EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
        EXPECT_FALSE(u->aufrufe.contains(QStringLiteral("seite tabEmission")));
    }
}

TEST_F(SchnelltestLauf, SchnellheizungsTakt)
{
    Schnellheizung &sh = pruefung().schnellheizung;
    VerbindungsZustand &v = verbindungIntern();
    roehre().ia = 10.0;
    sh = {Schnellheizphase::kBereit, 60, 6.3};
    u->timerAn = true;
    // Inside the echo wait of another command the tick waits.
    v.sperre = true;
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kBereit);
    EXPECT_EQ(sh.countdown, 60);
    v.sperre = false;
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kErhoeht);
    EXPECT_NEAR(roehre().uh, 10.08, 1e-9);
    EXPECT_EQ(u->aufrufe, QStringList({"heizung"}));
    EXPECT_TRUE(u->enthaelt(QStringLiteral("Schnellheizung - erhöhte Heizspannung")));
    v.ia = 2.0; // not above 20 % of 10 mA
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kErhoeht);
    v.ia = 2.01;
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kBeendet);
    EXPECT_EQ(roehre().uh, 6.3);
    EXPECT_FALSE(u->timerAn);
    EXPECT_EQ(schaltung().regelungH, 1);
    EXPECT_EQ(u->aufrufe.size(), 2);
    // A stray tick after the end switches nothing.
    u->timerAn = true;
    SchnellheizungTakt(*u);
    EXPECT_EQ(u->aufrufe.size(), 2);
    EXPECT_FALSE(u->timerAn);

    // Without a nominal current: 0.09 mA; and 30 s at the most.
    roehre().ia = 0.0;
    v.ia = 0.0;
    sh = {Schnellheizphase::kBereit, 60, 6.3};
    for (int tick = 1; tick < 60; ++tick)
        SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kErhoeht);
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kBeendet);
    sh = {Schnellheizphase::kBereit, 60, 6.3};
    SchnellheizungTakt(*u);
    v.ia = 0.1;
    SchnellheizungTakt(*u);
    EXPECT_EQ(sh.phase, Schnellheizphase::kBeendet);

    // After STOP (or an alarm) the tick switches nothing on again.
    u->aufrufe.clear();
    sh = {Schnellheizphase::kErhoeht, 30, 6.3};
    u->timerAn = true;
    v.abbruchcode = Abbruch::kBediener;
    SchnellheizungTakt(*u);
    EXPECT_TRUE(u->aufrufe.isEmpty());
    EXPECT_FALSE(u->timerAn);
}

TEST_F(SchnelltestLauf, FensterZuBeiErhoehterSpannungHeiztWiederMitNennspannung)
{
    double uhBeimMessen = 0.0;
    u->aufwaermen = [&] {
        SchnellheizungTakt(*u); // the timer raised the heater voltage
        verbindungIntern().abbruchcode = 1;
    };
    u->nachSchalten = [&](const QString &name) {
        if (name == QLatin1String("g1") && uhBeimMessen == 0.0 && u->aufrufe.contains(QStringLiteral("warten")))
            uhBeimMessen = verbindung().sollUh;
    };
    messen();
    const int warten = nach(QStringLiteral("warten"), 0);
    const int heizung = nach(QStringLiteral("heizung"), warten);
    const int g1 = nach(QStringLiteral("g1"), warten);
    ASSERT_GE(heizung, 0) << qPrintable(u->aufrufe.join(' '));
    EXPECT_LT(heizung, g1);
    EXPECT_EQ(uhBeimMessen, 6.3);
    EXPECT_FALSE(u->timerAn);
    EXPECT_EQ(u->ergebnis.cell(1, 3), QStringLiteral("10"));
}

TEST_F(SchnelltestLauf, SteilheitsbereichNachDemG1KennlinienanfangDerRoehre)
{
    // Below G1 card version 9 the small range ends 0.3 V below the tube's G1 curve start:
    // 2 V is then in the large range with its 0.2-V steps and 1.2 V of step height.
    roehre().g1KennlinieAb = -2.0;
    messen();
    EXPECT_EQ(u->ergebnis.cell(1, 9), QStringLiteral("1,2")) << qPrintable(u->log.join('\n'));
    EXPECT_EQ(u->ergebnis.cell(1, 8), QStringLiteral("5"));
    // Without a curve start the full scale of the low G1 range decides (5.1 V - 0.3 V).
    SetUp();
    messen();
    EXPECT_EQ(u->ergebnis.cell(1, 9), QStringLiteral("0,6"));
    // Without the option no transconductance.
    SetUp();
    geraet().schnelltestMitSteilheit = 0;
    messen();
    EXPECT_TRUE(u->ergebnis.cell(1, 9).isEmpty());
    EXPECT_EQ(u->ergebnis.cell(1, 3), QStringLiteral("10"));
}

TEST_F(SchnelltestLauf, StapelSuchtUg1UndRechnetSteilheitDort)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionG1 = 9.0;
    g.bereichG1.aufl = 0.01;
    g.bereichG1.umaxHi = 50.0;
    roehre().stapelLauf = 1;
    pruefung().stapel.chkStapelUg1Suchen = 1;
    pruefung().stapel.chkStapelSAusNeuemArbeitspunkt = 1;
    u->daten.setCell(1, 27, QStringLiteral("12,5")); // found at -1.5 V
    messen();
    EXPECT_TRUE(u->enthaelt(QStringLiteral("suche Ug1 bei konstantem Ia")));
    EXPECT_EQ(u->ergebnis.cell(2, 4), QStringLiteral("Ug1(Ia)="));
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 6)), -1.5, 0.011);
    EXPECT_NEAR(TextNachDouble(u->ergebnis.cell(2, 3)), 12.5, 0.06);
    // The transconductance goes into column 2, at the new operating point.
    EXPECT_EQ(u->ergebnis.cell(2, 8), QStringLiteral("5"));
    EXPECT_EQ(u->ergebnis.cell(2, 9), QStringLiteral("0,6"));
    EXPECT_TRUE(u->ergebnis.cell(1, 8).isEmpty());
}
