/*
 * Checks an edit's text in two steps, a pattern for the allowed form and then Qt's conversion for
 * the range, and builds the German messages for a refused text; the caller's variable is written
 * only on success.
 */
#include "common/zahleingabe.h"

#include "common/texthilfen.h"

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

bool EingabeNachInt(const QString &text, qint32 &wert)
{
    static const QRegularExpression muster(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!muster.match(t).hasMatch())
        return false;
    bool ok = false;
    const qint32 w = t.toInt(&ok);
    // Digits alone can still be too large: 2147483648 passes the pattern and fails here.
    if (!ok)
        return false;
    wert = w;
    return true;
}

QString EingabeFehlerMeldung(const QString &feld, const QString &text, bool ganzzahl)
{
    return feld + QStringLiteral(": '") + text
           + (ganzzahl ? QStringLiteral("' ist kein gültiger Integerwert") : QStringLiteral("' ist kein gültiger Gleitkommawert"));
}

QString BereichsFehlerMeldung(const QString &feld, const QString &text, double minimum, double maximum)
{
    return feld + QStringLiteral(": '") + text + QStringLiteral("' liegt nicht zwischen ") + ZahlAllgemein(minimum)
           + QStringLiteral(" und ") + ZahlAllgemein(maximum);
}
