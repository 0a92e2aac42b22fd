// Where a window the program opens by itself goes: off the main window and off the
// windows placed beside it already, whole on the screen where the screen allows.
#include "common/fensterposition.h"

#include <gtest/gtest.h>

namespace {

struct Fall {
    const char *name;
    QRect fenster, haupt, schirm;
    QVector<QRect> belegt;
    QPoint erwartet;
};

TEST(FensterPlatz, NebenOderUnterDemHauptfenster)
{
    const QRect schirm1280(0, 0, 1280, 1024), schirm1024(0, 0, 1024, 768);
    const QRect haupt(0, 0, 900, 700);
    const Fall faelle[] = {
        // Already off the main window: stays.
        {"bleibt", QRect(950, 10, 300, 500), haupt, schirm1280, {}, QPoint(950, 10)},
        // Over the main window: to its right, aligned with its top.
        {"rechts", QRect(100, 100, 300, 500), haupt, schirm1280, {}, QPoint(900, 0)},
        // Too wide for the right: below, aligned with its left.
        {"unten", QRect(100, 100, 530, 116), haupt, schirm1280, {}, QPoint(0, 700)},
        // Right is taken by the picture window: below the main window.
        {"rechts belegt", QRect(100, 100, 300, 116), haupt, schirm1280, {QRect(900, 0, 300, 500)}, QPoint(0, 700)},
        // Right taken, below too narrow: under the window on the right.
        {"unter dem anderen", QRect(100, 100, 300, 116), QRect(0, 0, 900, 950), schirm1280, {QRect(900, 0, 300, 500)},
         QPoint(900, 500)},
        // Off the main window but partly off the screen: placed whole.
        {"halb draussen", QRect(1200, 10, 300, 500), haupt, schirm1280, {}, QPoint(900, 0)},
        // A centred main window: the left is free.
        {"links", QRect(500, 100, 200, 500), QRect(250, 0, 900, 700), schirm1280, {}, QPoint(50, 0)},
        // No room anywhere: pushed inside the screen where it covers least of the main window.
        {"kein Platz", QRect(100, 100, 328, 518), QRect(0, 0, 1024, 740), schirm1024, {}, QPoint(0, 250)},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = PlatzNebenHauptfenster(f.fenster, f.haupt, f.schirm, f.belegt);
        EXPECT_EQ(p, f.erwartet) << p.x() << "," << p.y();
        EXPECT_TRUE(f.schirm.contains(QRect(p, f.fenster.size())));
    }
}

} // namespace
