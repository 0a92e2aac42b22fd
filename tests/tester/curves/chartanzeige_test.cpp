// Charts that show their data: the main window's current axes grow with a real recording
// (test mode, fast clock), ticks stand on round numbers, no axis text is cut, legends show
// every title whole and apart; the rows of the picker's value table and of the tracer's
// step grids stay above their scroll bars.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tests/tester/curves/kurvenhilfen.h"

#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QValueAxis>

#include <cmath>

namespace {

// True for 1, 2 or 5 times a power of ten.
bool rund(double schritt)
{
    if (!(schritt > 0.0))
        return false;
    const double zehner = std::pow(10.0, std::floor(std::log10(schritt) + 1e-9));
    const double f = schritt / zehner;
    return std::abs(f - 1.0) < 1e-6 || std::abs(f - 2.0) < 1e-6 || std::abs(f - 5.0) < 1e-6;
}

bool vielfaches(double wert, double schritt)
{
    const double q = wert / schritt;
    return std::abs(q - std::round(q)) < 1e-6;
}

void texteSammeln(QGraphicsItem *i, QList<QGraphicsTextItem *> &texte)
{
    if (!i->isVisible())
        return;
    if (auto *t = dynamic_cast<QGraphicsTextItem *>(i))
        texte << t;
    for (QGraphicsItem *k : i->childItems())
        texteSammeln(k, texte);
}

// Lays the chart out as the screen shows it (a bounded number of event passes).
void auslegen(QChartView *v)
{
    for (int i = 0; i < 20 || v->chart()->plotArea().width() < 10; ++i) {
        QCoreApplication::processEvents();
        if (i > 200)
            break;
    }
}

// Every text of the chart's axes and title: none cut with an ellipsis; the numbers left of
// the plot stand on the left axis' round step, those below it on the bottom axis' step.
void achsenPruefen(QChart *c, const char *name)
{
    const QValueAxis *x = ChartAchseX(c);
    const QValueAxis *y = ChartAchseY(c);
    ASSERT_TRUE(x && y) << name;
    EXPECT_TRUE(rund(ChartAchsen::schritt(x))) << name << " " << ChartAchsen::schritt(x);
    EXPECT_TRUE(rund(ChartAchsen::schritt(y))) << name << " " << ChartAchsen::schritt(y);
    const QRectF plot = c->mapRectToScene(c->plotArea());
    QList<QGraphicsTextItem *> texte;
    texteSammeln(c, texte);
    int links = 0, unten = 0;
    for (QGraphicsTextItem *t : texte) {
        const QString s = t->toPlainText();
        EXPECT_FALSE(s.contains(QStringLiteral("...")) || s.contains(QChar(0x2026))) << name << ": " << qPrintable(s);
        bool zahl = false;
        const double wert = s.toDouble(&zahl);
        if (!zahl)
            continue;
        const QRectF r = t->sceneBoundingRect();
        if (r.right() <= plot.left() + 1) {
            ++links;
            EXPECT_TRUE(vielfaches(wert, ChartAchsen::schritt(y))) << name << " left " << qPrintable(s);
            EXPECT_TRUE(wert >= y->min() - 1e-9 && wert <= y->max() + 1e-9) << name << " " << qPrintable(s);
        } else if (r.top() >= plot.bottom() - 1) {
            ++unten;
            EXPECT_TRUE(vielfaches(wert, ChartAchsen::schritt(x))) << name << " bottom " << qPrintable(s);
        }
    }
    EXPECT_GE(links, 2) << name;
    EXPECT_GE(unten, 2) << name;
}

// The entries of a legend: each shows its series' whole title, none overlaps another,
// all lie inside the chart.
void legendePruefen(QChart *c, const char *name, int erwartet)
{
    KurvenLegende *l = KurvenLegende::von(c);
    ASSERT_TRUE(l) << name;
    const auto &e = l->eintraege();
    EXPECT_EQ(e.size(), erwartet) << name;
    const QRectF chart(QPointF(0, 0), c->size());
    for (int i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].zeilen.join(QLatin1Char(' ')), e[i].serie->name().simplified()) << name << " " << i;
        EXPECT_TRUE(chart.contains(e[i].rechteck)) << name << " " << i;
        for (int j = i + 1; j < e.size(); ++j)
            EXPECT_FALSE(e[i].rechteck.intersects(e[j].rechteck)) << name << " " << i << "/" << j;
    }
}

class Chartanzeige : public ProgrammMitRoehre {
protected:
    // The EF80's G1 and output curves recorded through the main window in test mode.
    void aufnehmen()
    {
        laden(QStringLiteral("EF80"));
        testmodus();
        geraet().delayKennlinie = 20;
        h->chkG1->setChecked(true);
        h->chkAG2->setChecked(true);
        auto *knopf = h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
    }
    QChart *chart(const char *name) const
    {
        auto *v = h->pagKennlinien()->findChild<QChartView *>(QLatin1String(name));
        return v ? v->chart() : nullptr;
    }
    // The six curves of system 1's output chart handed to the evaluation window.
    TfrmKennlinienAuswerten *uebergeben()
    {
        TfrmKennlinienAuswerten *a = Auswertefenster();
        a->show();
        imModalenDialog<TfrmKennlinienKopieAuswahl>([](TfrmKennlinienKopieAuswahl *d) {
            d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        h->crtAusgangskennlinieADblClick();
        auslegen(a->crtKennlinie);
        return a;
    }
};

} // namespace

TEST(ChartAchsen, RundeSchritteUndGrenzen)
{
    struct Fall {
        double spanne;
        int teile;
        double schritt;
    };
    const Fall faelle[] = {{5, 5, 1}, {27.3, 5, 10}, {15, 8, 2}, {163, 8, 50}, {0.9, 4, 0.5},
                           {1, 1, 1}, {0.03, 3, 0.01}, {0, 5, 1}, {-20, 4, 5}, {12, 12, 1}};
    for (const Fall &f : faelle)
        EXPECT_DOUBLE_EQ(ChartAchsen::runderSchritt(f.spanne, f.teile), f.schritt) << f.spanne << "/" << f.teile;
    // An axis from 0 grows past a point to the next round number beyond it.
    const std::pair<double, double> wachsen[] = {{5.2, 6}, {27.3, 30}, {10.0, 10}, {0.37, 0.4}, {143, 150}};
    for (const auto &[wert, grenze] : wachsen)
        EXPECT_NEAR(ChartAchsen::wachsenBis(0.0, wert), grenze, 1e-9) << wert;
    // Downwards from the other end: the step of the whole span (7.3 in five: 2).
    EXPECT_NEAR(ChartAchsen::wachsenBis(5.0, -2.3), -4.0, 1e-9);
}

namespace {

int textElemente(QGraphicsItem *i)
{
    int n = dynamic_cast<QGraphicsTextItem *>(i) ? 1 : 0;
    for (QGraphicsItem *k : i->childItems())
        n += textElemente(k);
    return n;
}

} // namespace

// A round-ticked axis whose range grows a lot in one step (the regeneration window's time
// axis from 0..1 to 0..484 as it opens) reaches the chart's axis item with a coarse step
// already: the scene holds a few labels right after the change, not one per tick of the old
// step over the new range; the step it ends on is the one a chart shown at the new range
// has.
TEST(ChartAchsen, GrosserBereichsschrittLegtKeineFeinenTeilstricheAus)
{
    struct Fall {
        const char *name;
        void (*aendern)(QValueAxis *);
        double min, max;
    };
    const Fall faelle[] = {
        {"setMax", [](QValueAxis *a) { a->setMax(484); }, 0, 484},
        {"setMin", [](QValueAxis *a) { a->setMin(-484); }, -484, 1},
        {"setRange", [](QValueAxis *a) { a->setRange(-10, 300); }, -10, 300},
    };
    auto zeigen = [](QChartView &v, double min, double max) {
        auto *serie = new QLineSeries;
        serie->append(0, 0);
        v.chart()->addSeries(serie);
        auto *achse = new QValueAxis;
        achse->setRange(min, max);
        v.chart()->addAxis(achse, Qt::AlignBottom);
        serie->attachAxis(achse);
        ChartAchsen::rundTeilen(v.chart(), achse);
        v.resize(900, 600);
        v.show();
        auslegen(&v);
        return achse;
    };
    for (const Fall &f : faelle) {
        QChartView vorher, gleich;
        QValueAxis *achse = zeigen(vorher, 0, 1);
        const int texteVorher = textElemente(vorher.chart());
        // The old step over the new range: thousands of ticks.
        ASSERT_LE(ChartAchsen::schritt(achse), 0.2) << f.name;
        f.aendern(achse);
        EXPECT_LT(textElemente(vorher.chart()), texteVorher + 40) << f.name;
        QValueAxis *vergleich = zeigen(gleich, f.min, f.max);
        EXPECT_DOUBLE_EQ(ChartAchsen::schritt(achse), ChartAchsen::schritt(vergleich)) << f.name;
        EXPECT_DOUBLE_EQ(achse->tickInterval(), ChartAchsen::schritt(vergleich)) << f.name;
    }
}

// The meters show 10-28 mA during "Kennlinien" on the EF80: the current axes of the input
// and output charts grow past their 5 mA with the points, to round numbers, and hold every
// point; at the design size no axis text is cut and every tick is round.
TEST_F(Chartanzeige, StromachsenWachsenMitDerAufnahme)
{
    for (const char *name : {"crtEingangskennlinieA", "crtAusgangskennlinieA"})
        ASSERT_EQ(ChartAchseY(chart(name))->max(), 5.0) << name;
    aufnehmen();
    for (const char *name : {"crtEingangskennlinieA", "crtAusgangskennlinieA"}) {
        QChart *c = chart(name);
        const QValueAxis *y = ChartAchseY(c);
        double groesster = 0.0;
        for (QAbstractSeries *s : c->series())
            for (const QPointF &p : qobject_cast<QLineSeries *>(s)->points()) {
                groesster = std::max(groesster, p.y());
                EXPECT_LE(p.y(), y->max()) << name;
                EXPECT_GE(p.y(), y->min()) << name;
            }
        EXPECT_GT(groesster, 5.0) << name;
        EXPECT_GT(y->max(), 5.0) << name;
        // Not more than one round step above the largest point.
        EXPECT_LT(y->max() - groesster, ChartAchsen::runderSchritt(groesster, 5)) << name;
        EXPECT_TRUE(vielfaches(y->max(), ChartAchsen::runderSchritt(groesster, 5))) << name << " " << y->max();
    }

    h->resize(1034, 752);
    h->show();
    h->PageControl1->setCurrentWidget(h->PageControl1->findChild<QWidget *>(QStringLiteral("tabKennlinien")));
    for (int s = 0; s < 3; ++s) {
        h->pagKennlinien()->setCurrentIndex(s);
        for (QChartView *v : {h->kennlinienCharts()[s], h->kennlinienCharts()[3 + s]}) {
            auslegen(v);
            achsenPruefen(v->chart(), qPrintable(v->objectName()));
        }
    }
    // The legends over the plots: the three anode-current curves, whole.
    legendePruefen(chart("crtEingangskennlinieA"), "crtEingangskennlinieA", 3);
    legendePruefen(chart("crtAusgangskennlinieA"), "crtAusgangskennlinieA", 3);
    const QRectF plot = chart("crtAusgangskennlinieA")->plotArea();
    EXPECT_GE(KurvenLegende::von(chart("crtAusgangskennlinieA"))->flaeche().top(), plot.top() - 1);
}

// Six curves in the evaluation window: the legend names each one whole and apart, in rows
// above the plot; the axes' ticks are round, nothing is cut. A click on an entry opens
// the legend dialog.
TEST_F(Chartanzeige, AuswertungZeigtJedeKurveMitGanzemNamen)
{
    aufnehmen();
    TfrmKennlinienAuswerten *a = uebergeben();
    QStringList titel;
    for (int i = 0; i < 6; ++i)
        titel << a->modell.serien[i].titel;
    ASSERT_EQ(titel.size(), 6);
    ASSERT_EQ(QSet<QString>(titel.begin(), titel.end()).size(), 6) << qPrintable(titel.join(QLatin1Char('|')));
    QChart *c = a->chart;
    legendePruefen(c, "crtKennlinie", 6);
    KurvenLegende *l = KurvenLegende::von(c);
    QStringList gezeigt;
    for (const KurvenLegende::Eintrag &e : l->eintraege())
        gezeigt << e.zeilen.join(QLatin1Char(' '));
    EXPECT_EQ(gezeigt, titel);
    EXPECT_LE(l->flaeche().bottom(), c->plotArea().top());
    achsenPruefen(c, "crtKennlinie");

    // Cleared: no entry, and the plot takes the room back.
    const double obenMitLegende = c->plotArea().top();
    a->btnLoeschenClick();
    auslegen(a->crtKennlinie);
    EXPECT_TRUE(l->eintraege().isEmpty());
    EXPECT_LT(c->plotArea().top(), obenMitLegende);
}

TEST_F(Chartanzeige, KlickAufDieLegendeOeffnetIhrenDialog)
{
    aufnehmen();
    TfrmKennlinienAuswerten *a = uebergeben();
    KurvenLegende *l = KurvenLegende::von(a->chart);
    ASSERT_FALSE(l->eintraege().isEmpty());
    bool geoeffnet = false;
    imModalenDialog<QDialog>([&geoeffnet](QDialog *d) {
        geoeffnet = d->objectName() == QLatin1String("TfrmKennlinienauswertenChangeLegend");
        d->reject();
    });
    const QPointF mitte = l->eintraege().first().rechteck.center();
    const QPoint wo = a->crtKennlinie->mapFromScene(a->chart->mapToScene(mitte));
    QTest::mouseClick(a->crtKennlinie->viewport(), Qt::LeftButton, {}, wo);
    EXPECT_TRUE(geoeffnet);
}

// The distortion chart's percent axis: steps of 1 % at least, fewer where the chart has
// no room, no label cut.
TEST_F(Chartanzeige, KlirrfaktorAchseMitRundenSchritten)
{
    laden(QStringLiteral("EF80"));
    TfrmKennlinienAuswerten *a = Auswertefenster();
    a->show();
    a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabKlirrfaktor")));
    auto *v = a->findChild<QChartView *>(QStringLiteral("crtKlirrfaktor"));
    ASSERT_TRUE(v);
    auto *prozent = qobject_cast<QValueAxis *>(v->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(prozent);
    for (const double hoechster : {1.0, 7.0, 23.0}) {
        prozent->setRange(0.0, hoechster);
        auslegen(v);
        const double s = ChartAchsen::schritt(prozent);
        EXPECT_GE(s, 1.0) << hoechster;
        EXPECT_TRUE(rund(s)) << s;
        // Room for the labels: two and a half text heights each.
        EXPECT_LE(hoechster / s, v->chart()->plotArea().height() / 20.0 + 1) << hoechster;
        QList<QGraphicsTextItem *> texte;
        texteSammeln(v->chart(), texte);
        for (QGraphicsTextItem *t : texte)
            EXPECT_FALSE(t->toPlainText().contains(QStringLiteral("..."))) << qPrintable(t->toPlainText());
    }
}

// The picker's current row and every step row of the curve tracer lie whole above their
// horizontal scroll bars.
TEST_F(Chartanzeige, ZeilenNichtHinterDenRollbalken)
{
    laden(QStringLiteral("EF80"));
    TfrmKennlinienAuswerten *a = Auswertefenster();
    a->show();
    a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabCurveTrace")));
    auto ganz = [](GridWidget *g) {
        QCoreApplication::processEvents();
        const QModelIndex letzte = g->model()->index(g->rowCount() - 1, 0);
        const QRect zeile = g->visualRect(letzte);
        EXPECT_TRUE(g->viewport()->rect().contains(zeile))
            << qPrintable(g->objectName()) << " row " << zeile.top() << ".." << zeile.bottom() << " viewport "
            << g->viewport()->height();
    };
    for (const char *name : {"grdUg1", "grdUa", "grdUg2", "grdUg3", "grdUh"}) {
        auto *g = a->findChild<GridWidget *>(QLatin1String(name));
        ASSERT_TRUE(g) << name;
        ganz(g);
    }
    // The Ua steps are more than the grid shows: the bar is there, the row above it.
    a->rbnUaSteps->click();
    auto *ua = a->findChild<GridWidget *>(QStringLiteral("grdUa"));
    ASSERT_GT(ua->colCount(), 4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ua->horizontalScrollBar()->isVisible());
    ganz(ua);
    bool gesehen = false;
    imModalenDialog<TfrmKennlinienauswahl>([&](TfrmKennlinienauswahl *d) {
        ganz(d->grdWertetabelle);
        gesehen = true;
        d->reject();
    });
    a->btnHinzufuegenClick();
    EXPECT_TRUE(gesehen);
}
