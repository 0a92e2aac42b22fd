#pragma once
// Ending a program in order on SIGTERM, SIGINT and SIGHUP (a log-out, kill, Ctrl+C in the
// terminal). A signal handler may do next to nothing: it only writes the signal's number
// into a socket pair. The event loop reads the other end and runs the program's own end
// there, the same as its close box; so the end runs between two events, never inside the
// handler.
#include <functional>

class QSocketNotifier;
class QWidget;

namespace SignalEnde {

// While the object lives, SIGTERM, SIGINT and SIGHUP call beenden(signal) from the event
// loop, for the first of them only: the end it starts may wait (and so see the loop run
// again), and a second signal must not start it a second time. The previous handlers come
// back when the object goes. One object at a time.
class Waechter {
public:
    explicit Waechter(std::function<void(int signal)> beenden);
    // The common end: the window is closed as its close box closes it. A window that
    // refuses to close is asked again by the next signal.
    explicit Waechter(QWidget *hauptfenster);
    ~Waechter();
    Waechter(const Waechter &) = delete;
    Waechter &operator=(const Waechter &) = delete;

private:
    void lesen();

    std::function<void(int)> m_beenden;
    QSocketNotifier *m_notifier = nullptr;
    bool m_begonnen = false;
};

} // namespace SignalEnde
