// The static measurement against the simulated tester with the EF80 profile: the results
// against an independent numpy computation of the simulator's tube law at the voltages
// its command log shows, the vacuum relay, the switch-off at every end, and the tube
// faults the simulator injects (emission, gas, leakage, a short between anode and G2).
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/core/geraeteeinstellungen.h"
#include "tester/ampel/ampel.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "common/warten.h"
#include "tools/tester-sim/testersim.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using TesterSimulation::Befehl;
using TesterSimulation::Roehrenfehler;
using TesterSimulation::Simulator;

namespace {

// The supply voltages the tester holds after a part of the command log, computed from the
// 8-bit converter values and ranges (full scales 306 V / 51 V anode, 306 V G2, 5.1 V / 51 V G1).
struct Spannungen {
    double ua = 0.0, ug2 = 0.0, ug1 = 0.0;
};

Spannungen nachBefehlen(const std::vector<Befehl> &log, std::size_t bis)
{
    int a = 0, g2 = 0, g1 = 0, aHi = 0, g1Hi = 0;
    for (std::size_t i = 0; i < bis && i < log.size(); ++i) {
        const Befehl &b = log[i];
        switch (b.befehl) {
        case 12: a = b.wert; break;
        case 13: g1 = b.wert; break;
        case 14: g2 = b.wert; break;
        case 23: g1Hi = b.wert; break;
        case 24: aHi = b.wert; break;
        case 63: a = g1 = g2 = aHi = g1Hi = 0; break;
        default: break;
        }
    }
    return {a * (aHi ? 306.0 : 51.0) / 255.0, g2 * 306.0 / 255.0, -g1 * (g1Hi ? 51.0 : 5.1) / 255.0};
}

// Ia and Ig2 (mA) of the law at each voltage triple, from the numpy script; empty when
// python3 with numpy is missing.
std::vector<std::pair<double, double>> gesetz(const std::vector<Spannungen> &punkte)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty() || QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import numpy")}) != 0)
        return {};
    QStringList argumente = {TestHilfen::quellordner() + QStringLiteral("/tests/tester/pruefverfahren/roehrengesetz.py")};
    for (const Spannungen &s : punkte)
        argumente << QString::number(s.ua, 'g', 12) << QString::number(s.ug2, 'g', 12) << QString::number(s.ug1, 'g', 12);
    QProcess p;
    p.start(python, argumente);
    if (!p.waitForFinished(TestHilfen::kHaengtMs) || p.exitCode() != 0)
        return {};
    std::vector<std::pair<double, double>> ergebnis;
    for (const QByteArray &zeile : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = zeile.trimmed().split(' ');
        if (w.size() == 2)
            ergebnis.emplace_back(w[0].toDouble(), w[1].toDouble());
    }
    return ergebnis;
}

class StatischAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
    }
    void messen(const Roehrenfehler &f = {})
    {
        sim.fehlerSetzen(f);
        sim.protokollLeeren();
        h->memMeldungen->clear();
        statischeMessungKlicken();
        h->Timer2Timer();
    }
    QColor farbe(int zeile) const { return h->grdEmission->cellColor(1, zeile); }
};

} // namespace

TEST_F(StatischAmSimulator, EF80GegenDasRoehrengesetz)
{
    messen();
    EXPECT_TRUE(log().contains(QStringLiteral("Autostart"))) << qPrintable(log());
    const std::vector<Befehl> p = sim.protokoll();
    ASSERT_FALSE(p.empty());

    // The vacuum relay goes in before it goes out; the run ends with everything off.
    const std::size_t ein = befehlFinden(p, 36, 1), aus = befehlFinden(p, 36, 0);
    EXPECT_LT(ein, aus) << qPrintable(log());
    EXPECT_LT(aus, p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));

    // The operating point holds until the transconductance step changes G1 for the first
    // time (-1.7 V: converter value 85), then -2.3 V (115).
    const std::size_t niedrig = befehlFinden(p, 13, 85), hoch = befehlFinden(p, 13, 115, niedrig);
    ASSERT_LT(hoch, p.size());
    const Spannungen arbeitspunkt = nachBefehlen(p, niedrig);
    const Spannungen punkt1 = nachBefehlen(p, niedrig + 1), punkt2 = nachBefehlen(p, hoch + 1);
    EXPECT_NEAR(arbeitspunkt.ug1, -2.0, 1e-9);
    EXPECT_NEAR(punkt1.ug1, -1.7, 1e-9);
    const auto strom = gesetz({arbeitspunkt, punkt1, punkt2});
    if (strom.size() != 3)
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    const double s = (strom[1].first - strom[2].first) / (punkt1.ug1 - punkt2.ug1);
    EXPECT_NEAR(TextNachDouble(zelle(1, 3)), strom[0].first, 0.03 * strom[0].first) << qPrintable(zelle(1, 3));
    EXPECT_NEAR(TextNachDouble(zelle(1, 6)), strom[0].second, 0.03 * strom[0].second) << qPrintable(zelle(1, 6));
    EXPECT_NEAR(TextNachDouble(zelle(1, 8)), s, 0.03 * s) << qPrintable(zelle(1, 8));
    // The profile matches the sample table within 5 %.
    EXPECT_NEAR(TextNachDouble(zelle(1, 3)), 10.0, 0.5);
    EXPECT_NEAR(TextNachDouble(zelle(1, 6)), 2.5, 0.125);
    EXPECT_EQ(farbe(4), QColor(164, 254, 73));
    EXPECT_EQ(farbe(20), QColor(164, 254, 73));
}

TEST_F(StatischAmSimulator, SchwacheEmissionGelbDannRot)
{
    Roehrenfehler f;
    f.emissionProzent = 50;
    messen(f);
    EXPECT_EQ(zelle(1, 4), QStringLiteral("50")) << qPrintable(zelle(1, 4));
    EXPECT_EQ(farbe(4), QColor(255, 255, 0));
    f.emissionProzent = 30;
    messen(f);
    EXPECT_EQ(farbe(4), QColor(255, 85, 81)) << qPrintable(zelle(1, 4));
}

TEST_F(StatischAmSimulator, GasGelbDannRot)
{
    Roehrenfehler f;
    f.gasUA = 0.5;
    messen(f);
    EXPECT_EQ(farbe(20), QColor(255, 255, 0)) << qPrintable(zelle(1, 20));
    f.gasUA = 2.0;
    messen(f);
    EXPECT_EQ(farbe(20), QColor(255, 85, 81)) << qPrintable(zelle(1, 20));
}

TEST_F(StatischAmSimulator, EscSchaltetGeregeltAbDannAllesAus)
{
    warten()->chkKeinAutostart->setChecked(true);
    imAufwaermFenster([](TfrmWarten *w) {
        WartenMs(1000);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    messen();
    EXPECT_EQ(logFarbe(QStringLiteral("Test abgebrochen durch Bediener!")), QColor(Qt::red));
    const std::vector<Befehl> p = sim.protokoll();
    // After the warm-up: heater, G2 and anode to 0, the anode relay off, then all off.
    const std::size_t g2 = befehlFinden(p, 14, 0, befehlFinden(p, 19, 1));
    const std::size_t heizung = befehlFinden(p, 11, 0, befehlFinden(p, 16, 1));
    const std::size_t anode = befehlFinden(p, 12, 0, g2);
    const std::size_t relais = befehlFinden(p, 17, 0, anode);
    const std::size_t allesAus = befehlFinden(p, 63, 0, relais);
    EXPECT_LT(heizung, g2);
    EXPECT_LT(allesAus, p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_TRUE(zelle(1, 3).isEmpty());
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(StatischAmSimulator, KurzschlussAnodeG2BeendetDenLauf)
{
    Roehrenfehler f;
    f.kurzschlussAG2 = true;
    messen(f);
    for (const char *zeile : {"Fehler: Kurzschluss A-G2 - mögliche Ursachen:", " - falsche Daten, passen nicht zur Röhre",
                              " - defekte Röhre", " - defekt im Gerät"})
        EXPECT_TRUE(log().contains(QString::fromUtf8(zeile))) << zeile;
    EXPECT_EQ(logFarbe(QStringLiteral("Kurzschluss A-G2")), QColor(Qt::red));
    EXPECT_EQ(pruefung().kurzschlussAG2, 1);
    EXPECT_EQ(verbindung().abbruchcode, -3);
    const std::vector<Befehl> p = sim.protokoll();
    // The check: anode at 12 V (converter value 60 in the low range), G2 relay in, and no
    // warm-up window after it.
    EXPECT_LT(befehlFinden(p, 19, 1), p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_FALSE(log().contains(QStringLiteral("Autostart")));
    EXPECT_TRUE(zelle(1, 3).isEmpty());
}

TEST_F(StatischAmSimulator, KathodenschlussMitLeckwiderstand)
{
    geraet().karteVersionG2 = 5.0;
    Roehrenfehler f;
    f.leckKOhm = 765.0;
    messen(f);
    const QString kurz = h->findChild<QPlainTextEdit *>(QStringLiteral("memKurzschlusstest"))->toPlainText();
    EXPECT_TRUE(kurz.contains(QStringLiteral("Ufk: ?, Spannung für Kathodenschlussprüfung: 100V (1):, ")))
        << qPrintable(kurz);
    EXPECT_TRUE(kurz.contains(QStringLiteral("Rfk: 765 KOhm"))) << qPrintable(kurz);
    EXPECT_EQ(pruefung().ergebnisse.kathodenIsolation[1], QStringLiteral("0,1"));
    // Without a leak the isolation is good.
    messen();
    const QString gut = h->findChild<QPlainTextEdit *>(QStringLiteral("memKurzschlusstest"))->toPlainText();
    EXPECT_TRUE(gut.contains(QStringLiteral("0 mA, o.k."))) << qPrintable(gut);
}

// The reach-through step sets the anode through 0 V (the range-change flag of an earlier
// switching is still set) while G2 stays on. With a supply that follows its set value
// within a few milliseconds, the cathode current goes to G2 for that moment: the G2
// current check waits for the anode to come back, and the run goes on to its end. Without
// an anode (the top cap not connected) the G2 current stays, and the check stops the run
// with its list of causes. Echoes come a little late, so the supervision sees the moment.
TEST_F(StatischAmSimulator, AnodenumschaltungBeendetDieMessungNicht)
{
    sim.schnelleVersorgung(true);
    sim.echoVerzoegern(3);
    messen();
    const QString l = log();
    EXPECT_FALSE(l.contains(QStringLiteral("(k32)"))) << qPrintable(l);
    EXPECT_FALSE(l.contains(Meldungstext(992)));
    // The reach-through step ran: the anode went through 0 and back with G2 on.
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t durchgriff = befehlFinden(p, 13, 100, befehlFinden(p, 13, 115));
    ASSERT_LT(durchgriff, p.size());
    const std::size_t null = befehlFinden(p, 12, 0, durchgriff);
    ASSERT_LT(null, p.size());
    EXPECT_GT(nachBefehlen(p, null).ug2, 100.0);
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    // The reach-through and the internal resistance were measured.
    EXPECT_GT(TextNachDouble(zelle(1, Ergebniszeile::kDAnode)), 0.0) << qPrintable(zelle(1, Ergebniszeile::kDAnode));
    EXPECT_GT(TextNachDouble(zelle(1, Ergebniszeile::kRi)), 0.0) << qPrintable(zelle(1, Ergebniszeile::kRi));
    EXPECT_FALSE(l.contains(QStringLiteral("Test abgebrochen"))) << qPrintable(l);

    TesterSimulation::Roehre ohneAnode = TesterSimulation::RoehreNachProfil("EF80");
    ohneAnode.pins.a = 0;
    sim.roehreSetzen(ohneAnode);
    messen();
    EXPECT_TRUE(log().contains(QStringLiteral("(k32)"))) << qPrintable(log());
    EXPECT_TRUE(log().contains(Meldungstext(992)));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}
