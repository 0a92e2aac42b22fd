/*
 * Copies the hit list's values into a scroll bar, setting the range first because QScrollBar
 * clamps its value to it.
 */
#include "common/dbase_seiten.h"

#include <QScrollBar>

void dbase_scrollbarsetzen(QScrollBar &scrollbar, const StringGrid &grid)
{
    const ScrollbarWerte w = dbase_scrollbarwerte(grid);
    scrollbar.setMinimum(w.minimum);
    scrollbar.setMaximum(w.maximum);
    scrollbar.setPageStep(w.grosserSchritt);
    scrollbar.setValue(w.position);
}
