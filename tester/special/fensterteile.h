#pragma once
// Small controls the special-test windows build alike, each named as the language files
// address it.
#include <QString>

#include <functional>

class Netztaste;
class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

QRadioButton *BenannterAuswahlknopf(QWidget *eltern, const char *name, const QString &text);
// A latching power button (Netztaste) with its caption.
Netztaste *BenannterSchalter(QWidget *eltern, const char *name, const QString &text);
// "System 1", "System 2" or "System 3" (btnSystemA, btnSystemB, btnSystemC).
QPushButton *SystemKnopf(QWidget *eltern, int system);
// A push button added to a row of buttons; it never becomes the dialog's default button.
QPushButton *KnopfInReihe(QWidget *eltern, QBoxLayout *reihe, const char *name, const QString &text);

// A field that shows its numbers with a fixed count of decimals and the program's decimal
// separator. A computed number is rounded to them; a number taken over as a text (a value
// of the tube data) is shown with at least them, with the further decimals it really has,
// without the noise of a computation. A text that is no number stays as it is, so the
// check that reads the field back still sees it.
void FestkommaFeld(QLineEdit *feld, int stellen);
void FeldZahlSetzen(QLineEdit *feld, double wert);
void FeldTextSetzen(QLineEdit *feld, const QString &text);

// A dialog's done(): the dialog ends (QDialog's own done) and then, out of sight, its close
// sequence runs once - when it was activated and not from within the close sequence itself
// (schliesst is set while it runs).
void DialogBeenden(QDialog *dialog, int ergebnis, bool aktiviert, bool &schliesst, const std::function<void()> &schliessen);
