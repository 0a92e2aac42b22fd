// The main window's timers: live values in test mode, the device text, the traffic
// lights of the result grid, and the supervision against the simulated tester.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "tester/core/schaltzustand.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/led.h"
#include "platform/seriellport.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"
#include "tools/tester-sim/testersim.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include "tests/tester/zustand.h"

#include "tests/tester/simulator.h"
#include <gtest/gtest.h>

namespace {

// Tests call the timer handlers directly, so a tick runs exactly where a test asks for it. Inputs
// go into the global state through verbindungIntern(), ueberwachung() and roehre(); results are
// read back from the window's widgets or through verbindung(), which reads the same connection
// state.
class Livewerte : public ::testing::Test {
protected:
    std::unique_ptr<TfrmHaupt> fenster;

    void SetUp() override
    {
        // The global state outlasts a test, so the reset has to come before the settings below and
        // again in TearDown; otherwise one test's readings would reach the next.
        TesterZustandZuruecksetzen();
        // Decimal separator first, thousands separator second: 1250 with two decimals reads
        // "1.250,00". The literal texts expected in the tests depend on this.
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        haupt().einmalFlag = 1;
        fenster = std::make_unique<TfrmHaupt>();
        // Cleared after the window is built, so that nothing the constructor left there holds
        // during the ticks.
        verbindungIntern().empfangsSperreStart = false;
    }
    void TearDown() override
    {
        // The window goes first, while the state it worked on is still intact.
        fenster.reset();
        TesterZustandZuruecksetzen();
    }
    // The name must be the object name of an existing QLabel in the window, as the result of
    // findChild is used directly.
    QString label(const char *name) { return fenster->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QString log() { return fenster->memMeldungen->toPlainText(); }
};

} // namespace

TEST_F(Livewerte, TestmodusOhneMessung)
{
    verbindungIntern().testmodus = true;
    verbindungIntern().ua = 123.0;
    // The window is never shown here, so isVisible() would be false in any case; isVisibleTo()
    // tells whether the field itself is hidden.
    EXPECT_FALSE(fenster->edtTemperatur->isVisibleTo(fenster.get()));
    fenster->Timer1Timer();
    EXPECT_EQ(label("labHeizspannung"), QStringLiteral("0,00"));
    EXPECT_EQ(label("labAnodenstrom"), QStringLiteral("0,000"));
    EXPECT_EQ(label("labSchirmgitterspannung"), QStringLiteral("0,0"));
    EXPECT_EQ(fenster->edtTemperatur->text(), QStringLiteral("20,5"));
    EXPECT_TRUE(fenster->edtTemperatur->isVisibleTo(fenster.get()));
    EXPECT_EQ(label("labHVMeterMasseinheit"), QStringLiteral("V"));
}

TEST_F(Livewerte, TestmodusMitMessungFolgtDenAngelegtenSpannungen)
{
    verbindungIntern().testmodus = true;
    ueberwachung().messungLaeuft = 1;
    RoehrenDaten &r = roehre();
    r.aktuellesSystem = 1;
    r.ia = 10.0;
    r.ua = 250.0;
    r.ug1 = -4.0;
    r.hatG1 = 1;
    r.uh = 6.3;
    r.ih = 0.3;
    r.heizart = QStringLiteral("indirekt");
    fenster->grdRoehrenDaten->setCell(1, 23, QStringLiteral("250"));
    fenster->grdRoehrenDaten->setCell(1, 24, QStringLiteral("-2"));
    fenster->Timer1Timer();
    EXPECT_EQ(label("labAnodenstrom"), QStringLiteral("0,000"));
    EXPECT_EQ(label("labGitterspannung"), QStringLiteral("-4,000"));
    // The heater current is held in amperes and shown in milliamperes: 0.3 becomes 300,00.
    EXPECT_EQ(label("labHeizstrom"), QStringLiteral("300,00"));
    // First tick: ug1 of -4 against the -2 in the grid gave no anode current. Now ug1 equals that
    // -2 and ua is five times the 250 in the grid, so the expected current is 10 * 1250 / 250 =
    // 50. The 1250 also brings in the thousands separator.
    r.ug1 = -2.0;
    r.ua = 1250.0;
    fenster->grdRoehrenDaten->setCell(1, 23, QStringLiteral("250"));
    fenster->Timer1Timer();
    EXPECT_EQ(label("labAnodenspannung"), QStringLiteral("1.250,00"));
    EXPECT_EQ(label("labAnodenstrom"), QStringLiteral("50,000"));
    EXPECT_EQ(fenster->instrumente[3]->position(), 50.0);
    // The measurement ends: everything falls to 0.
    ueberwachung().messungLaeuft = 0;
    fenster->Timer1Timer();
    EXPECT_EQ(label("labAnodenstrom"), QStringLiteral("0,000"));
}

// The tick formats a value only when it or the separators changed; what the labels show
// is at every tick what formatting the current values gives, also after a label was
// written from elsewhere.
TEST_F(Livewerte, AnzeigeFolgtDenWertenUndTrennzeichen)
{
    verbindungIntern().testmodus = false;
    VerbindungsZustand &v = verbindungIntern();
    // Captures v by reference, so each call formats the values of that moment. ug1 is shown with
    // its sign reversed, and ug3 too unless g3Positiv is set.
    auto erwartet = [&] {
        return QStringList{ZahlGruppiert(v.uh, 2),  ZahlGruppiert(v.ih, 2),  ZahlGruppiert(v.ua, 2),
                           ZahlGruppiert(v.ia, 3),  ZahlGruppiert(v.ug2, 1), ZahlGruppiert(v.ig2, 3),
                           ZahlGruppiert(-v.ug1, 3), ZahlGruppiert(v.g3Positiv ? v.ug3 : -v.ug3, 1)};
    };
    // Same order as the list in erwartet, since the two lists are compared position by position.
    const char *namen[] = {"labHeizspannung",         "labHeizstrom",         "labAnodenspannung", "labAnodenstrom",
                           "labSchirmgitterspannung", "labSchirmgitterstrom", "labGitterspannung", "labGitterspannungG3"};
    auto gezeigt = [&] {
        QStringList l;
        for (const char *n : namen)
            l << label(n);
        return l;
    };
    // Repeated pairs give a tick on which nothing changed, where the labels must still be right.
    // -0.0004 is a negative value that rounds to zero at each number of decimals used.
    const double folge[][2] = {{6.3, 1234.5678}, {6.3, 1234.5678}, {-0.0004, 0.0}, {12.5, -2.25}, {12.5, -2.25}};
    for (const auto &f : folge) {
        v.uh = v.ua = v.ug2 = f[0];
        v.ih = v.ia = v.ig2 = f[1];
        // Stored negated, so after the sign reversal in the display ug1 shows f[0] again.
        v.ug1 = v.ug3 = -f[0];
        // The cast cuts towards zero: 1234.5678 gives 1234 and -2.25 gives -2.
        v.rohIa = static_cast<int>(f[1]);
        fenster->Timer1Timer();
        EXPECT_EQ(gezeigt(), erwartet()) << f[0] << " " << f[1];
        EXPECT_EQ(label("labADWandlerWertA"), QString::number(v.rohIa));
    }
    // Other separators: the values at rest are shown anew.
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    // Only ua gets a new value. The other labels can match erwartet below only if the change of
    // separators alone makes the tick format them again, for example 12,50 to 12.50 for uh.
    v.ua = 1250.0;
    fenster->Timer1Timer();
    EXPECT_EQ(label("labAnodenspannung"), QStringLiteral("1,250.00"));
    EXPECT_EQ(gezeigt(), erwartet());
    // A label written from elsewhere shows the value again at the next tick.
    fenster->findChild<QLabel *>(QStringLiteral("labAnodenspannung"))->setText(QStringLiteral("x"));
    // Neither the value nor the separators changed, so a tick that compared only these would leave
    // the "x" standing.
    fenster->Timer1Timer();
    EXPECT_EQ(label("labAnodenspannung"), QStringLiteral("1,250.00"));
}

TEST_F(Livewerte, GeraetetextOhneZeilenumbruch)
{
    fenster->Meldung(QStringLiteral("Start"));
    verbindungIntern().geraetetext = QStringLiteral("A");
    fenster->Timer1Timer();
    verbindungIntern().geraetetext = QStringLiteral("BC");
    fenster->Timer1Timer();
    EXPECT_EQ(log(), QStringLiteral("StartABC"));
    verbindungIntern().geraeteMeldung = Meldungstext(997);
    fenster->Timer1Timer();
    // The device message starts a line of its own. "BC" does not appear a second time, so a tick
    // uses up the device text it has shown.
    EXPECT_EQ(log(), QStringLiteral("StartABC\nFehler: Neustart Prozessor"));
    EXPECT_TRUE(verbindung().geraeteMeldung.isEmpty());
}

TEST_F(Livewerte, LedsBlinkenNachVerkehr)
{
    auto *in = fenster->findChild<LedAnzeige *>(QStringLiteral("ledMidiIn"));
    verbindungIntern().empfangsAktivitaet = true;
    fenster->Timer1Timer();
    EXPECT_TRUE(in->active());
    EXPECT_FALSE(verbindung().empfangsAktivitaet);
    // Without new traffic the LED must be out after 25 ticks at the latest; the exact time it
    // stays lit is left open.
    for (int i = 0; i < 25; ++i)
        fenster->Timer1Timer();
    EXPECT_FALSE(in->active());
}

TEST_F(Livewerte, BlockiertNachEnde)
{
    // With this lock set, a tick must not pass the waiting device text to the log.
    verbindungIntern().empfangsSperreEnde = true;
    verbindungIntern().geraetetext = QStringLiteral("X");
    fenster->Timer1Timer();
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Livewerte, AmpelImErgebnisraster)
{
    GridWidget *g = fenster->grdEmission;
    // The cell texts use the decimal comma set in SetUp. The expected colours put the change from
    // red to yellow between 39.9 and 55, and the one to green above 55 and at 60 at the latest.
    g->setCell(1, 4, QStringLiteral("39,9"));
    g->setCell(2, 4, QStringLiteral("55"));
    g->setCell(3, 4, QStringLiteral("60"));
    fenster->Timer2Timer();
    EXPECT_EQ(g->cellColor(1, 4), QColor(255, 85, 81));
    EXPECT_EQ(g->cellColor(2, 4), QColor(255, 255, 0));
    EXPECT_EQ(g->cellColor(3, 4), QColor(164, 254, 73));
    EXPECT_EQ(g->cellColor(1, 20), QColor(Qt::white));
    // An emptied cell must lose its red again, not keep the colour of its former value.
    g->setCell(1, 4, QString());
    fenster->Timer2Timer();
    EXPECT_EQ(g->cellColor(1, 4), QColor(Qt::white));
}

TEST_F(Livewerte, InstrumenteBereicheUndNamen)
{
    geraet().maxMAnodenspannung = 325.0;
    geraet().karteVersionG2 = 9.0;
    fenster->InstrumenteBereicheExecute();
    EXPECT_EQ(fenster->instrumente[2]->maxValue(), 325.0);
    EXPECT_EQ(fenster->instrumente[4]->maxValue(), 325.0);
    // isHidden() reports the widget's own hide flag, so it works although the window is not shown.
    EXPECT_TRUE(fenster->findChild<QWidget *>(QStringLiteral("ledG2SpannungNachregeln"))->isHidden());
    auto *schienen = fenster->findChild<GridWidget *>(QStringLiteral("grdNameSchiene"));
    schienen->setCell(3, 1, QStringLiteral("A"));
    fenster->InstrumenteBezeichnenExecute();
    EXPECT_EQ(fenster->instrumente[2]->caption(), QStringLiteral("UA"));
    // The test enters a name for one rail only; an instrument without one keeps the bare "U" and
    // turns grey.
    EXPECT_EQ(fenster->instrumente[0]->caption(), QStringLiteral("U"));
    EXPECT_EQ(fenster->instrumente[0]->farbe(), QColor(128, 128, 128));
}

// ---- Against the simulated tester, with the real port code ----

namespace {

class LivewerteAmSimulator : public Livewerte {
protected:
    TesterSimulation::Simulator sim;
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr{1000.0};

    void SetUp() override
    {
        // Comes before connecting because it resets the global connection state. If an assertion
        // below fails, the test body is skipped, but TearDown still runs.
        Livewerte::SetUp();
        ASSERT_TRUE(sim.starten());
        // The tester reports its firmware in its status stream.
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
    }
    void TearDown() override
    {
        // The window and the connection state are cleared while the simulator still runs; only
        // then is it stopped.
        Livewerte::TearDown();
        sim.stoppen();
    }
    // Runs ticks until the tester's temperature reading is t.
    void temperatur(double t)
    {
        sim.temperaturRampe(t, 0.0);
        // Compared with ==, so t must be a value the reading reproduces exactly, such as the whole
        // degrees used here. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(TestHilfen::warteBis([t] { return verbindung().temperatur == t; }));
        fenster->Timer1Timer();
        // The fan command is posted: let it go out and get its echo.
        QTest::qWait(50);
        ASSERT_TRUE(TestHilfen::warteBis([] { return !verbindung().sperre; }));
    }
    std::vector<TesterSimulation::Befehl> luefterBefehle()
    {
        std::vector<TesterSimulation::Befehl> l;
        for (const auto &b : sim.protokoll())
            if (b.befehl == 45)
                l.push_back(b);
        return l;
    }
};

} // namespace

TEST_F(LivewerteAmSimulator, LuefterBei49_50_50_51)
{
    ueberwachung().temperaturUeberwachung = 1;
    // Commands sent while connecting must not count among the fan commands below.
    sim.protokollLeeren();
    for (double t : {49.0, 50.0, 50.0, 51.0})
        temperatur(t);
    const auto l = luefterBefehle();
    // Three of the four readings are 50 or above, yet only two commands go out, both switching on.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].wert, 1);
    EXPECT_EQ(l[1].wert, 1);
    EXPECT_TRUE(sim.modell().luefter);
    temperatur(40.0);
    // The log was not cleared in between, so this is the two earlier commands plus one that
    // switches the fan off at 40.
    EXPECT_EQ(luefterBefehle().size(), 3u);
    EXPECT_FALSE(sim.modell().luefter);
    temperatur(90.0);
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kTemperatur);
}

TEST_F(LivewerteAmSimulator, UeberstromUndUeberspannungSetzenAbbruch)
{
    // A triode on the socket: heater on pin 1, ground pin 2, anode pin 3.
    for (auto [b, w] : {std::pair{1, 8}, {2, 2}, {3, 32}, {16, 1}, {11, 126}, {17, 1}, {12, 100}})
        ASSERT_EQ(MidiSenden(b, w), 0);
    // These match the bytes just sent: 126 stands for 6.3 V at 0.05 V a step, 100 for 20 V at 0.2
    // V a step.
    schaltung().letzterHeizwert8 = 126;
    schaltung().letzterAnodenwert8 = 100;
    roehre().uh = 6.3;
    roehre().ua = 20.0;
    // Anode current limit below what the tube draws: k31.
    ueberwachung().stromUeberwachung = 1;
    ueberwachung().grenzeIa = 1.0;
    // Waiting for twice the limit keeps the tick from running on a reading too close to 1.0.
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ia > 2.0; }));
    verbindungIntern().einschwingZaehler = {0, 0, 0, 0, 0};
    fenster->Timer1Timer();
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    EXPECT_TRUE(log().contains(QStringLiteral(" mA)(k31)")));
    EXPECT_TRUE(fenster->findChild<LedAnzeige *>(QStringLiteral("ledStromueberwachung"))->active());

    // The heater rises to 7.1 V while 6.3 V was sent: over-voltage.
    verbindungIntern().abbruchcode = 0;
    // The tube may still draw more than the limit, so with current supervision left on, the same
    // abort code could come from there instead of from the heater voltage.
    ueberwachung().stromUeberwachung = 0;
    ueberwachung().ueberspannungAktiv = 1;
    // 142 steps of 0.05 V are 7.1 V, while roehre().uh stays at 6.3.
    ASSERT_EQ(MidiSenden(11, 142), 0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().uh > 7.0; }));
    fenster->Timer1Timer();
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kVersorgung);
    // The text is matched only up to the 7, as the decimals depend on the measured value.
    EXPECT_TRUE(log().contains(QStringLiteral("Uh höher als erwartet (Schwingungen?) !!! ist: 7")));
    EXPECT_TRUE(log().contains(QStringLiteral("V, soll: 6,3V")));
    EXPECT_TRUE(fenster->findChild<LedAnzeige *>(QStringLiteral("ledStrombegrenzungH"))->active());
}
