/*
 * Checks an edit's text, rewriting letter case and decimal separator in place, and answers
 * Acceptable or Invalid but never Intermediate, so an empty field passes, as does a lone minus
 * where a sign is allowed.
 */
#include "tester/database/feldeingabe.h"

#include "common/zustand.h"

FeldValidator::FeldValidator(QObject *eltern, Art a) : QValidator(eltern), art(a) {}

QValidator::State FeldValidator::validate(QString &eingabe, int &) const
{
    if (grossbuchstaben)
        eingabe = eingabe.toUpper();
    if (art == Art::Text)
        return Acceptable;
    const QChar trenner = bibliothek().dezimalTrenner;
    int vor = 0, nach = 0;
    bool getrennt = false;
    for (qsizetype i = 0; i < eingabe.size(); ++i) {
        QChar &c = eingabe[i];
        if (c == QLatin1Char('-') && i == 0 && vorzeichen)
            continue;
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (art == Art::Ganz || getrennt || dezimalen == 0)
                return Invalid;
            c = trenner;
            getrennt = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
        ++(getrennt ? nach : vor);
    }
    // With maxVorkomma 3 and dezimalen 2, "123,45" passes, while "1234" fails on vor = 4 and
    // "1,234" on nach = 3.
    if ((maxVorkomma >= 0 && vor > maxVorkomma) || (dezimalen >= 0 && nach > dezimalen))
        return Invalid;
    return Acceptable;
}
