#include "tester/curves/chartachsen.h"

#include <QChart>
#include <QFontMetricsF>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ChartAchsen {

double runderSchritt(double spanne, int teile)
{
    spanne = std::abs(spanne);
    if (!std::isfinite(spanne) || spanne <= 0.0)
        return 1.0;
    const double roh = spanne / std::max(1, teile);
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (const double faktor : {1.0, 2.0, 5.0, 10.0})
        if (faktor * zehner >= roh * (1.0 - 1e-9))
            return faktor * zehner;
    return 10.0 * zehner;
}

double aufwaerts(double wert, double schritt)
{
    if (schritt <= 0.0 || !std::isfinite(wert))
        return wert;
    // A value a rounding error above a multiple stays on it.
    return std::ceil(wert / schritt - 1e-9) * schritt;
}

double abwaerts(double wert, double schritt)
{
    if (schritt <= 0.0 || !std::isfinite(wert))
        return wert;
    return std::floor(wert / schritt + 1e-9) * schritt;
}

double wachsenBis(double anker, double wert)
{
    const double s = runderSchritt(wert - anker, 5);
    return wert >= anker ? aufwaerts(wert, s) : abwaerts(wert, s);
}

namespace {

constexpr char kSchritt[] = "rundTeilenSchritt";
constexpr char kKleinster[] = "rundTeilenKleinster";
constexpr char kTeile[] = "rundTeilenTeile";

// The next smaller of the round steps (5 to 2, 2 to 1, 1 to 0.5).
double kleinererSchritt(double schritt)
{
    const double zehner = std::pow(10.0, std::floor(std::log10(schritt) + 1e-9));
    const double faktor = schritt / zehner;
    return faktor > 4.0 ? 2.0 * zehner : faktor > 1.5 ? zehner : 0.5 * zehner;
}

int nachkommastellen(double schritt)
{
    return std::clamp(static_cast<int>(-std::floor(std::log10(schritt) + 1e-9)), 0, 9);
}

QString beschriftung(double wert, int stellen)
{
    return QString::number(wert, 'f', stellen);
}

// nurGroeber: only a coarser step than the axis shows is taken (before the chart's axis item
// lays out a changed range).
void anpassen(QChart *chart, QValueAxis *achse, bool nurGroeber = false)
{
    const double min = achse->min(), max = achse->max();
    if (!(max > min))
        return;
    const bool waagerecht = achse->orientation() == Qt::Horizontal;
    const QFontMetricsF fm(achse->labelsFont());
    // The length from the chart's size less what titles, labels and margins take beside
    // the plot: the step must not depend on the plot area, which the labels of the step
    // themselves move (stored pixel positions of the chart hold while the range holds).
    const QSizeF groesse = chart->size();
    const double laenge = waagerecht ? groesse.width() - 3.0 * fm.height() : groesse.height() - 5.0 * fm.height();
    // How many steps the axis has room for: labels must not touch.
    const int festeTeile = achse->property(kTeile).toInt();
    auto teileFuer = [&](int stellen) {
        if (festeTeile > 0)
            return festeTeile;
        if (laenge <= 10.0)
            return 5;
        double platz = 2.5 * fm.height();
        if (waagerecht)
            platz = std::max(fm.horizontalAdvance(beschriftung(min, stellen)), fm.horizontalAdvance(beschriftung(max, stellen)))
                    + 3.0 * fm.averageCharWidth();
        return std::max(1, static_cast<int>(laenge / platz));
    };
    const double kleinster = achse->property(kKleinster).toDouble();
    double s = std::max(runderSchritt(max - min, teileFuer(1)), kleinster);
    // The labels of the chosen step may be wider than those the room was counted for.
    s = std::max(runderSchritt(max - min, teileFuer(nachkommastellen(s))), kleinster);
    // Two labels at least where the axis has room for one only.
    while (s > max - min && kleinererSchritt(s) >= kleinster && kleinererSchritt(s) > 0.0)
        s = kleinererSchritt(s);
    if (nurGroeber && !(s > achse->tickInterval()))
        return;
    achse->setProperty(kSchritt, s);
    if (achse->tickType() != QValueAxis::TicksDynamic)
        achse->setTickType(QValueAxis::TicksDynamic);
    if (achse->tickAnchor() != 0.0)
        achse->setTickAnchor(0.0);
    if (achse->tickInterval() != s)
        achse->setTickInterval(s);
    const QString format = QStringLiteral("%.") + QString::number(nachkommastellen(s)) + QLatin1Char('f');
    if (achse->labelFormat() != format)
        achse->setLabelFormat(format);
}

} // namespace

void rundTeilen(QChart *chart, QValueAxis *achse, double kleinsterSchritt, int teile)
{
    if (!chart || !achse)
        return;
    achse->setProperty(kKleinster, kleinsterSchritt);
    achse->setProperty(kTeile, teile);
    anpassen(chart, achse);
    // Qt emits minChanged and maxChanged before the chart's axis item lays out the new range
    // and rangeChanged only after: a range grown in one step would first be laid out with
    // every tick of the old small step (thousands of labels, seconds). So the step coarsens
    // first, and rangeChanged settles the step the range and the size call for.
    QObject::connect(achse, &QValueAxis::minChanged, achse, [chart, achse] { anpassen(chart, achse, true); });
    QObject::connect(achse, &QValueAxis::maxChanged, achse, [chart, achse] { anpassen(chart, achse, true); });
    QObject::connect(achse, &QValueAxis::rangeChanged, achse, [chart, achse] { anpassen(chart, achse); });
    QObject::connect(chart, &QChart::geometryChanged, achse, [chart, achse] { anpassen(chart, achse); });
}

double schritt(const QValueAxis *achse)
{
    return achse ? achse->property(kSchritt).toDouble() : 0.0;
}

} // namespace ChartAchsen
