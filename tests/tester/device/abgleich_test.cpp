// The calibration assistant against the simulated tester, the test acting as operator and
// as multimeter (it enters the simulator's true value): the voltage calibration of the
// anode card with its D/A zero and channel offset, the low G2 current range through a
// test resistor, the anode voltage measured by the G3 card, the offset check, the entry
// keys, the points of the current family, the 600 V card's switch-off, the heater
// compensation through manual mode, the settings file and the pictures.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/ton.h"
#include "platform/uhr.h"
#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/abgleich.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/core/protokoll.h"
#include "tester/device/spannungensenden.h"
#include "tests/tester/device/fensteramsimulator.h"
#include "tests/tester/pruefverfahren/programm.h"
#include "common/dbase.h"
#include "common/warten.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "tester/special/TfrmManuell.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QBuffer>
#include <QtGui/private/qguiapplication_p.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <deque>
#include <functional>

using TesterSimulation::Kanalfehler;
using TesterSimulation::Schiene;
using P = AbgleichPunkt;

namespace {

// One raw count of a channel's full scale.
double zaehlung(double skala)
{
    return skala / 4095.0;
}

// What one step showed when it began to wait.
struct Schritt {
    QString valdrix, todo;
    bool bild = false;
    bool eingabe = false;
};

class Abgleich : public FensterAmSimulator {
protected:
    TfrmSpannungenSenden *sd = nullptr;
    TfrmAbgleichassistent *a = nullptr;
    // The operator: one answer per step in order; with none left the step gets "fertig".
    std::deque<std::function<void()>> antworten;
    QList<Schritt> schritte;
    bool beendet = false;

    void SetUp() override
    {
        FensterAmSimulator::SetUp();
        sd = fenster<TfrmSpannungenSenden>("TfrmSpannungenSenden");
        a = fenster<TfrmAbgleichassistent>("TfrmAbgleichassistent");
        ASSERT_NE(a, nullptr);
        QObject::connect(a, &TfrmAbgleichassistent::schrittWartet, a, [this] {
            schritte.append({a->rtfValdrix->toPlainText(), a->rtfToDo->toPlainText(), !a->picToDo->pixmap().isNull(),
                             a->grpInput->isVisible()});
            std::function<void()> antwort = [this] { a->btnOK->click(); };
            if (!antworten.empty()) {
                antwort = antworten.front();
                antworten.pop_front();
            }
            QTimer::singleShot(0, a, antwort);
        });
        QObject::connect(a, &TfrmAbgleichassistent::laufBeendet, a, [this] { beendet = true; });
    }
    // 12-bit cards: anode 0.1 V per step (10 V / 250 V points), G2 likewise, G1 so that
    // the assistant's button shows.
    void karten()
    {
        GeraeteEinstellungen &g = geraet();
        g.karteVersionA = g.karteVersionG2 = g.karteVersionG1 = 9.0;
        for (KartenBereich *b : {&g.bereichA, &g.bereichG2}) {
            *b = KartenBereich{};
            b->aufl = 0.1;
            b->umaxLo = 30.0;
            b->umaxHi = 300.0;
            b->abLo = 10.0;
            b->abHi = 250.0;
            KartenBereichBerechnen(*b);
        }
        g.bereichG1 = KartenBereich{};
        g.bereichG1.aufl = 0.025;
        g.bereichG1.umaxLo = 5.0;
        g.bereichG1.umaxHi = 50.0;
        KartenBereichBerechnen(g.bereichG1);
    }
    void oeffnen()
    {
        geraet().karteVersionG1 = 9.0; // the assistant's button shows with a 12-bit G1 card
        sd->show();
        ASSERT_TRUE(sd->btnAbgleichassistent->isVisible());
        QTest::mouseClick(sd->btnAbgleichassistent, Qt::LeftButton);
        ASSERT_TRUE(a->isVisible());
    }
    // Chooses the item and runs it to its end.
    void laufen(P punkt)
    {
        a->punktKnopf(punkt)->click();
        beendet = false;
        QTest::mouseClick(a->btnStart, Qt::LeftButton);
        ASSERT_TRUE(TestHilfen::warteBis([this] { return beendet; }));
    }
    std::function<void()> weiter()
    {
        return [this] { a->btnWeiter->click(); };
    }
    // The multimeter's reading typed into the entry and confirmed with Enter.
    std::function<void()> eingeben(std::function<double()> wert)
    {
        return [this, wert] {
            a->edtInput->setText(DoubleNachText(wert(), 3));
            QTest::keyClick(a->edtInput, Qt::Key_Return);
        };
    }
    // Waits until the simulator holds the dialog's slider value.
    bool gesendet(Schiene s) const
    {
        return TestHilfen::warteBis(
            [&] {
                return sim.modell().dac16[static_cast<int>(s)] == sd->SchiebePoti->value()
                       && !geraet().spannungSenden.wertGeaendert;
            });
    }
    QStringList kalibrierdaten() const { return TagDateiPython(KalibrierdatenDatei()); }
    static double zahl(const QString &satz) { return satz.mid(2).toDouble(); }
};

} // namespace

TEST_F(Abgleich, AnodenspannungDaNullpunktUndMessoffset)
{
    karten();
    sim.daNullpunkt(Schiene::Anode, 23);
    sim.kanalfehlerSetzen(3, Kanalfehler{-0.80, 1.0, 0.0});
    oeffnen();
    antworten = {
        weiter(), // upper point
        weiter(), // reading
        [this] {  // lower point: "+" until the multimeter shows 10 V
            for (int i = 0; i < 60; ++i) {
                if (!gesendet(Schiene::Anode))
                    break;
                if (std::abs(sim.messwerte().ua - 10.0) < 1e-9)
                    break;
                sd->btnG2AufClick();
            }
            a->btnWeiter->click();
        },
        eingeben([this] {
            EXPECT_TRUE(gesendet(Schiene::Anode));
            return sim.messwerte().ua;
        }),
    };
    laufen(P::A_U);
    ASSERT_GE(schritte.size(), 5);
    EXPECT_EQ(schritte[0].valdrix, QStringLiteral("Uasend: ") + Meldungstext(745));
    EXPECT_EQ(schritte[0].todo, Meldungstext(746) + QStringLiteral(" 250,000 V"));
    EXPECT_EQ(schritte[1].valdrix, QStringLiteral("Uamess: ") + Meldungstext(752));
    EXPECT_EQ(schritte[2].todo, Meldungstext(748) + QStringLiteral(" 10 V"));
    EXPECT_EQ(schritte[3].valdrix, Meldungstext(749) + QStringLiteral("\n") + Meldungstext(754));
    EXPECT_TRUE(schritte[3].eingabe);
    EXPECT_EQ(schritte[4].valdrix, Meldungstext(756));
    EXPECT_EQ(schritte[4].todo, Meldungstext(750));
    // The anode card's D/A offset in the range file, the channel's offset in the
    // calibration data (record 1), both read back by a reader of their own.
    EXPECT_EQ(geraet().bereichA.offsetDA, 23.0);
    EXPECT_EQ(TagDateiPython(BereichseinstellungenDatei())[22 + 10 + 1], QStringLiteral("d 23.0"));
    const QStringList k = kalibrierdaten();
    ASSERT_EQ(k.size(), 27);
    EXPECT_NEAR(zahl(k[0]), 0.80, zaehlung(306.9) + 0.005);
    // The end: idle again, all off, the rail wired for the dialog again.
    EXPECT_TRUE(a->btnStart->isVisible());
    EXPECT_FALSE(a->btnWeiter->isVisible());
    EXPECT_EQ(a->rtfToDo->toPlainText(), Meldungstext(757));
    EXPECT_EQ(a->rtfValdrix->toPlainText(), Meldungstext(785));
    EXPECT_TRUE(a->GroupBox1->isEnabled());
}

TEST_F(Abgleich, G2StromLoUeberPruefwiderstand)
{
    karten();
    sim.kanalfehlerSetzen(12, Kanalfehler{0.030, 1.0, 0.0});
    sim.pruefwiderstand(8, 47000.0);
    oeffnen();
    const std::size_t n = sim.protokoll().size();
    int obenGesendet = -1;
    antworten = {
        [this, &obenGesendet] {
            EXPECT_TRUE(gesendet(Schiene::G2));
            obenGesendet = sim.modell().dac16[3];
            a->btnWeiter->click();
        },
        eingeben([this] {
            EXPECT_TRUE(gesendet(Schiene::G2));
            return sim.messwerte().ig2;
        }),
    };
    laufen(P::G2_Ilo);
    EXPECT_EQ(obenGesendet, 2500); // 250 V on the G2 card
    ASSERT_EQ(schritte.size(), 3);
    EXPECT_EQ(schritte[0].valdrix, Meldungstext(745) + QStringLiteral(": 250V"));
    EXPECT_EQ(schritte[1].valdrix, Meldungstext(747) + QStringLiteral("\n") + Meldungstext(776));
    EXPECT_EQ(schritte[1].todo, Meldungstext(777));
    const QStringList k = kalibrierdaten();
    ASSERT_EQ(k.size(), 27);
    EXPECT_NEAR(zahl(k[7]), -0.030, zaehlung(5.115) + 0.005);
    // All off, pin 1 to ground and the extra pin on the G2 rail before any D/A value.
    const Befehlsfolge p = ab(n);
    const Befehlsfolge wiring = {{63, 0}, {1, 2}, {8, 16}};
    const auto w = std::search(p.begin(), p.end(), wiring.begin(), wiring.end());
    ASSERT_NE(w, p.end());
    const auto g2 = [](const auto &b) { return b.first == 54; };
    EXPECT_EQ(std::find_if(p.begin(), w, g2), w);
    // The upper point, then the lower 20 steps above the card's zero, as 16-bit values.
    const Befehlsfolge punkte = {{50, 2500 / 256}, {54, 2500 % 256}};
    const auto oben = std::search(w, p.end(), punkte.begin(), punkte.end());
    ASSERT_NE(oben, p.end());
    EXPECT_NE(std::find(oben, p.end(), std::pair{54, 20}), p.end());
    EXPECT_EQ(geraet().zusatzPinBelegung.pin, 0);
}

TEST_F(Abgleich, UaMitG3KarteOhneEingabe)
{
    karten();
    geraet().karteVersionG3 = 6.0;
    sim.kanalfehlerSetzen(8, Kanalfehler{1.5, 1.0, 0.0});
    oeffnen();
    antworten = {weiter(), [this] {
                     // The values settled at the lower point.
                     EXPECT_TRUE(gesendet(Schiene::Anode));
                     a->btnWeiter->click();
                 }};
    laufen(P::G3_Ua);
    ASSERT_EQ(schritte.size(), 3);
    EXPECT_FALSE(schritte[1].eingabe);
    EXPECT_EQ(schritte[1].todo, Meldungstext(787));
    const QStringList k = kalibrierdaten();
    ASSERT_EQ(k.size(), 27);
    EXPECT_NEAR(zahl(k[26]), -1.5, zaehlung(306.9) + zaehlung(600.0) + 0.005);
    EXPECT_FALSE(sd->chk600VmitG3Messen->isChecked());
}

TEST_F(Abgleich, OffsetPruefung)
{
    oeffnen();
    const struct {
        P punkt;
        double offset;
        int meldung;
        double gespeichert;
    } faelle[] = {
        {P::A_U, 2.6, 791, 0.0}, {P::A_U, -2.6, 792, 0.0}, {P::A_U, 2.5, 0, 2.5},
        {P::H_Ilo, 24.0, 0, 24.0}, {P::H_Ilo, 25.5, 791, 0.0}, {P::G2_Ilo, -2.51, 792, 0.0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.offset);
        a->punktKnopf(f.punkt)->click();
        const qsizetype vorher = prompter.meldungen().size();
        geraet().abgleichOffset = f.offset;
        a->actCheckOffset();
        EXPECT_EQ(geraet().abgleichOffset, f.gespeichert);
        if (f.meldung == 0) {
            EXPECT_EQ(prompter.meldungen().size(), vorher);
        } else {
            ASSERT_EQ(prompter.meldungen().size(), vorher + 1);
            EXPECT_EQ(prompter.meldungen().last(), Meldungstext(793) + QStringLiteral(" ") + ZahlAllgemein(f.offset) + Meldungstext(f.meldung));
        }
    }
    EXPECT_EQ(AbgleichOffsetBerechnen(10.0, 9.2, 0.25), 1.05);
}

// The G1 and G3 cards are negative rails: the multimeter shows their voltage with its
// minus sign, and the operator types what it shows. An entry whose offset the check refuses
// (the sign not as the meter shows it, a value far off) is reported and leaves the stored
// offset as it was, in memory and in the file.
TEST_F(Abgleich, NegativeSchieneUndAbgelehnteEingabe)
{
    karten();
    GeraeteEinstellungen &g = geraet();
    // The lower points at 5 V (the meter shows -5 V on the negative rails).
    g.bereichG1.abLo = 5.0;
    g.bereichG1.abHi = 40.0;
    KartenBereichBerechnen(g.bereichG1);
    g.karteVersionG3 = 9.0;
    g.bereichG3 = g.bereichG1;
    using K = Kalibrierdaten;
    const struct {
        P punkt;
        int kanal;          // its measuring channel, reading 0.3 V high
        double K::*offset;
        int satz;           // record in "Kalibrierdaten.dat"
        std::function<double(const TesterSimulation::Messwerte &)> anzeige; // what is typed
        double gespeichert; // the offset afterwards
    } faelle[] = {
        {P::G1_U, 5, &K::offsetUg1, 3, [](const auto &w) { return -w.ug1; }, -0.3},
        {P::G1_U, 5, &K::offsetUg1, 3, [](const auto &w) { return w.ug1; }, -0.2},
        {P::G3_U, 8, &K::offsetUg3, 4, [](const auto &w) { return -w.ug3; }, -0.3},
        {P::G3_U, 8, &K::offsetUg3, 4, [](const auto &w) { return w.ug3; }, -0.2},
        {P::A_U, 3, &K::offsetUa, 0, [](const auto &w) { return w.ua + 3.0; }, -0.2},
    };
    oeffnen();
    for (const auto &f : faelle) {
        SCOPED_TRACE(static_cast<int>(f.punkt));
        sim.kanalfehlerSetzen(f.kanal, Kanalfehler{0.3, 1.0, 0.0});
        g.kalibrierung = Kalibrierdaten{};
        g.kalibrierung.*f.offset = -0.2; // a good calibration from before
        ASSERT_TRUE(KalibrierdatenSpeichern(KalibrierdatenDatei()));
        sd->global_KalibrierwerteExecute();
        const qsizetype meldungen = prompter.meldungen().size();
        const bool negativ = f.punkt != P::A_U;
        double getippt = 0.0;
        antworten = {weiter(), weiter(), weiter()};
        if (negativ)
            antworten.push_back(weiter()); // the trimmer step after the D/A offset
        antworten.push_back(eingeben([&] {
            QTest::qWait(50);
            getippt = f.anzeige(sim.messwerte());
            return getippt;
        }));
        laufen(f.punkt);
        if (negativ) // the meter's minus sign, or the sign turned
            EXPECT_NEAR(getippt, f.gespeichert == -0.3 ? -5.0 : 5.0, 0.1);
        // (G3 shows its voltage to 0.1 V)
        EXPECT_NEAR(g.kalibrierung.*f.offset, f.gespeichert, 0.051);
        EXPECT_NEAR(zahl(kalibrierdaten().value(f.satz)), f.gespeichert, 0.051);
        EXPECT_EQ(prompter.meldungen().size(), meldungen + (f.gespeichert == -0.2 ? 1 : 0));
        sim.kanalfehlerSetzen(f.kanal, Kanalfehler{});
    }
}

TEST_F(Abgleich, EingabeTastenUndNullLaesstDieDateiUnveraendert)
{
    karten();
    geraet().kalibrierung.offsetIg2Lo = 0.25;
    KalibrierdatenSpeichern(KalibrierdatenDatei());
    const QByteArray vorher = ordner.lesen(QStringLiteral("Kalibrierdaten.dat"));
    oeffnen();
    QString getippt;
    antworten = {weiter(), [this, &getippt] {
                     // "." is the thousands separator of the German form: it types ",".
                     a->edtInput->clear();
                     QTest::keyClicks(a->edtInput, QStringLiteral("0.5"));
                     getippt = a->edtInput->text();
                     a->edtInput->setText(QStringLiteral("0"));
                     QTest::keyClick(a->edtInput, Qt::Key_Enter); // answers like "weiter"
                 }};
    laufen(P::G2_Ilo);
    EXPECT_EQ(getippt, QStringLiteral("0,5"));
    ASSERT_EQ(schritte.size(), 3);
    EXPECT_EQ(schritte[2].valdrix, Meldungstext(778)); // the closing step follows
    EXPECT_EQ(ordner.lesen(QStringLiteral("Kalibrierdaten.dat")), vorher);
    EXPECT_EQ(geraet().kalibrierung.offsetIg2Lo, 0.25);
}

// The functions the assistant works the dialog with do what the dialog's controls do, and
// the dialog shows what they set: the rail choice (switched only when it changes, unless
// asked), a typed value and its refusal above the maximum, the calibration points, the
// shown voltage, and out of sight and back (a close meanwhile keeps it closed).
TEST_F(Abgleich, SpannungsgeberWieDieBedienung)
{
    karten();
    oeffnen();
    Spannungsgeber &g = sd->lauf();
    const SpannungSendenZustand &z = geraet().spannungSenden;
    std::size_t n = sim.protokoll().size();
    g.schieneWaehlen(kG2, false);
    EXPECT_TRUE(sd->rbn[kG2]->isChecked());
    const Befehlsfolge g2 = {{63, 0}, {1, 2}, {Protokoll::kRelaisG2, 1}, {2, 16}};
    Befehlsfolge p = ab(n);
    EXPECT_NE(std::search(p.begin(), p.end(), g2.begin(), g2.end()), p.end());
    n = sim.protokoll().size();
    g.schieneWaehlen(kG2, false);
    EXPECT_TRUE(ab(n).empty());
    g.schieneWaehlen(kG2, true);
    p = ab(n);
    EXPECT_NE(std::search(p.begin(), p.end(), g2.begin(), g2.end()), p.end());

    g.wertEingeben(QStringLiteral("40"));
    EXPECT_EQ(sd->SchiebePoti->value(), 40);
    EXPECT_EQ(sd->edtAktuellerWert->text(), QStringLiteral("40"));
    EXPECT_TRUE(gesendet(Schiene::G2));
    EXPECT_EQ(g.spannungText(), sd->labAktuelleSpannung->text());
    g.wertEingeben(QString::number(z.daMaximum + 5));
    EXPECT_EQ(sd->SchiebePoti->value(), z.daMaximum);
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_EQ(prompter.meldungen()[0], Meldungstext(437));
    g.abgleichpunktSetzen(true);
    EXPECT_EQ(sd->SchiebePoti->value(), z.abHiDA);
    EXPECT_EQ(g.abgleichpunktText(true), QString::number(z.abHi));
    g.abgleichpunktSetzen(false);
    EXPECT_EQ(sd->SchiebePoti->value(), z.abLoDA);
    EXPECT_EQ(g.abgleichpunktText(false), QString::number(z.abLo));
    g.wertSetzen(0);
    EXPECT_EQ(sd->SchiebePoti->value(), 0);

    g.ausblenden();
    EXPECT_FALSE(sd->isVisible());
    EXPECT_FALSE(sd->Timer1->isActive());
    EXPECT_TRUE(g.einblenden());
    EXPECT_TRUE(sd->isVisible());
    g.taktFortsetzen();
    EXPECT_TRUE(sd->Timer1->isActive());
    g.ausblenden();
    sd->reject();
    EXPECT_FALSE(g.einblenden());
    EXPECT_FALSE(sd->isVisible());
}

TEST_F(Abgleich, PunkteDerStromfamilie)
{
    karten();
    GeraeteEinstellungen &g = geraet();
    g.bereichA.offsetDA = 23.0;
    g.bereichG2.aufl = 35.0 / 212.77; // the lower point of G2 hi lies at 212.77 steps
    oeffnen();
    // A_Ilo: the lower point 20 steps above the anode card's zero.
    int unten = -1;
    antworten = {weiter(), [this, &unten] {
                     EXPECT_TRUE(gesendet(Schiene::Anode));
                     unten = sim.modell().dac16[1];
                     a->btnWeiter->click();
                 }};
    laufen(P::A_Ilo);
    EXPECT_EQ(unten, 43);
    // G2_Ihi: 212.77 goes out as 212; pin 7 on the G2 rail although G2 was chosen already.
    sd->rbn[kG2]->click();
    schritte.clear();
    const std::size_t n = sim.protokoll().size();
    QString text;
    antworten = {weiter(), [this, &unten, &text] {
                     EXPECT_TRUE(gesendet(Schiene::G2));
                     unten = sim.modell().dac16[3];
                     text = sd->edtAktuellerWert->text();
                     a->btnWeiter->click();
                 }};
    laufen(P::G2_Ihi);
    EXPECT_EQ(unten, 212);
    EXPECT_TRUE(text.startsWith(QStringLiteral("212"))) << qPrintable(text);
    const Befehlsfolge p = ab(n);
    const Befehlsfolge wiring = {{63, 0}, {1, 2}, {7, 16}};
    EXPECT_NE(std::search(p.begin(), p.end(), wiring.begin(), wiring.end()), p.end());
    // H_Ihi: the trimmer step only, "weiter" ends it too.
    g.karteVersionH = 9.0;
    g.bereichH.aufl = 0.02;
    g.bereichH.umaxLo = 10.0;
    g.bereichH.umaxHi = 80.0;
    KartenBereichBerechnen(g.bereichH);
    schritte.clear();
    antworten = {weiter(), weiter(), weiter()};
    laufen(P::H_Ihi);
    EXPECT_EQ(schritte.size(), 1);
    EXPECT_EQ(antworten.size(), 2u);
}

TEST_F(Abgleich, OhneAufloesungWirdNichtsGeschaltet)
{
    karten();
    geraet().bereichG2.aufl = 0.0;
    oeffnen();
    ASSERT_TRUE(TestHilfen::warteBis([this] { return !geraet().spannungSenden.wertGeaendert; }));
    const std::size_t n = sim.protokoll().size();
    laufen(P::G2_Ilo);
    EXPECT_TRUE(schritte.isEmpty());
    ASSERT_FALSE(prompter.meldungen().isEmpty());
    EXPECT_EQ(prompter.meldungen().last(), AbgleichBereichFehlt("G2-"));
    EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("Bereichseinstellungen")));
    // Nothing is switched, not even by the end of the run.
    EXPECT_TRUE(ab(n).empty());
    EXPECT_EQ(geraet().zusatzPinBelegung.pin, 0);
    EXPECT_TRUE(a->btnStart->isVisible());
}

TEST_F(Abgleich, V600FertigImErstenSchrittSchaltetDieErhoehungAb)
{
    karten();
    geraet().aErhoehungVorhanden = 300.0;
    oeffnen();
    a->rbnEinzelwiderstaende->click();
    const std::size_t n = sim.protokoll().size();
    QList<double> erhoehung;
    antworten = {[this, &erhoehung] {
        erhoehung.append(verbindung().aktiverErhoehungswert);
        a->btnOK->click();
    }};
    laufen(P::V600);
    ASSERT_EQ(schritte.size(), 1);
    EXPECT_EQ(schritte[0].todo, Meldungstext(769));
    EXPECT_EQ(erhoehung, QList<double>{300.0});
    // The raise on, then off again after "fertig", each with the anode relay around it
    // (the dialog's own D/A sends may fall between them).
    const Befehlsfolge p = ab(n);
    const Befehlsfolge folge = {{17, 0}, {40, 1}, {17, 1}, {17, 0}, {40, 0}, {17, 1}};
    auto it = p.begin();
    for (const auto &b : folge) {
        it = std::find(it, p.end(), b);
        ASSERT_NE(it, p.end()) << b.first << "," << b.second;
        ++it;
    }
    EXPECT_EQ(verbindung().aktiverErhoehungswert, 0.0);
}

TEST_F(Abgleich, SchliessenDesSpannungsdialogsBeendetDenWartendenSchritt)
{
    karten();
    oeffnen();
    QList<int> ergebnisse;
    QObject::connect(a, &TfrmAbgleichassistent::schrittBeendet, a, [&ergebnisse](int e) { ergebnisse.append(e); });
    antworten = {[this] { sd->reject(); }};
    const std::size_t n = sim.protokoll().size();
    laufen(P::FestHilfstrafo);
    EXPECT_EQ(ergebnisse, QList<int>{3});
    EXPECT_EQ(schritte.size(), 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(sd->isVisible());
    EXPECT_EQ(ab(n).back(), (std::pair{63, 0}));
}

TEST_F(Abgleich, HeizkarteSacktUnterLastAb)
{
    // The test resistor from pin 1 to pin 2 (the dialog's rail pin) on the heater card with
    // its internal resistance: the socket voltage sags, the current channel sees U / R.
    sim.pruefwiderstand(2, 3.3);
    sim.heizkarteInnenwiderstand(0.5);
    oeffnen();
    sd->rbn[kHeizungLo]->click();
    sd->SchiebePoti->setValue(132); // 6.6 V
    ASSERT_TRUE(TestHilfen::warteBis([this] { return sim.modell().dac8[0] == 132; }));
    const double last = 1.0 / (1.0 / sim.roehre().heizwiderstandOhm + 1.0 / 3.3);
    const double u = 132 * 12.75 / 255.0;
    const TesterSimulation::Messwerte w = sim.messwerte();
    EXPECT_NEAR(w.uh, u * last / (last + 0.5), 1e-9);
    EXPECT_NEAR(w.ih, u / (last + 0.5) * 1000.0, 1e-6);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return std::abs(verbindung().uh - w.uh) < zaehlung(12.7875) + 0.01; }));
}

TEST_F(Abgleich, AlarmBeendetDenSchritt)
{
    karten();
    oeffnen();
    QList<int> ergebnisse;
    QObject::connect(a, &TfrmAbgleichassistent::schrittBeendet, a, [&ergebnisse](int e) { ergebnisse.append(e); });
    // Over-current while the operator turns a trimmer: the step ends as on "fertig".
    antworten = {weiter(), [] { verbindungIntern().abbruchcode = -3; }};
    const std::size_t n = sim.protokoll().size();
    laufen(P::A_U);
    EXPECT_EQ(ergebnisse, (QList<int>{1, 2}));
    EXPECT_TRUE(a->btnStart->isVisible());
    const Befehlsfolge p = ab(n);
    EXPECT_NE(std::find(p.rbegin(), p.rend(), std::pair{63, 0}), p.rend());
}

// The tester's reports while the operator turns a trimmer in a step: the voltage sending
// dialog's run, which sends what the steps set, ends by its stop rule, and so does the
// step (as on "fertig"): the run goes no further and ends with the all-off.
TEST_F(Abgleich, MeldungDesTestersBeendetMitDemDialogDenSchritt)
{
    struct Fall {
        const char *name;
        std::function<void()> melden;
    };
    const QList<Fall> faelle = {
        {"over-current", [this] { sim.statuscode(5); }},
        {"restart", [this] { sim.neustart(); }},
    };
    for (const Fall &f : faelle) {
        karten();
        oeffnen();
        QList<int> ergebnisse;
        QObject kontext;
        QObject::connect(a, &TfrmAbgleichassistent::schrittBeendet, &kontext, [&ergebnisse](int e) { ergebnisse.append(e); });
        schritte.clear();
        antworten = {weiter(), f.melden};
        const std::size_t n = sim.protokoll().size();
        laufen(P::A_U);
        EXPECT_EQ(ergebnisse, (QList<int>{1, 2})) << f.name;
        EXPECT_EQ(schritte.size(), 2) << f.name;
        EXPECT_FALSE(sd->wache().laeuft()) << f.name;
        const Befehlsfolge p = ab(n);
        EXPECT_NE(std::find(p.rbegin(), p.rend(), std::pair{63, 0}), p.rend()) << f.name;
        sd->reject();
        a->hide();
        verbindungIntern().abbruchcode = 0;
        QCoreApplication::processEvents();
    }
}

TEST_F(Abgleich, StartImTaktDesSpannungsdialogsBeginntErstDanach)
{
    // The operator presses start while the voltage sending dialog's tick waits for the
    // echo of its send (its wait lets the click through, and the start's timer comes due
    // in it): the run begins after that tick, so the dialog's ticks send what the steps
    // set (the anode's upper calibration point).
    karten();
    oeffnen();
    ASSERT_TRUE(TestHilfen::warteBis([] { return !geraet().spannungSenden.wertGeaendert; }));
    a->punktKnopf(P::A_U)->click();
    beendet = false;
    bool imTakt = false, obenGesendet = false;
    auto *t = new QTimer(a);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, a, [&, t] {
        if (!sd->wache().imTakt())
            return;
        t->stop();
        imTakt = true;
        QTest::mouseClick(a->btnStart, Qt::LeftButton);
        // The tick's send waits on (an echo resent), letting messages through at the
        // click's loop level as the link's waits do, while the start's timer comes due.
        const double bis = Uhr::jetztMs() + 400.0;
        while (Uhr::jetztMs() < bis)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    });
    t->start();
    sd->SchiebePoti->setValue(sd->SchiebePoti->value() + 40);
    antworten = {[&] {
        // Bounded by the dialog's ticks (300 ms each): 20 of them.
        for (int i = 0; i < 120 && !obenGesendet; ++i) {
            obenGesendet = sim.modell().dac16[static_cast<int>(Schiene::Anode)] == sd->SchiebePoti->value()
                           && !geraet().spannungSenden.wertGeaendert;
            WartenMs(50);
        }
        a->btnOK->click();
    }};
    ASSERT_TRUE(TestHilfen::warteBis([this] { return beendet; }));
    EXPECT_TRUE(imTakt);
    EXPECT_TRUE(obenGesendet);
}

TEST_F(Abgleich, AssistentNimmtKlicksNebenDemModalenDialog)
{
    // The voltage sending dialog runs modally (as from the service hub); the assistant it
    // opens is not blocked by it.
    bool geprueft = false, blockiert = true;
    auto *t = new QTimer(sd);
    t->setInterval(1);
    // Once the dialog's activation is done (its button shows), from its modal loop.
    QObject::connect(t, &QTimer::timeout, sd, [&, t] {
        if (!sd->isModal() || !sd->btnAbgleichassistent->isVisible())
            return;
        t->stop();
        QTest::mouseClick(sd->btnAbgleichassistent, Qt::LeftButton);
        blockiert = QGuiApplicationPrivate::instance()->isWindowBlocked(a->windowHandle());
        geprueft = true;
        sd->reject();
    });
    QTimer::singleShot(0, sd, [&, t] {
        geraet().karteVersionG1 = 9.0;
        t->start();
        sd->exec();
    });
    ASSERT_TRUE(TestHilfen::warteBis([&] { return geprueft && !sd->isVisible(); }));
    EXPECT_FALSE(blockiert);
}

TEST_F(Abgleich, DatensicherungZeigtDenPresetDialog)
{
    oeffnen();
    sd->SchiebePoti->setValue(40);
    QString todo;
    int schieber = -1;
    auto *t = new QTimer(a);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, a, [&, t] {
        if (auto *d = qobject_cast<TfrmValdrix_EinstellungenSichern *>(QApplication::activeModalWidget())) {
            t->stop();
            todo = a->rtfToDo->toPlainText();
            schieber = sd->SchiebePoti->value();
            d->reject();
        }
    });
    t->start();
    laufen(P::Datensicherung);
    EXPECT_EQ(todo, Meldungstext(784));
    EXPECT_EQ(schieber, 0);
    EXPECT_TRUE(schritte.isEmpty()); // no step wait: the dialog's end ends the run
}

TEST_F(Abgleich, EinstellungsdateiUndSoundwahl)
{
    oeffnen();
    EXPECT_TRUE(a->rbnAbgleichbox->isChecked());
    // Ticking "Sound ein" by hand opens the file dialog.
    prompter.texte = {QStringLiteral("/tmp/ende.wav")};
    QTest::mouseClick(a->chkSound, Qt::LeftButton);
    ASSERT_EQ(prompter.protokoll.size(), 1);
    EXPECT_EQ(prompter.protokoll[0].art, QStringLiteral("oeffnen"));
    EXPECT_EQ(geraet().abgleichSoundDatei, QStringLiteral("/tmp/ende.wav"));
    a->rbnEinzelwiderstaende->click();
    a->close();
    // Three whole numbers and the sound file.
    EXPECT_EQ(TagDateiPython(AbgleichDatei()),
              (QStringList{QStringLiteral("i 1"), QStringLiteral("i 0"), QStringLiteral("i 1"), QStringLiteral("S /tmp/ende.wav")}));
    // The next first activation reloads them without opening the dialog.
    a->rbnAbgleichbox->setChecked(true);
    a->chkSound->blockSignals(true);
    a->chkSound->setChecked(false);
    a->chkSound->blockSignals(false);
    geraet().abgleichSoundDatei.clear();
    QTest::mouseClick(sd->btnAbgleichassistent, Qt::LeftButton);
    EXPECT_TRUE(a->rbnEinzelwiderstaende->isChecked());
    EXPECT_TRUE(a->chkSound->isChecked());
    EXPECT_EQ(geraet().abgleichSoundDatei, QStringLiteral("/tmp/ende.wav"));
    EXPECT_EQ(prompter.protokoll.size(), 1);
    // The end of a run plays the sound.
    QStringList gespielt;
    Ton::abspielLauscherSetzen([&gespielt](const QString &d) { gespielt.append(d); });
    antworten = {};
    laufen(P::Widerstaende);
    Ton::abspielLauscherSetzen({});
    EXPECT_EQ(gespielt, QStringList{QStringLiteral("/tmp/ende.wav")});
}

TEST_F(Abgleich, BilderUndStromBeschriftungen)
{
    QDir(ordner.pfad()).mkdir(QStringLiteral("pictures"));
    QImage bild(800, 600, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("pictures/abgleichbox_start.jpg"))));
    ASSERT_TRUE(bild.save(ordner.datei(QStringLiteral("pictures/F_12_9.jpg"))));
    oeffnen();
    // The overview of the first item with the calibration box; shrunk to fit.
    ASSERT_FALSE(a->picToDo->pixmap().isNull());
    EXPECT_LE(a->picToDo->pixmap().width(), a->picToDo->width());
    EXPECT_EQ(a->punktKnopf(P::G2_Ilo)->text(), QStringLiteral("Strom 5 mA"));
    EXPECT_EQ(a->punktKnopf(P::H_Ihi)->text(), QStringLiteral("Strom 4092 mA"));
    // A missing picture leaves the panel empty, without a message.
    a->punktKnopf(P::A_U)->click();
    EXPECT_TRUE(a->picToDo->pixmap().isNull());
    antworten = {weiter(), weiter()};
    laufen(P::FestHilfstrafo);
    ASSERT_EQ(schritte.size(), 3);
    EXPECT_FALSE(schritte[0].bild);
    EXPECT_TRUE(schritte[1].bild);
    EXPECT_EQ(schritte[1].valdrix, Meldungstext(759));
    EXPECT_EQ(schritte[1].todo, Meldungstext(760));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST(AbgleichDatei, LeserNimmtJedeWahlFuerSich)
{
    const struct {
        QByteArray bytes;
        bool einzeln, box, sound;
    } faelle[] = {
        {QByteArray(), false, false, false},
        {QByteArray::fromHex("690400000001000000"), true, false, false},
        {QByteArray::fromHex("69040000000000000069040000000100000069040000000700000053020000006162"), false, true, true},
    };
    for (const auto &f : faelle) {
        QByteArray b = f.bytes;
        QBuffer puffer(&b);
        puffer.open(QIODevice::ReadOnly);
        AbgleichEinstellungen e;
        AbgleichEinstellungenLesen(puffer, e);
        EXPECT_EQ(e.einzelwiderstaende, f.einzeln);
        EXPECT_EQ(e.abgleichbox, f.box);
        EXPECT_EQ(e.sound, f.sound);
    }
}

namespace {

// The heater compensation: the whole program with its sample tube table, EF80 loaded.
class Kompensation : public ProgrammAmSimulator {
protected:
    TfrmSpannungenSenden *sd = nullptr;
    TfrmAbgleichassistent *a = nullptr;
    TfrmManuell *m = nullptr;
    bool beendet = false;
    std::function<void()> antwort;

    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        geraet().karteVersionG1 = 9.0;
        geraet().bereichG1.aufl = 0.025;
        einsetzen(QStringLiteral("EF80"));
        sd = qobject_cast<TfrmSpannungenSenden *>(FensterVon(QStringLiteral("TfrmSpannungenSenden")));
        a = qobject_cast<TfrmAbgleichassistent *>(FensterVon(QStringLiteral("TfrmAbgleichassistent")));
        m = qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
        ASSERT_TRUE(sd && a && m);
        QObject::connect(a, &TfrmAbgleichassistent::schrittWartet, a, [this] {
            QTimer::singleShot(0, a, antwort ? antwort : [this] { a->btnOK->click(); });
        });
        QObject::connect(a, &TfrmAbgleichassistent::laufBeendet, a, [this] { beendet = true; });
        sd->show();
        QTest::mouseClick(sd->btnAbgleichassistent, Qt::LeftButton);
        ASSERT_TRUE(a->isVisible());
        ASSERT_TRUE(TestHilfen::warteBis([] { return !geraet().spannungSenden.wertGeaendert; }));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        ProgrammAmSimulator::TearDown();
    }
    QString roehrenname() const { return h->findChild<QLabel *>(QStringLiteral("labRName"))->text(); }
    void laufen()
    {
        a->punktKnopf(P::H_kal)->click();
        QTest::mouseClick(a->btnStart, Qt::LeftButton);
        ASSERT_TRUE(TestHilfen::warteBis([this] { return beendet; }));
    }
};

} // namespace

TEST_F(Kompensation, UeberHandbetriebUndZurueck)
{
    ASSERT_EQ(roehrenname(), QStringLiteral("EF80"));
    const std::size_t n = sim.protokoll().size();
    struct {
        bool manuell = false, dialog = true, ueberspannung = true, softstart = true;
        QString roehre, todo;
    } waehrend;
    antwort = [&] {
        waehrend.manuell = m->isVisible();
        waehrend.dialog = sd->isVisible();
        waehrend.ueberspannung = m->chkUeberspannungerkennen->isChecked();
        waehrend.softstart = m->chkSoftstart->isChecked();
        waehrend.roehre = roehrenname();
        waehrend.todo = a->rtfToDo->toPlainText();
        a->btnWeiter->click();
    };
    laufen();
    EXPECT_TRUE(waehrend.manuell);
    EXPECT_FALSE(waehrend.dialog);
    EXPECT_FALSE(waehrend.ueberspannung);
    EXPECT_FALSE(waehrend.softstart);
    EXPECT_EQ(waehrend.roehre, QStringLiteral("H card compensation"));
    EXPECT_EQ(waehrend.todo, Meldungstext(869) + QStringLiteral(" ") + Meldungstext(783));
    // Manual mode's start (its output relays in their order) is in the tester's log.
    const Befehlsfolge p = BefehleAb(sim, n);
    const Befehlsfolge relais = {{16, 1}, {17, 1}, {18, 1}};
    EXPECT_NE(std::search(p.begin(), p.end(), relais.begin(), relais.end()), p.end());
    // Restored: the tube, the dialog with its timer, the overvoltage detection.
    EXPECT_EQ(roehrenname(), QStringLiteral("EF80"));
    EXPECT_TRUE(sd->isVisible());
    EXPECT_TRUE(sd->Timer1->isActive());
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->chkUeberspannungerkennen->isChecked());
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << qPrintable(prompter.meldungen().join(QLatin1Char('\n')));
}

// The steps name the load between pins 1 and 2: while the operator trims, pin 1 is on
// ground and pin 2 on the heater rail, so the 3,3-Ohm load draws its current (the
// record's own system type wires no pin).
TEST_F(Kompensation, HeizungLiegtAnDenStiftenDerSchritte)
{
    sim.pruefwiderstand(2, 3.3);
    int pin1 = -1, pin2 = -1;
    double uh = 0.0, ih = 0.0;
    antwort = [&] {
        ASSERT_TRUE(TestHilfen::warteBis([&] { return sim.messwerte().uh > 5.0; }));
        const TesterSimulation::Modell m = sim.modell();
        pin1 = m.pins[0];
        pin2 = m.pins[1];
        const TesterSimulation::Messwerte w = sim.messwerte();
        uh = w.uh;
        ih = w.ih;
        a->btnWeiter->click();
    };
    laufen();
    EXPECT_EQ(pin1, Protokoll::kSchieneMasse);
    EXPECT_EQ(pin2, Protokoll::kSchieneHeizung);
    EXPECT_NEAR(ih, uh / 3.3 * 1000.0, 20.0);
    EXPECT_GT(ih, 1500.0);
    // Restored and switched off at the end.
    EXPECT_EQ(roehrenname(), QStringLiteral("EF80"));
    EXPECT_EQ(sim.messwerte().uh, 0.0);
}

TEST_F(Kompensation, OhneDatensatzMeldungUndKeinBefehl)
{
    // The record renamed in the program folder's tube table.
    QDir::setCurrent(ordner.pfad());
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    bool umbenannt = false;
    for (quint32 i = 0; i < dbase().inst1.anzahl && !umbenannt; ++i) {
        dbase_read(i);
        if (dbase_feldtext(0) == QLatin1String("H card compensation")) {
            dbase_trText(0, QStringLiteral("H card compensation alt"));
            dbase_write(i);
            umbenannt = true;
        }
    }
    dbase_close();
    ASSERT_TRUE(umbenannt);
    const std::size_t n = sim.protokoll().size();
    laufen();
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen()[0].contains(QStringLiteral("H card compensation")));
    EXPECT_TRUE(BefehleAb(sim, n).empty());
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(sd->isVisible());
    EXPECT_TRUE(sd->Timer1->isActive());
    EXPECT_EQ(roehrenname(), QStringLiteral("EF80"));
}
