#pragma once
// Window helpers shared by all programs (widget code).
#include <QString>

class QPushButton;
class QAbstractButton;
class QTableWidget;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

#include <functional>

// Qt buttons break their captions at line breaks by themselves; these keep the calls of
// the windows that prepare two-line captions.
void ButtonMehrzeilig(QPushButton *button);
void BitBtnMehrzeilig(QAbstractButton *button);

// Adds one line at the end of a log memo. Unlike appendPlainText it keeps an empty first
// line. The memo's lines are counted on the memo itself; a memo cleared by other means
// starts again with its next line only after its count is reset to 0 (property "zeilen").
void MemoZeileAnhaengen(QPlainTextEdit *memo, const QString &zeile);

// Calls aktion through the event loop when the window is shown and whenever it is
// activated (platforms without window activation still get the first one through the
// show); an action that must run once guards itself.
void BeiAktivierung(QWidget *fenster, std::function<void()> aktion);

// Scales the grid's header and cell fonts, column widths and default row height by
// bildschirmHoehe / 768 (integer arithmetic, fraction cut off).
void GridSchriftSkalieren(QTableWidget *grid, int bildschirmHoehe);

// The first-installation panel of the shared dialogs: a framed, hidden panel named
// "panErstinstallation" with the word-wrapped label "labErstinstallation" in it.
QFrame *ErstinstallationsPanel(QWidget *fenster, QLabel *&label);

// A control with its objectName set, the name language files address it by.
template <typename T>
T *Benannt(T *steuerelement, const char *name)
{
    steuerelement->setObjectName(QString::fromLatin1(name));
    return steuerelement;
}
// A label with its name and its caption (UTF-8).
QLabel *BenanntesLabel(QWidget *eltern, const char *name, const char *text);
// A push button with its name and its caption (UTF-8) that Enter does not press.
QPushButton *BenannterKnopf(QWidget *eltern, const char *name, const char *text);
