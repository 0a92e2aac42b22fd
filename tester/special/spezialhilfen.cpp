/*
 * Shared helpers: the blink keeps its phase on the label itself, while the note and the
 * environment both come from hauptUmgebung(), which may be null.
 */
#include "tester/special/spezialhilfen.h"

#include "tester/pruefverfahren/pruefumgebung.h"

#include <QLabel>

bool StatusBlinken(QLabel *status)
{
    // A label without the property reads as false, so its first step shows maroon.
    const bool maroon = !status->property("maroon").toBool();
    status->setProperty("maroon", maroon);
    status->setStyleSheet(maroon ? QStringLiteral("color: maroon;") : QStringLiteral("color: red;"));
    return maroon;
}

QString InfoAusBemerkung()
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return {};
    const QString text = u->roehrenBemerkung();
    const int p = text.indexOf(QStringLiteral("I:")) + 1; // 1-based, 0 when absent
    if (p > 0 && p + 2 < text.size())
        return text.mid(p + 1);
    return {};
}

PruefUmgebung *HauptUmgebung()
{
    return hauptUmgebung();
}
