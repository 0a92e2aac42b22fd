/*
 * Draws an arrow widget whose outline umriss() computes as a polygon fitted to the widget's
 * rectangle; a new colour or direction is only stored and a repaint scheduled.
 */
#include "platform/pfeil.h"

#include <QPainter>
#include <QTransform>

Pfeil::Pfeil(QWidget *parent, Richtung richtung) : QWidget(parent), m_richtung(richtung)
{
    setProperty("vclKlasse", QStringLiteral("TVrArrow"));
}

void Pfeil::setCaption(const QString &text)
{
    m_caption = text;
    setToolTip(text);
}

void Pfeil::setFarbe(const QColor &f)
{
    m_farbe = f;
    update();
}

void Pfeil::setRichtung(Richtung r)
{
    m_richtung = r;
    update();
}

QPolygonF Pfeil::umriss(const QRectF &r, Richtung richtung)
{
    // An upward arrow in the unit square, turned to the wanted direction.
    const QPolygonF hoch({{0.5, 0.0}, {1.0, 0.5}, {0.7, 0.5}, {0.7, 1.0}, {0.3, 1.0}, {0.3, 0.5}, {0.0, 0.5}});
    // QTransform applies the operation added last first, so a point is moved to the origin,
    // turned, then moved back. Positive angles turn clockwise because y grows downwards: with 90
    // the tip (0.5, 0) becomes (0, -0.5), (0.5, 0) and finally (1, 0.5), the right edge.
    QTransform t;
    t.translate(0.5, 0.5);
    switch (richtung) {
    case Richtung::Hoch: break;
    case Richtung::Rechts: t.rotate(90); break;
    case Richtung::Runter: t.rotate(180); break;
    case Richtung::Links: t.rotate(270); break;
    }
    t.translate(-0.5, -0.5);
    QTransform zuRechteck;
    zuRechteck.translate(r.left(), r.top());
    zuRechteck.scale(r.width(), r.height());
    return (t * zuRechteck).map(hoch);
}

void Pfeil::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_farbe.darker(150), 1));
    p.setBrush(isEnabled() ? m_farbe : Qt::gray);
    // The inset of one pixel leaves room for the outline.
    p.drawPolygon(umriss(QRectF(rect()).adjusted(1, 1, -1, -1), m_richtung));
}
