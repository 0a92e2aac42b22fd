// The time-out dialog: shown by the link when the tester stops answering or the port is
// gone; it closes and reopens the port every tick until the port is back.
#include "platform/lauftext.h"
#include "platform/led.h"
#include "portumgebung.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/TfrmValdrixTimeOutDialog.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung_intern.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using TesterSimulation::Simulator;

namespace {

const QString kKeinPort = QStringLiteral("/nicht/vorhanden/tty");

class Zeitueberschreitung : public PortUmgebung {
protected:
    Simulator sim;
    TestHilfen::SchnelleUhr uhr{1000.0};
    std::unique_ptr<TfrmHaupt> haupt_;
    std::unique_ptr<TfrmValdrixTimeOutDialog> dialog;
    QTimer beobachter;
    QElapsedTimer seit;
    std::function<void()> waehrendOffen;
    int gesehenOffen = 0;

    void SetUp() override
    {
        PortUmgebung::SetUp();
        ASSERT_TRUE(sim.starten());
        hauptZuruecksetzen();
        haupt().einmalFlag = 1;
        haupt_ = std::make_unique<TfrmHaupt>();
        dialog = std::make_unique<TfrmValdrixTimeOutDialog>();
        bibliothek().produktname = QStringLiteral("Valdrix");
        portsMap({{7, simPfad(sim)}});
        verbindungsPort().setzePortNummer(7);
        ASSERT_TRUE(verbindungsPort().oeffnen());
        schnittstelle().portNummer = 7;
        schnittstelle().portSchritt = 1;
        // Watches the open dialog; closes it after a generous real-time ceiling so that
        // a fault cannot hang the test.
        seit.start();
        beobachter.setInterval(2);
        QObject::connect(&beobachter, &QTimer::timeout, [this] {
            if (!dialog->isVisible())
                return;
            ++gesehenOffen;
            if (waehrendOffen)
                waehrendOffen();
            if (seit.elapsed() > TestHilfen::kHaengtMs) {
                ADD_FAILURE() << "time-out dialog still open";
                dialog->close();
            }
        });
        beobachter.start();
    }
    void TearDown() override
    {
        beobachter.stop();
        dialog.reset();
        haupt_.reset();
        hauptZuruecksetzen();
        PortUmgebung::TearDown();
        sim.stoppen();
    }
    QStringList log() const
    {
        QStringList z;
        for (QTextBlock b = haupt_->memMeldungen->document()->begin(); b.isValid(); b = b.next())
            z.append(b.text());
        return z;
    }
    int zaehle(const QString &zeile) const { return static_cast<int>(log().count(zeile)); }
};

} // namespace

TEST_F(Zeitueberschreitung, StummerTesterOeffnetDenDialogDerDenPortNeuOeffnet)
{
    sim.stumm(true);
    QString titel;
    waehrendOffen = [&] { titel = dialog->windowTitle(); };
    EXPECT_EQ(MidiSenden(17, 1), -1);
    EXPECT_GT(gesehenOffen, 0);
    EXPECT_EQ(titel, QStringLiteral("ValdrixTime-Out"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->tmrTryAgain->isActive());
    EXPECT_TRUE(dialog->StatusBar1->currentMessage().isEmpty());
    // One close/open pair, then the port is open again and the dialog gone.
    EXPECT_EQ(zaehle(QStringLiteral("close RS232")), 1);
    EXPECT_EQ(zaehle(QStringLiteral("open RS232")), 1);
    EXPECT_TRUE(verbindungsPort().aktiv());
    EXPECT_TRUE(haupt_->ledCOM->active());
    // Opened after the resends, not by a failed link: test mode stays off.
    EXPECT_FALSE(verbindung().testmodus);

    // The tester answers again: the next command goes through.
    sim.stumm(false);
    EXPECT_EQ(MidiSenden(17, 0), 0);
    EXPECT_TRUE(verbindung().letzterBestaetigt);
}

TEST_F(Zeitueberschreitung, PortWegBisErWiederkommtDannTestmodusAus)
{
    // The device vanishes: the link enters test mode (-6) and shows the dialog.
    portsMap({{7, kKeinPort}});
    verbindungsPort().schliessen();
    waehrendOffen = [&] {
        // (once the port is back, test mode ends while the all-off goes out)
        EXPECT_TRUE(verbindung().testmodus || verbindungsPort().aktiv());
        // The device is back after a few attempts.
        if (zaehle(QStringLiteral("open RS232")) >= 3)
            portsMap({{7, simPfad(sim)}});
    };
    // The link's return switches the tester all off, which cancels the command that
    // failed: it is not sent afterwards.
    EXPECT_EQ(MidiSenden(16, 1), -1);
    EXPECT_FALSE(dialog->isVisible());
    const int paare = zaehle(QStringLiteral("close RS232"));
    EXPECT_GE(paare, 4);
    EXPECT_EQ(zaehle(QStringLiteral("open RS232")), paare);
    EXPECT_TRUE(verbindungsPort().aktiv());
    EXPECT_FALSE(verbindung().testmodus);
    EXPECT_FALSE(verbindung().bannerSichtbar);
    EXPECT_FALSE(haupt_->VrScrollText1->isVisibleTo(haupt_.get()));
    EXPECT_TRUE(haupt_->ledCOM->active());
    // The abort code is left for the running test to see.
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kSchnittstelleInaktiv);
    // The tester got the all-off first; commands reach it again.
    EXPECT_EQ(MidiSenden(21, 0), 0);
    ASSERT_TRUE(sim.warteAufBefehle(2, TestHilfen::kHaengtMs));
    const auto befehle = sim.protokoll();
    ASSERT_EQ(befehle.size(), 2u);
    EXPECT_EQ(befehle[0], (TesterSimulation::Befehl{63, 0}));
    EXPECT_EQ(befehle[1], (TesterSimulation::Befehl{21, 0}));
}

TEST_F(Zeitueberschreitung, InTestmodusGehen)
{
    portsMap({{7, kKeinPort}});
    verbindungsPort().schliessen();
    waehrendOffen = [&] {
        if (zaehle(QStringLiteral("close RS232")) >= 2) {
            EXPECT_FALSE(dialog->StatusBar1->currentMessage().isEmpty());
            dialog->btnTestmodus->click();
        }
    };
    EXPECT_EQ(MidiSenden(16, 1), 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->tmrTryAgain->isActive());
    EXPECT_TRUE(dialog->StatusBar1->currentMessage().isEmpty());
    EXPECT_TRUE(verbindung().testmodus);
    EXPECT_TRUE(haupt_->VrScrollText1->isVisibleTo(haupt_.get()));
    EXPECT_FALSE(haupt_->ledCOM->active());
    EXPECT_EQ(MidiSenden(17, 1), -1);
}

TEST_F(Zeitueberschreitung, NeustartDesProzessorsSchliesstOhneNeuOeffnen)
{
    portsMap({{7, kKeinPort}});
    verbindungsPort().schliessen();
    waehrendOffen = [&] {
        if (zaehle(QStringLiteral("close RS232")) >= 1)
            verbindungIntern().abbruchcode = Abbruch::kNeustartProzessor;
    };
    EXPECT_EQ(MidiSenden(16, 1), 0);
    EXPECT_FALSE(dialog->isVisible());
    const int paare = zaehle(QStringLiteral("close RS232"));
    EXPECT_LE(paare, 2); // the tick under way may finish its pair
    EXPECT_EQ(verbindung().abbruchcode, Abbruch::kNeustartProzessor);
    EXPECT_TRUE(verbindung().testmodus);
}

TEST_F(Zeitueberschreitung, OhnePortSchrittBleibtDerPortZu)
{
    schnittstelle().portSchritt = 0;
    verbindungsPort().schliessen();
    int ticks = 0;
    waehrendOffen = [&] {
        if (++ticks == 50)
            dialog->btnTestmodus->click();
    };
    EXPECT_EQ(MidiSenden(16, 1), 0);
    EXPECT_EQ(zaehle(QStringLiteral("close RS232")), 0);
    EXPECT_FALSE(verbindungsPort().aktiv());
    EXPECT_TRUE(verbindung().testmodus);
}

TEST_F(Zeitueberschreitung, NurEinDialogZugleichUndAlsFensterGebaut)
{
    int verschachtelt = 0;
    portsMap({{7, kKeinPort}});
    verbindungsPort().schliessen();
    waehrendOffen = [&] {
        // A second request while it is open returns at once.
        dialog->Zeigen();
        if (++verschachtelt == 5)
            dialog->btnTestmodus->click();
    };
    dialog->Zeigen();
    EXPECT_EQ(verschachtelt, 5);
    EXPECT_FALSE(dialog->isVisible());

    std::unique_ptr<QWidget> w(FensterFabrikFuer(QStringLiteral("TfrmValdrixTimeOutDialog"))());
    EXPECT_NE(qobject_cast<TfrmValdrixTimeOutDialog *>(w.get()), nullptr);
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("btnNochmalProbieren"))->isVisibleTo(w.get()), false);
}
