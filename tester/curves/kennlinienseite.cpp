/*
 * Builds the three system tabs with their charts, lets the curve set draw into the chart series,
 * and puts the charts back to their start state. The parts meet through object names: the page
 * builder names each series, and the lookup by name finds it again for drawing and for clearing.
 * Drawing goes through KennlinienChartSerie, which looks up its line series on first use and
 * widens the vertical axis as points arrive. User input leaves the page only through the callbacks
 * handed to the builder.
 */
#include "tester/curves/kennlinienseite.h"

#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/versorgungskarte.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/roehrenlogik.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QSlider>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ---- The series the curve set draws into -------------------------------------------------

KennlinienChartSerie::KennlinienChartSerie(std::function<QLineSeries *()> finden) : m_finden(std::move(finden)) {}

KennlinienChartSerie::~KennlinienChartSerie()
{
    // The curve set must not keep a series that is gone.
    Kurvensatz &k = kurvensatz();
    // The same object can stand in a table and also be the current series, so the tables and the
    // two current pointers are cleared separately.
    for (auto *tabelle : {&k.serienIa, &k.serienIg2})
        for (auto &s : *tabelle)
            for (auto &a : s)
                for (KurvenSerie *&c : a)
                    if (c == this)
                        c = nullptr;
    if (k.serieIa == this)
        k.serieIa = nullptr;
    if (k.serieIg2 == this)
        k.serieIg2 = nullptr;
}

// The QPointer turns null when the chart's series is destroyed, so the next call searches again
// instead of using a dangling pointer. The other methods use the result without a check, so
// m_finden has to deliver a series.
QLineSeries *KennlinienChartSerie::serie() const
{
    if (!m_serie)
        m_serie = m_finden();
    return m_serie;
}

void KennlinienChartSerie::titelSetzen(const QString &titel)
{
    if (serie()->name() != titel)
        serie()->setName(titel);
}

QString KennlinienChartSerie::titel() const
{
    return serie()->name();
}

void KennlinienChartSerie::punktHinzufuegen(double x, double y, int farbe)
{
    // A negative farbe keeps the colour the series has. The colour belongs to the whole series, so
    // a new one also recolours the points already drawn.
    if (farbe >= 0) {
        const QColor c = FarbwertNachFarbe(farbe);
        if (serie()->color() != c)
            serie()->setColor(c);
    }
    serie()->append(x, y);
    strecken(y);
}

void KennlinienChartSerie::punkteErsetzen(const QList<QPointF> &punkte)
{
    // The points are exchanged in one step rather than appended singly; the axis is then widened
    // for each of them, as punktHinzufuegen does for one.
    serie()->replace(punkte);
    for (const QPointF &p : punkte)
        strecken(p.y());
}

void KennlinienChartSerie::leeren()
{
    serie()->clear();
}

int KennlinienChartSerie::anzahl() const
{
    return serie()->count();
}

QPointF KennlinienChartSerie::punkt(int i) const
{
    return serie()->at(i);
}

void KennlinienChartSerie::strecken(double y)
{
    // The vertical axis the series is drawn against (the chart owns the series, not as
    // its QObject parent: the axis is found through the attachment).
    QValueAxis *achse = nullptr;
    for (QAbstractAxis *a : serie()->attachedAxes())
        if (a->orientation() == Qt::Vertical) {
            achse = qobject_cast<QValueAxis *>(a);
            break;
        }
    // An infinite value would pass one of the comparisons below and end up in the axis limit.
    if (!achse || !std::isfinite(y))
        return;
    // The axis is only widened here, never narrowed: on an axis from 0 to 5, a y of 3 changes
    // nothing, while 7 sets a new maximum from wachsenBis(0, 7). The first argument is the
    // opposite end, which stays where it is.
    if (y > achse->max())
        achse->setMax(ChartAchsen::wachsenBis(achse->min(), y));
    if (y < achse->min())
        achse->setMin(ChartAchsen::wachsenBis(achse->max(), y));
}

// Returns the first match in chart order, and null if no series has the name or the match is not a
// line series.
QLineSeries *KennlinienSerieIn(const QList<QChartView *> &charts, const QString &name)
{
    for (QChartView *v : charts)
        for (QAbstractSeries *s : v->chart()->series())
            if (s->objectName() == name)
                return qobject_cast<QLineSeries *>(s);
    return nullptr;
}

// ---- The system tabs ---------------------------------------------------------------------

namespace {

// A chart view that reports a double-click.
class KennlinienChartView : public QChartView {
public:
    using QChartView::QChartView;
    std::function<void()> doppelklick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // The base class handles the event first; the callback then runs for the left button only,
        // and an unset callback is skipped.
        QChartView::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton && doppelklick)
            doppelklick();
    }
};

const char kBuchstabe[3] = {'A', 'B', 'C'};
constexpr int kLegendeVersatz = 41;

} // namespace

// The tab widget belongs to eltern and the pages to the tab widget, so the returned struct holds
// plain pointers that are valid only as long as those widgets live. The callbacks are copied into
// the connections, so the caller's aktionen need not outlive the call.
KennlinienReiter KennlinienReiterBauen(QWidget *eltern, const KennlinienReiterAktionen &aktionen)
{
    KennlinienReiter r;
    auto *pag = new QTabWidget(eltern);
    pag->setObjectName(QStringLiteral("pagKennlinien"));
    QList<QChartView *> eingang, ausgang;
    QFont schrift(QStringLiteral("Arial"), 8);
    const QPen gitter(QColor(192, 192, 192), 1, Qt::DotLine);
    const QColor farben[3] = {Qt::red, Qt::blue, QColor(0, 255, 0)};
    const char *const eingangsTitel[3] = {"250V", "150V", "100V"};
    const char *const ausgangsTitel[3] = {"-5V", "-10V", "-15V"};
    for (int s = 0; s < 3; ++s) {
        auto *seite = new QWidget;
        seite->setObjectName(QStringLiteral("tabSystem") + QLatin1Char(kBuchstabe[s]));
        auto *sl = new QVBoxLayout(seite);
        sl->setContentsMargins(1, 1, 1, 1);
        auto *charts = new QHBoxLayout;
        for (int e = 0; e < 2; ++e) {
            const bool istEingang = e == 0;
            auto *c = new QChart;
            c->setBackgroundBrush(Qt::white);
            c->setBackgroundRoundness(0);
            c->setMargins(QMargins(0, 0, istEingang ? 0 : 2, 0));
            c->setTitleFont(schrift);
            ChartTitelZeileSetzen(c, 0, QString());
            ChartTitelZeileSetzen(c, 1, QStringLiteral("-"));
            auto *x = new QValueAxis;
            x->setTitleText(istEingang ? QStringLiteral("UG1[V]") : QStringLiteral("UA(G2)  [V]"));
            auto *y = new QValueAxis;
            y->setTitleText(istEingang ? QStringLiteral("IA [mA]") : QString());
            if (istEingang)
                x->setRange(-5, 0);
            else
                x->setRange(0, 300);
            y->setRange(0, 5);
            for (QValueAxis *a : {x, y}) {
                a->setTitleFont(schrift);
                a->setLabelsFont(schrift);
                a->setGridLinePen(gitter);
            }
            if (istEingang)
                y->setGridLinePen(QPen(QColor(192, 192, 192), 1, Qt::DashDotDotLine));
            c->addAxis(x, Qt::AlignBottom);
            c->addAxis(y, Qt::AlignLeft);
            // Series names and callbacks count systems from 1 and use 0 for input and 1 for
            // output. KennlinienChartsLeeren forms its names with the same numbers, so both places
            // must change together.
            const int system = s + 1;
            const int art = istEingang ? 0 : 1;
            QList<QLineSeries *> g2Serien;
            for (int k = 1; k <= 3; ++k) {
                auto *ia = new QLineSeries;
                ia->setObjectName(KennlinienSerie(system, art, k));
                ia->setName(QLatin1String(istEingang ? eingangsTitel[k - 1] : ausgangsTitel[k - 1]));
                ia->setColor(farben[k - 1]);
                // A series must be in the chart before an axis can be attached to it, and the axes
                // were added above for the same reason. The attachment is also how strecken finds
                // the vertical axis.
                c->addSeries(ia);
                ia->attachAxis(x);
                ia->attachAxis(y);
            }
            for (int k = 1; k <= 3; ++k) {
                auto *g2 = new QLineSeries;
                g2->setObjectName(KennlinienSerieG2(system, art, k));
                if (istEingang && system == 3)
                    g2->setName(QStringLiteral("G2 ") + QLatin1String(eingangsTitel[k - 1]));
                QPen stift(istEingang ? QColor(0, 255, 0) : QColor(0, 128, 0));
                stift.setStyle(Qt::DotLine);
                g2->setPen(stift);
                c->addSeries(g2);
                g2->attachAxis(x);
                g2->attachAxis(y);
                g2Serien.append(g2);
            }
            for (QValueAxis *a : {x, y})
                ChartAchsen::rundTeilen(c, a);
            // The legend lies over the plot area, at its left, without a frame; the
            // screen-grid curves have no entry.
            c->legend()->setFont(schrift);
            auto *legende = new KurvenLegende(c, KurvenLegende::Lage::ImPlotLinks, kLegendeVersatz);
            for (QLineSeries *g2 : g2Serien)
                legende->serieZeigen(g2, false);
            // The signal comes from c itself, so the captured pointer is valid whenever this runs;
            // with eltern as context the connection ends when eltern is destroyed.
            QObject::connect(c, &QChart::plotAreaChanged, eltern, [f = aktionen.legendeAnordnen, c] {
                if (f)
                    f(c);
            });

            auto *v = new KennlinienChartView(c, seite);
            v->setObjectName((istEingang ? QStringLiteral("crtEingangskennlinie") : QStringLiteral("crtAusgangskennlinie"))
                             + QLatin1Char(kBuchstabe[s]));
            v->setRenderHint(QPainter::Antialiasing);
            v->setMinimumSize(120, 100);
            v->setRubberBand(QChartView::NoRubberBand);
            v->doppelklick = [f = aktionen.doppelklick, istEingang, system] {
                if (f)
                    f(istEingang, system);
            };
            charts->addWidget(v);
            (istEingang ? eingang : ausgang).append(v);
        }
        sl->addLayout(charts, 1);
        auto *trk = new QSlider(Qt::Horizontal, seite);
        trk->setObjectName(QStringLiteral("trkSystem") + QLatin1Char(kBuchstabe[s]));
        trk->setRange(1, 50);
        trk->setValue(1);
        trk->setMaximumWidth(300);
        // Connected only after the range and the start value are set, so building the page does
        // not call trackGeaendert.
        QObject::connect(trk, &QSlider::valueChanged, eltern, [f = aktionen.trackGeaendert, system = s + 1] {
            if (f)
                f(system);
        });
        sl->addWidget(trk);
        r.trackbars.append(trk);
        pag->addTab(seite, QStringLiteral("System %1").arg(s + 1));
    }
    // The inputs of all systems come first, then the outputs. KennlinienChartsLeeren computes its
    // index from this order: the output chart of system 2 is 3 + 2 - 1 = 4.
    r.charts = eingang + ausgang;
    r.reiter = pag;
    return r;
}

void KennlinienChartsLeeren(const QList<QChartView *> &charts, bool eingang)
{
    const int art = eingang ? 0 : 1;
    for (int s = 1; s <= 3; ++s) {
        for (int c = 1; c <= 3; ++c) {
            if (QLineSeries *ia = KennlinienSerieIn(charts, KennlinienSerie(s, art, c))) {
                ia->clear();
                ia->setName(QStringLiteral(" "));
            }
            if (QLineSeries *g2 = KennlinienSerieIn(charts, KennlinienSerieG2(s, art, c)))
                g2->clear();
        }
        // The series above are found by name and are cleared even with a shorter list; the titles
        // and axes are reached by index and need all six charts.
        if (charts.size() < 6)
            continue;
        QChart *chart = charts[(eingang ? 0 : 3) + s - 1]->chart();
        ChartTitelZeileSetzen(chart, 1, QStringLiteral("-"));
        // The axes are used unchecked, so the charts must carry a value axis in both directions,
        // as KennlinienReiterBauen gives them.
        QValueAxis *x = ChartAchseX(chart);
        QValueAxis *y = ChartAchseY(chart);
        if (eingang) {
            x->setMin(-5);
            x->setMax(0);
        } else {
            // Raising the upper end to 1000 first keeps it above the new lower end of 0, whatever
            // range was set before; 300 is the final value.
            x->setMax(1000);
            x->setMin(0);
            x->setMax(300);
        }
        // Takes back the growth that strecken caused while curves were drawn.
        y->setMin(0);
        y->setMax(5);
    }
}

// The offset is one above the largest voltage because the track bars start at 1. With a umaxHi of
// 50 the offset is 51, so track value 1 belongs to -50 V and 50 to -1 V. Cards that are not 12-bit
// take the maximum from the loaded tube, so there the offset changes with the tube.
double KennlinienTrackOffset()
{
    const GeraeteEinstellungen &g = geraet();
    return Versorgungskarte::IstZwoelfBit(g.karteVersionG1) ? g.bereichG1.umaxHi + 1.0 : roehre().trackMaximum + 1.0;
}
