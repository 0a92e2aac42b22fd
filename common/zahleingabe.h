#pragma once
// The standard conversion of an edit's text into a number, as settings dialogs take their
// edits over: unlike TextNachDouble it refuses what is not a number, so a dialog can check
// every edit before it applies any value.
#include <QString>

// Blanks around the number, an optional sign, digits with at most one decimal separator
// ('.' or ','), an optional exponent. False for anything else, the empty text included,
// and for values beyond the range of a double.
bool EingabeNachDouble(const QString &text, double &wert);
// The message of a refused edit, naming its field.
QString EingabeFehlerMeldung(const QString &feld, const QString &text);
