// Tabs 4 to 6 of the identification wizard: the heater checks on the sample table, manual
// mode for the heater data, and the cathode and electrode searches against the simulated
// tester's emission model (EF80, ECC83, 300B built from their sample records).
#include "common/dbase.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/stringgrid.h"
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/identifizierung/elektroden.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/spezialzustand.h"
#include "tests/tester/pruefverfahren/programm.h"
#include "tests/support/testhilfen.h"
#include "tester/core/verbindung_intern.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Identifizierung;
using TesterSimulation::Befehl;

namespace {

// Row 0 counts like the others and blank rows are left out, so the size of the result can be
// compared with the count the wizard shows in labAnzahl.
QStringList namen(const StringGrid &g)
{
    QStringList n;
    for (int r = 0; r < g.rowCount(); ++r)
        if (!g.cell(kName, r).isEmpty())
            n.append(g.cell(kName, r));
    return n;
}

// Rewrites one field of the first record whose field 0, trimmed, equals the name. A name that
// matches no record changes nothing and raises no failure, so a misspelt name only shows up in the
// later expectations.
void feldAendern(const QString &name, int feld, const QString &wert)
{
    // The ASSERT leaves only this helper, and the caller runs on. Called from SetUp, the fatal
    // failure still keeps the test body from starting.
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    for (quint32 n = 0; n < dbase().inst1.anzahl; ++n)
        if (dbase_read(n) == 1 && dbase_feldtext(0).trimmed() == name) {
            // The record was read just before, so the write to the same number n puts it back with
            // this one field changed. The break leaves later records of the same name alone.
            dbase_trText(feld, wert);
            dbase_write(n);
            break;
        }
    dbase_close();
}

// The pin commands (1..10) and the all-off of a command log, in order.
std::vector<Befehl> stiftbefehle(const std::vector<Befehl> &log)
{
    std::vector<Befehl> b;
    // Other commands, such as the 22 of the heater switch-on, drop out here, so a comparison
    // judges the order of the pin steps alone.
    for (const Befehl &x : log)
        if ((x.befehl >= 1 && x.befehl <= 10) || x.befehl == 63)
            b.push_back(x);
    return b;
}

// A grid column as its ten pins would read, from the filled pins.
QString reihe(std::initializer_list<std::pair<int, const char *>> belegt)
{
    // Ten empty entries joined by nine bars: {{1, "K"}, {4, "F1"}} becomes "K|||F1||||||". Pins
    // count from 1 and the list from 0, hence pin - 1; a pin outside 1 to 10 would index past the
    // list.
    QStringList z(10);
    for (const auto &[pin, text] : belegt)
        z[pin - 1] = QString::fromUtf8(text);
    return z.join(QLatin1Char('|'));
}

// Joins rows 1 to 10 in the same form as reihe, leaving out header row 0, so a whole column is
// compared as one string and a failure shows all ten pins at once.
QString spalte(const StringGrid &g, int c)
{
    QStringList z;
    for (int r = 1; r <= 10; ++r)
        z.append(g.cell(c, r));
    return z.join(QLatin1Char('|'));
}

} // namespace

// ---- Tab 4 on the sample table (test mode) ----

class Wizard_Heizung : public ProgrammMitRoehre {
protected:
    // Looked up by class name in SetUp and not created here; the fixture neither owns nor deletes
    // the window.
    TfrmValdrix_Zudadidavoriz *w = nullptr;
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        w = qobject_cast<TfrmValdrix_Zudadidavoriz *>(FensterVon(QStringLiteral("TfrmValdrix_Zudadidavoriz")));
        // A fatal failure in SetUp skips the test body, so the tests use w without checking it
        // again.
        ASSERT_NE(w, nullptr);
        // The values are laid around the 10 ohm, 20 % case of Fallliste, whose range is 8 to 12:
        // ECC81 and ECC82 sit exactly on the two limits, EF80 in the middle and ECC83 just
        // outside.
        feldAendern(QStringLiteral("ECC81"), 113, QStringLiteral("8"));
        feldAendern(QStringLiteral("ECC82"), 113, QStringLiteral("12"));
        feldAendern(QStringLiteral("ECC83"), 113, QStringLiteral("12.5"));
        feldAendern(QStringLiteral("EF80"), 113, QStringLiteral("10"));
        feldAendern(QStringLiteral("EM84"), 2, QString()); // 6,3 V without a current
    }
    // Puts the list back to the eleven records of the Noval base. The exclusion buttons narrow the
    // list they find, so each case has to start from here to be independent of the one before.
    void vorselektion()
    {
        w->edtBeschriftung->clear();
        w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
        w->btnAuswahl1->click();
        // The tests below rely on this count; an ASSERT in a helper does not stop the calling
        // test, so a wrong count shows up there as further failures.
        ASSERT_EQ(w->labAnzahl->text(), QStringLiteral("11"));
    }
};

// Each case fills the input fields, clicks one exclusion button and names records that must stay
// and records that must go. Records in neither list are not judged one by one; only the displayed
// total covers them.
TEST_F(Wizard_Heizung, Fallliste)
{
    struct Fall {
        const char *was;
        std::function<void()> einstellen;
        // A pointer to member lets the table name a button of the wizard; it is resolved against w
        // at the click.
        QPushButton *TfrmValdrix_Zudadidavoriz::*knopf;
        QStringList bleiben, fallen;
    } faelle[] = {
        {"Kaltwiderstand 10 Ohm 20 %",
         [&] {
             // 20 % of 10 ohms gives 8 to 12, limits included: 8 and 12 stay, 12.5 goes.
             w->edtKaltwiderstand4->setText(QStringLiteral("10"));
             w->edtToleranzKaltwiderstand->setText(QStringLiteral("20"));
         },
         &TfrmValdrix_Zudadidavoriz::btnKaltwiderstand,
         {"ECC81", "ECC82", "EF80", "EL84"},
         {"ECC83"}},
        {"Warmwiderstand 7-fach 30 %",
         [&] {
             // Index 0 is the factor 7, so 10 ohms cold make 70 warm, and 30 % gives 49 to 91. A
             // heater of 12.6 V and 0.15 A has 84 ohms and stays; one of 6.3 V and 0.3 A has 21
             // and goes.
             w->edtKaltwiderstand4->setText(QStringLiteral("10"));
             w->cboFaktorWarmwiderstand->setCurrentIndex(0);
             w->edtToleranzWarmwiderstand->setText(QStringLiteral("30"));
         },
         &TfrmValdrix_Zudadidavoriz::btnWarmwiderstand,
         {"ECC81", "ECC82", "ECC83"},
         {"EF80", "EF86"}},
        {"6,3 V 0 % und 0,3 A 20 %",
         [&] {
             // A voltage tolerance of 0 asks for exactly 6.3 V, which drops the 12.6 V heater of
             // ECC83. 20 % around 0.3 A gives 0.24 to 0.36, which drops EL84 with 0.76. EM84 must
             // stay although SetUp emptied its current: a missing value is no ground for
             // exclusion.
             w->edtValdrix_Heizung_vo->setText(QStringLiteral("6,3"));
             w->edtValdrix_Heizung_VT->setText(QStringLiteral("0"));
             w->edtValdrix_Heizung_a->setText(QStringLiteral("0,3"));
             w->edtValdrix_Heizung_AT->setText(QStringLiteral("20"));
         },
         &TfrmValdrix_Zudadidavoriz::Button2,
         {"EF80", "ECH81", "EM84"},
         {"EF86", "ECC83", "EL84"}},
        {"6,3 V ohne Strom",
         [&] {
             // With the current left empty only the voltage decides, so EF86 and EL84, dropped in
             // the case before, now stay, while the 12.6 V tubes still go.
             w->edtValdrix_Heizung_vo->setText(QStringLiteral("6,3"));
             w->edtValdrix_Heizung_VT->setText(QStringLiteral("0"));
             w->edtValdrix_Heizung_a->setText(QString());
         },
         &TfrmValdrix_Zudadidavoriz::Button2,
         {"EF80", "EF86", "EL84", "EM84", "ECH81"},
         {"ECC81", "ECC83"}},
    };
    for (Fall &f : faelle) {
        vorselektion();
        f.einstellen();
        // Cleared after the preselection, so that the check below sees only messages raised by the
        // button under test.
        prompter.protokoll.clear();
        (w->*f.knopf)->click();
        EXPECT_TRUE(prompter.meldungen().isEmpty()) << f.was;
        const QStringList n = namen(*w->grdZudadidavoriz);
        for (const QString &b : f.bleiben)
            EXPECT_TRUE(n.contains(b)) << f.was << " " << b.toStdString();
        for (const QString &b : f.fallen)
            EXPECT_FALSE(n.contains(b)) << f.was << " " << b.toStdString();
        // The displayed count has to follow the exclusion and agree with the named rows left in
        // the grid.
        EXPECT_EQ(w->labAnzahl->text(), QString::number(n.size())) << f.was;
    }
    // The estimate follows the cold resistance and the factor.
    w->edtKaltwiderstand4->setText(QStringLiteral("10"));
    // Index 1 has to act as the factor 3.5: 10 x 3.5 = 35. Going to 1 first and back to 0
    // afterwards changes the index both times; a combo box sends no change signal for the index it
    // already has.
    w->cboFaktorWarmwiderstand->setCurrentIndex(1);
    EXPECT_EQ(w->labWarmwiderstand->text(), QStringLiteral("35"));
    // Back at the factor 7: 10 x 7 = 70, again without any button being clicked.
    w->cboFaktorWarmwiderstand->setCurrentIndex(0);
    EXPECT_EQ(w->labWarmwiderstand->text(), QStringLiteral("70"));
}

// An input that is empty, zero or no number must lead to exactly one message and leave the
// preselected list as it was, rather than exclude every record or silently none.
TEST_F(Wizard_Heizung, LeereOderFalscheEingabenSchliessenNichtsAus)
{
    // u and tu are the heater voltage and its tolerance, i and ti the current and its tolerance,
    // the last three the cold resistance and the tolerances for cold and warm. Every case writes
    // all seven fields, so nothing carries over from the case before, even where its button does
    // not use them.
    struct Fall {
        const char *u, *tu, *i, *ti;
        QPushButton *TfrmValdrix_Zudadidavoriz::*knopf;
        const char *kalt, *tolKalt, *tolWarm;
    } faelle[] = {
        {"", "0", "", "20", &TfrmValdrix_Zudadidavoriz::Button2, "0", "20", "30"},      // both empty
        {"0,00", "0", "0,000", "20", &TfrmValdrix_Zudadidavoriz::Button2, "0", "20", "30"}, // both 0
        {"6,3", "x", "0,3", "20", &TfrmValdrix_Zudadidavoriz::Button2, "0", "20", "30"},
        {"6,3", "0", "0,3", "", &TfrmValdrix_Zudadidavoriz::Button2, "0", "20", "30"},
        {"", "", "", "", &TfrmValdrix_Zudadidavoriz::btnKaltwiderstand, "0,0", "20", "30"}, // message 411
        {"", "", "", "", &TfrmValdrix_Zudadidavoriz::btnKaltwiderstand, "10", "abc", "30"},
        {"", "", "", "", &TfrmValdrix_Zudadidavoriz::btnWarmwiderstand, "0,0", "20", "30"}, // message 412
        {"", "", "", "", &TfrmValdrix_Zudadidavoriz::btnWarmwiderstand, "10", "20", ""},
    };
    for (const Fall &f : faelle) {
        vorselektion();
        w->edtValdrix_Heizung_vo->setText(QString::fromUtf8(f.u));
        w->edtValdrix_Heizung_VT->setText(QString::fromUtf8(f.tu));
        w->edtValdrix_Heizung_a->setText(QString::fromUtf8(f.i));
        w->edtValdrix_Heizung_AT->setText(QString::fromUtf8(f.ti));
        w->edtKaltwiderstand4->setText(QString::fromUtf8(f.kalt));
        w->edtToleranzKaltwiderstand->setText(QString::fromUtf8(f.tolKalt));
        w->edtToleranzWarmwiderstand->setText(QString::fromUtf8(f.tolWarm));
        // Must come after vorselektion, since the size check below counts every message since the
        // clearing.
        prompter.protokoll.clear();
        (w->*f.knopf)->click();
        EXPECT_EQ(prompter.meldungen().size(), 1) << f.u << f.tu << f.i << f.ti << f.kalt << f.tolKalt << f.tolWarm;
        // Still the full preselection: the refusal has to come before any row is taken out.
        EXPECT_EQ(w->labAnzahl->text(), QStringLiteral("11")) << f.u << f.tu << f.i << f.ti << f.kalt;
    }
}

// The heater table gathers records with the same voltage and current into one row with a count,
// sorts the rows by number and leaves out a record whose values are both 0.
TEST(Identifizierung, HeizdatenTabelleZaehltGleichePaare)
{
    MemoryGrid a(kAuswahlSpalten, 5, 0, 0);
    // EF80 and ECH81 share one pair, ECC83 and EL84 have one each, and 0A2 has no heater at all.
    // The five records therefore make three rows.
    const char *zeilen[][3] = {{"EF80", "6.3", "0.3"}, {"ECC83", "12.6", "0.15"}, {"ECH81", "6.3", "0.3"},
                               {"0A2", "0", "0"},      {"EL84", "6.3", "0.76"}};
    for (int r = 0; r < 5; ++r) {
        a.setCell(kName, r, QString::fromLatin1(zeilen[r][0]));
        a.setCell(kHeizspannung, r, QString::fromLatin1(zeilen[r][1]));
        a.setCell(kHeizstrom, r, QString::fromLatin1(zeilen[r][2]));
    }
    // One header row and one data row left from earlier use: the call has to replace the old entry
    // and let the grid grow.
    MemoryGrid h(3, 2, 0, 1);
    h.setCell(0, 1, QStringLiteral("alt"));
    HeizdatenTabelle(a, h);
    // The header and three pairs. As an ASSERT it also keeps the cell checks below from reading
    // rows that are not there.
    ASSERT_EQ(h.rowCount(), 4);
    EXPECT_EQ(h.cell(0, 1), QStringLiteral("6.3"));
    EXPECT_EQ(h.cell(1, 1), QStringLiteral("0.3"));
    EXPECT_EQ(h.cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(h.cell(0, 2), QStringLiteral("6.3"));
    EXPECT_EQ(h.cell(1, 2), QStringLiteral("0.76"));
    // 12.6 comes after 6.3 only when the voltages are compared as numbers; as text "12.6" would
    // come first.
    EXPECT_EQ(h.cell(0, 3), QStringLiteral("12.6"));
    EXPECT_EQ(h.cell(2, 3), QStringLiteral("1"));
}

// Opens manual mode from tab 4 and checks three things: what the window shows while it is open,
// the readings the wizard takes over when it closes, and that the window is afterwards back in its
// usual form.
TEST_F(Wizard_Heizung, ManuellerModusLiefertDieHeizwerte)
{
    testmodus();
    vorselektion();
    // Heater pins entered by hand instead of searched for. The check inside the dialog expects the
    // F1 of pin 4 in that window's own pin grid.
    w->grdHeizfadenPruefen->setCell(11, 4, QStringLiteral("F1"));
    w->grdHeizfadenPruefen->setCell(11, 5, QStringLiteral("F2"));
    auto *m = qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
    ASSERT_NE(m, nullptr);
    QStringList gesehen;
    // The start values are the opposite of what is expected further down, so the test fails if the
    // callback never runs.
    bool statischSichtbar = true, heizdatenSichtbar = false;
    int systemImFenster = 0;
    // Has to be set up before the click, because the click opens the window modally and returns
    // only once it is closed.
    imModalenDialog<TfrmManuell>([&](TfrmManuell *f) {
        QTimer::singleShot(0, f, [&, f] {
            // Takes each row as "voltage/current/count" and skips the header. The counts expected
            // below, 1 + 3 + 1 + 1 + 1 + 1 + 3, add up to the eleven preselected records; the row
            // without a current sorts behind those that have one at the same voltage.
            for (int r = 1; r < f->grdHeizdaten->rowCount(); ++r)
                gesehen.append(f->grdHeizdaten->cell(0, r) + QLatin1Char('/') + f->grdHeizdaten->cell(1, r)
                               + QLatin1Char('/') + f->grdHeizdaten->cell(2, r));
            statischSichtbar = f->grdStatDatenAnzeigen->isVisible() || f->btnSystemA->isVisible();
            heizdatenSichtbar = f->grpHeizdaten->isVisible();
            // Read while the window is open, as the value may hold only for that time.
            systemImFenster = roehre().aktuellesSystem;
            EXPECT_EQ(f->grdPin->cell(1, 4), QStringLiteral("F1"));
            EXPECT_EQ(f->labMan[0]->text(), Meldungstext(413));
            // What a stopped run leaves behind.
            spezialZustand().manuellHeizspannung = 6.3;
            // In milliamperes, while the wizard's field is in amperes: 297.0 turns into "0,297"
            // below.
            spezialZustand().manuellHeizstrom = 297.0;
            // Ends the modal loop; without it the click on Button1 would not return.
            f->close();
        });
    });
    w->Button1->click();
    EXPECT_EQ(systemImFenster, 9);
    EXPECT_FALSE(statischSichtbar);
    EXPECT_TRUE(heizdatenSichtbar);
    // One row per pair of heater data with its count (EF80, ECH81 and the unknown tube share
    // 6,3 V / 0,3 A), sorted by voltage and within it by current; EM84 has no current now.
    EXPECT_EQ(gesehen.join(QLatin1Char(' ')), QStringLiteral("6,3/0,2/1 6,3/0,3/3 6,3/0,365/1 6,3/0,6/1 6,3/0,76/1 6,3//1 "
                                                             "12,6/0,15/3"));
    EXPECT_EQ(w->edtValdrix_Heizung_vo->text(), QStringLiteral("6,30"));
    EXPECT_EQ(w->edtValdrix_Heizung_a->text(), QStringLiteral("0,297"));
    // The window is closed by now, so isVisible would be false for everything in it.
    // isVisibleTo(m) tells whether a part would show if m were open.
    EXPECT_FALSE(m->grpHeizdaten->isVisibleTo(m));
    EXPECT_TRUE(m->btnSystemA->isVisibleTo(m));
}

// ---- Tabs 5 and 6 against the simulator ----

class Wizard_Emission : public ProgrammAmSimulator {
protected:
    TfrmValdrix_Zudadidavoriz *w = nullptr;
    // The simulated program has to be up before the wizard can be looked up. The tube loaded in
    // the main window is a separate matter from the tube in the simulated socket, which each test
    // sets for itself.
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        w = qobject_cast<TfrmValdrix_Zudadidavoriz *>(FensterVon(QStringLiteral("TfrmValdrix_Zudadidavoriz")));
        ASSERT_NE(w, nullptr);
        GeraeteEinstellungen &g = geraet();
        g.karteVersionH = 4.0;
        g.heizkarteAbVersion4 = 1;
        laden(QStringLiteral("EF80"));
    }
    // The model of a record in the socket, its connections and heater pins measured.
    void einsetzen(const TesterSimulation::Durchgang &d)
    {
        // The model goes in first, then the two measurements in the order of the tabs: the heater
        // pin search works on the connections the continuity test found.
        sim.durchgangSetzen(d);
        w->btnDurchgangstest->click();
        w->btnHeizfadenanschluessePruefen->click();
    }
    // Clicks a search button; the warm-up window starts the measurement at once.
    void suchen(QPushButton *knopf, bool abbrechen = false)
    {
        // Set up before the click, since the window opens during it. The button press is put off
        // by a zero timer so that it reaches a window that is already waiting for the operator.
        imAufwaermFenster([abbrechen](TfrmWarten *f) {
            QTimer::singleShot(0, f, [f, abbrechen] { abbrechen ? f->btnAbbrechenClick() : f->btnOKClick(); });
        });
        // Returns only when the search has ended or was cancelled, so callers can read grids,
        // fields and the command log straight afterwards.
        knopf->click();
    }
    // Takes the text as an operator types it, with a decimal comma; the empty text and "0,00"
    // serve the refusal tests.
    void heizspannung(const char *u)
    {
        w->edtValdrix_Heizung_vo->setText(QString::fromLatin1(u));
    }
};

// Runs the whole way: the main window's button opens the wizard, the tabs are worked through in
// order, and both searches have to find the EF80. Afterwards the command log of the cathode search
// is compared step by step with the sequence the pins call for.
TEST_F(Wizard_Emission, Ef80VomHauptfensterBisZurElektrodensuche)
{
    ASSERT_TRUE(VerzeichnisseAnlegen());
    // The list gives the functions of pins 1 to 9: cathode 1, G1 2, S 3 and 6, heater 4 and 5,
    // anode 7, G2 8, G3 9. The expectations below all follow from it.
    sim.durchgangSetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    std::vector<Befehl> suche;
    // The click at the end blocks while the wizard is open, so the steps have to be started from
    // the event loop. The timer polls until the wizard is the active modal window.
    auto *t = new QTimer(h);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, h, [&, t] {
        if (QApplication::activeModalWidget() != w)
            return;
        // Stopped before anything else: the searches open modal windows of their own and keep the
        // event loop running, and the steps must not start a second time.
        t->stop();
        t->deleteLater();
        // Runs the long sequence outside the timer's own handler.
        QTimer::singleShot(0, w, [&] {
            w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
            w->btnAuswahl1->click();
            w->PageControl1->setCurrentIndex(1);
            w->btnDurchgangstest->click();
            w->PageControl1->setCurrentIndex(2);
            w->btnHeizfadenanschluessePruefen->click();
            w->btnAuswahl2->click();
            w->PageControl1->setCurrentIndex(3);
            w->edtValdrix_Heizung_vo->setText(QStringLiteral("6,3"));
            w->edtValdrix_Heizung_VT->setText(QStringLiteral("0"));
            w->edtValdrix_Heizung_a->setText(QStringLiteral("0,3"));
            w->edtValdrix_Heizung_AT->setText(QStringLiteral("20"));
            w->Button2->click();
            w->PageControl1->setCurrentIndex(4);
            // Emptied directly before the search and copied directly after it, so that suche holds
            // the commands of tab 5 alone and starts with their first one.
            sim.protokollLeeren();
            suchen(w->btnPruefen5);
            suche = sim.protokoll();
            w->btnAuswaehlen5->click();
            w->PageControl1->setCurrentIndex(5);
            suchen(w->btnPruefen6);
            // Ends the modal loop, which lets the click on btnIdentifizieren return and the checks
            // begin.
            w->close();
        });
    });
    t->start();
    h->findChild<QPushButton *>(QStringLiteral("btnIdentifizieren"))->click();

    // Tab 5: the cathode at pin 1, the S pins (3, 6) without a cathode.
    EXPECT_EQ(spalte(*w->grdPins1, kSys1), reihe({{1, "K"}, {4, "F1"}, {5, "F2"}}));
    EXPECT_EQ(spalte(*w->grdPins1, kKathodeNr), reihe({{1, "1"}}));
    // Each electrode pin carries the number of the cathode it belongs to. Pins 3 and 6 conduct to
    // each other but not to the cathode and stay empty, as does the unused pin 10.
    EXPECT_EQ(spalte(*w->grdPins1, kZuordnung), reihe({{2, "1"}, {7, "1"}, {8, "1"}, {9, "1"}}));
    EXPECT_EQ(w->edtAnzahlKathoden->text(), QStringLiteral("1"));
    EXPECT_EQ(w->edtValdrix_Heizart->currentText(), QStringLiteral("indirekt"));
    // G1 draws the most, then G2, then G3 and the anode.
    const auto strom = [&](int p) { return TextNachDouble(w->grdPins1->cell(kStrom, p)); };
    // The cells hold text with a decimal comma, which is why they are converted first; comparing
    // them as text would not order them by size.
    EXPECT_GT(strom(2), strom(8));
    EXPECT_GT(strom(8), strom(9));
    EXPECT_GT(strom(9), strom(7));
    EXPECT_EQ(namen(*w->grdZudadidavoriz), QStringList{QStringLiteral("EF80")});
    // Tab 6: one system, G1 at 2, G2 at 8, the G3 and the anode left as "X".
    EXPECT_EQ(spalte(*w->grdPins2, kSys1), reihe({{1, "K"}, {2, "G1"}, {4, "F1"}, {5, "F2"}, {7, "X"}, {8, "G2"}, {9, "X"}}));
    EXPECT_EQ(spalte(*w->grdPins2, kSystem), reihe({{2, "1"}, {7, "1"}, {8, "1"}, {9, "1"}}));
    EXPECT_EQ(w->edtAnzahlSysteme->text(), QStringLiteral("1"));

    // The command log of the cathode search, pins and all-off in the order of the steps.
    ASSERT_GE(suche.size(), 3u);
    // The search begins with everything switched off and then connects the heater pins 4 and 5,
    // before any other pin is touched.
    EXPECT_EQ(suche[0], (Befehl{63, 0}));
    EXPECT_EQ(suche[1], (Befehl{4, 2}));
    EXPECT_EQ(suche[2], (Befehl{5, 8}));
    EXPECT_EQ(suche[3].befehl, 22); // the main window's heater switch-on follows
    // The heater pins keep their connection for the whole search, so neither of the two phases
    // below may address them.
    const std::vector<int> nichtHeizung{1, 2, 3, 6, 7, 8, 9, 10};
    // The expected sequence is built from the pin layout. On a pin, the value 20 stands for + and
    // 2 for ground; the search starts with all pins off the heater at +.
    std::vector<Befehl> soll{{63, 0}, {4, 2}, {5, 8}};
    for (int p : nichtHeizung)
        soll.push_back({p, 20});
    // First phase, looking for cathodes: all pins go back to +, then pin r alone goes to ground.
    // For r = 4 and 5 the pins are still set to +, but no pin follows, which is why the continue
    // stands after the inner loop.
    for (int r = 1; r <= 10; ++r) {
        for (int p : nichtHeizung)
            soll.push_back({p, 20});
        if (r == 4 || r == 5)
            continue;
        soll.push_back({r, 2});
        // A pin takes along those it is joined to: r = 3 gives {3, 2}, {6, 2} and r = 6 gives {6,
        // 2}, {3, 2}.
        if (r == 3 || r == 6)
            soll.push_back({r == 3 ? 6 : 3, 2}); // the S pins are joined inside the tube
    }
    // Second phase, the current of each remaining pin to the cathode: all pins go to ground, then
    // r alone to +. Pin 1 is not among them because the first phase found it to be the cathode.
    for (int r : {2, 3, 6, 7, 8, 9, 10}) {
        for (int n = 1; n <= 10; ++n) {
            if (n == 4 || n == 5)
                continue;
            soll.push_back({n, 2}); // the cathode (n = 1) only as cathode 1
        }
        soll.push_back({r, 20});
        // Only r = 3 takes its partner along in this phase; for r = 6 the expected log holds {6,
        // 20} alone.
        if (r == 3)
            soll.push_back({6, 20});
    }
    soll.push_back({63, 0});
    // Folds runs of equal neighbours into one: {1, 2}, {1, 2}, {2, 2} becomes {1, 2}, {2, 2}. A
    // command repeated at once makes no difference, while the order and any later repetition still
    // count.
    const auto gefaltet = [](std::vector<Befehl> b) {
        b.erase(std::unique(b.begin(), b.end()), b.end());
        return b;
    };
    EXPECT_EQ(gefaltet(stiftbefehle(suche)), gefaltet(soll));
    // By now the log also holds the search of tab 6, which must end with everything switched off
    // as well.
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(schaltung().regelungH, 0);
}

// Two separate systems in one tube: each electrode has to be assigned to its own cathode, and the
// later exclusions have to work with the G1 and anode pins found.
TEST_F(Wizard_Emission, Ecc83ZweiKathodenZweiSysteme)
{
    // The model's first system has its cathode at pin 8 and the second at pin 3. The wizard
    // numbers the cathodes as it finds them, by rising pin, so its systems 1 and 2 are the other
    // way round.
    einsetzen(TesterSimulation::DurchgangAusDatensatz("|||F1|F2|A|G1|K|FM", "A|G1|K|F1|F2||||", "", 12.6, 0.15, "indirekt", 0));
    heizspannung("12,6");
    // Prepares tab 5 directly, since this test does not turn the pages.
    w->TabSheet5Enter();
    suchen(w->btnPruefen5);
    EXPECT_EQ(spalte(*w->grdPins1, kSys1), reihe({{3, "K"}, {4, "F1"}, {5, "F2"}, {9, "FM"}}));
    EXPECT_EQ(spalte(*w->grdPins1, kSys2), reihe({{8, "K"}}));
    // Pins 1 and 2 draw current to the cathode at 3, pins 6 and 7 to the one at 8; the heater tap
    // at 9 belongs to neither.
    EXPECT_EQ(spalte(*w->grdPins1, kZuordnung), reihe({{1, "1"}, {2, "1"}, {6, "2"}, {7, "2"}}));
    EXPECT_EQ(w->edtAnzahlKathoden->text(), QStringLiteral("2"));
    EXPECT_EQ(w->edtValdrix_Heizart->currentText(), QStringLiteral("indirekt"));
    suchen(w->btnPruefen6);
    // Once G1 is found, one pin is left in each system, and it is named "A". In the EF80 two were
    // left, and both stayed "X".
    EXPECT_EQ(spalte(*w->grdPins2, kSys1), reihe({{1, "A"}, {2, "G1"}, {3, "K"}, {4, "F1"}, {5, "F2"}, {9, "FM"}}));
    EXPECT_EQ(spalte(*w->grdPins2, kSys2), reihe({{6, "A"}, {7, "G1"}, {8, "K"}}));
    EXPECT_EQ(w->edtAnzahlSysteme->text(), QStringLiteral("2"));
    // This grid puts both systems into one column, so that a tube can be compared without regard
    // to which system is counted first.
    EXPECT_EQ(spalte(*w->grdPinVerdichtet, 1), reihe({{1, "A"}, {2, "G1"}, {3, "K"}, {4, "F1"}, {5, "F2"}, {6, "A"}, {7, "G1"}, {8, "K"}, {9, "FM"}}));

    // G1 measured at pins 2 and 7 without connections inside the tube.
    struct Fall {
        // The functions of pins 1 to 10 in one record, and whether it may stay. It has to have G1
        // at both measured pins: the second case has an anode at 7, the third no G1 anywhere.
        QStringList p;
        bool bleibt;
    } faelle[] = {
        {{"A", "G1", "K", "F1", "F2", "A", "G1", "K", "FM", ""}, true},
        {{"A", "G1", "K", "F1", "F2", "A", "A", "K", "FM", ""}, false},
        {{"A", "", "K", "F1", "F2", "A", "IV", "K", "FM", ""}, false}, // no G1 at all
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(PasstZuElektrode(f.p, *w->grdPins2, *w->grdPinVerdichtet, QStringLiteral("G1")), f.bleibt)
            << f.p.join(QLatin1Char('|')).toStdString();
    // On the table: the Noval double triodes keep their G1 at 2 and 7.
    w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
    // Fills the list anew; the three exclusions after it then work one after the other on what the
    // one before left over.
    w->btnAuswahl1->click();
    w->btnAuswaehlenAnzahlSysteme->click();
    w->btnAuswaehlenG1->click();
    w->btnAuswaehlenA->click();
    EXPECT_EQ(namen(*w->grdZudadidavoriz), (QStringList{QStringLiteral("ECC81"), QStringLiteral("ECC82"),
                                                        QStringLiteral("ECC83"), QStringLiteral("ECC88")}));
}

// A directly heated tube has no cathode pin: the filament takes its place, the cathode count is 0,
// and the remaining pins still have to be sorted into one system.
TEST_F(Wizard_Emission, Direktgeheizte300B)
{
    einsetzen(TesterSimulation::DurchgangAusDatensatz("F1|A|G1|F2", "", "", 5.0, 1.2, "~direkt", 0));
    // The filament lies on pins 1 and 4, not on the 4 and 5 of the Noval tubes in the other tests.
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 1), QStringLiteral("F1"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), QStringLiteral("F2"));
    heizspannung("5,00");
    w->TabSheet5Enter();
    suchen(w->btnPruefen5);
    EXPECT_EQ(w->edtAnzahlKathoden->text(), QStringLiteral("0"));
    EXPECT_EQ(w->edtValdrix_Heizart->currentText(), QStringLiteral("direkt"));
    // Without a cathode pin the anode and G1 are assigned to 1 all the same, which stands for the
    // filament.
    EXPECT_EQ(spalte(*w->grdPins1, kZuordnung), reihe({{2, "1"}, {3, "1"}}));
    // No cathode was searched: not one pin went to ground alone.
    w->edtBeschriftung->setText(QStringLiteral("300"));
    // setCurrentText only picks an entry that exists if the box is not editable, so the base is
    // added first.
    w->edtValdrix_Sockel->addItem(QStringLiteral("UX4"));
    w->edtValdrix_Sockel->setCurrentText(QStringLiteral("UX4"));
    w->btnAuswahl1->click();
    // The list is down to one record before the exclusion, so the next check shows whether the
    // heating type alone would drop it.
    ASSERT_EQ(namen(*w->grdZudadidavoriz), QStringList{QStringLiteral("300B")});
    w->btnAuswaehlen5->click();
    EXPECT_EQ(namen(*w->grdZudadidavoriz), QStringList{QStringLiteral("300B")}); // "~direkt" reads as "direkt"
    suchen(w->btnPruefen6);
    EXPECT_EQ(spalte(*w->grdPins2, kSys1), reihe({{1, "F1"}, {2, "A"}, {3, "G1"}, {4, "F2"}}));
    EXPECT_EQ(w->edtAnzahlSysteme->text(), QStringLiteral("1"));
}

// The grid has columns for three systems only. A fourth cathode has to be counted and reported,
// but must not spill into a column that belongs to something else.
TEST_F(Wizard_Emission, VierKathodenBleibenInIhrenSpalten)
{
    // Put together by hand, because the record form used elsewhere takes at most three pin lists.
    TesterSimulation::Durchgang d;
    d.stiftmodell = true;
    d.kaltwiderstandOhm = 10.0;
    d.nennUh = 6.3;
    // Four systems, cathode and anode on pins 1-2, 3-4, 5-6, 7-8; one filament on 9-10.
    for (int s = 0; s < 4; ++s) {
        // The index is the pin less 1: for s = 2, f[4] and f[5] are pins 5 and 6. The shared
        // filament is entered in every system at f[8] and f[9], pins 9 and 10.
        TesterSimulation::PinFunktionen f;
        f[2 * s] = "K";
        f[2 * s + 1] = "A";
        f[8] = "F1";
        f[9] = "F2";
        d.systeme.push_back(f);
    }
    einsetzen(d);
    // The searches need the heater pins, so a wrong result here would make everything below
    // meaningless. The grids go into the failure text to show where the detection went astray.
    ASSERT_EQ(w->grdHeizfadenPruefen->cell(11, 9), QStringLiteral("F1")) << spalte(*w->grdHeizfadenPruefen, 11).toStdString()
        << " " << spalte(*w->grdHeizfadenPruefen, 10).toStdString() << " " << spalte(*w->grdDurchgang, 12).toStdString();
    heizspannung("6,3");
    w->TabSheet5Enter();
    prompter.protokoll.clear();
    suchen(w->btnPruefen5);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(410)});
    EXPECT_EQ(w->edtAnzahlKathoden->text(), QStringLiteral("4"));
    EXPECT_EQ(spalte(*w->grdPins1, kKathodeNr), reihe({{1, "1"}, {3, "2"}, {5, "3"}, {7, "4"}}));
    EXPECT_EQ(w->grdPins1->cell(kSys3, 5), QStringLiteral("K"));
    // The fourth cathode writes into none of the other columns.
    EXPECT_EQ(spalte(*w->grdPins1, kGruppe), spalte(*w->grdHeizfadenPruefen, 12));
    // The fourth cathode, at pin 7, has its number in kKathodeNr but no "K" in a system column;
    // its anode at pin 8 is still assigned to 4 below.
    EXPECT_EQ(w->grdPins1->cell(kSys1, 7), QString());
    EXPECT_EQ(spalte(*w->grdPins1, kZuordnung), reihe({{2, "1"}, {4, "2"}, {6, "3"}, {8, "4"}}));
}

// Both searches have to refuse before the first command when the heater voltage or a heater pin is
// missing. The empty log means that not even the all-off is sent.
TEST_F(Wizard_Emission, OhneHeizspannungOderHeizpinsWirdNichtsGeschaltet)
{
    einsetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    w->TabSheet5Enter();
    struct Fall {
        const char *u;
        bool heizpins;
        QPushButton *TfrmValdrix_Zudadidavoriz::*knopf;
    } faelle[] = {
        {"", true, &TfrmValdrix_Zudadidavoriz::btnPruefen5},
        {"0,00", true, &TfrmValdrix_Zudadidavoriz::btnPruefen5},
        {"6,3", false, &TfrmValdrix_Zudadidavoriz::btnPruefen5},
        {"", true, &TfrmValdrix_Zudadidavoriz::btnPruefen6},
        {"6,3", false, &TfrmValdrix_Zudadidavoriz::btnPruefen6},
    };
    for (const Fall &f : faelle) {
        heizspannung(f.u);
        const QString name = f.heizpins ? QStringLiteral("F1") : QStringLiteral("?");
        // Written for every case, with or without the pin, so that a case with heater pins does
        // not inherit the gap of the one before. Both grids are set because the cases use the
        // buttons of both tabs.
        w->grdHeizfadenPruefen->setCell(11, 4, name);
        w->grdPins1->setCell(kSys1, 4, f.heizpins ? QStringLiteral("F1") : QString());
        sim.protokollLeeren();
        prompter.protokoll.clear();
        (w->*f.knopf)->click();
        EXPECT_TRUE(sim.protokoll().empty()) << f.u;
        EXPECT_EQ(prompter.meldungen().size(), 1) << f.u;
        // The message has to name what is really missing: the voltage when the pins are there,
        // otherwise the heater connections.
        EXPECT_TRUE(prompter.meldungen().value(0).contains(f.heizpins ? QStringLiteral("Heizspannung")
                                                                      : QString::fromUtf8("Heizfadenanschlüsse")))
            << prompter.meldungen().value(0).toStdString();
    }
    // Pin and voltage are put right again, so that the resting current, which is not a number, is
    // the only reason left to refuse.
    w->grdHeizfadenPruefen->setCell(11, 4, QStringLiteral("F1"));
    heizspannung("6,3");
    w->edtRuhestrom->setText(QStringLiteral("x"));
    sim.protokollLeeren();
    w->btnPruefen5->click();
    EXPECT_TRUE(sim.protokoll().empty());
}

// The tester reports an over-current in the middle of the cathode search. The search has to switch
// off, turn nothing on again, and mark the partial result in the status line, the grid and the
// log.
TEST_F(Wizard_Emission, UeberstromImStiftlaufBeendetDieSuche)
{
    einsetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    heizspannung("6,3");
    w->show();
    w->PageControl1->setCurrentIndex(4);
    w->TabSheet5Enter();
    QCoreApplication::processEvents();
    // Taken before the long status text appears, to show at the end that the text did not widen
    // the window.
    const int breite = w->width();
    std::size_t ab = 0;
    auto *t = new QTimer(w);
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, w, [&, t] {
        const auto log = sim.protokoll();
        // Waits for the first time pin 3 goes to ground, so the report falls into the middle of
        // the pin run and not into its preparation.
        if (std::find(log.begin(), log.end(), Befehl{3, 2}) == log.end())
            return;
        t->stop();
        // Taken before the report is sent, so the check below covers all that the search sends
        // from that moment on.
        ab = log.size();
        sim.statuscode(5); // the tester cut its supplies
        ASSERT_TRUE(TestHilfen::warteBis([] { return verbindung().ueberstrom; }));
    });
    // The measurements in einsetzen have written to the log too; it is emptied before the timer
    // starts, so that only the search can trigger the report.
    sim.protokollLeeren();
    t->start();
    suchen(w->btnPruefen5);
    const auto befehle = sim.protokoll();
    // Still 0 if pin 3 was never reached, in which case no report was sent and the test would
    // prove nothing.
    ASSERT_GT(ab, 0u);
    EXPECT_EQ(befehle.back(), (Befehl{63, 0}));
    // Nothing is switched on after the report: no pin to +, no G2 relay, no G2 value.
    for (std::size_t i = ab; i < befehle.size(); ++i) {
        const Befehl &b = befehle[i];
        EXPECT_FALSE(b.befehl <= 10 && b.wert == 20) << i;
        EXPECT_FALSE((b.befehl == 19 || b.befehl == 37) && b.wert == 1) << i;
        EXPECT_FALSE((b.befehl == 14 || b.befehl == 54) && b.wert > 0) << i;
    }
    EXPECT_EQ(verbindung().abbruchcode, -3);
    EXPECT_TRUE(log().contains(Meldungstext(128)));
    // The wizard itself says why it stopped, and the grid's corner that its result is partial.
    EXPECT_EQ(w->labStatusBar->text(), Meldungstext(128) + QString::fromUtf8(" - Ergebnis unvollständig"));
    EXPECT_EQ(w->grdPins1->cell(0, 0), QString::fromUtf8("Ergebnis unvollständig"));
    // The long status shows whole inside the window, which keeps its width.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), breite);
    const QLabel *status = w->labStatusBar;
    EXPECT_TRUE(w->rect().contains(QRect(status->mapTo(w, QPoint(0, 0)), status->size())));
    // A wrapped label needs the height that belongs to its present width, an unwrapped one its
    // natural height. The width is checked below only for the unwrapped form, since for the
    // wrapped one the limit is 0.
    const int braucht = status->wordWrap() ? status->heightForWidth(status->width()) : status->sizeHint().height();
    EXPECT_LE(braucht, status->height());
    EXPECT_GE(status->width(), status->wordWrap() ? 0 : status->sizeHint().width());
}

// The searches of tabs 2 and 3 end on the tester's reports at their next wait: nothing is
// switched on after the report, the wizard does not say "fertig" and marks its grid.
TEST_F(Wizard_Emission, DurchgangUndHeizpinsEndenAufMeldungenDesTesters)
{
    // One case is one search interrupted by one report; the table crosses the two searches with an
    // over-current and a restart.
    struct Fall {
        const char *name;
        bool heizpins;   // tab 3 (else the continuity test of tab 2)
        int code;        // the tester's report (0: its processor restarts)
        std::size_t nach; // the report comes after this many commands of the search
    };
    const Fall faelle[] = {
        {"Durchgang, Ueberstrom Anode", false, 4, 12},
        {"Durchgang, Neustart", false, 0, 30},
        {"Heizpins, Ueberstrom Heizung", true, 5, 8},
        {"Heizpins, Neustart", true, 0, 8},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        sim.durchgangSetzen(TesterSimulation::DurchgangAusDatensatz("A|G|K|F1|F2|A|G|K|FM", "", "", 6.3, 0.3, "indirekt", 0));
        // The heater pin search works on the connections found before, so an undisturbed
        // continuity test goes ahead of it. The log is emptied after that, so f.nach counts only
        // commands of the search under test.
        if (f.heizpins)
            w->btnDurchgangstest->click();
        sim.protokollLeeren();
        // The counters are noted before the report. A changed counter shows that the program has
        // taken the report in, whatever earlier cases left in its flags.
        const int neustarts = verbindung().neustartMeldungen;
        const int berichte = verbindung().ueberstromMeldungen;
        std::size_t ab = 0;
        auto *t = new QTimer(w);
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, w, [&, t] {
            if (sim.protokoll().size() < f.nach)
                return;
            // Stopped before the wait below, so that the handler does not start again while it
            // waits.
            t->stop();
            if (f.code != 0)
                sim.statuscode(f.code);
            else
                sim.neustart();
            // The search waits meanwhile: what it sends from here on comes after the report.
            ASSERT_TRUE(TestHilfen::warteBis(
                [&] { return verbindung().neustartMeldungen != neustarts || verbindung().ueberstromMeldungen != berichte; }));
            // Counted only after the program has the report, unlike in the test before, where
            // counting begins when it is sent. The few commands allowed below are those already
            // under way.
            ab = sim.protokoll().size();
        });
        t->start();
        (f.heizpins ? w->btnHeizfadenanschluessePruefen : w->btnDurchgangstest)->click();
        // Removed in every case: a timer that had not fired would otherwise live on under w and
        // send its report during the next one.
        delete t;
        const auto befehle = sim.protokoll();
        ASSERT_GT(ab, 0u);
        ASSERT_FALSE(befehle.empty());
        EXPECT_EQ(befehle.back(), (Befehl{63, 0}));
        // The search ends at its next wait (what it sent before the report came in may be
        // followed by its second half), switches off, and switches nothing on after that.
        std::size_t aus = ab;
        // Looks for the all-off that follows the report. If there is none, aus ends at the size of
        // the log and the limit of three commands is what catches it.
        while (aus < befehle.size() && befehle[aus].befehl != 63)
            ++aus;
        EXPECT_LE(aus - ab, 3u);
        // After the all-off only zero values or another all-off may follow, since any other value
        // would switch something on again.
        for (std::size_t i = aus; i < befehle.size(); ++i)
            EXPECT_TRUE(befehle[i].wert == 0 || befehle[i].befehl == 63) << i << ": " << befehle[i].befehl << "/" << befehle[i].wert;
        // Message 128 stands for an over-current, 714 for a restart of the tester.
        const QString grund = Meldungstext(f.code != 0 ? 128 : 714);
        EXPECT_EQ(w->labStatusBar->text(), grund + QString::fromUtf8(" - Ergebnis unvollständig"));
        EXPECT_EQ((f.heizpins ? w->grdHeizfadenPruefen : w->grdDurchgang)->cell(0, 0),
                  QString::fromUtf8("Ergebnis unvollständig"));
        EXPECT_TRUE(log().contains(grund));
        // A later whole run reads as whole again.
        verbindungIntern().abbruchcode = 0;
        // The continuity test runs through here in all four cases, also after a broken heater pin
        // search, and has to replace both the status and the corner text of its grid.
        w->btnDurchgangstest->click();
        EXPECT_EQ(w->labStatusBar->text(), Meldungstext(389));
        EXPECT_EQ(w->grdDurchgang->cell(0, 0), QStringLiteral("pins"));
    }
}

// Cancelling in the warm-up window must end with everything off and without a single pin measured,
// on tab 5 as on tab 6.
TEST_F(Wizard_Emission, AbbruchImAufwaermfensterMisstNichts)
{
    einsetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    heizspannung("6,3");
    w->TabSheet5Enter();
    sim.protokollLeeren();
    suchen(w->btnPruefen5, true);
    const auto befehle = sim.protokoll();
    EXPECT_EQ(befehle.back(), (Befehl{63, 0}));
    // {1, 20} is the first step of the pin run, so a count of 0 shows that the run never began.
    EXPECT_EQ(std::count(befehle.begin(), befehle.end(), Befehl{1, 20}), 0);
    // The operator's own cancelling leaves the ordinary closing text, without the note about an
    // incomplete result that a report from the tester brings.
    EXPECT_EQ(w->labStatusBar->text(), Meldungstext(400));
    EXPECT_EQ(ueberwachung().messungLaeuft, 0);
    sim.protokollLeeren();
    suchen(w->btnPruefen6, true);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    // The count of systems reads 1 here even though no electrode was measured.
    EXPECT_EQ(w->edtAnzahlSysteme->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labStatusBar->text(), Meldungstext(406));
}

// The tester reports an over-current while the warm-up window is open, and the operator
// presses "starten" all the same: the searches of tabs 5 and 6 measure nothing, and the
// wizard's status names the report instead of reading as finished.
TEST_F(Wizard_Emission, UeberstromImAufwaermfensterIstKeinFertig)
{
    struct Fall {
        const char *name;
        QPushButton *TfrmValdrix_Zudadidavoriz::*knopf;
        int code;
    } faelle[] = {
        {"cathodes, heater over-current", &TfrmValdrix_Zudadidavoriz::btnPruefen5, 5},
        {"cathodes, anode over-current", &TfrmValdrix_Zudadidavoriz::btnPruefen5, 4},
        {"systems, G2 over-current", &TfrmValdrix_Zudadidavoriz::btnPruefen6, 6},
    };
    einsetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    heizspannung("6,3");
    w->TabSheet5Enter();
    // Tab 6 builds on the cathodes of tab 5.
    suchen(w->btnPruefen5);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        WartenMs(200);
        // Without this the negative code of one case would still stand in the next and satisfy its
        // last check by itself.
        AbbruchSetzen(0);
        sim.protokollLeeren();
        const int berichte = verbindung().ueberstromMeldungen;
        imAufwaermFenster([&](TfrmWarten *fenster) {
            // The report arrives, then the operator presses "starten" before the window
            // has looked at it.
            sim.statuscode(f.code);
            // An EXPECT and not an ASSERT: even if the report does not arrive, the timer below has
            // to be set, or nobody would close the window and the click would never return.
            EXPECT_TRUE(TestHilfen::warteBis([&] { return verbindung().ueberstromMeldungen != berichte; }));
            QTimer::singleShot(0, fenster, [fenster] { fenster->btnOKClick(); });
        });
        (w->*f.knopf)->click();
        const auto befehle = sim.protokoll();
        ASSERT_FALSE(befehle.empty());
        EXPECT_EQ(befehle.back(), (Befehl{63, 0}));
        // Nothing measured: no pin to +, no G2 relay, no G2 value.
        for (const Befehl &b : befehle) {
            EXPECT_FALSE(b.befehl <= 10 && b.wert == 20) << b.befehl << "/" << b.wert;
            EXPECT_FALSE((b.befehl == 19 || b.befehl == 37) && b.wert == 1) << b.befehl;
            EXPECT_FALSE((b.befehl == 14 || b.befehl == 54) && b.wert > 0) << b.befehl << "/" << b.wert;
        }
        EXPECT_NE(w->labStatusBar->text(), Meldungstext(400));
        EXPECT_NE(w->labStatusBar->text(), Meldungstext(406));
        // The exact text is the real check; the two before it name the closing texts of tabs 5 and
        // 6, so that a failure shows at once that the search read as finished.
        EXPECT_EQ(w->labStatusBar->text(), Meldungstext(128) + QString::fromUtf8(" - Ergebnis unvollständig"));
        EXPECT_LT(Abbruchcode(), 0);
    }
}

// A current that comes from leakage alone must not pass for emission. Pins with a small current
// are measured a second time and lose their cathode if they draw nothing of their own.
TEST_F(Wizard_Emission, KleinerStromOhneEmissionVerliertSeineKathode)
{
    // The G2 card leaks 0,2 uA per volt: 0,03 mA at 150 V on every pin, emission or not.
    sim.leckstromSetzen(TesterSimulation::Schiene::G2, 0.0002);
    einsetzen(TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0));
    heizspannung("6,3");
    // Set above the leak of 0,0002 x 150 = 0,03 mA, so that pins with nothing but leakage count as
    // small currents.
    w->edtRuhestrom->setText(QStringLiteral("0,050"));
    w->TabSheet5Enter();
    suchen(w->btnPruefen5);
    // The S pins and pin 10 draw only the leak: measured again with the anode supply they
    // lose their cathode; the electrodes keep theirs.
    EXPECT_EQ(spalte(*w->grdPins1, kZuordnung), reihe({{2, "1"}, {7, "1"}, {8, "1"}, {9, "1"}}));
    // The current is taken out along with the assignment, so no leakage value is left to be read
    // as a result.
    EXPECT_EQ(w->grdPins1->cell(kStrom, 10), QString());
    const auto befehle = sim.protokoll();
    // The plain search of this tube sends its pins only the values 2, 8 and 20 besides the
    // all-off; a 32 at pin 2 shows that the additional measurement took place.
    EXPECT_GE(std::count(befehle.begin(), befehle.end(), Befehl{2, 32}), 1);
}

// ---- Exclusions on records of the sample table ----

TEST_F(Wizard_Heizung, KathodenAusschlussMitAusnahmeDerAbcFamilie)
{
    vorselektion();
    // Cathodes measured at pins 3 (system 1) and 7 (system 2): no Noval double triode of
    // the table has them there. Rows named as the family whose records give their cathodes
    // otherwise stay all the same.
    MemoryGrid pins(8, 11, 1, 1);
    pins.setCell(kSys1, 3, QStringLiteral("K"));
    pins.setCell(kSys2, 7, QStringLiteral("K"));
    MemoryGrid a(kAuswahlSpalten, 1, 0, 0);
    // Finds the record number by name, because the position in the list depends on the
    // preselection. An empty result stops the test at the ASSERT below.
    const QString ecc83 = [&] {
        for (int r = 0; r < w->grdZudadidavoriz->rowCount(); ++r)
            if (w->grdZudadidavoriz->cell(kName, r) == QStringLiteral("ECC83"))
                return w->grdZudadidavoriz->cell(kSatz, r);
        return QString();
    }();
    ASSERT_FALSE(ecc83.isEmpty());
    // All five rows point to the record of ECC83, so the cathodes in it are the same for each and
    // only the name can make the difference.
    const QStringList zeilen{QStringLiteral("EABC80"), QStringLiteral("5T8"), QStringLiteral("19C8"), QStringLiteral("ECC83"),
                             QStringLiteral("ABC1")};
    a.setRowCount(int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        a.setCell(kName, r, zeilen[r]);
        a.setCell(kSatz, r, ecc83);
    }
    // Returns the number of rows left: the three names of the family stay, ECC83 and ABC1 go. The
    // next check also shows that the remaining rows come back sorted by name, not in the order
    // they were entered.
    EXPECT_EQ(NachKathodenAusschliessen(a, pins, QStringLiteral("indirekt"), 2), 3);
    EXPECT_EQ(namen(a), (QStringList{QStringLiteral("19C8"), QStringLiteral("5T8"), QStringLiteral("EABC80")}));
    // The same record with its own cathodes (3 in system 2, 8 in system 1) stays by the rule.
    MemoryGrid eigene(8, 11, 1, 1);
    eigene.setCell(kSys1, 3, QStringLiteral("K"));
    eigene.setCell(kSys2, 8, QStringLiteral("K"));
    // The call before has dropped and sorted rows, so the single row is written anew. Measured and
    // recorded systems are numbered the other way round here, and the record has to stay
    // nevertheless.
    a.setRowCount(1);
    a.setCell(kName, 0, QStringLiteral("ECC83"));
    a.setCell(kSatz, 0, ecc83);
    EXPECT_EQ(NachKathodenAusschliessen(a, eigene, QStringLiteral("indirekt"), 2), 1);
}

// A second system is written into the EF80 record with its G1 on pin 9, where the first has its
// G3. What the pin counts as must then depend on the electrode being asked for.
TEST_F(Wizard_Heizung, G3DesErstenSystemsZaehltAlsG1DesZweiten)
{
    feldAendern(QStringLiteral("EF80"), 35, QStringLiteral("Triode"));
    feldAendern(QStringLiteral("EF80"), 22, QStringLiteral("G1")); // Sb9
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    bool gefunden = false;
    for (quint32 n = 0; n < dbase().inst1.anzahl && !gefunden; ++n)
        if (dbase_read(n) == 1 && dbase_feldtext(0).trimmed() == QStringLiteral("EF80")) {
            gefunden = true;
            // Index 8 is pin 9. Asked for G1, the G1 of the second system wins; asked for the
            // anode, the G3 of the first one remains. value() gives an empty text for a list that
            // is too short, so that fails the comparison instead of the program.
            EXPECT_EQ(ElektrodenFunktionenDesSatzes(QStringLiteral("G1")).value(8), QStringLiteral("G1"));
            EXPECT_EQ(ElektrodenFunktionenDesSatzes(QStringLiteral("A")).value(8), QStringLiteral("G3"));
        }
    dbase_close();
    // Without this the test would pass without a single check if the record were not found.
    EXPECT_TRUE(gefunden);
}
