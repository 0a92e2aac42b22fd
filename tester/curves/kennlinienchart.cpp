/*
 * Stores a chart's two title lines as dynamic properties and builds the visible title from both,
 * looks up value axes by orientation, and packs colours into integers with red in the lowest byte.
 */
#include "tester/curves/kennlinienchart.h"

#include <QChart>
#include <QValueAxis>

QString ChartTitelZeile(const QChart *chart, int zeile)
{
    return chart ? chart->property(zeile == 0 ? "titelZeile1" : "titelZeile2").toString() : QString();
}

void ChartTitelZeileSetzen(QChart *chart, int zeile, const QString &text)
{
    if (!chart)
        return;
    chart->setProperty(zeile == 0 ? "titelZeile1" : "titelZeile2", text);
    // Both lines are escaped because the joined title is read as rich text: a "<" in a line would
    // otherwise start a tag.
    chart->setTitle(ChartTitelZeile(chart, 0).toHtmlEscaped() + QStringLiteral("<br>")
                    + ChartTitelZeile(chart, 1).toHtmlEscaped());
}

namespace {
// Only the first axis of that direction counts; null without a chart, without an axis, or if it is
// not a value axis.
QValueAxis *achse(const QChart *chart, Qt::Alignment wo)
{
    if (!chart)
        return nullptr;
    const QList<QAbstractAxis *> achsen = chart->axes(wo == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    return achsen.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(achsen.first());
}
} // namespace

QValueAxis *ChartAchseX(const QChart *chart)
{
    return achse(chart, Qt::AlignBottom);
}

QValueAxis *ChartAchseY(const QChart *chart)
{
    return achse(chart, Qt::AlignLeft);
}

QColor FarbwertNachFarbe(int farbwert)
{
    return QColor(farbwert & 0xFF, (farbwert >> 8) & 0xFF, (farbwert >> 16) & 0xFF);
}

int FarbeNachFarbwert(const QColor &farbe)
{
    return farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16);
}

