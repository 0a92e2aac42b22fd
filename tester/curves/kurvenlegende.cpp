/*
 * Draws a chart's legend as an item of its own in place of the built-in one. anordnen() does the
 * layout: it wraps the titles, gives each shown series a rectangle and stores the result, which
 * paint() and mousePressEvent() then read. It runs on construction and when the chart's geometry
 * or a series' name, visibility, pen or colour changes. Entries either run in rows above the plot,
 * for which the chart's top margin is widened, or stand one below another from the plot's top.
 */
#include "tester/curves/kurvenlegende.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLegend>
#include <QPainter>
#include <QXYSeries>

#include <algorithm>

namespace {

constexpr double kProbe = 22.0;   // length of the line sample
constexpr double kAbstand = 4.0;  // between sample and text
constexpr double kLuecke = 12.0;  // between two entries of a row
constexpr double kRand = 4.0;     // around the entries

// The text in lines no wider than breite: at blanks where it can, inside a word where a
// word alone is wider.
QStringList umbrechen(const QString &text, const QFontMetricsF &fm, double breite)
{
    // A text that fits is returned as it is; a wrapped one loses repeated blanks, because split()
    // skips empty parts.
    if (fm.horizontalAdvance(text) <= breite)
        return {text};
    QStringList zeilen;
    QString zeile;
    const auto anhaengen = [&](const QString &wort) {
        const QString mit = zeile.isEmpty() ? wort : zeile + QLatin1Char(' ') + wort;
        if (fm.horizontalAdvance(mit) <= breite) {
            zeile = mit;
            return;
        }
        if (!zeile.isEmpty())
            zeilen << zeile;
        zeile.clear();
        // The word goes onto a new line, whole if it fits there. Its first character is taken even
        // when wider than the line, so no empty line arises.
        for (const QChar c : wort) {
            if (!zeile.isEmpty() && fm.horizontalAdvance(zeile + c) > breite) {
                zeilen << zeile;
                zeile.clear();
            }
            zeile += c;
        }
    };
    for (const QString &wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        anhaengen(wort);
    if (!zeile.isEmpty())
        zeilen << zeile;
    return zeilen;
}

QPen stiftVon(const QAbstractSeries *s)
{
    if (const auto *xy = qobject_cast<const QXYSeries *>(s))
        return xy->pen();
    return QPen(Qt::black);
}

} // namespace

// The chart becomes the parent item and so deletes the legend. m_obenRand keeps the top margin
// from before the first layout; anordnen() adds to this base, so repeated layouts do not pile up
// margin. The built-in legend is hidden, yet its font and label colour are still used.
KurvenLegende::KurvenLegende(QChart *chart, Lage lage, int versatz)
    : QGraphicsObject(chart), m_chart(chart), m_lage(lage), m_versatz(versatz), m_obenRand(chart->margins().top())
{
    setObjectName(QStringLiteral("KurvenLegende"));
    setZValue(1000);
    setAcceptedMouseButtons(Qt::LeftButton);
    chart->legend()->hide();
    serienVerbinden();
    connect(chart, &QChart::geometryChanged, this, &KurvenLegende::anordnen);
    // The layout above the plot does not depend on the plot area, so the signal matters for the
    // other placement alone.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        if (m_lage == Lage::ImPlotLinks)
            anordnen();
    });
    anordnen();
}

KurvenLegende *KurvenLegende::von(const QChart *chart)
{
    if (!chart)
        return nullptr;
    for (QGraphicsItem *i : chart->childItems())
        if (auto *l = dynamic_cast<KurvenLegende *>(i))
            return l;
    return nullptr;
}

// Called again by each full anordnen() pass, which picks up series added since;
// Qt::UniqueConnection keeps the repeated calls from stacking connections.
void KurvenLegende::serienVerbinden()
{
    for (QAbstractSeries *s : m_chart->series()) {
        connect(s, &QAbstractSeries::nameChanged, this, &KurvenLegende::anordnen, Qt::UniqueConnection);
        connect(s, &QAbstractSeries::visibleChanged, this, &KurvenLegende::anordnen, Qt::UniqueConnection);
        if (auto *xy = qobject_cast<QXYSeries *>(s)) {
            connect(xy, &QXYSeries::penChanged, this, &KurvenLegende::anordnen, Qt::UniqueConnection);
            connect(xy, &QXYSeries::colorChanged, this, &KurvenLegende::anordnen, Qt::UniqueConnection);
        }
    }
}

void KurvenLegende::serieZeigen(const QAbstractSeries *serie, bool zeigen)
{
    if (zeigen == zeigt(serie))
        return;
    if (zeigen)
        m_verborgen.remove(serie);
    else
        m_verborgen.insert(serie);
    anordnen();
}

bool KurvenLegende::zeigt(const QAbstractSeries *serie) const
{
    return !m_verborgen.contains(serie);
}

void KurvenLegende::anordnen()
{
    // Moving the plot (margins) makes the chart report a new plot area: no second pass.
    if (m_ordnet)
        return;
    m_ordnet = true;
    // Must come before m_flaeche changes, because boundingRect() is derived from it and the scene
    // has to learn of the change first.
    prepareGeometryChange();
    serienVerbinden();
    const QFontMetricsF fm(m_chart->legend()->font());
    const double zeile = fm.height();
    const QRectF plot = m_chart->plotArea();
    const bool oben = m_lage == Lage::Oben;
    const double chartBreite = m_chart->size().width();
    double links = kRand;
    if (!oben) {
        // Right of the plot's left edge by the offset, as far as the chart has room for
        // the longest word of a title; the entries may reach the chart's right edge.
        double wort = 0.0;
        for (const QAbstractSeries *s : m_chart->series())
            if (s->isVisible() && zeigt(s))
                for (const QString &w : s->name().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    wort = std::max(wort, fm.horizontalAdvance(w));
        // In a chart 400 wide with a longest word of 60, the room is 400 - 4 - (22 + 4 + 60) =
        // 310. A plot edge of 50 plus an offset of 300 is then cut from 350 to 310, which leaves
        // textBreite at exactly 60.
        const double spielraum = chartBreite - kRand - (kProbe + kAbstand + wort);
        links = std::max(kRand, std::min(plot.left() + m_versatz, spielraum));
    }
    const double breite = std::max(40.0, chartBreite - kRand - links);
    const double anfang = oben ? m_obenRand + kRand : plot.top();
    const double textBreite = breite - kProbe - kAbstand;

    m_eintraege.clear();
    double x = links, y = anfang, zeilenHoehe = 0.0, rechts = links;
    for (const QAbstractSeries *s : m_chart->series()) {
        if (!s->isVisible() || !zeigt(s) || s->name().trimmed().isEmpty())
            continue;
        Eintrag e;
        e.serie = s;
        e.stift = stiftVon(s);
        e.zeilen = umbrechen(s->name(), fm, textBreite);
        double w = 0.0;
        for (const QString &z : e.zeilen)
            w = std::max(w, fm.horizontalAdvance(z));
        const QSizeF groesse(kProbe + kAbstand + w, zeile * e.zeilen.size());
        if (oben) {
            // An entry that would pass the right limit moves below the tallest entry of the
            // current row. The first entry of a row stays, since a new row offers no more room.
            if (x > links && x + groesse.width() > links + breite) {
                x = links;
                y += zeilenHoehe;
                zeilenHoehe = 0.0;
            }
            e.rechteck = QRectF(QPointF(x, y), groesse);
            x += groesse.width() + kLuecke;
            zeilenHoehe = std::max(zeilenHoehe, groesse.height());
        } else {
            e.rechteck = QRectF(QPointF(links, y), groesse);
            y += groesse.height();
        }
        rechts = std::max(rechts, e.rechteck.right());
        m_eintraege.append(e);
    }
    const double unten = oben ? y + zeilenHoehe : y;
    m_flaeche = m_eintraege.isEmpty() ? QRectF() : QRectF(QPointF(links, anfang), QPointF(rechts, unten));
    // The margin is built from m_obenRand, not from its current value: one row of height 15 adds
    // 15 + 8 = 23, and a legend without entries restores the original.
    if (oben) {
        QMargins r = m_chart->margins();
        const int neu = m_obenRand + (m_eintraege.isEmpty() ? 0 : static_cast<int>(std::ceil(unten - anfang + 2 * kRand)));
        if (r.top() != neu) {
            r.setTop(neu);
            m_chart->setMargins(r);
        }
    }
    update();
    m_ordnet = false;
}

QRectF KurvenLegende::flaeche() const
{
    return m_flaeche;
}

QRectF KurvenLegende::boundingRect() const
{
    return m_flaeche.adjusted(-1, -1, 1, 1);
}

void KurvenLegende::paint(QPainter *maler, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QFontMetricsF fm(m_chart->legend()->font());
    maler->setFont(m_chart->legend()->font());
    for (const Eintrag &e : m_eintraege) {
        QPen stift = e.stift;
        // The sample's width stays within 1 to 3 whatever the series pen is, and it is drawn level
        // with the first line of a wrapped title.
        stift.setWidthF(std::clamp(stift.widthF(), 1.0, 3.0));
        maler->setPen(stift);
        const double mitte = e.rechteck.top() + fm.height() / 2.0;
        maler->drawLine(QPointF(e.rechteck.left(), mitte), QPointF(e.rechteck.left() + kProbe, mitte));
        maler->setPen(m_chart->legend()->labelColor());
        // drawText() places the baseline at y, so the ascent is added to the top.
        double y = e.rechteck.top() + fm.ascent();
        for (const QString &z : e.zeilen) {
            maler->drawText(QPointF(e.rechteck.left() + kProbe + kAbstand, y), z);
            y += fm.height();
        }
    }
}

void KurvenLegende::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    for (const Eintrag &eintrag : m_eintraege)
        if (eintrag.rechteck.contains(e->pos())) {
            emit geklickt();
            return;
        }
    // A press between the entries is passed on, so that items beneath can still receive it.
    e->ignore();
}
