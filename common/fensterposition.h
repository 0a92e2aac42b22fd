#pragma once
// Window positions kept in a tagged value file (top, then left, per window) and put back
// on the desktop; and the message of a program folder that fails the write test. Both
// main programs use them at their start and end.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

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
// and covers none of them; else, of those places pushed inside the screen, the one that
// covers least of the main window, then least of the others.
QPoint PlatzNebenHauptfenster(const QRect &fenster, const QRect &haupt, const QRect &schirm,
                              const QVector<QRect> &belegt = {});
// Moves the window there (after its controls are built); the main window's frame and the
// available area of its screen are asked from the window system.
void NebenHauptfensterZeigen(QWidget *fenster, const QWidget *haupt, const QVector<const QWidget *> &belegt = {});

// The reason of a failed folder write test (VerzeichnisSchreibtest result) as the
// message text the start-up shows.
QString SchreibtestGrund(int ergebnis);
// The whole message of a program folder that is not writable.
QString SchreibtestMeldung(const QString &ordner, int ergebnis);
