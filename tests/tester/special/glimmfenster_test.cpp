// The glow-stabiliser and Z-diode testers against the simulated tester: presets, the
// runs of both stabiliser modes and of the Z-diode, their limits (200 points, abort in
// the main window, the missing converter resolution) and the measured-data loader's
// refill of the stabiliser window.
#include "platform/zeigerinstrument.h"
#include "tester/curves/kurvensatz.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmValdrixZDiode.h"
#include "tester/special/glimmlauf.h"
#include "tester/special/glimmpruefung.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/support/testhilfen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

using TesterSimulation::Befehl;
using TesterSimulation::Roehre;

namespace {

class GlimmAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        ZwoelfBitKartenWieSimulator();
        // The anode follows its set value at once: the search sees each step.
        sim.anodeZeitkonstanteSetzen(0.0);
    }
    TfrmValdrixStabi *stabi() const
    {
        return qobject_cast<TfrmValdrixStabi *>(FensterVon(QStringLiteral("TfrmValdrixStabi")));
    }
    TfrmValdrixZDiode *zdiode() const
    {
        return qobject_cast<TfrmValdrixZDiode *>(FensterVon(QStringLiteral("TfrmValdrixZDiode")));
    }
    // The stabiliser window as the batch run drives it: opened by its launcher (not modal),
    // the run called directly.
    TfrmValdrixStabi *stabiOeffnen()
    {
        pruefung().stapelStabi = 1;
        h->btnStabiClick();
        TfrmValdrixStabi *s = stabi();
        EXPECT_TRUE(s && s->isVisible());
        return s;
    }
    std::vector<Befehl> befehle() const { return sim.protokoll(); }
    int zeilen(const GlimmFenster *f) const
    {
        int n = 0;
        for (int z = 1; z < f->grdMesswerte->rowCount(); ++z)
            if (!f->grdMesswerte->cell(0, z).isEmpty())
                ++n;
        return n;
    }
};

// numpy's straight line through (x, y): slope and intercept.
std::pair<double, double> gerade(const QList<QPointF> &punkte)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    QStringList xs, ys;
    for (const QPointF &p : punkte) {
        xs << QString::number(p.x(), 'g', 12);
        ys << QString::number(p.y(), 'g', 12);
    }
    QProcess py;
    py.start(python, {QStringLiteral("-c"),
                      QStringLiteral("import numpy as np; a, b = np.polyfit([%1], [%2], 1); print(a, b)")
                          .arg(xs.join(QLatin1Char(',')), ys.join(QLatin1Char(',')))});
    if (!py.waitForFinished(TestHilfen::kHaengtMs) || py.exitCode() != 0)
        return {0.0, 0.0};
    const QList<QByteArray> w = py.readAllStandardOutput().trimmed().split(' ');
    return w.size() == 2 ? std::pair{w[0].toDouble(), w[1].toDouble()} : std::pair{0.0, 0.0};
}

} // namespace

TEST_F(GlimmAmSimulator, StabiPresetsFromTheTubeDataAndTheRemark)
{
    einsetzen(QStringLiteral("0A2"));
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    // Ua max 185 V, UA 150 V, IA 15 mA, IK max 30 mA: 100 V / 30 mA = 3333 Ohm, 1500 chosen.
    EXPECT_EQ(s->edterrechneterVorwiderstand->text(), QStringLiteral("3333,33333333333"));
    EXPECT_EQ(s->cboVorwiderstand->currentText(), QStringLiteral("1500"));
    EXPECT_EQ(s->edtWattVorwiderstand->text(), QStringLiteral("0,82"));
    // A typed resistor of 0 shows no power.
    s->cboVorwiderstand->setEditText(QStringLiteral("0"));
    EXPECT_EQ(s->edtWattVorwiderstand->text(), QStringLiteral("0"));
    // The G3 meter shows "Ustab" up to 600 V while the window is open, "Spannung" after.
    auto *g3 = h->findChild<ZeigerInstrument *>(QStringLiteral("vrmGitterspannungG3"));
    ASSERT_NE(g3, nullptr);
    EXPECT_EQ(g3->caption(), QStringLiteral("Ustab"));
    EXPECT_DOUBLE_EQ(g3->maxValue(), 600.0);
    s->close();
    EXPECT_EQ(befehle().back(), (Befehl{63, 0}));
    EXPECT_EQ(g3->caption(), Meldungstext(51));
}

TEST_F(GlimmAmSimulator, StabiMode2FindsIgnitionAndTheBurningLine)
{
    einsetzen(QStringLiteral("0A2"));
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    s->cboVorwiderstand->setEditText(QStringLiteral("4700"));
    sim.protokollLeeren();
    s->btnMessenClick();

    EXPECT_TRUE(log().contains(QStringLiteral("Stabitest - mode 2"))) << qPrintable(log());
    const double zuend = TextNachDouble(s->edtUzuend->text());
    EXPECT_NEAR(zuend, 170.0, 0.15) << qPrintable(log());
    const QString faden = h->findChild<QPlainTextEdit *>(QStringLiteral("memFadentest"))->toPlainText();
    EXPECT_TRUE(faden.contains(QStringLiteral("Stabi gezündet bei: ") + s->edtUzuend->text() + QStringLiteral(" V")))
        << qPrintable(faden);
    // The tube's anode pins went to the G3 rail, the resistor between 9 (anode card) and 10.
    const std::vector<Befehl> p = befehle();
    EXPECT_LT(befehlFinden(p, 1, 4), p.size());
    EXPECT_LT(befehlFinden(p, 2, 2), p.size());
    EXPECT_LT(befehlFinden(p, 10, 4), p.size());
    EXPECT_LT(befehlFinden(p, 9, 32), p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));

    // The A curve of system 1: burning voltage 150 V, 150 Ohm.
    Kurvensatz &ks = kurvensatz();
    QList<QPointF> punkte;
    for (int j = 0; j < Kurven::kPunkte; ++j)
        if (ks.iaWert(Kurven::kA, 1, 1, j) > 0.0)
            punkte.append({ks.iaWert(Kurven::kA, 1, 1, j), ks.uWert(Kurven::kA, 1, 1, j)});
    ASSERT_GE(punkte.size(), 5) << qPrintable(log());
    const auto [steigung, achse] = gerade(punkte);
    EXPECT_NEAR(steigung * 1000.0, 150.0, 15.0);
    EXPECT_NEAR(achse, 150.0, 1.0);
    // Curve 2 holds the supply side without current; the chart shows curve 1.
    EXPECT_DOUBLE_EQ(ks.iaWert(Kurven::kA, 1, 2, 0), Kurven::kLeer);
    EXPECT_GT(ks.uWert(Kurven::kA, 1, 2, 0), ks.uWert(Kurven::kA, 1, 1, 0));
    ASSERT_NE(ks.serienIa[1][Kurven::kA][1], nullptr);
    EXPECT_EQ(ks.serienIa[1][Kurven::kA][1]->anzahl(), punkte.size());
    // Results: the best point nearest 15 mA, the ignition voltage, the resistor.
    const int beste = Glimm::BesterPunkt(*s->grdMesswerte, 15.0);
    EXPECT_EQ(s->grdMesswerte->cellColor(2, beste), QColor(Qt::green));
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Stabi"));
    EXPECT_NEAR(TextNachDouble(zelle(1, 3)), 15.0, 3.0);
    EXPECT_EQ(zelle(1, 13), QStringLiteral("4700"));
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
}

TEST_F(GlimmAmSimulator, StabiMode1MeasuresTheResistorAtTwoVoltages)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionA = 5.0;
    g.karteVersionG3 = 5.0;
    einsetzen(QStringLiteral("0A2"));
    Roehre r = sim.roehre();
    r.glimm.vorwiderstandOhm = 2000.0;
    sim.roehreSetzen(r);
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    sim.protokollLeeren();
    s->btnMessenClick();

    EXPECT_TRUE(log().contains(QStringLiteral("Stabitest - mode 1"))) << qPrintable(log());
    // 8-bit anode: 100 V is value 83, 150 V value 125; both before the wiring of the tube.
    const std::vector<Befehl> p = befehle();
    const std::size_t verdrahtung = befehlFinden(p, 10, 4);
    ASSERT_LT(verdrahtung, p.size());
    EXPECT_LT(befehlFinden(p, 12, 83), verdrahtung);
    EXPECT_LT(befehlFinden(p, 12, 125), verdrahtung);
    EXPECT_GT(befehlFinden(p, 12, 167), verdrahtung); // not at 200 V
    EXPECT_NEAR(s->vorwiderstandText(), 2000.0, 20.0);
    EXPECT_GT(TextNachDouble(s->edtUzuend->text()), 169.0);
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
}

TEST_F(GlimmAmSimulator, StabiTableStopsAt200Points)
{
    einsetzen(QStringLiteral("0A2"));
    // A stabiliser that never goes out and rises by 47 kOhm, stepped by 0.8 V: more than
    // 200 points would fit below the anode maximum.
    sim.roehreSetzen(TesterSimulation::StabiModell(170.0, 150.0, 47000.0, -1.0, 4700.0));
    geraet().delayMittel = 20;
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    s->cboVorwiderstand->setEditText(QStringLiteral("4700"));
    s->edtMaxAnzahlMessungen->setText(QStringLiteral("200"));
    s->btnMessenClick();
    EXPECT_EQ(zeilen(s), Glimm::kMaxPunkte) << qPrintable(log());
    EXPECT_EQ(s->lauf().zeile, Glimm::kMaxPunkte);
    EXPECT_EQ(befehle().back(), (Befehl{63, 0}));
}

TEST_F(GlimmAmSimulator, StabiDownRampEndsAtZeroVolt)
{
    einsetzen(QStringLiteral("0A2"));
    // Burning at 0 V and never out: the current stays while the supply goes down.
    sim.roehreSetzen(TesterSimulation::StabiModell(170.0, 0.0, 150.0, -1.0, 4700.0));
    geraet().delayMittel = 20;
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    s->cboVorwiderstand->setEditText(QStringLiteral("4700"));
    sim.protokollLeeren();
    s->btnMessenClick();
    // The supply went down to 0 V and no further (170 V in steps of 11.8 V).
    EXPECT_TRUE(log().contains(QStringLiteral("A-Karte eingeschaltet: 0 V"))) << qPrintable(log());
    EXPECT_FALSE(log().contains(QStringLiteral("A-Karte eingeschaltet: -")));
    EXPECT_GE(roehre().ua, 0.0);
    EXPECT_EQ(befehle().back(), (Befehl{63, 0}));
}

TEST_F(GlimmAmSimulator, EscInTheMainWindowEndsTheRampWithinAStep)
{
    einsetzen(QStringLiteral("0A2"));
    sim.roehreSetzen(TesterSimulation::StabiModell(170.0, 150.0, 150.0, -1.0, 4700.0));
    geraet().delayMittel = 20;
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    s->cboVorwiderstand->setEditText(QStringLiteral("4700"));
    s->edtMaxAnzahlMessungen->setText(QStringLiteral("1000"));
    int zeileBeiEsc = -1;
    QTimer wache;
    wache.setInterval(0);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (zeileBeiEsc < 0 && s->lauf().zeile >= 5) {
            zeileBeiEsc = s->lauf().zeile;
            h->FormKeyDown(Qt::Key_Escape);
        }
    });
    wache.start();
    s->btnMessenClick();
    wache.stop();
    ASSERT_GE(zeileBeiEsc, 5);
    EXPECT_LE(s->lauf().zeile, zeileBeiEsc + 1);
    EXPECT_TRUE(log().contains(Meldungstext(126))) << qPrintable(log());
    EXPECT_EQ(befehle().back(), (Befehl{63, 0}));
}

TEST_F(GlimmAmSimulator, MissingAnodeResolutionRefusesTheRun)
{
    einsetzen(QStringLiteral("0A2"));
    geraet().bereichA.aufl = 0.0;
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    sim.protokollLeeren();
    s->btnMessenClick();
    EXPECT_TRUE(log().contains(QStringLiteral("Auflösung der Anodenkarte fehlt")));
    EXPECT_TRUE(befehle().empty());
    EXPECT_TRUE(s->btnMessen->isEnabled());
}

TEST_F(GlimmAmSimulator, ZDiodeRecordsTheBreakdownCurve)
{
    Roehre r = TesterSimulation::ZDiodeModell(10.0, 2.0, 470.0);
    einsetzen(QStringLiteral("1N4740A"));
    sim.roehreSetzen(r);
    TfrmValdrixZDiode *z = zdiode();
    ASSERT_NE(z, nullptr);
    imModalenDialog<TfrmValdrixZDiode>([&](TfrmValdrixZDiode *d) {
        // 1 W at 10 V: 100, 10 and 55 mA, 470 Ohm, 4.7 W.
        EXPECT_EQ(d->edtZ_Imax->text(), QStringLiteral("100,0"));
        EXPECT_EQ(d->edtZ_Imin->text(), QStringLiteral("10,0"));
        EXPECT_EQ(d->edtZ_Imittel->text(), QStringLiteral("55,0"));
        EXPECT_EQ(d->cboVorwiderstand->currentText(), QStringLiteral("470"));
        EXPECT_EQ(d->edtWattVorwiderstand->text(), QStringLiteral("4,7"));
        sim.protokollLeeren();
        d->btnMessen->click();
        d->close();
    });
    h->btnZenerdiodeClick();
    const int n = zeilen(z);
    ASSERT_GE(n, 5) << qPrintable(log());
    // The green row is the one nearest 55 mA.
    int naechste = 1;
    for (int i = 1; i <= n; ++i)
        if (std::abs(TextNachDouble(z->grdMesswerte->cell(2, i)) - 55.0)
            < std::abs(TextNachDouble(z->grdMesswerte->cell(2, naechste)) - 55.0))
            naechste = i;
    EXPECT_EQ(z->grdMesswerte->cellColor(2, naechste), QColor(Qt::green));
    // The diode's voltage from the G3 card: 10 V plus 2 Ohm at its current.
    const double ustab = TextNachDouble(z->grdMesswerte->cell(1, naechste));
    EXPECT_NEAR(ustab, 10.0 + 0.002 * TextNachDouble(z->grdMesswerte->cell(2, naechste)), 0.3);
    const std::vector<Befehl> p = befehle();
    EXPECT_LT(befehlFinden(p, 1, 16), p.size());
    EXPECT_LT(befehlFinden(p, 9, 20), p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
}

// The one-decimal fields show every number rounded to their decimal with the program's
// separator; a value of the tube data keeps decimals of its own but not the noise of a
// computation, and the currents follow from what the fields show.
TEST_F(GlimmAmSimulator, OneDecimalFieldsShowRoundedNumbers)
{
    einsetzen(QStringLiteral("1N4740A"));
    TfrmValdrixZDiode *z = zdiode();
    ASSERT_NE(z, nullptr);
    struct Fall {
        const char *pmax, *ustab;                        // tube data (W, V)
        const char *zeigtPmax, *zeigtUstab, *imax, *imin, *imittel;
    };
    const Fall faelle[] = {
        {"1", "10", "1,0", "10,0", "100,0", "10,0", "55,0"},
        {"0,68", "5,1", "0,68", "5,1", "133,3", "13,3", "73,3"},
        {"0,300000000000001", "3,3", "0,3", "3,3", "90,9", "9,1", "50,0"},
        {"6,8", "0,999999999999999", "6,8", "1,0", "6800,0", "680,0", "3740,0"},
    };
    for (const Fall &f : faelle) {
        h->grdRoehrenDaten->setCell(1, 19, QString::fromLatin1(f.pmax));
        h->grdRoehrenDaten->setCell(1, 23, QString::fromLatin1(f.ustab));
        z->show();
        EXPECT_EQ(z->edtZ_Pmax->text(), QString::fromLatin1(f.zeigtPmax)) << f.pmax;
        EXPECT_EQ(z->edtZ_Ustab->text(), QString::fromLatin1(f.zeigtUstab)) << f.ustab;
        EXPECT_EQ(z->edtZ_Imax->text(), QString::fromLatin1(f.imax)) << f.pmax << " " << f.ustab;
        EXPECT_EQ(z->edtZ_Imin->text(), QString::fromLatin1(f.imin)) << f.pmax << " " << f.ustab;
        EXPECT_EQ(z->edtZ_Imittel->text(), QString::fromLatin1(f.imittel)) << f.pmax << " " << f.ustab;
        z->close();
    }

    // The stabiliser's presets, and its ignition voltage as the measured data bring it.
    einsetzen(QStringLiteral("0A2"));
    h->grdRoehrenDaten->setCell(1, 16, QStringLiteral("184,99999999999"));
    h->grdRoehrenDaten->setCell(1, 18, QStringLiteral("30.000000000001"));
    TfrmValdrixStabi *s = stabiOeffnen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->edtBetriebsspannung->text(), QStringLiteral("185,0"));
    EXPECT_EQ(s->edtStabilisierungsspannung->text(), QStringLiteral("150,0"));
    EXPECT_EQ(s->edtSollstrom->text(), QStringLiteral("15,0"));
    EXPECT_EQ(s->edtMaxStrom->text(), QStringLiteral("30,0"));
    h->grdEmission->setCell(1, 9, QStringLiteral("6799,99999999999"));
    s->MessdatenUebernehmen();
    EXPECT_EQ(s->edtUzuend->text(), QStringLiteral("6800,0"));
    s->close();
}

TEST_F(GlimmAmSimulator, ZDiodeWithoutNominalVoltageEndsAtOnce)
{
    einsetzen(QStringLiteral("1N4740A"));
    h->grdRoehrenDaten->setCell(1, 23, QStringLiteral("0"));
    TfrmValdrixZDiode *z = zdiode();
    ASSERT_NE(z, nullptr);
    z->show();
    EXPECT_EQ(z->edtZ_Imax->text(), QStringLiteral("0,0"));
    sim.protokollLeeren();
    z->btnMessenClick();
    EXPECT_EQ(zeilen(z), 0);
    // Nothing but the wiring and the end: no anode voltage was applied.
    const std::vector<Befehl> p = befehle();
    EXPECT_EQ(befehlFinden(p, 17, 1), p.size());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    z->close();
}

TEST_F(GlimmAmSimulator, ZDiodeNoNumberInTheTubeDataSwitchesNothing)
{
    einsetzen(QStringLiteral("1N4740A"));
    h->grdRoehrenDaten->setCell(1, 19, QStringLiteral("abc"));
    TfrmValdrixZDiode *z = zdiode();
    ASSERT_NE(z, nullptr);
    z->show();
    EXPECT_TRUE(prompter.meldungen().join(QLatin1Char('\n')).contains(QStringLiteral("'abc'")));
    EXPECT_FALSE(z->btnMessen->isEnabled());
    z->close();
}

TEST_F(GlimmAmSimulator, StaticIgnitionReachesNoAnodeOnRail5)
{
    // The type "Stabi" puts the anode on rail 5, where the stabiliser tester's resistor
    // node is (its run ignites the 0A2 above). The static path wires the socket by the
    // same table but not the resistor jacks 9 and 10: the anode sits on the G3 rail, which
    // no supply feeds, and the ignition ends at Ua max without current. (The sample type
    // allows neither the static test nor curves without it.)
    einsetzen(QStringLiteral("0A2"));
    h->GridToGlobalExecute();
    h->RowInGridSuchenExecute();
    EXPECT_EQ(h->findChild<GridWidget *>(QStringLiteral("grdTest"))->cell(Testspalte::kEmission, roehre().systemartZeile),
              QStringLiteral("nein"));
    sim.protokollLeeren();
    h->SockelBelegungSchaltenExecute();
    std::vector<Befehl> p = befehle();
    EXPECT_LT(befehlFinden(p, 1, 4), p.size());
    EXPECT_EQ(befehlFinden(p, 9, 32), p.size());
    roehre().ua = 160.0;
    h->StabiZuendenExecute();
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kStabiNichtGezuendet) << qPrintable(log());
    EXPECT_TRUE(log().contains(Meldungstext(257)));
    MidiSenden(63, 0);
}

TEST_F(GlimmAmSimulator, ZDiodeNeedsAG3CardOfVersion6)
{
    einsetzen(QStringLiteral("1N4740A"));
    geraet().karteVersionG3 = 5.0;
    TfrmValdrixZDiode *z = zdiode();
    ASSERT_NE(z, nullptr);
    z->show();
    sim.protokollLeeren();
    z->btnMessenClick();
    EXPECT_EQ(prompter.meldungen().value(0), Meldungstext(562));
    EXPECT_TRUE(befehle().empty());
    // With the card, but no resolution of the 16-bit anode card: no step, no run.
    geraet().karteVersionG3 = 9.5;
    geraet().bereichA.aufl = 0.0;
    z->btnMessenClick();
    EXPECT_TRUE(log().contains(QStringLiteral("Auflösung der Anodenkarte fehlt")));
    EXPECT_TRUE(befehle().empty());
    z->close();
}
