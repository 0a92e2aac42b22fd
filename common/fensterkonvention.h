#pragma once
// The creation convention every window follows: a trace of its creation, the scaling by
// (H - 10) : 768 when the screen is small or a manual height is set, and the product
// name in front of its caption. Every window calls FensterKonvention once, at the end
// of its constructor, with its designed size, fonts and caption in place.
#include <QString>

class QWidget;
class QTableView;

enum class Beschriftung {
    Unveraendert, // the caption stays as designed
    MitTrenner,   // product name + " - " + designed caption
    Direkt,       // product name + designed caption (which begins with " - " itself)
};

void FensterKonvention(QWidget *fenster, const QString &traceName, Beschriftung beschriftung);

// Proportional scaling by zaehler : nenner of the window and all its controls: position
// and size of the window and of every control no layout places, explicitly set font
// sizes (the others follow their parent), and the column widths and row heights of grids.
void FensterSkalieren(QWidget *fenster, int zaehler, int nenner);

// Scales only the fonts of a grid (cells and headers) by zaehler : nenner; the windows
// whose grids follow the screen height H : 768 beyond the general scaling call this.
void GridSchriftenSkalieren(QTableView *grid, int zaehler, int nenner);
