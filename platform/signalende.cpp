#include "platform/signalende.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SignalEnde {

namespace {

constexpr std::array<int, 3> kSignale = {SIGTERM, SIGINT, SIGHUP};

// The socket pair: the handler writes into [0], the event loop reads [1].
int g_paar[2] = {-1, -1};
struct sigaction g_vorher[kSignale.size()];

void behandeln(int signal)
{
    // Only async-signal-safe calls here; errno belongs to the code the signal interrupted.
    const int gemerkt = errno;
    const char zeichen = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_paar[0], &zeichen, 1);
    errno = gemerkt;
}

} // namespace

Waechter::Waechter(std::function<void(int)> beenden) : m_beenden(std::move(beenden))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_paar) != 0) {
        g_paar[0] = g_paar[1] = -1;
        return;
    }
    // A full pair (a flood of signals) drops a byte rather than block the handler.
    ::fcntl(g_paar[0], F_SETFL, ::fcntl(g_paar[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_paar[1], F_SETFL, ::fcntl(g_paar[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_paar[1], QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { lesen(); });
    struct sigaction a {};
    a.sa_handler = behandeln;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignale.size(); ++i)
        ::sigaction(kSignale[i], &a, &g_vorher[i]);
}

Waechter::Waechter(QWidget *hauptfenster) : Waechter(std::function<void(int)>())
{
    m_beenden = [this, fenster = QPointer<QWidget>(hauptfenster)](int) {
        if (!fenster)
            return;
        fenster->close();
        // A window that refused to close (an installation under way) is asked again by
        // the next signal, as the close box can be pressed again.
        if (fenster && fenster->isVisible())
            m_begonnen = false;
    };
}

Waechter::~Waechter()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kSignale.size(); ++i)
        ::sigaction(kSignale[i], &g_vorher[i], nullptr);
    delete m_notifier;
    ::close(g_paar[0]);
    ::close(g_paar[1]);
    g_paar[0] = g_paar[1] = -1;
}

void Waechter::lesen()
{
    char zeichen[16];
    int signal = 0;
    for (ssize_t n; (n = ::read(g_paar[1], zeichen, sizeof zeichen)) > 0;)
        if (signal == 0)
            signal = zeichen[0];
    if (signal == 0 || m_begonnen)
        return;
    m_begonnen = true;
    if (m_beenden)
        m_beenden(signal);
}

} // namespace SignalEnde
