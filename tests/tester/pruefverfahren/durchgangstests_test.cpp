// Heater continuity and the short tests through the main window's buttons: against the
// simulated tester with its pin paths (the exact commands, the memo lines, the abort
// codes, the faults the simulator injects) and in test mode.
#include "tests/tester/pruefverfahren/programm.h"

#include "tester/core/ueberwachung.h"
#include "tester/pruefverfahren/durchgangstests.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/core/verbindung_intern.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using TesterSimulation::Befehl;
using TesterSimulation::Durchgang;

namespace {

// The name must be that of an existing memo, since the pointer is used without a check.
QString memoVon(TfrmHaupt *h, const char *name)
{
    return h->findChild<QPlainTextEdit *>(QString::fromLatin1(name))->toPlainText();
}

// click() does nothing on a disabled button, so a lock left over from an earlier run shows up as
// missing output. The ASSERT leaves only this function; the calling test goes on.
void klicken(TfrmHaupt *h, const char *name)
{
    auto *b = h->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

class DurchgangAmSimulator : public ProgrammAmSimulator {
protected:
    // Runs a button with a fresh command log and message log.
    void starten(const char *taste)
    {
        // The clearing and the resend count must come before the click, because the button's test
        // runs within it. The link counts its resends in total, so the count at the start is kept
        // and genommen() subtracts it.
        sim.protokollLeeren();
        resendsBeimStart = verbindung().wiederholungenGesamt;
        h->memMeldungen->clear();
        klicken(h, taste);
    }
    // The command log since the start as the tester took it (the link's resends once).
    std::vector<Befehl> genommen() const
    {
        // Goes through pairs because OhneWiederholungen works on them. It gets only the resends
        // since starten(). Tests that compare or count exact commands use this list, while those
        // that look for a single command can read the raw log.
        std::vector<std::pair<int, int>> f;
        for (const Befehl &b : sim.protokoll())
            f.emplace_back(b.befehl, b.wert);
        std::vector<Befehl> ergebnis;
        for (const auto &[b, w] : OhneWiederholungen(f, verbindung().wiederholungenGesamt - resendsBeimStart))
            ergebnis.push_back({b, w});
        return ergebnis;
    }
    int resendsBeimStart = 0;
    // Changes a copy of the simulator's present tube and puts it back, so faults from several
    // calls in one test add up until the tube is set anew.
    void schalten(const char *zeile)
    {
        Durchgang d = sim.durchgang();
        ASSERT_TRUE(TesterSimulation::DurchgangSchalten(d, zeile)) << zeile;
        sim.durchgangSetzen(d);
    }
    QString seite() const { return h->PageControl1->currentWidget()->objectName(); }
    // The lock count must be back to zero and the button itself enabled again; either one alone
    // could be left wrong after an abort.
    bool entsperrt() const
    {
        return haupt().tastenGesperrt == 0 && h->findChild<QPushButton *>(QStringLiteral("btnFadentest"))->isEnabled();
    }
};

class DurchgangTestmodus : public ProgrammMitRoehre {};

} // namespace

// ---- Heater continuity -----------------------------------------------------------------

TEST_F(DurchgangAmSimulator, FadentestEF80)
{
    einsetzen(QStringLiteral("EF80"));
    // An arbitrary id, so that the ID field checked below can only have got it from this run.
    haupt().messungId = 42;
    verbindungIntern().abbruchcode = -1; // left by an earlier test
    starten("btnFadentest");
    // A pin command is the pin number with its rail mask: F1 (pin 4) goes to the G2 rail, F2 (pin
    // 5) to the anode rail. {21, 1} belongs to the measurement, and {63, 0} stands before and
    // after it.
    const std::vector<Befehl> erwartet = {{63, 0}, {4, 16}, {5, 32}, {21, 1}, {63, 0}};
    EXPECT_EQ(genommen(), erwartet);
    EXPECT_EQ(memoVon(h, "memFadentest"), QStringLiteral("Heizfadentest System 1\nHeizfaden i.O. - Durchgang"));
    EXPECT_EQ(verbindung().abbruchcode, 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Fadentest")));
    EXPECT_EQ(h->edtID->text(), QStringLiteral("42"));
    EXPECT_EQ(seite(), QStringLiteral("tabFadentest"));
    EXPECT_TRUE(entsperrt());

    // The second run in the same window also shows that the memo is written anew: the text must
    // match in full, without the first run's lines.
    schalten("heater open");
    starten("btnFadentest");
    EXPECT_EQ(memoVon(h, "memFadentest"), QStringLiteral("Heizfadentest System 1\nFehler Heizfaden: Kein Durchgang"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kKeinDurchgang);
}

TEST_F(DurchgangAmSimulator, FadentestGemeinsamerUndGetrennterHeizfaden)
{
    // ECC83: both triodes name pins 4 and 5; the heater is measured once.
    einsetzen(QStringLiteral("ECC83"));
    starten("btnFadentest");
    // For the second triode the pins are still switched, but no {21, 1} follows before they are
    // released, and the memo has no line for system 2.
    const std::vector<Befehl> erwartet = {{63, 0}, {4, 16}, {5, 32}, {21, 1}, {63, 0}, {4, 16}, {5, 32}, {63, 0}};
    EXPECT_EQ(genommen(), erwartet);
    EXPECT_EQ(memoVon(h, "memFadentest"), QStringLiteral("Heizfadentest System 1\nHeizfaden i.O. - Durchgang"));
    EXPECT_EQ(verbindung().abbruchcode, 0);

    // Two heaters (system 2 on pins 9 and 10), system 1's broken: the intact second
    // heater does not hide it.
    for (int p = 1; p <= 10; ++p)
        h->grdRoehrenDaten->setCell(2, p + 3, QStringList({"A", "G1", "K", "", "", "", "", "", "F1", "F2"})[p - 1]);
    // The simulated tube has to match the grid just edited. The grid has one row per system, and
    // pin p stands in column p + 3, so pin 9 of system 2 is cell (2, 12).
    Durchgang d;
    d.systeme = {TesterSimulation::PinFunktionenAus("|||F1|F2|A|G1|K|"),
                 TesterSimulation::PinFunktionenAus("A|G1|K||||||F1|F2")};
    // Index 0 is system 1, whose heater is on pins 4 and 5. System 2 keeps its own intact filament
    // on pins 9 and 10.
    d.heizungOffen[0] = true;
    sim.durchgangSetzen(d);
    starten("btnFadentest");
    // A failed system does not end the test: system 2 is still measured and gets its own verdict.
    EXPECT_EQ(memoVon(h, "memFadentest"),
              QStringLiteral("Heizfadentest System 1\nFehler Heizfaden: Kein Durchgang\nHeizfadentest System 2\n"
                             "Heizfaden i.O. - Durchgang"))
        << qPrintable(memoVon(h, "memFadentest"));
    // The code of the failed system must outlast the later good one, so the last result may not
    // simply overwrite it.
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kKeinDurchgang);
    // Both intact: 0.
    d.heizungOffen[0] = false;
    sim.durchgangSetzen(d);
    starten("btnFadentest");
    EXPECT_EQ(verbindung().abbruchcode, 0);
}

TEST_F(DurchgangAmSimulator, FadentestOhneF1SchaltetDiePinsFrei)
{
    einsetzen(QStringLiteral("EF80"));
    h->grdRoehrenDaten->setCell(1, 4 + 3, QString()); // pin 4 loses its "F1"
    verbindungIntern().abbruchcode = Abbruch::kBediener;      // left by an earlier test
    starten("btnFadentest");
    // The whole list is compared, so a second message box would fail the test too.
    EXPECT_EQ(prompter.meldungen(), QStringList({QStringLiteral("Pin F1 nicht gefunden")}));
    // F2 on pin 5 is switched although F1 is missing. Without {21, 1} nothing is measured, but the
    // closing {63, 0} must still come, or pin 5 would stay on the anode rail.
    const std::vector<Befehl> erwartet = {{63, 0}, {5, 32}, {63, 0}};
    EXPECT_EQ(genommen(), erwartet);
    EXPECT_TRUE(memoVon(h, "memFadentest").isEmpty());
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener); // nothing measured: unchanged
    EXPECT_TRUE(entsperrt());
}

TEST_F(DurchgangTestmodus, FadentestIstImmerInOrdnung)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    klicken(h, "btnFadentest");
    EXPECT_EQ(memoVon(h, "memFadentest"), QStringLiteral("Heizfadentest System 1\nHeizfaden i.O. - Durchgang"));
    // The byte stays 0 although the verdict is good: in test mode the verdict does not come from a
    // measured value.
    EXPECT_EQ(verbindung().durchgangsbyte, 0);
    EXPECT_EQ(verbindung().abbruchcode, 0);
    // A type whose heater must not be tested is refused in red.
    roehre().compactron = 1;
    klicken(h, "btnFadentest");
    EXPECT_EQ(logFarbe(QStringLiteral("System: 1 - Pentode - Fadentest nicht erlaubt")), QColor(Qt::red)) << qPrintable(log());
}

// ---- Cold short test ---------------------------------------------------------------------

TEST_F(DurchgangAmSimulator, KurzschlusstestKaltEF80)
{
    einsetzen(QStringLiteral("EF80"));
    starten("btnKurzschlusstest");
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlusstest System 1: o.k."));
    EXPECT_EQ(verbindung().abbruchcode, 0);
    // Whatever the verdict, the last command has to be {63, 0}, so that no pin stays on a rail.
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(seite(), QStringLiteral("tabKurzschlusstest"));
    EXPECT_TRUE(entsperrt());

    schalten("short 2 7");
    starten("btnKurzschlusstest");
    // One short gives two lines because the electrodes are tried one after another against the
    // rest: pin 7 (A) meets pin 2, and later pin 2 (G1) meets pin 7. The test goes on after the
    // first fault.
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"),
              QStringLiteral("Kurzschlusstest System 1: \nFehler: Schluss A zu anderen Elektroden\n"
                             "Fehler: Schluss G1 zu anderen Elektroden"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kSchlussImSystem);
}

TEST_F(DurchgangAmSimulator, KurzschlusstestKaltZwischenSystemen)
{
    einsetzen(QStringLiteral("ECC83"));
    // Pin 6 belongs to system 1 and pin 1 to system 2. Each system is therefore clean in itself,
    // and only the pair test can find this short.
    schalten("short 6 1");
    starten("btnKurzschlusstest");
    const QStringList zeilen = memoVon(h, "memKurzschlusstest").split(QLatin1Char('\n'));
    // The lines are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(zeilen.size(), 2) << qPrintable(zeilen.join('\n'));
    EXPECT_EQ(zeilen[0], QStringLiteral("Kurzschlusstest System 1: o.k."));
    // The result of the pair test is added to the end of system 2's line, without a line break.
    EXPECT_EQ(zeilen[1], QStringLiteral("Kurzschlusstest System 2: o.k.Fehler: Schluss Sytem 1 zu System 2"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kSchlussSystem12);
    // The pair test: system 1's pins (its heater's centre tap on pin 9 too) on the G2 rail,
    // the rest (pin 10, free in both systems, too) on the anode rail.
    const std::vector<Befehl> p = genommen();
    // Starts at the end of the list as the sign for "not found"; the ASSERT after the loop relies
    // on it.
    std::size_t paar = p.size();
    // The loop runs on after a match and keeps the last {1, 32}. Pin 1 may already have been on
    // the anode rail in the tests within the systems, and the pair test comes after them.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == Befehl{1, 32})
            paar = i;
    ASSERT_LT(paar, p.size());
    const std::vector<Befehl> erwartet = {{1, 32}, {2, 32}, {3, 32}, {4, 16}, {5, 16}, {6, 16},
                                          {7, 16}, {8, 16}, {9, 16}, {10, 32}, {21, 1}, {63, 0}};
    // Compares up to the end of the log, so nothing may follow the pair test but its measurement
    // and the release of the pins.
    EXPECT_EQ(std::vector<Befehl>(p.begin() + static_cast<long>(paar), p.end()), erwartet);
}

TEST_F(DurchgangAmSimulator, KurzschlusstestNixieUndInnenVerbundenePins)
{
    einsetzen(QStringLiteral("ZM1020"));
    starten("btnKurzschlusstest");
    EXPECT_EQ(logFarbe(QStringLiteral("Nixie - Kurzschlusstest nicht erlaubt")), QColor(Qt::red)) << qPrintable(log());
    // The refusal comes before the link is used at all: not even the opening {63, 0} is sent.
    EXPECT_TRUE(sim.protokoll().empty());
    EXPECT_TRUE(entsperrt());

    // A pin marked "IV" is never switched.
    einsetzen(QStringLiteral("EF80"));
    h->grdRoehrenDaten->setCell(1, 3 + 3, QStringLiteral("IV"));
    starten("btnKurzschlusstest");
    // The command number is the pin number, so 3 with whatever mask would mean that pin 3 was
    // switched. Resends do no harm here, so the raw log will do.
    for (const Befehl &b : sim.protokoll())
        EXPECT_NE(b.befehl, 3) << b.wert;
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlusstest System 1: o.k."));
}

TEST_F(DurchgangAmSimulator, StopGibtKeinUrteil)
{
    // STOP as soon as the tester got the command: what follows gives no verdict.
    const auto stopBei = [this](Befehl b) {
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [this, t, b] {
            if (befehlFinden(sim.protokoll(), b.befehl, b.wert) == sim.protokoll().size())
                return;
            // Stop the timer before clicking, so that a further tick cannot press STOP again. It
            // is removed with deleteLater because this code runs inside the timer's own signal.
            t->stop();
            t->deleteLater();
            h->btnStop->click();
        });
        t->start();
    };
    einsetzen(QStringLiteral("EF80"));
    verbindungIntern().abbruchcode = 0;
    // Set up before starten(), since the click below returns only after the test has ended. {5,
    // 32} is the last pin command before the measurement.
    stopBei({5, 32});
    starten("btnFadentest");
    // Not even the heading may appear, as no verdict follows it.
    EXPECT_TRUE(memoVon(h, "memFadentest").isEmpty()) << qPrintable(memoVon(h, "memFadentest"));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener);
    EXPECT_TRUE(log().contains(QStringLiteral("Test abgebrochen durch Bediener!"))) << qPrintable(log());
    EXPECT_TRUE(entsperrt());

    // The cold short test stops in the middle (the anode against the rest): no "o.k.".
    stopBei({7, 16});
    starten("btnKurzschlusstest");
    // Here the heading is written before the measurements, so it remains, ending in a colon and a
    // blank without a verdict.
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlusstest System 1: "));
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kBediener);
    // STOP must not skip the release of the pins.
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_TRUE(entsperrt());
}

// ---- Warm short test ---------------------------------------------------------------------

TEST_F(DurchgangAmSimulator, KurzschlusstestWarmZweiDurchgaenge)
{
    einsetzen(QStringLiteral("EF80"));
    // The answer to the warm-up window has to be in place before the start, because the window
    // opens while the click is still being handled.
    imAufwaermFenster([](TfrmWarten *w) { w->btnOK->click(); });
    starten("btnKurzschlussWarm");
    EXPECT_TRUE(log().contains(QStringLiteral("Heizfadenanschlüsse tauschen und nochmals testen!"))) << qPrintable(log());
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlußtest im beheizten Zustand = o.k."));
    EXPECT_EQ(seite(), QStringLiteral("tabKurzschlusstest"));
    const std::vector<Befehl> p = genommen();
    // First F1 to ground and F2 to the heater rail, then the other way round; every
    // electrode pin is tried in both passes.
    const std::size_t tausch = befehlFinden(p, 4, 8);
    // The heater pins must be on their rails before {16, 1} is sent.
    EXPECT_LT(befehlFinden(p, 4, 2), befehlFinden(p, 16, 1));
    // The swap must have been found, because the next line reads the command right after it.
    ASSERT_LT(tausch, p.size());
    EXPECT_EQ(p[tausch + 1], (Befehl{5, 2}));
    // Counts how often the anode pin goes to the anode rail: once per pass makes 2. This needs the
    // list without resends, since a repeated command would count as a further pass.
    int anAnode = 0;
    for (const Befehl &b : p)
        anAnode += b == Befehl{7, 32} ? 1 : 0;
    EXPECT_EQ(anAnode, 2);
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);
    EXPECT_TRUE(entsperrt());
}

TEST_F(DurchgangAmSimulator, KurzschlusstestWarmFindetStiftAmHeissenFaden)
{
    einsetzen(QStringLiteral("EF80"));
    // Pin 2 touches the filament only when it is hot, so the cold short test could not show this
    // fault.
    schalten("hotshort 2");
    imAufwaermFenster([](TfrmWarten *w) { w->btnOK->click(); });
    starten("btnKurzschlussWarm");
    EXPECT_TRUE(log().contains(QStringLiteral("Stift 1 o.k."))) << qPrintable(log());
    EXPECT_EQ(logFarbe(QStringLiteral("Stift 2 hat Verbindung zu Heizfaden")), QColor(Qt::red));
    // The first fault ends the test: the log has no request to swap the heater connections, so
    // there is no second pass.
    EXPECT_FALSE(log().contains(QStringLiteral("Heizfadenanschlüsse tauschen")));
    EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlußtest im beheizten Zustand = Fehler"));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // After a fault the heater must be off on both sides: the relay in the simulator, and the
    // current monitoring and heater regulation in the program.
    EXPECT_FALSE(sim.modell().relaisH);
    EXPECT_EQ(ueberwachung().stromUeberwachung, 0);
    EXPECT_EQ(schaltung().regelungH, 0);
    EXPECT_TRUE(entsperrt());
}

TEST_F(DurchgangTestmodus, KurzschlusstestWarmGrenzenDerHeizspannung)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    // Both limits belong to the allowed range: 50.0 V and 3.0 V run, while 50.1 V and 2.9 V are
    // refused with a message box.
    struct Fall {
        double uh;
        const char *box; // empty: the test runs
    } faelle[] = {
        {50.0, ""},
        {50.1, "Heizspannung > 50V, Warm-Test nicht möglich"},
        {3.0, ""},
        {2.9, "Heizspannung < 3 V, Warm-Test nicht möglich"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.uh);
        // All rows share one window, so the boxes and the memo of the row before must go first, or
        // the checks for empty ones would fail.
        prompter.protokoll.clear();
        h->findChild<QPlainTextEdit *>(QStringLiteral("memKurzschlusstest"))->clear();
        roehre().uh = f.uh;
        // An over-current abort of an earlier test does not end this one at once.
        verbindungIntern().abbruchcode = Abbruch::kVersorgung;
        // Answer the warm-up window only where one will open: a refused voltage ends the test
        // before that.
        if (!*f.box)
            imAufwaermFenster([](TfrmWarten *w) { w->btnOK->click(); });
        klicken(h, "btnKurzschlussWarm");
        if (*f.box) {
            EXPECT_EQ(prompter.meldungen(), QStringList({QString::fromUtf8(f.box)}));
            EXPECT_TRUE(memoVon(h, "memKurzschlusstest").isEmpty());
        } else {
            EXPECT_TRUE(prompter.meldungen().isEmpty());
            EXPECT_EQ(memoVon(h, "memKurzschlusstest"), QStringLiteral("Kurzschlußtest im beheizten Zustand = o.k."))
                << qPrintable(log());
        }
        // Holds for both ways out: the refusal with a box must free the buttons just as a full run
        // does.
        EXPECT_EQ(haupt().tastenGesperrt, 0);
    }
}

TEST_F(DurchgangTestmodus, KurzschlusstestWarmAbbruchImAufwaermfenster)
{
    laden(QStringLiteral("EF80"));
    testmodus();
    // Cancelling in the warm-up window counts as a stop by the operator and gives the same red log
    // line as the STOP button.
    imAufwaermFenster([](TfrmWarten *w) { w->btnAbbrechen->click(); });
    klicken(h, "btnKurzschlussWarm");
    EXPECT_EQ(logFarbe(QStringLiteral("Test abgebrochen durch Bediener!")), QColor(Qt::red)) << qPrintable(log());
    EXPECT_TRUE(memoVon(h, "memKurzschlusstest").isEmpty());
    // A finished test switches to the short test page. After a cancel the message page stays in
    // front, where the reason can be read.
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabMeldungen"));
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_EQ(pruefung().pruefungLaeuft, 0);

    // Nixie: refused before anything happens.
    laden(QStringLiteral("ZM1020"));
    // No answer to the warm-up window is prepared here, since the refusal has to come before one
    // could open.
    klicken(h, "btnKurzschlussWarm");
    EXPECT_EQ(logFarbe(QStringLiteral("Nixie - Kurzschlusstest nicht erlaubt")), QColor(Qt::red));
}

TEST_F(DurchgangTestmodus, HinweisAufDerKurzschlussSeite)
{
    auto *hinweis = h->findChild<QPlainTextEdit *>(QStringLiteral("memKurzschlusstestHinweis"));
    ASSERT_NE(hinweis, nullptr);
    // The text is compared in full, with its line breaks after "Hinweis:" and after "warmen ".
    EXPECT_EQ(hinweis->toPlainText(), QStringLiteral("Hinweis:\nEin Kurzschlusstest muss bei kalter Röhre erfolgen. "
                                                     "Bei noch warmen \nRöhren könnten irrtümlicherweise Kurzschlüsse "
                                                     "angezeigt werden."));
    EXPECT_TRUE(hinweis->isReadOnly());
    QWidget *seite = h->PageControl1->findChild<QWidget *>(QStringLiteral("tabKurzschlusstest"));
    // Finding the memo by name only shows that it exists somewhere in the window; this shows that
    // it sits on the short test page, at whatever depth.
    EXPECT_TRUE(seite->isAncestorOf(hinweis));
}
