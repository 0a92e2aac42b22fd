/*
 * Paints a round latching key with a power sign and, below it, the text of the button. Checked,
 * pressed and enabled state each pick a colour of their own: the rim, the face and the sign.
 */
#include "platform/netztaste.h"

#include <QPainter>

Netztaste::Netztaste(QWidget *parent) : QAbstractButton(parent)
{
    setProperty("vclKlasse", QStringLiteral("TVrPowerButton"));
    setCheckable(true);
}

QSize Netztaste::sizeHint() const
{
    const int h = fontMetrics().height();
    return {qMax(3 * h, fontMetrics().horizontalAdvance(text()) + 8), 3 * h + 4};
}

void Netztaste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = fontMetrics().height();
    // The circle leaves room for the text line: with a font height of 16 and a widget 48 wide and
    // 52 high, d is min(48, 34) - 4 = 30.
    const int d = qMax(8, qMin(width(), height() - (text().isEmpty() ? 0 : h + 2)) - 4);
    const QRectF kreis((width() - d) / 2.0, 2, d, d);
    p.setPen(QPen(isChecked() ? QColor(0, 200, 0) : Qt::darkGray, 3));
    // The face takes the button colour, which a style sheet may set (red, for instance).
    p.setBrush(isDown() ? QBrush(Qt::lightGray) : palette().brush(QPalette::Button));
    p.drawEllipse(kreis);
    // Power sign: an open ring and a bar.
    const QRectF ring = kreis.adjusted(d * 0.28, d * 0.28, -d * 0.28, -d * 0.28);
    p.setPen(QPen(isEnabled() ? Qt::black : Qt::gray, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, counterclockwise from three o'clock: 300 degrees
    // from 120 end at 60, which leaves the gap at the top for the bar.
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(QPointF(kreis.center().x(), kreis.top() + d * 0.2), kreis.center());
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(0, kreis.bottom() + 2, width(), h), Qt::AlignCenter, text());
    }
}
