// The main window's curve charts and the output-curve kind dialog: the six charts with
// their 36 series, the clear actions, the titles and axis captions from the tube data
// (leaving the current system as it was), the voltage-axis track bars, the legend over
// the plot, the double-clicks, and TfrmAG2Kennl with "UA/UG2-Kennlinien".
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/curves/TfrmAG2Kennl.h"
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tests/tester/curves/kurvenhilfen.h"
#include "tests/support/testhilfen.h"

#include <QLabel>
#include <QLegend>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

namespace {

class KennlinienFenster : public ProgrammMitRoehre {
protected:
    QChart *chart(const char *name) const
    {
        auto *v = h->pagKennlinien()->findChild<QChartView *>(QString::fromLatin1(name));
        return v ? v->chart() : nullptr;
    }
    static QPair<double, double> x(QChart *c) { return {ChartAchseX(c)->min(), ChartAchseX(c)->max()}; }
    static QPair<double, double> y(QChart *c) { return {ChartAchseY(c)->min(), ChartAchseY(c)->max()}; }
    QSlider *trk(const char *name) const { return h->pagKennlinien()->findChild<QSlider *>(QString::fromLatin1(name)); }
    // A click on a radio button's indicator (the button is wider than its text).
    static void klicken(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Runs aktion on the kind dialog once it is shown modally.
    void imDialog(const std::function<void(TfrmAG2Kennl *)> &aktion)
    {
        imModalenDialog<TfrmAG2Kennl>(aktion);
    }
};

} // namespace

TEST_F(KennlinienFenster, SechsChartsMitIhrenSerien)
{
    QTabWidget *pag = h->pagKennlinien();
    ASSERT_TRUE(pag);
    ASSERT_EQ(pag->count(), 3);
    const char *buchstabe[3] = {"A", "B", "C"};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(pag->widget(s)->objectName(), QStringLiteral("tabSystem") + QLatin1String(buchstabe[s]));
        EXPECT_EQ(pag->tabText(s), QStringLiteral("System %1").arg(s + 1));
        QSlider *t = trk(QStringLiteral("trkSystem%1").arg(QLatin1String(buchstabe[s])).toLatin1());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->minimum(), 1);
        EXPECT_EQ(t->orientation(), Qt::Horizontal);
        for (const char *art : {"Eing", "Ausg"}) {
            QChart *c = chart(QStringLiteral("crt%1skennlinie%2")
                                  .arg(QLatin1String(art[0] == 'E' ? "Eingang" : "Ausgang"), QLatin1String(buchstabe[s]))
                                  .toLatin1());
            ASSERT_TRUE(c) << art << s;
            EXPECT_EQ(c->series().size(), 6);
            EXPECT_EQ(ChartAchseX(c)->titleText(), art[0] == 'E' ? QStringLiteral("UG1[V]") : QStringLiteral("UA(G2)  [V]"));
            for (int k = 1; k <= 3; ++k) {
                const QString ia = QStringLiteral("LineSeries%1%2%3").arg(QLatin1String(buchstabe[s]), QLatin1String(art)).arg(k);
                const QString g2 = QStringLiteral("LineSeriesG2%1%2%3").arg(QLatin1String(buchstabe[s]), QLatin1String(art)).arg(k);
                QLineSeries *a = KurvenSerieVon(h, ia), *b = KurvenSerieVon(h, g2);
                ASSERT_TRUE(a && b) << qPrintable(ia);
                EXPECT_TRUE(c->series().contains(a) && c->series().contains(b));
                const QColor farben[3] = {Qt::red, Qt::blue, QColor(0, 255, 0)};
                EXPECT_EQ(a->color(), farben[k - 1]);
                EXPECT_EQ(b->pen().style(), Qt::DotLine);
                // The screen-grid series stay out of the legend.
                ASSERT_TRUE(KurvenLegende::von(c));
                EXPECT_TRUE(KurvenLegende::von(c)->zeigt(a));
                EXPECT_FALSE(KurvenLegende::von(c)->zeigt(b));
            }
        }
    }
    EXPECT_EQ(KurvenSerieVon(h, QStringLiteral("LineSeriesG2CEing2"))->name(), QStringLiteral("G2 150V"));
    EXPECT_EQ(KurvenSerieVon(h, QStringLiteral("LineSeriesBAusg3"))->name(), QStringLiteral("-15V"));
    // The series tables of the curve set point at them: A and G2 curves share the output chart.
    Kurvensatz &k = kurvensatz();
    k.serienIa[2][Kurven::kG2][3]->punktHinzufuegen(10, 1, Kurven::kFarbeGruen);
    EXPECT_EQ(KurvenSerieVon(h, QStringLiteral("LineSeriesBAusg3"))->count(), 1);
    EXPECT_EQ(KurvenSerieVon(h, QStringLiteral("LineSeriesBAusg3"))->color(), QColor(0, 128, 0));
    EXPECT_EQ(k.serienIg2[1][Kurven::kG1][2], k.serienIg2[1][Kurven::kG1][2]);
    k.serienIg2[1][Kurven::kG1][2]->titelSetzen(QStringLiteral("x"));
    EXPECT_EQ(KurvenSerieVon(h, QStringLiteral("LineSeriesG2AEing2"))->name(), QStringLiteral("x"));
    EXPECT_EQ(h->grdt()->colCount(), 45);
    EXPECT_FALSE(h->grdt()->isVisibleTo(h));
}

TEST_F(KennlinienFenster, LoeschenLeertTabellenSerienUndAchsen)
{
    Kurvensatz &k = kurvensatz();
    for (int i = 0; i < Kurven::kWerte; ++i)
        k.ia[i] = k.ig2[i] = k.u[i] = 3.0;
    for (QChartView *v : h->kennlinienCharts()) {
        ChartTitelZeileSetzen(v->chart(), 1, QStringLiteral("alt"));
        ChartAchseX(v->chart())->setRange(-20, 400);
        ChartAchseY(v->chart())->setRange(0, 40);
        for (QAbstractSeries *s : v->chart()->series()) {
            static_cast<QLineSeries *>(s)->append(1, 2);
            s->setName(QStringLiteral("t"));
        }
    }
    h->KennliniendatenEingangLoeschenExecute();
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 41; ++p) {
                ASSERT_EQ(k.iaWert(0, s, c, p), -99.0);
                ASSERT_EQ(k.ig2Wert(0, s, c, p), -99.0);
                ASSERT_EQ(k.uWert(0, s, c, p), 0.0);
                ASSERT_EQ(k.iaWert(1, s, c, p), 3.0); // the output curves stay
            }
    for (int i = 0; i < 3; ++i) {
        QChart *e = h->kennlinienCharts()[i]->chart(), *a = h->kennlinienCharts()[3 + i]->chart();
        EXPECT_EQ(ChartTitelZeile(e, 1), QStringLiteral("-"));
        EXPECT_EQ(ChartTitelZeile(a, 1), QStringLiteral("alt"));
        EXPECT_EQ(x(e), qMakePair(-5.0, 0.0));
        EXPECT_EQ(y(e), qMakePair(0.0, 5.0));
        EXPECT_EQ(x(a), qMakePair(-20.0, 400.0));
        for (QAbstractSeries *s : e->series()) {
            EXPECT_EQ(static_cast<QLineSeries *>(s)->count(), 0);
            // The anode-current series get one blank, the G2 series keep their titles.
            EXPECT_EQ(s->name(), s->objectName().startsWith(QLatin1String("LineSeriesG2")) ? QStringLiteral("t")
                                                                                            : QStringLiteral(" "));
        }
        for (QAbstractSeries *s : a->series())
            EXPECT_EQ(static_cast<QLineSeries *>(s)->count(), 1);
    }
    h->KennliniendatenAusgangLoeschenExecute();
    for (int i = 0; i < 3; ++i) {
        QChart *a = h->kennlinienCharts()[3 + i]->chart();
        EXPECT_EQ(x(a), qMakePair(0.0, 300.0));
        EXPECT_EQ(y(a), qMakePair(0.0, 5.0));
        EXPECT_EQ(ChartTitelZeile(a, 1), QStringLiteral("-"));
    }
    EXPECT_EQ(k.iaWert(2, 3, 3, 40), -99.0);
    EXPECT_EQ(k.uWert(1, 1, 2, 7), 0.0);
}

TEST_F(KennlinienFenster, TitelAusDenRoehrendatenUndDasAktuelleSystemBleibt)
{
    laden(QStringLiteral("ECC83"));
    RoehrenDaten &r = roehre();
    r.aktuellesSystem = 2;
    h->GridToGlobalExecute();
    h->grdRoehrenDaten->setCell(2, 23, QStringLiteral("200"));
    h->grdRoehrenDaten->setCell(1, 51, QStringLiteral("UG2/IA"));
    r.externG2Spannung = 50.0;
    r.systemart = QStringLiteral("Triode");
    h->KennlinienLegendeExecute();
    EXPECT_EQ(ChartTitelZeile(chart("crtEingangskennlinieA"), 1), QStringLiteral("UG1/IA (System 1)"));
    EXPECT_EQ(ChartTitelZeile(chart("crtEingangskennlinieB"), 1), QStringLiteral("UG1/IA (System 2)"));
    EXPECT_EQ(ChartTitelZeile(chart("crtAusgangskennlinieA"), 1), QStringLiteral("UG2/IA (System 1)"));
    EXPECT_EQ(ChartAchseX(chart("crtAusgangskennlinieA"))->titleText(), QStringLiteral("UG2[V] +extern: 50V"));
    EXPECT_EQ(ChartTitelZeile(chart("crtAusgangskennlinieB"), 1), QStringLiteral("UA/IA (System 2)"));
    EXPECT_EQ(ChartAchseX(chart("crtAusgangskennlinieB"))->titleText(), QStringLiteral("UA[V]"));
    // The current system as it was, with its own data taken again.
    EXPECT_EQ(r.aktuellesSystem, 2);
    EXPECT_EQ(r.systemart, QStringLiteral("Triode"));
    EXPECT_EQ(r.ua, 200.0);

    // Triode/ultralinear and an unknown kind; system 2's G2 axis never shows the external part.
    h->grdRoehrenDaten->setCell(1, 51, QStringLiteral("UA+UG2/IA"));
    h->grdRoehrenDaten->setCell(2, 51, QString());
    ChartAchseX(chart("crtAusgangskennlinieB"))->setTitleText(QStringLiteral("alt"));
    h->KennlinienLegendeExecute();
    EXPECT_EQ(ChartTitelZeile(chart("crtAusgangskennlinieA"), 1), QStringLiteral("UA+UG2/IA (System 1)"));
    EXPECT_EQ(ChartAchseX(chart("crtAusgangskennlinieA"))->titleText(), QStringLiteral("UA+UG2[V]"));
    EXPECT_EQ(ChartAchseX(chart("crtAusgangskennlinieB"))->titleText(), QStringLiteral("alt"));
    EXPECT_EQ(ChartTitelZeile(chart("crtAusgangskennlinieB"), 1), QStringLiteral("UA/IA (System 2)"));

    // A tube with one system renews pair 1 only; no external G2: "UG2[V]" alone.
    laden(QStringLiteral("EF80"));
    r.externG2Spannung = 0.0;
    h->grdRoehrenDaten->setCell(1, 51, QStringLiteral("UG2/IA"));
    h->KennlinienLegendeExecute();
    EXPECT_EQ(ChartAchseX(chart("crtAusgangskennlinieA"))->titleText(), QStringLiteral("UG2[V]"));
    EXPECT_EQ(ChartTitelZeile(chart("crtEingangskennlinieB"), 1), QStringLiteral("UG1/IA (System 2)"));
}

TEST_F(KennlinienFenster, SpannungsachseUndSchieberegler)
{
    laden(QStringLiteral("EF80"));
    ASSERT_EQ(roehre().trackMaximum, 50);
    EXPECT_EQ(trk("trkSystemA")->maximum(), 50);
    h->ChartXAchseEingangskennlinienBeschriftenExecute();
    ASSERT_EQ(h->grdRoehrenDaten->cell(1, 39), QStringLiteral("-6"));
    EXPECT_EQ(trk("trkSystemA")->value(), 45);
    EXPECT_EQ(ChartAchseX(chart("crtEingangskennlinieA"))->min(), -6.0);
    // Position 1 with a G1 card below 9 and limit 50: -50 V.
    trk("trkSystemA")->setValue(1);
    EXPECT_EQ(ChartAchseX(chart("crtEingangskennlinieA"))->min(), -50.0);
    // With a 16-bit G1 card the offset is its maximum + 1.
    geraet().karteVersionG1 = 9.5;
    geraet().bereichG1.umaxHi = 100.0;
    trk("trkSystemB")->setMaximum(100);
    trk("trkSystemB")->setValue(80);
    EXPECT_EQ(ChartAchseX(chart("crtEingangskennlinieB"))->min(), -21.0);
}

TEST_F(KennlinienFenster, LegendeUeberDerZeichenflaecheUndDoppelklick)
{
    h->resize(1280, 1024);
    h->show();
    h->PageControl1->setCurrentWidget(h->PageControl1->findChild<QWidget *>(QStringLiteral("tabKennlinien")));
    QChartView *v = h->pagKennlinien()->findChild<QChartView *>(QStringLiteral("crtAusgangskennlinieA"));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return v->chart()->plotArea().width() > 10; }));
    QCoreApplication::processEvents();
    // Wide enough for its titles: the entries start 41 pixels right of the plot's left edge.
    const KurvenLegende *l = KurvenLegende::von(v->chart());
    ASSERT_TRUE(l && !l->eintraege().isEmpty());
    EXPECT_DOUBLE_EQ(l->flaeche().left(), v->chart()->plotArea().left() + 41);
    EXPECT_DOUBLE_EQ(l->flaeche().top(), v->chart()->plotArea().top());
    // A double-click hands the chart's curves over: the copy selection opens for the
    // output curves of system 1.
    bool gezeigt = false;
    imModalenDialog<TfrmKennlinienKopieAuswahl>([&gezeigt](TfrmKennlinienKopieAuswahl *d) {
        gezeigt = d->labSystem->text() == QLatin1String("1");
        d->btnAbbrechenClick();
    });
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->viewport()->rect().center());
    EXPECT_TRUE(gezeigt);
    h->hide();
}

TEST_F(KennlinienFenster, KennlinienartDialog)
{
    laden(QStringLiteral("EF80"));
    GridWidget *g = h->grdRoehrenDaten;
    auto *d = qobject_cast<TfrmAG2Kennl *>(FensterVon(QStringLiteral("TfrmAG2Kennl")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->size(), QSize(568, 237));
    EXPECT_EQ(d->rbnTriodemode->text(), QStringLiteral("Triode/Ultralinear Ua && UG2/IA"));

    // A type that allows G2 curves only: rbnA is disabled but still the one checked for
    // "UA/IA", and closing the window writes "UA/IA" back.
    g->setCell(1, 1, QStringLiteral("Pentode G2"));
    g->setCell(1, 51, QStringLiteral("UA/IA"));
    bool aGesperrt = false, aGewaehlt = false;
    imDialog([&](TfrmAG2Kennl *dlg) {
        aGesperrt = !dlg->rbnA->isEnabled();
        aGewaehlt = dlg->rbnA->isChecked();
        klicken(dlg->rbnA); // disabled: nothing happens
        EXPECT_TRUE(dlg->isVisible());
        dlg->close();
    });
    h->grdRoehrenDatenClickCell(51, 1);
    EXPECT_TRUE(aGesperrt);
    EXPECT_TRUE(aGewaehlt);
    EXPECT_EQ(g->cell(1, 51), QStringLiteral("UA/IA"));

    // Any other text opens with triode/ultralinear checked; a click on an allowed kind
    // chooses it and closes.
    g->setCell(1, 51, QStringLiteral("xyz"));
    bool triode = false;
    imDialog([&](TfrmAG2Kennl *dlg) {
        triode = dlg->rbnTriodemode->isChecked() && !dlg->rbnA->isChecked() && !dlg->rbnG2->isChecked();
        klicken(dlg->rbnG2);
    });
    h->grdRoehrenDatenClickCell(51, 1);
    EXPECT_TRUE(triode);
    EXPECT_EQ(g->cell(1, 51), QStringLiteral("UG2/IA"));

    // "UA/UG2-Kennlinien" takes the system of the tab shown and retitles the charts.
    laden(QStringLiteral("ECC83"));
    h->pagKennlinien()->setCurrentIndex(1);
    g->setCell(2, 51, QStringLiteral("xyz"));
    bool g2Gesperrt = false;
    imDialog([&](TfrmAG2Kennl *dlg) {
        g2Gesperrt = !dlg->rbnG2->isEnabled() && !dlg->rbnTriodemode->isEnabled() && dlg->rbnA->isEnabled();
        klicken(dlg->rbnA);
    });
    h->findChild<QPushButton *>(QStringLiteral("btnUaUg2Kennlinien"))->click();
    EXPECT_TRUE(g2Gesperrt);
    EXPECT_EQ(g->cell(2, 51), QStringLiteral("UA/IA"));
    EXPECT_EQ(ChartTitelZeile(chart("crtAusgangskennlinieB"), 1), QStringLiteral("UA/IA (System 2)"));
}
