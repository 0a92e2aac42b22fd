// The voltage sending dialog against the simulated tester: the commands of every rail
// choice, 8- and 12-bit sending, a value moved during a send, the over-current switch-off
// of a shorted rail, the D/A offset found by the slider and stored in the range file, the
// cut-off and quiescent-current searches against the simulator's channel floors and card
// leakage, and the calibration switch and file on closing.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/spannungensenden.h"
#include "tests/tester/device/fensteramsimulator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

using TesterSimulation::Befehl;
using TesterSimulation::Kanalfehler;
using TesterSimulation::Schiene;

namespace {

using Folge = Befehlsfolge;

// One raw count of a channel's full scale.
double sendeZaehlung(double skala)
{
    return skala / 4095.0;
}

class SpannungenSenden : public FensterAmSimulator {
protected:
    TfrmSpannungenSenden *dlg = nullptr;

    void SetUp() override
    {
        FensterAmSimulator::SetUp();
        dlg = fenster<TfrmSpannungenSenden>("TfrmSpannungenSenden");
        ASSERT_NE(dlg, nullptr);
    }
    void oeffnen()
    {
        dlg->show();
        ASSERT_TRUE(dlg->isVisible());
    }
    // A click on a radio button (its clicked signal; the rail choice runs inside it).
    void waehlen(int schiene) { dlg->rbn[schiene]->click(); }
    // Waits until the simulator received the command.
    bool empfangen(int befehl, int wert, std::size_t ab = 0) const
    {
        return TestHilfen::warteBis(
            [&] {
                const std::vector<Befehl> p = sim.protokoll();
                for (std::size_t i = ab; i < p.size(); ++i)
                    if (p[i].befehl == befehl && p[i].wert == wert)
                        return true;
                return false;
            });
    }
    QStringList zeilen() const
    {
        QStringList z = h->memMeldungen->toPlainText().split(QLatin1Char('\n'));
        z.removeAll(QString());
        return z;
    }
    QString zelle(GridWidget *g, const char *beschriftung) const
    {
        for (int z = 0; z < g->rowCount(); ++z)
            if (g->cell(0, z) == QString::fromUtf8(beschriftung))
                return g->cell(1, z);
        ADD_FAILURE() << beschriftung;
        return {};
    }
    // A 12-bit anode card of 0.1 V per step, calibration points 10 V and 250 V.
    void zwoelfBitAnode()
    {
        GeraeteEinstellungen &g = geraet();
        g.karteVersionA = 9.0;
        g.bereichA = KartenBereich{};
        g.bereichA.aufl = 0.1;
        g.bereichA.umaxLo = 30.0;
        g.bereichA.umaxHi = 300.0;
        g.bereichA.abLo = 10.0;
        g.bereichA.abHi = 250.0;
        KartenBereichBerechnen(g.bereichA);
    }
};

} // namespace

TEST_F(SpannungenSenden, BefehleJederSchienenwahl)
{
    oeffnen();
    // 8-bit cards: after all off and pin 1 to ground, the rail's commands in the order of
    // the table.
    const struct {
        int schiene;
        Folge befehle;
        double maximum;
        bool minus;
    } faelle[] = {
        {kAnodeHi, {{24, 1}, {17, 1}, {2, 32}}, 306.0, false},
        {kAnodeLo, {{17, 1}, {2, 32}}, 51.0, false},
        {kG1Hi, {{18, 1}, {23, 1}, {2, 1}}, 51.0, true},
        {kG1Lo, {{18, 1}, {2, 1}}, 5.1, true},
        {kG2, {{19, 1}, {2, 16}}, 306.0, false},
        {kG3, {{20, 1}, {2, 4}}, 51.0, true},
        {kHeizungHi, {{16, 1}, {22, 1}, {2, 8}}, 127.5, false},
        {kHeizungLo, {{16, 1}, {2, 8}}, 12.75, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.schiene);
        const std::size_t n = sim.protokoll().size();
        waehlen(f.schiene);
        Folge erwartet = {{63, 0}, {1, 2}};
        erwartet.insert(erwartet.end(), f.befehle.begin(), f.befehle.end());
        const Folge p = ab(n);
        ASSERT_GE(p.size(), erwartet.size());
        EXPECT_EQ(Folge(p.begin(), p.begin() + static_cast<long>(erwartet.size())), erwartet);
        EXPECT_EQ(dlg->labMaxSpannung->text(), ZahlAllgemein(f.maximum));
        EXPECT_EQ(dlg->labMin1->isVisible(), f.minus);
        EXPECT_EQ(dlg->labDAStufen->text(), QStringLiteral("max.DA-Wert: 255"));
        EXPECT_EQ(dlg->labAbHiDA->text(), QStringLiteral("230"));
        EXPECT_EQ(dlg->labAbHi->text(), FestkommaText(f.maximum * 230 / 255 * (f.minus ? -1 : 1), 3, 1));
        EXPECT_FALSE(dlg->btnSaveOffset->isVisible());
    }
    EXPECT_EQ(verbindung().glaetten, 0);
    // The anode measured through the G3 card: one more command, the G3 instrument a 600 V
    // voltmeter of positive voltage.
    QTest::mouseClick(dlg->chk600VmitG3Messen, Qt::LeftButton);
    const std::size_t n = sim.protokoll().size();
    waehlen(kAnodeHi);
    const Folge p = ab(n);
    ASSERT_GE(p.size(), 6u);
    EXPECT_EQ(Folge(p.begin(), p.begin() + 6), (Folge{{63, 0}, {1, 2}, {24, 1}, {17, 1}, {2, 32}, {2, 36}}));
    EXPECT_TRUE(verbindung().g3Positiv);
    EXPECT_EQ(h->instrumente[7]->caption(), QStringLiteral("Umess(G3 card)"));
    EXPECT_EQ(h->instrumente[7]->maxValue(), 600.0);
    EXPECT_EQ(h->instrumente[3]->farbe(), QColor(128, 128, 128));
    EXPECT_EQ(h->instrumente[7]->farbe(), QColor(254, 252, 216));
    dlg->reject();
    EXPECT_FALSE(verbindung().g3Positiv);
    EXPECT_EQ(h->instrumente[7]->caption(), QStringLiteral("U"));
    EXPECT_EQ(ab(n).back(), (std::pair{63, 0}));
}

TEST_F(SpannungenSenden, EineWahlWaehrendDerWartezeitUebernimmtDieSchiene)
{
    oeffnen();
    // G2 is chosen while the anode choice still waits after its all-off: the anode's
    // commands never go out.
    QTimer::singleShot(5, dlg, [this] { waehlen(kG2); });
    const std::size_t n = sim.protokoll().size();
    waehlen(kAnodeHi);
    const Folge p = ab(n);
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(Folge(p.begin(), p.begin() + 5), (Folge{{63, 0}, {63, 0}, {1, 2}, {19, 1}, {2, 16}}));
    for (const auto &b : p)
        EXPECT_TRUE(b != std::pair(17, 1) && b != std::pair(2, 32));
    EXPECT_TRUE(dlg->rbn[kG2]->isChecked());
    EXPECT_EQ(geraet().spannungSenden.befehl8, 14);
}

TEST_F(SpannungenSenden, AchtBitWertUeberDemMaximum)
{
    haupt().testPanels = 1;
    oeffnen();
    EXPECT_TRUE(dlg->panMididaten->isVisible());
    const std::size_t n = sim.protokoll().size();
    dlg->edtAktuellerWert->setFocus();
    dlg->edtAktuellerWert->selectAll();
    QTest::keyClicks(dlg->edtAktuellerWert, QStringLiteral("300"));
    QTest::keyClick(dlg->edtAktuellerWert, Qt::Key_Return);
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("max. Wert überschritten!")});
    EXPECT_EQ(dlg->SchiebePoti->value(), 255);
    EXPECT_EQ(dlg->edtAktuellerWert->text(), QStringLiteral("255"));
    EXPECT_EQ(dlg->labAktuelleSpannung->text(), QStringLiteral("306,000"));
    ASSERT_TRUE(empfangen(12, 255, n));
    ASSERT_TRUE(TestHilfen::warteBis([&] { return !geraet().spannungSenden.wertGeaendert; }));
    EXPECT_EQ(geraet().spannungSenden.letzterWert, 255);
    // The test panel: the frame of (12, 255) as the link wrote it.
    EXPECT_EQ(dlg->labMidi[0]->text(), QStringLiteral("144"));
    EXPECT_EQ(dlg->labMidi[1]->text(), QStringLiteral("76"));
    EXPECT_EQ(dlg->labMidi[2]->text(), QStringLiteral("127"));
    for (auto [befehl, wert] : ab(n))
        EXPECT_FALSE(befehl == 12 && wert > 255);
}

TEST_F(SpannungenSenden, EinWahrendDesSendensVerschobenerWertGehtBeimNaechstenTaktHinaus)
{
    oeffnen();
    dlg->Timer1->stop(); // the ticks come from the test
    dlg->SchiebePoti->setValue(100);
    // The slider moves once 100 is written, while the tester has not yet answered it.
    bool verschoben = false;
    Sendeprotokoll protokoll;
    protokoll.dabei = [&](int befehl, int wert) {
        if (befehl == 12 && wert == 100 && !verschoben) {
            verschoben = true;
            dlg->SchiebePoti->setValue(120);
        }
    };
    const int resends = verbindung().wiederholungenGesamt;
    const std::size_t n = sim.protokoll().size();
    const auto gesendet = [&] { return OhneWiederholungen(ab(n), verbindung().wiederholungenGesamt - resends); };
    dlg->Timer1Timer();
    protokoll.dabei = {};
    ASSERT_TRUE(verschoben);
    EXPECT_EQ(gesendet(), (Folge{{12, 100}}));
    EXPECT_EQ(geraet().spannungSenden.letzterWert, 100);
    EXPECT_TRUE(geraet().spannungSenden.wertGeaendert);
    dlg->Timer1Timer();
    EXPECT_EQ(gesendet(), (Folge{{12, 100}, {12, 120}}));
    EXPECT_FALSE(geraet().spannungSenden.wertGeaendert);
    // Nothing new: nothing sent.
    dlg->Timer1Timer();
    EXPECT_EQ(gesendet().size(), 2u);
}

TEST_F(SpannungenSenden, NeustartWaehrendEinerWahlImTaktSchaltetNichtsMehrEin)
{
    oeffnen();
    dlg->Timer1->stop(); // the ticks come from the test
    dlg->SchiebePoti->setValue(100);
    // The operator's choice of G2 arrives while the tick waits for the echo of its value;
    // the tester restarts while the choice waits after its all-off.
    Sendeprotokoll protokoll;
    bool gewaehlt = false, neugestartet = false, berichtet = false;
    std::size_t ab = 0;
    protokoll.dabei = [&](int befehl, int) {
        if (!gewaehlt) {
            gewaehlt = true;
            waehlen(kG2);
        } else if (befehl == 63 && !neugestartet) {
            neugestartet = true;
            ab = protokoll.befehle().size();
            const int vorher = verbindung().neustartMeldungen;
            sim.neustart();
            // The report is in before the choice's wait ends, however loaded the machine.
            berichtet = TestHilfen::warteBis([&] { return verbindung().neustartMeldungen != vorher; });
        }
    };
    dlg->Timer1Timer();
    protokoll.dabei = {};
    ASSERT_TRUE(gewaehlt);
    ASSERT_TRUE(neugestartet);
    ASSERT_TRUE(berichtet);
    EXPECT_FALSE(dlg->wache().laeuft());
    EXPECT_EQ(dlg->wache().grund(), Laufwache::Grund::Neustart);
    bool allesAus = false;
    for (std::size_t i = ab; i < protokoll.befehle().size(); ++i) {
        const GesendeterBefehl &b = protokoll.befehle()[i];
        EXPECT_EQ(b.wert, 0) << "command " << b.befehl << "/" << b.wert << " after the restart";
        allesAus = allesAus || b.befehl == 63;
    }
    EXPECT_TRUE(allesAus);
    EXPECT_FALSE(dlg->Timer1->isActive());
}

namespace {

// A message box that stays open while the test acts (what the operator does before answering
// it), then is answered with OK.
class OffeneMeldung : public Prompt::SkriptPrompter {
public:
    std::function<void()> solangeOffen;
    Prompt::Antwort meldung(const QString &text, const QString &titel, Prompt::Knoepfe knoepfe, Prompt::Symbol symbol) override
    {
        const Prompt::Antwort a = SkriptPrompter::meldung(text, titel, knoepfe, symbol);
        if (std::function<void()> f = std::exchange(solangeOffen, {}))
            f();
        return a;
    }
};

} // namespace

// The operator types a value above the maximum while a tick waits for the echo of its
// send: the box "max. Wert überschritten!" opens inside that tick and holds it until it is
// answered, so the window's next ticks are turned away. The tester restarts meanwhile: a
// turned-away tick ends the run with the supplies off while the box is still open, and
// the held tick, when the box is answered, sends nothing; the window says why.
TEST_F(SpannungenSenden, NeustartBeiOffenerMeldungImTaktSchaltetSofortAb)
{
    oeffnen();
    ASSERT_TRUE(TestHilfen::warteBis([] { return !geraet().spannungSenden.wertGeaendert; }));
    OffeneMeldung box;
    Prompt::Installiert installiert(box);
    Sendeprotokoll protokoll;
    bool getippt = false, imTakt = false, alleAusOffen = false, zeitgeberAus = false;
    std::size_t neustartAb = 0, geschlossenAb = 0;
    box.solangeOffen = [&] {
        imTakt = dlg->wache().imTakt();
        neustartAb = protokoll.befehle().size();
        sim.neustart();
        // Bounded by the window's ticks (300 ms each): 20 of them. The core switches the
        // tester off at the first wait after the report; the run ends at the window's next
        // (turned-away) tick.
        for (int i = 0; i < 120 && !(alleAusOffen && !dlg->wache().laeuft()); ++i) {
            WartenMs(50);
            for (std::size_t k = neustartAb; k < protokoll.befehle().size(); ++k)
                alleAusOffen = alleAusOffen || protokoll.befehle()[k].befehl == 63;
        }
        zeitgeberAus = !dlg->Timer1->isActive();
        geschlossenAb = protokoll.befehle().size();
    };
    protokoll.dabei = [&](int befehl, int wert) {
        if (getippt || befehl == 63 || wert == 0)
            return;
        // Typed while the tick waits for this command's echo.
        getippt = true;
        QTimer::singleShot(0, dlg, [this] {
            dlg->edtAktuellerWert->setFocus();
            dlg->edtAktuellerWert->selectAll();
            QTest::keyClicks(dlg->edtAktuellerWert, QStringLiteral("300"));
            QTest::keyClick(dlg->edtAktuellerWert, Qt::Key_Return);
        });
    };
    dlg->SchiebePoti->setValue(100);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return geschlossenAb > 0; }));
    // Whatever the held tick still had pending goes out now, or must not.
    WartenMs(1500);
    protokoll.dabei = {};
    EXPECT_EQ(box.meldungen(), QStringList{QStringLiteral("max. Wert überschritten!")});
    EXPECT_TRUE(imTakt) << "the box did not open inside a tick";
    EXPECT_TRUE(alleAusOffen) << "no all-off while the box was open";
    EXPECT_TRUE(zeitgeberAus);
    EXPECT_FALSE(dlg->wache().laeuft());
    EXPECT_EQ(dlg->wache().grund(), Laufwache::Grund::Neustart);
    // (The window's own switch-off may follow; nothing is switched on.)
    for (std::size_t k = geschlossenAb; k < protokoll.befehle().size(); ++k)
        if (!Protokoll::istAbschaltung(protokoll.befehle()[k].befehl, protokoll.befehle()[k].wert))
            ADD_FAILURE() << "command " << protokoll.befehle()[k].befehl << "/" << protokoll.befehle()[k].wert
                          << " after the box was answered";
    EXPECT_EQ(dlg->labMeldung->text(), Meldungstext(714));
    // The reason stands once in the log, whether the core's wait or the window logged it.
    EXPECT_EQ(h->memMeldungen->toPlainText().count(Meldungstext(714)), 1) << qPrintable(h->memMeldungen->toPlainText());
    EXPECT_FALSE(dlg->Timer1->isActive());
}

TEST_F(SpannungenSenden, ZwoelfBitHeizspannungLo)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionH = 9.0;
    g.bereichH.aufl = 0.02;
    g.bereichH.offsetDA = 5.0;
    g.bereichH.umaxLo = 10.0;
    g.bereichH.umaxHi = 80.0;
    g.bereichH.abLo = 1.0;
    g.bereichH.abHi = 60.0;
    KartenBereichBerechnen(g.bereichH);
    oeffnen();
    const std::size_t n = sim.protokoll().size();
    waehlen(kHeizungLo);
    EXPECT_EQ(dlg->labMaxSpannung->text(), QStringLiteral("10"));
    EXPECT_EQ(dlg->labAbHi->text(), QStringLiteral("10"));
    EXPECT_EQ(dlg->labAbHiDA->text(), QStringLiteral("505"));
    EXPECT_EQ(dlg->labAbLo->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg->labAbLoDA->text(), QStringLiteral("55"));
    EXPECT_EQ(dlg->labDAStufen->text(), QStringLiteral("max.DA-Wert: 4095"));
    EXPECT_EQ(dlg->SchiebePoti->value(), 5); // the slider starts at the card's offset
    EXPECT_TRUE(dlg->btnSaveOffset->isVisible());
    EXPECT_EQ(dlg->edtOffset->text(), QStringLiteral("5"));
    QTest::mouseClick(dlg->btnAbgleichOben, Qt::LeftButton);
    EXPECT_EQ(dlg->SchiebePoti->value(), 505);
    EXPECT_EQ(dlg->labAktuelleSpannung->text(), QStringLiteral("10,000"));
    // 505 = 1 * 256 + 249 through the 16-bit heater command.
    ASSERT_TRUE(empfangen(55, 249, n));
    const Folge p = ab(n);
    EXPECT_EQ(std::count(p.begin(), p.end(), std::pair{11, 505 % 256}), 0);
    // Above 300 the offset is not saved from the slider.
    dlg->SchiebePoti->setValue(300);
    EXPECT_TRUE(dlg->btnSaveOffset->isEnabled());
    dlg->SchiebePoti->setValue(301);
    EXPECT_FALSE(dlg->btnSaveOffset->isEnabled());
    // Beyond the maximum the voltage shows red.
    dlg->SchiebePoti->setValue(600);
    EXPECT_EQ(dlg->labAktuelleSpannung->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(dlg->labMaxSpannung->palette().color(QPalette::WindowText), QColor(Qt::red));
    dlg->SchiebePoti->setValue(400);
    EXPECT_EQ(dlg->labMaxSpannung->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(SpannungenSenden, DaOffsetVomSchiebereglerInDieBereichsdatei)
{
    zwoelfBitAnode();
    sim.daNullpunkt(Schiene::Anode, 23);
    oeffnen();
    EXPECT_TRUE(dlg->rbn[kAnodeHi]->isChecked());
    EXPECT_EQ(dlg->labAbLoDA->text(), QStringLiteral("100"));
    // To the lower calibration point, then "+" until the output really stands at 10 V.
    QTest::mouseClick(dlg->btnAbgleichUnten, Qt::LeftButton);
    EXPECT_EQ(dlg->SchiebePoti->value(), 100);
    for (int schritte = 0; schritte < 60; ++schritte) {
        const int position = dlg->SchiebePoti->value();
        ASSERT_TRUE(TestHilfen::warteBis(
            [&] { return sim.modell().dac16[1] == position && !geraet().spannungSenden.wertGeaendert; }));
        if (std::abs(sim.messwerte().ua - 10.0) < 1e-9)
            break;
        QTest::mouseClick(dlg->btnG2Auf, Qt::LeftButton);
    }
    EXPECT_EQ(dlg->SchiebePoti->value(), 123);
    QTest::mouseClick(dlg->btnSaveOffset, Qt::LeftButton);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    EXPECT_EQ(geraet().bereichA.offsetDA, 23.0);
    EXPECT_EQ(geraet().bereichA.abLoDA, 123.0);
    // Read back from the range file: the anode block's OffsetDA is the 34th record.
    const QStringList saetze = TagDateiPython(BereichseinstellungenDatei());
    ASSERT_EQ(saetze.size(), 74);
    EXPECT_EQ(saetze[22 + 10 + 1], QStringLiteral("d 23.0"));
    EXPECT_EQ(saetze[22 + 10 + 8], QStringLiteral("d 123.0"));
    // The rail choice ran again: the slider stands at the new lower point.
    EXPECT_EQ(dlg->labAbLoDA->text(), QStringLiteral("123"));
    EXPECT_EQ(dlg->SchiebePoti->value(), 123);
    EXPECT_EQ(dlg->edtOffset->text(), QStringLiteral("23"));

    // 96 steps is beyond the limit: refused, nothing stored.
    const QByteArray datei = ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat"));
    dlg->SchiebePoti->setValue(123 + 96 - 23);
    QTest::mouseClick(dlg->btnSaveOffset, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("DA-Wert Schieberegler (=Offset) darf maximal 95 sein - nicht gespeichert")});
    EXPECT_EQ(geraet().bereichA.offsetDA, 23.0);
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixBereichseinstellungen.dat")), datei);
    // 95 from the edit is stored; text that is no number is refused.
    dlg->edtOffset->setText(QStringLiteral("95"));
    QTest::mouseClick(dlg->btnSpeichereOffsetAusEdit, Qt::LeftButton);
    EXPECT_EQ(geraet().bereichA.offsetDA, 95.0);
    EXPECT_EQ(TagDateiPython(BereichseinstellungenDatei())[22 + 10 + 1], QStringLiteral("d 95.0"));
    dlg->edtOffset->setText(QStringLiteral("x"));
    QTest::mouseClick(dlg->btnSpeichereOffsetAusEdit, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Offset DA: 'x' ist kein gültiger Integerwert"));
    EXPECT_EQ(geraet().bereichA.offsetDA, 95.0);
}

TEST_F(SpannungenSenden, KurzschlussAufDerG2Schiene)
{
    geraet().abgleichAktion = 0;
    oeffnen();
    waehlen(kG2);
    dlg->SchiebePoti->setValue(100); // 120 V shown
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ug2 > 119.0; }));
    // "Überstromabschaltung aus": the short is held at the card's limit, nothing closes.
    QTest::mouseClick(dlg->chkUeberstromabschaltungAus, Qt::LeftButton);
    EXPECT_EQ(zeilen().last(),
              QStringLiteral("Vorsicht: Überstromabschaltung deaktiviert - bei Kurzschluss erfolgt keine Abschaltung"));
    sim.strombegrenzung(Schiene::G2, 51.15);
    sim.last(Schiene::G2, 0.0);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ig2 > 51.0 && verbindung().ug2 < 1.0; }));
    for (int i = 0; i < 5; ++i)
        dlg->Timer1Timer();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(geraet().abgleichAktion, 0);
    // Supervision on again: the dialog switches off and closes.
    QTest::mouseClick(dlg->chkUeberstromabschaltungAus, Qt::LeftButton);
    EXPECT_EQ(zeilen().last(), QStringLiteral("Überstromabschaltung ist aktiviert"));
    const std::size_t n = sim.protokoll().size();
    ASSERT_TRUE(TestHilfen::warteBis([&] { return !dlg->isVisible(); }));
    EXPECT_EQ(geraet().abgleichAktion, 2);
    EXPECT_EQ(ab(n).front(), (std::pair{63, 0}));
    const QStringList z = zeilen();
    const qsizetype i = z.indexOf(QStringLiteral("Abbruch: Überstrom/Kurzschluß? (G2)"));
    ASSERT_GE(i, 0) << qPrintable(z.join(QLatin1Char('\n')));
    ASSERT_EQ(z.size(), i + 4);
    EXPECT_EQ(z[i + 1], QStringLiteral("elektronische Strombegrenzung aktiv - Spannungseinbruch"));
    EXPECT_EQ(z[i + 2], QStringLiteral("Uist=0V, Usoll=120V"));
    ASSERT_TRUE(z[i + 3].startsWith(QStringLiteral("I=")) && z[i + 3].endsWith(QStringLiteral("mA")));
    EXPECT_NEAR(TextNachDouble(z[i + 3].mid(2)), 51.15, sendeZaehlung(51.15));
}

TEST_F(SpannungenSenden, CutSucheFindetDieBoedenDerKanaele)
{
    sim.kanalfehlerSetzen(3, Kanalfehler{0.0, 1.0, 0.30});
    sim.kanalfehlerSetzen(10, Kanalfehler{0.0, 1.0, 0.004});
    sim.kanalfehlerSetzen(1, Kanalfehler{0.0, 1.0, 0.05});
    oeffnen();
    const std::size_t n = sim.protokoll().size();
    QTest::mouseClick(dlg->btnCutAutosearch, Qt::LeftButton);
    // Each floor as the channel reports it plus the margin; the currents at least 0.009.
    const double ua = std::round(0.30 / sendeZaehlung(306.9)) * sendeZaehlung(306.9);
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdCut, "Ua lo   [V]")), ua + 0.01, sendeZaehlung(306.9));
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdCut, "Ua hi   [V]")), ua + 0.01, sendeZaehlung(306.9));
    EXPECT_EQ(zelle(dlg->grdCut, "Ia        [mA]"), QStringLiteral("0,009"));
    EXPECT_EQ(zelle(dlg->grdCut, "Ig2      [mA]"), QStringLiteral("0,009"));
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdCut, "Uh lo   [V]")), 0.05 + 0.01, sendeZaehlung(12.7875));
    EXPECT_EQ(zelle(dlg->grdCut, "Ug2     [V]"), QStringLiteral("0"));
    // Taken over into the values the conversion applies; the cut suppression is over.
    const Kalibrierdaten &k = geraet().kalibrierung;
    EXPECT_NEAR(k.schnittUaLo, ua + 0.01, sendeZaehlung(306.9));
    EXPECT_EQ(k.schnittIaLo, 0.009);
    EXPECT_EQ(geraet().schnittUnterdrueckung, 0);
    EXPECT_EQ(geraet().kalibrierSchalter, 1);
    EXPECT_FALSE(dlg->memFortschritt->isVisible());
    EXPECT_TRUE(dlg->memFortschritt->toPlainText().startsWith(Meldungstext(659)));
    EXPECT_TRUE(dlg->memFortschritt->toPlainText().endsWith(Meldungstext(660)));
    // All off, the hi ranges, all off at the end.
    const Folge p = ab(n);
    EXPECT_EQ(p.front(), (std::pair{63, 0}));
    const Folge hi = {{22, 1}, {24, 1}, {23, 1}};
    EXPECT_NE(std::search(p.begin(), p.end(), hi.begin(), hi.end()), p.end());
    EXPECT_EQ(p.back(), (std::pair{63, 0}));
}

TEST_F(SpannungenSenden, RuhestromSucheFindetDenLeckstromDerKarten)
{
    sim.leckstromSetzen(Schiene::Anode, 0.8 / 306.0);
    sim.leckstromSetzen(Schiene::G2, 0.05 / 306.0);
    oeffnen();
    QTest::mouseClick(dlg->btnMWObenAutosearch, Qt::LeftButton);
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdKalMesswerteOben, "Ia hi [mA]")), 0.8, sendeZaehlung(25.575));
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdKalMesswerteOben, "Ia lo [mA]")), 0.8 * 51.0 / 306.0 + 0.001, sendeZaehlung(25.575));
    EXPECT_NEAR(TextNachDouble(zelle(dlg->grdKalMesswerteOben, "Ig2   [mA]")), 0.05, sendeZaehlung(5.115));
    EXPECT_NEAR(geraet().kalibrierung.ruhestromIaHi, 0.8, sendeZaehlung(25.575));
    EXPECT_EQ(geraet().kalibrierSchalter, 1);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // With the correction in force the leakage no longer shows at full voltage.
    waehlen(kAnodeHi);
    dlg->SchiebePoti->setValue(255);
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ua > 300.0; }));
    ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ia < 0.01; }));
}

TEST_F(SpannungenSenden, SchliessenLaesstDieKalibrierungEinUndSchreibtDieDatei)
{
    geraet().kalibrierung.offsetUa = 0.25;
    oeffnen();
    EXPECT_EQ(zelle(dlg->grdKalMesswerteUnten, "Ua    [V]"), QStringLiteral("0,25"));
    QTest::mouseClick(dlg->btnKalibrieren, Qt::LeftButton);
    EXPECT_EQ(geraet().kalibrierSchalter, 0);
    // A cell edited by hand counts; one without a number counts as 0.
    dlg->grdCut->setCell(1, 2, QStringLiteral("0,4"));
    dlg->grdCut->setCell(1, 9, QStringLiteral("abc"));
    EXPECT_EQ(geraet().kalibrierung.schnittUaLo, 0.4);
    EXPECT_EQ(geraet().kalibrierung.schnittIaLo, 0.0);
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(geraet().kalibrierSchalter, 1);
    EXPECT_TRUE(dlg->btnKalibrieren->isChecked());
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(ordner.lesen(QStringLiteral("Kalibrierdaten.dat")).size(), 351);
    const QStringList saetze = TagDateiPython(KalibrierdatenDatei());
    ASSERT_EQ(saetze.size(), 27);
    EXPECT_EQ(saetze[0], QStringLiteral("d 0.25"));
    EXPECT_EQ(saetze[15], QStringLiteral("d 0.4"));
    // Closed, the grids no longer count.
    dlg->grdCut->setCell(1, 2, QStringLiteral("7"));
    EXPECT_EQ(geraet().kalibrierung.schnittUaLo, 0.4);
}

TEST_F(SpannungenSenden, SchreibgeschuetzteKalibrierdatei)
{
    ordner.schreiben(QStringLiteral("Kalibrierdaten.dat"), QByteArray("alt"));
    oeffnen();
    dlg->grdKalMesswerteUnten->setCell(1, 1, QStringLiteral("0,5"));
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.meldungen(),
              QStringList{QStringLiteral("error: cannot save file 'Kalibrierdaten.dat', write protected?")});
    EXPECT_EQ(geraet().kalibrierung.offsetUa, 0.5);
    EXPECT_EQ(ordner.lesen(QStringLiteral("Kalibrierdaten.dat")), QByteArray("alt"));
}

TEST_F(SpannungenSenden, AktivierungNachKartenversionen)
{
    GeraeteEinstellungen &g = geraet();
    g.karteVersionA = 9.0;
    g.karteVersionG1 = 9.0;
    g.karteVersionG3 = 5.0;
    oeffnen();
    EXPECT_FALSE(dlg->rbn[kAnodeLo]->isVisible());
    EXPECT_FALSE(dlg->rbn[kG1Lo]->isVisible());
    EXPECT_FALSE(dlg->chk600VmitG3Messen->isVisible());
    EXPECT_EQ(dlg->rbn[kG1Hi]->text(), QStringLiteral("G1"));
    EXPECT_TRUE(dlg->btnAbgleichassistent->isVisible());
    EXPECT_EQ(h->instrumente[0]->caption(), QStringLiteral("UH"));
    EXPECT_EQ(verbindung().anodenMessbereichHi, 1);
    // The assistant comes up beside the dialog, not modally.
    QTest::mouseClick(dlg->btnAbgleichassistent, Qt::LeftButton);
    QWidget *assistent = FensterVon(QStringLiteral("TfrmAbgleichassistent"));
    ASSERT_NE(assistent, nullptr);
    EXPECT_TRUE(assistent->isVisible());
    EXPECT_FALSE(assistent->isModal());
    dlg->reject();
    EXPECT_FALSE(assistent->isVisible());
}
