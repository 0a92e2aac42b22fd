/*
 * Builds named controls, formats number fields and ends dialogs for several windows. The decimals
 * of a field are kept as a dynamic property on the QLineEdit itself: FestkommaFeld stores the
 * count, and the two setters look it up at each call. It must therefore be set before the first
 * number is written, or that number appears in the general format.
 */
#include "tester/special/fensterteile.h"

#include "common/fensterhilfen.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/netztaste.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {
const char *const kNachkommastellen = "nachkommastellen";
} // namespace

void FestkommaFeld(QLineEdit *feld, int stellen)
{
    feld->setProperty(kNachkommastellen, stellen);
}

void FeldZahlSetzen(QLineEdit *feld, double wert)
{
    const QVariant stellen = feld->property(kNachkommastellen);
    feld->setText(stellen.isValid() ? FestkommaText(wert, 15, stellen.toInt()) : ZahlAllgemein(wert));
}

void FeldTextSetzen(QLineEdit *feld, const QString &text)
{
    double wert = 0.0;
    const QVariant stellen = feld->property(kNachkommastellen);
    // Without a decimals property, or with a text that is no finite number, the text goes in
    // unchanged.
    if (!stellen.isValid() || !EingabeNachDouble(text, wert) || !std::isfinite(wert)) {
        feld->setText(text);
        return;
    }
    // A value of the tube data keeps the decimals it has beyond the field's (a limit of
    // 0,25 W is no 0,3 W); only the noise of a computed value in it goes.
    const double rauschen = 1e-9 * std::max(1.0, std::fabs(wert));
    // Starts at the field's decimals and adds more until rounding reproduces the value, at most up
    // to 12. With one decimal, 0.25 rounds to 0.3 and misses by 0.05; with two it fits, so d ends
    // at 2.
    int d = std::max(0, stellen.toInt());
    while (d < 12 && std::fabs(std::round(wert * std::pow(10.0, d)) / std::pow(10.0, d) - wert) > rauschen)
        ++d;
    feld->setText(FestkommaText(wert, 15, d));
}

QRadioButton *BenannterAuswahlknopf(QWidget *eltern, const char *name, const QString &text)
{
    return Benannt(new QRadioButton(text, eltern), name);
}

Netztaste *BenannterSchalter(QWidget *eltern, const char *name, const QString &text)
{
    auto *t = Benannt(new Netztaste(eltern), name);
    t->setCheckable(true);
    t->setCaption(text);
    return t;
}

QPushButton *SystemKnopf(QWidget *eltern, int system)
{
    const char *namen[3] = {"btnSystemA", "btnSystemB", "btnSystemC"};
    const char *texte[3] = {"System 1", "System 2", "System 3"};
    // system counts from 1 and must lie in 1 to 3, as it indexes both arrays unchecked.
    return BenannterKnopf(eltern, namen[system - 1], texte[system - 1]);
}

QPushButton *KnopfInReihe(QWidget *eltern, QBoxLayout *reihe, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one.
    b->setAutoDefault(false);
    reihe->addWidget(b);
    return b;
}

void DialogBeenden(QDialog *dialog, int ergebnis, bool aktiviert, bool &schliesst, const std::function<void()> &schliessen)
{
    const bool faellig = aktiviert && !schliesst;
    // The qualified call bypasses the virtual done; a virtual call from an override that uses this
    // helper would recurse.
    dialog->QDialog::done(ergebnis);
    if (faellig) {
        // If schliessen ends the dialog again, the nested call finds the flag set and does not
        // start the sequence a second time.
        schliesst = true;
        schliessen();
        schliesst = false;
    }
}
