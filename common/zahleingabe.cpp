#include "common/zahleingabe.h"

#include <QRegularExpression>
#include <cmath>

bool EingabeNachDouble(const QString &text, double &wert)
{
    static const QRegularExpression muster(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    if (!muster.match(t).hasMatch())
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double w = t.toDouble(&ok);
    if (!ok || !std::isfinite(w))
        return false;
    wert = w;
    return true;
}

QString EingabeFehlerMeldung(const QString &feld, const QString &text)
{
    return feld + QStringLiteral(": '") + text + QStringLiteral("' ist kein gültiger Gleitkommawert");
}
