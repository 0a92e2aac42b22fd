// Supply switching against the simulated tester: the exact command sequences of socket
// wiring, heater, G1, G2, G3 and anode on 8-bit and 12-bit cards, the switch-off actions,
// the stabiliser ignition, and the pin lookup with its options.
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/seriellport.h"
#include "platform/stringgrid.h"
#include "tester/device/TfrmValdrix_HSoftstart.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/core/versorgung.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"
#include "tools/tester-sim/testersim.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <random>
#include "tests/tester/zustand.h"

#include "tests/tester/simulator.h"
#include <gtest/gtest.h>

using TesterSimulation::Befehl;
using TesterSimulation::Simulator;

namespace {

using Folge = std::vector<std::pair<int, int>>;

Folge folge(const std::vector<Befehl> &v)
{
    Folge f;
    for (const Befehl &b : v)
        f.emplace_back(b.befehl, b.wert);
    return f;
}

// The log as the tester took it, a resent command counted once.
Folge ohneWiederholungen(const Folge &f)
{
    Folge r;
    for (const auto &b : f)
        if (r.empty() || r.back() != b)
            r.push_back(b);
    return r;
}

// A 16-bit value as the two commands it becomes.
void sechzehn(Folge &f, int befehl, int wert)
{
    f.emplace_back(50, wert / 256);
    f.emplace_back(befehl, wert % 256);
}

// The electrode columns of the pin/rail table and the rows of the fixture's system types.
const QStringList kKoepfe = {"A", "K", "G1", "G2", "G3", "G4", "G5", "F1", "F2", "FM", "IV", "S", "L", "A1", "A2", "ST1", "ST2"};
constexpr int kZeilePentode = 1;
constexpr int kZeileTriode = 2;
constexpr int kZeileAuge = 3;

// Rails per system type, by electrode heading.
void systemartEintragen(StringGrid &pin, StringGrid &name, int zeile, const QString &art,
                        const QList<QPair<QString, QString>> &schienen)
{
    pin.setCell(0, zeile, art);
    name.setCell(0, zeile, art);
    for (const auto &[kopf, schiene] : schienen)
        pin.setCell(kKoepfe.indexOf(kopf) + 1, zeile, schiene);
    const QStringList labels = {"K", "F", "A", "G1", "G2", "G3"};
    for (int s = 0; s < 6; ++s)
        name.setCell(s + 1, zeile, labels[s]);
}

void tabellenFuellen(StringGrid &pin, StringGrid &name)
{
    if (pin.rowCount() < 4)
        pin.setRowCount(4);
    if (name.rowCount() < 4)
        name.setRowCount(4);
    for (int c = 0; c < kKoepfe.size(); ++c)
        pin.setCell(c + 1, 0, kKoepfe[c]);
    systemartEintragen(pin, name, kZeilePentode, "Pentode",
                       {{"A", "2"}, {"K", "0"}, {"G1", "3"}, {"G2", "4"}, {"G3", "0"}, {"F1", "1"}, {"F2", "0"}, {"IV", " "}});
    systemartEintragen(pin, name, kZeileTriode, "Triode(double)",
                       {{"A", "2"}, {"K", "0"}, {"G1", "3"}, {"F1", "1"}, {"F2", "0"}});
    systemartEintragen(pin, name, kZeileAuge, "Mag.Auge",
                       {{"A", "2"}, {"K", "0"}, {"G1", "3"}, {"A1", "4"}, {"ST1", "5"}, {"F1", "1"}, {"F2", "0"}});
}

void pinsSetzen(StringGrid &roehre, int system, const QStringList &pins)
{
    for (int p = 0; p < 10; ++p)
        roehre.setCell(system, p + 4, p < pins.size() ? pins[p] : QString());
}

const QStringList kPentodePins = {"G1", "K", "F1", "F2", "IV", "G3", "A", "G2", "", ""};
const QStringList kTriodePins = {"A", "G1", "K", "F1", "F2", "", "", "", "", ""};

class Schalten : public ::testing::Test {
protected:
    Simulator sim;
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};
    std::unique_ptr<TfrmHaupt> fenster;

    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        haupt().einmalFlag = 1;
        fenster = std::make_unique<TfrmHaupt>();
        tabellenFuellen(*fenster->findChild<GridWidget *>("grdPinSchiene"), *fenster->findChild<GridWidget *>("grdNameSchiene"));
        ASSERT_TRUE(sim.starten());
        // The tester reports its firmware in its status stream.
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    }
    void TearDown() override
    {
        fenster.reset();
        verbindungZuruecksetzen();
        sim.stoppen();
        TesterZustandZuruecksetzen();
    }

    void pentode()
    {
        RoehrenDaten &r = roehre();
        r.aktuellesSystem = 1;
        r.systemart = "Pentode";
        r.systemartZeile = kZeilePentode;
        r.ua = 170.0;
        r.ug1 = -2.0;
        r.ug2 = 170.0;
        r.ug3 = 0.0;
        r.uaMax = 300.0;
        r.uh = 6.3;
        r.ih = 0.3;
        r.heizart = "indirekt";
        r.hatG1 = r.hatG2 = r.hatG3 = 1;
        r.heizungMoeglich = 1;
        pinsSetzen(*fenster->grdRoehrenDaten, 1, kPentodePins);
    }
    void triode()
    {
        RoehrenDaten &r = roehre();
        r.aktuellesSystem = 1;
        r.systemart = "Triode(double)";
        r.systemartZeile = kZeileTriode;
        r.ua = 250.0;
        r.ug1 = -2.0;
        r.uaMax = 300.0;
        r.uh = 6.3;
        r.ih = 0.3;
        r.heizart = "indirekt";
        r.hatG1 = 1;
        r.heizungMoeglich = 1;
        pinsSetzen(*fenster->grdRoehrenDaten, 1, kTriodePins);
        pinsSetzen(*fenster->grdRoehrenDaten, 2, kTriodePins);
    }
    // 12-bit cards with the simulator's scales.
    void zwoelfBitKarten() { ZwoelfBitKartenWieSimulator(); }
    Folge geloggt()
    {
        // Every command waits for its echo, so the log is complete when the action returns.
        // A command written again because its echo was late (a loaded machine) counts once.
        return ohneWiederholungen(folge(sim.protokoll()));
    }
    QStringList zeilen() const
    {
        QStringList z;
        for (QTextBlock b = fenster->memMeldungen->document()->begin(); b.isValid(); b = b.next())
            z.append(b.text());
        return z;
    }
};

Folge pentodenVerdrahtung()
{
    return {{62, 0}, {1, 1}, {2, 2}, {3, 8}, {4, 2}, {6, 2}, {7, 32}, {8, 16}};
}

} // namespace

TEST_F(Schalten, PentodeAchtBitGoldeneFolge)
{
    pentode();
    fenster->chkSoftstart->setChecked(true);
    haupt().messungId = 4711;
    fenster->SockelBelegungSchaltenExecute();
    fenster->HeizungEinschaltenExecute();
    fenster->G1SpannungEinschaltenExecute();
    fenster->AnodenspannungEinschaltenExecute();
    fenster->G2SpannungEinschaltenExecute();

    Folge soll = pentodenVerdrahtung();
    soll.insert(soll.end(), {{22, 0}, {16, 1}});
    for (int i = 1; i <= 100; ++i)
        soll.emplace_back(11, static_cast<int>(i * (126 * 0.01)));
    // (the last soft-start step and the final value are both 126: one entry in the log)
    soll.insert(soll.end(), {{11, 126}, {23, 0}, {18, 1}, {13, 100}, {12, 0}, {24, 1}, {17, 1}, {12, 143}, {19, 1}, {14, 142}});
    EXPECT_EQ(geloggt(), ohneWiederholungen(soll));

    const TesterSimulation::Modell m = sim.modell();
    EXPECT_EQ(m.pins[6], 32);
    EXPECT_EQ(m.dac8[0], 126);
    EXPECT_TRUE(m.relaisH && m.relaisA && m.relaisG1 && m.relaisG2);
    EXPECT_DOUBLE_EQ(verbindung().sollUh, 6.3);
    EXPECT_DOUBLE_EQ(verbindung().sollUg1, -2.0);
    EXPECT_NEAR(verbindung().sollUa, 143 * 306.0 / 255, 1e-9);
    EXPECT_EQ(schaltung().letzterAnodenwert8, 143);
    EXPECT_EQ(schaltung().letzterHeizwert8, 126);
    EXPECT_EQ(fenster->edtID->text(), "4711");

    const QStringList z = zeilen();
    EXPECT_TRUE(z.contains("Sockelbelegung einschalten:"));
    EXPECT_TRUE(z.contains("Pin 1(G1) an Schiene 3, G1-Karte(G1) gelegt"));
    EXPECT_TRUE(z.contains("Pin 7(A) an Schiene 2, A-Karte(A) gelegt"));
    EXPECT_TRUE(z.contains("Softstart Heizspannung - Einschaltdauer = 3 s"));
    EXPECT_TRUE(z.contains("Heizspannung: 6,3 V"));
    EXPECT_TRUE(z.contains("G1-Karte eingeschaltet: -2 V"));
    EXPECT_TRUE(z.contains("G2-Karte: 170 V nicht möglich, 170,4 V eingeschaltet"));
    // 143 steps of the old card are 171.6 V.
    EXPECT_TRUE(z.contains("A-Karte: 170 V nicht möglich, 171,6 V eingeschaltet")) << z.join('\n').toStdString();
}

TEST_F(Schalten, PentodeZwoelfBitGoldeneFolge)
{
    zwoelfBitKarten();
    pentode();
    fenster->chkSoftstart->setChecked(true);
    fenster->SockelBelegungSchaltenExecute();
    fenster->HeizungEinschaltenExecute();
    fenster->G1SpannungEinschaltenExecute();
    fenster->AnodenspannungEinschaltenExecute();
    fenster->G2SpannungEinschaltenExecute();
    fenster->G3SpannungEinschaltenExecute();

    Folge soll = pentodenVerdrahtung();
    soll.insert(soll.end(), {{22, 0}, {16, 1}});
    for (int i = 1; i <= 100; ++i)
        sechzehn(soll, 55, static_cast<int>(i * (315 * 0.01)));
    sechzehn(soll, 55, 315);
    soll.emplace_back(18, 1);
    sechzehn(soll, 51, 80);
    soll.emplace_back(17, 1);
    sechzehn(soll, 53, 1700);
    soll.insert(soll.end(), {{37, 0}, {19, 1}});
    sechzehn(soll, 54, 1700);
    // G3 at 0 V: relay and value 0.
    soll.emplace_back(20, 1);
    sechzehn(soll, 52, 0);
    EXPECT_EQ(geloggt(), soll);
    const TesterSimulation::Modell m = sim.modell();
    EXPECT_EQ(m.dac16[0], 315);
    EXPECT_NEAR(m.uh, 6.3, 1e-9);
    EXPECT_NEAR(m.ua, 170.0, 1e-9);
    EXPECT_EQ(schaltung().letzterHeizwert16, 315);
}

TEST_F(Schalten, TriodeOhneSoftstartAchtUndZwoelfBit)
{
    triode();
    fenster->SockelBelegungSchaltenExecute();
    fenster->HeizungEinschaltenExecute();
    fenster->G1SpannungEinschaltenExecute();
    fenster->AnodenspannungEinschaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{62, 0}, {1, 32}, {2, 1}, {3, 2}, {4, 8}, {5, 2}, {22, 0}, {16, 1}, {11, 126},
                                {23, 0}, {18, 1}, {13, 100}, {12, 0}, {24, 1}, {17, 1}, {12, 209}}));

    // The second system of a double triode is added to the wiring of the first.
    sim.protokollLeeren();
    roehre().aktuellesSystem = 2;
    fenster->SockelBelegungSchaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{1, 32}, {2, 1}, {3, 2}, {4, 8}, {5, 2}}));

    // 12-bit heater without soft start: 3/5 of the value first, then the value.
    sim.protokollLeeren();
    zwoelfBitKarten();
    roehre().aktuellesSystem = 1;
    fenster->HeizungEinschaltenExecute();
    Folge soll{{22, 0}, {16, 1}};
    sechzehn(soll, 55, 189);
    sechzehn(soll, 55, 315);
    EXPECT_EQ(geloggt(), soll);
}

TEST_F(Schalten, HeizungArtenUndBereiche)
{
    pentode();
    RoehrenDaten &r = roehre();
    GeraeteEinstellungen &g = geraet();
    struct Fall {
        const char *heizart;
        const char *systemart;
        int modus;
        double uh;
        const char *eintrag;
        Folge soll;
        const char *zeile;
    };
    const Fall faelle[] = {
        {"keine", "Pentode", 0, 6.3, "", {}, nullptr},
        {"~direkt", "Pentode", 2, 6.3, "", {{38, 1}}, "externe AC Heizspannung eingeschaltet: extH(1)-extH(2)"},
        {"direkt", "Pentode", 3, 6.3, "", {{38, 1}}, "externe DC Heizspannung eingeschaltet:  extH(1) - 0"},
        {"direkt", "Pentode", 4, 6.3, "", {}, "bitte externe Heizspannung direkt an Fassung legen"},
        {"direkt", "Röhre externe H.", 0, 6.3, "", {}, "*** bitte externe Heizspannung direkt an Fassung legen ***"},
        {"indirekt", "Pentode", 0, 12.75, "", {{22, 0}, {16, 1}, {11, 255}}, "Heizspannung: 12,75 V"},
        {"indirekt", "Pentode", 0, 12.76, "", {{22, 1}, {16, 1}, {11, 27}}, nullptr},
        {"indirekt", "Pentode", 0, 12.76, "lo", {{22, 0}, {16, 1}, {11, 255}}, nullptr},
        {"indirekt", "Pentode", 0, 6.3, "hi", {{22, 1}, {16, 1}, {11, 14}}, "Heizspannung: 6,3 V nicht möglich, 7 V eingeschaltet"},
        {"keine", "Nixie", 3, 6.3, "", {{38, 1}}, nullptr},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.heizart) + " " + f.systemart + " " + std::to_string(f.uh) + f.eintrag);
        sim.protokollLeeren();
        fenster->memMeldungen->clear();
        r.heizart = f.heizart;
        r.systemart = f.systemart;
        r.uh = f.uh;
        r.heizbereich = f.eintrag;
        g.wechselstromheizung = f.modus;
        fenster->HeizungEinschaltenExecute();
        EXPECT_EQ(geloggt(), f.soll);
        if (f.zeile)
            EXPECT_TRUE(zeilen().contains(f.zeile)) << zeilen().join('\n').toStdString();
        if (f.soll.size() < 3)
            EXPECT_EQ(verbindung().sollUh, 0.0);
    }
    // Not possible: error line, nothing sent.
    sim.protokollLeeren();
    r.heizart = "indirekt";
    r.systemart = "Pentode";
    g.wechselstromheizung = 0;
    r.heizungMoeglich = 0;
    fenster->HeizungEinschaltenExecute();
    EXPECT_TRUE(geloggt().empty());
    EXPECT_TRUE(zeilen().contains("Heizspannung nicht eingeschaltet, da nicht möglich"));
}

TEST_F(Schalten, EscImSoftstartLaesstHeizungAus)
{
    zwoelfBitKarten();
    pentode();
    roehre().ih = 2.0; // above the threshold current: the long duration
    fenster->chkSoftstart->setChecked(true);
    schaltung().regelungH = 1;
    TfrmValdrix_HSoftstart *fensterSoftstart = nullptr;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Esc in the soft-start window after about ten steps.
        if (sim.protokoll().size() < 24 || verbindung().sperre)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmValdrix_HSoftstart *>(w); f && f->isVisible()) {
                fensterSoftstart = f;
                EXPECT_EQ(f->labZeit->text(), "5");
                EXPECT_EQ(f->labHeizspannung->text(), "6,3");
                QTest::keyClick(f, Qt::Key_Escape);
                t.stop();
            }
    });
    t.start();
    fenster->HeizungEinschaltenExecute();
    ASSERT_NE(fensterSoftstart, nullptr);
    EXPECT_FALSE(fensterSoftstart->isVisible());
    EXPECT_LT(fensterSoftstart->ProgressBar1->value(), 100);

    const Folge log = geloggt();
    ASSERT_FALSE(log.empty());
    // The regulated switch-off and the all-off command end the run; no final value follows.
    EXPECT_EQ(log.back(), std::make_pair(63, 0));
    const auto ende = std::find(log.begin(), log.end(), std::make_pair(63, 0));
    EXPECT_EQ(ende + 1, log.end());
    EXPECT_EQ(sim.modell().uh, 0.0);
    EXPECT_FALSE(sim.modell().relaisH);
    EXPECT_EQ(verbindung().sollUh, 0.0);
    EXPECT_EQ(schaltung().regelungH, 0);
    EXPECT_TRUE(zeilen().contains("Softstart Heizspannung - Einschaltdauer = 5 s"));
    EXPECT_TRUE(zeilen().contains("Heizspannung: 6,3 V nicht möglich, 0 V eingeschaltet"));
}

TEST_F(Schalten, NegativerOffsetWirdAufNullGehalten)
{
    zwoelfBitKarten();
    pentode();
    geraet().bereichH.offsetDA = -5;
    fenster->chkSoftstart->setChecked(true);
    fenster->HeizungEinschaltenExecute();
    const Folge log = geloggt();
    // Step 1 is 3 - 5 = -2: the tester receives 0, never a wrapped value.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[2], std::make_pair(50, 0));
    EXPECT_EQ(log[3], std::make_pair(55, 0));
    EXPECT_EQ(log[4], std::make_pair(50, 0));
    EXPECT_EQ(log[5], std::make_pair(55, 1)); // 6 - 5
    for (const auto &[b, w] : log)
        if (b == 50)
            EXPECT_LE(w, 15);
    EXPECT_EQ(sim.modell().dac16[0], 310);
}

TEST_F(Schalten, AnodeZwoelfBitMitErhoehung)
{
    zwoelfBitKarten();
    pentode();
    GeraeteEinstellungen &g = geraet();
    g.aErhoehungVorhanden = 300.0;
    g.aErhoehungAb = 250.0;
    roehre().ua = 400.0;
    roehre().ug2 = 150.0;
    fenster->AnodenspannungEinschaltenExecute();
    Folge soll{{37, 0}, {19, 1}};
    sechzehn(soll, 54, 0);
    sechzehn(soll, 53, 0);
    soll.insert(soll.end(), {{17, 0}, {40, 1}, {17, 1}});
    sechzehn(soll, 53, 1000);
    soll.insert(soll.end(), {{37, 0}, {19, 1}});
    sechzehn(soll, 54, 1500);
    soll.emplace_back(17, 1);
    sechzehn(soll, 53, 1000);
    EXPECT_EQ(geloggt(), soll);
    EXPECT_DOUBLE_EQ(verbindung().sollUa, 400.0);
    EXPECT_EQ(roehre().ug2, 150.0);
    EXPECT_EQ(schaltung().erhoehungUmgeschaltet, 1);
    EXPECT_TRUE(zeilen().contains("AErhoehung-Relais ist ein"));

    // The same voltage again: the raise stays, no change sequence.
    sim.protokollLeeren();
    fenster->AnodenspannungEinschaltenExecute();
    soll = {{17, 1}};
    sechzehn(soll, 53, 1000);
    EXPECT_EQ(geloggt(), soll);
}

TEST_F(Schalten, GitterSonderfaelleAchtBit)
{
    pentode();
    RoehrenDaten &r = roehre();
    // 0 V on G1: relay open, G1 on ground.
    r.ug1 = 0.0;
    fenster->G1SpannungEinschaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{23, 0}, {18, 0}, {13, 0}}));
    EXPECT_TRUE(zeilen().contains("G1-Relais aus, 0V = Masse an Schiene 3"));
    // -5.1 V equals the Lo maximum: Hi range, one step up on an old card.
    sim.protokollLeeren();
    schaltung().bereichsWechsel = 0;
    r.ug1 = -5.1;
    fenster->G1SpannungEinschaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{23, 1}, {18, 1}, {13, 27}}));
    EXPECT_EQ(schaltung().bereichsWechsel, 1);
    // G3 on a system without G3: nothing.
    sim.protokollLeeren();
    r.hatG3 = 0;
    r.ug3 = -10.0;
    fenster->G3SpannungEinschaltenExecute();
    EXPECT_TRUE(geloggt().empty());
    EXPECT_EQ(verbindung().sollUg3, 0.0);
    // G2 of a magic eye goes through the series resistors.
    verbindungIntern().magischesAuge = true;
    fenster->G2SpannungEinschaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{37, 1}, {14, 142}}));
    // Above the card maximum: limited, with the "nicht möglich" line.
    verbindungIntern().magischesAuge = false;
    fenster->memMeldungen->clear();
    r.ug2 = 400.0;
    fenster->G2SpannungEinschaltenExecute();
    EXPECT_TRUE(zeilen().contains("G2-Karte: 400 V nicht möglich, 306 V eingeschaltet")) << zeilen().join('\n').toStdString();
}

// An anode taken through 0 V by a range change holds the G2 current check for that moment
// only: the next anode switching that does not take it through 0 (here onto the Lo range)
// ends the hold, and a G2 current above its limit is judged at once, within the anode's
// settle countdown too.
TEST_F(Schalten, G2HaltNurFuerDieseUmschaltung)
{
    pentode();
    RoehrenDaten &r = roehre();
    UeberwachungsZustand &u = ueberwachung();
    VerbindungsZustand &v = verbindungIntern();
    u.stromUeberwachung = 1;
    u.grenzeIg2 = 5.0;
    QStringList meldungen;
    // The currents as read right after the switching (the tester's stream overwrites them).
    const auto pruefen = [&] {
        v.ia = 10.0;
        v.ig2 = 8.0;
        StromUeberwachen([&](bool, const QString &t) { meldungen.append(t); });
    };
    // Lo to Hi: the anode goes through 0 first.
    fenster->AnodenspannungEinschaltenExecute();
    ASSERT_FALSE(folge(sim.protokoll()).empty());
    EXPECT_EQ(folge(sim.protokoll()).front(), (std::pair<int, int>{12, 0}));
    ASSERT_GT(v.einschwingZaehler[1], 0);
    pruefen();
    EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join(QLatin1Char('\n')));
    EXPECT_EQ(v.abbruchcode, 0);
    // The Lo range: no moment at 0 V this time.
    sim.protokollLeeren();
    schaltung().bereichsWechsel = 0;
    r.ua = 30.0;
    fenster->AnodenspannungEinschaltenExecute();
    const Folge lo = folge(sim.protokoll());
    EXPECT_EQ(std::find(lo.begin(), lo.end(), std::pair<int, int>{12, 0}), lo.end());
    ASSERT_GT(v.einschwingZaehler[1], 0);
    pruefen();
    ASSERT_FALSE(meldungen.isEmpty());
    EXPECT_TRUE(meldungen.first().endsWith(QStringLiteral("(k32)"))) << qPrintable(meldungen.first());
    EXPECT_EQ(v.abbruchcode, Abbruch::kVersorgung);
}

TEST_F(Schalten, GeregeltAbschalten)
{
    // No raise hardware: the raise relay is released all the same.
    fenster->GeregeltAbschaltenExecute();
    EXPECT_EQ(geloggt(), (Folge{{11, 0}, {14, 0}, {12, 0}, {17, 0}, {40, 0}}));
    EXPECT_TRUE(zeilen().contains("600V card off"));

    // 12-bit cards with the raise active.
    sim.protokollLeeren();
    zwoelfBitKarten();
    geraet().aErhoehungVorhanden = 300.0;
    verbindungIntern().aktiverErhoehungswert = 300.0;
    schaltung().regelungA = schaltung().regelungG2 = schaltung().regelungH = 1;
    fenster->GeregeltAbschaltenExecute();
    Folge soll;
    sechzehn(soll, 55, 0);
    sechzehn(soll, 54, 0);
    sechzehn(soll, 53, 0);
    soll.insert(soll.end(), {{17, 0}, {40, 0}});
    EXPECT_EQ(geloggt(), soll);
    EXPECT_EQ(verbindung().aktiverErhoehungswert, 0.0);
    EXPECT_EQ(schaltung().regelungA + schaltung().regelungG2 + schaltung().regelungH, 0);

    // Raise hardware present but not switched in: no raise command.
    sim.protokollLeeren();
    fenster->GeregeltAbschaltenExecute();
    soll.resize(soll.size() - 1);
    EXPECT_EQ(geloggt(), soll);
}

TEST_F(Schalten, AllesAusserHeizungAusUndNeueVerdrahtung)
{
    pentode();
    fenster->SockelBelegungSchaltenExecute();
    sim.protokollLeeren();
    const int zeilenVorher = zeilen().size();
    fenster->AllesAusserHeizungAusExecute();
    EXPECT_EQ(geloggt(), (Folge{{19, 1}, {14, 0}, {24, 0}, {17, 1}, {12, 0}, {20, 1}, {15, 0}, {23, 0}, {18, 0}, {13, 0},
                                {1, 0}, {2, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}));
    // Quiet supplies: only the closing line.
    EXPECT_EQ(zeilen().mid(zeilenVorher), QStringList{"smart aus"});
    EXPECT_TRUE(verbindung().allesAusserHeizungAus);
    EXPECT_EQ(sim.modell().pins[2], 8); // heater pins stay on their rails
    EXPECT_EQ(roehre().ua, 0.0);

    // The next wiring is added over the heater: no command 62.
    sim.protokollLeeren();
    fenster->SockelBelegungSchaltenExecute();
    Folge soll = pentodenVerdrahtung();
    soll.erase(soll.begin());
    EXPECT_EQ(geloggt(), soll);
    // The all-off command ends that state.
    MidiSenden(63, 0);
    EXPECT_FALSE(verbindung().allesAusserHeizungAus);
}

TEST_F(Schalten, StopWaehrendStabiRampe)
{
    pentode();
    RoehrenDaten &r = roehre();
    r.systemart = "Stabi";
    r.hatG2 = 0;
    r.ua = 100.0;
    const double faktor = geraet().kurzschlussAA;
    int schritteBeiStopp = -1;
    std::size_t befehleBeiStopp = 0;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (r.ua >= 103.0 && !verbindung().sperre && schritteBeiStopp < 0) {
            EXPECT_DOUBLE_EQ(geraet().kurzschlussAA, faktor * 10);
            schritteBeiStopp = static_cast<int>(r.ua);
            fenster->btnStop->click();
            // Counted as the tester took them, as the log below is.
            befehleBeiStopp = geloggt().size();
        }
    });
    t.start();
    fenster->StabiZuendenExecute();
    t.stop();
    ASSERT_GE(schritteBeiStopp, 103);
    // Nothing after the STOP's own commands: no further step, no switching on again.
    const Folge log = geloggt();
    EXPECT_EQ(log.size(), befehleBeiStopp);
    EXPECT_EQ(log.back(), std::make_pair(63, 0));
    EXPECT_FALSE(sim.modell().relaisA);
    EXPECT_EQ(verbindung().abbruchcode, -1);
    EXPECT_EQ(r.ua, 100.0);
    EXPECT_DOUBLE_EQ(geraet().kurzschlussAA, faktor);
}

TEST_F(Schalten, StabiZuendetBeimErstenSchritt)
{
    pentode();
    RoehrenDaten &r = roehre();
    r.hatG2 = 0;
    r.ua = 100.0;
    sim.stromSetzen(false); // the measured current comes from the test alone
    // The tube takes current once the first step has been applied.
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (r.ua >= 101.0)
            verbindungIntern().ia = 1.0;
        else
            verbindungIntern().ia = 0.0;
    });
    t.start();
    fenster->StabiZuendenExecute();
    t.stop();
    // 100 V, 101 V, 100.25 V, then back to 100 V (8-bit steps of 1.2 V, one up on an old
    // card; the range change of the first call keeps zeroing the anode first).
    EXPECT_EQ(geloggt(), (Folge{{12, 0}, {24, 1}, {17, 1}, {12, 84}, {12, 0}, {24, 1}, {17, 1}, {12, 85}, {12, 0}, {24, 1},
                                {17, 1}, {12, 85}, {12, 0}, {24, 1}, {17, 1}, {12, 84}}));
    EXPECT_TRUE(zeilen().contains("Stabi hat gezündet"));
    EXPECT_EQ(fenster->grdEmission->cell(1, 9), "101");
    EXPECT_TRUE(fenster->findChild<QPlainTextEdit *>("memFadentest")->toPlainText().contains("Stabi gezündet bei: 101 V"));
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_EQ(r.ua, 100.0);
}

TEST_F(Schalten, StabiStrombegrenzungUndNichtGezuendet)
{
    pentode();
    RoehrenDaten &r = roehre();
    r.hatG2 = 0;
    r.ua = 100.0;
    sim.stromSetzen(false);
    // Current limiting before the ramp: all off, code -9, the anode is not switched on again.
    verbindungIntern().abbruchcode = Abbruch::kVersorgung;
    fenster->StabiZuendenExecute();
    EXPECT_EQ(geloggt(), (Folge{{12, 0}, {24, 1}, {17, 1}, {12, 84}, {63, 0}}));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kStabiNichtGezuendet);
    EXPECT_DOUBLE_EQ(geraet().kurzschlussAA, 0.95);

    // No current up to Ua max: the error line, code -9, back to the start voltage.
    sim.protokollLeeren();
    verbindungIntern().abbruchcode = 0;
    verbindungIntern().ia = 0.0;
    r.uaMax = 102.0;
    fenster->StabiZuendenExecute();
    const Folge log = geloggt();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(Folge(log.end() - 4, log.end()), (Folge{{12, 0}, {24, 1}, {17, 1}, {12, 84}}));
    EXPECT_TRUE(zeilen().contains("Fehler: Grenzwert wurde überschritten und Stabi hat nicht gezündet!"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kStabiNichtGezuendet);
    EXPECT_EQ(r.ua, 100.0);
}

TEST_F(Schalten, SoftstartFensterIstGebaut)
{
    std::unique_ptr<QWidget> w(FensterFabrikFuer(QStringLiteral("TfrmValdrix_HSoftstart"))());
    auto *f = qobject_cast<TfrmValdrix_HSoftstart *>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "TfrmValdrix_HSoftstart");
    EXPECT_EQ(f->ProgressBar1->maximum(), 100);
}

TEST_F(Schalten, WechselspannungsheizungSimulieren)
{
    pentode();
    RoehrenDaten &r = roehre();
    r.heizart = "~direkt";
    r.wechselHeizungOffset = 3.0;
    r.ug3 = -10.0;
    r.ua = 305.0;
    geraet().wechselstromheizung = 0;
    fenster->WechselspannungsheizungSimulierenExecute();
    EXPECT_EQ(r.ua, 305.0);
    geraet().wechselstromheizung = 1;
    fenster->WechselspannungsheizungSimulierenExecute();
    EXPECT_EQ(r.ua, 306.0);
    EXPECT_EQ(r.ug2, 173.0);
    EXPECT_EQ(r.ug1, 0.0);
    EXPECT_EQ(r.ug3, -7.0);
    const QStringList z = zeilen();
    for (const char *zeile : {"Simuliere AC-Heizung", "AC Simulation: Erhöhe Anodenspannung um 3 V",
                              "Hinweis: Begrenze Anodenspannung auf maximalen Wert", "AC Simulation: Erhöhe G2-Spannung um 3 V",
                              "AC Simulation: Erhöhe G1-Spannung um 3 V",
                              "Hinweis: Begrenze G1-Spannung - darf nicht positiv werden",
                              "AC Simulation: Erhöhe G3-Spannung um 3 V"})
        EXPECT_TRUE(z.contains(zeile)) << zeile;
    EXPECT_FALSE(z.contains("Hinweis: Begrenze G3-Spannung - darf nicht positiv werden"));
    EXPECT_TRUE(geloggt().empty());
}

// ---------------------------------------------------------------------------------------
// The pin lookup with its options, without a window.

TEST(Sockelbelegung, OptionenUndAusnahmen)
{
    StandardTexteSetzen();
    MemoryGrid roehrenDaten(4, 14, 1, 2), pin(22, 4, 1, 1), name(8, 4, 1, 1);
    tabellenFuellen(pin, name);
    pinsSetzen(roehrenDaten, 1, kPentodePins);
    pin.setCell(kKoepfe.indexOf("G3") + 1, kZeilePentode, "5"); // G3 on its own card
    auto pinVon = [](const QList<PinSchaltung> &l, int p) {
        for (const PinSchaltung &x : l)
            if (x.pin == p)
                return x;
        return PinSchaltung{};
    };
    BeschaltungsEingaben e;
    e.systemartZeile = kZeilePentode;
    e.g3Vorhanden = true;
    e.ug3Nenn = 0.0;

    // G3 at 0 V on an old G3 card goes to ground.
    PinSchaltung g3 = pinVon(SockelBelegungBerechnen(roehrenDaten, pin, name, e), 6);
    EXPECT_TRUE(g3.masseAusnahme);
    EXPECT_EQ(g3.maske, 2);
    EXPECT_EQ(g3.schienenName, "Masse");
    // ... but not on a 12-bit G3 card, nor with a voltage, a magic eye or manual wiring.
    for (auto aendern : std::vector<std::function<void(BeschaltungsEingaben &)>>{
             [](BeschaltungsEingaben &x) { x.g3KartenVersion = 9.0; },
             [](BeschaltungsEingaben &x) { x.ug3Nenn = -5.0; },
             [](BeschaltungsEingaben &x) { x.manuell = true; },
             [](BeschaltungsEingaben &x) { x.wechselstromheizung = 2; },
             [](BeschaltungsEingaben &x) { x.g3Vorhanden = false; }}) {
        BeschaltungsEingaben f = e;
        aendern(f);
        g3 = pinVon(SockelBelegungBerechnen(roehrenDaten, pin, name, f), 6);
        EXPECT_FALSE(g3.masseAusnahme);
        EXPECT_EQ(g3.maske, 4);
        EXPECT_EQ(g3.schienenName, "G3-Karte");
    }

    // Pentode-minus: G3 from ground to rail 5, label "G3".
    pin.setCell(kKoepfe.indexOf("G3") + 1, kZeilePentode, "0");
    e.pentodeMinus = true;
    e.ug3Nenn = -5.0;
    g3 = pinVon(SockelBelegungBerechnen(roehrenDaten, pin, name, e), 6);
    EXPECT_EQ(g3.schiene, 5);
    EXPECT_EQ(g3.maske, 4);
    EXPECT_EQ(g3.bezeichnung, "G3");
    // With the swap as well: G3 on the G1 card, G1 on rail 5 labelled "G3".
    e.tauschG1G3 = true;
    const QList<PinSchaltung> getauscht = SockelBelegungBerechnen(roehrenDaten, pin, name, e);
    EXPECT_EQ(pinVon(getauscht, 6).maske, 1);
    EXPECT_EQ(pinVon(getauscht, 6).bezeichnung, "G1");
    EXPECT_EQ(pinVon(getauscht, 1).schiene, 5);
    EXPECT_EQ(pinVon(getauscht, 1).bezeichnung, "G3");

    // Eight wired pins: pins 9 and 10 are not looked at; empty names and empty or blank
    // rails are left alone.
    e = {};
    e.systemartZeile = kZeilePentode;
    e.pins = 8;
    pinsSetzen(roehrenDaten, 1, {"A", "A", "A", "A", "IV", "", "A", "A", "A", "A"});
    QList<int> pins;
    for (const PinSchaltung &p : SockelBelegungBerechnen(roehrenDaten, pin, name, e))
        pins.append(p.pin);
    EXPECT_EQ(pins, (QList<int>{1, 2, 3, 4, 7, 8}));

    // Magic eye: detected by "A1"/"ST1" on a "Mag.Auge"; rails 4 and 5 without a name, and
    // no ground exception.
    pinsSetzen(roehrenDaten, 1, {"A", "K", "G1", "A1", "ST1", "F1", "F2"});
    EXPECT_TRUE(MagischesAugeErkennen(roehrenDaten, 1, "Mag.Auge"));
    EXPECT_FALSE(MagischesAugeErkennen(roehrenDaten, 1, "Triode"));
    e.systemartZeile = kZeileAuge;
    e.magischesAuge = true;
    e.g3Vorhanden = true;
    const QList<PinSchaltung> auge = SockelBelegungBerechnen(roehrenDaten, pin, name, e);
    EXPECT_EQ(pinVon(auge, 4).maske, 16);
    EXPECT_EQ(pinVon(auge, 4).schienenName, "");
    EXPECT_EQ(pinVon(auge, 5).maske, 4);
    EXPECT_FALSE(pinVon(auge, 5).masseAusnahme);
    EXPECT_EQ(pinVon(auge, 1).schienenName, "A-Karte");
}

// ---- STOP wins, only confirmed values count ----

TEST_F(Schalten, StopWaehrendEinRelaisbefehlAufSeinEchoWartet)
{
    pentode();
    fenster->SockelBelegungSchaltenExecute();
    fenster->HeizungEinschaltenExecute();
    sim.protokollLeeren();
    // The anode switch-on sends 12/0, 24/1, 17/1, 12/n; the echoes of the relay command
    // are lost, so it waits and is written again.
    sim.echoVerwerfenFuer(17);
    int gedrueckt = 0;
    QTimer stop;
    stop.setInterval(0);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        const auto log = sim.protokoll();
        if (std::find(log.begin(), log.end(), Befehl{17, 1, 0}) == log.end())
            return;
        stop.stop();
        ++gedrueckt;
        sim.echoVerwerfenFuer(-1);
        fenster->btnStop->click(); // inside the echo wait of 17/1
    });
    stop.start();
    bool fertig = false;
    QTimer::singleShot(0, fenster.get(), [&] {
        fenster->AnodenspannungEinschaltenExecute();
        fertig = true;
    });
    ASSERT_TRUE(TestHilfen::warteBis([&] { return fertig; }));
    ASSERT_EQ(gedrueckt, 1);
    // A switch-off after it: the log is complete up to there.
    ASSERT_EQ(MidiSenden(21, 0), 0);
    EXPECT_EQ(geloggt(),
              (Folge{{12, 0}, {24, 1}, {17, 1}, {11, 0}, {14, 0}, {12, 0}, {17, 0}, {40, 0}, {63, 0}, {21, 0}}));
    const TesterSimulation::Modell m = sim.modell();
    EXPECT_FALSE(m.relaisA || m.relaisH || m.relaisG2);
    EXPECT_EQ(m.dac8[1], 0);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener);

    // The interrupted action has ended: the next one switches again.
    sim.protokollLeeren();
    fenster->AnodenspannungEinschaltenExecute();
    EXPECT_EQ(geloggt().back(), std::make_pair(12, 143));
}

TEST_F(Schalten, HeizwertNurWasDerTesterBestaetigte)
{
    zwoelfBitKarten();
    triode();
    int dialoge = 0;
    verbindungsHooks().zeitueberschreitung = [&] { ++dialoge; };
    // The tester falls silent once it has 3/5 of the heater value: the full value never
    // reaches it.
    QTimer stumm;
    stumm.setInterval(0);
    QObject::connect(&stumm, &QTimer::timeout, [&] {
        const auto log = sim.protokoll();
        if (std::find(log.begin(), log.end(), Befehl{55, 189, 0}) != log.end()) {
            sim.stumm(true);
            stumm.stop();
        }
    });
    stumm.start();
    fenster->HeizungEinschaltenExecute();
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(sim.modell().dac16[0], 189);
    // The stored value is what the tester holds; the regulation goes on from there.
    EXPECT_EQ(schaltung().letzterHeizwert16, 189);
}

TEST_F(Schalten, RegelungSpringtNieMehrAlsEinenSchritt)
{
    pentode();
    // Anode at step 100 of the Hi range (120 V), nominal 200 V: the regulation steps up
    // at every tick.
    ASSERT_EQ(MidiSenden(24, 1), 0);
    ASSERT_EQ(MidiSenden(17, 1), 0);
    ASSERT_EQ(DacWertSenden8(12, 100, schaltung().letzterAnodenwert8), 0);
    verbindungIntern().anodenMessbereichHi = 1;
    roehre().ua = 200.0;
    geraet().regAUhiU = geraet().regAUhiO = 0.5;
    schaltung().regelungA = 1;
    // Every third echo is lost, and a test procedure sends its own commands meanwhile,
    // so many regulation ticks fall into another command's echo wait.
    sim.echoVerwerfen(3);
    QTimer prozedur;
    prozedur.setInterval(10);
    int pin = 0;
    QObject::connect(&prozedur, &QTimer::timeout, [&] { MidiSenden(pin++ % 10 + 1, 0); });
    Uhr::setzeFaktor(20.0);
    fenster->TimerEinschalten();
    prozedur.start();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.modell().dac8[1] >= 140; }));
    prozedur.stop();
    fenster->TimerAusschalten();
    schaltung().regelungA = 0;
    ASSERT_EQ(MidiSenden(21, 0), 0);

    int vorher = 100;
    int schritte = 0;
    for (const auto &[b, w] : geloggt())
        if (b == 12 && w != vorher) {
            EXPECT_EQ(std::abs(w - vorher), 1) << vorher << " -> " << w;
            vorher = w;
            ++schritte;
        }
    EXPECT_GE(schritte, 40);
    EXPECT_EQ(schaltung().letzterAnodenwert8, sim.modell().dac8[1]);
}

// Acceptance: echoes lost at random (1 in 5), live values and regulation running on the
// fast program clock, STOP pressed at seeded moments. After every STOP the tester got the
// regulated switch-off and the all-off last, and nothing follows it.
class StopAbnahme : public Schalten, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StopAbnahme, NachJedemStopZuletztAbschaltungUndAllesAus)
{
    constexpr int kStops = 50;
    const unsigned saat = GetParam();
    pentode();
    fenster->SockelBelegungSchaltenExecute();
    GeraeteEinstellungen &g = geraet();
    // Nominal values between two converter steps keep the regulation busy.
    roehre().uh = 6.32;
    g.regHUloU = g.regHUloO = 0.01;
    g.regAUhiU = g.regAUhiO = 0.1;
    g.regG2U_U = g.regG2U_O = 0.1;
    sim.echoZufallVerwerfen(5, saat);
    std::mt19937 zufall(saat);
    Uhr::setzeFaktor(50.0);
    fenster->TimerEinschalten();
    const Folge abschaltung{{11, 0}, {14, 0}, {12, 0}, {17, 0}, {40, 0}, {63, 0}, {21, 0}};
    int imSenden = 0;
    for (int runde = 0; runde < kStops; ++runde) {
        SCOPED_TRACE(runde);
        // The next action: supplies on, regulation on, as a test procedure does.
        verbindungIntern().abbruchcode = 0;
        sim.protokollLeeren();
        fenster->HeizungEinschaltenExecute();
        fenster->AnodenspannungEinschaltenExecute();
        fenster->G2SpannungEinschaltenExecute();
        schaltung().regelungH = schaltung().regelungA = schaltung().regelungG2 = 1;
        // STOP at a seeded moment while the timers run.
        const int moment = std::uniform_int_distribution<int>(0, 1500)(zufall);
        bool gedrueckt = false;
        QTimer::singleShot(static_cast<int>(Uhr::echteMs(moment)), fenster.get(), [&] {
            if (verbindung().sperre)
                ++imSenden;
            fenster->btnStop->click();
            gedrueckt = true;
        });
        ASSERT_TRUE(TestHilfen::warteBis([&] { return gedrueckt; }));
        // Live values and regulation keep running; then a switch-off marks the end.
        WartenMs(500);
        ASSERT_EQ(MidiSenden(21, 0), 0);
        const Folge log = geloggt();
        ASSERT_GE(log.size(), abschaltung.size());
        EXPECT_EQ(Folge(log.end() - static_cast<long>(abschaltung.size()), log.end()), abschaltung);
        const TesterSimulation::Modell m = sim.modell();
        EXPECT_FALSE(m.relaisH || m.relaisA || m.relaisG2 || m.relaisG1);
        EXPECT_EQ(m.dac8[0] + m.dac8[1] + m.dac8[3], 0);
        EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener);
        if (HasFailure())
            break;
    }
    fenster->TimerAusschalten();
    // Some STOPs came while a regulation command waited for its echo.
    EXPECT_GT(imSenden, 0);
}

INSTANTIATE_TEST_SUITE_P(VierSaaten, StopAbnahme, ::testing::Values(1u, 2u, 3u, 4u));

TEST(Wandlerwerte, AchtUndZwoelfBit)
{
    // 8-bit: -3 V on the G1 Lo range of 5.1 V.
    const Wandlerwert g1 = Wandlerwert8Bit(3.0, 5.1);
    EXPECT_EQ(g1.n, 150);
    EXPECT_DOUBLE_EQ(g1.sollwert, 3.0);
    // 12-bit: limit to the maximum and to 4095 with the offset.
    KartenBereich k{0.1, 10, 0, 300};
    Wandlerwert w = Wandlerwert12Bit(500.0, k, true);
    EXPECT_EQ(w.n, 3000);
    EXPECT_EQ(w.gesendet, 3010);
    k.umaxHi = 1000;
    w = Wandlerwert12Bit(500.0, k, true);
    EXPECT_EQ(w.n, 4085);
    EXPECT_EQ(w.gesendet, 4095);
    // A negative offset below the zero: the step that keeps the sent value at 0.
    k.offsetDA = -5;
    w = Wandlerwert12Bit(0.0, k, true);
    EXPECT_EQ(w.n, 5);
    EXPECT_EQ(w.gesendet, 0);
    w = Wandlerwert12Bit(0.0, k, false); // G1 and G3 have no such step
    EXPECT_EQ(w.gesendet, -5);
    EXPECT_EQ(Schienenmaske(6), 0);
}
