#include "tester/special/spezialhilfen.h"

#include "tester/main/TfrmHaupt.h"

#include <QLabel>

bool StatusBlinken(QLabel *status)
{
    const bool maroon = !status->property("maroon").toBool();
    status->setProperty("maroon", maroon);
    status->setStyleSheet(maroon ? QStringLiteral("color: maroon;") : QStringLiteral("color: red;"));
    return maroon;
}

QString InfoAusBemerkung()
{
    TfrmHaupt *h = frmHaupt();
    const auto *bem = h ? h->findChild<QLabel *>(QStringLiteral("labBemerkungen")) : nullptr;
    if (!bem)
        return {};
    const QString text = bem->text();
    const int p = text.indexOf(QStringLiteral("I:")) + 1; // 1-based, 0 when absent
    if (p > 0 && p + 2 < text.size())
        return text.mid(p + 1);
    return {};
}

PruefUmgebung *HauptUmgebung()
{
    TfrmHaupt *h = frmHaupt();
    return h ? &h->pruefUmgebung() : nullptr;
}
