/*
 * Rescales a chart's fonts in place by h / 768, starting from their current sizes, so a second
 * call scales the already scaled fonts again.
 */
#include "tester/curves/chartschriften.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QLegend>

namespace {

void schriftGroesse(QFont &f, int h)
{
    // A font has its size in points or in pixels, the other reading -1; 10 points at h = 1080
    // become 14.
    if (f.pointSize() > 0)
        f.setPointSize(qMax(1, f.pointSize() * h / 768));
    else if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, f.pixelSize() * h / 768));
}

} // namespace

void ChartSchriftenSkalieren(QChart *c, int h)
{
    if (!c)
        return;
    QFont f = c->titleFont();
    schriftGroesse(f, h);
    c->setTitleFont(f);
    for (QAbstractAxis *a : c->axes()) {
        QFont t = a->titleFont();
        schriftGroesse(t, h);
        a->setTitleFont(t);
        QFont lf = a->labelsFont();
        schriftGroesse(lf, h);
        a->setLabelsFont(lf);
    }
    QFont lg = c->legend()->font();
    schriftGroesse(lg, h);
    c->legend()->setFont(lg);
}
