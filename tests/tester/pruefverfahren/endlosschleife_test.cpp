// The endless-batch prompt: its activation (the filament wired to the continuity tester,
// the texts, beeps and sounds), the detection of a pulled and a plugged tube against the
// simulated tester, the cases without automatic detection, Esc and the close.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/dbase.h"
#include "platform/programmtakt.h"
#include "platform/ton.h"
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QLabel>
#include <QTest>

using TesterSimulation::Befehl;

namespace {

// The socket of the sample tubes allows automatic detection (field 7 "ja").
void sockelAutoErkennung(const QString &sockel)
{
    // ASSERT_EQ can stand here because the helper returns void; it leaves the function at once, so
    // no record is touched when the table didn't open.
    ASSERT_EQ(dbase_open(QStringLiteral("ZelSockel.dbf")), 1);
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        dbase_read(i);
        // The loop doesn't stop at the first hit, so each record whose field 0 equals the socket
        // name gets the permission.
        if (dbase_feldtext(0) == sockel) {
            dbase_trText(7, QStringLiteral("ja"));
            dbase_write(i);
        }
    }
    dbase_close();
}

// Collects the tones and sound files that the program would play. The listeners hold this object's
// address, so it must stay where it was built for as long as they are set.
struct Geraeusche {
    QList<std::pair<int, int>> pieps;
    QStringList dateien;
    Geraeusche()
    {
        Ton::lauscherSetzen([this](int hz, int ms) { pieps.append({hz, ms}); });
        Ton::abspielLauscherSetzen([this](const QString &d) { dateien.append(d); });
    }
    ~Geraeusche()
    {
        // Empty functions take the place of the two listeners; otherwise a later sound would write
        // into a destroyed object.
        Ton::lauscherSetzen({});
        Ton::abspielLauscherSetzen({});
    }
};

TfrmStapelEndlosschleife *prompt()
{
    return qobject_cast<TfrmStapelEndlosschleife *>(FensterVon(QStringLiteral("TfrmStapelEndlosschleife")));
}

// Runs the prompt against the simulated tester. The sound recorder is a member, so it listens
// before SetUp brings up the program.
class Endlos : public ProgrammAmSimulator {
protected:
    Geraeusche ton;
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        // The permission goes into the socket table before the tube is put in, because the tube
        // data take it over from there; the assertion below proves that it arrived.
        sockelAutoErkennung(QStringLiteral("Noval B9A"));
        einsetzen(QStringLiteral("EF80"));
        ASSERT_EQ(roehre().sockelBatchAutostart, 1);
        StapelEinstellungen &s = pruefung().stapel;
        s.chkStapelAutoErkennung = 1;
        s.chkStapelBeep = 1;
        s.edtStapel_SoundFile = QStringLiteral("fertig.wav");
        s.edtStapel_SoundFile2 = QStringLiteral("weiter.wav");
        // What SetUp itself sent is dropped, so a test can compare the whole log with the commands
        // of the prompt alone.
        sim.protokollLeeren();
    }
    // Changes the simulated socket and returns only when the new state has come back through the
    // connection. Without the wait the next tick could still read the old contact byte.
    void schalten(const char *zeile)
    {
        TesterSimulation::Durchgang d = sim.durchgang();
        ASSERT_TRUE(TesterSimulation::DurchgangSchalten(d, zeile)) << zeile;
        sim.durchgangSetzen(d);
        // "pull" opens the contact and gives 0; a line other than that is expected to close it and
        // give 1.
        const int erwartet = QByteArray(zeile) == "pull" ? 0 : 1;
        ASSERT_TRUE(TestHilfen::warteBis([erwartet] { return verbindung().durchgangsbyte == erwartet; })) << zeile;
    }
    // Shows the prompt with its detection timer held, so the test gives the ticks.
    TfrmStapelEndlosschleife *oeffnen()
    {
        TfrmStapelEndlosschleife *p = prompt();
        p->show();
        // The timer is started by showing the window, so it can only be stopped afterwards.
        p->tmrRoehreErkennen->stop();
        return p;
    }
    // Calls the timer's handler directly, which makes the tick counts exact and independent of
    // real time.
    void ticks(TfrmStapelEndlosschleife *p, int n)
    {
        for (int i = 0; i < n; ++i)
            p->tmrRoehreErkennenTimer();
    }
};

class EndlosTestmodus : public ProgrammMitRoehre {
protected:
    Geraeusche ton;
};

} // namespace

TEST_F(Endlos, EntnehmenUndEinsetzen)
{
    TfrmStapelEndlosschleife *p = oeffnen();
    // The log starts with the same {63, 0} that closing sends: everything is off before the
    // filament is wired to the continuity tester.
    EXPECT_EQ(sim.protokoll(), (std::vector<Befehl>{{63, 0}, {4, 16}, {5, 32}, {21, 1}}));
    EXPECT_EQ(p->labStapelAutoErkennung->text(), Meldungstext(644));
    EXPECT_EQ(p->labRoehrensockel->text(), QStringLiteral("Noval B9A"));
    EXPECT_TRUE(p->labVorsicht->isVisible());
    EXPECT_TRUE(p->labVorsichtHeiss->isVisible());
    EXPECT_EQ(ton.pieps, (QList<std::pair<int, int>>{{200, 500}}));
    EXPECT_EQ(ton.dateien, QStringList{QStringLiteral("fertig.wav")});

    // The tube left in: nothing starts.
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().durchgangsbyte == 1; }));
    // Twenty ticks are more than the 5 for a removal and the 11 for an insertion together, so a
    // count that ran wrongly would show here.
    ticks(p, 20);
    EXPECT_EQ(spezialZustand().erkennungsZaehler, 0);
    EXPECT_TRUE(p->labStatusBar->text().isEmpty());

    schalten("pull");
    // Four ticks without a tube are one short; the fifth one reports the removal.
    ticks(p, 4);
    EXPECT_TRUE(p->labStatusBar->text().isEmpty());
    ticks(p, 1);
    EXPECT_EQ(p->labStatusBar->text(), QStringLiteral("Röhre wurde entnommen"));
    EXPECT_FALSE(p->labVorsichtHeiss->isVisible());

    // Plugged, but the contact drops within the 11 ticks: they begin again.
    schalten("plug");
    ticks(p, 10);
    EXPECT_TRUE(p->isVisible());
    schalten("pull");
    ticks(p, 1);
    // One tick without contact puts the counter back to 5 and not to 0: the removal stays
    // recognised, and only the wait for the new tube starts over.
    EXPECT_EQ(spezialZustand().erkennungsZaehler, 5);
    schalten("plug");
    sim.protokollLeeren();
    // Set to 1 beforehand, so that the 0 expected below can only come from the automatic start.
    pruefung().stapelFolgemessung = 1;
    // Ten ticks with contact leave the prompt open, and the eleventh closes it with tag 1, the
    // same result as the continue button.
    ticks(p, 10);
    EXPECT_TRUE(p->isVisible());
    ticks(p, 1);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->tag(), 1);
    EXPECT_EQ(p->labStatusBar->text(), QStringLiteral("Röhre wurde eingesetzt - starte"));
    EXPECT_EQ(pruefung().stapelFolgemessung, 0);
    // The first tone belongs to the opening of the prompt and is skipped; the start adds two short
    // ones.
    EXPECT_EQ(ton.pieps.mid(1), (QList<std::pair<int, int>>{{200, 250}, {200, 250}}));
    EXPECT_EQ(ton.dateien.last(), QStringLiteral("weiter.wav"));
    // Closing switched everything off, the continuity tester included.
    EXPECT_EQ(sim.protokoll(), (std::vector<Befehl>{{63, 0}}));
}

TEST_F(Endlos, TimerStartetModal)
{
    // The whole way as the batch run shows it: modal, the timer on the program clock. The
    // socket changes once the detection runs, and again once the tube was seen out.
    int schritt = 0;
    // exec() blocks until the prompt closes, so the socket has to be changed from a timer that
    // runs inside its event loop.
    auto *t = new QTimer(h);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, h, [this, t, &schritt] {
        TfrmStapelEndlosschleife *p = prompt();
        // Unlike schalten() this only sets the socket and returns; the prompt's own timer has to
        // notice the change.
        auto setzen = [this](const char *zeile) {
            TesterSimulation::Durchgang d = sim.durchgang();
            TesterSimulation::DurchgangSchalten(d, zeile);
            sim.durchgangSetzen(d);
        };
        // Pulling waits for the active timer, so the removal is seen by a detection that is
        // already running.
        if (schritt == 0 && p->isVisible() && p->tmrRoehreErkennen->isActive()) {
            setzen("pull");
            schritt = 1;
        } else if (schritt == 1 && spezialZustand().erkennungsZaehler >= 5) {
            setzen("plug");
            schritt = 2;
            t->stop();
        }
    });
    t->start();
    prompt()->exec();
    EXPECT_EQ(schritt, 2);
    EXPECT_EQ(prompt()->tag(), 1);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

TEST_F(Endlos, EscBrichtAb)
{
    TfrmStapelEndlosschleife *p = oeffnen();
    sim.protokollLeeren();
    // Cleared first, so the -1 below must come from the key.
    verbindungIntern().abbruchcode = 0;
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->tag(), 0);
    EXPECT_EQ(verbindung().abbruchcode, -1);
    EXPECT_FALSE(p->tmrRoehreErkennen->isActive());
    EXPECT_EQ(sim.protokoll(), (std::vector<Befehl>{{63, 0}}));
}

TEST_F(EndlosTestmodus, OhneAutoerkennung)
{
    testmodus();
    laden(QStringLiteral("EF80"));
    StapelEinstellungen &s = pruefung().stapel;
    RoehrenDaten &r = roehre();
    TfrmStapelEndlosschleife *p = prompt();
    // The expected text number also stands for the whole outcome: 644 means detection on, with
    // warning, running timer and flag set, and 645 means all of these off.
    struct Fall {
        const char *was;
        unsigned char sockel;
        bool pin10;
        QString sockelname;
        unsigned char option;
        int text;
    } faelle[] = {
        {"socket allows", 1, false, QStringLiteral("Noval B9A"), 1, 644},
        {"option off", 1, false, QStringLiteral("Noval B9A"), 0, 645},
        {"socket does not allow", 0, false, QStringLiteral("Noval B9A"), 1, 645},
        {"pin 10 used", 1, true, QStringLiteral("Noval B9A"), 1, 645},
        {"pin 10 on Dekal B10C", 0, true, QStringLiteral("Dekal B10C"), 1, 644},
        {"Dekal B10C, option off", 0, true, QStringLiteral("Dekal B10C"), 0, 645},
    };
    for (const Fall &f : faelle) {
        r.sockelBatchAutostart = f.sockel;
        r.sockelname = f.sockelname;
        // Row 13 of the tube grid decides whether pin 10 counts as used: "A" occupies it, an empty
        // cell leaves it free.
        h->grdRoehrenDaten->setCell(2, 13, f.pin10 ? QStringLiteral("A") : QString());
        s.chkStapelAutoErkennung = f.option;
        // The conditions are evaluated when the window is shown, so they are set before and the
        // window is closed again after each case.
        p->show();
        EXPECT_EQ(p->labStapelAutoErkennung->text(), Meldungstext(f.text)) << f.was;
        EXPECT_EQ(p->labVorsicht->isVisible(), f.text == 644) << f.was;
        EXPECT_EQ(p->tmrRoehreErkennen->isActive(), f.text == 644) << f.was;
        EXPECT_EQ(spezialZustand().stapelAutoErkennung, f.text == 644 ? 1 : 0) << f.was;
        p->btnAbbrechen->click();
        EXPECT_EQ(p->tag(), 0) << f.was;
    }
    // Without beep and sounds nothing sounds; the button starts the next tube.
    EXPECT_TRUE(ton.pieps.isEmpty());
    EXPECT_TRUE(ton.dateien.isEmpty());
    // The last cancel left tag 0, so the 1 below shows that the button set it.
    p->show();
    p->btnWeiter->click();
    EXPECT_EQ(p->tag(), 1);
    EXPECT_TRUE(p->windowTitle().endsWith(QStringLiteral("Stapelverarbeitung - Endlosschleife")));
}
