// The curve recording against the simulated tester: the EF80 pentode (8-bit cards), both
// triodes of the ECC83 and a double-triode fixture (12-bit cards). Each stored point
// against the tube law at the voltages the command log shows for it, the value frames of
// each point against the planned sweep, the end with everything off; the over-range of
// the anode-current channel, and the operator's STOP in a sweep and before it.
#include "tests/tester/pruefverfahren/programm.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/ueberwachung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/tester/curves/kurvenhilfen.h"
#include "tools/tester-sim/testersim.h"

#include <QTimer>

using TesterSimulation::Befehl;
using TesterSimulation::Simulator;

namespace {

// The supplies the tester holds after a part of the command log (8-bit values with their
// ranges, or 12-bit values of the simulator's cards), with their relays.
struct Versorgung {
    int dac8[5] = {}, dac16[5] = {};
    bool zwoelf[5] = {}, relais[5] = {};
    bool aHi = false, g1Hi = false;
    int high = -1;

    void anwenden(const Befehl &b)
    {
        const int i8 = b.befehl - 11; // 11 heater .. 15 G3
        if (i8 >= 0 && i8 < 5) {
            dac8[i8] = b.wert;
            zwoelf[i8] = false;
        }
        switch (b.befehl) {
        case 16: case 17: case 18: case 19: case 20: relais[b.befehl - 16] = b.wert != 0; break;
        case 23: g1Hi = b.wert != 0; break;
        case 24: aHi = b.wert != 0; break;
        case 50: high = b.wert; break;
        case 51: case 52: case 53: case 54: case 55: {
            const int i = b.befehl == 51 ? 2 : b.befehl == 52 ? 4 : b.befehl == 53 ? 1 : b.befehl == 54 ? 3 : 0;
            dac16[i] = std::max(high, 0) * 256 + b.wert;
            zwoelf[i] = true;
            high = -1;
            break;
        }
        case 63: *this = Versorgung{}; break;
        default: break;
        }
    }
    double ua() const { return !relais[1] ? 0.0 : zwoelf[1] ? dac16[1] * 0.1 : dac8[1] * (aHi ? 306.0 : 51.0) / 255.0; }
    double ug1() const
    {
        return !relais[2] ? 0.0 : -(zwoelf[2] ? dac16[2] * 0.025 : dac8[2] * (g1Hi ? 51.0 : 5.1) / 255.0);
    }
    double ug2() const { return !relais[3] ? 0.0 : zwoelf[3] ? dac16[3] * 0.1 : dac8[3] * 306.0 / 255.0; }
    // One step of the swept supply's converter.
    double schritt(int art) const
    {
        if (art == 0)
            return zwoelf[2] ? 0.025 : (g1Hi ? 51.0 : 5.1) / 255.0;
        if (art == 1)
            return zwoelf[1] ? 0.1 : (aHi ? 306.0 : 51.0) / 255.0;
        return zwoelf[3] ? 0.1 : 306.0 / 255.0;
    }
};

// One converter step of the anode-current (or G2-current) channel at a value, with the
// rounding of the conversion.
double stromSchritt(double wert, bool g2)
{
    const double lo = g2 ? 5.115 : 25.575, hi = g2 ? 51.15 : 255.75;
    return (wert < lo * 0.95 ? lo : hi) / 4095.0 + 0.005;
}

// The main window's curve environment, recording where each point ends in the command
// log; everything else goes to the window.
class Beobachter : public KennlinienUmgebung {
public:
    struct Punkt {
        int art, system, kurve, punkt;
        std::size_t logEnde;
        double geplant;
    };
    Beobachter(KennlinienUmgebung &k, Simulator &s) : k(k), sim(s) {}
    bool g1Kennlinien() override { return k.g1Kennlinien(); }
    bool ausgangsKennlinien() override { return k.ausgangsKennlinien(); }
    bool nurEineKennlinie() override { return k.nurEineKennlinie(); }
    void legende() override { k.legende(); }
    void eingangsAchseBeschriften() override { k.eingangsAchseBeschriften(); }
    void eingangLoeschen() override { k.eingangLoeschen(); }
    void ausgangLoeschen() override { k.ausgangLoeschen(); }
    void ausgangsAchseMinimum(int s, double w) override { k.ausgangsAchseMinimum(s, w); }
    void ausgangsAchseMaximum(int s, double w) override { k.ausgangsAchseMaximum(s, w); }
    void punktTabelle(int spalte, const QStringList &zeilen) override
    {
        const Kurvensatz &ks = kurvensatz();
        const int s = roehre().aktuellesSystem;
        punkte.append({ks.art, s, ks.kurve, spalte, sim.protokoll().size(), kurvensatz().geplant(ks.art, s, spalte)});
        k.punktTabelle(spalte, zeilen);
    }
    void stopZeigen(bool s) override { k.stopZeigen(s); }
    void kennlinienZeigen(int s) override { k.kennlinienZeigen(s); }
    bool hauptfensterAktiv() override { return k.hauptfensterAktiv(); }
    void hauptfensterFokussieren() override { k.hauptfensterFokussieren(); }
    void hauptfensterNachHinten() override { k.hauptfensterNachHinten(); }

    QList<Punkt> punkte;

private:
    KennlinienUmgebung &k;
    Simulator &sim;
};

class KennlinienAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        // The anode follows its set value at once: every point is read right after its switching.
        sim.anodeZeitkonstanteSetzen(0.0);
        geraet().delayKennlinie = 20;
    }
    // 8-bit cards that take a value as it is (no step added in the high range).
    void achtBitKarten()
    {
        GeraeteEinstellungen &g = geraet();
        g.karteVersionH = g.karteVersionA = g.karteVersionG1 = g.karteVersionG2 = g.karteVersionG3 = 5.0;
    }
    void zwoelfBitKarten() { ZwoelfBitKartenWieSimulator(); }
    void starten()
    {
        sim.protokollLeeren();
        h->memMeldungen->clear();
    }
    // The run as the button starts it, with the point observer around the window's side.
    void aufnehmen(Beobachter &b) { KennlinienAufnahme(h->pruefUmgebung(), b).ausfuehren(); }
    void klicken() { h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->click(); }

    // For every observed point: the frames since the previous point set the swept supply
    // to the planned voltage (one converter step), and the stored currents are the law's
    // at the voltages the log shows. gesetz gives (Ia, Ig2, second anode) for (Ua, Ug2, Ug1).
    void punktePruefen(const Beobachter &b, const std::function<std::array<double, 3>(double, double, double)> &gesetz,
                       bool doppel = false)
    {
        const std::vector<Befehl> log = sim.protokoll();
        Versorgung v;
        std::size_t i = 0;
        const Kurvensatz &k = kurvensatz();
        int geprueft = 0;
        for (const Beobachter::Punkt &p : b.punkte) {
            int wertFrames = 0;
            const int wertBefehl = p.art == 0 ? 13 : p.art == 1 ? 12 : 14;
            for (; i < p.logEnde && i < log.size(); ++i) {
                v.anwenden(log[i]);
                if (log[i].befehl == wertBefehl || log[i].befehl == wertBefehl + (p.art == 0 ? 38 : p.art == 1 ? 41 : 40))
                    ++wertFrames;
            }
            const double gefegt = p.art == 0 ? v.ug1() : p.art == 1 ? v.ua() : v.ug2();
            EXPECT_GE(wertFrames, 1) << p.art << "/" << p.kurve << "/" << p.punkt;
            EXPECT_LE(std::fabs(gefegt - p.geplant), v.schritt(p.art) * 0.5 + 1e-9)
                << p.art << "/" << p.kurve << "/" << p.punkt << ": " << gefegt << " planned " << p.geplant;
            const std::array<double, 3> soll = gesetz(v.ua(), v.ug2(), v.ug1());
            const double ia = k.ia[Kurven::index(p.art, p.system, p.kurve, p.punkt)];
            EXPECT_NEAR(ia, soll[0], stromSchritt(soll[0], false)) << p.art << "/" << p.kurve << "/" << p.punkt;
            if (doppel) {
                const double ia2 = k.ia[Kurven::index(p.art, 2, p.kurve, p.punkt)];
                EXPECT_NEAR(ia2, soll[2], stromSchritt(soll[2], true)) << "second anode " << p.kurve << "/" << p.punkt;
            } else {
                const double ig2 = k.ig2[Kurven::index(p.art, p.system, p.kurve, p.punkt)];
                EXPECT_NEAR(ig2, soll[1], stromSchritt(soll[1], true)) << p.art << "/" << p.kurve << "/" << p.punkt;
            }
            ++geprueft;
        }
        EXPECT_GT(geprueft, 0);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), (Befehl{63, 0}));
    }
};

// The EF80 law's currents (the static test's independent script) for voltage triples.
std::vector<std::array<double, 3>> ef80Gesetz(const QList<std::array<double, 3>> &punkte)
{
    QStringList argumente;
    for (const auto &p : punkte)
        for (double x : p)
            argumente << QString::number(x, 'g', 17);
    std::vector<std::array<double, 3>> ergebnis;
    for (const std::vector<double> &z : PythonZeilen(QStringLiteral("tests/tester/pruefverfahren/roehrengesetz.py"), argumente))
        if (z.size() == 2)
            ergebnis.push_back({z[0], z[1], 0.0});
    return ergebnis;
}

// The law for every point of an observed run, computed in one python call, then looked up.
class GesetzTabelle {
public:
    void merken(const Beobachter &b, const std::vector<Befehl> &log)
    {
        Versorgung v;
        std::size_t i = 0;
        for (const Beobachter::Punkt &p : b.punkte) {
            for (; i < p.logEnde && i < log.size(); ++i)
                v.anwenden(log[i]);
            m_punkte.append({v.ua(), v.ug2(), v.ug1()});
        }
    }
    QList<std::array<double, 3>> m_punkte;
};

} // namespace

TEST_F(KennlinienAmSimulator, EF80PentodeWieDasRoehrengesetz)
{
    sim.profilSetzen("EF80");
    achtBitKarten();
    laden(QStringLiteral("EF80"));
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    Beobachter b(h->kennlinienUmgebung(), sim);
    aufnehmen(b);
    ASSERT_GT(b.punkte.size(), 150) << qPrintable(log());
    // The A curves start at 5 V (UaStart 0 of a tube with G2): points 0 and 1 are skipped.
    for (const auto &p : b.punkte)
        if (p.art == 1 && p.kurve == 1)
            EXPECT_GE(p.punkt, 2);
    EXPECT_TRUE(log().contains(QStringLiteral("UaStart=0 ->ändere auf UaStart=5V")));

    GesetzTabelle t;
    t.merken(b, sim.protokoll());
    const auto strom = ef80Gesetz(t.m_punkte);
    if (strom.empty())
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    ASSERT_EQ(strom.size(), static_cast<std::size_t>(t.m_punkte.size()));
    QHash<QString, std::array<double, 3>> nachSpannung;
    for (int i = 0; i < t.m_punkte.size(); ++i) {
        const auto &s = t.m_punkte[i];
        nachSpannung.insert(QStringLiteral("%1 %2 %3").arg(s[0]).arg(s[1]).arg(s[2]), strom[i]);
    }
    punktePruefen(b, [&](double ua, double ug2, double ug1) {
        return nachSpannung.value(QStringLiteral("%1 %2 %3").arg(ua).arg(ug2).arg(ug1));
    });
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(KennlinienAmSimulator, ECC83BeideTriodenWieDasGesetz)
{
    sim.profilSetzen("ECC83");
    zwoelfBitKarten();
    laden(QStringLiteral("ECC83"));
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    Beobachter b(h->kennlinienUmgebung(), sim);
    aufnehmen(b);
    EXPECT_TRUE(log().contains(QStringLiteral("S y s t e m :  2 - Triode"))) << qPrintable(log());
    int system2 = 0;
    for (const auto &p : b.punkte)
        system2 += p.system == 2;
    EXPECT_GT(system2, 150);
    const TesterSimulation::Roehre r = TesterSimulation::RoehreNachProfil("ECC83");
    const auto triode = [&](double ua, double ug1) {
        const double s = ug1 + ua * r.durchgriffTriode;
        return s > 0.0 ? r.perveanz * std::pow(s, 1.5) : 0.0;
    };
    // The law the simulator uses is the sample table's (python, independently).
    const auto py = KurvenPython(QStringLiteral("ecc83"), {250.0, -2.0, 100.0, -0.5});
    if (!py.empty()) {
        EXPECT_NEAR(py[0][0], triode(250, -2), 1e-9);
        EXPECT_NEAR(py[1][0], triode(100, -0.5), 1e-9);
    }
    punktePruefen(b, [&](double ua, double, double ug1) { return std::array<double, 3>{triode(ua, ug1), 0.0, 0.0}; });
}

TEST_F(KennlinienAmSimulator, DoppeltriodeFuelltBeideSystemeInEinemDurchgang)
{
    sim.profilSetzen("ECC83");
    zwoelfBitKarten();
    laden(QStringLiteral("ECC83"));
    // The fixture: the ECC83's two triodes with common grid and cathode as one double triode,
    // the second anode (pin 1) on the G2 supply.
    const QStringList pins = {"A2", "G1", "K", "F1", "F2", "A1", "G1", "K", "", ""};
    for (int s = 1; s <= 2; ++s) {
        h->grdRoehrenDaten->setCell(s, 1, QStringLiteral("Triode(double)"));
        for (int pin = 0; pin < 10; ++pin)
            h->grdRoehrenDaten->setCell(s, 4 + pin, pins[pin]);
    }
    h->grdRoehrenDaten->setCell(2, 38, QStringLiteral("200")); // second anode of the G1 curves
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    Beobachter b(h->kennlinienUmgebung(), sim);
    aufnehmen(b);
    EXPECT_TRUE(log().contains(QStringLiteral("S y s t e m :  1 - Triode(double)"))) << qPrintable(log());
    EXPECT_FALSE(log().contains(QStringLiteral("S y s t e m :  2")));
    const TesterSimulation::Roehre r = TesterSimulation::RoehreNachProfil("ECC83");
    const auto triode = [&](double u, double ug1) {
        const double s = ug1 + u * r.durchgriffTriode;
        return s > 0.0 ? r.perveanz * std::pow(s, 1.5) : 0.0;
    };
    punktePruefen(
        b, [&](double ua, double ug2, double ug1) { return std::array<double, 3>{triode(ua, ug1), 0.0, triode(ug2, ug1)}; },
        true);
    const Kurvensatz &k = kurvensatz();
    for (int art = 0; art <= 1; ++art) {
        int gefuellt = 0;
        for (int c = 1; c <= 3; ++c)
            for (int p = 0; p < 41; ++p) {
                gefuellt += k.ia[Kurven::index(art, 1, c, p)] > 0.0 && k.ia[Kurven::index(art, 2, c, p)] > 0.0;
                for (int s = 1; s <= 3; ++s)
                    ASSERT_EQ(k.ig2[Kurven::index(art, s, c, p)], Kurven::kLeer) << art << "/" << s << "/" << c << "/" << p;
            }
        EXPECT_GT(gefuellt, 20) << art;
    }
    // The second triode's voltages and planned sweep are stored with system 2.
    EXPECT_EQ(k.u[Kurven::index(1, 2, 1, 40)], k.u[Kurven::index(1, 1, 1, 40)]);
    EXPECT_EQ(k.ia[Kurven::index(1, 2, 0, 40)], k.ia[Kurven::index(1, 1, 0, 40)]);
}

TEST_F(KennlinienAmSimulator, AnodenstromAmVollausschlagBeendetNurDieKurve)
{
    zwoelfBitKarten();
    laden(QStringLiteral("ECC83"));
    // One triode that draws a few mA at its operating point but more than the channel's full
    // scale towards Ug1 = 0; the abort limit of the supervision lies above the full scale.
    TesterSimulation::Roehre t = TesterSimulation::TriodeModell(150.0, 250.0 / 2.05, {8, 6, 7, 0, 0, 4, 5});
    t.heizwiderstandOhm = 84.0;
    t.heizspannungNenn = 12.6;
    sim.roehreSetzen(t);
    roehre().ustop[0] = 300.0;
    h->findChild<QCheckBox *>(QStringLiteral("chkSystemB"))->setChecked(false);
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    klicken();
    // Curves 1 and 2 (Ua 250 V and 187.5 V) reach the full scale, curve 3 (125 V) does not.
    EXPECT_EQ(log().count(QStringLiteral("max. Gerätestrom erreicht")), 2) << qPrintable(log().right(3000));
    EXPECT_EQ(log().count(QStringLiteral("zu große Ströme - Kennlinie beenden")), 2);
    const Kurvensatz &k = kurvensatz();
    for (int c = 1; c <= 3; ++c) {
        // A curve ends at the point that reached the full scale; the next one is recorded.
        int letzter = -1;
        for (int p = 0; p < 41; ++p)
            if (k.ia[Kurven::index(0, 1, c, p)] > 0.0)
                letzter = p;
        if (c < 3) {
            EXPECT_GT(letzter, 20) << c;
            if (c == 1)
                EXPECT_LT(letzter, 40);
            EXPECT_GT(k.ia[Kurven::index(0, 1, c, letzter)], 0.98 * 255.75) << c;
        } else {
            EXPECT_EQ(letzter, 40);
        }
    }
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
}

TEST_F(KennlinienAmSimulator, StoppImSweepSchaltetAbUndGibtFrei)
{
    sim.profilSetzen("EF80");
    achtBitKarten();
    laden(QStringLiteral("EF80"));
    starten();
    h->chkG1->setChecked(true);
    QTimer stopp;
    stopp.setInterval(1);
    QObject::connect(&stopp, &QTimer::timeout, [&] {
        if (h->grdt()->cell(10, 0) == QStringLiteral("10")) {
            stopp.stop();
            h->btnStop->click();
        }
    });
    stopp.start();
    klicken();
    const std::vector<Befehl> p = sim.protokoll();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!"))) << qPrintable(log());
    EXPECT_TRUE(h->grdt()->cell(12, 0).isEmpty()); // the sweep went no further
    EXPECT_EQ(kurvensatz().ia[Kurven::index(0, 1, 2, 0)], Kurven::kLeer); // no second curve
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_TRUE(h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->isEnabled());
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
    EXPECT_FALSE(h->btnStop->isVisible());
}

TEST_F(KennlinienAmSimulator, StoppVorDemErstenPunktBeendetDenLauf)
{
    // STOP while the supplies of the first curve settle: the run must not go on to sweep
    // (the abort code is set back to 0 after that wait).
    sim.profilSetzen("EF80");
    achtBitKarten();
    laden(QStringLiteral("EF80"));
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    QWidget *kennlinien = h->PageControl1->findChild<QWidget *>(QStringLiteral("tabKennlinien"));
    bool gedrueckt = false;
    std::size_t nachAufwaermen = 0;
    QTimer stopp;
    stopp.setInterval(1);
    QObject::connect(&stopp, &QTimer::timeout, [&] {
        if (h->PageControl1->currentWidget() != kennlinien || ueberwachung().kennlinieLaeuft != 1)
            return;
        const std::vector<Befehl> p = sim.protokoll();
        if (nachAufwaermen == 0)
            nachAufwaermen = p.size();
        // G1, G3, anode and G2 of the first curve are switched: its supplies settle now.
        if (p.size() >= nachAufwaermen + 10 && p.back().befehl == 14) {
            stopp.stop();
            gedrueckt = true;
            h->btnStop->click();
        }
    });
    stopp.start();
    klicken();
    ASSERT_TRUE(gedrueckt);
    EXPECT_TRUE(h->grdt()->cell(0, 0).isEmpty()) << "a point was measured after STOP";
    for (int p = 0; p < 41; ++p)
        ASSERT_EQ(kurvensatz().ia[Kurven::index(0, 1, 1, p)], Kurven::kLeer) << p;
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
}

// The ECC83 on 8-bit cards: each G1 curve crosses the G1 card's range threshold (5.1 V)
// from Hi to Lo. The range command goes out before the new converter value, so for that
// moment the grid is less negative and the anode current jumps above the curve's limit.
// The range change holds the anode current check from that moment, and the point is
// measured after the range-switch delay: the 250-V curve of each system is recorded past
// the switch, up to the limit near Ug1 = 0. Echoes come late enough for the values the
// tester streams meanwhile to show the moment on every switch.
TEST_F(KennlinienAmSimulator, ECC83G1KurvenUeberDieBereichsgrenze)
{
    sim.profilSetzen("ECC83");
    achtBitKarten();
    laden(QStringLiteral("ECC83"));
    starten();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    h->chkNurEineKennlinie->setChecked(true);
    sim.echoVerzoegern(20);
    Beobachter b(h->kennlinienUmgebung(), sim);
    aufnehmen(b);
    sim.echoVerzoegern(0);
    const Kurvensatz &k = kurvensatz();
    for (int s = 1; s <= 2; ++s) {
        int gemessen = 0;
        double letzteSpannung = -99.0;
        for (int p = 0; p < 41; ++p)
            if (k.ia[Kurven::index(Kurven::kG1, s, 1, p)] > 0.0) {
                ++gemessen;
                letzteSpannung = k.u[Kurven::index(Kurven::kG1, s, 1, p)];
            }
        EXPECT_GT(gemessen, 10) << s << qPrintable(log());
        EXPECT_GT(letzteSpannung, -2.0) << s;
    }
    const std::vector<Befehl> p = sim.protokoll();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
}

// The tester's over-current report in a sweep: a single report is waited out (the tester's
// own protection acted) and the recording goes on; a report on the next point as well ends
// the run: the all-off goes out, nothing is switched on after it, the log names the report.
TEST_F(KennlinienAmSimulator, UeberstromEinmalAbgewartetZweimalInFolgeBeendet)
{
    sim.profilSetzen("EF80");
    achtBitKarten();
    laden(QStringLiteral("EF80"));
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    for (const bool zweimal : {true, false}) {
        SCOPED_TRACE(zweimal ? "two points in a row" : "one point");
        starten();
        for (int punkt = 0; punkt <= 40; ++punkt)
            h->grdt()->setCell(punkt, 0, QString());
        int meldungen = 0;
        std::size_t ab = 0;
        QTimer melden;
        melden.setInterval(1);
        QObject::connect(&melden, &QTimer::timeout, [&] {
            // Once point 10 and (the second time) point 11 are in the point table.
            const int punkt = 10 + meldungen;
            if (meldungen >= (zweimal ? 2 : 1) || h->grdt()->cell(punkt, 0) != QString::number(punkt))
                return;
            ab = sim.protokoll().size();
            sim.statuscode(5);
            ++meldungen;
        });
        melden.start();
        klicken();
        melden.stop();
        ASSERT_EQ(meldungen, zweimal ? 2 : 1);
        const std::vector<Befehl> p = sim.protokoll();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), (Befehl{63, 0}));
        if (!zweimal) {
            EXPECT_NE(kurvensatz().ia[Kurven::index(0, 1, 1, 20)], Kurven::kLeer) << "the sweep did not go on";
            EXPECT_NE(kurvensatz().ia[Kurven::index(0, 1, 2, 20)], Kurven::kLeer) << "no second curve";
            EXPECT_FALSE(log().contains(Meldungstext(128))) << qPrintable(log());
            continue;
        }
        std::size_t allesAus = ab;
        while (allesAus < p.size() && p[allesAus].befehl != 63)
            ++allesAus;
        ASSERT_LT(allesAus, p.size());
        int ein = 0;
        for (std::size_t i = ab; i < p.size(); ++i)
            if (p[i].wert != 0 && !Protokoll::istAbschaltung(p[i].befehl, p[i].wert) && (i > allesAus || ++ein > 1))
                ADD_FAILURE() << "switched on after the second report: " << p[i].befehl << "/" << p[i].wert;
        EXPECT_TRUE(h->grdt()->cell(13, 0).isEmpty()) << "the sweep went on";
        EXPECT_TRUE(log().contains(Meldungstext(128))) << qPrintable(log());
        EXPECT_EQ(haupt().tastenGesperrt, 0);
        EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
    }
}

// Esc in the evaluation window, the window the operator watches while curves are recorded,
// stops the recording as Esc in the main window does.
TEST_F(KennlinienAmSimulator, EscImAuswertefensterStopptDieAufnahme)
{
    sim.profilSetzen("EF80");
    achtBitKarten();
    laden(QStringLiteral("EF80"));
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    starten();
    TfrmKennlinienAuswerten *a = Auswertefenster();
    ASSERT_NE(a, nullptr);
    bool gedrueckt = false;
    QTimer esc;
    esc.setInterval(1);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (h->grdt()->cell(10, 0) != QStringLiteral("10"))
            return;
        esc.stop();
        a->show();
        a->activateWindow();
        QTest::keyClick(a, Qt::Key_Escape);
        gedrueckt = true;
    });
    esc.start();
    klicken();
    ASSERT_TRUE(gedrueckt);
    EXPECT_TRUE(h->grdt()->cell(13, 0).isEmpty()) << "the sweep went on";
    EXPECT_EQ(kurvensatz().ia[Kurven::index(0, 1, 2, 0)], Kurven::kLeer); // no second curve
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!"))) << qPrintable(log());
    a->hide();
}
