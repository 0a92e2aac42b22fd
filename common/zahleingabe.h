#pragma once
// The standard conversion of an edit's text into a number, as settings dialogs take their
// edits over: unlike TextNachDouble it refuses what is not a number, so a dialog can check
// every edit before it applies any value.
#include <QString>

// Blanks around the number, an optional sign, digits with at most one decimal separator
// ('.' or ','), an optional exponent. False for anything else, the empty text included,
// and for values beyond the range of a double.
bool EingabeNachDouble(const QString &text, double &wert);
// The standard conversion to a whole number: blanks around it, an optional sign and
// digits, within 32 bits. False for anything else.
bool EingabeNachInt(const QString &text, qint32 &wert);
// The message of a refused edit, naming its field (ganzzahl: the edit wants a whole number).
QString EingabeFehlerMeldung(const QString &feld, const QString &text, bool ganzzahl = false);
