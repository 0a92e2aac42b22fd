/*
 * Draws a knob with labelled positions and keeps one index into the label list. Clicks, the wheel
 * and shrinking lists go through setIndex(), which clamps the value, repaints and emits the signal
 * when the index really changes. Painting derives the angles from the number of labels, so no
 * geometry is stored.
 */
#include "platform/drehschalter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

Drehschalter::Drehschalter(QWidget *parent) : QWidget(parent)
{
    setProperty("vclKlasse", QStringLiteral("TVrRotarySwitch"));
}

void Drehschalter::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void Drehschalter::setItems(const QStringList &items)
{
    // The new labels must be in place first, since setIndex() clamps against them. Going from five
    // labels to three with index 4 selects 2 and emits the signal.
    m_items = items;
    if (m_index >= m_items.size())
        setIndex(m_items.isEmpty() ? 0 : m_items.size() - 1);
    update();
}

void Drehschalter::setIndex(int i)
{
    if (m_items.isEmpty())
        i = 0;
    else
        i = qBound(0, i, int(m_items.size()) - 1);
    if (i == m_index)
        return;
    m_index = i;
    update();
    emit indexGeaendert(i);
}

void Drehschalter::mouseReleaseEvent(QMouseEvent *e)
{
    // The modulo wraps before the clamp in setIndex() can act: with four items, 3 becomes 0.
    if (e->button() == Qt::LeftButton && !m_items.isEmpty() && isEnabled())
        setIndex((m_index + 1) % m_items.size());
}

void Drehschalter::wheelEvent(QWheelEvent *e)
{
    if (!isEnabled())
        return;
    // No modulo here, so the clamp stops the wheel at both ends.
    setIndex(m_index + (e->angleDelta().y() > 0 ? 1 : -1));
    e->accept();
}

void Drehschalter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = fontMetrics().height();
    // Leaves room around the knob for the labels, plus one text line below for a caption.
    const QRectF feld = QRectF(rect()).adjusted(h * 1.5, h, -h * 1.5, -h - (m_caption.isEmpty() ? 0 : h));
    const double d = qMax(8.0, qMin(feld.width(), feld.height()));
    const QPointF mitte = feld.center();
    // At least 1, so an empty list still draws a pointer. Four items give 225, 135, 45 and -45
    // degrees; a single one sits at 225.
    const int n = qMax(1, int(m_items.size()));
    // Positions spread over 270 degrees, starting at the lower left.
    auto winkel = [&](int i) { return qDegreesToRadians(225.0 - (n > 1 ? 270.0 * i / (n - 1) : 0.0)); };
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < m_items.size(); ++i) {
        const double w = winkel(i);
        // The sine is subtracted because widget y coordinates grow downwards.
        const QPointF q(mitte.x() + (d / 2 + h * 0.8) * qCos(w), mitte.y() - (d / 2 + h * 0.8) * qSin(w));
        p.drawText(QRectF(q.x() - h * 2, q.y() - h / 2.0, h * 4, h), Qt::AlignCenter, m_items[i]);
    }
    p.setBrush(QColor(60, 60, 60));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(mitte, d / 2, d / 2);
    const double w = winkel(m_index);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mitte, QPointF(mitte.x() + d * 0.4 * qCos(w), mitte.y() - d * 0.4 * qSin(w)));
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(0, height() - h - 1, width(), h), Qt::AlignCenter, m_caption);
    }
}
