#pragma once
// Small controls the special-test windows build alike, each named as the language files
// address it.
#include <QString>

#include <functional>

class Netztaste;
class QBoxLayout;
class QDialog;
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

// A dialog's done(): the dialog ends (QDialog's own done) and then, out of sight, its close
// sequence runs once - when it was activated and not from within the close sequence itself
// (schliesst is set while it runs).
void DialogBeenden(QDialog *dialog, int ergebnis, bool aktiviert, bool &schliesst, const std::function<void()> &schliessen);
