// The pin-relay board test against the simulated tester: the manual matrix (one rail per
// pin), the self test with its continuity readings, cells and log lines, a stuck relay, Esc
// between two pins, a missing heater voltage, and the hidden test-card group.
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/tester/device/fensteramsimulator.h"

#include "platform/gridwidget.h"
#include "tester/device/TfrmPinRelais.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/schaltzustand.h"
#include "tools/tester-sim/testersim.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

using TesterSimulation::Befehl;
using TesterSimulation::Klemmen;
using TesterSimulation::Schiene;
using TesterSimulation::Simulator;

namespace {

using Folge = Befehlsfolge;

class PinRelais : public ProgrammMitRoehre {
protected:
    Simulator sim{SchnellerStrom()};
    TfrmPinRelais *dlg = nullptr;

    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        HeizkarteWieSimulator();
        h->beenden = [] {};
        dlg = qobject_cast<TfrmPinRelais *>(FensterVon(QStringLiteral("TfrmPinRelais")));
        ASSERT_NE(dlg, nullptr);
        // "Fassungsbox oder Röhre entfernen."
        SockelLeeren(sim);
        ASSERT_TRUE(sim.starten());
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        uhr = std::make_unique<TestHilfen::SchnelleUhr>(20.0);
    }
    void TearDown() override
    {
        if (dlg && dlg->isVisible())
            dlg->reject();
        ProgrammMitRoehre::TearDown();
        sim.stoppen();
    }
    Folge ab(std::size_t n) const { return BefehleAb(sim, n); }
    QCheckBox *relais(int pin, int spalte) const { return qobject_cast<QCheckBox *>(dlg->grdRelais->cellWidget(pin, spalte)); }
    // A click on the box of a rail cell.
    void klicken(int pin, int spalte)
    {
        QCheckBox *b = relais(pin, spalte);
        QStyleOptionButton o;
        o.initFrom(b);
        const QRect feld = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, b);
        QTest::mouseClick(b, Qt::LeftButton, {}, feld.center());
    }
    QStringList protokollZeilen() const { return dlg->memSelbsttest->toPlainText().split(QLatin1Char('\n')); }
    // Runs the self test; every cell's text afterwards (pin rows, rail columns).
    void selbsttest()
    {
        dlg->show();
        QTest::mouseClick(dlg->btnSelbsttestRelais, Qt::LeftButton);
    }
    QString ergebnis(int pin, int spalte) const { return dlg->grdRelaisAutotest->cell(spalte, pin); }
};

} // namespace

TEST_F(PinRelais, ManuelleMatrixEineSchieneProStift)
{
    dlg->show();
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->tabManuell);
    EXPECT_TRUE(dlg->PageControl1->isTabVisible(1));
    EXPECT_EQ(dlg->grdRelais->cell(0, 3), QStringLiteral("Stift  3"));
    EXPECT_EQ(dlg->grdRelais->cell(6, 0), QStringLiteral("A    - S2"));
    EXPECT_EQ(dlg->grdRelais->cell(6, 3), QStringLiteral("N"));
    const std::size_t n = sim.protokoll().size();
    klicken(3, 6);
    EXPECT_TRUE(dlg->relaisAn(6, 3));
    // A second rail in the row takes the place of the first.
    klicken(3, 5);
    EXPECT_FALSE(dlg->relaisAn(6, 3));
    EXPECT_FALSE(relais(3, 6)->isChecked());
    EXPECT_TRUE(dlg->relaisAn(5, 3));
    klicken(3, 5);
    EXPECT_EQ(ab(n), (Folge{{3, 32}, {3, 16}, {3, 0}}));
    EXPECT_EQ(sim.modell().pins[2], 0);
    dlg->reject();
    EXPECT_EQ(ab(n).back(), (std::pair{63, 0}));
}

TEST_F(PinRelais, SelbsttestAllesInOrdnung)
{
    const double uhVorher = roehre().uh;
    const std::size_t n = sim.protokoll().size();
    const int resends = verbindung().wiederholungenGesamt;
    selbsttest();
    const Folge p = OhneWiederholungen(ab(n), verbindung().wiederholungenGesamt - resends);
    // Opening: all off; then the continuity tester checks itself on pin 1.
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(Folge(p.begin(), p.begin() + 5), (Folge{{63, 0}, {21, 1}, {1, 48}, {21, 0}, {21, 1}}));
    for (int pin = 1; pin <= 10; ++pin)
        for (int spalte = 1; spalte <= 6; ++spalte) {
            EXPECT_EQ(ergebnis(pin, spalte), QStringLiteral("o.k.")) << pin << " " << spalte;
            EXPECT_EQ(dlg->grdRelaisAutotest->cellColor(spalte, pin), QColor(0, 255, 0));
        }
    const QStringList z = protokollZeilen();
    EXPECT_EQ(z.first(), QStringLiteral("Durchgangsprüfer ein = o.k."));
    EXPECT_EQ(z[1], QStringLiteral("Durchgangsprüfer aus = o.k."));
    EXPECT_EQ(z[2], QStringLiteral("Karte 1, Relais A(6),ein = o.k."));
    EXPECT_EQ(z[3], QStringLiteral("Karte 1, Relais A(6),Relais aus = o.k."));
    EXPECT_TRUE(z.contains(QStringLiteral("Heizspannung einschalten 5V")));
    EXPECT_TRUE(z.contains(QStringLiteral("Karte 10, Relais H(4),Relais aus = o.k.")));
    EXPECT_EQ(z.last(), QStringLiteral("fertig ... Programm wird beendet"));
    EXPECT_FALSE(z.join(QLatin1Char('\n')).contains(QStringLiteral("Fehler")));
    // Pin 1's first check, the heater switched on at 5 V for the heater relays; the end
    // switches off and puts the nominal heater voltage back.
    const Folge erstePruefung = {{21, 1}, {1, 48}, {1, 16}, {63, 0}};
    EXPECT_NE(std::search(p.begin(), p.end(), erstePruefung.begin(), erstePruefung.end()), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), std::pair{55, 250}), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), std::pair{10, 40}), p.end());
    EXPECT_EQ(p.back(), (std::pair{63, 0}));
    EXPECT_EQ(roehre().uh, uhVorher);
    EXPECT_EQ(schaltung().softstartUnterdrueckt, 0);
    EXPECT_EQ(roehre().stapelLauf, 0);
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->tabAutomatisch);
}

TEST_F(PinRelais, KlemmendesAnodenrelaisAnStift4)
{
    sim.pinRelaisKlemmt(4, 32, Klemmen::Offen);
    selbsttest();
    EXPECT_EQ(ergebnis(4, 6), QStringLiteral("?"));
    EXPECT_EQ(dlg->grdRelaisAutotest->cellColor(6, 4), QColor(Qt::red));
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("Karte 4, Relais A(6),ein = Fehler")));
    for (int pin : {1, 2, 3, 5, 6, 7, 8, 9, 10})
        for (int spalte = 1; spalte <= 6; ++spalte)
            EXPECT_EQ(ergebnis(pin, spalte), QStringLiteral("o.k.")) << pin << " " << spalte;
}

TEST_F(PinRelais, EscNachStift3GehtGeradeZumEnde)
{
    const double uhVorher = roehre().uh;
    std::size_t beiEsc = 0;
    QTimer waechter;
    waechter.setInterval(1);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        // Pressed while pin 3's last check waits for its second reading.
        if (dlg->memSelbsttest->toPlainText().contains(QStringLiteral("Karte 3, Relais Ground(2),ein = o.k."))) {
            waechter.stop();
            beiEsc = sim.protokoll().size();
            QTest::keyClick(dlg->grdRelaisAutotest, Qt::Key_Escape);
        }
    });
    waechter.start();
    selbsttest();
    ASSERT_GT(beiEsc, 0u);
    EXPECT_TRUE(dlg->SelbsttestAbbruch);
    EXPECT_TRUE(dlg->isVisible()); // Esc does not close the window
    const Folge danach = ab(beiEsc);
    ASSERT_FALSE(danach.empty());
    for (const auto &[befehl, wert] : danach) {
        EXPECT_TRUE(befehl != 16 && befehl != 22 && befehl != 11 && befehl != 55) << befehl << " " << wert;
        EXPECT_NE(befehl, 4);
    }
    EXPECT_EQ(danach.back(), (std::pair{63, 0}));
    EXPECT_EQ(ergebnis(3, 2), QStringLiteral("o.k."));
    EXPECT_EQ(ergebnis(4, 6), QString());
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("Karte 3, Relais Ground(2),Relais aus = o.k.")));
    EXPECT_EQ(protokollZeilen().last(), QStringLiteral("fertig ... Programm wird beendet"));
    EXPECT_EQ(roehre().uh, uhVorher);
}

// The tester's over-current report in the relay phase or in the heater phase (the heater
// at 5 V on a pin): the test switches nothing on after the report's all-off, and the
// window and the log name the report.
TEST_F(PinRelais, UeberstromBeendetDenSelbsttest)
{
    const struct {
        const char *phase;
        const char *zeile; // the report comes once the window shows this line
    } faelle[] = {
        {"relay phase", "Karte 2, Relais A(6),ein = o.k."},
        {"heater phase", "Heizspannung einschalten 5V"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.phase);
        h->memMeldungen->clear();
        MeldungImLauf meldung(sim, 5, [&](const std::vector<Befehl> &) {
            return dlg->memSelbsttest->toPlainText().contains(QString::fromUtf8(f.zeile));
        });
        selbsttest();
        ASSERT_TRUE(meldung.gemeldet);
        EXPECT_GE(meldung.einschaltungenBisAllesAus(), 0);
        EXPECT_LE(meldung.einschaltungenBisAllesAus(), 1);
        EXPECT_EQ(meldung.nachAllesAus(), "");
        const TesterSimulation::Modell m = sim.modell();
        EXPECT_EQ(m.uh, 0.0);
        for (int pin = 0; pin < 10; ++pin)
            EXPECT_EQ(m.pins[pin], 0) << pin + 1;
        EXPECT_TRUE(protokollZeilen().contains(Meldungstext(128))) << dlg->memSelbsttest->toPlainText().toStdString();
        EXPECT_TRUE(h->memMeldungen->toPlainText().contains(Meldungstext(128)));
        EXPECT_EQ(protokollZeilen().last(), QStringLiteral("fertig ... Programm wird beendet"));
    }
}

TEST_F(PinRelais, OhneHeizspannungKeineHeizrelais)
{
    // The heater card's output never rises.
    sim.daNullpunkt(Schiene::Heizung, 4095);
    const std::size_t n = sim.protokoll().size();
    selbsttest();
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("keine Heizspannung vorhanden, Abbruch, bitte Heizkarte prüfen")));
    const Folge p = ab(n);
    for (int pin = 1; pin <= 10; ++pin)
        EXPECT_EQ(std::find(p.begin(), p.end(), std::pair{pin, 40}), p.end()) << pin;
    EXPECT_EQ(ergebnis(1, 4), QString());
    EXPECT_EQ(p.back(), (std::pair{63, 0}));
}

TEST_F(PinRelais, DurchgangspruefeFehltUndAutomatischeSeiteNachKarte)
{
    // An 8-bit heater card: no automatic tab.
    geraet().karteVersionH = 8.0;
    dlg->show();
    EXPECT_FALSE(dlg->PageControl1->isTabVisible(1));
    dlg->reject();
    // A continuity tester that never answers: the first check fails and everything ends.
    sim.pinRelaisKlemmt(1, 48, Klemmen::Offen);
    geraet().karteVersionH = 9.0;
    const std::size_t n = sim.protokoll().size();
    selbsttest();
    EXPECT_EQ(protokollZeilen(), QStringList{QStringLiteral("Durchgangsprüfer/ Relais1/A/G2ein = Fehler")});
    EXPECT_EQ(ab(n), (Folge{{63, 0}, {21, 1}, {1, 48}, {63, 0}}));
}

TEST_F(PinRelais, TestkarteNurMitGueltigerKarteUndWert)
{
    dlg->show();
    EXPECT_FALSE(dlg->grpTestkarte->isVisible());
    QTest::keyClick(dlg->grdRelais, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dlg->grpTestkarte->isVisible());
    EXPECT_EQ(dlg->edtKarte->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg->edtWert->text(), QStringLiteral("255"));
    auto *senden = dlg->findChild<QPushButton *>(QStringLiteral("btnWertSenden"));
    auto *null = dlg->findChild<QPushButton *>(QStringLiteral("btnNull"));
    const std::size_t n = sim.protokoll().size();
    const struct {
        const char *karte;
        const char *wert;
        const char *meldung;
    } falsch[] = {
        {"11", "255", "Karte: '11' - nur Karten 1 bis 10"},
        {"0", "1", "Karte: '0' - nur Karten 1 bis 10"},
        {"63", "0", "Karte: '63' - nur Karten 1 bis 10"},
        {"x", "1", "Karte: 'x' ist kein gültiger Integerwert"},
        {"2", "256", "Wert: '256' - nur Werte 0 bis 255"},
        {"2", "-1", "Wert: '-1' - nur Werte 0 bis 255"},
        {"2", "", "Wert: '' ist kein gültiger Integerwert"},
    };
    for (const auto &f : falsch) {
        SCOPED_TRACE(f.meldung);
        dlg->edtKarte->setText(QString::fromLatin1(f.karte));
        dlg->edtWert->setText(QString::fromLatin1(f.wert));
        prompter.protokoll.clear();
        QTest::mouseClick(senden, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen(), QStringList{QString::fromUtf8(f.meldung)});
    }
    dlg->edtKarte->setText(QStringLiteral("63"));
    prompter.protokoll.clear();
    QTest::mouseClick(null, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(ab(n).empty());
    dlg->edtKarte->setText(QStringLiteral("10"));
    dlg->edtWert->setText(QStringLiteral("255"));
    QTest::mouseClick(senden, Qt::LeftButton);
    QTest::mouseClick(null, Qt::LeftButton);
    EXPECT_EQ(ab(n), (Folge{{10, 255}, {10, 0}}));
}

TEST_F(PinRelais, AlleKartenDurchschalten)
{
    dlg->show();
    dlg->FormKeyPress(QChar(19));
    const std::size_t n = sim.protokoll().size();
    const int wiederholt = verbindung().wiederholungenGesamt;
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnDurchschalten")), Qt::LeftButton);
    Folge erwartet;
    for (int bit = 0; bit < 6; ++bit)
        for (int pin = 1; pin <= 10; ++pin)
            erwartet.emplace_back(pin, 1 << bit);
    erwartet.emplace_back(63, 0);
    // Sixty-one commands in a row: on a loaded machine some echo comes late and the link
    // writes the frame again; those resends are no commands of the window.
    EXPECT_EQ(OhneWiederholungen(ab(n), verbindung().wiederholungenGesamt - wiederholt), erwartet);
}
