#pragma once
// Window positions kept in a tagged value file (top, then left, per window) and put back
// on the desktop; and the message of a program folder that fails the write test. Both
// main programs use them at their start and end.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QIODevice;
class QWidget;

struct FensterPosition {
    int oben = 0;
    int links = 0;
};

// Reads the next two int records (top, then left); a short file gives 0 for what is missing.
FensterPosition FensterpositionLesen(QIODevice &datei);
// The position a stored top and left come to on the desktop: above or left of it, one
// pixel inside; too far down or right (within 70 pixels of its far edge), so that the
// window's far edge lies one pixel inside.
QPoint FensterpositionBegrenzen(const FensterPosition &p, const QRect &desktop, const QSize &fenster);
// Reads the window's next stored top and left and moves it there, clamped to the desktop.
void FensterpositionAnwenden(QWidget *fenster, QIODevice &datei);
// Writes the positions (top, then left, for each window in the list's order), whole or
// not at all.
bool FensterpositionenSpeichern(const QString &datei, const QVector<FensterPosition> &positionen);

// Where a window the program opens by itself (frame rect fenster) goes so that it keeps
// off the main window (haupt) and the windows placed beside it already (belegt): where it
// is when it covers none of them; else the first place right of, below, left of or above
// the main window (aligned with its top or left edge) where it lies whole on the screen
// and covers none of them. Where the screen has no such place, the place on the screen
// that covers least of the main window's controls the operator clicks (bedienelemente),
// then least of the other windows, then least of the main window, nearest to the right of
// the main window.
QPoint PlatzNebenHauptfenster(const QRect &fenster, const QRect &haupt, const QRect &schirm,
                              const QVector<QRect> &belegt = {}, const QVector<QRect> &bedienelemente = {});
// The factor (at most 1) by which a window of the given frame size must shrink to fit whole
// right of or below the main window, whichever lets it keep more of its size.
double PlatzFaktorNebenHauptfenster(const QSize &fenster, const QRect &haupt, const QRect &schirm);
// The controls of a window the operator clicks or types into, in screen coordinates: its
// visible buttons, edits, lists, grids, choices and tab bars, locked ones too (a read-only
// text only shows).
QVector<QRect> Bedienelemente(const QWidget *fenster);
// The property that marks a control as one that only shows (a log the operator reads).
inline constexpr const char *kNurAnzeige = "nurAnzeige";
// Moves the window there (after its controls are built); the main window's frame and the
// available area of its screen are asked from the window system. A window that can show
// itself smaller (verkleinern: the factor of its designed size, 1 = as designed) is
// shrunk to fit beside the main window when no more than a third of its size is lost.
void NebenHauptfensterZeigen(QWidget *fenster, const QWidget *haupt, const QVector<const QWidget *> &belegt = {},
                             const std::function<void(double)> &verkleinern = {});

// The reason of a failed folder write test (VerzeichnisSchreibtest result) as the
// message text the start-up shows.
QString SchreibtestGrund(int ergebnis);
// The whole message of a program folder that is not writable.
QString SchreibtestMeldung(const QString &ordner, int ergebnis);
