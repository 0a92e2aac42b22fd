// The curve tracer ("CurveTrace"): its plain rules (cell normalisation, curve count, delay,
// end of the Ug1 sweep, captions from the rail table), the parameter file (bytes in file
// order, refused damage, short files, the fuzz corpus), the tab in the window (refusals
// that send nothing, save/reset/load, the tube loader's binding) and families recorded
// against the simulated pentode, with everything the run changed put back at every end.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/tagdatei.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurventracer.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tests/fuzz/ctp_fuzz_koerper.h"
#include "tools/tester-sim/testersim.h"
#include "tester/core/verbindung_intern.h"

#include <QBuffer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

using TesterSimulation::Befehl;
using namespace Tracer;

// ---- Plain rules ---------------------------------------------------------------------------

class TracerRegeln : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts below, such as -5,00, depend on the decimal comma, and the captions
        // and messages on the standard texts. Both are process-wide settings, so they are put in
        // place before each test rather than taken from whatever ran earlier.
        texteZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
    }
};

// The table pins the sign and the number of decimals per electrode. Ug1 and Ug3 turn a positive
// entry negative, while Ua keeps its sign, so a negative anode voltage is still there to be
// refused at the start. Zero is formatted for Ua and Ug3 but stays a bare 0 for Ug1, Ug2 and Uh,
// and an empty cell stays empty.
TEST_F(TracerRegeln, ZellenNachDemVerlassen)
{
    struct Fall {
        int elektrode;
        const char *ein, *aus;
    } faelle[] = {
        {Ug1, "5", "-5,00"}, {Ug1, "-2", "-2,00"}, {Ug1, "0", "0"}, {Ug1, "", ""},
        {Ua, "100", "100,0"}, {Ua, "0", "0,0"}, {Ua, "-10", "-10,0"}, {Ua, "", ""},
        {Ug2, "170", "170,0"}, {Ug2, "0", "0"},
        {Ug3, "10", "-10,00"}, {Ug3, "0", "0,00"},
        {Uh, "6,3", "6,30"}, {Uh, "0", "0"}, {Uh, "", ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ZelleNormalisieren(f.elektrode, QString::fromUtf8(f.ein)), QString::fromUtf8(f.aus))
            << f.elektrode << " " << f.ein;
}

TEST_F(TracerRegeln, KurvenzahlVerzoegerungUndUg1Ende)
{
    // The second argument 1 lowers the upper limit from 20 to 10. Zero and text that is not a
    // number both give one curve, so the count is never below 1.
    EXPECT_EQ(AnzahlKurven(QStringLiteral("15"), 1), 10);
    EXPECT_EQ(AnzahlKurven(QStringLiteral("15"), 0), 15);
    EXPECT_EQ(AnzahlKurven(QStringLiteral("0"), 0), 1);
    EXPECT_EQ(AnzahlKurven(QStringLiteral("x"), 0), 1);
    EXPECT_EQ(AnzahlKurven(QStringLiteral("99"), 0), 20);
    // The range is 1 to 15, but 256 gives 1 whereas 300 gives 15, so this is not a plain clamp.
    // The window test repeats these pairs through the edit field.
    const std::pair<const char *, int> verzoegerung[] = {{"0", 1}, {"256", 1}, {"16", 15}, {"300", 15}, {"7", 7}};
    for (const auto &[text, v] : verzoegerung)
        EXPECT_EQ(Verzoegerung(QString::fromLatin1(text)), v) << text;
    // The second argument is the start of the sweep. A positive end becomes 0,00. An end below the
    // start is moved to one volt above it, so -30 with a start of -20 gives -19. With a start of
    // -0.5 that would be +0.5, and the end is held at 0. An end between the start and 0 is left as
    // typed.
    EXPECT_EQ(Ug1Ende(QStringLiteral("5"), -20.0), QStringLiteral("0,00"));
    EXPECT_EQ(Ug1Ende(QStringLiteral("-30"), -20.0), QStringLiteral("-19"));
    EXPECT_EQ(Ug1Ende(QStringLiteral("-5"), -20.0), QStringLiteral("-5"));
    EXPECT_EQ(Ug1Ende(QStringLiteral("-5"), -0.5), QStringLiteral("0"));
}

TEST_F(TracerRegeln, BeschriftungenAusDerSchienentabelle)
{
    MemoryGrid schienen(8, 4, 1, 1);
    const QStringList koepfe = {"Röhrenart", "A", "K", "G1", "G2", "G3", "A1", "A2"};
    // Row 0 holds the headings, so the tube types start in row 1 and the row passed to
    // BeschriftungenAusSchienen is the grid row.
    for (int c = 0; c < koepfe.size(); ++c)
        schienen.setCell(c, 0, koepfe[c]);
    // Row 1 a pentode with G3 on rail 5, row 2 a triode, row 3 two anodes on rail 2.
    const QStringList zeilen[3] = {{"Pentode", "2", "0", "3", "4", "5", "", ""},
                                   {"Triode", "2", "0", "3", "", "", "", ""},
                                   {"Duo", "", "0", "3", "", "", "2", "2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < zeilen[r].size(); ++c)
            schienen.setCell(c, r + 1, zeilen[r][c]);
    const Beschriftungen p = BeschriftungenAusSchienen(schienen, 1);
    // The pentode has a G3 rail, so the exchange of G1 and G3 is offered with its own text.
    EXPECT_EQ(QStringList({p.ug1, p.ua, p.ug2, p.ug3}), QStringList({"Ug1(-)", "Ua(+)", "Ug2(+)", "Ug3(-)"}));
    EXPECT_TRUE(p.tauschZeigen);
    EXPECT_EQ(p.tauschText, QStringLiteral("Ug1<->Ug3"));
    const Beschriftungen t = BeschriftungenAusSchienen(schienen, 2);
    // Without rails for G2 and G3 the two supplies keep neutral captions, and there is nothing to
    // exchange.
    EXPECT_EQ(QStringList({t.ug1, t.ua, t.ug2, t.ug3}), QStringList({"Ug1(-)", "Ua(+)", "U(+)", "U(-)"}));
    EXPECT_FALSE(t.tauschZeigen);
    // Here column A is empty and both A1 and A2 are on rail 2, which makes the caption name the
    // two anodes together.
    EXPECT_EQ(BeschriftungenAusSchienen(schienen, 3).ua, QStringLiteral("Ua1+a2(+)"));
}

// ---- Parameter file ------------------------------------------------------------------------

namespace {
// One tagged record as the file holds it.
QByteArray satz(char typ, const QByteArray &daten)
{
    // A record is one type byte, a four-byte length and the data, with no terminator. The length
    // is copied from memory and so has the byte order of the machine. On a little-endian one
    // ganz(5) is the letter i, then 4 0 0 0, then 5 0 0 0: nine bytes.
    QByteArray b(1, typ);
    const qint32 n = static_cast<qint32>(daten.size());
    b.append(reinterpret_cast<const char *>(&n), 4);
    return b + daten;
}
QByteArray ganz(qint32 v)
{
    return satz('i', QByteArray(reinterpret_cast<const char *>(&v), 4));
}
QByteArray text(const char *t)
{
    return satz('S', QByteArray(t));
}
QByteArray gitter(const QList<const char *> &werte)
{
    // The header gives first column, column count, first row and row count. The count of two
    // includes the heading row, but since the first stored row is 1 only one text per column
    // follows.
    QByteArray b = ganz(0) + ganz(static_cast<qint32>(werte.size())) + ganz(1) + ganz(2);
    for (const char *w : werte)
        b += text(w);
    return b;
}
bool lesen(const QByteArray &bytes, CtpParameter &p, QString &fehler)
{
    // QBuffer needs a byte array it may write to, so it gets a copy that lives as long as the
    // buffer.
    QByteArray kopie = bytes;
    QBuffer b(&kopie);
    b.open(QIODevice::ReadOnly);
    return CtpLesen(b, p, fehler);
}
// A file of the tab's reset state for the EF80 (Ug1 variable at -2, Ua steps 170 in five
// columns, Ug2 170, Ug3 0, Uh 6,3), built record by record in the order of the file.
QByteArray ef80Datei(qint32 uaSpalten = 5, const QByteArray &uaGitter = {})
{
    // The fifth and sixth records are the curve count and the delay. The blocks for Ug1, Ua and
    // Ug2 have three switches after the title, those for Ug3 and Uh only two. The two parameters
    // let a test damage the column count or the whole Ua grid while the rest stays valid.
    return ganz(1) + ganz(0) + ganz(0) + ganz(0) + text("5") + text("2")
           + text("Ug1(-)") + ganz(1) + ganz(0) + ganz(0) + text("0") + ganz(1) + gitter({"-2"})
           + text("Ua(+)") + ganz(0) + ganz(0) + ganz(1) + text("0") + ganz(uaSpalten)
           + (uaGitter.isEmpty() ? gitter({"170", "", "", "", ""}) : uaGitter)
           + text("Ug2(+)") + ganz(0) + ganz(1) + ganz(0) + text("0") + ganz(1) + gitter({"170"})
           + text("U(-)") + ganz(1) + ganz(0) + text("0") + ganz(1) + gitter({"0"})
           + text("Uh (+)") + ganz(1) + ganz(0) + text("0") + ganz(1) + gitter({"6,3"})
           + ganz(0) + ganz(0) + text("0") + text("0");
}
} // namespace

// Checks a full round trip, then damage that must refuse the file, then a file that simply ends
// early, which is accepted.
TEST_F(TracerRegeln, DateiLesenSchreibenUndVerweigern)
{
    CtpParameter p;
    QString fehler;
    ASSERT_TRUE(lesen(ef80Datei(), p, fehler)) << qPrintable(fehler);
    // A grid counts as one value, however many cells it has: 6 at the head, 7 for each of Ug1, Ua
    // and Ug2, 6 for each of Ug3 and Uh, and 4 at the end make 43.
    EXPECT_EQ(p.werte, 43);
    EXPECT_EQ(p.e[Ua].spalten, 5);
    EXPECT_EQ(p.e[Uh].werte, QStringList({"6,3"}));
    QByteArray neu;
    QBuffer b(&neu);
    b.open(QIODevice::WriteOnly);
    CtpSchreiben(p, b);
    // Comparing the bytes catches a change of order, type or length that reading back with the
    // same code would hide.
    EXPECT_EQ(neu, ef80Datei());

    // Damage refuses the whole file.
    const QByteArray kaputt[] = {
        ef80Datei(0), ef80Datei(21),
        ef80Datei(5, ganz(1) + ganz(1) + ganz(1) + ganz(2) + text("x")),      // first column 1
        ef80Datei(5, ganz(0) + ganz(1) + ganz(0) + ganz(2) + text("x")),      // first row 0
        ef80Datei(5, ganz(0) + ganz(1) + ganz(1) + ganz(3) + text("x")),      // three rows
        ef80Datei(5, ganz(0) + ganz(30) + ganz(1) + ganz(2) + text("x")),     // 30 columns
        ef80Datei().left(60) + text("kein int") + ef80Datei().mid(69),        // a text for an int
        ef80Datei().left(ef80Datei().indexOf("Ug2(+)") - 8),                  // cut inside a grid
    };
    // The column count may be 1 to 20, so 0 and 21 lie just outside the range on either side.
    for (const QByteArray &k : kaputt) {
        EXPECT_FALSE(lesen(k, p, fehler)) << k.toHex().toStdString();
        EXPECT_FALSE(fehler.isEmpty());
    }
    // A short file: the values it holds, the readers' defaults after them.
    const QByteArray kurz = ganz(0) + ganz(1) + ganz(0) + ganz(1) + text("7");
    ASSERT_TRUE(lesen(kurz, p, fehler)) << qPrintable(fehler);
    EXPECT_EQ(p.werte, 5);
    EXPECT_EQ(p.system[1], 1);
    EXPECT_EQ(p.anzahl, QStringLiteral("7"));
    EXPECT_TRUE(p.verzoegerung.isEmpty());
    // The flag tells a block that was in the file from one that merely holds defaults.
    EXPECT_FALSE(p.e[Ug1].gelesen);
    EXPECT_EQ(p.uaAb, QStringLiteral("0"));
    // Every stored corpus file runs through the fuzz body.
    for (const QByteArray &datei : TestHilfen::korpus(QStringLiteral("tests/fuzz/korpus_ctp")))
        CtpFuzzEingabe(datei.constData(), static_cast<size_t>(datei.size()));
}

// ---- The tab in the window -------------------------------------------------------------------

namespace {

class TracerFenster : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        // The parameter files are written to this folder, so it has to exist before a test saves
        // one.
        QDir().mkpath(bibliothek().globaleDatenOrdner);
        // A time constant of 0 takes the settling of the anode voltage out of the simulation, so
        // that the measured points can be compared with the static tube law.
        sim.anodeZeitkonstanteSetzen(0.0);
        geraet().delayKennlinie = 20;
        ZwoelfBitKartenWieSimulator();
        a = Auswertefenster();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use the window pointer without checking it again.
        ASSERT_TRUE(a);
        // The tube is in place before the window is shown; the first test relies on the tab having
        // taken its column 0 from that tube.
        einsetzen(QStringLiteral("EF80"));
        a->show();
        a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabCurveTrace")));
        QCoreApplication::processEvents();
        a->edtVerzoegerung->setText(QStringLiteral("1"));
    }
    void starten()
    {
        // The three logs are emptied so that the checks after a run see this run alone. This
        // matters where a test starts several times and asks for an empty command list.
        sim.protokollLeeren();
        h->memMeldungen->clear();
        prompter.protokoll.clear();
        // The warm-up is started as soon as its window shows.
        QTimer aufwaermen;
        // The click below runs the whole recording and returns at its end. The timer therefore has
        // to fire from the event loop inside that call, and being local it ends with the function.
        QObject::connect(&aufwaermen, &QTimer::timeout, [this] {
            if (TfrmWarten *w = warten(); w && w->isVisible())
                w->btnOKClick();
        });
        aufwaermen.start(1);
        a->btnStart->click();
    }
    // Ug1 variable from -10 V, Ua in five steps 100..300 V, the rest as the tube has it.
    void familie()
    {
        // Exactly one electrode is variable and one is stepped. The others stay constant at the
        // values the tab already has.
        a->rbnUg1Var->setChecked(true);
        a->rbnUaSteps->setChecked(true);
        a->grdUg1->setCell(0, 1, QStringLiteral("-10"));
        a->edtUg1Bis->setText(QStringLiteral("0"));
        // The first cell and the step width must both be there before the button is pressed,
        // because it fills the later columns from them: 100 and 50 give 100, 150, 200, 250 and
        // 300.
        a->grdUa->setCell(0, 1, QStringLiteral("100"));
        a->edtUaSch->setText(QStringLiteral("50"));
        a->btnUa->click();
    }
    // What the run must put back.
    struct Stand {
        // Holds the main window's check boxes and mode buttons, the data rows and the heater
        // voltage as plain values, so two snapshots can be compared with ==.
        QList<bool> kaesten;
        QStringList zeilen;
        double uh;
        bool operator==(const Stand &o) const { return kaesten == o.kaesten && zeilen == o.zeilen && uh == o.uh; }
    };
    Stand stand() const
    {
        Stand s;
        for (const char *n : {"chkSystemA", "chkSystemB", "chkSystemC", "chkG1", "chkAG2", "chkNurEineKennlinie",
                              "rbnSpannungsregelung", "rbnStromregelung"}) {
            // A button that is not found counts as unticked in both snapshots and so does not show
            // up as a difference.
            auto *b = h->findChild<QAbstractButton *>(QString::fromLatin1(n));
            s.kaesten.append(b && b->isChecked());
        }
        // These are 32 rows of the first tube column. Row 1 with the tube type lies outside, so a
        // test may change the type between two snapshots.
        for (int z = 24; z <= 55; ++z)
            s.zeilen.append(h->grdRoehrenDaten->cell(1, z));
        s.uh = roehre().uh;
        return s;
    }
    QString bemerkungen() const { return a->memBemerkungAuswertung->toPlainText(); }
    TfrmKennlinienAuswerten *a = nullptr;
};

// The EF80 law of the simulator at its voltages (Ug1 and Ug3 negative).
std::pair<double, double> ef80(double ua, double ug2, double ug1, double ug3 = 0.0)
{
    const TesterSimulation::Roehre r = TesterSimulation::RoehreNachProfil("EF80");
    // The control voltage is the grid voltage plus the shares with which G2 and the anode reach
    // through. At or below 0 no cathode current flows; above it the current follows the
    // three-halves power law.
    const double s = ug1 + ug2 * r.durchgriffG2 + ua * r.durchgriffA;
    const double ik = s > 0.0 ? r.perveanz * std::pow(s, 1.5) : 0.0;
    // The exponential term is the knee of the anode curve: at 0 V the anode gets nothing, and far
    // above the knee it gets its full share.
    double ia = ik * r.anodenanteil * (1.0 - std::exp(-ua / r.knieVolt));
    // A negative suppressor turns back part of the anode current in proportion to its voltage. The
    // limit of 1 keeps the result from going below 0.
    if (ug3 < 0.0)
        ia -= ia * std::min(1.0, -ug3 * r.bremsgitterProVolt);
    // The second value is what remains of the cathode current, so whatever the suppressor keeps
    // from the anode appears at the screen grid.
    return {ia, ik - ia};
}

} // namespace

TEST_F(TracerFenster, SpalteNullUndBeschriftungenDerEF80)
{
    EXPECT_EQ(a->grdUg1->cell(0, 1), QStringLiteral("-2"));
    EXPECT_EQ(a->grdUa->cell(0, 1), QStringLiteral("170"));
    EXPECT_EQ(a->grdUh->cell(0, 1), QStringLiteral("6,3"));
    EXPECT_EQ(a->grdUa->colCount(), 5);
    EXPECT_EQ(a->grpUg1->title(), QStringLiteral("Ug1(-)"));
    EXPECT_EQ(a->grpUg3->title(), QStringLiteral("U(-)"));
    EXPECT_TRUE(a->chkPentodeMinus->isVisible());
    EXPECT_FALSE(a->chkSwapG1G3->isVisible());
    // Connecting G3 gives its supply a proper caption and makes the exchange box appear.
    a->chkPentodeMinus->click();
    EXPECT_EQ(a->grpUg3->title(), QStringLiteral("Ug3(-)"));
    EXPECT_EQ(schaltung().pentodeMinus, 1);
    ASSERT_TRUE(a->chkSwapG1G3->isVisible());
    a->chkSwapG1G3->click();
    EXPECT_EQ(a->grpUg1->title(), QStringLiteral("Ug3(-)"));
    EXPECT_EQ(a->grpUg3->title(), QStringLiteral("Ug1(-)"));
    EXPECT_EQ(schaltung().tauscheG1G3, 1);
    // Dropping the G3 connection must drop the exchange with it, since there is no longer a second
    // grid to exchange. Both flags and the captions go back.
    a->chkPentodeMinus->click();
    EXPECT_EQ(schaltung().pentodeMinus, 0);
    EXPECT_EQ(schaltung().tauscheG1G3, 0);
    EXPECT_FALSE(a->chkSwapG1G3->isChecked());
    EXPECT_EQ(a->grpUg1->title(), QStringLiteral("Ug1(-)"));

    // Editing aids through the controls.
    const std::pair<const char *, const char *> verzoegerung[] = {{"0", "1"}, {"256", "1"}, {"16", "15"}, {"300", "15"}};
    for (const auto &[ein, aus] : verzoegerung) {
        a->edtVerzoegerung->setText(QString::fromLatin1(ein));
        // The Return key ends the editing; setting the text alone does not apply the rule.
        QTest::keyClick(a->edtVerzoegerung, Qt::Key_Return);
        EXPECT_EQ(a->edtVerzoegerung->text(), QString::fromLatin1(aus)) << ein;
    }
    a->grdUg1->setCell(0, 1, QStringLiteral("-20"));
    a->edtUg1Bis->setText(QStringLiteral("-30"));
    // The same rule as Ug1Ende, here fed from the grid: the start is -20, so an end of -30 becomes
    // -19.
    QTest::keyClick(a->edtUg1Bis, Qt::Key_Return);
    EXPECT_EQ(a->edtUg1Bis->text(), QStringLiteral("-19"));
    a->rbnUg1Steps->setChecked(true);
    a->edtUg1Sch->setText(QStringLiteral("-2"));
    // Starting from -20 in column 0, a step of -2 gives -22 to -28 in columns 1 to 4.
    a->btnUg1->click();
    EXPECT_EQ(QStringList({a->grdUg1->cell(1, 1), a->grdUg1->cell(2, 1), a->grdUg1->cell(3, 1), a->grdUg1->cell(4, 1)}),
              QStringList({"-22", "-24", "-26", "-28"}));
    // A smaller count hides the later steps; they come back with a larger one.
    a->edtAnzahlKurven->setText(QStringLiteral("2"));
    QTest::keyClick(a->edtAnzahlKurven, Qt::Key_Return);
    EXPECT_EQ(a->grdUg1->colCount(), 2);
    a->edtAnzahlKurven->setText(QStringLiteral("5"));
    QTest::keyClick(a->edtAnzahlKurven, Qt::Key_Return);
    EXPECT_EQ(a->grdUg1->cell(4, 1), QStringLiteral("-28"));
    // "Ia + Ig2" holds the count to 10 and the step grids follow.
    {
        // Index 1 records two currents per step, which is why the count is limited to 10: the
        // screen currents take the series from 11 on.
        TfrmKennlinienAuswerten::gruppenIndexSetzen(a->RadioGroup1, 1);
        a->edtAnzahlKurven->setText(QStringLiteral("15"));
        QTest::keyClick(a->edtAnzahlKurven, Qt::Key_Return);
        EXPECT_EQ(a->edtAnzahlKurven->text(), QStringLiteral("10"));
        EXPECT_EQ(a->grdUg1->colCount(), 10);
        EXPECT_EQ(a->UpDown1Kurven->maximum(), 10);
    }
}

// Each case spoils one input of a valid family. The start must then give the matching message,
// send nothing to the tester and leave the main window as it was.
TEST_F(TracerFenster, VerweigerungenSendenNichts)
{
    struct Fall {
        const char *name;
        std::function<void()> setzen;
        QString meldung;
    };
    const QList<Fall> faelle = {
        {"Triode(double)", [this] { h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Triode(double)")); },
         Meldungstext(727)},
        {"keine variabel", [this] { a->rbnUg1Konst->setChecked(true); }, Meldungstext(728)},
        {"Ua -10", [this] { a->grdUa->setCell(2, 1, QStringLiteral("-10")); },
         QStringLiteral("Ua ") + Meldungstext(732)},
        {"Uh zu hoch", [this] { a->grdUh->setCell(0, 1, QStringLiteral("9,5")); }, Meldungstext(730)},
        {"Uh leer", [this] { a->grdUh->setCell(0, 1, QString()); }, Meldungstext(729)},
        {"Ua über der Karte",
         [this] {
             geraet().karteVersionA = 9.0;
             geraet().aErhoehungVorhanden = 0.0;
             a->grdUa->setCell(4, 1, QStringLiteral("410"));
         },
         QStringLiteral("Ua(+): 410,0V  nicht möglich")},
    };
    for (const Fall &f : faelle) {
        // The reset comes first because the cells and switches changed by the previous case would
        // otherwise add a second reason for refusal.
        a->CurveTraceParameterZuruecksetzenExecute();
        familie();
        // The G1<->G3 swap exchanges rows 24 and 26 for the run; a refusal puts them back.
        a->chkPentodeMinus->setChecked(true);
        // The order matters: the exchange is available only once the pentode's G3 is connected.
        a->chkSwapG1G3->setChecked(true);
        // Taken after the boxes are set but before the input is spoiled, so the comparison covers
        // what the start itself changes and has to undo.
        const Stand vorher = stand();
        f.setzen();
        starten();
        ASSERT_FALSE(prompter.meldungen().isEmpty()) << f.name;
        // Only the last message is compared, which allows other messages to come before it.
        EXPECT_EQ(prompter.meldungen().last(), f.meldung) << f.name;
        EXPECT_TRUE(sim.protokoll().empty()) << f.name;
        EXPECT_EQ(stand(), vorher) << f.name;
        EXPECT_FALSE(a->labAktuellerStep->isVisible());
        EXPECT_TRUE(a->chkPentodeMinus->isEnabled());
        // The reset of the tab does not touch the tube type or the card version, so these two are
        // put back by hand for the next case.
        h->grdRoehrenDaten->setCell(1, 1, QStringLiteral("Pentode"));
        geraet().karteVersionA = 9.5;
    }
    // A Ug1 cell of 5 becomes -5,00 and passes the sign check (the run then stops at the
    // empty Uh cell, before anything is sent).
    a->CurveTraceParameterZuruecksetzenExecute();
    familie();
    a->grdUg1->setCell(0, 1, QStringLiteral("5"));
    a->grdUh->setCell(0, 1, QString());
    starten();
    // The cell is changed although the run is refused, so the normalising comes before the checks.
    EXPECT_EQ(a->grdUg1->cell(0, 1), QStringLiteral("-5,00"));
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(729));
}

TEST_F(TracerFenster, PentodenfamilieWieDasModell)
{
    familie();
    const Stand vorher = stand();
    QList<int> schritte;
    QTimer zweiterStart;
    std::size_t logVorher = 0;
    bool zweiterVersucht = false;
    // The handler runs from the event loop inside the recording. It waits for the display of step
    // 2 so that the second start falls in the middle of a run, and the flag limits it to one
    // attempt.
    QObject::connect(&zweiterStart, &QTimer::timeout, [&] {
        if (a->labAktuellerStep->text() == QStringLiteral("2") && !zweiterVersucht) {
            // A second "Start" during the run: nothing happens.
            zweiterVersucht = true;
            logVorher = sim.protokoll().size();
            // An unchanged step number after the click shows that the running recording was
            // neither restarted nor moved on.
            const int schrittVorher = kurvensatz().tracer.schritt;
            a->btnStart->click();
            EXPECT_EQ(kurvensatz().tracer.schritt, schrittVorher);
            EXPECT_LE(sim.protokoll().size(), logVorher + 8); // only what the tester still echoes
        }
    });
    zweiterStart.start(1);
    starten();
    zweiterStart.stop();
    EXPECT_TRUE(zweiterVersucht);
    EXPECT_TRUE(log().contains(QStringLiteral("'Start' ist während der Kennlinienaufnahme nicht möglich")))
        << qPrintable(log().right(2000));

    // Series 1-5: one curve per Ua step, every point the law at its voltages.
    const QStringList titel = {"Ia:Ua=100,0", "Ia:Ua=150,0", "Ia:Ua=200,0", "Ia:Ua=250,0", "Ia:Ua=300,0"};
    const double ua[5] = {100, 150, 200, 250, 300};
    for (int k = 1; k <= 5; ++k) {
        const AuswerteSerie *s = a->modell.serie(k);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->titel, titel[k - 1]);
        // Without a minimum number of points an empty series would pass the loop below.
        ASSERT_GE(s->punkte.size(), 10) << k;
        for (const QPointF &p : s->punkte) {
            const double soll = ef80(ua[k - 1], 170.0, p.x()).first;
            // The allowed deviation has three parts: how much the law changes over 0.025 V of grid
            // voltage at this point, 255.75 / 4095 or about 0.062 for the current reading, and
            // 0.01 for rounding. The first part grows with the slope, so the steep end of a curve
            // gets more room than the cut-off region.
            const double spanne = std::fabs(ef80(ua[k - 1], 170.0, p.x() + 0.025).first - soll) + 255.75 / 4095.0 + 0.01;
            EXPECT_NEAR(p.y(), soll, spanne) << k << " at " << p.x();
        }
    }
    // Five steps fill five series, and the sixth must stay empty.
    EXPECT_TRUE(a->modell.serie(6)->punkte.isEmpty());
    EXPECT_TRUE(a->edtUeberschrift->text().endsWith(QStringLiteral(" f(Ug1)"))) << qPrintable(a->edtUeberschrift->text());
    EXPECT_EQ(bemerkungen(), QStringLiteral("Ug2(+)=const[V]: 170,0\nUg3(-)=const[V]: 0,00\nUh(+)=const[V]: 6,30\n"
                                            "Ug1(-)=var[V]: -10,00...0\nUa(+)=steps"));
    // Between the steps the anode goes to the next step's value (12-bit frames 50/53).
    QList<int> anode;
    int hoch = 0;
    // Command 50 carries the high byte and command 53 the low byte, in tenths of a volt. 100 V is
    // 1000, sent as 3 and 232, since 3 * 256 + 232 = 1000. The high byte is kept until the next
    // command 53 completes the value, and zeros from switching off are left out.
    for (const Befehl &b : sim.protokoll()) {
        if (b.befehl == 50)
            hoch = b.wert;
        if (b.befehl == 53 && hoch * 256 + b.wert > 0)
            anode.append(hoch * 256 + b.wert);
    }
    int naechster = 0;
    // Walks once through the values and moves to the next step only when the expected one turns up
    // within 0.5 V. Reaching 5 therefore proves the order 100, 150, 200, 250, 300 V, while other
    // values in between do no harm.
    for (int v : anode)
        if (naechster < 5 && std::abs(v - static_cast<int>(ua[naechster] * 10)) <= 5)
            ++naechster;
    EXPECT_EQ(naechster, 5) << anode.size();
    // The last command of the run must be this one.
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(stand(), vorher);
    EXPECT_FALSE(a->labAktuellerStep->isVisible());
    EXPECT_FALSE(kurvensatz().tracer.laeuft);
}

TEST_F(TracerFenster, JedesEndeStelltDenHauptfensterStandWiederHer)
{
    // STOP while a step waits, and current limiting reported while a step waits.
    struct Fall {
        const char *name;
        std::function<void()> ausloesen;
        QString zeile;
    };
    const QList<Fall> faelle = {
        {"STOP", [this] { h->btnStop->click(); }, QStringLiteral("Test abgebrochen durch Bediener!")},
        {"Strombegrenzung", [] { verbindungIntern().abbruchcode = Abbruch::kVersorgung; },
         Meldungstext(152) + QStringLiteral(" - CurveTrace")},
        // The tester's own over-current report and the window's close box end the whole run,
        // not only the curve (the recording alone would take the report for current
        // limiting and go on with the next step; the hidden window would record on).
        {"Überstrommeldung", [this] { sim.statuscode(5); }, Meldungstext(128)},
        {"Schließknopf",
         [this] { QWindowSystemInterface::handleCloseEvent(a->windowHandle()); },
         QStringLiteral("Test abgebrochen durch Bediener!")},
    };
    // The four ways of ending a run must leave the same state behind, so they share one body and
    // differ only in the trigger and the line expected in the log.
    for (const Fall &f : faelle) {
        // The close-box case hides the window, so it is shown anew for each case and does not
        // depend on the order of the list.
        a->show();
        a->CurveTraceParameterZuruecksetzenExecute();
        familie();
        // The longest delay leaves step 1 waiting when the trigger fires, so the run is stopped
        // before step 2 can record anything.
        a->edtVerzoegerung->setText(QStringLiteral("15"));
        const Stand vorher = stand();
        // The window binds its step display when the run starts; at the run's first command
        // the test looks over its shoulder and acts the moment step 1 shows, while the step's
        // delay is still to wait (no real-time timer that a loaded machine could make late).
        bool ausgeloest = false;
        // Keeps the window's own display function. It also serves as the mark that the replacement
        // is in place, so the hook installs it once.
        std::function<void(const QString &)> zeigen;
        Sendeprotokoll gesendet;
        gesendet.dabei = [&](int, int) {
            KurvenTracer &t = kurvensatz().tracer;
            if (zeigen || !t.schrittZeigen)
                return;
            zeigen = t.schrittZeigen;
            t.schrittZeigen = [&](const QString &text) {
                // The original is called first so that the label already shows step 1 when the run
                // is ended; the test checks that text afterwards.
                zeigen(text);
                if (!ausgeloest && text == QStringLiteral("1")) {
                    // Set before the trigger, because the trigger may cause further displays and
                    // must not fire twice.
                    ausgeloest = true;
                    f.ausloesen();
                }
            };
        };
        starten();
        gesendet.dabei = {};
        // The replacement refers to local variables of this loop pass, so the original has to be
        // put back before they go out of scope.
        if (zeigen)
            kurvensatz().tracer.schrittZeigen = zeigen;
        ASSERT_TRUE(ausgeloest) << f.name;
        EXPECT_EQ(a->labAktuellerStep->text(), QStringLiteral("1")) << f.name;
        EXPECT_TRUE(log().contains(f.zeile)) << f.name << qPrintable(log().right(1500));
        // An empty second series shows that the whole run ended and not merely the first curve.
        EXPECT_TRUE(a->modell.serie(2)->punkte.isEmpty()) << f.name;
        EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0})) << f.name;
        EXPECT_EQ(stand(), vorher) << f.name;
        EXPECT_EQ(ueberwachung().kennlinieLaeuft, 0);
        EXPECT_FALSE(kurvensatz().tracer.laeuft);
        // The abort code is global and the current-limiting case sets it by hand; left in place it
        // would reach the next run.
        verbindungIntern().abbruchcode = 0;
    }
}

// Follows one file through saving, reset, loading and a refused load. States of the tab are
// compared through CtpSchreiben, which covers everything the file format holds.
TEST_F(TracerFenster, SpeichernZuruecksetzenLaden)
{
    familie();
    a->rbnUg2Steps->setChecked(true);
    a->grdUg2->setCell(0, 1, QStringLiteral("150"));
    // Column 4 is filled while columns 1 to 3 stay empty, which shows that gaps are stored and
    // come back in their places.
    a->grdUg2->setCell(4, 1, QStringLiteral("110"));
    a->chkPentodeMinus->setChecked(true);
    a->chkSwapG1G3->setChecked(true);
    const QString datei = bibliothek().globaleDatenOrdner + QStringLiteral("EF80.ctp");
    // The prompter hands out this text as the answer to the file name question. It is set again
    // before each load.
    prompter.texte = {datei};
    a->btnSpeichereParameter->click();
    ASSERT_TRUE(QFile::exists(datei));
    const Tracer::CtpParameter gespeichert = a->ctpAusFenster();
    // The bytes in file order: the tab as it stands.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The step edits hold what the reset put in, "G1<->G3" has exchanged the two captions.
    const QByteArray erwartet = ganz(1) + ganz(0) + ganz(0) + ganz(0) + text("5") + text("1")
                                + text("Ug3(-)") + ganz(1) + ganz(0) + ganz(0) + text("0") + ganz(1) + gitter({"-10"})
                                + text("Ua(+)") + ganz(0) + ganz(0) + ganz(1) + text("50") + ganz(5)
                                + gitter({"100", "150", "200", "250", "300"})
                                + text("Ug2(+)") + ganz(0) + ganz(0) + ganz(1) + text("0") + ganz(5)
                                + gitter({"150", "", "", "", "110"})
                                + text("Ug1(-)") + ganz(1) + ganz(0) + text("0") + ganz(1) + gitter({"0"})
                                + text("Uh (+)") + ganz(1) + ganz(0) + text("0") + ganz(1) + gitter({"6,3"})
                                + ganz(1) + ganz(1) + text("0") + text("0");
    // Hex text makes the first differing byte readable when the comparison fails.
    EXPECT_EQ(TestHilfen::hex(bytes), TestHilfen::hex(erwartet));
    CtpParameter p;
    QString fehler;
    ASSERT_TRUE(lesen(bytes, p, fehler));
    QByteArray wieder;
    QBuffer b(&wieder);
    b.open(QIODevice::WriteOnly);
    CtpSchreiben(p, b);
    EXPECT_EQ(wieder, bytes);
    EXPECT_EQ(p.e[Ug2].werte, QStringList({"150", "", "", "", "110"}));
    EXPECT_EQ(p.e[Ug1].titel, QStringLiteral("Ug3(-)"));

    a->CurveTraceParameterZuruecksetzenExecute();
    // Proves that the reset really changed the tab; otherwise the load below could succeed without
    // doing anything.
    EXPECT_EQ(a->grdUg2->colCount(), 1);
    EXPECT_FALSE(a->chkSwapG1G3->isChecked());
    prompter.texte = {datei};
    a->btnLadeParameter->click();
    const Tracer::CtpParameter geladen = a->ctpAusFenster();
    QByteArray x, y;
    QBuffer bx(&x), by(&y);
    bx.open(QIODevice::WriteOnly);
    by.open(QIODevice::WriteOnly);
    CtpSchreiben(gespeichert, bx);
    CtpSchreiben(geladen, by);
    EXPECT_EQ(TestHilfen::hex(y), TestHilfen::hex(x));
    // The captions stay with their grids: unticking the exchange gives them back.
    EXPECT_EQ(a->grpUg1->title(), QStringLiteral("Ug3(-)"));
    // Loading restored both boxes as well as the exchanged captions. Unticking must therefore
    // exchange them back exactly once, not start from captions that were never exchanged.
    a->chkSwapG1G3->setChecked(false);
    EXPECT_EQ(a->grpUg1->title(), QStringLiteral("Ug1(-)"));
    EXPECT_EQ(a->grpUg3->title(), QStringLiteral("Ug3(-)"));
    a->chkSwapG1G3->setChecked(true);
    EXPECT_EQ(schaltung().tauscheG1G3, 1);

    // A damaged file changes nothing and says why.
    QByteArray kaputt = bytes;
    // A five-column block shows as the count 5 followed by the grid's first column 0 and its
    // column count 5. The replacement hits both the Ua and the Ug2 block and changes only the
    // first number to 25, so the count is out of range while the grid itself stays readable.
    kaputt.replace(ganz(5) + ganz(0) + ganz(5), ganz(25) + ganz(0) + ganz(5));
    // Makes sure the pattern was found, since an unchanged file would load normally and the
    // refusal would not be tested.
    ASSERT_NE(kaputt, bytes);
    {
        // The inner block closes the file and so writes out its contents before the load opens it.
        QFile w(datei);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(kaputt);
    }
    a->CurveTraceParameterZuruecksetzenExecute();
    // The state right after the reset, written out as bytes. The same bytes after the failed load
    // show that none of the values read before the damage reached the tab.
    const QByteArray zurueck = [&] {
        QByteArray z;
        QBuffer zb(&z);
        zb.open(QIODevice::WriteOnly);
        CtpSchreiben(a->ctpAusFenster(), zb);
        return z;
    }();
    prompter.texte = {datei};
    a->btnLadeParameter->click();
    QByteArray danach;
    QBuffer db(&danach);
    db.open(QIODevice::WriteOnly);
    CtpSchreiben(a->ctpAusFenster(), db);
    EXPECT_EQ(danach, zurueck);
    EXPECT_TRUE(log().contains(QStringLiteral("EF80.ctp' nicht geladen: Spaltenzahl 25"))) << qPrintable(log().right(500));
}

TEST_F(TracerFenster, RoehrenladerLaedtDieParameterdatei)
{
    familie();
    const QString datei = bibliothek().globaleDatenOrdner + QStringLiteral("EF80.ctp");
    // Sets the file name directly, so the save runs without the button and its question for a
    // name.
    a->tracerDatei = datei;
    a->CurveTraceParameterSpeichernExecute();
    // Wipes the values from the tab, so that finding -10 and 300 later means they came from the
    // file.
    a->CurveTraceParameterZuruecksetzenExecute();
    // The loader has to fill the tab while the window is closed, and must not open it.
    a->close();
    QCoreApplication::processEvents();
    h->memMeldungen->clear();
    laden(QStringLiteral("EF80"));
    EXPECT_TRUE(log().contains(QStringLiteral("'EF80.ctp' geladen"))) << qPrintable(log());
    EXPECT_EQ(a->grdUg1->cell(0, 1), QStringLiteral("-10"));
    EXPECT_EQ(a->grdUa->cell(4, 1), QStringLiteral("300"));
    EXPECT_FALSE(a->isVisible());
    // The writer keeps the failure line and writes nothing half.
    {
        // The write lock lasts until the end of this block, so the file can be removed again after
        // it.
        TestHilfen::SchreibSperre sperre(bibliothek().globaleDatenOrdner);
        const auto inhalt = [&datei] {
            QFile r(datei);
            return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
        };
        const QByteArray alt = inhalt();
        a->grdUg1->setCell(0, 1, QStringLiteral("-7"));
        a->CurveTraceParameterSpeichernExecute();
        EXPECT_TRUE(log().contains(QStringLiteral("error: cannot save file '") + datei + QStringLiteral("', write protected?")));
        // The old contents must survive a failed save byte for byte, although the tab already held
        // the new value -7.
        EXPECT_EQ(inhalt(), alt);
    }
    // Without a file: the reset and the column-0 fill.
    QFile::remove(datei);
    h->memMeldungen->clear();
    laden(QStringLiteral("EF80"));
    EXPECT_FALSE(log().contains(QStringLiteral("geladen")));
    // With no file the tab falls back to the tube's own value of -2, and not to the -7 typed
    // above.
    EXPECT_EQ(a->grdUg1->cell(0, 1), QStringLiteral("-2"));
}

TEST_F(TracerFenster, IaUndIg2InZehnSchritten)
{
    familie();
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->RadioGroup1, 1);
    a->edtAnzahlKurven->setText(QStringLiteral("15"));
    // The limit for two currents turns the typed 15 into 10, and the step grid follows, so the
    // button below has ten columns to fill.
    QTest::keyClick(a->edtAnzahlKurven, Qt::Key_Return);
    ASSERT_EQ(a->edtAnzahlKurven->text(), QStringLiteral("10"));
    ASSERT_EQ(a->grdUa->colCount(), 10);
    a->edtUaSch->setText(QStringLiteral("20"));
    a->btnUa->click();
    starten();
    for (int k = 1; k <= 10; ++k) {
        // Step k is at 80 + 20 * k volts, from 100 V for the first to 280 V for the tenth.
        const QString ua = QStringLiteral("Ua=%1,0").arg(80 + 20 * k);
        // Both currents of step k come from the same run: the anode current goes to series k and
        // the screen current to series k + 10.
        const AuswerteSerie *ia = a->modell.serie(k), *ig2 = a->modell.serie(k + 10);
        EXPECT_EQ(ia->titel, QStringLiteral("Ia:") + ua);
        EXPECT_EQ(ig2->titel, QStringLiteral("Ig2:") + ua);
        ASSERT_GE(ig2->punkte.size(), 10) << k;
        for (const QPointF &p : ig2->punkte) {
            const double soll = ef80(80.0 + 20 * k, 170.0, p.x()).second;
            // The same slope-dependent tolerance as for the anode current, with a smaller fixed
            // part for the screen current.
            EXPECT_NEAR(p.y(), soll, std::fabs(ef80(80.0 + 20 * k, 170.0, p.x() + 0.025).second - soll) + 0.03) << k;
        }
    }
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

TEST_F(TracerFenster, BremsgitterUndVertauschteGitterGebenEigeneScharen)
{
    // One curve each: Ug1 swept from -10 V at Ua = Ug2 = 170 V. With "Pentode -G3" the
    // suppressor sits on the G3 card at -10 V; with "G1<->G3" as well the G1 card drives the
    // suppressor and the G3 card (at -2 V) the control grid.
    struct Fall {
        bool tausch;
        const char *ueberschrift;
        std::function<std::pair<double, double>(double)> gesetz;
    };
    const QList<Fall> faelle = {
        {false, " f(Ug1)", [](double x) { return ef80(170.0, 170.0, x, -10.0); }},
        {true, " f(Ug3)", [](double x) { return ef80(170.0, 170.0, -2.0, x); }},
    };
    for (const Fall &f : faelle) {
        a->CurveTraceParameterZuruecksetzenExecute();
        a->rbnUaKonst->setChecked(true);
        a->edtAnzahlKurven->setText(QStringLiteral("1"));
        // Calls the action directly instead of pressing Return, so the count of 1 reaches the
        // grids before the cells are filled.
        a->actMaxKurvenExecute();
        a->chkPentodeMinus->setChecked(true);
        // Set in both cases, since the law used for comparison depends on which card drives which
        // grid.
        a->chkSwapG1G3->setChecked(f.tausch);
        a->grdUg1->setCell(0, 1, QStringLiteral("-10"));
        a->grdUg3->setCell(0, 1, f.tausch ? QStringLiteral("-2") : QStringLiteral("-10"));
        starten();
        const AuswerteSerie *s = a->modell.serie(1);
        // With no stepped electrode there is no step value to name, so the title ends at the
        // colon.
        EXPECT_EQ(s->titel, QStringLiteral("Ia:")) << f.ueberschrift;
        EXPECT_TRUE(a->edtUeberschrift->text().endsWith(QLatin1String(f.ueberschrift))) << qPrintable(a->edtUeberschrift->text());
        ASSERT_GE(s->punkte.size(), 10) << f.ueberschrift << qPrintable(log().right(2000));
        bool anders = false;
        for (const QPointF &p : s->punkte) {
            const double soll = f.gesetz(p.x()).first;
            const double spanne = std::fabs(f.gesetz(p.x() + 0.025).first - soll) + 255.75 / 4095.0 + 0.01;
            EXPECT_NEAR(p.y(), soll, spanne) << f.ueberschrift << " at " << p.x();
            // A match with the law alone could be met by a suppressor with no effect. At least one
            // point therefore has to differ by more than 0.5 from the curve computed with the
            // suppressor at 0 V.
            anders = anders || std::fabs(p.y() - ef80(170.0, 170.0, p.x()).first) > 0.5;
        }
        EXPECT_TRUE(anders) << f.ueberschrift << ": the same family as without the suppressor";
        EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    }
}
