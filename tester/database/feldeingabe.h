#pragma once
// The input rule of the record editors' number and pin edits (window code): numbers take
// digits, the locale's decimal separator (a typed '.' or ',' becomes it, so no thousands
// separator can slip in) and a leading minus where the field allows one, with at most so
// many digits before and after the separator; whole-number edits take no separator;
// upper-case edits turn typed letters into capitals. The edits' widths are their
// maximum lengths.
#include <QValidator>

class FeldValidator : public QValidator {
    Q_OBJECT
public:
    enum class Art { Text, Zahl, Ganz };
    FeldValidator(QObject *eltern, Art art);

    State validate(QString &eingabe, int &pos) const override;

    Art art;
    bool vorzeichen = false;
    int maxVorkomma = -1;   // -1: no limit
    int dezimalen = -1;     // digits after the separator; -1: no limit
    bool grossbuchstaben = false;
};
