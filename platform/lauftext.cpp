#include "platform/lauftext.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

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
    m_textBreite = -1;
    bildVerwerfen();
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
    bildVerwerfen();
    update();
}

int Lauftext::textBreite() const
{
    if (m_textBreite < 0)
        m_textBreite = fontMetrics().horizontalAdvance(m_caption);
    return m_textBreite;
}

void Lauftext::bildVerwerfen()
{
    m_bild = QPixmap();
}

void Lauftext::changeEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_textBreite = -1;
        bildVerwerfen();
        break;
    case QEvent::PaletteChange:
        bildVerwerfen();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void Lauftext::resizeEvent(QResizeEvent *e)
{
    bildVerwerfen();
    QWidget::resizeEvent(e);
}

void Lauftext::schritt()
{
    const int alt = m_versatz;
    m_versatz -= kSchritt;
    // Once the text has left on the left it comes in again from the right.
    if (m_versatz + textBreite() < 0)
        m_versatz = width();
    // A step moves the pixels on the screen (the window system's backing store) and only
    // the strip that comes in on the right is painted; a jump or a banner that draws the
    // text without its picture is painted whole.
    if (m_versatz == alt - kSchritt && verschiebbar())
        scroll(-kSchritt, 0);
    else
        update();
}

bool Lauftext::verschiebbar() const
{
    // Moving whole device pixels gives the same pixels as drawing there; the picture is
    // what is drawn on a plain filled background.
    const qreal dpr = devicePixelRatioF();
    return dpr == std::floor(dpr) && bildGilt();
}

bool Lauftext::bildGilt() const
{
    const QBrush hintergrund = palette().brush(backgroundRole());
    return autoFillBackground() && hintergrund.style() == Qt::SolidPattern && hintergrund.isOpaque();
}

QSize Lauftext::sizeHint() const
{
    return {200, fontMetrics().height() + 6};
}

void Lauftext::textMalen(QPainter &p, int x) const
{
    p.setPen(m_textFarbe);
    p.drawText(QRect(x, 0, textBreite() + 2, height()), Qt::AlignVCenter, m_caption);
}

void Lauftext::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture holds the text over the filled background, so that moving it gives the
    // same pixels as drawing the text there; without a plain filled background the text
    // is drawn directly.
    if (!bildGilt()) {
        textMalen(p, m_versatz);
        return;
    }
    const QBrush hintergrund = palette().brush(backgroundRole());
    // Glyphs may reach a little beyond the text's rectangle on either side (the text is
    // not clipped to it): the picture keeps a margin of a line height.
    const int rand = fontMetrics().height();
    if (m_bild.isNull()) {
        const qreal dpr = devicePixelRatioF();
        m_bild = QPixmap(QSize(textBreite() + 2 + 2 * rand, height()) * dpr);
        m_bild.setDevicePixelRatio(dpr);
        m_bild.fill(hintergrund.color());
        QPainter b(&m_bild);
        b.setFont(font());
        textMalen(b, rand);
    }
    p.drawPixmap(m_versatz - rand, 0, m_bild);
}
