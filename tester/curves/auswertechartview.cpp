/*
 * Paints a chart in two layers: paintEvent fills the viewport white, lets the overlay hook draw,
 * and lays a pixmap of the rendered scene on top. The pixmap is kept between paints; a scene
 * change or a resize only marks it stale, so the next paint event renders it again. The mouse
 * handlers let Qt's view act first and then call their hook if one is set.
 */
#include "tester/curves/auswertechartview.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

AuswerteChartView::AuswerteChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setMouseTracking(true);
    setRubberBand(QChartView::NoRubberBand);
    // The pixmap lies above the overlay, so an opaque chart background in it would hide what the
    // hook draws.
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    connect(scene(), &QGraphicsScene::changed, this, [this] {
        if (!m_zeichnet)
            serienNeu();
    });
}

void AuswerteChartView::serienNeu()
{
    m_neu = true;
    viewport()->update();
}

QRectF AuswerteChartView::plotFlaeche() const
{
    return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

void AuswerteChartView::paintEvent(QPaintEvent *)
{
    const qreal dpr = viewport()->devicePixelRatioF();
    // The layer is sized in device pixels to stay sharp: a viewport of 800 x 600 at ratio 1.5
    // needs 1200 x 900.
    const QSize groesse = viewport()->size() * dpr;
    if (m_neu || m_schicht.size() != groesse) {
        m_zeichnet = true;
        m_schicht = QPixmap(groesse);
        m_schicht.setDevicePixelRatio(dpr);
        m_schicht.fill(Qt::transparent);
        QPainter p(&m_schicht);
        p.setRenderHints(renderHints());
        scene()->render(&p, QRectF(QPointF(0, 0), viewport()->size()), mapToScene(viewport()->rect()).boundingRect());
        p.end();
        m_neu = false;
        m_zeichnet = false;
        ++m_zeichnungen;
    }
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    if (unterlage)
        unterlage(p, plotFlaeche());
    p.drawPixmap(0, 0, m_schicht);
}

void AuswerteChartView::resizeEvent(QResizeEvent *e)
{
    QChartView::resizeEvent(e);
    m_neu = true;
}

void AuswerteChartView::mouseMoveEvent(QMouseEvent *e)
{
    QChartView::mouseMoveEvent(e);
    if (mausBewegt)
        mausBewegt(e);
}

void AuswerteChartView::mousePressEvent(QMouseEvent *e)
{
    QChartView::mousePressEvent(e);
    if (mausGedrueckt)
        mausGedrueckt(e);
}

void AuswerteChartView::mouseReleaseEvent(QMouseEvent *e)
{
    QChartView::mouseReleaseEvent(e);
    if (mausLosgelassen)
        mausLosgelassen(e);
}

void AuswerteChartView::leaveEvent(QEvent *e)
{
    QChartView::leaveEvent(e);
    if (mausVerlassen)
        mausVerlassen();
}
