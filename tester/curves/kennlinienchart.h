#pragma once
// The main window's curve charts as the curve actions use them: a chart title of two
// lines (the second is the one the actions write), the bottom and left value axes, and a
// colour value of the stored form (blue-green-red bytes) as a colour.
#include <QColor>
#include <QString>

class QChart;
class QValueAxis;

// Line 0 or 1 of a chart's title.
QString ChartTitelZeile(const QChart *chart, int zeile);
void ChartTitelZeileSetzen(QChart *chart, int zeile, const QString &text);
// The chart's bottom (x) and left (y) axis.
QValueAxis *ChartAchseX(const QChart *chart);
QValueAxis *ChartAchseY(const QChart *chart);
// 255 red, 16711680 blue, 32768 green.
QColor FarbwertNachFarbe(int farbwert);
int FarbeNachFarbwert(const QColor &farbe);
