#include "platform/lauftext.h"

#include <QPainter>

Lauftext::Lauftext(QWidget *parent) : QWidget(parent)
{
    setProperty("vclKlasse", QStringLiteral("TVrScrollText"));
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &Lauftext::schritt);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
}

void Lauftext::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void Lauftext::setActive(bool an)
{
    if (an)
        m_timer.start();
    else
        m_timer.stop();
}

void Lauftext::setTextFarbe(const QColor &f)
{
    m_textFarbe = f;
    update();
}

void Lauftext::schritt()
{
    const int textBreite = fontMetrics().horizontalAdvance(m_caption);
    m_versatz -= 2;
    // Once the text has left on the left it comes in again from the right.
    if (m_versatz + textBreite < 0)
        m_versatz = width();
    update();
}

QSize Lauftext::sizeHint() const
{
    return {200, fontMetrics().height() + 6};
}

void Lauftext::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_textFarbe);
    p.drawText(QRect(m_versatz, 0, fontMetrics().horizontalAdvance(m_caption) + 2, height()), Qt::AlignVCenter,
               m_caption);
}
