/*
 * Holds a chart with three anode-current and three screen-grid-current series on shared axes,
 * fills it from the curve set and renders it to a bitmap. KennlinieUebertragenExecute looks the
 * window up, empties the series and then sets title, names, colours and points for the current
 * tube system. The picture has the pixel size of the chart, so chartGroesseSetzen has to come
 * before bild or bildSpeichern. The axis ranges are left alone by the transfer and are reached
 * through the axis getters.
 */
#include "tester/printing/TfrmGrafikDruck.h"

#include "common/fensteraufbau.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
#include "common/fensterregister.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "platform/gridwidget.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace {
constexpr int kLegendeVersatz = 41;
} // namespace

TfrmGrafikDruck::TfrmGrafikDruck(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmGrafikDruck::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmGrafikDruck"));
    setWindowTitle(QStringLiteral("frmGrafikDruck"));
    resize(457, 516);

    auto *c = new QChart;
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->layout()->setContentsMargins(0, 0, 0, 0);
    c->setMargins(QMargins(10, 10, 0, 0));
    c->setTitle(QStringLiteral("\n-\n"));
    const QPen gitter(QColor(192, 192, 192), 1, Qt::SolidLine);
    m_unten = new QValueAxis;
    m_unten->setRange(0, 25);
    m_unten->setTitleText(QStringLiteral("--"));
    m_links = new QValueAxis;
    m_links->setTitleText(QStringLiteral("IA [mA]"));
    for (QValueAxis *a : {m_unten, m_links}) {
        a->setGridLinePen(gitter);
        a->setMinorTickCount(0);
    }
    c->addAxis(m_unten, Qt::AlignBottom);
    c->addAxis(m_links, Qt::AlignLeft);
    const QColor farben[3] = {Qt::red, Qt::blue, QColor(0, 255, 0)};
    for (int k = 0; k < 3; ++k) {
        m_a[k] = new QLineSeries;
        m_a[k]->setObjectName(QStringLiteral("LineSeriesA%1").arg(k + 1));
        m_a[k]->setName(QString::number(k + 1));
        m_a[k]->setColor(farben[k]);
        m_g[k] = new QLineSeries;
        m_g[k]->setObjectName(QStringLiteral("LineSeriesG%1").arg(k + 1));
        QPen stift(farben[k]);
        stift.setStyle(Qt::DotLine);
        m_g[k]->setPen(stift);
    }
    // A series has to be in the chart before attachAxis can bind it, and the axes were added above
    // for the same reason.
    for (QLineSeries *s : m_a) {
        c->addSeries(s);
        s->attachAxis(m_unten);
        s->attachAxis(m_links);
    }
    for (QLineSeries *s : m_g) {
        c->addSeries(s);
        s->attachAxis(m_unten);
        s->attachAxis(m_links);
    }
    for (QValueAxis *a : {m_unten, m_links})
        ChartAchsen::rundTeilen(c, a);
    // The legend over the plot as on the main window's charts; the screen-grid curves
    // have no entry.
    auto *legende = new KurvenLegende(c, KurvenLegende::Lage::ImPlotLinks, kLegendeVersatz);
    for (QLineSeries *s : m_g)
        legende->serieZeigen(s, false);
    // The plot area also moves when axis labels or titles change width, so the legend is placed
    // again on each such change, not just on a resize.
    connect(c, &QChart::plotAreaChanged, this, [this] { grdGrafikDruckGetLegendPos(); });

    grdGrafikDruck = new QChartView(c, this);
    grdGrafikDruck->setObjectName(QStringLiteral("grdGrafikDruck"));
    grdGrafikDruck->setRubberBand(QChartView::NoRubberBand);
    grdGrafikDruck->setRenderHint(QPainter::Antialiasing);
    chartGroesseSetzen(1082, 1500);
}

// Valid only after fensterBauen has run; until then grdGrafikDruck is null.
QChart *TfrmGrafikDruck::chart() const
{
    return grdGrafikDruck->chart();
}

void TfrmGrafikDruck::chartGroesseSetzen(int breite, int hoehe)
{
    // A size of 0 or less becomes 1, so bild never gets an empty image. The upper limit matters
    // for memory: 10000 x 10000 pixels at 4 bytes are already 400 MB.
    breite = std::clamp(breite, 1, 10000);
    hoehe = std::clamp(hoehe, 1, 10000);
    grdGrafikDruck->resize(breite, hoehe);
    // A hidden view receives its resize event only when it is shown, so the chart is sized
    // directly; bild measures the chart, not the view.
    chart()->resize(breite, hoehe);
    grdGrafikDruckGetLegendPos();
}

QSize TfrmGrafikDruck::chartGroesse() const
{
    return chart()->size().toSize();
}

void TfrmGrafikDruck::grdGrafikDruckGetLegendPos()
{
    if (KurvenLegende *l = KurvenLegende::von(chart()))
        l->anordnen();
}

QImage TfrmGrafikDruck::bild()
{
    // Source and target rectangle have the same size, so the scene is drawn 1:1. The white fill is
    // needed because a new QImage starts with undefined pixels.
    const QSize g = chartGroesse();
    QImage b(g, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter maler(&b);
    maler.setRenderHint(QPainter::Antialiasing);
    chart()->scene()->render(&maler, QRectF(0, 0, g.width(), g.height()), QRectF(QPointF(0, 0), chart()->size()));
    return b;
}

bool TfrmGrafikDruck::bildSpeichern(const QString &datei)
{
    return bild().save(datei, "BMP");
}

void KennlinieUebertragenExecute()
{
    auto *fenster = qobject_cast<TfrmGrafikDruck *>(FensterVon(QStringLiteral("TfrmGrafikDruck")));
    PruefUmgebung *h = hauptUmgebung();
    if (!fenster || !h)
        return;
    const StringGrid &grid = messmodell().roehrenDaten();
    Kurvensatz &ks = kurvensatz();
    // Serves as grid column and as system index, so it is held within 1 to 3; a 0 reads system 1.
    const int s = std::clamp(roehre().aktuellesSystem, 1, 3);
    const bool eingang = ks.art == Kurven::kG1;
    const int art = eingang ? Kurven::kG1 : std::clamp(ks.art, 1, 2);

    for (int k = 1; k <= 3; ++k) {
        fenster->serieA(k)->clear();
        fenster->serieG(k)->clear();
    }
    const QString suffix = QStringLiteral(" - System %1").arg(s);
    if (eingang) {
        fenster->chart()->setTitle(QStringLiteral("UG1-Kennl.") + suffix);
        // Curve names come from column 1 whichever system is current.
        const int zeilen[3] = {38, 42, 46};
        for (int k = 0; k < 3; ++k)
            fenster->serieA(k + 1)->setName(grid.cell(1, zeilen[k]));
    } else {
        fenster->chart()->setTitle(grid.cell(s, 51) + suffix);
        const int zeilen[3] = {53, 57, 61};
        for (int k = 0; k < 3; ++k)
            fenster->serieA(k + 1)->setName(grid.cell(1, zeilen[k]));
    }
    fenster->grdGrafikDruck->update();

    // Replaces the colours set in fensterBauen; the third green is darker here.
    const QColor farben[3] = {Qt::red, Qt::blue, QColor(0, 128, 0)};
    for (int k = 1; k <= 3; ++k) {
        roehre().systemart = grid.cell(s, 1);
        GridToGlobal();
        QLineSeries *a = fenster->serieA(k);
        QLineSeries *g = fenster->serieG(k);
        a->setColor(farben[k - 1]);
        QPen stift = g->pen();
        stift.setColor(farben[k - 1]);
        g->setPen(stift);
        const double verschiebung = ks.acSimulation ? roehre().wechselHeizungOffset : 0.0;
        QList<QPointF> punkteA, punkteG;
        for (int p = 0; p < Kurven::kPunkte; ++p) {
            // With AC simulation an offset of 2 turns a voltage of 1.5 into -0.5. Output curves
            // start at 0, so the point moves to 0; grid curves keep -0.5.
            double x = ks.uWert(art, s, k, p) - verschiebung;
            if (!eingang && x < 0)
                x = 0;
            const double ia = ks.iaWert(art, s, k, p);
            // Points without positive current are dropped and the line joins their neighbours.
            // Anode and screen grid are tested separately, so the two series can differ in length.
            if (ia > 0)
                punkteA.append(QPointF(x, ia));
            const double ig2 = ks.ig2Wert(art, s, k, p);
            if (roehre().hatG2 && ig2 > 0)
                punkteG.append(QPointF(x, ig2));
        }
        a->replace(punkteA);
        g->replace(punkteG);
    }
}
