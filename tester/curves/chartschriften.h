#pragma once
// Chart fonts that follow the screen height beyond the common scaling of the windows.
class QChart;

// The fonts of a chart's title, axis titles, axis labels and legend by h : 768.
void ChartSchriftenSkalieren(QChart *chart, int h);
