// The automatic port search and the start-up's port step against the simulated tester on
// a pseudo-terminal, with the real port code.
#include "platform/gridwidget.h"
#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/stringgrid.h"
#include "portumgebung.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>

using TesterSimulation::Simulator;

namespace {

// The search listens in real time for the tester's stream, so its clock runs only a
// little faster than real time: 1.9 s of listening per port stay about a second.
constexpr double kSuchUhr = 2.0;

// A path with no device behind it: a port mapped here has a number but cannot be opened.
const QString kNirgends = QStringLiteral("/nicht/vorhanden/tty");

// Runs the search against a simulator that is started for each test. Ports lead to it through
// ports.map, and several numbers may point to the same simulator.
class PortSuche : public PortUmgebung {
protected:
    Simulator sim;

    void SetUp() override
    {
        PortUmgebung::SetUp();
        ASSERT_TRUE(sim.starten());
    }
    void TearDown() override
    {
        // The base teardown runs while the simulator still holds its pseudo-terminal; stopping it
        // comes last.
        PortUmgebung::TearDown();
        sim.stoppen();
    }

    // A grid with one row for each port number, as the grid fill leaves it.
    static MemoryGrid grid(const QList<int> &nummern)
    {
        MemoryGrid g(PortGrid::kSpalten, 1, 0, 1);
        QStringList namen;
        for (int n : nummern)
            namen.append(QStringLiteral("COM%1").arg(n));
        // The rows come from the names alone, as no records are passed. The fill also reads the
        // marker files, so a test that needs markers writes them before calling this.
        PortGridFuellen(g, namen, {});
        return g;
    }
    QString gefunden(int port) const
    {
        return QStringLiteral("Valdrix gefunden an serieller Schnittstelle Nr.%1; 19200 Baud").arg(port);
    }
};

} // namespace

TEST_F(PortSuche, VolleSucheFindetDenTesterUndMerktIhnSich)
{
    TestHilfen::SchnelleUhr uhr(kSuchUhr);
    // Ports 5 and 7 lead to the same tester, so only the disable marker can explain why the search
    // passes over 5 and ends at 7.
    portsMap({{3, kNirgends}, {5, simPfad(sim)}, {7, simPfad(sim)}});
    marker(QStringLiteral("DisableCOM5.dat"));
    const MemoryGrid g = grid({3, 5, 7, 9});
    RichtigenComPortSuchen(g);

    EXPECT_EQ(schnittstelle().portNummer, 7);
    EXPECT_EQ(schnittstelle().baudrate, 19200);
    // The search closes the port again after finding the tester; opening it for use is left to the
    // caller.
    EXPECT_FALSE(verbindungsPort().aktiv());
    // Port 3 is tried and fails to open, 5 is skipped with its marker's real spelling, and 7
    // answers. Nothing is logged for 9, because the search ends at the first hit.
    EXPECT_EQ(log(), (QStringList{
                         QStringLiteral("suche Valdrix an RS232-Port Nr.: 3; 19200 Baud"),
                         QStringLiteral("öffnen der Schnittstelle nicht möglich, COM3"),
                         QStringLiteral("COM5 übersprungen da disabled:") + QDir::toNativeSeparators(ordner.datei(QStringLiteral("DisableCOM5.dat"))),
                         QStringLiteral("suche Valdrix an RS232-Port Nr.: 7; 19200 Baud"),
                         gefunden(7),
                     }));
    EXPECT_EQ(TestHilfen::hex(ordner.lesen(QStringLiteral("RS232Port.dat"))),
              QStringLiteral("69 04 00 00 00 07 00 00 00 69 04 00 00 00 00 4B 00 00"));
}

TEST_F(PortSuche, LetzterPortZuerstAuchWennErGesperrtIst)
{
    TestHilfen::SchnelleUhr uhr(kSuchUhr);
    portsMap({{2, kNirgends}, {4, simPfad(sim)}});
    marker(QStringLiteral("disableCOM4.dat"));
    schnittstelle().portNummer = 4;
    // The tester answers at 19200, so saving 9600 makes the file differ from what a fresh save
    // would hold. The byte comparison below can then show that nothing was written.
    schnittstelle().baudrate = 9600;
    RS232PortSpeichern();
    const QByteArray vorher = ordner.lesen(QStringLiteral("RS232Port.dat"));
    RichtigenComPortSuchen(grid({2, 4}));

    EXPECT_EQ(schnittstelle().portNummer, 4);
    // The last port is tried before the grid order and despite its marker. It logs just the hit,
    // without a "suche" line, and port 2 is never reached.
    EXPECT_EQ(log(), QStringList{gefunden(4)});
    // Found where it was: the file is not written again.
    EXPECT_EQ(ordner.lesen(QStringLiteral("RS232Port.dat")), vorher);
    EXPECT_FALSE(verbindungsPort().aktiv());
}

TEST_F(PortSuche, LetzterPortNichtMehrGelistetOderStumm)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    // The simulator stays reachable but sends nothing, so ports open and the waits run out. With
    // nothing to listen for, the clock can run a thousand times faster.
    sim.stumm(true);
    portsMap({{4, simPfad(sim)}, {6, simPfad(sim)}});
    schnittstelle().portNummer = 6;
    RS232PortSpeichern();
    // Port 6 is not in the grid; port 4 answers nothing.
    RichtigenComPortSuchen(grid({4}));
    // A failed search also clears the remembered port: 0 means none, even though 6 was stored
    // before.
    EXPECT_EQ(schnittstelle().portNummer, 0);
    EXPECT_EQ(log(), QStringList{QStringLiteral("suche Valdrix an RS232-Port Nr.: 4; 19200 Baud")});
    EXPECT_FALSE(verbindungsPort().aktiv());

    // Listed but silent: the last-port step gives up after its 19 waits, the full search too.
    verbindungIntern().meldungen.clear();
    schnittstelle().portNummer = 4;
    RS232PortSpeichern();
    RichtigenComPortSuchen(grid({4}));
    EXPECT_EQ(schnittstelle().portNummer, 0);
    // One line, although port 4 is tried twice: the last-port step is silent, and the line comes
    // from the full search.
    EXPECT_EQ(log(), QStringList{QStringLiteral("suche Valdrix an RS232-Port Nr.: 4; 19200 Baud")});
}

namespace {

// Extends the search fixture with the main window, so a test can run the start-up's port step and
// check connection state, log and widgets together.
class PortSchritt : public PortSuche {
protected:
    std::unique_ptr<TfrmHaupt> haupt_;

    void SetUp() override
    {
        PortSuche::SetUp();
        hauptZuruecksetzen();
        haupt().einmalFlag = 1;
        haupt_ = std::make_unique<TfrmHaupt>();
        // Drops what was collected while the window was being built, so it does not count as
        // output of the port step.
        verbindungIntern().meldungen.clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the state it uses is reset and before the base class
        // stops the simulator.
        haupt_.reset();
        hauptZuruecksetzen();
        PortSuche::TearDown();
    }
    QStringList zeilen() const { return logZeilen(*haupt_); }
};

} // namespace

TEST_F(PortSchritt, AutomatischeSucheOeffnetDenGefundenenPort)
{
    TestHilfen::SchnelleUhr uhr(kSuchUhr);
    // Port 1 comes first in the grid, ahead of any port of the machine.
    portsMap({{1, simPfad(sim)}});
    haupt_->PortSchrittExecute();

    EXPECT_EQ(schnittstelle().portSchritt, 1);
    EXPECT_EQ(schnittstelle().portNummer, 1);
    EXPECT_TRUE(zeilen().contains(gefunden(1))) << zeilen().join(QLatin1Char('|')).toStdString();
    // Unlike the bare search, which leaves the port closed, the port step ends with the found port
    // open.
    EXPECT_TRUE(verbindungsPort().aktiv());
    EXPECT_EQ(verbindungsPort().portNummer(), 1);
    EXPECT_FALSE(verbindung().testmodus);
    EXPECT_TRUE(haupt_->ledCOM->active());
    EXPECT_EQ(haupt_->ledCOM->caption(), QStringLiteral("COM 1"));
    // The window is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the banner would appear together with the window.
    EXPECT_FALSE(haupt_->VrScrollText1->isVisibleTo(haupt_.get()));
    EXPECT_EQ(TestHilfen::hex(ordner.lesen(QStringLiteral("RS232Port.dat"))),
              QStringLiteral("69 04 00 00 00 01 00 00 00 69 04 00 00 00 00 4B 00 00"));
    // The port carries the link: a command gets its echo.
    EXPECT_EQ(MidiSenden(11, 5), 0);
    EXPECT_TRUE(verbindung().letzterBestaetigt);
}

TEST_F(PortSchritt, TakeComMarkerOhneSuche)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    // Both numbers reach the tester, and a search would find 1 first. Ending at 7 shows that the
    // marker decided.
    portsMap({{1, simPfad(sim)}, {7, simPfad(sim)}});
    marker(QStringLiteral("TAKECOM7.DAT"));
    haupt_->PortSchrittExecute();

    EXPECT_EQ(schnittstelle().portNummer, 7);
    EXPECT_TRUE(verbindungsPort().aktiv());
    EXPECT_EQ(verbindungsPort().portNummer(), 7);
    EXPECT_FALSE(verbindung().testmodus);
    const QStringList z = zeilen();
    EXPECT_EQ(z.filter(QStringLiteral("suche Valdrix")).size(), 0);
    // The message names the marker in a fixed spelling, although the file on disk is TAKECOM7.DAT.
    EXPECT_TRUE(z.contains(QStringLiteral("COM7 - Nehme manuell festgelegte serielle Schnittstelle (keine Autosuche), "
                                          "da Datei vorhanden: 'takeCOM7.dat'")))
        << z.join(QLatin1Char('|')).toStdString();
    // A manually chosen port is not stored as the last found one.
    EXPECT_FALSE(existiert(QStringLiteral("RS232Port.dat")));
}

TEST_F(PortSchritt, TakeComMarkerOhneGeraetGibtTestmodus)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    portsMap({{7, kNirgends}});
    marker(QStringLiteral("takecom7.dat"));
    haupt_->PortSchrittExecute();

    // When the marked port cannot be opened, the step does not fall back to a search. It sets the
    // port to 0 and enters test mode.
    EXPECT_EQ(schnittstelle().portNummer, 0);
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(verbindung().bannerSichtbar);
    EXPECT_TRUE(haupt_->VrScrollText1->isVisibleTo(haupt_.get()));
    EXPECT_EQ(haupt_->labTestModus->text(), QStringLiteral("Testmodus - RS232-Port kann nicht geöffnet werden"));
    EXPECT_TRUE(zeilen().contains(QStringLiteral("Testmodus - RS232-Port kann nicht geöffnet werden")));
    EXPECT_EQ(zeilen().filter(QStringLiteral("suche Valdrix")).size(), 0);
    EXPECT_FALSE(verbindungsPort().aktiv());
}

TEST_F(PortSchritt, KeinPortGefundenGibtTestmodus)
{
    TestHilfen::SchnelleUhr uhr(1000.0);
    sim.stumm(true);
    portsMap({{1, simPfad(sim)}});
    // Every port of the machine is kept out of the search.
    for (int n = 1; n <= PortGrid::kMarkerBis; ++n)
        marker(QStringLiteral("disableCOM%1.dat").arg(n));
    QFile::remove(ordner.datei(QStringLiteral("disableCOM1.dat")));
    haupt_->PortSchrittExecute();

    EXPECT_EQ(schnittstelle().portNummer, 0);
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_FALSE(verbindung().ledCOM);
    EXPECT_FALSE(haupt_->ledCOM->active());
    // This text differs from the one for a marked port that fails to open, so the two ways into
    // test mode can be told apart.
    EXPECT_EQ(haupt_->labTestModus->text(), QStringLiteral("Testmodus - kein RS232-Port vorhanden oder festgelegt"));
    EXPECT_TRUE(haupt_->VrScrollText1->isVisibleTo(haupt_.get()));
    EXPECT_TRUE(zeilen().contains(QStringLiteral("suche Valdrix an RS232-Port Nr.: 1; 19200 Baud")));
}
