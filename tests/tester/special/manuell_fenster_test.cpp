// Manual mode as the operator drives it: the window opened for the loaded tube, "Start" and
// "Stop" in test mode and against the simulated tester (command order, the short between
// anode and G2, the heater soft start with an abort), the result lines and the values the
// identification wizard reads afterwards.
#include "tester/core/messmodell.h"
#include "tests/tester/pruefverfahren/programm.h"

#include "common/warten.h"
#include "platform/led.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/ton.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/core/instrumente.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tests/support/testhilfen.h"

#include "common/meldungstexte.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

using namespace Manuell;

namespace {

TfrmManuell *manuell()
{
    return qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
}

QStringList druckbemerkungen(TfrmHaupt *h)
{
    return messmodell().memoZeilen(QStringLiteral("memDruckbemerkungen"));
}

// (command, value) pairs; a value of -1 matches any value.
using Folge = std::vector<std::pair<int, int>>;

// The position of each expected command in the log, in order; -1 from the first missing one.
::testing::AssertionResult InReihenfolge(const std::vector<TesterSimulation::Befehl> &log, const Folge &folge,
                                         std::size_t ab = 0)
{
    std::size_t i = ab;
    for (auto [b, w] : folge) {
        while (i < log.size() && !(log[i].befehl == b && (w < 0 || log[i].wert == w)))
            ++i;
        if (i == log.size())
            return ::testing::AssertionFailure() << "(" << b << ", " << w << ") missing in order";
        ++i;
    }
    return ::testing::AssertionSuccess();
}

class ManuellTestmodus : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        testmodus();
        laden(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
    }
    TfrmManuell *oeffnen()
    {
        TfrmManuell *m = manuell();
        m->show();
        return m;
    }
};

class ManuellAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        einsetzen(QStringLiteral("EF80"));
        h->GridToGlobalExecute();
    }
    TfrmManuell *oeffnen()
    {
        TfrmManuell *m = manuell();
        m->show();
        sim.protokollLeeren();
        return m;
    }
    std::vector<TesterSimulation::Befehl> log() const { return sim.protokoll(); }
};

} // namespace

TEST_F(ManuellTestmodus, OeffnenStartStopUndSchliessen)
{
    TfrmManuell *m = oeffnen();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(verbindung().manuellZustand, 1);
    // System 1's data taken over: ranges, quantised values, IaKonst and hysteresis.
    EXPECT_EQ(m->labSystemart->text(), QStringLiteral("Pentode"));
    EXPECT_TRUE(m->rbnAhi->isChecked());
    EXPECT_TRUE(m->rbnHlo->isChecked());
    EXPECT_TRUE(m->rbnG1lo->isChecked());
    EXPECT_EQ(m->edtman[kH]->text(), QStringLiteral("6,30"));
    EXPECT_EQ(m->edtIaKonst->text(), QStringLiteral("10"));
    EXPECT_EQ(m->edtHysterese->text(), QStringLiteral("0,05"));
    EXPECT_EQ(m->grdStatDatenAnzeigen->cell(1, 6), h->grdRoehrenDaten->cell(1, 27));
    EXPECT_TRUE(m->ledSystem[0]->active());
    EXPECT_FALSE(m->ledSystem[1]->active());
    // EF80 has no second system: the data stay those of system 1.
    m->btnSystemB->click();
    EXPECT_EQ(m->gewaehltesSystem(), 2);

    m->btnSystemA->click();
    m->btnStart->click();
    EXPECT_TRUE(m->laeuft());
    EXPECT_EQ(verbindung().manuellZustand, 3);
    EXPECT_EQ(ueberwachung().messungLaeuft, 1);
    EXPECT_EQ(m->labStatus->text(), Meldungstext(355));
    EXPECT_FALSE(m->btnStart->isEnabled());
    EXPECT_TRUE(m->btnSearchG1->isEnabled());
    EXPECT_TRUE(m->Timer200->isActive());

    const QString uh = m->edtman[kH]->text();
    m->btnStop->click();
    EXPECT_FALSE(m->laeuft());
    EXPECT_EQ(verbindung().manuellZustand, 1);
    EXPECT_EQ(ueberwachung().messungLaeuft, 0);
    EXPECT_EQ(m->labStatus->text(), Meldungstext(356));
    EXPECT_FALSE(m->Timer200->isActive());
    const QStringList z = druckbemerkungen(h);
    ASSERT_GE(z.size(), 2);
    EXPECT_EQ(z[z.size() - 2], QStringLiteral("manual mode: System 1:"));
    EXPECT_TRUE(z.last().startsWith(QStringLiteral("Uh=6,30V, Ih="))) << z.last().toStdString();
    EXPECT_TRUE(z.last().contains(QStringLiteral(", Ua=") + m->edtman[kA]->text() + QStringLiteral("V, Ia=")));
    EXPECT_TRUE(z.last().endsWith(QStringLiteral("Ug3= -") + m->edtman[kG3]->text() + QStringLiteral("V")));
    // The wizard's values: the heater edit and the measured current when the run stopped.
    EXPECT_DOUBLE_EQ(LetzteHeizwerte().spannung, TextNachDouble(uh));
    // A second stop writes no further lines.
    m->btnStop->click();
    EXPECT_EQ(druckbemerkungen(h).size(), z.size());

    geraet().abgleichAktion = 0;
    m->btnOK->click();
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(verbindung().manuellZustand, 0);
    EXPECT_EQ(geraet().abgleichAktion, 3);
    EXPECT_EQ(geraet().wechselstromheizung, 0);
}

// The supplies' captions come from the rail names the main window works out for the
// loaded tube; manual mode shows them itself, also when they arrive before its controls
// are built.
TEST_F(ManuellTestmodus, ElektrodenBeschriftung)
{
    h->InstrumenteBezeichnenExecute();
    TfrmManuell *m = oeffnen();
    const InstrumentenNamen n = InstrumenteBenennen(*h->findChild<GridWidget *>(QStringLiteral("grdNameSchiene")));
    const QString erwartet[5] = {n.manH, n.manA, n.manG1, n.manG2, n.manG3};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m->labMan[k]->text(), erwartet[k]) << k;

    InstrumentenNamen andere;
    const QString neu[5] = {QStringLiteral("H-x"), QStringLiteral("A-x"), QStringLiteral("G1-x"), QStringLiteral("G2-x"),
                            QStringLiteral("G3-x")};
    andere.manH = neu[0], andere.manA = neu[1], andere.manG1 = neu[2], andere.manG2 = neu[3], andere.manG3 = neu[4];
    m->elektrodenBeschriften(andere);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m->labMan[k]->text(), neu[k]) << k;
    m->close();
}

// A procedure that starts manual mode (the calibration assistant) sets its start options
// through functions; the boxes show them, and the start runs as "Start" does.
TEST_F(ManuellTestmodus, StartOptionenUndStartAlsFunktionen)
{
    TfrmManuell *m = oeffnen();
    m->softstartSetzen(false);
    m->ueberspannungErkennenSetzen(false);
    EXPECT_FALSE(m->chkSoftstart->isChecked());
    EXPECT_FALSE(m->chkUeberspannungerkennen->isChecked());
    m->starten();
    EXPECT_TRUE(m->laeuft());
    EXPECT_EQ(ueberwachung().ueberspannungAktiv, 0);
    m->ueberspannungErkennenSetzen(true);
    EXPECT_TRUE(m->chkUeberspannungerkennen->isChecked());
    EXPECT_EQ(ueberwachung().ueberspannungAktiv, 1);
    m->btnStop->click();
    m->softstartSetzen(true);
    EXPECT_TRUE(m->chkSoftstart->isChecked());
    m->close();
}

// The start options belong to the run: the operator's boxes and the functions both set
// them, and the boxes show what the run will do.
TEST_F(ManuellTestmodus, StartOptionenGehoerenDemLauf)
{
    TfrmManuell *m = oeffnen();
    ASSERT_TRUE(m->lauf().softstart());
    ASSERT_TRUE(m->lauf().ueberspannungErkennen());
    m->chkSoftstart->click();
    m->chkUeberspannungerkennen->click();
    EXPECT_FALSE(m->lauf().softstart());
    EXPECT_FALSE(m->lauf().ueberspannungErkennen());
    m->softstartSetzen(true);
    m->ueberspannungErkennenSetzen(true);
    EXPECT_TRUE(m->lauf().softstart());
    EXPECT_TRUE(m->chkSoftstart->isChecked());
    EXPECT_TRUE(m->lauf().ueberspannungErkennen());
    EXPECT_TRUE(m->chkUeberspannungerkennen->isChecked());
    m->close();
}

// The identification wizard's heater search: the heater alone with the candidates' heater
// data and the pins' roles, captioned as the search; the end shows the rest again.
TEST_F(ManuellTestmodus, HeizungsSucheEinrichtenUndBeenden)
{
    TfrmManuell *m = oeffnen();
    MemoryGrid heizdaten(3, 3, 0, 1);
    heizdaten.setCell(0, 1, QStringLiteral("6,3"));
    heizdaten.setCell(1, 1, QStringLiteral("0,3"));
    heizdaten.setCell(2, 1, QStringLiteral("2"));
    heizdaten.setCell(0, 2, QStringLiteral("12,6"));
    heizdaten.setCell(1, 2, QStringLiteral("0,15"));
    heizdaten.setCell(2, 2, QStringLiteral("1"));
    QStringList rollen;
    for (int pin = 1; pin <= 10; ++pin)
        rollen.append(pin == 4 ? QStringLiteral("F1") : QString());
    m->heizungsSucheEinrichten(heizdaten, rollen);
    EXPECT_FALSE(m->panel[kA]->isVisible());
    EXPECT_FALSE(m->btnSystemA->isVisible());
    EXPECT_FALSE(m->grpEinstellungen->isVisible());
    EXPECT_TRUE(m->grpHeizdaten->isVisible());
    EXPECT_FALSE(m->PageControl1->isTabVisible(m->PageControl1->indexOf(m->tabMagAuge)));
    ASSERT_EQ(m->grdHeizdaten->rowCount(), 3);
    EXPECT_EQ(m->grdHeizdaten->cell(0, 0), QStringLiteral("Uh [V]"));
    EXPECT_EQ(m->grdHeizdaten->cell(0, 2), QStringLiteral("12,6"));
    EXPECT_EQ(m->grdHeizdaten->cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(m->grdPin->cell(1, 4), QStringLiteral("F1"));
    EXPECT_EQ(m->labMan[kH]->text(), Meldungstext(413));
    EXPECT_TRUE(m->labSystemart->text().isEmpty());
    m->heizungsSucheBeenden();
    EXPECT_TRUE(m->panel[kA]->isVisible());
    EXPECT_TRUE(m->btnSystemA->isVisible());
    EXPECT_TRUE(m->grpEinstellungen->isVisible());
    EXPECT_FALSE(m->grpHeizdaten->isVisible());
    EXPECT_TRUE(m->PageControl1->isTabVisible(m->PageControl1->indexOf(m->tabMagAuge)));
    m->close();
}

TEST_F(ManuellTestmodus, EingabenUndBereiche)
{
    TfrmManuell *m = oeffnen();
    // An anode edit above the range is clamped to its maximum (306 V, raise 0).
    m->edtman[kA]->setText(QStringLiteral("700"));
    m->edtChange(kA);
    EXPECT_EQ(m->edtman[kA]->text(), QStringLiteral("306,0"));
    EXPECT_EQ(m->pot[kA]->value(), 256);
    // Not a number: 0.
    m->edtman[kG2]->setText(QStringLiteral("abc"));
    m->edtChange(kG2);
    EXPECT_EQ(m->pot[kG2]->value(), 1);
    EXPECT_DOUBLE_EQ(m->kanal(kG2).Sollwert, 0.0);
    // A decimal comma.
    m->edtman[kG1]->setText(QStringLiteral("2,5"));
    m->edtChange(kG1);
    EXPECT_NEAR(m->kanal(kG1).Sollwert, 2.5, 5.1 / 255);
    EXPECT_EQ(m->kanal(kG1).Geaendert, 1);
    // The heater presets, and the hi range that hides them.
    m->btnH12_6->click();
    EXPECT_EQ(m->edtman[kH]->text(), QStringLiteral("12,60"));
    m->rbnHhi->click();
    EXPECT_FALSE(m->btnH6_3->isVisible());
    EXPECT_EQ(m->pot[kH]->value(), 1);
    EXPECT_EQ(m->edtman[kH]->text(), QStringLiteral("0,00"));
}

TEST_F(ManuellTestmodus, SechzehnBitOhneBereichseinstellungen)
{
    // 12-bit cards whose range settings are not filled (volts per step 0): the edit and the
    // take-over put the slider to its minimum instead of dividing by 0.
    GeraeteEinstellungen &g = geraet();
    g.karteVersionH = g.karteVersionA = g.karteVersionG1 = g.karteVersionG2 = g.karteVersionG3 = 9.5;
    g.bereichH = g.bereichA = g.bereichG1 = g.bereichG2 = g.bereichG3 = KartenBereich{};
    TfrmManuell *m = oeffnen();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(m->pot[k]->value(), 1) << k;
        EXPECT_TRUE(std::isfinite(m->kanal(k).Sollwert)) << k;
    }
    m->edtman[kA]->setText(QStringLiteral("100"));
    m->edtChange(kA);
    EXPECT_EQ(m->pot[kA]->value(), 1);
}

TEST_F(ManuellAmSimulator, StartUndStopBefehlsfolge)
{
    TfrmManuell *m = oeffnen();
    m->chkSoftstart->setChecked(false);
    const int vorher = verbindung().wiederholungenGesamt;
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    const auto start = log();
    // The wiring first, then ranges, relays, the three zero commands, G1, G3 and 12 V on
    // the anode (8-bit hi range: step 10) for the short test, then the anode back to 0.
    EXPECT_EQ(start.front().befehl, 63);
    EXPECT_TRUE(InReihenfolge(start, {{63, 0}, {62, 0}, {1, -1}, {22, 0}, {24, 1}, {23, 0}, {16, 1}, {17, 1}, {18, 1},
                                      {19, 1}, {20, 1}, {29, 0}, {25, 0}, {27, 0}, {13, -1}, {15, 0}, {12, 10}, {12, 0},
                                      {40, 0}, {12, -1}, {14, -1}, {11, -1}}));
    // The G1 value for -2 V on the 5,1-V range.
    EXPECT_TRUE(InReihenfolge(start, {{13, 100}}));
    EXPECT_LT(verbindung().wiederholungenGesamt - vorher, 5);

    sim.protokollLeeren();
    m->btnStopClick();
    const auto stopp = log();
    ASSERT_FALSE(stopp.empty());
    EXPECT_TRUE(InReihenfolge(stopp, {{11, 0}, {11, 0}, {14, 0}, {12, 0}, {17, 0}, {63, 0}}));
    EXPECT_EQ(stopp.back().befehl, 63);
    EXPECT_EQ(stopp.back().wert, 0);
    EXPECT_EQ(sim.modell().uh, 0.0);
}

TEST_F(ManuellAmSimulator, KurzschlussAnodeG2)
{
    TesterSimulation::Roehrenfehler f;
    f.kurzschlussAG2 = true;
    sim.fehlerSetzen(f);
    TfrmManuell *m = oeffnen();
    h->memMeldungen->clear();
    m->btnStartClick();
    EXPECT_FALSE(m->laeuft());
    EXPECT_TRUE(m->isVisible());
    for (int n = 1008; n <= 1011; ++n) {
        EXPECT_TRUE(log().size() > 0);
        EXPECT_EQ(logFarbe(Meldungstext(n)), QColor(Qt::red)) << n;
    }
    // One error box with only "Cancel".
    ASSERT_EQ(prompter.protokoll.size(), 1);
    EXPECT_EQ(prompter.protokoll[0].knoepfe, Prompt::Knoepfe::Abbrechen);
    EXPECT_EQ(prompter.protokoll[0].text, Meldungstext(1008) + QStringLiteral(", ") + Meldungstext(1009)
                                              + QStringLiteral(", ") + Meldungstext(1010) + QStringLiteral(", ")
                                              + Meldungstext(1011));
    const auto l = log();
    EXPECT_EQ(l.back().befehl, 63);
    // The heater was never switched on.
    EXPECT_EQ(befehlFinden(l, 11, 0) <= l.size(), true);
    for (const auto &b : l)
        EXPECT_FALSE(b.befehl == 11 && b.wert > 0);
}

TEST_F(ManuellAmSimulator, SoftstartUndAbbruch)
{
    TfrmManuell *m = oeffnen();
    m->chkSoftstart->setChecked(true);
    m->pot[kH]->setValue(200);
    geraet().hSoftstartBisSekunden = 3.0;
    const int vorher = verbindung().wiederholungenGesamt;
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    // 100 rising heater commands: slider 200 x i / 100, value one below (the link's resends
    // of a loaded machine folded).
    std::vector<std::pair<int, int>> paare;
    for (const auto &b : log())
        paare.emplace_back(b.befehl, b.wert);
    std::vector<int> heizung;
    for (const auto &[b, w] : OhneWiederholungen(paare, verbindung().wiederholungenGesamt - vorher))
        if (b == 11)
            heizung.push_back(w);
    ASSERT_GE(heizung.size(), 100u);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(heizung[i - 1], 2 * i - 1) << i;
    m->btnStopClick();

    // Esc after the 40th heater step: no further heater command, all off. The key comes in
    // that step's echo wait, right after the program wrote the step: the program's own
    // writes decide the moment, not when a loaded machine lets the simulator take them.
    m->pot[kH]->setValue(200);
    sim.protokollLeeren();
    h->memMeldungen->clear();
    const int vorherAbbruch = verbindung().wiederholungenGesamt;
    {
        Sendeprotokoll gesendet;
        int schritte = 0;
        gesendet.dabei = [&](int befehl, int wert) {
            if (befehl == 11 && wert > 0 && ++schritte == 40)
                QTest::keyClick(m, Qt::Key_Escape);
        };
        m->btnStartClick();
    }
    EXPECT_FALSE(m->laeuft());
    EXPECT_TRUE(ProgrammMitRoehre::log().contains(Meldungstext(126)));
    const auto l = log();
    paare.clear();
    for (const auto &b : l)
        paare.emplace_back(b.befehl, b.wert);
    int steigend = 0;
    for (const auto &[b, w] : OhneWiederholungen(paare, verbindung().wiederholungenGesamt - vorherAbbruch))
        steigend += b == 11 && w > 0;
    EXPECT_GE(steigend, 40);
    EXPECT_LE(steigend, 41);
    const std::size_t aus = befehlFinden(l, 63, 0, befehlFinden(l, 11, 79));
    ASSERT_LT(aus, l.size());
    for (std::size_t i = aus; i < l.size(); ++i)
        EXPECT_FALSE(l[i].befehl == 11 && l[i].wert > 0) << i;
    EXPECT_EQ(l.back().befehl, 63);
}

TEST_F(ManuellAmSimulator, VersorgungFaelltAbUndWirdNeuGesendet)
{
    TfrmManuell *m = oeffnen();
    m->chkSoftstart->setChecked(false);
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    const int anode = m->pot[kA]->value() - 1;
    const double ua = sim.modell().ua;
    ASSERT_GT(ua, 100.0);
    sim.protokollLeeren();
    sim.versorgungFaellt(TesterSimulation::Schiene::Anode);
    EXPECT_EQ(sim.modell().ua, 0.0);
    // Every third tick compares; the next tick sends the value again.
    for (int i = 0; i < 8 && sim.modell().ua == 0.0; ++i)
        WartenMs(300);
    // The tick raises an old 8-bit card's hi-range value by one step.
    const int gesendet = Wert8(anode + 1, KarteRundetAuf(geraet().karteVersionA));
    EXPECT_NEAR(sim.modell().ua, ua, 306.0 / 255.0 + 1e-9);
    const auto l = log();
    EXPECT_LT(befehlFinden(l, 12, gesendet), l.size());
    m->btnStopClick();
}

TEST_F(ManuellAmSimulator, G1SucheHaeltAnodenstrom)
{
    TfrmManuell *m = oeffnen();
    m->chkSoftstart->setChecked(false);
    // Start below the target: G1 at -2,2 V.
    m->edtman[kG1]->setText(QStringLiteral("2,2"));
    m->edtChange(kG1);
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    m->edtIaKonst->setText(QStringLiteral("10"));
    m->edtHysterese->setText(QStringLiteral("0,05"));
    m->btnSearchG1->setChecked(true);
    // Ticks with the tube's answer between them (three ticks per step, ten steps away).
    for (int i = 0; i < 90; ++i)
        WartenMs(300);
    // One G1 step of the 5,1-V range, and the anode current change it gives at this point,
    // from the simulated tube's law.
    const double schritt = geraet().maxSG1Spannung0 / 255.0;
    const TesterSimulation::Roehre r = sim.roehre();
    const TesterSimulation::Messwerte w = sim.messwerte();
    const auto ia = [&](double ug1) {
        const double steuer = -ug1 + w.ug2 * r.durchgriffG2 + w.ua * r.durchgriffA;
        return r.perveanz * std::pow(std::max(0.0, steuer), 1.5) * r.anodenanteil * (1.0 - std::exp(-w.ua / r.knieVolt));
    };
    const double aenderung = std::fabs(ia(w.ug1 - schritt) - ia(w.ug1));
    EXPECT_GT(aenderung, 0.0);
    EXPECT_NEAR(verbindung().ia, 10.0, aenderung + 0.025) << "G1 " << w.ug1;
    EXPECT_LT(m->kanal(kG1).Sollwert, 2.2);
    m->btnStopClick();
}

namespace {

// A magic eye: the sample EM84 (screen "L" on the anode rail, triode anode "A" on the G2
// rail) with a pin "A1", which makes the wiring feed the G2 rail through the G2 resistors;
// the simulated eye's triode current falls as G1 gets more negative.
class MagAugeAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        TesterSimulation::Roehre r;
        r.magischesAuge = true;
        r.perveanz = 0.045;
        r.durchgriffTriode = 1.0 / 50.0;
        sim.roehreSetzen(r);
        laden(QStringLiteral("EM84"));
        h->grdRoehrenDaten->setCell(1, 4 + 6, QStringLiteral("A1"));
        h->GridToGlobalExecute();
    }
    TfrmManuell *starten()
    {
        TfrmManuell *m = manuell();
        m->show();
        m->chkSoftstart->setChecked(false);
        sim.protokollLeeren();
        m->btnStartClick();
        return m;
    }
};

} // namespace

TEST_F(MagAugeAmSimulator, TestUndErgebniszeilen)
{
    TfrmManuell *m = starten();
    ASSERT_TRUE(m->laeuft());
    EXPECT_TRUE(verbindung().magischesAuge);
    const auto l = sim.protokoll();
    EXPECT_LT(befehlFinden(l, 37, 1), l.size());
    EXPECT_EQ(befehlFinden(l, 19, 1), l.size());
    EXPECT_TRUE(m->btnTestMagAuge->isEnabled());
    EXPECT_EQ(m->PageControl1->currentWidget(), m->tabMagAuge);
    m->rbnLeuchtbildGut->setChecked(true);
    m->btnTestMagAugeClick();
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(m->grdMagAuge->cell(1, i).isEmpty()) << i;
    const double ia1 = TextNachDouble(m->grdMagAuge->cell(1, 3));
    const double ia10 = TextNachDouble(m->grdMagAuge->cell(1, 5));
    EXPECT_GT(ia10, 2.0 * ia1);
    EXPECT_EQ(m->grdMagAuge->cell(1, 6), QStringLiteral("o.k."));
    const QString uh = m->edtman[kH]->text(), ua = m->edtman[kA]->text(), ug1 = m->edtman[kG1]->text(),
                  ug2 = m->edtman[kG2]->text(), il = m->grdMagAuge->cell(1, 2), ia1Text = m->grdMagAuge->cell(1, 3);
    m->btnStopClick();
    const QStringList z = druckbemerkungen(h);
    ASSERT_GE(z.size(), 3);
    EXPECT_EQ(z[z.size() - 3], QStringLiteral("manual mode: System 1 (Magisches Auge/Fächer):"));
    EXPECT_TRUE(z[z.size() - 2].startsWith(QStringLiteral("Uh=") + uh + QStringLiteral("V, Ih=")));
    EXPECT_TRUE(z[z.size() - 2].endsWith(QStringLiteral("mA, UL=") + ua + QStringLiteral("V, IL=") + il
                                         + QStringLiteral("mA, Ug1= -") + ug1 + QStringLiteral("V, Ua1=") + ug2
                                         + QStringLiteral("V, Ia1=") + ia1Text + QStringLiteral("mA,  Steuerwirkung: o.k.")))
        << z[z.size() - 2].toStdString();
    EXPECT_EQ(z.last(), QStringLiteral("Leuchtbild gut"));
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Mag.Auge"));
    EXPECT_EQ(zelle(1, 3), il);
    EXPECT_EQ(zelle(1, 14), QStringLiteral("gut"));
    EXPECT_EQ(sim.protokoll().back().befehl, 63);
}

TEST_F(MagAugeAmSimulator, TypischNullLaesstProzentLeerUndStopSchaltetAb)
{
    h->grdRoehrenDaten->setCell(1, 27, QStringLiteral("0"));
    h->grdRoehrenDaten->setCell(1, 28, QStringLiteral("0"));
    TfrmManuell *m = starten();
    ASSERT_TRUE(m->laeuft());
    m->btnTestMagAugeClick();
    sim.protokollLeeren();
    m->btnStopClick();
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Mag.Auge"));
    EXPECT_EQ(zelle(1, 4), QString());
    EXPECT_EQ(zelle(1, 7), QString());
    // No "Leuchtbild" line without a rating.
    EXPECT_FALSE(druckbemerkungen(h).last().startsWith(QStringLiteral("Leuchtbild")));
    const auto l = sim.protokoll();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back().befehl, 63);
    EXPECT_EQ(l.back().wert, 0);
}

TEST_F(ManuellAmSimulator, DoppeltriodeUndSoundtest)
{
    // A "Triode(double)": the first anode "A1" (pin 6) on the anode card, the second "A2"
    // (pin 1) on the G2 card, fed with system 2's anode voltage.
    geraet().karteVersionHauptplatine = 10.0;
    GridWidget *g = h->grdRoehrenDaten;
    g->setCell(1, 1, QStringLiteral("Triode(double)"));
    g->setCell(1, 4 + 5, QStringLiteral("A1"));
    g->setCell(2, 4 + 0, QStringLiteral("A2"));
    h->GridToGlobalExecute();
    h->RowInGridSuchenExecute();
    TfrmManuell *m = oeffnen();
    EXPECT_TRUE(m->ledSystem[0]->active());
    EXPECT_TRUE(m->ledSystem[1]->active());
    EXPECT_NEAR(m->kanal(kG2).Sollwert, TextNachDouble(g->cell(2, 23)), 306.0 / 255.0);
    EXPECT_EQ(m->grdPin->cell(1, 1), QStringLiteral("A2"));
    m->btnSystemB->click();
    EXPECT_EQ(m->gewaehltesSystem(), 1);

    m->chkSoftstart->setChecked(false);
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    auto l = log();
    // Wired as system 1, then again as system 2 (which puts "A2" on the G2 card); the pin
    // relays are cleared once.
    int alle = 0;
    for (const auto &b : l)
        alle += b.befehl == 62;
    EXPECT_EQ(alle, 1);
    EXPECT_TRUE(InReihenfolge(l, {{62, 0}, {6, 32}, {1, 16}, {22, -1}, {16, 1}}));
    ASSERT_TRUE(m->btnRelSoundtest->isVisible());
    ASSERT_TRUE(m->btnRelSoundtest->isEnabled());

    // Sound test on: anode and G2 to 0, the relay, the halves can be chosen.
    sim.protokollLeeren();
    m->btnRelSoundtest->click();
    EXPECT_TRUE(InReihenfolge(log(), {{12, 0}, {14, 0}, {24, 1}}));
    EXPECT_TRUE(m->btnSystemA->isEnabled());
    EXPECT_FALSE(m->ledSystem[1]->active());
    // The second half on the anode card, then the first again.
    sim.protokollLeeren();
    m->btnSystemB->click();
    EXPECT_TRUE(InReihenfolge(log(), {{12, 0}, {14, 0}, {6, 0}, {1, 32}}));
    EXPECT_FALSE(m->ledSystem[0]->active());
    EXPECT_TRUE(m->ledSystem[1]->active());
    sim.protokollLeeren();
    m->btnSystemA->click();
    EXPECT_TRUE(InReihenfolge(log(), {{12, 0}, {14, 0}, {1, 0}, {6, 32}}));
    // Off: the relay falls, both anodes back on their cards.
    sim.protokollLeeren();
    m->btnRelSoundtest->click();
    EXPECT_TRUE(InReihenfolge(log(), {{12, 0}, {14, 0}, {24, 0}, {1, 0}, {6, 0}, {6, 32}, {1, 16}}));
    EXPECT_FALSE(m->btnSystemA->isEnabled());
    EXPECT_TRUE(m->ledSystem[0]->active());
    EXPECT_TRUE(m->ledSystem[1]->active());
    m->btnStopClick();
    l = log();
    EXPECT_EQ(l.back().befehl, 63);
}

TEST_F(ManuellTestmodus, StapelOptionenBeimOeffnen)
{
    // The batch run's manual step: its options replace what the take-over put in, its
    // sound plays without waiting, and with autostart the run starts by itself.
    QStringList gespielt;
    Ton::abspielLauscherSetzen([&](const QString &datei) { gespielt.append(datei); });
    StapelEinstellungen &st = pruefung().stapel;
    st.chkStapelManuellerModusSofortStarten = 1;
    st.chkStapelManuellerModusSoftstart = 0;
    st.chkStapelManuellerModusSucheG1 = 1;
    st.edtStapelIaKonst = QStringLiteral("12");
    st.edtStapelMeldungText = QStringLiteral("bitte Glimmen beobachten");
    st.edtStapel_SoundFileManuellerModus = QStringLiteral("manuell.wav");
    spezialZustand().manuellAnforderung = 1;
    TfrmManuell *m = oeffnen();
    EXPECT_EQ(spezialZustand().manuellAnforderung, 0);
    EXPECT_EQ(m->edtIaKonst->text(), QStringLiteral("12"));
    EXPECT_TRUE(m->btnSearchG1->isChecked());
    EXPECT_FALSE(m->chkSoftstart->isChecked());
    EXPECT_TRUE(m->memMeldung->toPlainText().contains(QStringLiteral("bitte Glimmen beobachten")));
    EXPECT_EQ(gespielt, QStringList{QStringLiteral("manuell.wav")});
    EXPECT_TRUE(TestHilfen::warteBisProgrammzeit([m] { return m->laeuft(); }, 60000));
    m->btnStopClick();
    Ton::abspielLauscherSetzen({});
    // Without the request the window keeps the values of the tube data.
    m->btnOKClick();
    m = oeffnen();
    EXPECT_EQ(m->edtIaKonst->text(), QStringLiteral("10"));
    EXPECT_FALSE(m->laeuft());
}

TEST_F(ManuellTestmodus, AnodeMitUndOhneErhoehung)
{
    // 500 V with a 600-V card (raise 300 V): the raised range, the slider for 200 V.
    geraet().aErhoehungVorhanden = 300.0;
    h->grdRoehrenDaten->setCell(1, 23, QStringLiteral("500"));
    TfrmManuell *m = oeffnen();
    EXPECT_TRUE(m->rbnAhiErh->isVisible());
    EXPECT_TRUE(m->rbnAhiErh->isChecked());
    EXPECT_DOUBLE_EQ(verbindung().aktiverErhoehungswert, 300.0);
    EXPECT_NEAR(m->kanal(kA).Sollwert, 200.0, 306.0 / 255.0);
    EXPECT_NEAR(TextNachDouble(m->edtman[kA]->text()), 500.0, 306.0 / 255.0);
    m->btnOKClick();
    EXPECT_DOUBLE_EQ(verbindung().aktiverErhoehungswert, 0.0);
    // Without the card: the hi range, held to its maximum by the slider.
    geraet().aErhoehungVorhanden = 0.0;
    m = oeffnen();
    EXPECT_FALSE(m->rbnAhiErh->isVisible());
    EXPECT_TRUE(m->rbnAhi->isChecked());
    EXPECT_DOUBLE_EQ(verbindung().aktiverErhoehungswert, 0.0);
    EXPECT_EQ(m->edtman[kA]->text(), QStringLiteral("306,0"));
}

TEST_F(ManuellAmSimulator, RoehrensucherModus)
{
    // The identification wizard's heater search: current system 9, the pin roles in grdPin
    // as the wizard wrote them (the simulated EF80's pins, pin 10 an unknown role); no tube
    // data are taken over, the start wires by the roles.
    TfrmManuell *m = manuell();
    const char *rollen[10] = {"K", "G1", "S", "F1", "F2", "S", "A", "G2", "G3", "X"};
    for (int pin = 1; pin <= 10; ++pin)
        m->grdPin->setCell(1, pin, QString::fromLatin1(rollen[pin - 1]));
    m->labSystemart->clear();
    roehre().aktuellesSystem = 9;
    m->show();
    EXPECT_EQ(m->memMeldung->toPlainText(), Meldungstext(1005));
    EXPECT_EQ(m->grdPin->cell(1, 7), QStringLiteral("A"));
    m->edtman[kH]->setText(QStringLiteral("6,3"));
    m->edtChange(kH);
    sim.protokollLeeren();
    m->btnStartClick();
    ASSERT_TRUE(m->laeuft());
    const auto l = log();
    EXPECT_TRUE(InReihenfolge(l, {{63, 0}, {1, 2}, {2, 1}, {3, 2}, {4, 2}, {5, 8}, {6, 2}, {7, 32}, {8, 16}, {9, 4},
                                  {22, 0}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {29, 0}}));
    // The unknown role switches nothing.
    for (const auto &b : l)
        EXPECT_NE(b.befehl, 10);
    EXPECT_TRUE(InReihenfolge(l, {{11, m->pot[kH]->value() - 1}}));
    EXPECT_TRUE(m->Timer200->isActive());
    EXPECT_FALSE(m->btnTestMagAuge->isEnabled());
    WartenMs(300);
    m->btnStopClick();
    // What the wizard reads afterwards.
    EXPECT_NEAR(LetzteHeizwerte().spannung, 6.3, 12.75 / 255.0);
    EXPECT_GT(LetzteHeizwerte().strom, 0.0);
    m->btnOKClick();
}
