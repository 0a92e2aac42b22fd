/*
 * Draws a round lamp in a widget, with a caption to its right when one is set. The setters store
 * their value and ask for a repaint; paintEvent() then builds the lamp from sichtbareFarbe(), the
 * font height and the widget's size.
 */
#include "platform/led.h"

#include <QPainter>

LedAnzeige::LedAnzeige(QWidget *parent) : QWidget(parent)
{
    setProperty("vclKlasse", QStringLiteral("TVrLed"));
}

void LedAnzeige::setCaption(const QString &text)
{
    m_caption = text;
    updateGeometry();
    update();
}

void LedAnzeige::setActive(bool an)
{
    if (an == m_active)
        return;
    m_active = an;
    update();
}

void LedAnzeige::setFarbe(const QColor &f)
{
    m_farbe = f;
    update();
}

QColor LedAnzeige::sichtbareFarbe() const
{
    // darker(300) divides the brightness by three: a green of 255 shows as 85 while the lamp is
    // off.
    return m_active ? m_farbe : m_farbe.darker(300);
}

QSize LedAnzeige::sizeHint() const
{
    const int d = fontMetrics().height();
    return {d + 4 + (m_caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_caption) + 4), d + 4};
}

void LedAnzeige::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With a font height of 16 and a widget 40 high, d is min(40, 18) - 2 = 16 and the circle
    // starts at y = 12.
    const int d = qMin(height(), fontMetrics().height() + 2) - 2;
    const QRectF kreis(1, (height() - d) / 2.0, d, d);
    QRadialGradient g(kreis.center() - QPointF(d / 5.0, d / 5.0), d / 1.5);
    g.setColorAt(0, sichtbareFarbe().lighter(m_active ? 160 : 120));
    g.setColorAt(1, sichtbareFarbe());
    p.setBrush(g);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(kreis);
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(kreis.right() + 4, 0, width() - kreis.right() - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_caption);
    }
}
