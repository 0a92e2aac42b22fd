// The power testers' runs without their windows: the pins' items handed in by a callback,
// the run's signals recorded, against the simulated tester. Each case runs for both
// testers.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/leistungstesterlauf.h"
#include "tests/support/testhilfen.h"

#include <memory>

using TesterSimulation::Befehl;

namespace {

struct LeistungFall {
    const char *name;
    bool zweiter;
    // The items of pins 1..10 and the pin commands the start sends for them, in order.
    std::vector<int> punkte;
    std::vector<std::pair<int, int>> pinBefehle;
    int startText, stoppText;
};

const LeistungFall kLeistungFaelle[] = {
    // Tester 1: "0" (rail S1 mask 2), "+G1" (16), "+sonst." (32), the rest "aus" (0).
    {"Tester1",
     false,
     {3, 1, 2, 2, 2, 2, 0, 2, 2, 2},
     {{1, 2}, {2, 16}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 32}, {8, 0}, {9, 0}, {10, 0}},
     318,
     319},
    // Tester 2: every pin opened first; "0" (2), "+" (20), "aus" stays open.
    {"Tester2",
     true,
     {2, 0, 1, 1, 1, 1, 1, 1, 1, 1},
     {{1, 0}, {1, 2}, {2, 0}, {2, 20}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}},
     336,
     337},
};

class LeistungLaufOhneFenster : public ProgrammAmSimulator {
protected:
    QList<std::pair<QString, QString>> stati;
    QList<bool> gesperrt;
    int stromAus = 0;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
        sim.protokollLeeren();
        h->memMeldungen->clear();
    }
    std::unique_ptr<LeistungstesterLauf> lauf(const LeistungFall &f)
    {
        std::unique_ptr<LeistungstesterLauf> l;
        if (f.zweiter) {
            auto *zwei = new Leistungstester2Lauf;
            QObject::connect(zwei, &Leistungstester2Lauf::elektrodenstromAus, [this] { ++stromAus; });
            l.reset(zwei);
        } else {
            l = std::make_unique<Leistungstester1Lauf>();
        }
        const std::vector<int> punkte = f.punkte;
        l->punktWahlSetzen([punkte](int pin) { return punkte[static_cast<std::size_t>(pin - 1)]; });
        QObject::connect(l.get(), &LeistungstesterLauf::status,
                         [this](const QString &text, const QString &farbe) { stati << std::pair{text, farbe}; });
        QObject::connect(l.get(), &LeistungstesterLauf::systemKnoepfeGesperrt, [this](bool g) { gesperrt << g; });
        return l;
    }
    std::vector<ProgrammTakt *> takte(LeistungstesterLauf &l) const
    {
        std::vector<ProgrammTakt *> t;
        for (ProgrammTakt *p : l.findChildren<ProgrammTakt *>())
            t.push_back(p);
        return t;
    }
    // The run of the case, started on an empty log and records.
    std::unique_ptr<LeistungstesterLauf> gestartet(const LeistungFall &f)
    {
        stati.clear();
        gesperrt.clear();
        stromAus = 0;
        sim.protokollLeeren();
        h->memMeldungen->clear();
        wiederholungen = verbindung().wiederholungenGesamt;
        auto l = lauf(f);
        l->starten();
        return l;
    }
    // The commands since the start, resends of a loaded machine folded.
    std::vector<std::pair<int, int>> befehle() const
    {
        return OhneWiederholungen(BefehlsPaare(sim.protokoll()), verbindung().wiederholungenGesamt - wiederholungen);
    }
    int wiederholungen = 0;
};

} // namespace

// Start: everything off, then every pin by its item in pin order with its log line, then
// the heater; the run locks the system buttons, says it runs, and its timers tick.
TEST_F(LeistungLaufOhneFenster, StartSchaltetPinsNachPunktenUndHeizung)
{
    for (const LeistungFall &f : kLeistungFaelle) {
        SCOPED_TRACE(f.name);
        auto l = gestartet(f);
        ASSERT_TRUE(l->laeuft()) << qPrintable(log());
        EXPECT_TRUE(l->wache().laeuft());
        const auto b = befehle();
        ASSERT_GT(b.size(), f.pinBefehle.size());
        EXPECT_EQ(b.front(), std::make_pair(63, 0));
        const std::vector<std::pair<int, int>> pins(b.begin() + 1, b.begin() + 1 + static_cast<long>(f.pinBefehle.size()));
        EXPECT_EQ(pins, f.pinBefehle);
        // The heater relay after the pins.
        EXPECT_NE(std::find(b.begin() + 1 + static_cast<long>(f.pinBefehle.size()), b.end(), std::make_pair(16, 1)), b.end());
        EXPECT_EQ(schaltung().regelungH, 1);
        EXPECT_EQ(ueberwachung().messungLaeuft, 1);
        EXPECT_EQ(gesperrt, (QList<bool>{true}));
        ASSERT_FALSE(stati.isEmpty());
        EXPECT_EQ(stati.last(), std::make_pair(Meldungstext(f.startText), QStringLiteral("red")));
        for (ProgrammTakt *t : takte(*l))
            EXPECT_TRUE(t->isActive()) << qPrintable(t->objectName());
        EXPECT_EQ(log().count(QStringLiteral("Pin ")), 10) << qPrintable(log());
        l->stoppen();
    }
}

// The operator's stop: the timers stop, everything off (63 last), the buttons come back,
// the status says stopped; program time passes and nothing more is sent, and a pin
// changed afterwards switches nothing.
TEST_F(LeistungLaufOhneFenster, BedienerStoppSchaltetAllesAus)
{
    for (const LeistungFall &f : kLeistungFaelle) {
        SCOPED_TRACE(f.name);
        auto l = gestartet(f);
        ASSERT_TRUE(l->laeuft()) << qPrintable(log());
        WartenMs(500);
        ASSERT_TRUE(l->laeuft());
        l->stoppen();
        EXPECT_FALSE(l->laeuft());
        EXPECT_FALSE(l->wache().laeuft());
        EXPECT_EQ(l->wache().grund(), Laufwache::Grund::Stopp);
        EXPECT_FALSE(l->wache().durchFehler());
        EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
        EXPECT_EQ(schaltung().regelungH, 0);
        EXPECT_EQ(ueberwachung().messungLaeuft, 0);
        EXPECT_EQ(gesperrt.last(), false);
        EXPECT_EQ(stati.last(), std::make_pair(Meldungstext(f.stoppText), QStringLiteral("black")));
        EXPECT_EQ(stromAus, f.zweiter ? 1 : 0);
        for (ProgrammTakt *t : takte(*l))
            EXPECT_FALSE(t->isActive()) << qPrintable(t->objectName());
        const std::size_t n = sim.protokoll().size();
        WartenMs(1000);
        l->pinGeaendert(1);
        EXPECT_EQ(sim.protokoll().size(), n);
    }
}

// The tester restarts during the run: the next tick ends it by the shared rule and the
// status says why in red; from then on only switch-offs and values of 0 reach the
// tester, 63 last.
TEST_F(LeistungLaufOhneFenster, TestermeldungBeendetMitAllesAus)
{
    for (const LeistungFall &f : kLeistungFaelle) {
        SCOPED_TRACE(f.name);
        auto l = gestartet(f);
        ASSERT_TRUE(l->laeuft()) << qPrintable(log());
        WartenMs(300);
        const std::size_t n = sim.protokoll().size();
        sim.neustart();
        ASSERT_TRUE(TestHilfen::warteBisProgrammzeit([&] { return !l->laeuft(); }, 5000));
        EXPECT_EQ(l->wache().grund(), Laufwache::Grund::Neustart);
        EXPECT_TRUE(l->wache().durchFehler());
        ASSERT_FALSE(l->wache().grundText().isEmpty());
        EXPECT_EQ(stati.last(), std::make_pair(l->wache().grundText(), QStringLiteral("red")));
        EXPECT_EQ(gesperrt.last(), false);
        for (ProgrammTakt *t : takte(*l))
            EXPECT_FALSE(t->isActive()) << qPrintable(t->objectName());
        const auto p = BefehlsPaare(sim.protokoll(), n);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), (std::pair{63, 0}));
        for (const auto &[befehl, wert] : p)
            EXPECT_TRUE(Protokoll::istAbschaltung(befehl, wert) || wert == 0) << befehl << "/" << wert;
        // The tester comes back; the run stays ended.
        WartenMs(1000);
        EXPECT_FALSE(l->laeuft());
    }
}
