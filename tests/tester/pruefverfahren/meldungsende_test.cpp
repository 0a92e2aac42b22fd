// The tester's own reports end every measuring procedure of the main window at its next
// wait: the over-current on any rail and the processor restart, at several moments of each
// run, against the simulated tester. After the report the tester gets its all-off (63)
// before anything more is switched on (the one command in flight excepted), nothing is
// switched on after that all-off, the supplies are at 0, and the log names the report.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/einzelinstanz.h"
#include "platform/uhr.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/portsuche.h"
#include "tester/main/fensterliste.h"
#include "tools/tester-sim/testersim.h"

#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <qpa/qwindowsysteminterface.h>

using TesterSimulation::Befehl;

namespace {

// An all-off in the log and only switch-offs after the last one.
::testing::AssertionResult endetMitAllesAus(const std::vector<Befehl> &log)
{
    const auto letzte = std::find_if(log.rbegin(), log.rend(), [](const Befehl &b) { return b.befehl == 63; });
    if (letzte == log.rend())
        return ::testing::AssertionFailure() << "no all-off";
    for (auto it = log.rbegin(); it != letzte; ++it)
        if (!Protokoll::istAbschaltung(it->befehl, it->wert))
            return ::testing::AssertionFailure() << "after the last all-off: " << it->befehl << "/" << it->wert;
    return ::testing::AssertionSuccess();
}

// A procedure of the main window as the operator starts it.
struct Verfahren {
    const char *lauf; // its name in SchaltendeVerfahren()
    const char *name;
    const char *knopf;
    // The warm-up window opens first (its start is pressed at once).
    bool aufwaermen;
    // The moments of the report: so many commands after the first anode value (or after
    // the start when the procedure switches no anode).
    std::vector<int> momente;
    bool nachAnode;
};

const Verfahren kVerfahren[] = {
    {"StatischeMessung", "static measurement", "btnStatischeMessung", true, {1, 12, 40}, true},
    {"Schnelltest", "quick test", "btnSchnelltest", false, {1, 10, 30}, true},
    {"KurzschlussKalt", "cold short test", "btnKurzschlusstest", false, {3, 12, 30}, false},
    {"KurzschlussWarm", "warm short test", "btnKurzschlussWarm", true, {3, 20, 60}, false},
    {"Heizfadendurchgang", "heater continuity", "btnFadentest", false, {1, 2, 3}, false},
};

struct Meldung {
    const char *name;
    int code;
    int text; // the log line it must leave
};

const Meldung kMeldungen[] = {
    {"heater over-current (5)", 5, 128},
    {"anode over-current (4)", 4, 128},
    {"G2 over-current (6)", 6, 128},
    {"processor restart", MeldungImLauf::kNeustart, 714},
};

class MeldungBeendetVerfahren : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
    }
    // false when the run ended before the moment came.
    bool fall(const Verfahren &v, const Meldung &m, int moment)
    {
        SCOPED_TRACE(std::string(v.name) + ", " + m.name + ", moment " + std::to_string(moment));
        // A report of the case before that came after its run's end is read before this one.
        WartenMs(200);
        AbbruchSetzen(0);
        sim.protokollLeeren();
        h->memMeldungen->clear();
        if (v.aufwaermen) {
            warten()->chkKeinAutostart->setChecked(true);
            imAufwaermFenster([](TfrmWarten *w) { w->btnOK->click(); });
        }
        MeldungImLauf meldung(sim, m.code, [&](const std::vector<Befehl> &log) {
            std::size_t ab = 0;
            if (v.nachAnode) {
                ab = log.size();
                for (std::size_t i = 0; i < log.size(); ++i)
                    if (log[i].befehl == 12 && log[i].wert > 0) {
                        ab = i;
                        break;
                    }
                if (ab == log.size())
                    return false;
            }
            return log.size() >= ab + static_cast<std::size_t>(moment);
        });
        auto *knopf = h->findChild<QPushButton *>(QString::fromLatin1(v.knopf));
        if (!knopf) {
            ADD_FAILURE() << v.knopf;
            return false;
        }
        knopf->click();
        if (!meldung.gemeldet)
            return false;
        // The report came after the run's own last all-off: nothing was left to stop.
        if (meldung.einschaltungenBisAllesAus() < 0 && endetMitAllesAus(sim.protokoll()))
            return false;
        EXPECT_GE(meldung.einschaltungenBisAllesAus(), 0) << "no all-off after the report";
        EXPECT_LE(meldung.einschaltungenBisAllesAus(), 1) << "switched on after the report";
        EXPECT_EQ(meldung.nachAllesAus(), "") << "switched on after the all-off";
        EXPECT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().ua < 0.01; }));
        const TesterSimulation::Modell mo = sim.modell();
        EXPECT_EQ(mo.uh, 0.0);
        EXPECT_EQ(mo.ua, 0.0);
        EXPECT_EQ(mo.ug2, 0.0);
        EXPECT_FALSE(mo.relaisH || mo.relaisA || mo.relaisG2);
        EXPECT_TRUE(log().contains(Meldungstext(m.text))) << log().toStdString();
        EXPECT_LT(Abbruchcode(), 0);
        EXPECT_EQ(haupt().tastenGesperrt, 0);
        return true;
    }
};

} // namespace

TEST_F(MeldungBeendetVerfahren, JedeMeldungAnJederStelle)
{
    for (const Verfahren &v : kVerfahren)
        for (const Meldung &m : kMeldungen) {
            int gemeldet = 0;
            for (int moment : v.momente)
                gemeldet += fall(v, m, moment) ? 1 : 0;
            EXPECT_GT(gemeldet, 0) << v.name << ", " << m.name << ": the run ended before every moment";
        }
}

// The program's close box during a static measurement: once the shut-down has switched the
// tester off, the measurement leaves at its next wait (its click returns at once in program
// time, not after the rest of its steps), and the instance that is only finishing holds
// the single-instance lock no longer.
TEST_F(MeldungBeendetVerfahren, ProgrammendeBeendetDieMessungAnIhrerNaechstenWarte)
{
    h->beenden = [] {};
    schnittstelle().portSchritt = 1;
    h->show();
    warten()->chkKeinAutostart->setChecked(true);
    imAufwaermFenster([](TfrmWarten *w) { w->btnOK->click(); });
    double geschlossenMs = -1.0;
    bool zweiterStartFrei = false;
    QTimer schliessen;
    schliessen.setInterval(1);
    QObject::connect(&schliessen, &QTimer::timeout, [&] {
        for (const Befehl &b : sim.protokoll())
            if (b.befehl == 14 && b.wert > 0) {
                schliessen.stop();
                QWindowSystemInterface::handleCloseEvent(h->windowHandle());
                QCoreApplication::processEvents();
                // The shut-down has run (it waits as long as its own steps take).
                geschlossenMs = Uhr::jetztMs();
                // From here the clock runs at real speed: a measurement that went on would
                // take its remaining steps' seconds, while a loaded machine's few real
                // milliseconds stay far below the bound (on the fast clock they were not).
                Uhr::setzeFaktor(1.0);
                EinzelInstanz zweite(AnwendungstitelStart(), haupt().programmordner);
                zweiterStartFrei = zweite.pruefen();
                return;
            }
    });
    schliessen.start();
    sim.protokollLeeren();
    statischeMessungKlicken();
    ASSERT_GE(geschlossenMs, 0.0) << "G2 never came on";
    EXPECT_LT(Uhr::jetztMs() - geschlossenMs, 2000.0) << "the measurement went on after the program's end";
    EXPECT_TRUE(zweiterStartFrei);
    EXPECT_TRUE(endetMitAllesAus(sim.protokoll())) << [&] {
        std::string t;
        for (const Befehl &b : sim.protokoll())
            t += std::to_string(b.befehl) + "/" + std::to_string(b.wert) + " ";
        return t + "\n" + log().toStdString();
    }();
}
