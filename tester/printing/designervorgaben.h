#pragma once
// What the print designer writes into an object row when a kind is chosen, the list of
// kinds its drop-down offers, the style letters of a font and the margin limits.
#include <QFont>
#include <QString>
#include <QStringList>

class StringGrid;

namespace Designer {

// The 27 kinds, after the empty first item of the drop-down.
const QStringList &artenListe();
// The placeholder picture file (in the program folder's "pictures") of a kind; empty for
// kinds without one.
QString platzhalterDatei(const QString &art);
// The kinds with a preview picture (placeholder or chosen picture).
bool hatBild(const QString &art);
// The thirteen placeholders drawn transparent.
bool transparent(const QString &art);

// Fills columns 1 to 7 of the row with the kind's defaults (columns 8 and 9 emptied for
// the empty kind; the caller sets them for kinds with a picture; column 10 untouched).
void vorgabenSetzen(StringGrid &objekte, int zeile, const QString &art);
// Kinds whose column 5 opens the colour dialog (6 and 7 too, except "line").
bool hatFarbwahl(const QString &art);
// "B", "I", "U", "D" in this order for bold, italic, underline, strike-out.
QString stilBuchstaben(const QFont &schrift);
// Left margin -30..99, bottom margin -99..10 (whole numbers, cut toward zero); the text as
// it stands when it is within its limits.
QString randLinksBegrenzt(const QString &text);
QString randUntenBegrenzt(const QString &text);

} // namespace Designer
