// The power testers as the operator drives them: the roles turned into radio items, Start
// against the simulated tester (command order, pins, heater), the limit checks of tester 1,
// and tester 2's test voltage, current display and pin switching while it runs.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/TfrmLeistungstester.h"
#include "tester/special/TfrmLeistungstester2.h"
#include "tester/special/leistungstester.h"
#include "platform/gridwidget.h"
#include "tester/core/verbindung_intern.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

using namespace Leistungstester;
using TesterSimulation::Befehl;
using TesterSimulation::Schiene;

namespace {

template <typename T>
T *fenster(const char *klasse)
{
    return qobject_cast<T *>(FensterVon(QString::fromLatin1(klasse)));
}

std::vector<std::pair<int, int>> paare(const std::vector<Befehl> &log)
{
    std::vector<std::pair<int, int>> p;
    for (const Befehl &b : log)
        p.emplace_back(b.befehl, b.wert);
    return p;
}

class LeistungAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
    }
};

} // namespace

TEST(Leistungstester, RollenNachPunkten)
{
    struct Fall {
        const char *rolle;
        int eins, zwei;
    } faelle[] = {
        {"F2", 4, 3}, {"F1", 3, 2},  {"K", 3, 2},   {"S", 3, 2},   {"G1", 1, 0},  {"A", 0, 0},   {"G2", 0, 0},
        {"G5", 0, 0}, {"L", 0, 0},   {"ST1", 0, 0}, {"ST2", 0, 0}, {"A1", 0, 0},  {"A2", 0, 0},  {"k", 2, 1},
        {"St1", 2, 1}, {"", 2, 1},   {"FM", 2, 1},  {"IV", 2, 1},  {"a", 2, 1},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(PunktAusRolle(QString::fromLatin1(f.rolle), false), f.eins) << f.rolle;
        EXPECT_EQ(PunktAusRolle(QString::fromLatin1(f.rolle), true), f.zwei) << f.rolle;
    }
}

TEST(Leistungstester, GrenzenDerStroeme)
{
    // Full scales 255.75 mA (anode) and 51.15 mA (G2).
    struct Fall {
        double ia, ig2;
        bool ueberstrom;
        int text;
    } faelle[] = {
        {245.75, 0.0, false, 0},     // exactly the anode full scale - 10 mA: still fine
        {245.76, 0.0, false, 315},
        {0.0, 46.15, false, 316},    // exactly the G2 full scale - 5 mA: stops
        {0.0, 46.14, false, 0},
        {0.0, 0.0, true, 317},
        {300.0, 50.0, true, 315},    // the order of the checks
        {0.0, 50.0, true, 316},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(GrenzenPruefen(f.ia, f.ig2, 255.75, 51.15, f.ueberstrom), f.text) << f.ia << " " << f.ig2;
}

TEST_F(LeistungAmSimulator, Tester1StartPinsUndHeizung)
{
    auto *t = fenster<TfrmLeistungstester>("TfrmLeistungstester");
    ASSERT_NE(t, nullptr);
    bool gezeigt = false;
    imModalenDialog<TfrmLeistungstester>([&](TfrmLeistungstester *f) {
        gezeigt = true;
        // The relabelled instruments.
        EXPECT_EQ(h->instrumente[2]->caption(), Meldungstext(320));
        EXPECT_EQ(h->instrumente[5]->caption(), Meldungstext(323));
        EXPECT_EQ(f->labRName->text(), QStringLiteral("EF80"));
        f->btnSystemA->click();
        // EF80: K|G1|S|F1|F2|S|A|G2|G3 and an empty pin 10.
        const int erwartet[10] = {3, 1, 3, 3, 4, 3, 0, 0, 0, 2};
        for (int pin = 1; pin <= 10; ++pin)
            EXPECT_EQ(f->punkt(pin), erwartet[pin - 1]) << pin;
        // A role typed in lower case: "aus" after the key.
        f->grdPinbezeichnungen->setCell(0, 0, QStringLiteral("k"));
        f->grdPinbezeichnungenKeyUp();
        EXPECT_EQ(f->punkt(1), 2);
        f->grdPinbezeichnungen->setCell(0, 0, QStringLiteral("K"));
        f->grdPinbezeichnungenKeyUp();
        sim.protokollLeeren();
        f->btnStart->click();
        EXPECT_TRUE(f->laeuft());
        EXPECT_EQ(f->labStatus->text(), Meldungstext(318));
        EXPECT_FALSE(f->btnSystemA->isEnabled());
        EXPECT_EQ(schaltung().regelungH, 1);
        const auto befehle = paare(sim.protokoll());
        ASSERT_FALSE(befehle.empty());
        EXPECT_EQ(befehle.front(), std::make_pair(63, 0));
        const int masken[10] = {2, 16, 2, 2, 8, 2, 32, 32, 32, 0};
        for (int pin = 1; pin <= 10; ++pin)
            EXPECT_EQ(befehle[static_cast<std::size_t>(pin)], std::make_pair(pin, masken[pin - 1])) << pin;
        // The heater follows the pins (relay 16 and its value).
        EXPECT_NE(std::find(befehle.begin() + 11, befehle.end(), std::make_pair(16, 1)), befehle.end());
        EXPECT_TRUE(log().contains(QStringLiteral("Pin 7 an Schiene S2 (A)")));
        EXPECT_TRUE(log().contains(QStringLiteral("Pin 5an Schiene S1 (H)")));
        EXPECT_TRUE(log().contains(QStringLiteral("Pin 10 aus (offen)")));
        // The sliders' voltages reach the supplies on the next 200-ms tick.
        EXPECT_DOUBLE_EQ(roehre().ua, 40.0);
        EXPECT_DOUBLE_EQ(roehre().ug2, 5.0);
        f->potA->setValue(60);
        f->Timer4Timer();
        EXPECT_DOUBLE_EQ(roehre().ua, 60.0);
        f->btnOK->click();
    });
    auto *knopf = h->findChild<QPushButton *>(QStringLiteral("btnLeistungsstest"));
    knopf->click();
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(t->laeuft());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(ueberwachung().messungLaeuft, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
}

TEST_F(LeistungAmSimulator, Tester1G2StromStoppt)
{
    auto *t = fenster<TfrmLeistungstester>("TfrmLeistungstester");
    t->show();
    t->btnSystemAClick();
    for (int pin = 1; pin <= 10; ++pin)
        t->punktSetzen(pin, 2);
    t->punktSetzen(2, 1); // the "G1" electrode on the G2 supply at 5 V
    // A load of 100 Ohm on the G2 rail at 4.8 V (the 8-bit step below 5 V): 48 mA, above
    // the full scale less 5 mA and below the card's own current limit.
    sim.last(Schiene::G2, 100.0);
    prompter.antworten = {Prompt::Antwort::Ok};
    t->btnStartClick();
    for (int i = 0; i < 4000 && t->laeuft(); ++i)
        WartenMs(5);
    EXPECT_FALSE(t->laeuft());
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(316))) << prompter.meldungen().join('|').toStdString();
    EXPECT_EQ(t->labStatus->text(), Meldungstext(319));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // Still open, voltages off.
    EXPECT_TRUE(t->isVisible());
    t->close();
}

TEST_F(LeistungAmSimulator, Tester1GrenzeDesAnodenstromsImTakt)
{
    auto *t = fenster<TfrmLeistungstester>("TfrmLeistungstester");
    t->show();
    t->btnStartClick();
    ASSERT_TRUE(t->laeuft());
    h->TimerAusschalten(); // the measured values below stay as set
    sim.stromSetzen(false);
    WartenMs(20);
    verbindungIntern().ig2 = 0.0;
    verbindungIntern().ia = geraet().maxMAnodenstrom - 10.0;
    t->Timer2Timer();
    EXPECT_TRUE(t->laeuft());
    verbindungIntern().ia = 0.0;
    verbindungIntern().ig2 = geraet().maxMG2Strom - 5.0;
    prompter.antworten = {Prompt::Antwort::Ok};
    t->Timer2Timer();
    EXPECT_FALSE(t->laeuft());
    EXPECT_EQ(prompter.meldungen().size(), 1);
    t->close();
}

// The pin row of both power testers shows its ten cells whole: no scroll bar lies over it
// and no cell reaches past the grid.
TEST_F(LeistungAmSimulator, StiftbelegungGanzSichtbar)
{
    for (const char *klasse : {"TfrmLeistungstester", "TfrmLeistungstester2"}) {
        auto *t = fenster<LeistungstesterFenster>(klasse);
        ASSERT_NE(t, nullptr) << klasse;
        t->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        GridWidget *g = t->grdPinbezeichnungen;
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << klasse;
        EXPECT_LE(g->rowHeight(0), g->viewport()->height()) << klasse;
        for (int c = 0; c < 10; ++c)
            EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width()) << klasse << " pin " << c + 1;
        t->close();
    }
}

TEST_F(LeistungAmSimulator, Tester2PruefspannungStromUndPinWechsel)
{
    auto *t = fenster<TfrmLeistungstester2>("TfrmLeistungstester2");
    t->show();
    EXPECT_DOUBLE_EQ(t->pruefspannung(), 150.0);
    EXPECT_EQ(h->instrumente[4]->caption(), Meldungstext(340));
    for (int pin = 1; pin <= 10; ++pin)
        t->punktSetzen(pin, 1); // all "aus"
    auto *u300 = t->RadioGroup1->findChildren<QRadioButton *>().at(0);
    u300->setChecked(true);
    EXPECT_DOUBLE_EQ(t->pruefspannung(), 300.0);
    EXPECT_DOUBLE_EQ(t->vrmElektrodenstrom->maxValue(), 1300.0);
    // 1.3 mA out of the G2 supply at 300 V.
    sim.last(Schiene::G2, 300.0 / 1.3 * 1000.0);
    t->btnStartClick();
    ASSERT_TRUE(t->laeuft());
    for (int i = 0; i < 400 && std::abs(verbindung().ug2 - 300.0) > 1.0; ++i)
        WartenMs(5);
    WartenMs(50);
    t->Timer3Timer();
    EXPECT_EQ(t->labElektrodenstrom->text(), QStringLiteral("1,300"));
    EXPECT_DOUBLE_EQ(t->vrmElektrodenstrom->position(), 1300.0);
    // A pin changed while running: (pin, 0), then (pin, 20); the heater regulation ends.
    EXPECT_EQ(schaltung().regelungH, 1);
    sim.protokollLeeren();
    t->punktSetzen(3, 0);
    const auto befehle = paare(sim.protokoll());
    ASSERT_GE(befehle.size(), 2u);
    EXPECT_EQ(befehle[0], std::make_pair(3, 0));
    EXPECT_EQ(befehle[1], std::make_pair(3, 20));
    EXPECT_TRUE(log().contains(QStringLiteral("Pin 3 über Widerstand 235 KOhm an Schiene S4 und S5 (G2+G3)")));
    for (int i = 0; i < 5; ++i)
        WartenMs(300);
    EXPECT_EQ(schaltung().regelungH, 0);
    t->btnStopClick();
    EXPECT_EQ(t->labElektrodenstrom->text(), QStringLiteral("0"));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    t->close();
}

// The tester reports an over-current right at the heater's switch-on, at the moment the
// start handler has enabled the heater regulation: the run ends with everything off, and
// no regulation the start enabled steps a converter of the switched-off tester afterwards.
TEST_F(LeistungAmSimulator, Tester2MeldungImStartRegeltDanachNichts)
{
    auto *t = fenster<TfrmLeistungstester2>("TfrmLeistungstester2");
    t->show();
    sim.protokollLeeren();
    MeldungImLauf meldung(sim, 5, [](const std::vector<Befehl> &) { return schaltung().regelungH == 1; });
    t->btnStartClick();
    ASSERT_TRUE(meldung.gemeldet);
    // The main window's regulation ticks on meanwhile (every 300 ms).
    for (int i = 0; i < 20; ++i)
        WartenMs(300);
    EXPECT_FALSE(t->laeuft());
    EXPECT_GE(meldung.einschaltungenBisAllesAus(), 0);
    EXPECT_EQ(meldung.nachAllesAus(), "");
    EXPECT_EQ(schaltung().regelungH, 0);
    EXPECT_EQ(sim.modell().uh, 0.0);
    t->close();
}
