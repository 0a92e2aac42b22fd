/*
 * Shows a value as a needle gauge, split into a cached picture of the scale and a needle drawn on
 * top at each paint. Setters that change the scale's look drop the cache through skalaVerwerfen
 * and ask for a repaint, while setPosition asks for the repaint alone. paintEvent rebuilds the
 * cache with skalaMalen when it is missing or no longer fits the size or pixel ratio. Scale and
 * needle both take pivot and radius from geometrie, so a change to the layout belongs there.
 */
#include "platform/zeigerinstrument.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace {
// The scale runs over 100 degrees of arc, centred on the top.
constexpr double kStartGrad = 140.0;
// Negative because Qt counts angles counter-clockwise: share 0 lies at 140 degrees, 0.5 at 90 (the
// top) and 1 at 40.
constexpr double kSpanneGrad = -100.0;
} // namespace

ZeigerInstrument::ZeigerInstrument(QWidget *parent) : QWidget(parent)
{
    setProperty("vclKlasse", QStringLiteral("TVrMeter"));
    setMinimumSize(60, 45);
}

void ZeigerInstrument::setCaption(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    skalaVerwerfen();
    update();
}

// The limits are not checked against each other, so they can be set in either order; while the
// range is empty or reversed, zeigerAnteil returns 0.
void ZeigerInstrument::setMinValue(double v)
{
    if (v == m_min)
        return;
    m_min = v;
    skalaVerwerfen();
    update();
}

void ZeigerInstrument::setMaxValue(double v)
{
    if (v == m_max)
        return;
    m_max = v;
    skalaVerwerfen();
    update();
}

// Keeps the value unclamped, so a later change of the limits can bring the needle back onto the
// scale. The cached scale stays valid.
void ZeigerInstrument::setPosition(double v)
{
    if (v == m_position)
        return;
    m_position = v;
    update();
}

void ZeigerInstrument::setFarbe(const QColor &f)
{
    if (f == m_farbe)
        return;
    m_farbe = f;
    skalaVerwerfen();
    update();
}

void ZeigerInstrument::setTicks(int n)
{
    // Compares the clamped count, so a negative number on a count of 0 causes no redraw.
    if (qMax(0, n) == m_ticks)
        return;
    m_ticks = qMax(0, n);
    skalaVerwerfen();
    update();
}

void ZeigerInstrument::setSkalenTexte(int n)
{
    if (qMax(0, n) == m_skalenTexte)
        return;
    m_skalenTexte = qMax(0, n);
    skalaVerwerfen();
    update();
}

void ZeigerInstrument::setBaender(const QList<Band> &baender, const QColor &restFarbe)
{
    // The sizes must be compared first, because std::equal reads as many elements from m_baender
    // as baender has.
    const bool gleich = restFarbe == m_restFarbe && baender.size() == m_baender.size()
                        && std::equal(baender.begin(), baender.end(), m_baender.begin(), [](const Band &a, const Band &b) {
                               return a.prozent == b.prozent && a.farbe == b.farbe;
                           });
    if (gleich)
        return;
    m_baender = baender;
    m_restFarbe = restFarbe;
    skalaVerwerfen();
    update();
}

QSize ZeigerInstrument::sizeHint() const
{
    const int h = fontMetrics().height();
    // A font height of 16 gives 112 by 88.
    return {h * 7, h * 11 / 2};
}

double ZeigerInstrument::zeigerAnteil() const
{
    // Avoids dividing by zero. With limits 0 and 200, position 50 gives 0.25 and position 250 is
    // held at 1.
    if (m_max <= m_min)
        return 0.0;
    return qBound(0.0, (m_position - m_min) / (m_max - m_min), 1.0);
}

namespace {

// Pivot below the middle, radius so that the arc fits the width and the height.
struct Skalengeometrie {
    QRectF r;
    QPointF mitte;
    double radius = 0;
};

Skalengeometrie geometrie(const QWidget &w)
{
    Skalengeometrie g;
    g.r = QRectF(w.rect()).adjusted(1, 1, -1, -1);
    const QFontMetricsF fm(w.font());
    // Leaves one line of text below the pivot for the caption.
    const double unten = g.r.bottom() - fm.height() - 2;
    g.mitte = QPointF(g.r.center().x(), unten);
    // The arc reaches 50 degrees to each side of the top, so its half width is radius * sin 50;
    // 0.45 keeps it within 90 percent of the width. The other limit leaves a line above the arc
    // for the figures, and the floor of 10 keeps the radius positive in a tiny widget.
    g.radius = qMax(10.0, qMin(g.r.width() * 0.45 / qSin(qDegreesToRadians(50.0)), unten - g.r.top() - fm.height() - 4));
    return g;
}

QFont skalenSchrift(const QFont &f)
{
    QFont klein = f;
    klein.setPointSizeF(qMax(5.0, f.pointSizeF() * 0.85));
    return klein;
}

// The point of the scale at anteil (0..1) at distance rad from the pivot.
QPointF skalenPunkt(const Skalengeometrie &g, double anteil, double rad)
{
    // The sine is subtracted below because y grows downwards on the screen.
    const double w = qDegreesToRadians(kStartGrad + kSpanneGrad * anteil);
    return QPointF(g.mitte.x() + rad * qCos(w), g.mitte.y() - rad * qSin(w));
}

} // namespace

// Tries steps 1, 2, 3 and so on through the figures and takes the first set in which no two
// rectangles meet. Widths are measured in the small font, so skalaMalen has to draw with the same
// one.
QList<ZeigerInstrument::Skalentext> ZeigerInstrument::skalenTexteGesetzt() const
{
    const Skalengeometrie g = geometrie(*this);
    const QFontMetricsF fm(font());
    const QFontMetricsF km(skalenSchrift(font()));
    const QString dezimal = QLocale::system().decimalPoint();
    auto setzen = [&](int schritt) {
        QList<Skalentext> texte;
        // With five figures, step 2 gives 0, 2, 4; step 3 gives 0, 3 and then jumps to 4, as i is
        // set back to 1 before the loop adds 3.
        for (int i = 0; i < m_skalenTexte; i += schritt) {
            const double a = m_skalenTexte > 1 ? double(i) / (m_skalenTexte - 1) : 0.0;
            // QString::number writes a point whatever the locale, hence the replacement that
            // follows.
            QString t = QString::number(m_min + (m_max - m_min) * a, 'g', 5);
            t.replace(QLatin1Char('.'), dezimal);
            const double w = qDegreesToRadians(kStartGrad + kSpanneGrad * a);
            const double rad = g.radius + fm.height() * 0.6;
            const QPointF q(g.mitte.x() + rad * qCos(w), g.mitte.y() - rad * qSin(w));
            const double breite = km.horizontalAdvance(t) + 2;
            QRectF platz(q.x() - breite / 2, q.y() - km.height() / 2, breite, km.height());
            // Inside the instrument: a figure at an end moves in rather than being cut.
            if (platz.right() > g.r.right())
                platz.moveRight(g.r.right());
            if (platz.left() < g.r.left())
                platz.moveLeft(g.r.left());
            if (platz.top() < g.r.top())
                platz.moveTop(g.r.top());
            texte.append({platz, t});
            // The last figure is always shown.
            if (i + schritt >= m_skalenTexte && i != m_skalenTexte - 1)
                i = m_skalenTexte - 1 - schritt;
        }
        return texte;
    };
    for (int schritt = 1; schritt < qMax(2, m_skalenTexte); ++schritt) {
        const QList<Skalentext> texte = setzen(schritt);
        bool frei = true;
        for (int i = 0; i < texte.size() && frei; ++i)
            for (int j = i + 1; j < texte.size() && frei; ++j)
                frei = !texte[i].platz.intersects(texte[j].platz);
        if (frei)
            return texte;
    }
    return setzen(qMax(1, m_skalenTexte - 1));
}

void ZeigerInstrument::skalaMalen(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(m_farbe);
    p.drawRect(r);

    const Skalengeometrie g = geometrie(*this);
    const QPointF mitte = g.mitte;
    const double radius = g.radius;
    const QRectF bogen(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);

    // Bands.
    double anfang = 0.0;
    const double breite = qMax(3.0, radius * 0.08);
    // The pen is centred on its path, so moving in by half its width puts the band's outer edge on
    // the scale line.
    const QRectF bandBogen = bogen.adjusted(breite / 2, breite / 2, -breite / 2, -breite / 2);
    auto bandMalen = [&](double von, double bis, const QColor &farbe) {
        if (bis <= von || !farbe.isValid())
            return;
        p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree: a band from 0 to 0.25 starts at 2240 and spans
        // -400.
        p.drawArc(bandBogen, int((kStartGrad + kSpanneGrad * von) * 16), int(kSpanneGrad * (bis - von) * 16));
    };
    for (const Band &b : m_baender) {
        // Shares add up and stop at the end of the scale: 60 and 60 percent cover 0 to 0.6 and 0.6
        // to 1. A band with an invalid colour still uses up its share.
        const double ende = qMin(1.0, anfang + b.prozent / 100.0);
        bandMalen(anfang, ende, b.farbe);
        anfang = ende;
    }
    bandMalen(anfang, 1.0, m_restFarbe);

    // Scale line, ticks and labels.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(bogen, int(kStartGrad * 16), int(kSpanneGrad * 16));
    for (int i = 0; i < m_ticks; ++i) {
        const double a = m_ticks > 1 ? double(i) / (m_ticks - 1) : 0.0;
        // A tick is long where a figure stands: 11 ticks with 3 figures give long ones at 0, 5 and
        // 10. qMax prevents a modulo by zero with a single tick.
        const bool lang = m_skalenTexte > 1 && (i * (m_skalenTexte - 1)) % qMax(1, m_ticks - 1) == 0;
        p.drawLine(skalenPunkt(g, a, radius), skalenPunkt(g, a, radius - (lang ? radius * 0.14 : radius * 0.07)));
    }
    p.setFont(skalenSchrift(font()));
    for (const Skalentext &t : skalenTexteGesetzt())
        p.drawText(t.platz, Qt::AlignCenter, t.text);
    p.setFont(font());

    // Caption.
    const QFontMetricsF fm(font());
    p.drawText(QRectF(r.left(), mitte.y() + 1, r.width(), fm.height()), Qt::AlignCenter, m_caption);
}

void ZeigerInstrument::skalaVerwerfen()
{
    // A null pixmap is the mark paintEvent looks for; the repaint itself is left to the caller.
    m_skala = QPixmap();
}

void ZeigerInstrument::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        skalaVerwerfen();
    QWidget::changeEvent(e);
}

void ZeigerInstrument::resizeEvent(QResizeEvent *e)
{
    skalaVerwerfen();
    QWidget::resizeEvent(e);
}

void ZeigerInstrument::paintEvent(QPaintEvent *)
{
    // Everything but the needle is drawn once into a picture and only again when the
    // scale, its texts, the colours, the font or the size change: a moving needle costs
    // the needle.
    const qreal dpr = devicePixelRatioF();
    if (m_skala.isNull() || m_skala.devicePixelRatio() != dpr || m_skala.deviceIndependentSize() != QSizeF(size())) {
        // The pixmap is sized in device pixels, 240 by 180 for a 120 by 90 widget at ratio 2.
        // Setting the ratio before the painter opens lets skalaMalen work in widget coordinates.
        m_skala = QPixmap(size() * dpr);
        m_skala.setDevicePixelRatio(dpr);
        m_skala.fill(Qt::transparent);
        QPainter q(&m_skala);
        skalaMalen(q);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_skala);
    p.setRenderHint(QPainter::Antialiasing);
    const Skalengeometrie g = geometrie(*this);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(g.mitte, skalenPunkt(g, zeigerAnteil(), g.radius * 0.95));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(g.mitte, 3, 3);
}
