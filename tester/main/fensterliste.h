#pragma once
// What the program start decides without any window: the switch that suppresses the
// start-up picture, the titles, the fixed order in which the windows are created and
// the progress the start-up picture shows while they are.
#include <QStringList>

// True when "/NOSPLASH" occurs anywhere in the upper-cased command line (program path
// included), also inside a longer argument.
bool SplashUnterdrueckt(const QStringList &kommandozeile);

// The application title set at program start (before the main window names it).
QString AnwendungstitelStart();

// The window classes of the tester program in the order the start creates them; the
// first is the main window.
const QStringList &FensterReihenfolge();

// The progress the start-up picture shows once the window of this class is created;
// -1 for windows that set none.
int SplashFortschritt(const QString &klasse);

// The program-wide name of a window: its class name without the leading T.
QString FensterName(const QString &klasse);
