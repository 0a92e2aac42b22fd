/*
 * Drives heater, anode and G1 of one tube system by hand while an external resistor between jacks
 * 9 and 10 limits the anode current. The take-over turns the tube's data into ranges, sliders and
 * edits; m_kanal holds the set value, range and slider position that the later steps share. Start
 * wires the socket, applies G1, then the anode, then ramps the heater, and only then lets the
 * 200-ms tick send changes. The thyratron test needs a started run, works through the same edits
 * and step keys and ends in Stop. A run can end during a wait, so the long handlers ask m_lauf
 * again afterwards.
 */
#include "tester/special/TfrmManuellVorwiderstand.h"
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
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrenmodell.h"
#include "tester/special/glimmfenster.h"
#include "tester/special/manuellversorgung.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/messlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QButtonGroup>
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
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace Manuell;

namespace {

// The tick: every changed value goes out (confirmed once the slider still stands where it
// stood at the send; a card below version 5.0 rounds its hi-range value up), then the
// over-current and the shared rule, whose end needs no take-over.
ManuellLauf::Art vorwiderstandTakt()
{
    // The rules the shared tick follows for this window. Three channels only: G2 and G3 are not
    // driven here, since the G3 rail serves at jack 10.
    ManuellLauf::Art a;
    a.kanaele = 3;
    a.rundetAuf = [](double version) { return version < 5.0; };
    a.nachSchieber = true;
    a.versorgungPruefen = false;
    a.nachsenden = false;
    a.uebernahmeNachAbbruch = false;
    return a;
}

// Rows of the tube-data grid read by the take-over.
constexpr int kZeileArt = 1, kZeilePin1 = 4, kZeileUa = 23, kZeileUg1 = 24, kZeileIa = 27;
// Rows of grdThyratron.
constexpr int kThUa = 0, kThIa = 1, kThUgZuend = 2, kThUaBrenn = 3, kThUaAus = 4;
// Ignition and extinction: the anode current that counts as flowing (mA).
constexpr double kZuendstrom = 0.1;

// Both arrays are indexed by channel in the order heater, anode, G1. The names end up in the
// object names (panH, panA, panG1); the numbers are the decimals edtChange writes when it corrects
// an entry.
const char *const kNamen[3] = {"H", "A", "G1"};
const int kStellen[3] = {2, 1, 3};

// The column is the system number (1 to 3), the row one of the kZeile constants. Without a main
// environment the result is an empty string, so callers need no check of their own.
QString rgZelle(int spalte, int zeile)
{
    PruefUmgebung *h = hauptUmgebung();
    return h ? messmodell().roehrenDaten().cell(spalte, zeile) : QString();
}

// The function-local static is created at the first call and shared by all instances of the
// window. It is empty until suchschrittHakenSetzen fills it, and calling an empty std::function
// throws, hence the test before the call.
std::function<void()> &suchschrittHaken()
{
    static std::function<void()> haken;
    return haken;
}

} // namespace

TfrmManuellVorwiderstand::TfrmManuellVorwiderstand(QWidget *parent)
    : ManuellFensterBasis(parent, "TfrmManuellVorwiderstand", vorwiderstandTakt())
{
    // Esc switches a run off at once (manual mode leaves that to the run's next check).
    m_escSchaltetAus = true;
    // The lambda only hands the building over to FensterAufbauen; the control pointers must not be
    // used before fensterBauen has run.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmManuellVorwiderstand::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - manueller Modus mit Vorwiderstand"));
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    haupt->addLayout(oben);

    const char *titel[3] = {"Heizung", "Anode", "G1"};
    QWidget *panel[3] = {};
    for (int k = 0; k < 3; ++k) {
        // The temporary QByteArray lives until the end of the whole expression, so the pointer
        // from constData stays valid during the call.
        auto *p = Benannt(new QGroupBox(QString::fromLatin1(titel[k]), this), (QByteArray("pan") + kNamen[k]).constData());
        panel[k] = p;
        // Constructed with the group box as parent, the layout installs itself there; no pointer
        // has to be kept.
        new QGridLayout(p);
        versorgungBauen(k, p, 0, k == kG1, false);
        oben->addWidget(p);
    }
    // The heater and the anode take their value when the edit is left, G1 also on every change.
    connect(edtman[kH], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanHChange);
    connect(edtman[kA], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanAChange);
    // Qt emits neither editingFinished nor textEdited for setText. Code that writes an edit itself
    // must therefore call the handler afterwards, as the thyratron test does, or the slider keeps
    // its old position.
    connect(edtman[kG1], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanG1Change);
    connect(edtman[kG1], &QLineEdit::textEdited, this, &TfrmManuellVorwiderstand::edtmanG1Change);

    // The groups below take the button pointers by value, so the range buttons have to exist
    // first.
    bereichsknoepfeBauen(panel, true);
    bereichsGruppe(panel[kH], 3, {rbnHhi, rbnHlo});
    bereichsGruppe(panel[kA], 3, {rbnAhiErh, rbnAhi, rbnAlo});
    bereichsGruppe(panel[kG1], 3, {rbnG1hi, rbnG1lo});
    rbnG1hi->setChecked(true);

    // Tube data.
    auto *daten = Benannt(new QGroupBox(QStringLiteral("Röhrendaten:"), this), "grpRoehrendaten");
    auto *dl = new QGridLayout(daten);
    systemKnoepfeBauen(daten, dl, true);
    labSystemart = BenanntesLabel(daten, "labSystemart", "");
    dl->addWidget(labSystemart, 1, 0, 1, 6);
    pinRasterBauen(daten, "=");
    // Two columns and seven rows, row 0 being the heading. The take-over addresses the rows by
    // number: 1 kind, 2 Ua, 3 Ug1, 4 Ia, 5 Uh, 6 Ih; a change of the order here must be made there
    // too.
    grdStatDatenAnzeigen = Benannt(new GridWidget(daten, 2, 7, 1, 1), "grdStatDatenAnzeigen");
    grdStatDatenAnzeigen->setCell(0, 0, QStringLiteral("Stat.Daten des Systems (soll):"));
    const char *zeilen[] = {"Röhrenart", "Ua [V]", "Ug1 [V]", "Ia [mA]", "Uh [V]", "Ih [A]"};
    for (int i = 0; i < 6; ++i)
        grdStatDatenAnzeigen->setCell(0, i + 1, QString::fromUtf8(zeilen[i]));
    dl->addWidget(grdPin, 2, 0, 1, 3);
    dl->addWidget(grdStatDatenAnzeigen, 2, 3, 1, 3);
    memMeldung = Benannt(new QPlainTextEdit(daten), "memMeldung");
    memMeldung->setReadOnly(true);
    memMeldung->hide();
    btnInfo = BenannterKnopf(daten, "btnInfo", "i");
    btnInfo->hide();
    dl->addWidget(memMeldung, 3, 0, 1, 5);
    dl->addWidget(btnInfo, 3, 5);
    oben->addWidget(daten);

    // Run.
    auto *lauf = Benannt(new QGroupBox(this), "grpLauf");
    auto *ll = new QVBoxLayout(lauf);
    laufKnoepfeBauen(lauf);
    btnHeizspannungNachregeln = BenannterSchalter(lauf, "btnHeizspannungNachregeln", QStringLiteral("Heizung nachregeln"));
    // Tab order as the group shows them: the power button between Start and Stop.
    setTabOrder(btnStart, btnHeizspannungNachregeln);
    setTabOrder(btnHeizspannungNachregeln, btnStop);
    for (QWidget *w : std::initializer_list<QWidget *>{labStatus, btnStart, btnHeizspannungNachregeln, btnStop, btnOK})
        ll->addWidget(w);
    oben->addWidget(lauf);

    grpThyratron = Benannt(new QGroupBox(QStringLiteral("Thyratron"), this), "grpThyratron");
    auto *tl = new QVBoxLayout(grpThyratron);
    btnTestThyratron = BenannterKnopf(grpThyratron, "btnTestThyratron", "Test");
    // Only a completed start enables the test; Stop disables it again.
    btnTestThyratron->setEnabled(false);
    grdThyratron = Benannt(new GridWidget(grpThyratron, 2, 5, 1, 0), "grdThyratron");
    // The order must match the kTh row constants. These captions also go into the result line that
    // stopZeilen writes.
    const char *thZeilen[] = {"Ua [V]", "Ia  [mA]", "Ug_ignition [V]", "Ua_drop [V]", "Ua_off [V]"};
    for (int i = 0; i < 5; ++i)
        grdThyratron->setCell(0, i, QString::fromLatin1(thZeilen[i]));
    tl->addWidget(btnTestThyratron);
    tl->addWidget(grdThyratron);
    // Hidden until the take-over finds a thyratron; the group's visibility later also selects the
    // form of the result lines.
    grpThyratron->hide();
    oben->addWidget(grpThyratron);

    memAnleitung = Benannt(new QPlainTextEdit(this), "memAnleitung");
    memAnleitung->setReadOnly(true);
    memAnleitung->setPlainText(QStringLiteral("Spezialmodus, bei dem zur Strombegrenzung ein Widerstand \n"
                                              "zwischen Anodenspannung und zu testendem Bauteil geschaltet \n"
                                              "wird. Der Widerstand ist vor dem Start extern an Buchsen 9 und 10 \n"
                                              "des Valdrix anzuschließen.\n"
                                              "\n"
                                              "Es können Bauteile bis zu 8 Stiften getestet werden. Befindet sich die \n"
                                              "Anode am Obenanschluss, muss diese mit Buchse 10 verbunden \n"
                                              "werden."));
    haupt->addWidget(memAnleitung);

    midiAnzeigeBauen();
    haupt->addWidget(panMidi);

    connect(btnHeizspannungNachregeln, &QAbstractButton::clicked, this,
            &TfrmManuellVorwiderstand::btnHeizspannungNachregelnClick);
    connect(btnInfo, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnInfoClick);
    connect(btnTestThyratron, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnTestThyratronClick);

    // The values go out every 200 ms.
    takteBauen(200);
    fensterAbschliessen(QStringLiteral("ManuellVorwiderstand"));
}

// ---- Helpers ------------------------------------------------------------------------------

double TfrmManuellVorwiderstand::hoch(int k) const
{
    return Bereichsmaximum(k, true);
}

double TfrmManuellVorwiderstand::tief(int k) const
{
    return Bereichsmaximum(k, false);
}

// ---- Activation and closing ----------------------------------------------------------------

void TfrmManuellVorwiderstand::FormActivate()
{
    if (!aktivieren())
        return;
    GeraeteEinstellungen &g = geraet();
    // Marks the window as open for the supervision; FormClose sets it back to 0.
    ueberwachung().vorwiderstandFenster = 1;
    bereichsBeschriftungen();
    // The tube's own heater voltage is kept because the take-over overwrites roehre().uh with the
    // slider's value. It must be stored before the first system is chosen: the take-over reads it
    // from here, and FormClose restores it.
    regenerierung().heizspannungGemerkt = roehre().uh;
    gleichstromHeizung();
    for (int k = 0; k < 3; ++k) {
        // Full scale of the channel's converter: 4095 for a 12-bit card, otherwise 255.
        m_kanal[k].Vollcode = zwoelfBit(k) ? 4095 : 255;
        pot[k]->setMaximum(Spanne(k, false));
    }
    // Readjusting the heater by button is offered only where the heater card is not a 12-bit one.
    btnHeizspannungNachregeln->setVisible(!zwoelfBit(kH));
    pinNummern();
    for (int k = 0; k < 3; ++k)
        m_kanal[k].BereichHoch = 0;
    bereichWaehlen(rbnHlo);
    bereichWaehlen(rbnAlo);
    bereichWaehlen(rbnG1lo);
    for (int k = 0; k < 3; ++k) {
        // The low ranges were selected just above, so the maximum and the zero set value start out
        // matching the buttons.
        m_kanal[k].Bereichsmaximum = tief(k);
        m_kanal[k].Sollwert = 0.0;
    }
    ruhestellung();
    btnSystemA->setFocus();
    btnSystemAClick();
    // Jack 10 lies behind the resistor and is wired to the G3 rail, so with this card the G3
    // instrument can show the anode voltage at the tube itself, labelled Ua.
    if (g.karteVersionG3 >= 6.0) {
        G3PositivSetzen(true);
        GlimmFenster::g3MessgeraetStab(QStringLiteral("Ua"));
    }
    memMeldung->setPlainText(InfoAusBemerkung());
    const bool info = !memMeldung->toPlainText().isEmpty();
    memMeldung->setVisible(info);
    btnInfo->setVisible(info);
}

// Takes back what FormActivate changed outside the window: the tube's heater voltage, the G3
// instrument and its polarity, the G1 instrument and the window mark.
void TfrmManuellVorwiderstand::FormClose()
{
    schliessenBeginnen();
    roehre().uh = regenerierung().heizspannungGemerkt;
    GlimmFenster::g3MessgeraetZurueck();
    G3PositivSetzen(false);
    g1InstrumentZurueck();
    bereichWaehlen(rbnG1hi);
    ueberwachung().vorwiderstandFenster = 0;
    schliessenBeenden();
    memMeldung->hide();
}

// ---- System choice and take-over -------------------------------------------------------------

void TfrmManuellVorwiderstand::btnSystemAClick() { systemWaehlen(1); }
void TfrmManuellVorwiderstand::btnSystemBClick() { systemWaehlen(2); }
void TfrmManuellVorwiderstand::btnSystemCClick() { systemWaehlen(3); }

// Fills the window from the tube data of system m_system. The ranges are chosen before the sliders
// are placed, because a slider position only has a meaning together with its range's maximum.
void TfrmManuellVorwiderstand::DatenUebernehmenExecute()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    RoehrenDaten &r = roehre();
    const int sp = m_system;
    const double erh = g.aErhoehungVorhanden;
    // 1.
    labSystemart->setText(rgZelle(sp, kZeileArt));
    for (int pin = 1; pin <= 10; ++pin)
        grdPin->setCell(1, pin, rgZelle(sp, kZeilePin1 + pin - 1));
    // 2: the heater.
    const double uh = std::fabs(regenerierung().heizspannungGemerkt);
    // The kept value is used, not r.uh, so repeated take-overs do not start from a value already
    // rounded to a slider step.
    r.uh = uh;
    // The limit for the high range depends on the card: the low range's maximum for 12 bits, the
    // device setting for the 8-bit heater.
    const bool hHoch = zwoelfBit(kH) ? uh > tief(kH) : uh > g.maxSHeizspannung0;
    bereichWaehlen(hHoch ? rbnHhi : rbnHlo);
    m_kanal[kH].Sollwert = uh;
    edtman[kH]->setText(DoubleNachText(uh, 2));
    grdStatDatenAnzeigen->setCell(1, 5, ZahlAllgemein(uh));
    // 3: the anode, with the raise when it lies above the high range.
    grdStatDatenAnzeigen->setCell(1, 2, rgZelle(sp, kZeileUa));
    // Limited to what the supply can give with the raise. With a high range of 300 V and a raise
    // of 200 V, 600 V becomes 500 V; 450 V selects the raised range and leaves 250 V for the
    // slider. r.ua keeps the full voltage, the channel's set value only the part without the
    // raise.
    double ua = std::min(std::fabs(TextNachDouble(rgZelle(sp, kZeileUa))), hoch(kA) + erh);
    r.ua = ua;
    if (erh != 0.0 && ua > hoch(kA)) {
        bereichWaehlen(rbnAhiErh);
        ua -= erh;
    } else if (ua > tief(kA)) {
        bereichWaehlen(rbnAhi);
    } else {
        bereichWaehlen(rbnAlo);
    }
    m_kanal[kA].Sollwert = ua;
    // 4: G1.
    grdStatDatenAnzeigen->setCell(1, 3, rgZelle(sp, kZeileUg1));
    // G1 is handled as a magnitude throughout the window; the minus sign is added only when Start
    // stores the set value.
    const double ug1 = std::fabs(TextNachDouble(rgZelle(sp, kZeileUg1)));
    bereichWaehlen(ug1 > tief(kG1) ? rbnG1hi : rbnG1lo);
    m_kanal[kG1].Sollwert = ug1;
    // 5.
    grdStatDatenAnzeigen->setCell(1, 1, rgZelle(sp, kZeileArt));
    grdStatDatenAnzeigen->setCell(1, 4, rgZelle(sp, kZeileIa));
    grdStatDatenAnzeigen->setCell(1, 6, ZahlAllgemein(r.ih));
    // 6: the sliders; an 8-bit heater starts at 0 V, the operator raises it.
    for (int k = 0; k < 3; ++k) {
        ManuellKanal &c = m_kanal[k];
        int p = 1;
        if (k != kH || zwoelfBit(kH))
            p = StellungAusUebernahme(c.Sollwert, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
        // The slider is moved without its handler, therefore the position is noted by hand in the
        // next step.
        stellungSetzen(k, p, true);
        c.Schieberstellung = pot[k]->value();
        if (k == kH) {
            // The heater's set value is calculated back from the slider, so that it is the voltage
            // the position really stands for. For an 8-bit heater at position 1 that is 0 V,
            // whatever the tube data say.
            c.Sollwert = SollwertAusStellung(c.Schieberstellung, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
            r.uh = c.Sollwert;
        }
        editZeigen(k);
    }
    // 7.
    h->roehrenDatenPruefen();
    RowInGridSuchen();
    PruefUmgebung *u = umgebung();
    // The test group needs both a "ja" in the thyratron column for this kind of system and a
    // 12-bit G1 card.
    const bool thyratron = u && messmodell().test().cell(Testspalte::kThyratron, r.systemartZeile) == QLatin1String("ja")
                           && Versorgungskarte::IstZwoelfBit(g.karteVersionG1);
    grpThyratron->setVisible(thyratron);
    // 8.
    if (FremdspracheGewaehlt())
        labSystemart->setText(labSystemart->text() + QStringLiteral(" - ") + TexteUebersetzen(labSystemart->text()));
    // 9.
    r.aktuellesSystem = m_system;
    // The current system is set before this call, and the heater voltage again after it, so that
    // the slider's value is the one that remains.
    GridToGlobal();
    r.uh = m_kanal[kH].Sollwert;
    h->instrumenteBezeichnen();
    if (u)
        AbbruchgrenzenSetzen(*u);
    (void)v;
}

// ---- Ranges, edits and sliders --------------------------------------------------------------

void TfrmManuellVorwiderstand::bereich(int k, int art)
{
    bereichUmschalten(k, art);
    // The slider goes to 1 without its handler: the value stays 0 and nothing is marked.
    stellungSetzen(k, 1, true);
    // Keeps the noted position equal to the slider, so the move does not count as an operator's
    // change.
    m_kanal[k].Schieberstellung = 1;
}

// The anode's edit shows the voltage including the active raise, while slider and range work
// without it. With a raise of 200 V and a range of 300 V, an entry of 550 V is cut to 300 V and
// shown as 500 V; an entry of 100 V gives 0 V on the slider and is shown as 200 V.
void TfrmManuellVorwiderstand::edtChange(int k)
{
    ManuellKanal &c = m_kanal[k];
    const double erh = k == kA ? verbindung().aktiverErhoehungswert : 0.0;
    double w = editWert(k) - erh;
    if (w > c.Bereichsmaximum) {
        w = c.Bereichsmaximum;
        edtman[k]->setText(DoubleNachText(w + erh, kStellen[k]));
    }
    if (w < 0.0) {
        w = 0.0;
        edtman[k]->setText(DoubleNachText(erh, kStellen[k]));
    }
    stellungAusEingabe(k, w);
}

void TfrmManuellVorwiderstand::edtmanHChange() { edtChange(kH); }
void TfrmManuellVorwiderstand::edtmanAChange() { edtChange(kA); }
void TfrmManuellVorwiderstand::edtmanG1Change() { edtChange(kG1); }

void TfrmManuellVorwiderstand::btnInfoClick()
{
    memMeldung->setVisible(!memMeldung->isVisible());
}

void TfrmManuellVorwiderstand::Timer1Timer()
{
    StatusBlinken(labStatus);
    if (m_lauf.laeuft())
        ++m_laufzaehler;
}

// ---- Start and stop -------------------------------------------------------------------------

void TfrmManuellVorwiderstand::bedienelementeSperren(bool gesperrt)
{
    // Locking also covers Stop and OK. Start releases Stop by itself once the first voltages are
    // out, before the long heater ramp.
    bedienungSperren(gesperrt);
    for (QWidget *w : std::initializer_list<QWidget *>{btnHeizspannungNachregeln, btnStop, btnOK})
        w->setEnabled(!gesperrt);
}

void TfrmManuellVorwiderstand::btnStartClick()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    UeberwachungsZustand &u = ueberwachung();
    SchaltZustand &s = schaltung();
    const GeraeteEinstellungen &g = geraet();
    // 1.
    const bool externeHeizung = startVorbereiten();
    // 2.
    if (m_lauf.laeuft())
        return;
    // The section lasts until the handler returns by whichever path, and so spans the waits and
    // the ramp.
    Laufwache::Abschnitt abschnitt(m_lauf.wache());
    laufBeginnen();
    m_laufzaehler = 0;
    bedienelementeSperren(true);
    // 3.
    ErhoehungswertSetzen(0.0);
    MidiSenden(Protokoll::kAllesAus, 0);
    // 4: pins 1 to 8 by their roles, jack 10 to the G3 rail, jack 9 to the anode rail.
    s.manuelleBeschaltung = 1;
    // Limiting the wiring to 8 pins keeps jacks 9 and 10 out of the role assignment: they belong
    // to the resistor. The count goes back to 10 right after the call.
    s.beschaltetePins = 8;
    Schalten(Schaltaktion::SockelBelegung);
    s.beschaltetePins = 10;
    s.manuelleBeschaltung = 0;
    // The current runs from the anode rail through jack 9 and the resistor to jack 10 and the
    // tube. The G3 rail at jack 10 therefore sees the voltage left after the resistor.
    MidiSenden(Protokoll::kPinRelais10, 4);
    MidiSenden(Protokoll::pinRelais(9), 32);
    // 5.
    meldung(Meldungstext(g.karteVersionG3 >= 6.0 ? 573 : 574));
    meldung(QString());
    if (externeHeizung)
        externeHeizungMelden(8);
    if (grdPin->cell(1, 10) == QLatin1String("A"))
        meldung(Meldungstext(788));
    // 6: ranges and relays.
    BereichsRelaisSenden(m_kanal[kH].BereichHoch, m_kanal[kA].BereichHoch, m_kanal[kG1].BereichHoch);
    MidiSenden(Protokoll::kManuellNull29, 0);
    MidiSenden(Protokoll::kManuellNull25, 0);
    ErhoehungsRelaisSenden(rbnAhiErh->isChecked());
    // 7.
    if (!zwoelfBit(kH))
        s.letzterHeizwert8 = static_cast<unsigned char>(std::clamp(pot[kH]->value() - 1, 0, 255));
    for (int k = 0; k < 3; ++k)
        nachladen(k);
    EinschwingZaehlerSetzen(3, g.nachladenG2);
    EinschwingZaehlerSetzen(4, g.nachladenG3);
    s.heizbereichHi = rbnHlo->isChecked() ? 0 : 1;
    s.anodenbereichHi = rbnAlo->isChecked() ? 0 : 1;
    // 8.
    wertSenden(kG1, false);
    // G1 goes out before the anode, so the grid already blocks when the anode voltage arrives. The
    // set value is stored negative, although slider and edit show the magnitude.
    SollwertSetzen(Versorgungskarte::kG1, -m_kanal[kG1].Sollwert);
    wertSenden(kA, false);
    // Here the edit's value is needed, since it contains the raise that the channel's set value
    // leaves out.
    SollwertSetzen(Versorgungskarte::kAnode, editWert(kA));
    btnStop->setEnabled(true);
    if (m_lauf.ende())
        return;
    // 9: the heater ramp.
    const int p = pot[kH]->value();
    // Position 1 is 0 V and needs no ramp; with an external heater supply the ramp is skipped as
    // well. A false result means the run has ended, and nothing more may be switched on.
    if (p > 1 && !externeHeizung) {
        // The ramp moves the slider without its handler; the window's stop ends it.
        if (!m_lauf.heizungHochfahren(p, true, [this] { return !m_lauf.laeuft(); }))
            return;
        m_kanal[kH].Schieberstellung = pot[kH]->value();
    }
    // An over-temperature during the ramp ends the run with a message; the same test follows once
    // more after the settling time.
    if (Abbruchcode() == Abbruch::kTemperatur) {
        meldung(Meldungstext(612));
        return m_lauf.ausUndStop();
    }
    heizungRegeln();
    // 10.
    if (m_lauf.ende())
        return;
    // Started only after the ramp, so the tick and the ramp do not both send heater values.
    Timer200->start();
    WartenMs(300);
    if (m_lauf.ende())
        return;
    if (Abbruchcode() == Abbruch::kTemperatur) {
        meldung(Meldungstext(612));
        return m_lauf.ausUndStop();
    }
    // The over-voltage detection becomes active only after the 300 ms, when the voltages have had
    // time to settle.
    u.ueberspannungAktiv = 1;
    btnHeizspannungNachregeln->setEnabled(false);
    btnStop->setEnabled(true);
    btnOK->setEnabled(true);
    btnTestThyratron->setEnabled(true);
    for (int i = 0; i < 5; ++i)
        grdThyratron->setCell(1, i, QString());
}

void TfrmManuellVorwiderstand::Timer200Timer()
{
    m_lauf.takt();
}

void TfrmManuellVorwiderstand::stopZeilen()
{
    PruefUmgebung *u = umgebung();
    if (!u)
        return;
    const VerbindungsZustand &v = verbindung();
    const QString memo = QStringLiteral("memDruckbemerkungen");
    const QString sys = QString::number(roehre().aktuellesSystem);
    // isVisibleTo asks for the group's own state, so the choice stays right even if the window
    // itself is not shown at that moment.
    if (grpThyratron->isVisibleTo(this)) {
        messmodell().memoAnhaengen(memo, QStringLiteral("manuall mode: System ") + sys + QStringLiteral(", Thyratron:"));
        QStringList teile;
        // All five rows go into the line; a row that was not measured appears with its caption and
        // nothing after the colon.
        for (int i = 0; i < 5; ++i)
            teile << grdThyratron->cell(0, i) + QStringLiteral(":") + grdThyratron->cell(1, i);
        messmodell().memoAnhaengen(memo, teile.join(QStringLiteral(", ")));
        return;
    }
    QString g3Titel, g3Wert;
    g3Titel = u->instrumentTitel(QStringLiteral("vrmGitterspannungG3"));
    g3Wert = u->g3Anzeige();
    messmodell().memoAnhaengen(memo, QStringLiteral("manual mode: System ") + sys + QStringLiteral(":"));
    messmodell().memoAnhaengen(memo, QStringLiteral("Uh=") + edtman[kH]->text() + QStringLiteral("V, Ih=") + ZahlAllgemein(v.ih)
                               + QStringLiteral("mA, Ua=") + edtman[kA]->text() + QStringLiteral("V, Ia=") + ZahlAllgemein(v.ia)
                               + QStringLiteral("mA, Ug1=") + edtman[kG1]->text() + QStringLiteral("V, ") + g3Titel
                               + QStringLiteral("=") + g3Wert + QStringLiteral("V"));
}

// Also the common end of the thyratron test. The result lines come first, while the edits and
// measured values still belong to the run; after that the run is ended and the supplies are
// switched off.
void TfrmManuellVorwiderstand::btnStopClick()
{
    UeberwachungsZustand &u = ueberwachung();
    SchaltZustand &s = schaltung();
    // 1.
    stopZeilenEinmal();
    // 2: off first, then the rest; the run and its timers end before any wait.
    const bool lief = m_lauf.laeuft();
    // Ended before the wait below, so that a start sequence or search still waiting finds the run
    // over and sends nothing more. Whether it was running had to be noted beforehand.
    m_lauf.beenden(Laufwache::Grund::Stopp);
    u.ueberspannungAktiv = 0;
    Timer200->stop();
    Timer1->stop();
    // The first switch-off is only for a run in progress; the one after the wait is sent in either
    // case.
    if (lief)
        MidiSenden(Protokoll::kAllesAus, 0);
    WartenMs(300);
    s.regelungH = 0;
    btnHeizspannungNachregeln->setChecked(false);
    if (hauptUmgebung())
        Schalten(Schaltaktion::GeregeltAus);
    MidiSenden(Protokoll::kAllesAus, 0);
    ManuellZustandSetzen(1);
    // 3. A run that an error ended says why.
    stopStatusZeigen();
    bedienelementeSperren(false);
    // Must follow the unlocking, which enables this button regardless of the heater card.
    btnHeizspannungNachregeln->setEnabled(!zwoelfBit(kH));
    btnTestThyratron->setEnabled(false);
    SollwertSetzen(Versorgungskarte::kAnode, 0.0);
    SollwertSetzen(Versorgungskarte::kG1, 0.0);
    SollwertSetzen(Versorgungskarte::kG2, 0.0);
    SollwertSetzen(Versorgungskarte::kG3, 0.0);
    s.letzterHeizwert16 = 0;
}

// ---- Thyratron -------------------------------------------------------------------------------

void TfrmManuellVorwiderstand::suchschrittHakenSetzen(std::function<void()> haken)
{
    suchschrittHaken() = std::move(haken);
}

// One waiting step of the thyratron searches: wait, call the hook if set, handle pending messages,
// then report. True means the run has ended and the caller must not use the measured values.
bool TfrmManuellVorwiderstand::suchschrittBeendet(int ms)
{
    WartenMs(ms);
    if (suchschrittHaken())
        suchschrittHaken()();
    // The check comes after the messages: a stop they bring (Esc, a tick that found an
    // abort) switches the tester off, and its 0 mA must not be read as the tube going out.
    QCoreApplication::processEvents();
    return m_lauf.ende();
}

void TfrmManuellVorwiderstand::btnTestThyratronClick()
{
    // A reference, not a copy: the current changes while the waits let messages in, and both
    // search loops depend on seeing that.
    const VerbindungsZustand &v = verbindung();
    if (!m_lauf.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_lauf.wache());
    const auto abgebrochen = [&] { return m_lauf.ende(); };
    // 1.
    m_zeilenGeschrieben = 0;
    // The starting texts are kept because the ignition search changes G1; the blocking voltage is
    // restored from here, and the anode search derives its start from the other one.
    const QString g1Text = edtman[kG1]->text();
    const QString aText = edtman[kA]->text();
    btnTestThyratron->setEnabled(false);
    grdThyratron->setCell(1, kThUa, aText);
    QCoreApplication::processEvents();
    bool ende = false;
    // 2: the grid voltage less negative until the tube ignites.
    while (v.ia < kZuendstrom) {
        // At 0 V the grid cannot become less negative, so this bounds the loop.
        if (editWert(kG1) == 0.0)
            break;
        btnAbClick(kG1);
        if (suchschrittBeendet(100)) {
            ende = true;
            break;
        }
    }
    if (!ende) {
        // 3.
        WartenMs(2000);
        // The run may have ended during the two seconds; then nothing is recorded and the anode
        // search is skipped.
        if (abgebrochen()) {
            ende = true;
        } else {
            grdThyratron->setCell(1, kThIa, ZahlAllgemein(Runden2(v.ia)));
            grdThyratron->setCell(1, kThUgZuend, ZahlAllgemein(editWert(kG1)));
            // The G3 reading is the voltage behind the resistor, that is the drop across the
            // burning tube, not the supply's voltage.
            if (PruefUmgebung *h = hauptUmgebung())
                grdThyratron->setCell(1, kThUaBrenn, h->g3Anzeige());
            // 4: the blocking grid voltage again; the burning tube keeps burning.
            edtman[kG1]->setText(g1Text);
            // setText does not trigger the handler, so it is called here to bring the slider, and
            // with it the supply, back to the blocking voltage.
            edtmanG1Change();
        }
    }
    // 5: the anode lowered until the current has gone (only up to 300 V).
    const int a = static_cast<int>(std::trunc(TextNachDouble(aText)));
    if (!ende && a <= 300) {
        // The search starts at a quarter of the voltage, as a whole number: 250 V gives 62 V.
        edtman[kA]->setText(QString::number(a / 4));
        edtmanAChange();
        while (v.ia > kZuendstrom) {
            if (editWert(kA) == 0.0)
                break;
            // Two steps down for each 50-ms wait shorten the search; the extinction voltage is
            // therefore found only to within two steps.
            btnAbClick(kA);
            btnAbClick(kA);
            if (suchschrittBeendet(50)) {
                ende = true;
                break;
            }
        }
        // Written only when the loop ended by itself. After a stop the current is gone because the
        // supplies are off, and the edit would not show an extinction voltage.
        if (!ende)
            grdThyratron->setCell(1, kThUaAus, edtman[kA]->text());
    }
    // 6.
    btnStopClick();
    // Comes after Stop, which still needs the test's results for its lines; choosing the system
    // again replaces the values the searches left in the edits.
    systemWaehlen(m_system);
}
