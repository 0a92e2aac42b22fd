// Manual mode with series resistor: the take-over and the typed values (8-bit cards, the
// raised anode range, a 12-bit card without range settings), Start against the simulated
// tester, and the thyratron test with the simulator's thyratron on a fixture record.
#include "tester/core/messmodell.h"
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/tester/special/thyratronsatz.h"

#include "common/dbase.h"
#include "common/warten.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Manuell;
using TesterSimulation::Befehl;

namespace {

TfrmManuellVorwiderstand *fenster()
{
    return qobject_cast<TfrmManuellVorwiderstand *>(FensterVon(QStringLiteral("TfrmManuellVorwiderstand")));
}

QStringList druckbemerkungen(TfrmHaupt *h)
{
    return messmodell().memoZeilen(QStringLiteral("memDruckbemerkungen"));
}

class VorwiderstandTestmodus : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        testmodus();
        laden(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
    }
};

class VorwiderstandAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        // A 12-bit G1 card (the thyratron test needs it), the other cards 8-bit.
        GeraeteEinstellungen &g = geraet();
        g.karteVersionG1 = 9.5;
        g.bereichG1 = {0.025, 0.0, 5.0, 50.0, 200.0, 2000.0};
        g.karteVersionG3 = 6.0;
        thyratronAnlegen();
        einsetzen(QStringLiteral("Thyratron"));
        // The supply follows its set value at once: the searches step faster on the program
        // clock than a real capacitor discharges.
        sim.anodeZeitkonstanteSetzen(0.0);
        laden(QStringLiteral("TY-Test"));
        h->GridToGlobalExecute();
    }
    TfrmManuellVorwiderstand *oeffnen()
    {
        TfrmManuellVorwiderstand *v = fenster();
        v->show();
        return v;
    }
    // Start and wait until the voltages are on.
    void starten(TfrmManuellVorwiderstand *v)
    {
        v->btnStartClick();
        ASSERT_TRUE(v->laeuft());
        ASSERT_TRUE(v->btnTestThyratron->isEnabled());
    }
};

} // namespace

TEST_F(VorwiderstandTestmodus, UebernahmeUndEingabenAchtBit)
{
    // Ua 400 V with a raise of 300 V: the raised range at 100 V.
    geraet().aErhoehungVorhanden = 300.0;
    h->grdRoehrenDaten->setCell(1, 23, QStringLiteral("400"));
    h->findChild<QLabel *>(QStringLiteral("labBemerkungen"))->setText(QStringLiteral("Pentode I:nur kurz testen"));
    TfrmManuellVorwiderstand *v = fenster();
    v->show();
    EXPECT_EQ(v->memMeldung->toPlainText(), QStringLiteral("nur kurz testen"));
    EXPECT_TRUE(v->btnInfo->isVisible());
    EXPECT_TRUE(v->rbnAhiErh->isVisible());
    EXPECT_TRUE(v->rbnAhiErh->isChecked());
    EXPECT_EQ(v->pot[kA]->value(), 84);
    EXPECT_DOUBLE_EQ(TextNachDouble(v->edtman[kA]->text()), 400.0);
    EXPECT_DOUBLE_EQ(v->kanal(kA).Bereichsmaximum, 306.0);
    EXPECT_EQ(verbindung().aktiverErhoehungswert, 300.0);
    EXPECT_EQ(ueberwachung().vorwiderstandFenster, 1);
    EXPECT_EQ(verbindung().manuellZustand, 1);
    // The 8-bit heater starts at 0 V; the G1 slider spans 256.
    EXPECT_EQ(v->pot[kH]->value(), 1);
    EXPECT_EQ(v->edtman[kH]->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->pot[kG1]->maximum(), 256);
    EXPECT_TRUE(v->rbnHlo->isChecked());
    EXPECT_EQ(v->grdPin->cell(1, 7), QStringLiteral("A"));
    EXPECT_EQ(v->grdStatDatenAnzeigen->cell(1, 1), QStringLiteral("Pentode"));
    EXPECT_FALSE(v->grpThyratron->isVisibleTo(v));

    struct Fall {
        int kanal;
        const char *eingabe;
        const char *zeigt;
        int stellung;
    } faelle[] = {
        {kH, "20", "12,75", 256},   // above the "12,75 V" range: its maximum
        {kH, "6,3", "6,30", 127},   // the decimal comma
        {kH, "abc", "0,00", 1},
        {kG1, "2,5", "2,500", 126},
        {kA, "700", "606,0", 256},  // raised range: at most raise + 306 V
        {kA, "100", "300,0", 1},    // below the raise: 0 V on the card
    };
    for (const Fall &f : faelle) {
        v->edtman[f.kanal]->setText(QString::fromLatin1(f.eingabe));
        if (f.kanal == kH)
            v->edtmanHChange();
        else if (f.kanal == kA)
            v->edtmanAChange();
        else
            v->edtmanG1Change();
        EXPECT_EQ(v->edtman[f.kanal]->text(), QString::fromLatin1(f.zeigt)) << f.eingabe;
        EXPECT_EQ(v->pot[f.kanal]->value(), f.stellung) << f.eingabe;
        EXPECT_EQ(v->kanal(f.kanal).Geaendert, 1) << f.eingabe;
    }
    // A range chosen by hand: value 0 and the slider at 1.
    v->rbnAhi->click();
    EXPECT_EQ(v->edtman[kA]->text(), QStringLiteral("0"));
    EXPECT_EQ(v->pot[kA]->value(), 1);
    EXPECT_EQ(verbindung().aktiverErhoehungswert, 0.0);
    v->btnOK->click();
    EXPECT_EQ(ueberwachung().vorwiderstandFenster, 0);
    EXPECT_EQ(verbindung().manuellZustand, 0);
    EXPECT_FALSE(verbindung().g3Positiv);
}

TEST_F(VorwiderstandTestmodus, ZwoelfBitOhneBereichseinstellungen)
{
    // 12-bit cards whose range settings are not filled (0 V per step): the take-over and
    // the typed values put the slider to 1 instead of dividing by 0.
    GeraeteEinstellungen &g = geraet();
    g.karteVersionH = g.karteVersionA = g.karteVersionG1 = 9.5;
    g.bereichH = g.bereichA = g.bereichG1 = KartenBereich{};
    TfrmManuellVorwiderstand *v = fenster();
    v->show();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v->pot[k]->value(), 1) << k;
        EXPECT_TRUE(std::isfinite(v->kanal(k).Sollwert)) << k;
        EXPECT_EQ(v->kanal(k).Vollcode, 4095) << k;
    }
    v->edtman[kA]->setText(QStringLiteral("100"));
    v->edtmanAChange();
    EXPECT_EQ(v->pot[kA]->value(), 1);
    v->edtman[kG1]->setText(QStringLiteral("3"));
    v->edtmanG1Change();
    EXPECT_EQ(v->pot[kG1]->value(), 1);
    v->close();
}

TEST_F(VorwiderstandAmSimulator, StartBefehleUndStopZeile)
{
    TfrmManuellVorwiderstand *v = oeffnen();
    EXPECT_TRUE(v->grpThyratron->isVisibleTo(v));
    EXPECT_TRUE(verbindung().g3Positiv);
    EXPECT_EQ(h->instrumente[7]->caption(), QStringLiteral("Ua"));
    h->memMeldungen->clear();
    sim.protokollLeeren();
    starten(v);
    const auto befehle = sim.protokoll();
    ASSERT_FALSE(befehle.empty());
    EXPECT_EQ(befehle.front(), (Befehl{63, 0}));
    // Pins 1-8 by their roles, nothing on 9 and 10 from the wiring, then the jacks.
    std::size_t i10 = 0;
    while (i10 < befehle.size() && !(befehle[i10] == Befehl{10, 4}))
        ++i10;
    ASSERT_LT(i10 + 1, befehle.size());
    EXPECT_EQ(befehle[i10 + 1], (Befehl{9, 32}));
    bool pin1Masse = false;
    for (std::size_t i = 0; i < i10; ++i) {
        EXPECT_NE(befehle[i].befehl, 9);
        EXPECT_FALSE(befehle[i].befehl == 10 && befehle[i].wert != 0);
        pin1Masse |= befehle[i] == Befehl{1, 2};
    }
    EXPECT_TRUE(pin1Masse);
    EXPECT_TRUE(log().contains(Meldungstext(573)));
    EXPECT_TRUE(log().contains(Meldungstext(788)));
    EXPECT_EQ(sim.modell().pins[9], 4);
    EXPECT_EQ(sim.modell().pins[8], 32);
    // The stop line of a thyratron system.
    v->btnStopClick();
    EXPECT_FALSE(v->laeuft());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    const QStringList z = druckbemerkungen(h);
    ASSERT_GE(z.size(), 2);
    EXPECT_EQ(z[z.size() - 2], QStringLiteral("manuall mode: System 1, Thyratron:"));
    EXPECT_TRUE(z.last().startsWith(QStringLiteral("Ua [V]:, Ia  [mA]:, "))) << qPrintable(z.last());
    v->close();
}

TEST_F(VorwiderstandAmSimulator, ThyratronZuendungUndLoeschung)
{
    TfrmManuellVorwiderstand *v = oeffnen();
    starten(v);
    const QString ua = v->edtman[kA]->text();
    v->btnTestThyratron->click();
    EXPECT_FALSE(v->laeuft());
    // Row 0 the anode edit, row 1 the current after ignition, row 2 the grid at ignition
    // (the tube ignites below Ua / 40), row 3 the voltage behind the resistor (burning
    // voltage), row 4 the anode voltage where the current went.
    EXPECT_EQ(v->grdThyratron->cell(1, 0), ua);
    const double ia = TextNachDouble(v->grdThyratron->cell(1, 1));
    const double ug = TextNachDouble(v->grdThyratron->cell(1, 2));
    const double brenn = TextNachDouble(v->grdThyratron->cell(1, 3));
    const double aus = TextNachDouble(v->grdThyratron->cell(1, 4));
    EXPECT_NEAR(ia, (TextNachDouble(ua) - 15.0) / 10.01, 1.0);
    // The grid edit runs a tick or so ahead of what the tester holds.
    EXPECT_NEAR(ug, TextNachDouble(ua) / 40.0, 0.5);
    EXPECT_NEAR(brenn, 15.0, 2.0);
    // Gone below its holding current (1 mA at 25 V); the search lowers the anode faster
    // than the 200-ms tick sends it, so it may end some steps below.
    EXPECT_LT(aus, 26.0);
    EXPECT_FALSE(v->grdThyratron->cell(1, 4).isEmpty());
    EXPECT_LT(sim.messwerte().ia, 0.1);
    const QStringList z = druckbemerkungen(h);
    ASSERT_GE(z.size(), 2);
    EXPECT_EQ(z[z.size() - 2], QStringLiteral("manuall mode: System 1, Thyratron:"));
    EXPECT_TRUE(z.last().endsWith(QStringLiteral("Ua_off [V]:") + v->grdThyratron->cell(1, 4))) << qPrintable(z.last());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // The data are taken over again after the test.
    EXPECT_EQ(v->edtman[kA]->text(), ua);
    v->close();
}

TEST_F(VorwiderstandAmSimulator, ThyratronUeber300VOhneLoeschung)
{
    geraet().aErhoehungVorhanden = 300.0;
    h->grdRoehrenDaten->setCell(1, 23, QStringLiteral("350"));
    h->grdRoehrenDaten->setCell(1, 24, QStringLiteral("-2"));
    TfrmManuellVorwiderstand *v = oeffnen();
    EXPECT_TRUE(v->rbnAhiErh->isChecked());
    starten(v);
    v->btnTestThyratron->click();
    for (int r = 0; r <= 3; ++r)
        EXPECT_FALSE(v->grdThyratron->cell(1, r).isEmpty()) << r;
    EXPECT_TRUE(v->grdThyratron->cell(1, 4).isEmpty());
    const QStringList z = druckbemerkungen(h);
    ASSERT_FALSE(z.isEmpty());
    EXPECT_TRUE(z.last().endsWith(QStringLiteral(", Ua_off [V]:"))) << qPrintable(z.last());
    v->close();
}

TEST_F(VorwiderstandAmSimulator, EscWaehrendDerZuendsucheSchaltetSofortAb)
{
    TfrmManuellVorwiderstand *v = oeffnen();
    starten(v);
    // Esc once the search has lowered the grid a few steps.
    const int start = v->pot[kG1]->value();
    bool gedrueckt = false;
    std::size_t beiEsc = 0;
    QObject::connect(v->pot[kG1], &QSlider::valueChanged, v, [&](int p) {
        if (!gedrueckt && p <= start - 5) {
            gedrueckt = true;
            beiEsc = sim.protokoll().size();
            QTest::keyClick(v, Qt::Key_Escape);
        }
    });
    v->btnTestThyratron->click();
    ASSERT_TRUE(gedrueckt);
    EXPECT_FALSE(v->laeuft());
    // The first command after the key is the all-off; no ignition was noted.
    const auto befehle = sim.protokoll();
    std::size_t i = beiEsc;
    while (i < befehle.size() && befehle[i].befehl == 51)
        ++i; // a grid value already on its way
    ASSERT_LT(i, befehle.size());
    EXPECT_EQ(befehle[i], (Befehl{63, 0}));
    EXPECT_TRUE(v->grdThyratron->cell(1, 1).isEmpty());
    EXPECT_TRUE(log().contains(Meldungstext(126)));
    const QStringList z = druckbemerkungen(h);
    ASSERT_FALSE(z.isEmpty());
    EXPECT_TRUE(z.last().startsWith(QStringLiteral("Ua [V]:") + v->grdThyratron->cell(1, 0) + QStringLiteral(", Ia  [mA]:,")));
    v->close();
}

namespace {

// The searches' step hook for the lifetime of the object.
struct Suchschritthaken {
    explicit Suchschritthaken(std::function<void()> haken)
    {
        TfrmManuellVorwiderstand::suchschrittHakenSetzen(std::move(haken));
    }
    ~Suchschritthaken() { TfrmManuellVorwiderstand::suchschrittHakenSetzen({}); }
};

} // namespace

TEST_F(VorwiderstandAmSimulator, EscUnterDenNachrichtenDerLoeschsucheNotiertKeineLoeschspannung)
{
    // The operator's Esc arrives among the window messages that the first step of the
    // extinction search lets through: the tester goes off at once and reports 0 mA. That is
    // the switch-off, not the tube going out: no extinction voltage is noted.
    TfrmManuellVorwiderstand *v = oeffnen();
    starten(v);
    bool gedrueckt = false;
    std::size_t beiEsc = 0;
    double iaDanach = -1.0;
    Suchschritthaken haken([&] {
        // Row 1 is filled when the ignition was noted: the extinction search runs.
        if (gedrueckt || v->grdThyratron->cell(1, 1).isEmpty())
            return;
        gedrueckt = true;
        beiEsc = sim.protokoll().size();
        QTest::keyClick(v, Qt::Key_Escape);
        // Until the program has read the switched-off tester (bounded by ticks).
        for (int i = 0; i < 200 && verbindung().ia > 0.1; ++i)
            WartenMs(10);
        iaDanach = verbindung().ia;
    });
    v->btnTestThyratron->click();
    ASSERT_TRUE(gedrueckt);
    EXPECT_LE(iaDanach, 0.1);
    EXPECT_FALSE(v->laeuft());
    const auto befehle = sim.protokoll();
    ASSERT_LT(beiEsc, befehle.size());
    EXPECT_EQ(befehle[beiEsc], (Befehl{63, 0}));
    // What was found before the Esc stays; the extinction was not found.
    for (int r = 0; r <= 3; ++r)
        EXPECT_FALSE(v->grdThyratron->cell(1, r).isEmpty()) << r;
    EXPECT_TRUE(v->grdThyratron->cell(1, 4).isEmpty()) << qPrintable(v->grdThyratron->cell(1, 4));
    EXPECT_TRUE(log().contains(Meldungstext(126)));
    const QStringList z = druckbemerkungen(h);
    ASSERT_FALSE(z.isEmpty());
    EXPECT_TRUE(z.last().endsWith(QStringLiteral(", Ua_off [V]:"))) << qPrintable(z.last());
    v->close();
}

TEST_F(VorwiderstandAmSimulator, G1WertWirdErstNachSeinemEchoUeberwacht)
{
    // The tester takes a new G1 value at once, but its echo is lost: the link resends it
    // after 50 polls while the stream already shows the new voltage. The supervision judges
    // that voltage only against the confirmed set value, however long the echo takes and
    // however late the tick sends after the slider moved.
    struct Fall {
        const char *name;
        bool tickNachDemEinschwingen; // the tick sends only after the settle time ran out
    } faelle[] = {{"tick right after the change", false}, {"tick after the settle time", true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        TfrmManuellVorwiderstand *v = oeffnen();
        starten(v);
        ASSERT_EQ(ueberwachung().ueberspannungAktiv, 1);
        h->memMeldungen->clear();
        const int wiederholungen = verbindung().wiederholungenGesamt;
        const int verworfen = sim.echosVerworfen();
        // The first echo of the G1 low byte is lost, its resend answered.
        sim.echoVerwerfenFuer(51);
        QTimer einmal;
        QObject::connect(&einmal, &QTimer::timeout, [&] {
            if (sim.echosVerworfen() > verworfen) {
                sim.echoVerwerfenFuer(-1);
                einmal.stop();
            }
        });
        einmal.start(0);
        if (f.tickNachDemEinschwingen)
            v->Timer200->stop();
        // -20 V against the -10 V of the start: 10 V above the old set value.
        v->edtman[kG1]->setText(QStringLiteral("20"));
        v->edtmanG1Change();
        if (f.tickNachDemEinschwingen) {
            for (int i = 0; i < 100 && verbindung().einschwingZaehler[2] > 0; ++i)
                WartenMs(100);
            ASSERT_EQ(verbindung().einschwingZaehler[2], 0);
            v->Timer200->start();
        }
        // Until the value is confirmed, then until its settle time has run out and the
        // supervision has judged the new voltage a few ticks long.
        for (int i = 0; i < 200 && v->laeuft() && verbindung().sollUg1 != -20.0; ++i)
            WartenMs(50);
        for (int i = 0; i < 100 && v->laeuft() && verbindung().einschwingZaehler[2] > 0; ++i)
            WartenMs(100);
        WartenMs(300);
        EXPECT_FALSE(log().contains(Meldungstext(611))) << qPrintable(log());
        EXPECT_EQ(verbindung().abbruchcode, 0);
        ASSERT_TRUE(v->laeuft());
        EXPECT_DOUBLE_EQ(verbindung().sollUg1, -20.0);
        EXPECT_NEAR(verbindung().ug1, 20.0, 0.1);
        EXPECT_GT(sim.echosVerworfen(), verworfen);
        EXPECT_GT(verbindung().wiederholungenGesamt, wiederholungen);
        v->btnStopClick();
        v->close();
    }
}
