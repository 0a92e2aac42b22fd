#pragma once
// Delays, processes and the wildcard comparison.
#include <QElapsedTimer>
#include <QString>

class QPainter;

// Waits the given milliseconds of the program clock while window messages, timers and
// serial events keep running. 0 or a negative time returns at once.
void WartenMs(int ms);
// Waits precisely without letting anything else run (short switching pauses, the send
// delay): the thread sleeps until shortly before the end and spins the rest.
void WartenPraezise(double ms);

// The rule every wait asks before it waits and whenever it is woken (the tester program
// installs its run's abort rule): true ends the wait at once. The rule may send a
// switch-off; it must not wait on anything but these helpers.
void WarteRegelSetzen(bool (*regel)());
// Asks the rule (the link's echo wait asks at each poll); false without a rule.
bool WarteRegelFragen();
// Wakes every WartenMs that is waiting now, so that each asks the rule again (a report
// came in). Safe from any handler; it does not wait.
void WartenWecken();

// Lets waiting window messages through from a long loop at most every intervallMs of real
// time: at the first call, then whenever that much time has passed since the last pass.
// The windows stay alive at a fraction of the cost of a pass after every step. It follows
// real time, not the program clock: it is for the operator, not a wait of a procedure.
class NachrichtenPumpe {
public:
    explicit NachrichtenPumpe(int intervallMs = 50) : m_intervallMs(intervallMs) {}
    // true when messages were let through (only then can they have changed anything).
    bool pumpen();

private:
    int m_intervallMs;
    QElapsedTimer m_seit;
};

// Starts a command line (program and arguments, quoted the Windows way) without a shell
// and waits for it while window messages keep running. Its exit code, or -1 when it
// cannot be started or the command line is longer than the shared text buffer.
int ProgrammStartenUndWarten(const QString &kommandozeile);
// Carries out a shell verb on a file and waits for a program it started; 0.
int ShellAusfuehrenUndWarten(const QString &datei, const QString &verb);

// 0 when the text matches the pattern ('*' any run, '?' one character), else not 0.
// grossKlein 0 ignores case.
int PlatzhalterVergleich(const QString &muster, const QString &text, int grossKlein);
// The match itself: with klein the text's characters are lowered one by one (the pattern
// comes lowered), so a caller that compares many texts lowers its pattern once.
bool PlatzhalterPasst(QStringView muster, QStringView text, bool klein);

// Height in pixels of a character cell of hoeheMm millimetres at dpi, rounded up.
int ZeichenzellenHoehe(int dpi, double hoeheMm);
// Draws bold text rotated by winkelGrad (counter-clockwise) with its top left at (x, y).
void TextGedrehtAusgeben(const QString &text, QPainter &canvas, int x, int y, double hoeheMm, double winkelGrad);
