#include "tests/tester/laufende/laufende.h"

#include "common/warten.h"
#include "platform/uhr.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/portsuche.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/sendehaken.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

const char *endeName(LaufEnde e)
{
    switch (e) {
    case LaufEnde::Stopp: return "STOP";
    case LaufEnde::Esc: return "Esc";
    case LaufEnde::Fenster: return "window close";
    case LaufEnde::Programm: return "program close";
    case LaufEnde::Ueberstrom: return "over-current report";
    case LaufEnde::Neustart: return "processor restart";
    case LaufEnde::Port: return "port gone";
    case LaufEnde::Echoverlust: return "STOP, 1 echo in 4 dropped";
    case LaufEnde::StartEsc: return "Esc inside a send of the start, 1 echo in 4 dropped";
    case LaufEnde::StartStopp: return "STOP inside a send of the start, 1 echo in 4 dropped";
    case LaufEnde::StartUeberstrom: return "over-current report inside the start";
    }
    return "?";
}

// Waits until bedingung holds, at most schritte x 50 ms of program time. Once the core has
// ended the run (a report acted on, the program's end) every wait returns at once, so
// program time stands still: what is left (the window's next tick) is waited for on the
// shared bound.
bool bisZu(const std::function<bool()> &bedingung, int schritte)
{
    if (TestHilfen::warteBisProgrammzeit(bedingung, schritte * 50))
        return true;
    return LaufBeendet() && TestHilfen::warteBis(bedingung);
}

QWidget *zeitueberschreitungsDialog()
{
    QWidget *d = FensterVon(QStringLiteral("TfrmValdrixTimeOutDialog"));
    return d && d->isVisible() ? d : nullptr;
}

} // namespace

void LaufFixtur::SetUp()
{
    ProgrammAmSimulator::SetUp();
    // The program ends as its close box ends it, without leaving the test's event loop.
    h->beenden = [] {};
    h->show();
    schnittstelle().portSchritt = 1;
    portUeberVerweis();
}

void LaufFixtur::TearDown()
{
    sim.echoZufallVerwerfen(0, 0);
    // A case that changed the tester's firmware leaves the next one the simulator's own.
    sim.firmwareSetzen(TesterSimulation::Optionen{}.firmware);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    ProgrammAmSimulator::TearDown();
    if (!m_verweis.isEmpty())
        QFile::remove(m_verweis);
}

// Port 7 reaches the simulator through a link in the program folder, so that the port can
// go away and come back on a new terminal under the same name, as an adapter plugged in again.
void LaufFixtur::portUeberVerweis()
{
    // The serial port's lock file is named after the link: a name of this process alone.
    static int nummer = 0;
    m_verweis = ordner.datei(QStringLiteral("tester-%1-%2").arg(QCoreApplication::applicationPid()).arg(++nummer));
    QFile::remove(m_verweis);
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.geraetepfad()), m_verweis));
    ordner.schreiben(QStringLiteral("ports.map"), "COM7=" + m_verweis.toLocal8Bit() + "\n");
    ASSERT_TRUE(verbindungsPort().oeffnen());
}

bool LaufFixtur::endeAusloesen(const Verfahren &v, LaufEnde ende, QWidget *w)
{
    switch (ende) {
    case LaufEnde::Stopp:
    case LaufEnde::Echoverlust:
    case LaufEnde::StartStopp:
        return !w || v.stoppen(*this, w);
    case LaufEnde::StartEsc:
        if (w)
            QTest::keyClick(w, Qt::Key_Escape);
        break;
    case LaufEnde::Esc:
        QTest::keyClick(h, Qt::Key_Escape);
        break;
    case LaufEnde::Fenster: {
        // The close boxes' requests come from the event loop, as the window system's do.
        QWidget *ziel = v.schliessziel ? v.schliessziel(w) : w;
        if (ziel && ziel->isVisible() && ziel->windowHandle()) {
            QWindowSystemInterface::handleCloseEvent(ziel->windowHandle());
            QCoreApplication::processEvents();
        }
        break;
    }
    case LaufEnde::Programm:
        QWindowSystemInterface::handleCloseEvent(h->windowHandle());
        QCoreApplication::processEvents();
        break;
    case LaufEnde::Ueberstrom:
    case LaufEnde::StartUeberstrom:
        sim.statuscode(v.ueberstromCode);
        break;
    case LaufEnde::Neustart:
        sim.neustart();
        break;
    case LaufEnde::Port:
        m_wiedereingesteckt = false;
        sim.auflegen();
        break;
    }
    return true;
}

void LaufFixtur::fall(const Verfahren &v, LaufEnde ende, unsigned seed)
{
    std::ostringstream name;
    name << v.name << ", " << endeName(ende) << ", seed " << seed;
    const std::string fallName = name.str();
    std::mt19937 zufall(seed * 7919u + static_cast<unsigned>(ende) * 131u + static_cast<unsigned>(std::hash<std::string>{}(v.name)));
    // Inside the start: a command of its first burst (wiring, ranges, output relays).
    const bool endeImStart = ende == LaufEnde::StartEsc || ende == LaufEnde::StartStopp || ende == LaufEnde::StartUeberstrom;
    const int k = std::uniform_int_distribution<int>(1, endeImStart ? std::min(20, std::max(1, v.befehle))
                                                                    : std::max(1, v.befehle))(zufall);
    const int t = std::uniform_int_distribution<int>(v.ms / 4, std::max(v.ms / 4, v.ms))(zufall);

    v.vorbereiten(*this);
    verbindungIntern().abbruchcode = 0;
    auto *knopf = h->findChild<QPushButton *>(QString::fromLatin1(v.knopf));
    ASSERT_NE(knopf, nullptr) << v.knopf;

    bool gezeigt = false;
    // The operator's way to the window: through the modal windows on the way, each opened
    // by its button; the case runs in the last.
    auto *weg = new QTimer(h);
    weg->setInterval(1);
    std::vector<QPointer<QWidget>> unterwegs;
    std::size_t schritt = 0;
    const auto imFenster = [&](QWidget *d) {
        gezeigt = true;
        QPointer<QWidget> w(d);
        const bool imStart = endeImStart;
        if (ende == LaufEnde::Echoverlust || ende == LaufEnde::StartEsc || ende == LaufEnde::StartStopp)
            sim.echoZufallVerwerfen(4, seed);
        sim.protokollLeeren();
        // The seeded moment counts from the run's start: an ending given before it (the
        // window still busy with its activation) would end nothing, and the run would go
        // to its normal end instead.
        double t0 = 0.0;
        std::size_t k0 = 0;
        bool lief = false, ausgeloest = false, imTakt = false, gestartet = false;
        std::size_t ab = 0;
        // The commands as the program writes them (resends not again), and the index of the
        // first one written after the ending from inside the start.
        std::vector<std::pair<int, int>> gesendet;
        std::size_t nachEnde = 0;
        bool imHaken = false;
        if (imStart)
            SendeHakenSetzen([&](int befehl, int wert) {
                gesendet.emplace_back(befehl, wert);
                if (imHaken || ausgeloest || gesendet.size() < static_cast<std::size_t>(k) || !w)
                    return;
                imHaken = true;
                const std::size_t n = sim.protokoll().size();
                if (endeAusloesen(v, ende, w)) {
                    ausgeloest = true;
                    ab = n;
                    nachEnde = gesendet.size();
                }
                imHaken = false;
            });
        QTimer moment;
        moment.setInterval(1);
        QObject::connect(&moment, &QTimer::timeout, [&] {
            if (imTakt)
                return;
            if (!lief) {
                if (!gestartet && !(w && v.laeuft(w)))
                    return;
                lief = true;
                t0 = Uhr::jetztMs();
                k0 = sim.protokoll().size();
            }
            imTakt = true;
            // (The STOP that never was pressable inside a send of the start is pressed from
            // the window's loop as soon as it can be; a start shorter than the seeded command
            // gets its report at the seeded moment.)
            if (!ausgeloest && ende != LaufEnde::StartEsc
                && (sim.protokoll().size() >= k0 + static_cast<std::size_t>(k) || Uhr::jetztMs() - t0 >= t)) {
                const std::vector<TesterSimulation::Befehl> bisher = sim.protokoll();
                std::size_t n = bisher.size();
                // A run that has already ended (a short one on a loaded machine): its own
                // all-off is the one the checks look for.
                if (gestartet && !v.laeuft(w))
                    for (std::size_t i = bisher.size(); i-- > 0;)
                        if (bisher[i].befehl == 63) {
                            n = i;
                            break;
                        }
                if (endeAusloesen(v, ende, w)) {
                    ausgeloest = true;
                    ab = n;
                }
            }
            // The adapter comes back once the program has noticed it gone.
            if (ende == LaufEnde::Port && ausgeloest && !m_wiedereingesteckt && zeitueberschreitungsDialog()) {
                EXPECT_TRUE(sim.einstecken());
                QFile::remove(m_verweis);
                EXPECT_TRUE(QFile::link(QString::fromStdString(sim.geraetepfad()), m_verweis));
                m_wiedereingesteckt = true;
            }
            imTakt = false;
        });
        moment.start();
        v.starten(*this, d);
        gestartet = true;
        EXPECT_TRUE(bisZu([&] { return ausgeloest; }, 4 * v.ms / 50 + 40)) << fallName << ": the seeded moment never came";
        const bool gestoppt = bisZu(
            [&] {
                if (ende == LaufEnde::Port && (!m_wiedereingesteckt || zeitueberschreitungsDialog()))
                    return false;
                return !w || !v.laeuft(w);
            },
            800);
        EXPECT_TRUE(gestoppt) << fallName << ": the run did not stop (abort code " << verbindung().abbruchcode << ")";
        // Whatever the run still had pending goes out meanwhile, or must not.
        WartenMs(1500);
        moment.stop();
        if (imStart) {
            SendeHakenSetzen({});
            // The command in flight when the ending came is the last one switched on (a
            // report is read a moment after it is sent: the checks of pruefen() hold it).
            for (std::size_t i = nachEnde; ausgeloest && ende != LaufEnde::StartUeberstrom && i < gesendet.size(); ++i) {
                const auto [befehl, wert] = gesendet[i];
                if (wert != 0 && !Protokoll::istAbschaltung(befehl, wert)) {
                    ADD_FAILURE() << fallName << ": command " << befehl << "/" << wert << " switched on "
                                  << i - nachEnde + 1 << " commands after the ending";
                    break;
                }
            }
        }
        sim.echoZufallVerwerfen(0, 0);
        if (w)
            pruefen(v, ende, w, ab, fallName);
        if (auto *dialog = qobject_cast<QDialog *>(w.data()); dialog && dialog->isVisible())
            dialog->reject();
    };
    // A procedure of the main window: its launcher is its start, the case runs in the main
    // window's loop and the ending comes inside the procedure's waits.
    if (std::strcmp(v.fenster, "TfrmHaupt") == 0) {
        weg->deleteLater();
        imFenster(h);
        return;
    }
    // The lowest loop level the way has been seen at since its last window opened: the
    // loop of that window itself, outside any of its handlers' waits.
    int grundEbene = std::numeric_limits<int>::max();
    bool fertig = false;
    QObject::connect(weg, &QTimer::timeout, h, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const int ebene = QThread::currentThread()->loopLevel();
        grundEbene = std::min(grundEbene, ebene);
        if (v.nebenher && schritt == v.zwischen.size()) {
            d = qobject_cast<QDialog *>(FensterVon(QString::fromLatin1(v.fenster)));
            if (!d || !d->isVisible() || ebene > grundEbene)
                return;
        }
        if (!d)
            return;
        if (d->objectName() == QLatin1String(v.fenster)) {
            if (v.bereit && !v.bereit(d))
                return;
            weg->stop();
            imFenster(d);
            fertig = true;
            // Back the way it came: the windows on the way close as the operator closes
            // them, the last opened first, each once it shows (a window on the way may hide
            // while the next one is open and show again when that one has closed); one that
            // stays hidden for 200 ticks has been closed already.
            auto *zurueck = new QTimer(h);
            zurueck->setInterval(1);
            QObject::connect(zurueck, &QTimer::timeout, h, [zurueck, offen = unterwegs, verborgen = 0]() mutable {
                while (!offen.empty() && !offen.back())
                    offen.pop_back();
                if (offen.empty()) {
                    zurueck->stop();
                    zurueck->deleteLater();
                    return;
                }
                if (offen.back()->isVisible() || ++verborgen >= 200) {
                    QPointer<QWidget> z = offen.back();
                    offen.pop_back();
                    verborgen = 0;
                    if (z->isVisible())
                        static_cast<QDialog *>(z.data())->reject();
                }
            });
            zurueck->start();
            return;
        }
        if (schritt < v.zwischen.size() && d->objectName() == QLatin1String(v.zwischen[schritt].first)) {
            // The operator presses the next button once the window shows it.
            auto *naechster = d->findChild<QPushButton *>(QString::fromLatin1(v.zwischen[schritt].second));
            if (naechster && (!naechster->isVisible() || !naechster->isEnabled()))
                return;
            ++schritt;
            grundEbene = std::numeric_limits<int>::max();
            unterwegs.push_back(d);
            if (naechster)
                QTimer::singleShot(0, naechster, &QPushButton::click);
        }
    });
    weg->start();
    knopf->click();
    // A window beside the main window: its launcher returns at once.
    if (v.nebenher && v.zwischen.empty())
        bisZu([&] { return fertig; }, 4 * v.ms / 50 + 1200);
    weg->stop();
    weg->deleteLater();
    EXPECT_TRUE(gezeigt) << v.fenster << " was not shown";
}

void LaufFixtur::pruefen(const Verfahren &v, LaufEnde ende, QWidget *w, std::size_t ab, const std::string &fall)
{
    const std::vector<TesterSimulation::Befehl> log = sim.protokoll();
    std::vector<std::string> fehler;
    std::size_t letzte = log.size();
    for (std::size_t i = log.size(); i-- > 0;)
        if (log[i].befehl == 63) {
            letzte = i;
            break;
        }
    if (letzte == log.size() || letzte < ab)
        fehler.push_back("no all-off after the ending");
    if (letzte < log.size())
        for (std::size_t i = letzte + 1; i < log.size(); ++i)
            if (log[i].wert != 0) {
                fehler.push_back("command " + std::to_string(log[i].befehl) + "/" + std::to_string(log[i].wert)
                                 + " after the last all-off");
                break;
            }
    if (v.laeuft(w))
        fehler.push_back("the run goes on");
    for (ProgrammTakt *t : v.takte(w))
        if (t->isActive())
            fehler.push_back(t->objectName().toStdString() + " still runs");
    // The supplies' set values at 0 and their relays open (what the rails still carry then
    // decays within the simulated supply's time constants, which run in real time).
    const TesterSimulation::Modell mo = sim.modell();
    std::ostringstream spannungen;
    spannungen << "Uh " << mo.uh << " Ua " << mo.ua << " Ug1 " << mo.ug1 << " Ug2 " << mo.ug2 << " Ug3 " << mo.ug3;
    if (mo.uh != 0.0 || mo.ua != 0.0 || mo.ug1 != 0.0 || mo.ug2 != 0.0 || mo.ug3 != 0.0)
        fehler.push_back("supplies not off: " + spannungen.str());
    if (mo.relaisH || mo.relaisA || mo.relaisG1 || mo.relaisG2 || mo.relaisG3)
        fehler.push_back("a supply relay is closed");
    // Nothing regulates on the readings of a tester that is off (the main window's heater,
    // anode and G2 regulation), also when the run ended inside its start.
    const SchaltZustand &s = schaltung();
    if (s.regelungH != 0 || s.regelungA != 0 || s.regelungG2 != 0)
        fehler.push_back("a regulation is still enabled");
    if (fehler.empty())
        return;
    // The log around the ending and its last 40 commands.
    std::ostringstream text;
    for (std::size_t i = ab >= 10 ? ab - 10 : 0; i < log.size() && i < ab + 30; ++i)
        text << (i == ab ? " | " : " ") << log[i].befehl << "/" << log[i].wert;
    if (log.size() > ab + 30) {
        text << " ...";
        for (std::size_t i = std::max(ab + 30, log.size() >= 40 ? log.size() - 40 : 0); i < log.size(); ++i)
            text << " " << log[i].befehl << "/" << log[i].wert;
    }
    std::string alle;
    for (const std::string &f : fehler)
        alle += "\n  - " + f;
    const QStringList zeilen = h->memMeldungen->toPlainText().split(QLatin1Char('\n'));
    const QString letzteZeilen = zeilen.mid(std::max<qsizetype>(0, zeilen.size() - 8)).join(QStringLiteral(" | "));
    ADD_FAILURE() << fall << ":" << alle << "\n  log:" << text.str() << "\n  messages: " << letzteZeilen.toStdString();
    (void)ende;
}
