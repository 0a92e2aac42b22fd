#pragma once
// The creation convention every window follows: a trace of its creation, the scaling by
// (H - 10) : 768 when the screen is small or a manual height is set, and the product
// name in front of its caption. Every window calls FensterKonvention once, at the end
// of its constructor, with its designed size, fonts and caption in place.
#include <QRect>
#include <QString>
#include <QStringList>

class QLayout;
class QScrollArea;
class QWidget;
class QTableView;

enum class Beschriftung {
    Unveraendert, // the caption stays as designed
    MitTrenner,   // product name + " - " + designed caption
    Direkt,       // product name + designed caption (which begins with " - " itself)
};

void FensterKonvention(QWidget *fenster, const QString &traceName, Beschriftung beschriftung);

// Proportional scaling by zaehler : nenner of the window and all its controls: position
// and size of the window and of every control no layout places, explicitly set font
// sizes (the others follow their parent), and the column widths and row heights of grids.
void FensterSkalieren(QWidget *fenster, int zaehler, int nenner);

// Scales only the fonts of a grid (cells and headers) by zaehler : nenner; the windows
// whose grids follow the screen height H : 768 beyond the general scaling call this.
void GridSchriftenSkalieren(QTableView *grid, int zaehler, int nenner);

// The layout rule every window keeps on the screen it opens on: the window is no larger
// than the screen's available area (what does not fit scrolls) and a window with a design
// size opens with it; every visible control
// lies inside its parent and over no sibling unless it is marked as covering; no
// caption, label, button, group or tab text is cut unless its control is marked as
// eliding; every tab of a tab bar shows whole without scroll arrows.
// Controls that Qt places inside its own compound controls (viewports, scroll bars,
// headers, a spin box's edit, a tab widget's bar and stack) are not the window's.

// Every tab bar of the window shows its tabs whole, without scroll arrows or elided
// texts: a tab widget is never narrower than its tabs. FensterKonvention applies it.
void ReiterGanzZeigen(QWidget *fenster);

// Keeps the window within the available area of its screen whenever it is shown: it
// opens no larger than the screen. FensterKonvention applies it.
void FensterEinpassen(QWidget *fenster);
// Bounds the window's size by the available area of its screen now.
void FensterInBildschirmHalten(QWidget *fenster);

// Puts a part of a window (a widget, or a row of controls in a layout that has no parent
// yet) into a scroll area that takes its place: where the screen holds the window the
// part shows whole as before; where it does not, the window keeps to the screen and only
// this part scrolls (in the directions given; across the others it keeps its size), so the
// rest - the buttons that close the window or stop a run - stays in view. The part's
// controls keep their names below the window and scale with it.
QScrollArea *Rollbar(QWidget *teil, Qt::Orientations richtungen = Qt::Horizontal | Qt::Vertical);
QScrollArea *Rollbar(QLayout *teil, QWidget *fenster, Qt::Orientations richtungen = Qt::Horizontal | Qt::Vertical);

// Gives the window the size its design has and keeps it as the size the window opens
// with: the layout fits the controls into it (the scaling of the convention scales it).
void EntwurfsgroesseSetzen(QWidget *fenster, int breite, int hoehe);

// Marks a control that lies over its siblings on purpose (a caption on a picture, a
// panel shown in place of others).
void UeberdecktGeschwister(QWidget *steuerelement);
// Marks a control whose text is elided on purpose (a path shortened to its width).
void TextDarfGekuerztWerden(QWidget *steuerelement);

// The findings of the rule for the window as it stands (its current tab pages only),
// one line each, naming the control by its object path; empty when it keeps the rule.
QStringList LayoutBefunde(const QWidget *fenster, const QRect &verfuegbar);
// The same for every page of every tab widget of the window, nested ones included:
// walks each tab in turn (letting the events run so the page lays itself out) and puts
// the current tabs back afterwards.
QStringList LayoutBefundeAllerSeiten(QWidget *fenster, const QRect &verfuegbar);
