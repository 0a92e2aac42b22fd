#pragma once
// Value axes of the program's charts: ticks at round numbers (1, 2 or 5 times a power of
// ten) as many as the axis' length in pixels has room for, and the round limit an axis
// grows to when a point leaves its range.
class QChart;
class QValueAxis;

namespace ChartAchsen {

// The round step (1, 2 or 5 times a power of ten) that divides spanne into at most teile
// parts; 1 for an empty or invalid span.
double runderSchritt(double spanne, int teile);
// The smallest multiple of schritt at or above wert, and the largest at or below.
double aufwaerts(double wert, double schritt);
double abwaerts(double wert, double schritt);
// The round limit an axis ending at grenze grows to so that wert lies inside: the next
// round number beyond wert on the step of the span from the other end (anker) to wert.
double wachsenBis(double anker, double wert);

// From now on the axis keeps its ticks on round numbers: dynamic ticks anchored at 0,
// their step by the range and the chart's size (a label needs its text width on a
// horizontal axis, two and a half text heights on a vertical one), never below
// kleinsterSchritt, and labels with the decimals of the step. Follows every change of the
// range and of the chart's size. teile > 0: at most that many steps whatever the size, for
// a chart whose stored pixel positions must not move when it is shown or resized (the
// labels' width, and with it the plot area, then depends on the range alone).
void rundTeilen(QChart *chart, QValueAxis *achse, double kleinsterSchritt = 0.0, int teile = 0);
// The step the axis shows now (what rundTeilen chose).
double schritt(const QValueAxis *achse);

} // namespace ChartAchsen
