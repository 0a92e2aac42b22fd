// The firmware compatibility check and the port dialog driven offscreen.
#include "platform/gridwidget.h"
#include "platform/ton.h"
#include "portumgebung.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/TfrmRS232Ports.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/firmwarepruefung.h"
#include "tester/device/optionen.h"
#include "tester/core/hauptzustand.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using TesterSimulation::Simulator;

namespace {

// The field order matters because the table below fills this struct by position: cards H, A, G1,
// G2, G3, then the main board. {9, 9, 9, 8, 9, 0} therefore means G2 is 8 and the main board is 0.
struct Versionen {
    double h, a, g1, g2, g3, haupt;
};

// Copies the six versions into otherwise default settings, so a table row depends on nothing but
// its own numbers and leaves the global geraet() alone.
GeraeteEinstellungen mit(const Versionen &v)
{
    GeraeteEinstellungen g;
    g.karteVersionH = v.h;
    g.karteVersionA = v.a;
    g.karteVersionG1 = v.g1;
    g.karteVersionG2 = v.g2;
    g.karteVersionG3 = v.g3;
    g.karteVersionHauptplatine = v.haupt;
    return g;
}

} // namespace

TEST(FirmwarePruefung, Vertraeglichkeitstabelle)
{
    // The warning is compared word for word below, so the standard texts have to be in place
    // before the loop starts.
    StandardTexteSetzen();
    struct Fall {
        int firmware;
        Versionen v;
        const char *tag;
    };
    // The firmware number is the version times ten, so 95 is 9.5. An empty tag means compatible.
    // For 100, a G1 of 9 gives "<>10;", while 105 accepts a G1 of 11. For 110 the rows want 11 on
    // G1 and on the main board but accept 10 on H, A, G2 and G3. A main board of 0 raises no
    // complaint at 95 or 100. For 85 a single 9 is enough for ">=9;".
    const Fall faelle[] = {
        {95, {9, 9, 9, 9, 9, 9}, ""},
        {95, {9, 9, 9, 9, 9, 0}, ""},
        {95, {9, 9, 9, 9, 9, 10}, "<>9;"},
        {90, {9, 9, 9, 8, 9, 0}, "<>9;"},
        {100, {10, 10, 10, 10, 10, 0}, "<>10;"},
        {100, {10, 10, 10, 10, 10, 10}, ""},
        {105, {10, 10, 11, 10, 10, 10}, ""},
        {100, {10, 10, 9, 10, 10, 10}, "<>10;"},
        {100, {11, 10, 10, 10, 10, 10}, "<>10;"},
        {110, {10, 11, 11, 10, 11, 11}, ""},
        {110, {10, 10, 10, 10, 10, 11}, "<>11;"},
        {110, {9, 10, 11, 10, 10, 11}, "<>11;"},
        {110, {10, 10, 11, 10, 10, 10}, "<>11;"},
        {85, {4, 4, 4, 9, 4, 0}, ">=9;"},
        {85, {4, 4, 4, 4, 4, 0}, ""},
        {85, {0, 0, 0, 0, 0, 9}, ">=9;"},
        {120, {0, 0, 0, 0, 0, 0}, ""},
        {200, {9, 9, 9, 9, 9, 9}, ""},
        {0, {9, 9, 9, 9, 9, 9}, ""},
    };
    for (const Fall &f : faelle) {
        const GeraeteEinstellungen g = mit(f.v);
        EXPECT_EQ(FirmwareUnvertraeglichkeit(f.firmware, g), QLatin1String(f.tag)) << f.firmware << " " << f.v.g1;
        const QString warnung = FirmwareWarnung(7, f.firmware, g);
        // Tests the first character, so an empty tag takes the branch that expects no warning. The
        // division drops the last digit: 95 with tag "<>9;" has to read "Firmware: 9x;
        // Einstellungen Karte:<>9;" and so on.
        if (*f.tag)
            EXPECT_EQ(warnung, QStringLiteral("Firmware: %1x; Einstellungen Karte:%2 Einstellungen nicht "
                                              "kompatibel(Optionen), bitte prüfen.")
                                   .arg(f.firmware / 10)
                                   .arg(QLatin1String(f.tag)));
        else
            EXPECT_TRUE(warnung.isEmpty());
        // Without a port nothing is checked.
        EXPECT_TRUE(FirmwareWarnung(0, f.firmware, g).isEmpty());
    }
}

namespace {

// Adds a real main window to the port environment and counts the tones it triggers, so that log,
// beep and message box can be checked together.
class MitHauptfenster : public PortUmgebung {
protected:
    std::unique_ptr<TfrmHaupt> haupt_;
    int piepser = 0;

    void SetUp() override
    {
        PortUmgebung::SetUp();
        hauptZuruecksetzen();
        // Set after the global state is reset and before the window is built, so the constructor
        // already finds the flag at 1.
        haupt().einmalFlag = 1;
        haupt_ = std::make_unique<TfrmHaupt>();
        // Installed after the window exists, so tones from its construction are not counted. The
        // lambda holds this fixture's address.
        Ton::lauscherSetzen([this](int, int) { ++piepser; });
    }
    void TearDown() override
    {
        // The listener goes first, because it refers to the fixture and must not outlive it. The
        // window follows, before the global state it works on is reset.
        Ton::lauscherSetzen({});
        haupt_.reset();
        hauptZuruecksetzen();
        PortUmgebung::TearDown();
    }
    QStringList zeilen() const { return logZeilen(*haupt_); }
};

} // namespace

// A fresh program folder meets the tester-sim program without a compatibility warning: the
// shipped settings and the firmware it reports describe one tester.
TEST(FirmwarePruefung, AusgelieferteEinstellungenPassenZumSimulatorProgramm)
{
    geraetZuruecksetzen();
    // A failed load ends the test here; otherwise the two checks below would judge the reset
    // values instead of the shipped ones.
    ASSERT_TRUE(OptionenLaden(TestHilfen::quellordner() + QStringLiteral("/data/programm/Valdrix.opt")));
    EXPECT_EQ(FirmwareUnvertraeglichkeit(TesterSimulation::kProgrammFirmware, geraet()), QString());
    EXPECT_EQ(FirmwareWarnung(7, TesterSimulation::kProgrammFirmware, geraet()), QString());
    geraetZuruecksetzen();
}

TEST_F(MitHauptfenster, FirmwareWarnungEinmalInLogBeepUndMeldung)
{
    Simulator sim({.firmware = 100});
    ASSERT_TRUE(sim.starten());
    // Gives the simulator's pseudo-terminal the number 7, which is how the port code finds it when
    // it opens port 7.
    portsMap({{7, simPfad(sim)}});
    verbindungsPort().setzePortNummer(7);
    ASSERT_TRUE(verbindungsPort().oeffnen());
    // The interface record keeps its own port number beside the one in the port object. It has to
    // be non-zero, since the check reports nothing for port 0.
    schnittstelle().portNummer = 7;
    // The tester reports firmware 10.0; the options keep the main board at 0.
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().firmwareByte == 100; }));
    // With the five card versions at 10 and the main board at 0 one might expect the check to
    // pass, as in the table. The expected text below fixes what the window reports for this state.
    geraet().karteVersionH = geraet().karteVersionA = geraet().karteVersionG1 = 10.0;
    geraet().karteVersionG2 = geraet().karteVersionG3 = 10.0;
    haupt_->FirmwarePruefen();

    const QString text = QStringLiteral("Firmware: 10x; Einstellungen Karte:<>10; Einstellungen nicht "
                                        "kompatibel(Optionen), bitte prüfen.");
    EXPECT_EQ(zeilen().count(text), 1);
    EXPECT_EQ(piepser, 1);
    EXPECT_EQ(skript().meldungen(), QStringList{text});
    // The line stands in the error style.
    QTextCursor c(haupt_->memMeldungen->document()->lastBlock());
    // charFormat() describes the character before the cursor, so the end of the block gives the
    // colour of the line's last character.
    c.movePosition(QTextCursor::EndOfBlock);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));

    // Versions that fit: nothing.
    verbindungZuruecksetzen();
    sim.stoppen();
    // The connection was reset and the simulator stopped, so no stream can deliver the firmware
    // any more and the value is entered by hand.
    verbindungIntern().firmwareByte = 100;
    geraet().karteVersionHauptplatine = 10.0;
    haupt_->FirmwarePruefen();
    // Both counters still hold the one event from the first half; a second warning would raise
    // them to 2.
    EXPECT_EQ(piepser, 1);
    EXPECT_EQ(skript().meldungen().size(), 1);
}

TEST_F(MitHauptfenster, PortDialogZeigtDenSimulatorUndSpeichertDieMarker)
{
    Simulator sim;
    ASSERT_TRUE(sim.starten());
    portsMap({{7, simPfad(sim)}, {9, simPfad(sim) /* same device, second number */}});
    marker(QStringLiteral("takeCOM150.dat")); // a port that no longer exists
    schnittstelle().portNummer = 7;

    // The factory is looked up by class name and called at once. The unique_ptr owns the window;
    // dlg is just a typed view of it.
    std::unique_ptr<QWidget> w(FensterFabrikFuer(QStringLiteral("TfrmRS232Ports"))());
    auto *dlg = qobject_cast<TfrmRS232Ports *>(w.get());
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    GridWidget *g = dlg->grdRS232;
    EXPECT_EQ(g->cell(1, 0), QStringLiteral("COM"));
    EXPECT_EQ(g->cell(3, 0), QStringLiteral("Gerätename"));
    EXPECT_EQ(dlg->labRS232Port->text(), QStringLiteral("7"));
    // Row 0 holds the headings, so the search starts at 1 and -1 stands for not found. The row is
    // looked up because ports of the machine may be listed as well.
    int zeile7 = -1;
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(2, r) == QStringLiteral("COM7"))
            zeile7 = r;
    ASSERT_GT(zeile7, 0);
    EXPECT_EQ(g->cell(1, zeile7), QStringLiteral("7"));
    EXPECT_EQ(g->cell(3, zeile7), QStringLiteral("COM7 ") + simPfad(sim));
    EXPECT_EQ(g->cell(4, zeile7), QStringLiteral("N"));
    // Only one of the two numbers of one device can be listed; the first wins.
    for (int r = 1; r < g->rowCount(); ++r)
        EXPECT_NE(g->cell(2, r), QStringLiteral("COM9"));
    EXPECT_TRUE(skript().meldungen().isEmpty());

    // The operator ticks "disable" and "manuell" with the mouse.
    auto klick = [&](int spalte, int zeile) {
        // cell() takes column then row, but the Qt model takes row then column, hence the swapped
        // arguments. visualRect() answers in viewport coordinates, so the click goes to the
        // viewport.
        const QRect r = g->visualRect(g->model()->index(zeile, spalte));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    };
    klick(4, zeile7);
    EXPECT_EQ(g->cell(4, zeile7), QStringLiteral("Y"));
    EXPECT_EQ(g->item(zeile7, 4)->checkState(), Qt::Checked);
    klick(5, zeile7);
    EXPECT_EQ(g->cell(5, zeile7), QStringLiteral("Y"));
    klick(4, zeile7);
    EXPECT_EQ(g->cell(4, zeile7), QStringLiteral("N"));
    // The third click on this cell: Y, N and now Y again, which is why disableCOM7.dat is expected
    // after closing.
    klick(4, zeile7);
    QTest::mouseClick(dlg->btnAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    // Closing through btnAbbrechen still writes the markers. The takeCOM150.dat laid down at the
    // start is gone, and takeCOM7.dat has taken its place.
    EXPECT_EQ(dateien(), (QStringList{"disableCOM7.dat", "ports.map", "takeCOM7.dat"}));
    EXPECT_EQ(ManuellerPortLaden(), 7);

    // The next activation shows the markers; a second manual choice replaces the first.
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    EXPECT_EQ(g->cell(4, zeile7), QStringLiteral("Y"));
    EXPECT_EQ(g->cell(5, zeile7), QStringLiteral("Y"));
    // A second data row exists only if the machine has ports of its own, so this part runs
    // conditionally. A row without a number is passed over too.
    if (g->rowCount() > 2) {
        const int andere = zeile7 == 1 ? 2 : 1;
        if (!g->cell(1, andere).isEmpty()) {
            klick(5, andere);
            EXPECT_EQ(g->cell(5, zeile7), QStringLiteral("N"));
        }
    }
    dlg->close();
    EXPECT_LE(dateien().filter(QStringLiteral("takeCOM"), Qt::CaseInsensitive).size(), 1);
}

TEST_F(MitHauptfenster, PortDialogOhnePortWarnt)
{
    // A null list with capacity 0 just counts. No ports.map was written here, so a positive count
    // comes from the machine and the message could not appear.
    if (SchnittstellenAuflisten(nullptr, 0, ordner.pfad()) > 0)
        GTEST_SKIP() << "this machine has serial ports";
    TfrmRS232Ports dlg;
    dlg.show();
    EXPECT_EQ(skript().meldungen(),
              QStringList{QStringLiteral("keine RS232-Schnittstelle gefunden - ist Valdrix angeschlossen und eingeschaltet?")});
    dlg.close();
}
