#pragma once
// Every live procedure against every way a run can end. A case opens the procedure's
// window through its launcher in the main window, starts the run as the operator does,
// and at a seeded moment ends it: the window's stop, Esc to the main window, the window's
// close box, the main window's close box (program end), the tester's over-current report,
// a processor restart, the port going away (and coming back), or the stop while the
// tester drops one echo in four. Afterwards the simulated tester's command log must show an
// all-off (63) after the ending and nothing switched on after the last all-off, the run and
// its timers must have stopped and the simulated supplies must be at 0.
#include "tests/tester/pruefverfahren/programm.h"

#include "platform/programmtakt.h"

#include <QPointer>

#include <functional>
#include <random>
#include <string>
#include <vector>

// StartEsc and StartStopp come from inside a send of the run's start (the link's send
// hook), while the tester drops one echo in four: Esc to the window at a seeded command of
// the start, the window's STOP at the first send from a seeded command on at which it can
// be pressed. Nothing may be switched on after them. StartUeberstrom: the tester reports an
// over-current at a seeded command of the run's start, so that the report lands inside its
// start handler; the run's end leaves every regulation off.
enum class LaufEnde { Stopp, Esc, Fenster, Programm, Ueberstrom, Neustart, Port, Echoverlust, StartEsc, StartStopp, StartUeberstrom };

class LaufFixtur;

// One live procedure of the table.
struct Verfahren {
    const char *name;
    // Tube loaded and in the socket (profile of the simulator); set-up steps of its own.
    std::function<void(LaufFixtur &)> vorbereiten;
    // The launcher in the main window (a button opening the window modally).
    const char *knopf;
    const char *fenster; // the window's class
    // Starts the run in the open window as the operator does; returns when the start
    // handler returned (a run that is one loop ends inside it).
    std::function<void(LaufFixtur &, QWidget *)> starten;
    // The window's run is on.
    std::function<bool(QWidget *)> laeuft;
    // The window's timers that must stand still after the run.
    std::function<std::vector<ProgrammTakt *>(QWidget *)> takte;
    // The operator's stop in the window; false while its control is disabled (the operator
    // presses it as soon as it can be pressed).
    std::function<bool(LaufFixtur &, QWidget *)> stoppen;
    // The seeded moment: after 1..befehle commands of the run, or 1/4..1 of ms program time.
    int befehle = 40;
    int ms = 3000;
    // The over-current report the tester sends (4 anode, 5 heater, 6 G2).
    int ueberstromCode = 5;
    // Modal windows on the way from the launcher to the window, each with the button that
    // opens the next.
    std::vector<std::pair<const char *, const char *>> zwischen = {};
    // The window whose close box is the window-close ending (default the window).
    std::function<QWidget *(QWidget *)> schliessziel = {};
    // The window is shown beside the last modal window (or beside the main window), not
    // modally: it is found among the visible windows, and the case runs from the loop of
    // the window it belongs to, never inside one of that window's handlers.
    bool nebenher = false;
    // Whether the case may begin now (default at once): a window whose run must not start
    // inside a handler of another window waits until none is on the stack.
    std::function<bool(QWidget *)> bereit = {};
    // The procedure's name in SchaltendeVerfahren() (default the window's class).
    const char *lauf = nullptr;
};

class LaufFixtur : public ProgrammAmSimulator {
public:
    // One case; false when a check failed (gtest has the details).
    void fall(const Verfahren &v, LaufEnde ende, unsigned seed);
    TfrmHaupt *haupt() const { return h; }
    TesterSimulation::Simulator &simulator() { return sim; }
    Prompt::SkriptPrompter &skript() { return prompter; }

protected:
    void SetUp() override;
    void TearDown() override;

private:
    void portUeberVerweis();
    // false while the ending cannot be given yet (a disabled stop control).
    bool endeAusloesen(const Verfahren &v, LaufEnde ende, QWidget *w);
    void pruefen(const Verfahren &v, LaufEnde ende, QWidget *w, std::size_t ab, const std::string &fall);
    QString m_verweis;
    bool m_wiedereingesteckt = false;
};
