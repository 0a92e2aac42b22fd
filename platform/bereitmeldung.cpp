#include "platform/bereitmeldung.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

long long BereitMeldung::cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long BereitMeldung::spitzenspeicherKb()
{
    rusage r{};
    if (getrusage(RUSAGE_SELF, &r) != 0)
        return 0;
    return static_cast<long long>(r.ru_maxrss); // kB on Linux
}

namespace {

void zeile(const char *wort)
{
    std::printf("%s %lld %lld\n", wort, BereitMeldung::cpuNs(), BereitMeldung::spitzenspeicherKb());
    std::fflush(stdout);
}

class Beobachter : public QObject {
public:
    Beobachter(QWidget *fenster, std::function<bool()> fertig, int sekunden)
        : QObject(fenster), m_fenster(fenster), m_fertig(std::move(fertig)), m_sekunden(sekunden)
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (m_gemeldet || !m_fenster || !m_fertig())
            return false;
        if (!m_angefordert) {
            // A paint that comes after the start-up finished, whatever the start-up did:
            // one pixel asked for, joined to what is due anyway.
            m_angefordert = true;
            m_fenster->update(0, 0, 1, 1);
            return false;
        }
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->window() == m_fenster) {
            m_gemeldet = true;
            // After the paint has reached the screen: the posted call runs once the
            // repaint (and its flush) has returned to the event loop.
            QTimer::singleShot(0, this, [this] {
                zeile("bereit");
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(m_sekunden * 1000, this, [] {
                    zeile("ende");
                    // Leaves the message loop without closing the windows (quit() would
                    // close them and so run the shut-down).
                    QCoreApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_fenster;
    std::function<bool()> m_fertig;
    int m_sekunden;
    bool m_angefordert = false;
    bool m_gemeldet = false;
};

} // namespace

namespace BereitMeldung {

const char *variable()
{
    return "VALDRIX_BEREIT";
}

bool aktiv()
{
    return qEnvironmentVariableIsSet(variable());
}

void einrichten(QWidget *fenster, std::function<bool()> startFertig)
{
    if (!aktiv() || !fenster || !QCoreApplication::instance())
        return;
    const int sekunden = std::max(0, qEnvironmentVariableIntValue(variable()));
    QCoreApplication::instance()->installEventFilter(new Beobachter(fenster, std::move(startFertig), sekunden));
}

} // namespace BereitMeldung
