/*
 * Operates the tester by hand: the operator sets five supplies, picks a tube system and runs it
 * until stopped. An entry in an edit becomes a slider position, the slider's handler sets the
 * channel value, and a 300 ms tick in the run object sends what changed. The take-over of the tube
 * data fills the same channels. Starting wires the socket, tests for a short and brings the
 * voltages up in a fixed order. The waits let events through, so the code asks afterwards whether
 * the run has ended. Stopping records the results first and then switches off.
 */
#include "tester/special/TfrmManuell.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/messmodell.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/led.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/ton.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/instrumente.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/roehrenmodell.h"
#include "tester/special/spezialzustand.h"
#include "tester/special/manuellversorgung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Manuell;

namespace {

// Must equal the kind cell of the tube data letter for letter. The joint wiring of both halves,
// the idle B and C buttons and the feeding of the second anode from G2 all hang on this
// comparison.
const QString kTriodeDoppelt = QStringLiteral("Triode(double)");

// Rows of the tube-data grid read by the take-over.
constexpr int kZeileArt = 1, kZeilePin1 = 4, kZeileUa = 23, kZeileUg1 = 24, kZeileUg2 = 25, kZeileUg3 = 26, kZeileIa = 27,
              kZeileIg2 = 28;

// The order must follow the channel indexes kH, kA, kG1, kG2, kG3, because object names are put
// together from it: index 2 with "labMan" gives labManG1.
const char *const kNamen[5] = {"H", "A", "G1", "G2", "G3"};

QByteArray name(const char *vorn, int k)
{
    return QByteArray(vorn) + kNamen[k];
}

const StringGrid *roehrenGrid()
{
    // Without a main environment there is no tube model to ask. The null returned then makes
    // rgZelle give an empty text.
    PruefUmgebung *h = hauptUmgebung();
    return h ? &messmodell().roehrenDaten() : nullptr;
}

QString rgZelle(int spalte, int zeile)
{
    const StringGrid *g = roehrenGrid();
    return g ? g->cell(spalte, zeile) : QString();
}

double rgWert(int spalte, int zeile)
{
    // Drops the sign, since the channels, sliders and range comparisons work with magnitudes: a
    // cell with -7,5 for G1 is taken over as 7.5.
    return std::fabs(TextNachDouble(rgZelle(spalte, zeile)));
}

// Checks a radio button from code; its handler runs when it was not checked before.
void waehlen(QRadioButton *r)
{
    r->setChecked(true);
}

} // namespace

TfrmManuell::TfrmManuell(QWidget *parent) : ManuellFensterBasis(parent, "TfrmManuell", ManuellLauf::Art{})
{
    // The control pointers stay null until the builder has run, so a method that can be called
    // earlier has to go through NachAufbau.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmManuell::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - manueller Modus"));
    auto *haupt = new QVBoxLayout(this);
    // The supplies and settings scroll sideways where the screen is narrower than they
    // are; the run group beside them (start, stop, end) stays in view.
    auto *oben = new QHBoxLayout;
    haupt->addLayout(oben);
    auto *versorgungen = new QHBoxLayout;
    oben->addWidget(Rollbar(versorgungen, this, Qt::Horizontal), 1);

    const char *titel[5] = {"Heizung F2", "Anode", "G1", "G2", "G3"};
    for (int k = 0; k < 5; ++k) {
        auto *p = new QGroupBox(this);
        p->setObjectName(k == kG3 ? QStringLiteral("Panel5") : QString::fromLatin1(name("pan", k)));
        panel[k] = p;
        auto *l = new QGridLayout(p);
        labMan[k] = BenanntesLabel(p, name("labMan", k).constData(), titel[k]);
        l->addWidget(labMan[k], 0, 0, 1, 3);
        versorgungBauen(k, p, 1, k == kG1 || k == kG3, true);
        versorgungen->addWidget(p);
        // k is captured by value, so each edit keeps its own channel number. The signal comes when
        // editing ends, which keeps a half-typed number from being taken as a voltage.
        connect(edtman[k], &QLineEdit::editingFinished, this, [this, k] { edtChange(k); });
    }
    Panel5 = panel[kG3];
    // The G3 edit takes every change the operator types.
    connect(edtman[kG3], &QLineEdit::textEdited, this, [this] { edtChange(kG3); });

    const auto bereiche = [this](int k, std::initializer_list<QRadioButton *> knoepfe) { bereichsGruppe(panel[k], 4, knoepfe); };
    bereichsknoepfeBauen(panel, false);
    rbnG2hi = BenannterAuswahlknopf(panel[kG2], "rbnG2hi", QStringLiteral("306 V"));
    rbnG2lo = BenannterAuswahlknopf(panel[kG2], "rbnG2lo", QStringLiteral("51 V"));
    rbnG3hi = BenannterAuswahlknopf(panel[kG3], "rbnG3hi", QStringLiteral("-51 V"));
    rbnG3lo = BenannterAuswahlknopf(panel[kG3], "rbnG3lo", QStringLiteral("-5,1 V"));
    bereiche(kH, {rbnHhi, rbnHlo});
    bereiche(kA, {rbnAhi, rbnAlo, rbnAhiErh});
    bereiche(kG1, {rbnG1hi, rbnG1lo});
    bereiche(kG2, {rbnG2hi, rbnG2lo});
    bereiche(kG3, {rbnG3hi, rbnG3lo});
    bereichsHandler(rbnG2hi, [this] { rbnG2hiClick(); });
    bereichsHandler(rbnG2lo, [this] { rbnG2loClick(); });
    bereichsHandler(rbnG3hi, [this] { rbnG3hiClick(); });
    bereichsHandler(rbnG3lo, [this] { rbnG3loClick(); });
    // For G2 and G3 the handlers are already connected, so these choices run through bereich and
    // leave the sliders on position 1.
    rbnG1hi->setChecked(true);
    rbnG2hi->setChecked(true);
    rbnG3hi->setChecked(true);

    auto *hl = qobject_cast<QGridLayout *>(panel[kH]->layout());
    chkSoftstart = Benannt(new QCheckBox(QStringLiteral("Softstart"), panel[kH]), "chkSoftstart");
    // Read from the run before the connection is made, so building the window does not write the
    // setting back.
    chkSoftstart->setChecked(m_lauf.softstart());
    connect(chkSoftstart, &QCheckBox::toggled, this, [this](bool an) { m_lauf.softstartSetzen(an); });
    hl->addWidget(chkSoftstart, 7, 1, 1, 2);
    btnH6_3 = BenannterKnopf(panel[kH], "btnH6_3", "6,3");
    btnH12_6 = BenannterKnopf(panel[kH], "btnH12_6", "12,6");
    btnH4 = BenannterKnopf(panel[kH], "btnH4", "4,0");
    btnH2 = BenannterKnopf(panel[kH], "btnH2", "2,0");
    for (QPushButton *b : {btnH6_3, btnH12_6, btnH4, btnH2}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumWidth(36);
    }
    hl->addWidget(btnH6_3, 8, 0);
    hl->addWidget(btnH12_6, 8, 1);
    hl->addWidget(btnH4, 9, 0);
    hl->addWidget(btnH2, 9, 1);
    connect(btnH6_3, &QPushButton::clicked, this, [this] { btnHeizPresetClick(6.3); });
    connect(btnH12_6, &QPushButton::clicked, this, [this] { btnHeizPresetClick(12.6); });
    connect(btnH4, &QPushButton::clicked, this, [this] { btnHeizPresetClick(4.0); });
    connect(btnH2, &QPushButton::clicked, this, [this] { btnHeizPresetClick(2.0); });

    // Settings group: system choice and the protective switches.
    grpEinstellungen = Benannt(new QGroupBox(this), "grpEinstellungen");
    auto *el = new QGridLayout(grpEinstellungen);
    systemKnoepfeBauen(grpEinstellungen, el, false);
    chkUeberspannungerkennen =
        Benannt(new QCheckBox(QStringLiteral("Überspannung erkennen und abschalten"), grpEinstellungen), "chkUeberspannungerkennen");
    chkUeberspannungerkennen->setChecked(m_lauf.ueberspannungErkennen());
    chkPentodeMinus = Benannt(new QCheckBox(QStringLiteral("Pentode -G3"), grpEinstellungen), "chkPentodeMinus");
    el->addWidget(chkUeberspannungerkennen, 3, 0, 1, 2);
    el->addWidget(chkPentodeMinus, 4, 0, 1, 2);
    connect(chkUeberspannungerkennen, &QCheckBox::toggled, this, &TfrmManuell::chkUeberspannungerkennenClick);
    connect(chkPentodeMinus, &QCheckBox::toggled, this, &TfrmManuell::chkPentodeMinusClick);
    versorgungen->addWidget(grpEinstellungen);

    // Run group.
    auto *lauf = Benannt(new QGroupBox(this), "grpLauf");
    auto *ll = new QGridLayout(lauf);
    laufKnoepfeBauen(lauf);
    labWarteS = BenanntesLabel(lauf, "labWarteS", "0");
    ll->addWidget(labStatus, 0, 0, 1, 2);
    ll->addWidget(labWarteS, 1, 0);
    ll->addWidget(BenanntesLabel(lauf, "labSekunden", "Sekunden"), 1, 1);
    ll->addWidget(btnStart, 2, 0);
    ll->addWidget(btnStop, 2, 1);
    ll->addWidget(btnOK, 3, 0, 1, 2);
    btnHeizspannungNachregeln = BenannterSchalter(lauf, "btnHeizspannungNachregeln", QStringLiteral("Heizung regeln"));
    btnVakumWiderstand = BenannterSchalter(lauf, "btnVakumWiderstand", QStringLiteral("G1-Vakuumtest"));
    // This button, the sound test and the G1 search need a tube under voltage. starten enables
    // them as its last steps and btnStopClick disables them again.
    btnVakumWiderstand->setEnabled(false);
    btnRelSoundtest = BenannterSchalter(lauf, "btnRelSoundtest", QStringLiteral("Soundtest"));
    btnRelSoundtest->setEnabled(false);
    btnTest = BenannterSchalter(lauf, "btnTest", QStringLiteral("test"));
    btnTest->hide();
    ll->addWidget(btnHeizspannungNachregeln, 4, 0);
    ll->addWidget(btnVakumWiderstand, 4, 1);
    ll->addWidget(btnRelSoundtest, 5, 0);
    ll->addWidget(btnTest, 5, 1);
    auto *suche = Benannt(new QGroupBox(lauf), "panSucheG1");
    auto *sl = new QGridLayout(suche);
    sl->addWidget(BenanntesLabel(suche, "labIaKonst", "IaKonst= [mA]"), 0, 0);
    edtIaKonst = Benannt(new QLineEdit(QStringLiteral("0"), suche), "edtIaKonst");
    sl->addWidget(edtIaKonst, 0, 1);
    sl->addWidget(BenanntesLabel(suche, "labHysterese", "Hyst. [mA]"), 1, 0);
    edtHysterese = Benannt(new QLineEdit(QStringLiteral("0,00"), suche), "edtHysterese");
    sl->addWidget(edtHysterese, 1, 1);
    btnSearchG1 = BenannterSchalter(suche, "btnSearchG1", QStringLiteral("suche G1"));
    btnSearchG1->setEnabled(false);
    sl->addWidget(btnSearchG1, 2, 0, 1, 2);
    ll->addWidget(suche, 6, 0, 1, 2);
    oben->addWidget(lauf);
    connect(btnHeizspannungNachregeln, &QAbstractButton::clicked, this, &TfrmManuell::btnHeizspannungNachregelnClick);
    connect(btnVakumWiderstand, &QAbstractButton::clicked, this, &TfrmManuell::btnVakumWiderstandClick);
    connect(btnRelSoundtest, &QAbstractButton::clicked, this, &TfrmManuell::btnRelSoundtestClick);
    connect(btnTest, &QAbstractButton::clicked, this, &TfrmManuell::btnTestClick);

    // Pages: tube data and magic eye.
    PageControl1 = Benannt(new QTabWidget(this), "PageControl1");
    tabRoehrendaten = Benannt(new QWidget, "tabRoehrendaten");
    auto *rl = new QGridLayout(tabRoehrendaten);
    labTypischeDaten = BenanntesLabel(tabRoehrendaten, "labTypischeDaten", " typische Daten des Systems (soll):");
    labSystemart = BenanntesLabel(tabRoehrendaten, "labSystemart", "");
    rl->addWidget(labTypischeDaten, 0, 0);
    rl->addWidget(labSystemart, 0, 1);
    pinRasterBauen(tabRoehrendaten, "Funktion");
    grdStatDatenAnzeigen = Benannt(new GridWidget(tabRoehrendaten, 2, 10, 1, 1), "grdStatDatenAnzeigen");
    // The row positions are used as plain numbers elsewhere: the take-over writes the heater to
    // rows 8 and 9, and the magic-eye test reads rows 6 and 7 as the typical currents. A new row
    // in between would shift them.
    const char *zeilen[] = {"", "Röhrenart", "Ua [V]", "Ug1 [V]", "Ug2 [V]", "Ug3 [V]", "Ia [mA]", "Ig2 [mA]", "Uh [V]", "Ih [A]"};
    for (int i = 1; i < 10; ++i)
        grdStatDatenAnzeigen->setCell(0, i, QString::fromUtf8(zeilen[i]));
    rl->addWidget(grdPin, 1, 0);
    rl->addWidget(grdStatDatenAnzeigen, 1, 1);
    PageControl1->addTab(tabRoehrendaten, QStringLiteral("Röhrendaten"));

    tabMagAuge = Benannt(new QWidget, "tabMagAuge");
    auto *ml = new QGridLayout(tabMagAuge);
    btnTestMagAuge = BenannterKnopf(tabMagAuge, "btnTestMagAuge", "Test");
    btnTestMagAuge->setEnabled(false);
    // Cell (1, 0) doubles as a marker: while it is empty, stopZeilen treats the run as one without
    // a magic-eye test.
    grdMagAuge = Benannt(new GridWidget(tabMagAuge, 2, 7, 1, 0), "grdMagAuge");
    grdMagAuge->setHorizontalHeaderLabels({QString(), QStringLiteral("soll")});
    const char *augenZeilen[] = {"IL [mA] typ", "Ia1  [mA] typ", "IL [mA] ", "Ia1 [mA]", "IL [mA]  Ug1=0V", "Ia1 [mA] Ug1=0V",
                                 "Steuerwirkung"};
    for (int i = 0; i < 7; ++i)
        grdMagAuge->setCell(0, i, QString::fromLatin1(augenZeilen[i]));
    auto *leuchtbild = Benannt(new QGroupBox(QStringLiteral("Leuchtbild "), tabMagAuge), "grpLeuchtbild");
    auto *lb = new QVBoxLayout(leuchtbild);
    lb->addWidget(BenanntesLabel(leuchtbild, "labLeuchtbildHinweis", "(bitte manuell beurteilen)"));
    rbnLeuchtbildGut = BenannterAuswahlknopf(leuchtbild, "rbnLeuchtbildGut", QStringLiteral("gut"));
    rbnLeuchtbildBrauchbar = BenannterAuswahlknopf(leuchtbild, "rbnLeuchtbildBrauchbar", QStringLiteral("brauchbar"));
    rbnLeuchtbildSchlecht = BenannterAuswahlknopf(leuchtbild, "rbnLeuchtbildSchlecht", QStringLiteral("schlecht"));
    rbnLeuchtbildUnbewertet = BenannterAuswahlknopf(leuchtbild, "rbnLeuchtbildUnbewertet", QStringLiteral("unbewertet"));
    // The unrated choice adds no verdict to the results, because stopZeilen looks at the other
    // three buttons alone.
    rbnLeuchtbildUnbewertet->setChecked(true);
    for (QRadioButton *r : {rbnLeuchtbildGut, rbnLeuchtbildBrauchbar, rbnLeuchtbildSchlecht, rbnLeuchtbildUnbewertet})
        lb->addWidget(r);
    memAnweisung = Benannt(new QPlainTextEdit(tabMagAuge), "memAnweisung");
    memAnweisung->setReadOnly(true);
    memAnweisung->setPlainText(QStringLiteral("Prüfung Mag.Auge:\n\nBitte warten bis \nLeuchtschirmstrom \nund Steuerstrom \n"
                                              "konstant ist. \n\nLeuchtbild bitte \nmanuell beurteilen.\n\nDann Button \n<Test> drücken."));
    ml->addWidget(btnTestMagAuge, 0, 0);
    ml->addWidget(grdMagAuge, 1, 0);
    ml->addWidget(leuchtbild, 1, 1);
    ml->addWidget(memAnweisung, 1, 2);
    PageControl1->addTab(tabMagAuge, QStringLiteral("Magische Augen"));
    connect(btnTestMagAuge, &QPushButton::clicked, this, &TfrmManuell::btnTestMagAugeClick);
    haupt->addWidget(PageControl1);

    grpHeizdaten = Benannt(new QGroupBox(QStringLiteral("Heizdaten selektierte Röhren"), this), "grpHeizdaten");
    auto *hdl = new QVBoxLayout(grpHeizdaten);
    grdHeizdaten = Benannt(new GridWidget(grpHeizdaten, 3, 2, 0, 1), "grdHeizdaten");
    grdHeizdaten->setCell(0, 0, QStringLiteral("Uh [V]"));
    grdHeizdaten->setCell(1, 0, QStringLiteral("Ih [A]"));
    grdHeizdaten->setCell(2, 0, QStringLiteral("Anzahl"));
    hdl->addWidget(grdHeizdaten);
    grpHeizdaten->hide();
    haupt->addWidget(grpHeizdaten);

    auto *unten = new QHBoxLayout;
    memMeldung = Benannt(new QPlainTextEdit(this), "memMeldung");
    memMeldung->setFixedHeight(41);
    btnInfo = BenannterKnopf(this, "btnInfo", "i");
    connect(btnInfo, &QPushButton::clicked, this, &TfrmManuell::btnInfoClick);
    unten->addWidget(memMeldung, 1);
    unten->addWidget(btnInfo);
    haupt->addLayout(unten);

    midiAnzeigeBauen();
    haupt->addWidget(panMidi);

    // The values go out every 300 ms.
    takteBauen(300);
    fensterAbschliessen(QStringLiteral("Manuell"));
}

// ---- Helpers --------------------------------------------------------------------------

bool TfrmManuell::sucher() const
{
    // System 9 stands for the search on an unknown socket. starten then takes the pin roles from
    // grdPin instead of having the socket wired from the tube data.
    return roehre().aktuellesSystem == 9;
}

bool TfrmManuell::triodeFM() const
{
    // Goes by the text of the kind label, not by the grid, so the answer is right only after the
    // take-over has filled the label for the chosen system. The callers use it to leave the G3
    // supply out.
    return !sucher() && labSystemart->text() == QLatin1String("Triode FM");
}

void TfrmManuell::fehlerZeile(const QString &zeile)
{
    if (PruefUmgebung *h = hauptUmgebung())
        h->fehler(zeile);
}

bool TfrmManuell::doppeltriode() const
{
    // Looks at column 1 whatever system is chosen, because the kind of the first system decides
    // for both halves.
    return rgZelle(1, kZeileArt) == kTriodeDoppelt;
}

QString TfrmManuell::rolle(int system, int pin) const
{
    // Pin 1 stands in row 4 and pin 10 in row 13 (4 + 10 - 1).
    return rgZelle(system, kZeilePin1 + pin - 1);
}

void TfrmManuell::pinsSchalten(const QString &r, int system, int maske)
{
    // Several pins can carry the same role and are then switched together; a role found on no pin
    // sends nothing. The role must match exactly.
    for (int pin = 1; pin <= 10; ++pin)
        if (rolle(system, pin) == r)
            MidiSenden(pin, maske);
}

// ---- Activation and closing -------------------------------------------------------------

void TfrmManuell::FormActivate()
{
    if (!aktivieren())
        return;
    GeraeteEinstellungen &g = geraet();
    SchaltZustand &s = schaltung();
    // A1, A2: the range captions (8-bit range voltages, or the 12-bit cards' full scales).
    const auto r0 = [](double x) { return ZahlAllgemein(Runden0(x)); };
    const auto r1 = [](double x) { return ZahlAllgemein(Runden1(x)); };
    const QString V = QStringLiteral(" V");
    bereichsBeschriftungen();
    rbnG3hi->setText(QStringLiteral("-") + r0(g.maxSG3Spannung) + V);
    waehlen(rbnG3hi);
    // An 8-bit card has one range for G2 and G3, so the low button goes. The 12-bit branches
    // further down relabel the buttons and show it again.
    rbnG3lo->hide();
    rbnG2hi->setText(r0(g.maxSG2Spannung) + V);
    waehlen(rbnG2hi);
    rbnG2lo->hide();
    // A3: DC heating while the window is open.
    m_uhGemerkt = roehre().uh;
    gleichstromHeizung();
    // A4, A5: 8-bit sliders span 256 positions; a 12-bit card its low range's codes (G1,
    // G2, G3: its high range's).
    for (QSlider *p : pot)
        p->setMaximum(256);
    btnHeizspannungNachregeln->show();
    if (zwoelfBit(kH)) {
        pot[kH]->setMaximum(SpanneZwoelfBit(kH, false));
        // Heater regulation is offered for the 8-bit card alone; starten and btnStopClick keep the
        // button disabled for a 12-bit card as well.
        btnHeizspannungNachregeln->hide();
    }
    if (zwoelfBit(kA))
        pot[kA]->setMaximum(SpanneZwoelfBit(kA, false));
    if (zwoelfBit(kG1))
        pot[kG1]->setMaximum(SpanneZwoelfBit(kG1, true));
    if (zwoelfBit(kG2)) {
        rbnG2hi->setText(r0(g.bereichG2.umaxHi) + V);
        rbnG2lo->setText(r1(g.bereichG2.umaxLo) + V);
        rbnG2lo->show();
        pot[kG2]->setMaximum(SpanneZwoelfBit(kG2, true));
    }
    if (zwoelfBit(kG3)) {
        rbnG3hi->setText(QStringLiteral("-") + r0(g.bereichG3.umaxHi) + V);
        rbnG3lo->setText(QStringLiteral("-") + r1(g.bereichG3.umaxLo) + V);
        rbnG3lo->show();
        pot[kG3]->setMaximum(SpanneZwoelfBit(kG3, true));
    }
    btnRelSoundtest->setVisible(g.karteVersionHauptplatine >= 10.0);
    // A6.
    pinNummern();
    // Cleared directly because a button that is already checked does not run its handler when
    // chosen again; the flags would then keep the high range of the last session.
    m_kanal[kH].BereichHoch = m_kanal[kA].BereichHoch = m_kanal[kG1].BereichHoch = 0;
    waehlen(rbnHlo);
    waehlen(rbnAlo);
    waehlen(rbnG1lo);
    rbnAhiErh->setChecked(false);
    // A7: the low ranges (G2 and G3: their one or high range).
    for (int k : {kH, kA, kG1, kG2, kG3})
        m_kanal[k].Bereichsmaximum = Bereichsmaximum(k, k == kG2 || k == kG3);
    // A8.
    for (int k = 0; k < 5; ++k)
        m_kanal[k].Sollwert = 0.0;
    btnVakumWiderstand->setChecked(false);
    s.regelungA = 0;
    s.regelungG2 = 0;
    ruhestellung();
    // A9, A10.
    if (!sucher()) {
        btnSystemA->setFocus();
        btnSystemAClick();
    }
    // triodeFM goes by the kind label, so it is asked after the system choice above and not
    // before. For such a system the G3 panel is disabled and whitened, matching starten, which
    // sends G3 neither relay nor value.
    const bool fm = triodeFM();
    Panel5->setEnabled(!fm);
    const QString farbe = fm ? QStringLiteral("background-color: white;") : QString();
    Panel5->setStyleSheet(farbe);
    // A11.
    memMeldung->setPlainText(InfoAusBemerkung());
    if (sucher())
        memMeldung->setPlainText(Meldungstext(1005));
    PageControl1->setCurrentWidget(tabRoehrendaten);
    memMeldung->setFixedHeight(41);
    // A12: the batch run's manual step.
    SpezialZustand &sz = spezialZustand();
    if (sz.manuellAnforderung == 1) {
        // Cleared before anything else is done, so one request from the batch run is served once,
        // even if the window is activated again.
        sz.manuellAnforderung = 0;
        const StapelEinstellungen &st = pruefung().stapel;
        if (st.chkFensterManuellInVordergrund) {
            raise();
            activateWindow();
        }
        chkSoftstart->setChecked(st.chkStapelManuellerModusSoftstart != 0);
        btnSearchG1->setChecked(st.chkStapelManuellerModusSucheG1 != 0);
        // The current from the batch settings replaces the value in the edit only if it is not
        // zero and the G1 search is chosen; otherwise the edit keeps what it had.
        const double ia = TextNachDouble(st.edtStapelIaKonst);
        if (ia != 0.0 && btnSearchG1->isChecked())
            edtIaKonst->setText(st.edtStapelIaKonst);
        if (!st.edtStapelMeldungText.isEmpty())
            MemoZeileAnhaengen(memMeldung, st.edtStapelMeldungText);
        if (!st.edtStapel_SoundFileManuellerModus.isEmpty())
            Ton::abspielen(st.edtStapel_SoundFileManuellerModus);
        // Puts the start off until control is back in the event loop, so that it does not run
        // nested in the activation. By then the window may be closed or a run may be going on,
        // hence the two checks.
        if (st.chkStapelManuellerModusSofortStarten)
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !m_lauf.laeuft())
                    btnStartClick();
            });
    }
}

void TfrmManuell::FormClose()
{
    // G1, G2.
    schliessenBeginnen();
    roehre().uh = m_uhGemerkt;
    memMeldung->clear();
    // G3.
    g1InstrumentZurueck();
    waehlen(rbnG1hi);
    schliessenBeenden();
    // G4.
    ueberwachung().ueberspannungAktiv = 0;
    // Runs the handler if the box was off, so the run object has the detection on again for the
    // next opening.
    chkUeberspannungerkennen->setChecked(true);
    chkPentodeMinus->setChecked(false);
    // Called directly because unchecking a box that is already unchecked emits nothing. This makes
    // sure pentodeMinus is 0 and the instruments get their names anew.
    chkPentodeMinusClick();
    geraet().abgleichAktion = 3;
}

// ---- Ranges -----------------------------------------------------------------------------

void TfrmManuell::bereich(int k, int art)
{
    // The range is switched before the slider goes to position 1, so that position is worked out
    // in the new range. Position 1 is the zero of the scale (starten takes position minus 1 as the
    // 8-bit value), which keeps an old position from turning into a much higher voltage after a
    // change to the high range.
    bereichUmschalten(k, art);
    if (k == kH) {
        // The heater presets fit the low range only.
        for (QPushButton *b : {btnH6_3, btnH12_6, btnH4, btnH2})
            b->setVisible(art == 0);
    }
    // The slider's handler sets the value of position 1 and marks it for sending.
    stellungSetzen(k, 1);
}

void TfrmManuell::rbnG2hiClick() { bereich(kG2, 1); }
void TfrmManuell::rbnG2loClick() { bereich(kG2, 0); }
void TfrmManuell::rbnG3hiClick() { bereich(kG3, 1); }
void TfrmManuell::rbnG3loClick() { bereich(kG3, 0); }

// ---- Values and sliders -------------------------------------------------------------------

void TfrmManuell::edtChange(int k)
{
    ManuellKanal &c = m_kanal[k];
    // The anode edit shows the whole voltage, while the channel holds it without the fixed raise.
    // With a raise of 100 V and a range maximum of 300 V, an entry of 450 leaves 350, is cut to
    // 300 and the edit is corrected to 400. An entry of 60 leaves -40, becomes 0 and the edit
    // shows 100, the lowest voltage possible with the raise on.
    const double erh = verbindung().aktiverErhoehungswert;
    double w = editWert(k);
    if (k == kA)
        w -= erh;
    if (w > c.Bereichsmaximum) {
        w = c.Bereichsmaximum;
        edtman[k]->setText(ZahlAllgemein(k == kA ? w + erh : w));
    }
    if (k == kA && w < 0.0) {
        w = 0.0;
        edtman[k]->setText(ZahlAllgemein(erh));
    }
    stellungAusEingabe(k, w);
    if (k == kH)
        QCoreApplication::processEvents();
}

void TfrmManuell::btnHeizPresetClick(double volt)
{
    for (int i = 0; i < 2; ++i) {
        edtman[kH]->setText(ZahlAllgemein(volt));
        edtChange(kH);
    }
}

void TfrmManuell::btnVakumWiderstandClick()
{
    MidiSenden(Protokoll::kVakuumWiderstand, btnVakumWiderstand->isChecked() ? 1 : 0);
}

void TfrmManuell::btnTestClick()
{
    MidiSenden(Protokoll::kAnodenErhoehung, btnTest->isChecked() ? 1 : 0);
}

void TfrmManuell::elektrodenBeschriften(const InstrumentenNamen &namen)
{
    // The names are captured by value because the controls may not be built yet, and the caller's
    // object may be gone by the time the labels are set.
    NachAufbau(this, [this, namen] {
        const QString texte[5] = {namen.manH, namen.manA, namen.manG1, namen.manG2, namen.manG3};
        for (int k = 0; k < 5; ++k)
            labMan[k]->setText(texte[k]);
    });
}

void TfrmManuell::heizungsSucheEinrichten(const StringGrid &heizdaten, const QStringList &pinRollen)
{
    // Hides what the heater search has no use for and keeps the list, so that heizungsSucheBeenden
    // brings back exactly these widgets. The heater panel, index 0, stays in view.
    m_heizungsSucheVerborgen = {panel[1], panel[2], panel[3], panel[4], btnSystemA, btnSystemB, btnSystemC};
    m_heizungsSucheVerborgen.append(grdStatDatenAnzeigen);
    m_heizungsSucheVerborgen.append(grpEinstellungen);
    if (auto *l15 = findChild<QWidget *>(QStringLiteral("Label15")))
        m_heizungsSucheVerborgen.append(l15);
    for (QWidget *w : m_heizungsSucheVerborgen)
        if (w)
            w->hide();
    PageControl1->setTabVisible(PageControl1->indexOf(tabMagAuge), false);
    grpHeizdaten->show();
    // The header row stays; every row below it is the search's.
    grdHeizdaten->setRowCount(std::max(heizdaten.rowCount(), 2));
    // Cells the source does not have are emptied, so nothing of an earlier, longer search stays. A
    // source with just its header still leaves row 1, blank.
    for (int r = 1; r < grdHeizdaten->rowCount(); ++r)
        for (int c = 0; c < grdHeizdaten->colCount(); ++c)
            grdHeizdaten->setCell(c, r, r < heizdaten.rowCount() && c < heizdaten.colCount() ? heizdaten.cell(c, r) : QString());
    // Rows count from 1 and the list from 0. If fewer than ten roles are given, the remaining pins
    // keep their old text.
    for (int pin = 1; pin <= 10 && pin <= pinRollen.size(); ++pin)
        grdPin->setCell(1, pin, pinRollen[pin - 1]);
    labMan[kH]->setText(Meldungstext(413));
    labSystemart->setText(QString());
}

void TfrmManuell::heizungsSucheBeenden()
{
    for (QWidget *w : m_heizungsSucheVerborgen)
        if (w)
            w->show();
    // Emptied so that a second call shows nothing that someone has hidden in the meantime.
    m_heizungsSucheVerborgen.clear();
    PageControl1->setTabVisible(PageControl1->indexOf(tabMagAuge), true);
    grpHeizdaten->hide();
}

void TfrmManuell::chkUeberspannungerkennenClick()
{
    m_lauf.ueberspannungErkennenSetzen(chkUeberspannungerkennen->isChecked());
}

void TfrmManuell::chkPentodeMinusClick()
{
    schaltung().pentodeMinus = chkPentodeMinus->isChecked() ? 1 : 0;
    if (PruefUmgebung *h = hauptUmgebung())
        h->instrumenteBezeichnen();
}

void TfrmManuell::btnInfoClick()
{
    memMeldung->setFixedHeight(memMeldung->height() == 41 ? 100 : 41);
}

void TfrmManuell::Timer1Timer()
{
    // The status blinks between red and maroon; the seconds count once a second.
    const bool maroon = StatusBlinken(labStatus);
    // Just one of the two blink colours counts, which is every second tick. The blinking goes on
    // without a run, but the seconds stand still then.
    if (maroon && m_lauf.laeuft()) {
        ++m_sekunden;
        labWarteS->setText(QString::number(m_sekunden));
    }
}

// ---- Start and stop -----------------------------------------------------------------------

void TfrmManuell::bedienelementeSperren(bool gesperrt)
{
    bedienungSperren(gesperrt, {rbnG2hi, rbnG2lo, rbnG3hi, rbnG3lo}, {chkSoftstart, chkPentodeMinus});
}

void TfrmManuell::btnStartClick()
{
    starten();
}

void TfrmManuell::softstartSetzen(bool an)
{
    // The run gets the setting at once, even before the window is built; the box follows when it
    // exists. Blocking its signals keeps the box from writing the same value back.
    // ueberspannungErkennenSetzen works the same way.
    m_lauf.softstartSetzen(an);
    NachAufbau(this, [this, an] {
        const QSignalBlocker still(chkSoftstart);
        chkSoftstart->setChecked(an);
    });
}

void TfrmManuell::ueberspannungErkennenSetzen(bool an)
{
    m_lauf.ueberspannungErkennenSetzen(an);
    NachAufbau(this, [this, an] {
        const QSignalBlocker still(chkUeberspannungerkennen);
        chkUeberspannungerkennen->setChecked(an);
    });
}

// Brings the tube up in a fixed order: all off, socket wiring, relays, G1 and G3, short test,
// anode, G2 and last the heater. The negative grids come before anode and G2, so the tube does not
// meet its positive voltages with an open grid. Keep this order when adding a step, and after each
// new wait ask m_lauf.ende() again.
void TfrmManuell::starten()
{
    PruefUmgebung *h = hauptUmgebung();
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &u = ueberwachung();
    SchaltZustand &s = schaltung();
    const GeraeteEinstellungen &g = geraet();
    RoehrenDaten &r = roehre();
    const bool fm = triodeFM();
    // D1, D2.
    const bool externeHeizung = startVorbereiten();
    // A second start during a run ends here, before the controls are locked and the all-off
    // message would cut the running measurement.
    if (m_lauf.laeuft())
        return;
    // A local object, so the section ends on each return path without further code. The other
    // methods here that wait during a run open one too.
    Laufwache::Abschnitt abschnitt(m_lauf.wache());
    laufBeginnen();
    m_sekunden = 0;
    labWarteS->setText(QStringLiteral("0"));
    // D3.
    bedienelementeSperren(true);
    btnHeizspannungNachregeln->setEnabled(false);
    btnVakumWiderstand->setChecked(false);
    btnVakumWiderstand->setEnabled(false);
    btnRelSoundtest->setEnabled(false);
    // Both stay locked through the short test. Stop comes back as soon as G2 has been sent, before
    // the heater comes up; OK waits for the end of the start.
    btnStop->setEnabled(false);
    btnOK->setEnabled(false);
    btnSearchG1->setEnabled(false);
    // D4.
    MidiSenden(Protokoll::kAllesAus, 0);
    // Must come before the short test: edtChange takes an active raise off the entry, so with 100
    // V of raise the 12 V test voltage would come out negative and be set to 0.
    ErhoehungswertSetzen(0.0);
    // D5: socket wiring.
    if (sucher()) {
        // Reset first and set again by the roles A1, A2 and L below. The flag decides further down
        // between the resistor relay and the normal G2 and G3 relays.
        MagischesAugeSetzen(false);
        for (int pin = 1; pin <= 10; ++pin) {
            const QString rl = grdPin->cell(1, pin);
            // -1 marks a role that belongs to no supply; its pin is sent nothing. The masks used
            // are single bits, one per supply line: 32 for anode roles, 16 for G2, 8 for F2, 4 for
            // G3, 2 for F1 and cathode, 1 for G1.
            int maske = -1;
            if (rl == QLatin1String("F1") || rl == QLatin1String("K") || rl == QLatin1String("S") || rl == QLatin1String("G5"))
                maske = 2;
            else if (rl == QLatin1String("F2"))
                maske = 8;
            else if (rl == QLatin1String("A") || rl == QLatin1String("L"))
                maske = 32;
            else if (rl == QLatin1String("G1"))
                maske = 1;
            else if (rl == QLatin1String("G2") || rl == QLatin1String("G4") || rl == QLatin1String("A1") || rl == QLatin1String("ST1"))
                maske = 16;
            else if (rl == QLatin1String("G3") || rl == QLatin1String("A2") || rl == QLatin1String("ST2"))
                maske = 4;
            if (maske >= 0)
                MidiSenden(pin, maske);
            if (rl == QLatin1String("A1") || rl == QLatin1String("A2") || rl == QLatin1String("L"))
                MagischesAugeSetzen(true);
        }
    } else if (h) {
        s.manuelleBeschaltung = 1;
        Schalten(Schaltaktion::SockelBelegung);
        // Both halves are wired at once, so the wiring runs a second time under system number 2.
        // The number goes back to 1 afterwards, because the results are filed under it.
        if (doppeltriode()) {
            r.aktuellesSystem = 2;
            Schalten(Schaltaktion::SockelBelegung);
            r.aktuellesSystem = 1;
        }
        s.manuelleBeschaltung = 0;
    }
    // D6.
    meldung(QString());
    if (externeHeizung)
        externeHeizungMelden(10);
    // D7, D8: ranges and the output relays.
    BereichsRelaisSenden(m_kanal[kH].BereichHoch, m_kanal[kA].BereichHoch, m_kanal[kG1].BereichHoch);
    if (v.magischesAuge) {
        MidiSenden(Protokoll::kG2WiderstaendeA1A2, 1);
    } else {
        MidiSenden(Protokoll::kRelaisG2, 1);
        if (!fm)
            MidiSenden(Protokoll::kRelaisG3, 1);
    }
    // D9.
    MidiSenden(Protokoll::kManuellNull29, 0);
    MidiSenden(Protokoll::kManuellNull25, 0);
    MidiSenden(Protokoll::kManuellNull27, 0);
    // D10.
    if (!zwoelfBit(kH))
        s.letzterHeizwert8 = static_cast<unsigned char>(std::clamp(pot[kH]->value() - 1, 0, 255));
    nachladen(kH);
    s.heizbereichHi = rbnHlo->isChecked() ? 0 : 1;
    nachladen(kA);
    // The raised range counts as high here, since anything but the low button gives 1.
    s.anodenbereichHi = rbnAlo->isChecked() ? 0 : 1;
    nachladen(kG1);
    nachladen(kG2);
    if (!fm)
        nachladen(kG3);
    // D11, D12.
    wertSenden(kG1);
    // The edit holds the magnitude, but the grid voltage is negative: 7.5 in the edit is recorded
    // as -7.5.
    SollwertSetzen(Versorgungskarte::kG1, -editWert(kG1));
    if (!fm)
        wertSenden(kG3);
    // D13.
    WartenMs(100);
    // The wait has let events through, so a stop or an alarm may have switched the tester off
    // meanwhile. Going on would put voltages back on the tube after that.
    if (m_lauf.ende())
        return;
    // D14: short between anode and G2, with 12 V on the anode.
    if (!v.testmodus) {
        // The test uses the operator's own anode edit, so the entry is kept as text and put back
        // later. G2 gets its value after the test; with 12 V on the anode, more than 5 V measured
        // at G2 must therefore come across from the anode.
        const QString gemerkt = edtman[kA]->text();
        edtman[kA]->setText(QStringLiteral("12"));
        edtChange(kA);
        nachladen(kA);
        wertSenden(kA);
        SollwertSetzen(Versorgungskarte::kAnode, editWert(kA));
        WartenMs(350);
        if (m_lauf.ende())
            return;
        if (v.ug2 > 5.0) {
            // Switches off before the question appears, because the prompt waits for the operator
            // and the shorted tube would stay under voltage meanwhile. The take-over then replaces
            // the 12 V in the anode edit with the tube's value.
            btnStopClick();
            DatenUebernehmenExecute();
            for (int n = 1008; n <= 1011; ++n)
                fehlerZeile(Meldungstext(n));
            Prompt::frage(Meldungstext(1008) + QStringLiteral(", ") + Meldungstext(1009) + QStringLiteral(", ")
                              + Meldungstext(1010) + QStringLiteral(", ") + Meldungstext(1011),
                          QString(), Prompt::Knoepfe::Abbrechen, Prompt::Symbol::Fehler);
            return;
        }
        // The raise must be active again before the remembered text is evaluated. With a raise of
        // 100 V, an entry of 400 then gives 300 for the channel; without it the full 400 would be
        // held against the range maximum and cut.
        if (g.aErhoehungVorhanden != 0.0 && rbnAhiErh->isChecked())
            ErhoehungswertSetzen(g.aErhoehungVorhanden);
        edtman[kA]->setText(gemerkt);
        edtChange(kA);
        // Takes the 12 V off again, so the raise relay below switches with the anode at 0. The
        // real anode value follows after the relay has had its 100 ms.
        if (zwoelfBit(kA)) {
            MidiSenden16Bit(Protokoll::kAnode16, 0);
        } else {
            MidiSenden(Protokoll::kAnode8, 0);
            s.letzterAnodenwert8 = static_cast<unsigned char>(std::clamp(pot[kA]->value() - 1, 0, 255));
        }
        SollwertSetzen(Versorgungskarte::kAnode, editWert(kA));
        WartenMs(200);
    }
    // Stopped, or an alarm, during the short test.
    if (m_lauf.ende())
        return;
    // D15: raise relay.
    ErhoehungsRelaisSenden(rbnAhiErh->isChecked());
    WartenMs(100);
    if (m_lauf.ende())
        return;
    // D16, D17.
    wertSenden(kA);
    SollwertSetzen(Versorgungskarte::kAnode, editWert(kA));
    WartenMs(50);
    if (m_lauf.ende())
        return;
    wertSenden(kG2);
    SollwertSetzen(Versorgungskarte::kG2, editWert(kG2));
    btnStop->setEnabled(true);
    // D18: heater.
    const int p = pot[kH]->value();
    bool weiterZuNeunzehn = true;
    if (sucher()) {
        nachladen(kH);
        wertSenden(kH);
        if (m_lauf.ende())
            return;
        // The tick starts once the heater value is out. Started earlier, it would send changed
        // channels in the middle of the fixed switch-on order.
        Timer200->start();
        WartenMs(300);
        btnHeizspannungNachregeln->setChecked(false);
        // The search runs with an unregulated heater, unlike the other two branches, which call
        // heizungRegeln.
        s.regelungH = 0;
    } else if (!m_lauf.softstart()) {
        WartenMs(200);
        if (m_lauf.ende())
            return;
        wertSenden(kH);
        if (m_lauf.ende())
            return;
        Timer200->start();
        heizungRegeln();
        weiterZuNeunzehn = false;
    } else {
        // Position 1 or below means no heater voltage, so there is nothing to ramp up or to
        // regulate.
        if (p > 1) {
            // The ramp moves the slider with its handler; a stop from outside the window
            // (measurement no longer running) ends it.
            if (!m_lauf.heizungHochfahren(p, false, [&u] { return u.messungLaeuft == 0; }))
                return;
            heizungRegeln();
        }
        if (m_lauf.ende())
            return;
        Timer200->start();
        WartenMs(300);
    }
    // D19.
    if (weiterZuNeunzehn)
        WartenMs(200);
    if (m_lauf.ende())
        return;
    // D20.
    const bool auge = v.magischesAuge && !sucher();
    btnTestMagAuge->setEnabled(auge);
    if (auge)
        PageControl1->setCurrentWidget(tabMagAuge);
    // Clearing the values also resets the marker in the first row, so the result lines of this run
    // do not repeat an eye test of the last one.
    for (int i = 0; i < 7; ++i)
        grdMagAuge->setCell(1, i, QString());
    rbnLeuchtbildUnbewertet->setChecked(true);
    if (!zwoelfBit(kH))
        btnHeizspannungNachregeln->setEnabled(true);
    btnVakumWiderstand->setEnabled(true);
    btnRelSoundtest->setEnabled(true);
    btnStop->setEnabled(true);
    btnOK->setEnabled(true);
    btnSearchG1->setEnabled(true);
    // Comes last, so the setting is applied once the voltages are up and the switch-on itself is
    // over.
    m_lauf.ueberspannungAnwenden();
}

// The ramp may have left the heater slider anywhere below its target. After switching off, the
// take-over puts it and the other supplies back on the tube's data.
void TfrmManuell::softstartAbbruch()
{
    // D21.
    m_lauf.ausUndStop();
    DatenUebernehmenExecute();
}

// Puts the voltages as set in the edits together with the currents last measured, so it has to run
// before the switch-off lets the currents fall. If an eye test was made, its values and the
// picture verdict are added and also go into the result grid. Without an environment nothing is
// written.
void TfrmManuell::stopZeilen()
{
    const VerbindungsZustand &v = verbindung();
    ErgebnisEingaben e;
    e.system = roehre().aktuellesSystem;
    e.uh = edtman[kH]->text();
    e.ua = edtman[kA]->text();
    e.ug1 = edtman[kG1]->text();
    e.ug2 = edtman[kG2]->text();
    e.ug3 = edtman[kG3]->text();
    e.ih = v.ih;
    e.ia = v.ia;
    e.ig2 = v.ig2;
    QStringList zeilen;
    if (grdMagAuge->cell(1, 0).isEmpty()) {
        zeilen = Ergebniszeilen(e);
    } else {
        MagAugeWerte w;
        w.ilTyp = grdMagAuge->cell(1, 0);
        w.ia1Typ = grdMagAuge->cell(1, 1);
        w.il = grdMagAuge->cell(1, 2);
        w.ia1 = grdMagAuge->cell(1, 3);
        w.il0 = grdMagAuge->cell(1, 4);
        w.ia10 = grdMagAuge->cell(1, 5);
        w.steuerwirkung = grdMagAuge->cell(1, 6);
        for (QRadioButton *r : {rbnLeuchtbildSchlecht, rbnLeuchtbildBrauchbar, rbnLeuchtbildGut})
            if (r->isChecked())
                w.leuchtbild = r->text();
        zeilen = MagAugeErgebniszeilen(e, w);
        if (umgebung())
            MagAugeInsErgebnisraster(messmodell().emission(), e.system, w);
    }
    if (umgebung())
        for (const QString &z : zeilen)
            messmodell().memoAnhaengen(QStringLiteral("memDruckbemerkungen"), z);
}

void TfrmManuell::btnStopClick()
{
    // The result lines come first; they divide by nothing and never stop the switch-off.
    stopZeilenEinmal();
    // setChecked does not emit clicked, so no handler runs and nothing is sent for these switches
    // one by one; taking the hardware back rests on stoppen below.
    btnVakumWiderstand->setChecked(false);
    btnSearchG1->setChecked(false);
    btnHeizspannungNachregeln->setChecked(false);
    btnRelSoundtest->setChecked(false);
    m_lauf.stoppen();
    // A run that an error ended says why.
    stopStatusZeigen();
    bedienelementeSperren(false);
    btnStop->setEnabled(true);
    btnOK->setEnabled(true);
    btnHeizspannungNachregeln->setEnabled(!zwoelfBit(kH));
    btnTestMagAuge->setEnabled(false);
    btnVakumWiderstand->setEnabled(false);
    btnSearchG1->setEnabled(false);
    btnRelSoundtest->setEnabled(false);
}

// ---- The 300-ms tick ----------------------------------------------------------------------

void TfrmManuell::Timer200Timer()
{
    m_lauf.takt();
}

// Keeps the tick from sending to G3 where starten has switched no G3 relay.
bool TfrmManuell::g3Senden() const
{
    return !triodeFM();
}

// Reads the controls afresh on each call, so a new target current or hysteresis takes effect while
// the search is running.
ManuellLauf::Bedienung::G1Suche TfrmManuell::g1Suche() const
{
    return {btnSearchG1->isChecked(), TextNachDouble(edtIaKonst->text()), TextNachDouble(edtHysterese->text())};
}

void TfrmManuell::g1Schritt(int richtung)
{
    // Steps through the same handlers as the operator's up and down buttons, so the search obeys
    // the same slider limits. Zero counts as down.
    if (richtung > 0)
        btnAufClick(kG1);
    else
        btnAbClick(kG1);
}

// ---- System choice and data take-over -------------------------------------------------------

void TfrmManuell::btnSystemAClick()
{
    if (btnRelSoundtest->isEnabled() && btnRelSoundtest->isChecked()) {
        // The first half of a double triode on the anode card.
        Laufwache::Abschnitt abschnitt(m_lauf.wache());
        m_system = 1;
        roehre().aktuellesSystem = 1;
        // Stopped first; a tick during the change-over would send changed values again while pins
        // are being switched.
        Timer200->stop();
        anodeG2Aus();
        WartenMs(300);
        if (m_lauf.ende())
            return;
        ledSystem[0]->setActive(true);
        ledSystem[1]->setActive(false);
        // The second anode is opened and given 50 ms before the first one is connected, so the two
        // halves are not on the anode supply together.
        pinsSchalten(QStringLiteral("A2"), 2, 0);
        WartenMs(50);
        if (m_lauf.ende())
            return;
        pinsSchalten(QStringLiteral("A1"), 1, 32);
        if (!m_lauf.ende())
            Timer200->start();
        // anodeG2Aus has sent 0 without changing the channel, so the channel is marked for the
        // next tick to restore the anode voltage. G2 is not marked and keeps its 0 until it
        // changes.
        m_kanal[kA].Geaendert = 1;
        return;
    }
    systemWaehlen(1);
    ledSystem[1]->setActive(doppeltriode());
}

void TfrmManuell::btnSystemBClick()
{
    // The mirror image of the branch in btnSystemAClick: A1 is opened first, then A2 goes to the
    // anode supply, with its pins looked up in column 2. No data are taken over, so the settings
    // stay as they are.
    if (btnRelSoundtest->isEnabled() && btnRelSoundtest->isChecked()) {
        Laufwache::Abschnitt abschnitt(m_lauf.wache());
        ledSystem[0]->setActive(false);
        ledSystem[1]->setActive(true);
        Timer200->stop();
        anodeG2Aus();
        WartenMs(300);
        if (m_lauf.ende())
            return;
        pinsSchalten(QStringLiteral("A1"), 1, 0);
        pinsSchalten(QStringLiteral("A2"), 2, 32);
        if (!m_lauf.ende())
            Timer200->start();
        m_kanal[kA].Geaendert = 1;
        return;
    }
    // Outside the sound test a double triode runs with both halves as one system, so there is no
    // second or third one to choose.
    if (doppeltriode())
        return;
    systemWaehlen(2);
}

void TfrmManuell::btnSystemCClick()
{
    if (doppeltriode())
        return;
    systemWaehlen(3);
}

// Loads the data of system m_system into the five channels, moves the sliders to match and fills
// the data grid. For each supply the range is chosen before the value is stored: choosing a range
// puts the slider on position 1 and overwrites the channel, so the other order would lose the
// value.
void TfrmManuell::DatenUebernehmenExecute()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    RoehrenDaten &r = roehre();
    const int s = m_system;
    // 1.
    const QString art = rgZelle(s, kZeileArt);
    labSystemart->setText(art);
    const bool doppelt = art == kTriodeDoppelt;
    for (int pin = 1; pin <= 10; ++pin) {
        QString rl = rgZelle(s, kZeilePin1 + pin - 1);
        // Lays both halves over each other in one pin picture: where the second column names a
        // role, it wins over the first.
        if (doppelt && !rgZelle(2, kZeilePin1 + pin - 1).isEmpty())
            rl = rgZelle(2, kZeilePin1 + pin - 1);
        grdPin->setCell(1, pin, rl);
    }
    // 2: heater.
    r.uh = m_uhGemerkt;
    // The range choice and the channel need the magnitude; the grid below shows the value with its
    // sign.
    double w = std::fabs(r.uh);
    const bool hHi = w > Bereichsmaximum(kH, false);
    waehlen(hHi ? rbnHhi : rbnHlo);
    m_kanal[kH].Sollwert = w;
    grdStatDatenAnzeigen->setCell(1, 8, ZahlAllgemein(r.uh));
    // 3: anode.
    w = rgWert(s, kZeileUa);
    r.ua = w;
    const double erh = g.aErhoehungVorhanden;
    const double aHi = Bereichsmaximum(kA, true);
    const double aLo = Bereichsmaximum(kA, false);
    if (erh != 0.0 && w > aHi) {
        waehlen(rbnAhiErh);
        ErhoehungswertSetzen(erh); // also when the button was chosen already
    } else {
        waehlen(w > aLo ? rbnAhi : rbnAlo);
        ErhoehungswertSetzen(0.0);
    }
    // Example with a high range of 300 V and a raise of 100 V: a tube with 350 V selects the
    // raised range and leaves min(350, 400) - 100 = 250 for the channel. A tube with 250 V runs
    // without the raise and keeps 250. If no raise is fitted, 350 V is cut to 300.
    m_kanal[kA].Sollwert = std::min(w, aHi + erh) - v.aktiverErhoehungswert;
    // 4: G1.
    w = rgWert(s, kZeileUg1);
    waehlen(w > Bereichsmaximum(kG1, false) ? rbnG1hi : rbnG1lo);
    m_kanal[kG1].Sollwert = w;
    // 5: G2 (a double triode's second anode runs from the G2 supply).
    w = doppelt ? rgWert(2, kZeileUa) : rgWert(s, kZeileUg2);
    if (zwoelfBit(kG2)) {
        waehlen(w > g.bereichG2.umaxLo ? rbnG2hi : rbnG2lo);
    } else {
        // With one range there is no button to choose, so the maximum and the slider span are set
        // directly. G3 is treated the same way below.
        m_kanal[kG2].Bereichsmaximum = g.maxSG2Spannung;
        pot[kG2]->setMaximum(256);
    }
    m_kanal[kG2].Sollwert = w;
    // 6: G3.
    w = rgWert(s, kZeileUg3);
    if (zwoelfBit(kG3)) {
        waehlen(w > g.bereichG3.umaxLo ? rbnG3hi : rbnG3lo);
    } else {
        m_kanal[kG3].Bereichsmaximum = g.maxSG3Spannung;
        pot[kG3]->setMaximum(256);
    }
    m_kanal[kG3].Sollwert = w;
    // 7.
    const double ia = TextNachDouble(rgZelle(s, kZeileIa));
    edtIaKonst->setText(QString::number(IaKonstAusRoehre(ia)));
    edtHysterese->setText(DoubleNachText(HystereseAusRoehre(ia), 2));
    // 8: sliders on the nearest positions; their handlers set the quantised values.
    for (int k : {kH, kA, kG1, kG2, kG3}) {
        // Read before the slider moves, because its handler replaces the channel value with that
        // of the position reached.
        const double wert = m_kanal[k].Sollwert;
        const int alt = pot[k]->value();
        stellungSetzen(k, StellungAusUebernahme(wert, zwoelfBit(k), voltProSchritt(k), m_kanal[k].Bereichsmaximum));
        // A slider that is already on the right position emits nothing, so its handler is called
        // directly. Otherwise the channel would keep the unquantised value.
        if (pot[k]->value() == alt)
            potChange(k);
    }
    // 9.
    r.aktuellesSystem = s;
    GridToGlobal();
    // Set after GridToGlobal so that the voltage on the G2 supply stands, already quantised by the
    // slider. For a double triode this is the anode voltage of the second half. The abort limits
    // are set after it.
    r.ug2 = m_kanal[kG2].Sollwert;
    h->instrumenteBezeichnen();
    AbbruchgrenzenSetzen(*umgebung());
    // 10.
    const bool pentode = r.systemart == QLatin1String("Pentode");
    chkPentodeMinus->setVisible(pentode);
    if (!pentode)
        chkPentodeMinus->setChecked(false);
    // Called even if the box did not change, so that pentodeMinus agrees with the box for the tube
    // just loaded.
    chkPentodeMinusClick();
    // 11.
    labSystemart->setToolTip(FremdspracheGewaehlt() ? art + QStringLiteral(" - ") + TexteUebersetzen(art) : QString());
    // 12: row labels from the rail names.
    if (schaltUmgebung()) {
        // In the row of the tube kind, columns 3 to 6 name the rails of anode, G1, G2 and G3. The
        // two current rows use columns 3 and 5 again, as currents are shown for anode and G2
        // alone.
        const StringGrid *schienen = &messmodell().tabelle(Messmodell::NameSchiene);
        const int z = r.systemartZeile;
        const auto n = [&](int spalte) { return schienen->cell(spalte, z); };
        grdStatDatenAnzeigen->setCell(0, 2, QStringLiteral("U ") + n(3) + QStringLiteral(" [V]"));
        grdStatDatenAnzeigen->setCell(0, 3, QStringLiteral("U ") + n(4) + QStringLiteral(" [V]"));
        grdStatDatenAnzeigen->setCell(0, 4, QStringLiteral("U ") + n(5) + QStringLiteral(" [V]"));
        grdStatDatenAnzeigen->setCell(0, 5, QStringLiteral("U ") + n(6) + QStringLiteral(" [V]"));
        grdStatDatenAnzeigen->setCell(0, 6, QStringLiteral("I ") + n(3) + QStringLiteral(" [mA]"));
        grdStatDatenAnzeigen->setCell(0, 7, QStringLiteral("I ") + n(5) + QStringLiteral(" [mA]"));
    }
    grdStatDatenAnzeigen->setCell(1, 1, art);
    grdStatDatenAnzeigen->setCell(1, 2, rgZelle(s, kZeileUa));
    grdStatDatenAnzeigen->setCell(1, 3, rgZelle(s, kZeileUg1));
    grdStatDatenAnzeigen->setCell(1, 4, rgZelle(s, kZeileUg2));
    grdStatDatenAnzeigen->setCell(1, 5, rgZelle(s, kZeileUg3));
    grdStatDatenAnzeigen->setCell(1, 6, rgZelle(s, kZeileIa));
    grdStatDatenAnzeigen->setCell(1, 7, rgZelle(s, kZeileIg2));
    grdStatDatenAnzeigen->setCell(1, 9, ZahlAllgemein(r.ih));
}

// ---- Magic eye and sound test ------------------------------------------------------------------

void TfrmManuell::btnTestMagAugeClick()
{
    const VerbindungsZustand &v = verbindung();
    if (!m_lauf.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_lauf.wache());
    // Puts the supplies back on the tube's data first, so that the measured currents can be
    // compared with the typical ones.
    DatenUebernehmenExecute();
    // The sweep of G1 down to 0 and back, sent by the 300-ms tick while the waits run.
    const int p = pot[kG1]->value();
    // Whole-number division: from position 105 the step is 5, the way down runs from 100 to 0 and
    // the way back ends at 95, after which the slider is set to 105 exactly. Below position 20 the
    // step is 0 and the sweep stays at the bottom.
    const int d = p / 20;
    for (int i = 20; i >= 0 && !m_lauf.ende(); --i) {
        stellungSetzen(kG1, i * d);
        WartenMs(25);
    }
    for (int i = 0; i < 20 && !m_lauf.ende(); ++i) {
        stellungSetzen(kG1, i * d);
        WartenMs(25);
    }
    if (m_lauf.ende())
        return;
    stellungSetzen(kG1, p);
    // A full second for the tick to send the position and for the currents to settle before they
    // are read.
    WartenMs(1000);
    if (m_lauf.ende())
        return;
    grdMagAuge->setCell(1, 0, grdStatDatenAnzeigen->cell(1, 6));
    grdMagAuge->setCell(1, 1, grdStatDatenAnzeigen->cell(1, 7));
    // The screen is wired to the anode supply and A1 to the G2 supply, so the screen current is
    // read as ia and the control anode's as ig2.
    grdMagAuge->setCell(1, 2, ZahlAllgemein(v.ia));
    grdMagAuge->setCell(1, 3, ZahlAllgemein(v.ig2));
    // Position 1 is zero grid voltage, for the second pair of readings. The slider goes back to p
    // afterwards, so the tube is not left running without bias.
    stellungSetzen(kG1, 1);
    WartenMs(1000);
    if (m_lauf.ende())
        return;
    grdMagAuge->setCell(1, 4, ZahlAllgemein(v.ia));
    grdMagAuge->setCell(1, 5, ZahlAllgemein(v.ig2));
    // Compares the A1 current at the operating point (row 3) with the one at zero grid voltage
    // (row 5), read back from the cells just written.
    grdMagAuge->setCell(1, 6, Steuerwirkung(TextNachDouble(grdMagAuge->cell(1, 3)), TextNachDouble(grdMagAuge->cell(1, 5))));
    stellungSetzen(kG1, p);
    if (roehre().stapelLauf == 1 && pruefung().stapel.chkStapelManuellMagAugeSofortBeenden == 1)
        accept();
}

// Sends 0 to both supplies but leaves the channels alone, so the set values are kept. A caller
// that wants a voltage back must mark its channel as changed.
void TfrmManuell::anodeG2Aus()
{
    if (zwoelfBit(kA)) {
        MidiSenden16Bit(Protokoll::kAnode16, 0);
        MidiSenden16Bit(Protokoll::kG2_16, 0);
    } else {
        MidiSenden(Protokoll::kAnode8, 0);
        MidiSenden(Protokoll::kG2_8, 0);
    }
}

void TfrmManuell::btnRelSoundtestClick()
{
    const bool an = btnRelSoundtest->isChecked();
    const bool doppelt = doppeltriode();
    if (!m_lauf.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_lauf.wache());
    Timer200->stop();
    // The relay below is switched with anode and G2 at 0 and after half a second for the voltages
    // to fall.
    anodeG2Aus();
    WartenMs(500);
    if (m_lauf.ende())
        return;
    MidiSenden(Protokoll::kBereichAnode, an ? 1 : 0);
    pruefung().soundtestRelais = an ? 1 : 0;
    WartenMs(50);
    if (m_lauf.ende())
        return;
    if (an) {
        if (doppelt) {
            // During the sound test A and B choose which half is on the anode supply, so a double
            // triode gets both buttons. Leaving the test takes them away again.
            btnSystemA->setEnabled(true);
            btnSystemB->setEnabled(true);
            ledSystem[1]->setActive(false);
        }
    } else if (doppelt) {
        btnSystemA->setEnabled(false);
        btnSystemB->setEnabled(false);
        ledSystem[0]->setActive(true);
        ledSystem[1]->setActive(true);
        // Both anodes are opened before the normal wiring returns: A1 to the anode supply (32) and
        // A2 to the G2 supply (16). This works from either half, whichever was last selected.
        for (int pin = 1; pin <= 10; ++pin)
            if (rolle(1, pin) == QLatin1String("A1") || rolle(2, pin) == QLatin1String("A2"))
                MidiSenden(pin, 0);
        WartenMs(50);
        if (m_lauf.ende())
            return;
        pinsSchalten(QStringLiteral("A1"), 1, 32);
        pinsSchalten(QStringLiteral("A2"), 2, 16);
    }
    if (!m_lauf.ende())
        Timer200->start();
    // Both supplies were set to 0 above, so both are marked for the next tick to send their values
    // again.
    m_kanal[kA].Geaendert = 1;
    m_kanal[kG2].Geaendert = 1;
}
