// The curve recording in test mode through the main window: the sample EF80 with G1 and
// output curves, its planned sweeps, stored points and chart series against an
// independent python computation of the test-mode simulation; smoothing; the operator's
// STOP; and the refusals before anything is switched on.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/ueberwachung.h"
#include "common/texthilfen.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/tester/curves/kurvenhilfen.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

namespace {

// The sequence shared by these tests is to load a tube, switch to test mode, tick the curve boxes
// and click, then read the stored points and the log. A curve's place in the store is kind,
// system, curve and point. Kind 0 is the G1 sweep and kind 1 the output sweep; systems and curves
// count from 1, points from 0 to 40.
class KennlinienTestmodus : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        // This is set after the base SetUp so that nothing done there can replace it.
        geraet().delayKennlinie = 20;
    }
    // The button is found by its object name. A fatal assertion in a helper ends only the helper,
    // so if the button were missing the calling test would be marked as failed but would still run
    // on to its next checks.
    void kennlinienKlicken()
    {
        auto *knopf = h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
    }
    QLineSeries *serie(const QString &name) const { return KurvenSerieVon(h, name); }
    // The column comes first: zahl(1, 47) is row 47 of the first tube column, converted from the
    // text the grid shows.
    double zahl(int spalte, int zeile) const { return TextNachDouble(h->grdRoehrenDaten->cell(spalte, zeile)); }
    // The points a curve's series must hold: those whose current is above 0.
    static QList<QPointF> gezeichnet(int art, int system, int kurve, bool g2)
    {
        // The expected list is built from the stored points in ascending order, because the
        // comparison with a chart series depends on the order and number of the points as well as
        // their values.
        Kurvensatz &k = kurvensatz();
        QList<QPointF> p;
        for (int i = 0; i < 41; ++i) {
            const double strom = g2 ? k.ig2Wert(art, system, kurve, i) : k.iaWert(art, system, kurve, i);
            const double u = k.uWert(art, system, kurve, i);
            // Kind 0 keeps its negative grid voltages as x. Kind 1 clamps x at 0, so a stored -0.3
            // V would have to be drawn at 0.
            if (strom > 0.0)
                p.append(QPointF(art == 0 ? u : std::max(0.0, u), strom));
        }
        return p;
    }
};

} // namespace

// The plan is checked first, then the stored currents, then the charts, since each stage builds on
// the one before: the simulation is fed with planned voltages and the expected chart points come
// from the stored ones.
TEST_F(KennlinienTestmodus, EF80EingangsUndAusgangskennlinienWieDieSimulation)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    kennlinienKlicken();

    Kurvensatz &k = kurvensatz();
    EXPECT_TRUE(log().contains(QStringLiteral("S y s t e m :  1 - Pentode"))) << qPrintable(log());
    EXPECT_TRUE(log().contains(QStringLiteral("Kennlinien aufnehmen:")));
    EXPECT_FALSE(log().contains(QStringLiteral("S y s t e m :  2")));

    // The planned rows: the G1 sweep from row 39 to row 50, the output sweep from 0 to the
    // last curve's end.
    const auto g1 = KurvenPython(QStringLiteral("g1plan"), {zahl(1, 47), zahl(1, 50)});
    const auto aus = KurvenPython(QStringLiteral("ausgangplan"), {0.0, zahl(1, 60)});
    // An empty answer from the python helper means it could not compute, so the test is skipped
    // here rather than failed. The later call needs no such gate, as the helper has answered by
    // then.
    if (g1.empty() || aus.empty())
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    // geplant has no curve index: the three curves of one kind share a single planned row of 41
    // voltages.
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(k.geplant(0, 1, i), g1[i][0]) << i;
        EXPECT_EQ(k.geplant(1, 1, i), aus[i][0]) << i;
    }

    // Every stored point against the test-mode simulation at the voltages the sweep applied.
    // Points at one set voltage keep the current measured at the last of them.
    struct Punkt {
        // Entry i remembers which stored point belongs to row i of the simulation's answer, so
        // this list and the input must grow together.
        int art, kurve, punkt;
    };
    QList<Punkt> punkte;
    // The seven leading numbers are given once for the whole call. Every point then adds three
    // more, so 200 points make 607 numbers.
    QList<double> eingabe = {zahl(1, 27), zahl(1, 28), zahl(1, 23), zahl(1, 24), zahl(1, 25), 1, 1};
    for (int art = 0; art <= 1; ++art)
        for (int c = 1; c <= 3; ++c)
            for (int p = 0; p < 41; ++p) {
                // A point that was not recorded has nothing to compare and must add neither
                // numbers nor an entry.
                if (k.iaWert(art, 1, c, p) == Kurven::kLeer)
                    continue;
                // Looks ahead for the last point of a run with the same stored voltage. If points
                // 5, 6 and 7 share one voltage, all three are compared with the current at the
                // planned voltage of point 7. Points at exactly 0 V are not grouped and keep their
                // own planned value; the limit of 40 keeps the look-ahead inside the curve.
                int letzter = p;
                while (letzter < 40 && k.uWert(art, 1, c, letzter + 1) == k.uWert(art, 1, c, p) && k.uWert(art, 1, c, p) != 0.0)
                    ++letzter;
                const double soll = k.geplant(art, 1, letzter);
                // The swept voltage stands second in the triple for the G1 sweep and first for the
                // output sweep. The two fixed voltages come from rows that move by 4 per curve:
                // curve 2 uses rows 42 and 44 for the G1 sweep, 57 and 58 for the output sweep.
                if (art == 0)
                    eingabe << zahl(1, 34 + 4 * c) << soll << zahl(1, 36 + 4 * c);
                else
                    eingabe << soll << zahl(1, 49 + 4 * c) << zahl(1, 50 + 4 * c);
                punkte.append({art, c, p});
            }
    // Two kinds, three curves and 41 points give at most 246 entries. Without this bound a
    // recording that stored almost nothing would pass the loop below.
    ASSERT_GT(punkte.size(), 200);
    const auto sim = KurvenPython(QStringLiteral("testmodus"), eingabe);
    // This must be fatal, because the loop indexes the answer by the position in punkte.
    ASSERT_EQ(sim.size(), static_cast<std::size_t>(punkte.size()));
    for (int i = 0; i < punkte.size(); ++i) {
        const Punkt &p = punkte[i];
        EXPECT_EQ(k.iaWert(p.art, 1, p.kurve, p.punkt), sim[i][0]) << p.art << "/" << p.kurve << "/" << p.punkt;
        EXPECT_EQ(k.ig2Wert(p.art, 1, p.kurve, p.punkt), sim[i][1]) << p.art << "/" << p.kurve << "/" << p.punkt;
    }

    // Each series holds exactly the points whose current is above 0.
    for (int art = 0; art <= 1; ++art)
        for (int c = 1; c <= 3; ++c) {
            // The name functions take the system first and the kind second, whereas the curve
            // store and gezeichnet take the kind first.
            const QString ia = KennlinienSerie(1, art, c), ig2 = KennlinienSerieG2(1, art, c);
            ASSERT_TRUE(serie(ia) && serie(ig2));
            // QPointF compares with a small tolerance, so this pins the count and order of the
            // points and their values up to rounding. The exact currents were checked above.
            EXPECT_EQ(serie(ia)->points(), gezeichnet(art, 1, c, false)) << qPrintable(ia);
            EXPECT_EQ(serie(ig2)->points(), gezeichnet(art, 1, c, true)) << qPrintable(ig2);
        }
    EXPECT_EQ(serie(QStringLiteral("LineSeriesAEing1"))->name(), QStringLiteral("UA=170V, UG2=170V"));
    EXPECT_EQ(serie(QStringLiteral("LineSeriesAAusg2"))->name(), QStringLiteral("UG1=-2V, UG2=170V"));
    // Chart 0 holds the G1 sweep of system 1 and chart 3 its output sweep.
    EXPECT_EQ(ChartTitelZeile(h->kennlinienCharts()[0]->chart(), 1), QStringLiteral("UG1/IA (System 1)"));
    EXPECT_EQ(ChartTitelZeile(h->kennlinienCharts()[3]->chart(), 1), QStringLiteral("UA/IA (System 1)"));

    // The run ends switched off and unlocked, with measured data to store.
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
    EXPECT_EQ(ueberwachung().messungLaeuft, 0);
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_FALSE(h->btnStop->isVisible());
    EXPECT_EQ(ueberwachung().iaProzentFreigabe, 1);
}

// Smoothing joins points 1 to 40 in ten groups of four. The whole group is measured at one voltage
// and keeps a single current.
TEST_F(KennlinienTestmodus, GlaettenHaeltJeGruppeDenZuletztGemessenenStrom)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    geraet().kennlinieGlaettenUnter = 20.0; // the EF80's 10 mA are below
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    h->chkNurEineKennlinie->setChecked(true);
    kennlinienKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("kleiner erwarteter maximaler Anodenstrom - Kennlinie glätten ")))
        << qPrintable(log());
    Kurvensatz &k = kurvensatz();
    QList<double> eingabe = {zahl(1, 27), zahl(1, 28), zahl(1, 23), zahl(1, 24), zahl(1, 25), 1, 1};
    // Asks for the last point of each group, 4, 8, ... 40, which become answers 0 to 9. Point 0 is
    // appended afterwards and becomes answer 10, hence the eleven rows expected below.
    for (int g = 1; g <= 10; ++g)
        eingabe << zahl(1, 38) << k.geplant(0, 1, 4 * g) << zahl(1, 40);
    eingabe << zahl(1, 38) << k.geplant(0, 1, 0) << zahl(1, 40);
    const auto sim = KurvenPython(QStringLiteral("testmodus"), eingabe);
    if (sim.empty())
        GTEST_SKIP() << "python3-numpy is needed (scripts/setup.sh installs it)";
    ASSERT_EQ(sim.size(), 11u);
    // Points 1-4, 5-8, ..., 37-40 share one voltage and the current measured last there.
    for (int g = 1; g <= 10; ++g)
        for (int p = 4 * g - 3; p <= 4 * g; ++p) {
            // Group 3, for example, covers points 9 to 12, which must all carry the planned and
            // stored voltage of point 12 and the current of answer 2.
            EXPECT_EQ(k.geplant(0, 1, p), k.geplant(0, 1, 4 * g)) << p;
            EXPECT_EQ(k.uWert(0, 1, 1, p), k.uWert(0, 1, 1, 4 * g)) << p;
            EXPECT_EQ(k.iaWert(0, 1, 1, p), sim[g - 1][0]) << p;
        }
    // Point 0 keeps its own.
    EXPECT_EQ(k.iaWert(0, 1, 1, 0), sim[10][0]);
    // Shows that point 0 is outside the first group; were the two voltages equal, the check of its
    // own current would prove little.
    EXPECT_NE(k.geplant(0, 1, 0), k.geplant(0, 1, 1));
    EXPECT_EQ(serie(QStringLiteral("LineSeriesAEing1"))->points(), gezeichnet(0, 1, 1, false));
    // Only curve 1 with "1 ".
    EXPECT_EQ(k.iaWert(0, 1, 2, 40), Kurven::kLeer);
}

// Both refusals must leave the keys unlocked, so that the operator can go on working. The first
// concerns the hardware, the second the permissions in the type table.
TEST_F(KennlinienTestmodus, AbweisungenVorDemEinschalten)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    h->chkG1->setChecked(true);
    // A cathode-resistor type needs a 16-bit G1 card.
    h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Triode G1 Rk"));
    kennlinienKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("Hardware < V9: Messung bei Röhrenart 'Rk' nicht möglich")));
    EXPECT_EQ(logFarbe(QStringLiteral("Hardware < V9")), QColor(Qt::red));
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_FALSE(warten()->isVisible());

    // A single system whose type allows no curve: nothing is switched on.
    h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Pentode"));
    auto *test = h->findChild<GridWidget *>(QStringLiteral("grdTest"));
    roehre().systemart = QStringLiteral("Pentode");
    // The type is put in before the search, and systemartZeile is used only after it, so that the
    // cells changed below are in the row of this type.
    h->RowInGridSuchenExecute();
    for (int spalte : {7, 8, 9})
        test->setCell(spalte, roehre().systemartZeile, QStringLiteral("nein"));
    // Clears the first refusal from the log, so that the checks below see only what the second
    // attempt wrote.
    h->memMeldungen->clear();
    bool aufgewaermt = false;
    // The handler merely records that the warm-up window appeared. The flag staying false is the
    // proof that the run ended before warming up.
    imAufwaermFenster([&](TfrmWarten *) { aufgewaermt = true; });
    kennlinienKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("System: 1 - Pentode - Kennlinie nicht erlaubt."))) << qPrintable(log());
    EXPECT_EQ(logFarbe(QStringLiteral("Kennlinie nicht erlaubt.")), QColor(Qt::red));
    EXPECT_FALSE(aufgewaermt);
    EXPECT_FALSE(log().contains(QStringLiteral("S y s t e m :")));
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
}

// The EZ80 has two diode systems. The first run has no output curves ticked, the second has them
// ticked but leaves system 2 unmarked, and so the reason given for system 2 changes.
TEST_F(KennlinienTestmodus, NichtMarkiertUndDiodeOhneAusgangskennlinien)
{
    laden(QStringLiteral("EZ80"));
    testmodus();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    h->findChild<QCheckBox *>(QStringLiteral("chkSystemB"))->setChecked(false);
    kennlinienKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("System: 1 - Diode - nicht getestet, da Kennlinie 'Ua' nicht markiert")))
        << qPrintable(log());
    // System 2 is unticked as well, yet the missing 'Ua' mark is the reason reported, so that
    // check ranks before the one for the system's own box.
    EXPECT_TRUE(log().contains(QStringLiteral("System: 2 - Diode - nicht getestet, da Kennlinie 'Ua' nicht markiert")));
    // With output curves the unmarked system is named as such; a diode records one curve.
    h->memMeldungen->clear();
    h->chkAG2->setChecked(true);
    kennlinienKlicken();
    EXPECT_TRUE(log().contains(QStringLiteral("System: 2 - nicht getestet, da nicht markiert"))) << qPrintable(log());
    EXPECT_TRUE(log().contains(QStringLiteral("S y s t e m :  1 - Diode")));
    Kurvensatz &k = kurvensatz();
    // Point 40 is the last of a curve, so a current there shows that the sweep ran to its end.
    EXPECT_GT(k.iaWert(1, 1, 1, 40), 0.0);
    EXPECT_EQ(k.iaWert(1, 1, 2, 40), Kurven::kLeer);
    EXPECT_EQ(k.iaWert(1, 2, 1, 40), Kurven::kLeer);
}

TEST_F(KennlinienTestmodus, AbbruchImAufwaermfensterBehaeltFruehereSysteme)
{
    laden(QStringLiteral("ECC83"));
    testmodus();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(false);
    h->chkNurEineKennlinie->setChecked(true);
    // With autostart off the warm-up window waits for the test's click or key.
    warten()->chkKeinAutostart->setChecked(true);
    int fenster = 0;
    // System 1 starts from the window; system 2's warm-up is cancelled.
    imAufwaermFenster([&](TfrmWarten *w) {
        ++fenster;
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        // Arming for the second window is queued for the event loop, so it happens after this
        // handler has returned. The counter is captured by reference and outlives both handlers
        // because the click below returns only when the run is over.
        QTimer::singleShot(0, h, [&] {
            imAufwaermFenster([&](TfrmWarten *zweites) {
                ++fenster;
                QTest::keyClick(zweites, Qt::Key_Escape);
            });
        });
    });
    kennlinienKlicken();
    EXPECT_EQ(fenster, 2);
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!"))) << qPrintable(log());
    Kurvensatz &k = kurvensatz();
    // System 1 was recorded to its last point before the cancel and keeps its data, while system 2
    // has nothing stored.
    EXPECT_GT(k.iaWert(0, 1, 1, 40), 0.0);
    EXPECT_EQ(k.iaWert(0, 2, 1, 40), Kurven::kLeer);
    EXPECT_EQ(pruefung().messdatenVorhanden, 1);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
}

TEST_F(KennlinienTestmodus, WechselstromheizungSimuliertMitVersatz)
{
    geraet().wechselstromheizung = 1;
    laden(QStringLiteral("300B"));
    testmodus();
    const double versatz = zahl(1, 65);
    // With an offset of 0 the shifted and the unshifted voltages would be the same and the checks
    // below would show nothing.
    ASSERT_GT(versatz, 0.0);
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    h->chkNurEineKennlinie->setChecked(true);
    kennlinienKlicken();
    const QString d = ZahlAllgemein(versatz) + QStringLiteral(" V");
    EXPECT_TRUE(log().contains(QStringLiteral("AC Simulation: Erhöhe Anodenspannung um ") + d)) << qPrintable(log());
    EXPECT_TRUE(log().contains(QStringLiteral("AC Simulation: Erhöhe G1-Spannung um ") + d));
    EXPECT_FALSE(log().contains(QStringLiteral("AC Simulation: Erhöhe G2-Spannung")));
    Kurvensatz &k = kurvensatz();
    EXPECT_EQ(k.acSimulation, 1);
    // The charts show the voltages less the offset; output curves start at 0 V.
    const QList<QPointF> g1 = serie(QStringLiteral("LineSeriesAEing1"))->points();
    const QList<QPointF> a = serie(QStringLiteral("LineSeriesAAusg1"))->points();
    ASSERT_FALSE(g1.isEmpty());
    ASSERT_FALSE(a.isEmpty());
    // The series leaves out points without current, so its index and the point index differ. Both
    // are walked from the end, and i moves only when a point has current: if point 39 had none,
    // the last entry would belong to point 40 and the one before it to point 38.
    for (int p = 40, i = g1.size() - 1; i >= 0 && p >= 0; --p)
        if (k.iaWert(0, 1, 1, p) > 0.0) {
            EXPECT_DOUBLE_EQ(g1[i].x(), k.uWert(0, 1, 1, p) - versatz) << p;
            --i;
        }
    EXPECT_DOUBLE_EQ(a.last().x(), k.uWert(1, 1, 1, 40) - versatz);
    for (const QPointF &pt : a)
        EXPECT_GE(pt.x(), 0.0);
}
