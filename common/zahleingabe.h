#pragma once
// The standard conversion of an edit's text into a number, as settings dialogs take their
// edits over: unlike TextNachDouble it refuses what is not a number, so a dialog can check
// every edit before it applies any value.
#include <QString>

#include <algorithm>
#include <cmath>

// Blanks around the number, an optional sign, digits with at most one decimal separator
// ('.' or ','), an optional exponent. False for anything else, the empty text included,
// and for values beyond the range of a double.
bool EingabeNachDouble(const QString &text, double &wert);
// The standard conversion to a whole number: blanks around it, an optional sign and
// digits, within 32 bits. False for anything else.
bool EingabeNachInt(const QString &text, qint32 &wert);
// The message of a refused edit, naming its field (ganzzahl: the edit wants a whole number).
QString EingabeFehlerMeldung(const QString &feld, const QString &text, bool ganzzahl = false);
// The message of an edit whose number lies outside its field's range (bounds included).
QString BereichsFehlerMeldung(const QString &feld, const QString &text, double minimum, double maximum);

// A computed value as a whole number: the fraction cut off, held to the 32-bit range (a
// value beyond it, from a damaged file or an absurd entry, must not wrap); not a number
// gives 0.
inline int GanzzahlBegrenzt(double wert)
{
    if (std::isnan(wert))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(wert), -2147483648.0, 2147483647.0));
}
