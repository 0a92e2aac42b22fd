#pragma once
// The run's abort state and the one rule over it.
//
// Every procedure that switches a supply or a relay on runs inside a SchaltLauf. The
// link turns each report of the tester (over-current on any rail, processor restart, the
// port lost) into the run's abort state the moment it reads it; no later write of the
// abort code clears that before the run has ended. Every wait sees it: the delay helpers
// and the echo wait of the link ask the rule, and the first wait after the report
// switches the tester off (63), logs the reason and ends itself at once; from then until
// the run's end the link sends only switch-offs and values of 0, and every further wait
// returns at once, so the procedure runs to its end without switching anything. Once the
// program ends every wait returns at once, in a run or not.
//
// The abort code is read and written only here (Abbruchcode, AbbruchSetzen); the
// procedures' own codes (the operator's -1, the supervision's -3, ...) keep their meaning.
#include <QString>

#include <vector>

// The abort code in force: a tester report's code while it holds the running procedure,
// else the last code written.
int Abbruchcode();
inline bool Abgebrochen() { return Abbruchcode() < 0; }
// Writes the abort code (0 for a new run or step, a negative code to stop). While a
// tester report holds the running procedure a code of 0 or more changes nothing.
void AbbruchSetzen(int code);

// Whether the operator stopped the running procedure (STOP, Esc: the abort code -1 written
// while it runs, and not written over since): the link then sends nothing but switch-offs
// and values of 0, so a start or step that is still sending switches nothing on after it.
bool LaufGestoppt();

// A report of the tester, as the link reads it (the over-current, the processor restart,
// the failed or lost port, by their abort codes). Called from the receive handler: it
// never sends and never waits; it wakes the waits so that they see it.
void TesterMeldungAbbruch(int code);
// The code of the report that holds the running procedure (0: none, or no procedure runs).
int LaufMeldung();
// The property of a window whose Esc has a meaning of its own during its run (it is not
// the stop of the running procedure there).
inline constexpr const char *kEigenesEsc = "eigenesEsc";
// Whether a procedure that switches supplies runs now.
bool LaufAktiv();
// Whether the rule has switched the tester off for the running procedure (or the program
// ends): its waits return at once and it may switch nothing on any more.
bool LaufBeendet();
// Whether the rule has already logged the reason of the report that holds the running
// procedure (the procedure then does not log it a second time).
bool LaufGrundGeloggt();

// The line the log and the window show for an abort code (the reason the run ended);
// empty for 0.
QString AbbruchGrundText(int code);

// Every procedure that switches a supply or a relay on, by the name its SchaltLauf gives:
// the sweep of the tests runs each of them against every way a run can end.
const std::vector<const char *> &SchaltendeVerfahren();

// One procedure runs while the object lives; they nest (a batch runs the static
// measurement; the outermost run's end clears the report).
class SchaltLauf {
public:
    // name must be one of SchaltendeVerfahren(). eigeneTakte: the run of a live window,
    // which ends at its window's next tick or check; after the rule's switch-off its waits
    // go on as waits (nothing but switch-offs goes out meanwhile), so that the tick comes.
    explicit SchaltLauf(const char *name, bool eigeneTakte = false);
    ~SchaltLauf();
    SchaltLauf(const SchaltLauf &) = delete;
    SchaltLauf &operator=(const SchaltLauf &) = delete;

private:
    bool m_eigeneTakte;
};

// A curve sweep (see the curve recording): while the object lives a single over-current
// report is waited out by the sweep itself, as the tester's own protection has acted;
// a report on the next point as well ends the run like any other report.
class UeberstromJePunkt {
public:
    UeberstromJePunkt();
    ~UeberstromJePunkt();
    UeberstromJePunkt(const UeberstromJePunkt &) = delete;
    UeberstromJePunkt &operator=(const UeberstromJePunkt &) = delete;
    // The next point of the sweep begins.
    static void neuerPunkt();
};

// The shut-down's own work while the object lives (switching the tester off, saving):
// its waits are real waits, also when it runs inside a wait of a procedure.
class Abschlussarbeit {
public:
    Abschlussarbeit();
    ~Abschlussarbeit();
    Abschlussarbeit(const Abschlussarbeit &) = delete;
    Abschlussarbeit &operator=(const Abschlussarbeit &) = delete;
};

// The rule the waits ask (installed into the delay helpers once the link is used): true
// when the wait must end at once.
bool LaufRegelPruefen();
