// The relay test against the simulated tester: the commands of every power button in the
// simulator's log, all off on opening and on every way of closing, the heat-sink
// supervision handed over, the visibility by card versions, the test panel, the
// continuity colour of the main window's tick and a relay the tester did not confirm.
#include "platform/netztaste.h"
#include "tester/device/TfrmRelaisSenden.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/ueberwachung.h"
#include "tests/tester/device/geraetfixtur.h"
#include "tests/tester/simulator.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using TesterSimulation::Befehl;
using TesterSimulation::Simulator;

namespace {

// Runs the relay window against a simulator that logs commands as pairs of number and value. Tests
// note the log length before a step and compare the pairs that came after it.
class Relais : public GeraetFixtur {
protected:
    Simulator sim;
    TfrmRelaisSenden *dlg = nullptr;
    int zeitueberschreitungen = 0;

    // The windows are created before FensterVon() looks one up, and the simulator runs before the
    // link connects to it. The quit hook is emptied so that the main window can't end the test
    // run.
    void SetUp() override
    {
        GeraetFixtur::SetUp();
        haupt().einmalFlag = 1; // the start-up is not under test
        FensterAlleErzeugen(nullptr);
        frmHaupt()->beenden = [] {};
        dlg = qobject_cast<TfrmRelaisSenden *>(FensterVon(QStringLiteral("TfrmRelaisSenden")));
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(sim.starten());
        verbindungIntern().testmodus = false;
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        verbindungsHooks().zeitueberschreitung = [this] { ++zeitueberschreitungen; };
        // Switched on here so that the tests can see the window set it to 0 while open and back to
        // 1 on closing.
        ueberwachung().temperaturUeberwachung = 1;
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp(): windows, link, simulator, and the base
        // fixture last.
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        sim.stoppen();
        GeraetFixtur::TearDown();
    }
    Netztaste *taste(const char *name) { return dlg->findChild<Netztaste *>(QString::fromLatin1(name)); }
    // The commands logged after the first n.
    std::vector<std::pair<int, int>> ab(std::size_t n)
    {
        std::vector<std::pair<int, int>> f;
        const auto log = sim.protokoll();
        for (std::size_t i = n; i < log.size(); ++i)
            f.emplace_back(log[i].befehl, log[i].wert);
        return f;
    }
    // The same as the tester took it: the link's resends since resendsVorher counted once.
    std::vector<std::pair<int, int>> genommenAb(std::size_t n, int resendsVorher)
    {
        // The counter runs on through the test, so the caller passes the value noted together with
        // n; a count going from 2 to 3 means one repeat to take out.
        return OhneWiederholungen(ab(n), verbindung().wiederholungenGesamt - resendsVorher);
    }
    QString panel() const
    {
        return dlg->labMidi[0]->text() + QLatin1Char(' ') + dlg->labMidi[1]->text() + QLatin1Char(' ') + dlg->labMidi[2]->text();
    }
};

using Folge = std::vector<std::pair<int, int>>;

} // namespace

// Goes through the window's own button table, so a new button is covered as soon as it is listed
// there and visible. A press has to send the button's command with 1, a release with 0.
TEST_F(Relais, JedeTasteSendetIhrenBefehlUndDasSchliessfeldSchaltetAlles)
{
    haupt().testPanels = 1;
    sim.protokollLeeren();
    dlg->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Relais testen"));
    // The command may reach the simulator with a delay, so the log is read only after the first
    // one has arrived.
    ASSERT_TRUE(sim.warteAufBefehle(1, TestHilfen::kHaengtMs));
    EXPECT_EQ(ab(0), (Folge{{63, 0}}));
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 0);
    EXPECT_TRUE(dlg->panMididaten->isVisible());
    EXPECT_EQ(panel(), QStringLiteral("144 63 0"));

    // Built-in versions (all 0): everything but "Rg1 200 KOhm" and "Soundtest" is shown.
    std::size_t n = sim.protokoll().size();
    int resends = verbindung().wiederholungenGesamt;
    for (const TfrmRelaisSenden::Taste &t : TfrmRelaisSenden::Tasten()) {
        Netztaste *k = taste(t.name);
        ASSERT_NE(k, nullptr) << t.name;
        if (!k->isVisible())
            continue;
        QTest::mouseClick(k, Qt::LeftButton);
        EXPECT_TRUE(k->isChecked()) << t.name;
        EXPECT_EQ(panel(), QStringLiteral("144 %1 1").arg(t.befehl)) << t.name;
        if (t.befehl == 36)
            EXPECT_TRUE(sim.modell().vakuumRelais);
        if (t.befehl == 37)
            EXPECT_TRUE(sim.modell().g2Widerstaende);
        QTest::mouseClick(k, Qt::LeftButton);
        EXPECT_FALSE(k->isChecked()) << t.name;
        EXPECT_EQ(genommenAb(n, resends), (Folge{{t.befehl, 1}, {t.befehl, 0}})) << t.name;
        n = sim.protokoll().size();
        resends = verbindung().wiederholungenGesamt;
    }
    EXPECT_FALSE(sim.modell().vakuumRelais);
    EXPECT_FALSE(sim.modell().g2Widerstaende);

    // The close box: all off, the supervision takes the fan back.
    QTest::mouseClick(taste("btnLuefter"), Qt::LeftButton);
    EXPECT_TRUE(sim.modell().luefter);
    n = sim.protokoll().size();
    resends = verbindung().wiederholungenGesamt;
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(genommenAb(n, resends), (Folge{{63, 0}}));
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 1);
    EXPECT_FALSE(sim.modell().luefter);
}

// OK sends the all-off twice, where the close box sends it once. btnA springs back without sending
// 17 with 0, while the 200 KOhm button stays pressed.
TEST_F(Relais, OkSetztDieTastenZurueckOhneZuSenden)
{
    // Version 11 is needed to show the 200 KOhm button; 10.9 still hides it.
    geraet().karteVersionG1 = 11.0;
    dlg->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg->panMididaten->isVisible()); // no "PicBit.dat" at start-up
    QTest::mouseClick(taste("btnA"), Qt::LeftButton);
    QTest::mouseClick(taste("btnRg1_200K"), Qt::LeftButton);
    // "Rg1 200 KOhm" shares command 23 with the G1 range and leaves the panel alone.
    EXPECT_EQ(panel(), QStringLiteral("144 17 1"));
    const std::size_t n = sim.protokoll().size();
    const int resends = verbindung().wiederholungenGesamt;
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(genommenAb(n, resends), (Folge{{63, 0}, {63, 0}}));
    EXPECT_FALSE(taste("btnA")->isChecked());
    EXPECT_TRUE(taste("btnRg1_200K")->isChecked());
    EXPECT_EQ(ueberwachung().temperaturUeberwachung, 1);
}

TEST_F(Relais, SichtbarkeitNachKartenversionen)
{
    // The rows sit close to the switching points: G1 10.9 against 11 for the 200 KOhm button, and
    // main board 9.9 against 10, which swaps the external heating for the sound test. The anode
    // range button and the heater memo are there at 8 and gone at 9.
    const struct {
        double h, a, g1, haupt;
        bool aHiLo, g1HiLo, rg1, memo, sound, extern_;
    } faelle[] = {
        {0, 0, 0, 0, true, true, false, true, false, true},
        {9, 9, 9, 10, false, false, false, false, true, false},
        {8, 8, 11, 9.9, true, false, true, true, false, true},
        {9, 5, 10.9, 12, true, false, false, false, true, false},
    };
    for (const auto &f : faelle) {
        GeraeteEinstellungen &g = geraet();
        g.karteVersionH = f.h;
        g.karteVersionA = f.a;
        g.karteVersionG1 = f.g1;
        g.karteVersionHauptplatine = f.haupt;
        // The same window is shown again for each row, so visibility has to be worked out on every
        // show and not once at creation.
        dlg->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(taste("btnAHiLo")->isVisible(), f.aHiLo) << f.a;
        EXPECT_EQ(taste("btnG1HiLo")->isVisible(), f.g1HiLo) << f.g1;
        EXPECT_EQ(taste("btnRg1_200K")->isVisible(), f.rg1) << f.g1;
        EXPECT_EQ(dlg->memHeizungHiLo->isVisible(), f.memo) << f.h;
        EXPECT_EQ(taste("btnRelSoundtest")->isVisible(), f.sound) << f.haupt;
        EXPECT_EQ(taste("btnExtHeizung")->isVisible(), f.extern_) << f.haupt;
        EXPECT_TRUE(taste("btnHeizungHiLo")->isVisible());
        dlg->close();
    }
}

// Both buttons send 24, and each press sends it with 1 even if the other is already down; the
// second press does not switch the range off again.
TEST_F(Relais, SoundtestUndAnodenbereichTeilenBefehl24)
{
    geraet().karteVersionHauptplatine = 10.0;
    dlg->show();
    QCoreApplication::processEvents();
    const std::size_t n = sim.protokoll().size();
    const int resends = verbindung().wiederholungenGesamt;
    QTest::mouseClick(taste("btnRelSoundtest"), Qt::LeftButton);
    QTest::mouseClick(taste("btnAHiLo"), Qt::LeftButton);
    QTest::mouseClick(taste("btnG1HiLo"), Qt::LeftButton);
    EXPECT_EQ(genommenAb(n, resends), (Folge{{24, 1}, {24, 1}, {23, 1}}));
    EXPECT_TRUE(sim.modell().bereichAHi);
    dlg->close();
}

// The continuity byte is set by hand and the main window's tick called directly, so the colour
// does not depend on a running timer.
TEST_F(Relais, DurchgangFaerbtDieTasteRot)
{
    dlg->show();
    QCoreApplication::processEvents();
    Netztaste *d = dlg->btnDurchgang;
    d->resize(80, 80);
    // Samples a point left of the centre in the upper part of the button. At a pixel ratio of 1
    // that is (27, 20), since 40 - 80 / 6 = 27 in whole numbers and 80 / 4 = 20.
    auto mitte = [d] {
        const QImage bild = d->grab().toImage();
        return bild.pixelColor(bild.width() / 2 - d->width() / 6, bild.height() / 4);
    };
    verbindungIntern().empfangsSperreStart = false;
    verbindungIntern().durchgangsbyte = 1;
    frmHaupt()->Timer1Timer();
    EXPECT_EQ(mitte(), QColor(Qt::red));
    verbindungIntern().durchgangsbyte = 0;
    frmHaupt()->Timer1Timer();
    EXPECT_NE(mitte(), QColor(Qt::red));
    dlg->close();
}

// A press holds only once the tester has echoed it. With the echo dropped there is one time-out
// and the button springs back.
TEST_F(Relais, UnbestaetigtesRelaisBleibtAus)
{
    dlg->show();
    QCoreApplication::processEvents();
    sim.echoVerwerfen(1);
    QTest::mouseClick(taste("btnG2"), Qt::LeftButton);
    EXPECT_EQ(zeitueberschreitungen, 1);
    EXPECT_FALSE(taste("btnG2")->isChecked());
    sim.echoVerwerfen(0);
    // Resets the link's abort code after the time-out, so the second press starts like a first
    // one.
    verbindungIntern().abbruchcode = 0;
    QTest::mouseClick(taste("btnG2"), Qt::LeftButton);
    EXPECT_TRUE(taste("btnG2")->isChecked());
    EXPECT_TRUE(sim.modell().relaisG2);
    dlg->close();
}
