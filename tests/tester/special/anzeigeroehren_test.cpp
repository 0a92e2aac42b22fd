// The Nixie and the counter-tube (Dekatron) testers against the simulated tester: symbol
// tests in both Nixie modes, the close box, the guide pulse sequences and the averaged
// cathode currents, and the ends by Esc in the dialog and in the main window.
#include "common/warten.h"
#include "platform/drehschalter.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "tester/special/TfrmValdrixNixie.h"
#include "tester/special/TfrmValdrixZaehlroehren.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

using TesterSimulation::Befehl;

namespace {

class AnzeigeAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        ZwoelfBitKartenWieSimulator();
        sim.anodeZeitkonstanteSetzen(0.0);
    }
    // A window shown without its modal launcher: the launcher's data steps first.
    template <typename T> T *zeigen(T *fenster)
    {
        roehre().aktuellesSystem = 1;
        h->GridToGlobalExecute();
        h->RoehrenDatenPruefenExecute();
        h->RowInGridSuchenExecute();
        if (fenster)
            fenster->show();
        return fenster;
    }
    TfrmValdrixNixie *nixie() const { return qobject_cast<TfrmValdrixNixie *>(FensterVon(QStringLiteral("TfrmValdrixNixie"))); }
    TfrmValdrixZaehlroehren *dekatron() const
    {
        return qobject_cast<TfrmValdrixZaehlroehren *>(FensterVon(QStringLiteral("TfrmValdrixZaehlroehren")));
    }
    // The row of the symbol table that holds line n.
    static int zeileDerLinie(const TfrmValdrixNixie *n, int linie)
    {
        for (int z = 1; z < n->grdNixie->rowCount(); ++z)
            if (n->grdNixie->cell(4, z) == QString::number(linie))
                return z;
        return -1;
    }
    // Line 12 of the ZM1020 and the close box, in the open window.
    void pruefenUndSchliessen(TfrmValdrixNixie *n);
    // Occurrences of a command sequence in the log, back to back.
    static int folgen(const std::vector<Befehl> &p, const std::vector<Befehl> &folge)
    {
        int n = 0;
        for (std::size_t i = 0; i + folge.size() <= p.size(); ++i)
            if (std::equal(folge.begin(), folge.end(), p.begin() + static_cast<std::ptrdiff_t>(i)))
                ++n;
        return n;
    }
};

} // namespace

TEST_F(AnzeigeAmSimulator, NixieLine12UsesTheHeaterSwitchOver)
{
    einsetzen(QStringLiteral("ZM1020"));
    // Through the main window's launcher, which shows the window modally.
    imModalenDialog<TfrmValdrixNixie>([this](TfrmValdrixNixie *n) { pruefenUndSchliessen(n); });
    h->btnNixieClick();
    EXPECT_FALSE(nixie()->isVisible());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_FALSE(sim.modell().relaisG2);
}

void AnzeigeAmSimulator::pruefenUndSchliessen(TfrmValdrixNixie *n)
{
    // 33 kOhm from the tube data; line 12 is "," (system 3, pin 2).
    EXPECT_EQ(n->edtVorwiderstand->text(), QStringLiteral("33"));
    const int z = zeileDerLinie(n, 12);
    ASSERT_GT(z, 0);
    EXPECT_EQ(n->grdNixie->cell(1, z), QStringLiteral(","));
    sim.protokollLeeren();
    n->grdNixieClickCell(1, z);
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t heizung = befehlFinden(p, 16, 1);
    ASSERT_LT(heizung, p.size()) << qPrintable(log());
    EXPECT_NEAR(sim.modell().uh, 12.75, 0.05);
    EXPECT_LT(heizung, befehlFinden(p, 3, 2, heizung));
    EXPECT_LT(befehlFinden(p, 3, 2), befehlFinden(p, 10, 16));
    // Line 12 burns at 146 V: (170 - 146) V / 33 kOhm.
    EXPECT_NEAR(TextNachDouble(n->grdNixie->cell(2, z)), 24.0 / 33.0, 0.05) << qPrintable(log());
    EXPECT_NEAR(TextNachDouble(n->grdNixie->cell(3, z)), 146.0, 1.5);
    // The symbol keeps glowing until the close box: that switches everything off.
    EXPECT_TRUE(sim.modell().relaisG2);
    QWindowSystemInterface::handleCloseEvent(n->windowHandle());
}

TEST_F(AnzeigeAmSimulator, NixieSeriesStopsOnEsc)
{
    einsetzen(QStringLiteral("ZM1020"));
    TfrmValdrixNixie *n = zeigen(nixie());
    ASSERT_NE(n, nullptr);
    n->swiDelay->setIndex(0);
    QTimer wache;
    wache.setInterval(0);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (!n->grdNixie->cell(2, 3).isEmpty())
            n->FormKeyDown(Qt::Key_Escape);
    });
    wache.start();
    sim.protokollLeeren();
    n->btnAlleTesten->click();
    wache.stop();
    EXPECT_FALSE(n->grdNixie->cell(2, 2).isEmpty());
    EXPECT_TRUE(n->grdNixie->cell(2, 5).isEmpty());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_TRUE(n->btnAlleTesten->isEnabled());
    n->close();
}

TEST_F(AnzeigeAmSimulator, ClosingDuringASeriesSwitchesNothingOnAgain)
{
    einsetzen(QStringLiteral("ZM1020"));
    TfrmValdrixNixie *n = zeigen(nixie());
    ASSERT_NE(n, nullptr);
    n->swiDelay->setIndex(0);
    std::size_t beimSchliessen = 0;
    QTimer wache;
    wache.setInterval(0);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (beimSchliessen == 0 && !n->grdNixie->cell(2, 2).isEmpty()) {
            beimSchliessen = sim.protokoll().size();
            n->close();
        }
    });
    wache.start();
    sim.protokollLeeren();
    n->btnAlleTesten->click();
    wache.stop();
    ASSERT_GT(beimSchliessen, 0u);
    // From the close's all-off on, nothing but all-off commands.
    const std::vector<Befehl> p = sim.protokoll();
    const std::size_t aus = befehlFinden(p, 63, 0, beimSchliessen);
    ASSERT_LT(aus, p.size());
    for (std::size_t i = aus; i < p.size(); ++i)
        EXPECT_EQ(p[i], (Befehl{63, 0})) << i;
    EXPECT_TRUE(n->grdNixie->cell(2, 4).isEmpty());
}

TEST_F(AnzeigeAmSimulator, BiquinaryLinesAboveTenAreSkipped)
{
    laden(QStringLiteral("NIXIE-BI"));
    TfrmValdrixNixie *n = zeigen(nixie());
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->rbnBiquinaerNixie->isChecked());
    const int z = zeileDerLinie(n, 12);
    ASSERT_GT(z, 0);
    sim.protokollLeeren();
    n->grdNixieClickCell(1, z);
    EXPECT_TRUE(log().contains(QStringLiteral("übersprungen (.)"))) << qPrintable(log());
    std::vector<Befehl> p = sim.protokoll();
    for (const Befehl &b : p)
        EXPECT_NE(b.befehl, 12);
    // A symbol of line 2 lights with anode 1 (line 1), then with anode 2 (line 7).
    sim.protokollLeeren();
    n->grdNixieClickCell(1, zeileDerLinie(n, 2));
    p = sim.protokoll();
    const std::size_t a1 = befehlFinden(p, 1, 16);
    EXPECT_LT(befehlFinden(p, 2, 2), a1);
    EXPECT_LT(a1, befehlFinden(p, 1, 0, a1));
    EXPECT_LT(befehlFinden(p, 1, 0, a1), befehlFinden(p, 7, 16));
    n->close();
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

TEST_F(AnzeigeAmSimulator, NixieNoNumberInTheTubeDataSwitchesNothing)
{
    einsetzen(QStringLiteral("ZM1020"));
    h->grdRoehrenDaten->setCell(1, 32, QStringLiteral("x"));
    TfrmValdrixNixie *n = zeigen(nixie());
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(prompter.meldungen().join(QLatin1Char('\n')).contains(QStringLiteral("'x'")));
    sim.protokollLeeren();
    n->grdNixieClickCell(1, 2);
    n->btnAlleTesten->click();
    EXPECT_TRUE(sim.protokoll().empty());
    n->close();
}

TEST_F(AnzeigeAmSimulator, DekatronStepsThroughItsPositions)
{
    sim.profilSetzen("Dekatron");
    laden(QStringLiteral("GC10B"));
    TfrmValdrixZaehlroehren *d = zeigen(dekatron());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fuehrungen, 3);
    EXPECT_EQ(d->grdDekatron->rowCount(), 11);
    sim.protokollLeeren();
    const int vorher = verbindung().wiederholungenGesamt;
    d->btnTest->click();
    const std::vector<Befehl> p = sim.protokoll();
    // The commands as the tester took them, the link's resends of a loaded machine folded (a
    // resend shows as the same command twice and would break a sequence).
    std::vector<std::pair<int, int>> paare;
    for (const Befehl &b : p)
        paare.emplace_back(b.befehl, b.wert);
    std::vector<Befehl> genommen;
    for (const auto &[b, w] : OhneWiederholungen(paare, verbindung().wiederholungenGesamt - vorher))
        genommen.push_back({b, w});
    EXPECT_EQ(folgen(genommen, {{1, 1}, {2, 1}, {1, 0}, {3, 1}, {2, 0}, {3, 0}}), 10) << qPrintable(log());
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    // (350 - 190) V / 82 kOhm on every position but the weak one (60 %), reached at step 7.
    for (int z = 1; z <= 10; ++z) {
        const double ik = TextNachDouble(d->grdDekatron->cell(1, z));
        EXPECT_NEAR(ik, z == 7 ? 0.6 * 160.0 / 82.0 : 160.0 / 82.0, 0.05) << "step " << z;
    }
    // 12 steps when the tube data say so.
    h->grdRoehrenDaten->setCell(1, 26, QStringLiteral("12"));
    d->close();
    d->show();
    EXPECT_EQ(d->grdDekatron->rowCount(), 13);
    d->close();
}

TEST_F(AnzeigeAmSimulator, DekatronEndsOnEscHereAndInTheMainWindow)
{
    sim.profilSetzen("Dekatron");
    laden(QStringLiteral("GC10B"));
    TfrmValdrixZaehlroehren *d = zeigen(dekatron());
    ASSERT_NE(d, nullptr);
    for (bool hauptfenster : {false, true}) {
        QTimer wache;
        wache.setInterval(0);
        QObject::connect(&wache, &QTimer::timeout, [&] {
            if (!d->grdDekatron->cell(1, 3).isEmpty()) {
                if (hauptfenster)
                    h->FormKeyDown(Qt::Key_Escape);
                else
                    d->FormKeyDown(Qt::Key_Escape);
            }
        });
        wache.start();
        sim.protokollLeeren();
        d->btnTest->click();
        wache.stop();
        EXPECT_FALSE(d->grdDekatron->cell(1, 3).isEmpty()) << hauptfenster;
        EXPECT_TRUE(d->grdDekatron->cell(1, 5).isEmpty()) << hauptfenster;
        EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0})) << hauptfenster;
        EXPECT_TRUE(d->btnSpinner->isEnabled());
        verbindung().abbruchcode = 0;
    }
    d->close();
}

TEST_F(AnzeigeAmSimulator, DekatronSpinnerStepsUntilSwitchedOff)
{
    sim.profilSetzen("Dekatron");
    laden(QStringLiteral("GC10B"));
    TfrmValdrixZaehlroehren *d = zeigen(dekatron());
    ASSERT_NE(d, nullptr);
    sim.protokollLeeren();
    d->btnSpinner->click();
    EXPECT_FALSE(d->btnTest->isEnabled());
    EXPECT_TRUE(d->tmrSpinner->isActive());
    // Tick by tick: the timer's steps are what it sends.
    d->tmrSpinner->stop();
    for (int i = 0; i < 3; ++i)
        d->tmrSpinnerTimer();
    d->btnSpinner->click();
    const std::vector<Befehl> p = sim.protokoll();
    EXPECT_EQ(folgen(p, {{1, 1}, {2, 1}, {1, 0}, {3, 1}, {2, 0}, {3, 0}}), 3);
    EXPECT_EQ(p.back(), (Befehl{63, 0}));
    EXPECT_TRUE(d->btnTest->isEnabled());
    // Closing with the spinner on stops it and switches everything off.
    d->btnSpinner->click();
    sim.protokollLeeren();
    d->close();
    EXPECT_FALSE(d->tmrSpinner->isActive());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

namespace {

// What the link sent while the spinner ran, watched at each command's first write: every
// tick sends its guide sequence (1/1 .. 3/0) whole; a tick that starts while another's
// sequence is still open (waiting for its echoes) ran inside that tick's wait, and so did
// a switch-off sent while a sequence is open (the link drops a nested tick's guide
// commands, not its all-off); at each all-off of the switch-off after the ending the
// spinner's timer must already stand still, and after the first of them nothing is
// switched on.
struct SpinnerBeobachtung {
    int takte = 0;              // guide sequences begun
    int verschachtelt = 0;      // begun while another was open
    int ausImTakt = 0;          // all-offs after the ending sent while a sequence was open
    bool offen = false;
    bool beendet = false;       // the ending has been given
    int alleAus = 0;            // all-offs after the ending
    int zeitgeberAktiv = 0;     // of them sent while the spinner's timer was running
    std::vector<Befehl> danach; // non-zero commands after the first all-off after the ending
};

// Runs the spinner from its button until it has ended. At the first command of each of the
// first ticks the spinner's timer fires once more from the event loop, as a due timer fires
// in the tick's wait for its echoes, and at the first all-off of the switch-off once more;
// enden gives the ending from the event loop inside the third tick's wait; ersterTakt runs
// at the first tick's first command.
void spinnerLauf(TfrmValdrixZaehlroehren *d, SpinnerBeobachtung &b, const std::function<void()> &enden,
                 const std::function<void()> &ersterTakt = {})
{
    ProgrammTakt *takt = d->tmrSpinner;
    const auto nochEinmal = [takt] { QTimer::singleShot(0, takt, [takt] { Q_EMIT takt->timeout(); }); };
    Sendeprotokoll gesendet;
    gesendet.dabei = [&](int befehl, int wert) {
        if (befehl == 63 && b.beendet) {
            if (b.offen)
                ++b.ausImTakt;
            if (b.alleAus++ == 0)
                nochEinmal();
            if (takt->isActive())
                ++b.zeitgeberAktiv;
            return;
        }
        if (b.alleAus > 0 && wert != 0)
            b.danach.push_back({befehl, wert});
        if (befehl == 1 && wert == 1) {
            if (b.offen)
                ++b.verschachtelt;
            b.offen = true;
            ++b.takte;
            if (b.takte == 1 && ersterTakt)
                ersterTakt();
            // The third tick: the ending first, then the timer once more in the same wait.
            if (b.takte == 3)
                QTimer::singleShot(0, d, [&b, enden] {
                    b.beendet = true;
                    enden();
                });
            if (b.takte <= 4)
                nochEinmal();
        } else if (befehl == 3 && wert == 0) {
            b.offen = false;
        }
    };
    d->btnSpinner->click();
    for (int i = 0; i < 2000 && (d->spinnerLaeuft || d->tmrSpinner->isActive()); ++i)
        WartenMs(10);
    gesendet.dabei = {};
}

} // namespace

// Esc in the main window while the spinner runs: the next tick ends the run; its timer has
// stopped before the switch-off waits, and no tick runs inside another tick's wait or the
// switch-off (a tick inside the switch-off's wait repeated the switch-off into a crash).
TEST_F(AnzeigeAmSimulator, DekatronSpinnerEscKeinTaktImTaktUndZeitgeberVorDemAbschalten)
{
    sim.profilSetzen("Dekatron");
    laden(QStringLiteral("GC10B"));
    TfrmValdrixZaehlroehren *d = zeigen(dekatron());
    ASSERT_NE(d, nullptr);
    SpinnerBeobachtung b;
    sim.protokollLeeren();
    spinnerLauf(d, b, [this] { QTest::keyClick(h, Qt::Key_Escape); });
    EXPECT_FALSE(d->spinnerLaeuft);
    EXPECT_FALSE(d->tmrSpinner->isActive());
    EXPECT_GE(b.takte, 3);
    EXPECT_EQ(b.verschachtelt, 0) << "ticks begun inside another tick's wait";
    EXPECT_EQ(b.ausImTakt, 0) << "a tick's switch-off inside another tick's wait";
    EXPECT_GE(b.alleAus, 1);
    EXPECT_EQ(b.zeitgeberAktiv, 0) << "all-offs of the switch-off sent with the spinner's timer running";
    EXPECT_TRUE(b.danach.empty()) << b.danach.front().befehl << "/" << b.danach.front().wert;
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    verbindung().abbruchcode = 0;
    d->close();
}

// The operator's "Spinner" off while a tick waits for its echoes and the tester drops one
// echo in four: the timer stands still from the switch-off on, no tick runs inside another,
// and nothing is switched on after the all-off (the rest of the interrupted tick's guide
// sequence included).
TEST_F(AnzeigeAmSimulator, DekatronSpinnerStoppBeiEchoverlustLaesstNichtsLaufen)
{
    sim.profilSetzen("Dekatron");
    laden(QStringLiteral("GC10B"));
    TfrmValdrixZaehlroehren *d = zeigen(dekatron());
    ASSERT_NE(d, nullptr);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SpinnerBeobachtung b;
        sim.protokollLeeren();
        // The echoes drop from the first tick on (dropped during the start, they leave the
        // supervision reading a grid still at 0 V, and the start ends on over-current).
        spinnerLauf(
            d, b, [d] { QTest::mouseClick(d->btnSpinner, Qt::LeftButton); },
            [this, seed] { sim.echoZufallVerwerfen(4, seed); });
        sim.echoZufallVerwerfen(0, 0);
        EXPECT_FALSE(d->spinnerLaeuft) << seed;
        EXPECT_FALSE(d->tmrSpinner->isActive()) << seed;
        if (!b.beendet && b.takte < 3) {
            // On a heavily loaded machine the simulated tester's stream can fall so far behind
            // the fast clock that the supervision reads Ug1 as 0 and ends the run before its
            // third tick. That run ended by itself: it must have left everything off; the STOP
            // is not tried on it.
            const auto &p = sim.protokoll();
            auto letzteNull = std::find_if(p.rbegin(), p.rend(), [](const auto &x) { return x.befehl == 63; });
            ASSERT_NE(letzteNull, p.rend()) << seed;
            EXPECT_TRUE(std::all_of(p.rbegin(), letzteNull, [](const auto &x) { return x.wert == 0; })) << seed;
            EXPECT_TRUE(h->memMeldungen->toPlainText().contains(Meldungstext(128))) << seed;
            continue;
        }
        EXPECT_GE(b.takte, 3) << seed << ": " << qPrintable(h->memMeldungen->toPlainText());
        EXPECT_EQ(b.verschachtelt, 0) << seed << ": ticks begun inside another tick's wait";
        EXPECT_GE(b.alleAus, 1) << seed;
        EXPECT_EQ(b.zeitgeberAktiv, 0) << seed << ": all-offs of the switch-off sent with the spinner's timer running";
        // The rest of the interrupted tick's guide sequence may follow the all-off, as
        // values of 0 only.
        EXPECT_TRUE(b.danach.empty()) << seed << ": " << b.danach.front().befehl << "/" << b.danach.front().wert;
        EXPECT_TRUE(d->btnTest->isEnabled()) << seed;
    }
    d->close();
}

TEST_F(AnzeigeAmSimulator, NixieResistorFromTheCathodeCurrentsAndSorting)
{
    laden(QStringLiteral("ZM1020"));
    StringGrid &d = *h->grdRoehrenDaten;
    d.setCell(1, 32, QStringLiteral("0"));
    d.setCell(1, 27, QStringLiteral("2"));
    d.setCell(1, 28, QStringLiteral("0"));
    d.setCell(1, 25, QStringLiteral("170"));
    d.setCell(1, 30, QStringLiteral("140"));
    TfrmValdrixNixie *n = zeigen(nixie());
    ASSERT_NE(n, nullptr);
    // (170 - 140) V / 2 mA.
    EXPECT_EQ(n->edtVorwiderstand->text(), QStringLiteral("15,00"));
    n->close();
    d.setCell(1, 28, QStringLiteral("4"));
    n->show();
    EXPECT_EQ(n->edtVorwiderstand->text(), QStringLiteral("10,00"));
    // Sorted by symbol and back: each symbol keeps its line number.
    n->rbnSortAsscii->setChecked(true);
    const int komma = zeileDerLinie(n, 12);
    EXPECT_EQ(n->grdNixie->cell(1, komma), QStringLiteral(","));
    EXPECT_NE(komma, 12);
    n->rbnSortPin->setChecked(true);
    EXPECT_EQ(zeileDerLinie(n, 12), 12);
    EXPECT_EQ(n->grdNixie->cell(1, 12), QStringLiteral(","));
    n->close();
    // No resistor and no cathode current at all: the message.
    d.setCell(1, 27, QStringLiteral("0"));
    d.setCell(1, 28, QStringLiteral("0"));
    n->show();
    EXPECT_TRUE(prompter.meldungen().contains(QStringLiteral("Fehler: Weder Vorwiderstand, noch IKmin, noch IKmax angegeben!")));
    n->close();
}
