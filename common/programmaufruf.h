#pragma once
// The command line every program answers before it opens a window, the one line it
// gives when there is no display to open windows on, and the exit status of a program
// that ends because it cannot run. Plain functions: no window is involved.
#include <QString>

namespace Programmaufruf {

struct Angaben {
    const char *programm; // the program's file name
    const char *zweck;    // one line: what it is
    const char *aufruf;   // what may follow the program name on its command line
    const char *hinweis;  // what the user must know to start it, one line or more
};

// "--help" (or "-h") and "--version" anywhere among the arguments are answered on standard
// output and the result is the exit status 0; otherwise -1 and the program starts. Both
// are answered without a display.
int beantworten(int argc, char **argv, const Angaben &a);
// The text of the two answers.
QString hilfe(const Angaben &a);
QString version(const Angaben &a);

// Called right before the application object is made: when Qt then finds no display to
// open windows on, the program writes one line on standard error and exits with status 1
// (instead of Qt's abort and its advice). Qt's platform messages wait meanwhile and are
// passed on by anzeigeGefunden(), called right after the application object is made.
void anzeigeErwarten(const char *programm);
void anzeigeGefunden();
// The line for a start without a display; display is the value of DISPLAY.
QString keineAnzeigeZeile(const char *programm, const QString &display);

// The program ends because it cannot run (its folder is not writable, it was never set
// up): its exit status becomes 1.
void kannNichtLaufen();
// The status the program exits with: 1 after kannNichtLaufen(), else status.
int endstatus(int status);
// Back to a run that can run (tests).
void zuruecksetzen();

} // namespace Programmaufruf
