/*
 * Holds what the manual-mode windows share: building the controls, switching ranges, and opening,
 * locking and closing. The slider is the centre: edits and step keys move it, and potChange turns
 * its position into the supply's record, the shown text and the Geaendert mark. Per-supply work
 * goes by the index k, which also selects the record in m_kanal. An opening runs from aktivieren
 * to schliessenBeenden, and gleichstromHeizung must be paired with schliessenBeginnen, which puts
 * the heating mode back.
 */
#include "tester/special/manuellfenster.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/laufabbruch.h"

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
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmManuellVorwiderstand.h"
#include "tester/special/manuellversorgung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QButtonGroup>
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

#include <cmath>

using namespace Manuell;

namespace {

// The order must match the indices kH to kG3, because name() builds the controls' object names
// from it.
const char *const kNamen[5] = {"H", "A", "G1", "G2", "G3"};
// Decimals of the edits.
const int kStellen[5] = {2, 1, 3, 1, 3};

// The result is a temporary, so constData() on it is good only within the same statement, as the
// calls below use it.
QByteArray name(const char *vorn, int k, const char *hinten = "")
{
    return QByteArray(vorn) + kNamen[k] + hinten;
}

} // namespace

// ---- Building ---------------------------------------------------------------------------

template <int N>
void ManuellFensterBasis<N>::versorgungBauen(int k, QWidget *p, int zeile, bool minus, bool schmal)
{
    // The panel must already have a QGridLayout; the cast gives null for any other layout and l is
    // used without a test.
    auto *l = qobject_cast<QGridLayout *>(p->layout());
    if (minus)
        l->addWidget(new QLabel(QStringLiteral("-"), p), zeile, 0);
    edtman[k] = Benannt(new QLineEdit(DoubleNachText(0.0, kStellen[k]), p), name("edtman", k).constData());
    l->addWidget(edtman[k], zeile, 1, 1, 2);
    pot[k] = Benannt(new QSlider(Qt::Vertical, p), name("pot", k).constData());
    // 256 positions stand for the codes 0 to 255. bereichUmschalten later sets the maximum that
    // fits the card and range.
    pot[k]->setRange(1, 256);
    l->addWidget(pot[k], zeile + 1, 0, 6, 1);
    btnAuf[k] = BenannterKnopf(p, name("btn", k, "Auf").constData(), "+");
    btnAb[k] = BenannterKnopf(p, name("btn", k, "Ab").constData(), "-");
    if (schmal)
        // Narrow keys: a caption of one sign needs no standard button width.
        for (QPushButton *b : {btnAuf[k], btnAb[k]}) {
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setMinimumWidth(36);
        }
    l->addWidget(btnAuf[k], zeile + 1, 1);
    l->addWidget(btnAb[k], zeile + 2, 1);
    // Connected after setRange, so building the slider does not run potChange while other controls
    // are still missing.
    QObject::connect(pot[k], &QSlider::valueChanged, this, [this, k] { potChange(k); });
    QObject::connect(btnAuf[k], &QPushButton::clicked, this, [this, k] { btnAufClick(k); });
    QObject::connect(btnAb[k], &QPushButton::clicked, this, [this, k] { btnAbClick(k); });
}

// anodeTiefZuerst changes only the order in which the anode buttons are created, which is also
// Qt's default tab order. The captions are starting values that bereichsBeschriftungen replaces
// with the card's real limits.
template <int N>
void ManuellFensterBasis<N>::bereichsknoepfeBauen(QWidget *const panel[], bool anodeTiefZuerst)
{
    rbnHhi = BenannterAuswahlknopf(panel[kH], "rbnHhi", QStringLiteral("127,5 V"));
    rbnHlo = BenannterAuswahlknopf(panel[kH], "rbnHlo", QStringLiteral("12,75 V"));
    if (anodeTiefZuerst)
        rbnAlo = BenannterAuswahlknopf(panel[kA], "rbnAlo", QStringLiteral("51 V"));
    rbnAhi = BenannterAuswahlknopf(panel[kA], "rbnAhi", QStringLiteral("306 V"));
    if (!anodeTiefZuerst)
        rbnAlo = BenannterAuswahlknopf(panel[kA], "rbnAlo", QStringLiteral("51 V"));
    rbnAhiErh = BenannterAuswahlknopf(panel[kA], "rbnAhiErh", QStringLiteral("300-606V"));
    rbnG1hi = BenannterAuswahlknopf(panel[kG1], "rbnG1hi", QStringLiteral("-51 V"));
    rbnG1lo = BenannterAuswahlknopf(panel[kG1], "rbnG1lo", QStringLiteral("-5,1 V"));
    bereichsHandler(rbnHhi, [this] { rbnHhiClick(); });
    bereichsHandler(rbnHlo, [this] { rbnHloClick(); });
    bereichsHandler(rbnAhi, [this] { rbnAhiClick(); });
    bereichsHandler(rbnAlo, [this] { rbnAloClick(); });
    bereichsHandler(rbnAhiErh, [this] { rbnAhiErhClick(); });
    bereichsHandler(rbnG1hi, [this] { rbnG1hiClick(); });
    bereichsHandler(rbnG1lo, [this] { rbnG1loClick(); });
}

template <int N>
void ManuellFensterBasis<N>::bereichsGruppe(QWidget *panel, int zeile, std::initializer_list<QRadioButton *> knoepfe)
{
    // The group makes the buttons exclude one another. Its parent is the window, which deletes it,
    // and the buttons fill consecutive rows from zeile on.
    auto *gruppe = new QButtonGroup(this);
    auto *l = qobject_cast<QGridLayout *>(panel->layout());
    for (QRadioButton *r : knoepfe) {
        gruppe->addButton(r);
        l->addWidget(r, zeile++, 1, 1, 2);
    }
}

// A change of range toggles two buttons, one off and one on. Only the one going on runs its
// handler, so a change is handled once, and m_keineBereichsHandler can mute it altogether. The
// handler is moved into the lambda because it has to outlive this call.
template <int N>
void ManuellFensterBasis<N>::bereichsHandler(QRadioButton *r, std::function<void()> handler)
{
    QObject::connect(r, &QRadioButton::toggled, this, [this, handler = std::move(handler)](bool an) {
        if (an && !m_keineBereichsHandler)
            handler();
    });
}

template <int N>
void ManuellFensterBasis<N>::systemKnoepfeBauen(QWidget *eltern, QGridLayout *l, bool nebeneinander)
{
    btnSystemA = SystemKnopf(eltern, 1);
    btnSystemB = SystemKnopf(eltern, 2);
    btnSystemC = SystemKnopf(eltern, 3);
    QPushButton *systemKnoepfe[3] = {btnSystemA, btnSystemB, btnSystemC};
    for (int i = 0; i < 3; ++i) {
        ledSystem[i] = Benannt(new LedAnzeige(eltern), QStringLiteral("ledSystem%1").arg(i + 1).toLatin1().constData());
        if (nebeneinander) {
            // Side by side, each button takes an even column and its LED the next one: system B
            // sits in column 2, its LED in column 3.
            l->addWidget(systemKnoepfe[i], 0, 2 * i);
            l->addWidget(ledSystem[i], 0, 2 * i + 1);
        } else {
            l->addWidget(systemKnoepfe[i], i, 0);
            l->addWidget(ledSystem[i], i, 1);
        }
    }
    QObject::connect(btnSystemA, &QPushButton::clicked, this, [this] { btnSystemAClick(); });
    QObject::connect(btnSystemB, &QPushButton::clicked, this, [this] { btnSystemBClick(); });
    QObject::connect(btnSystemC, &QPushButton::clicked, this, [this] { btnSystemCClick(); });
}

template <int N>
void ManuellFensterBasis<N>::pinRasterBauen(QWidget *eltern, const char *funktion)
{
    // With first index 0 the grid holds the pin numbers, with 1 the pin functions. Second index 0
    // is the caption and 1 to 10 are the pins, which pinNummern and externeHeizungMelden rely on.
    grdPin = Benannt(new GridWidget(eltern, 2, 11, 1, 1), "grdPin");
    grdPin->setCell(0, 0, QStringLiteral("PinNr"));
    grdPin->setCell(1, 0, QString::fromUtf8(funktion));
}

template <int N>
void ManuellFensterBasis<N>::laufKnoepfeBauen(QWidget *eltern)
{
    labStatus = BenanntesLabel(eltern, "labStatus", "Spannungen aus");
    btnStart = BenannterKnopf(eltern, "btnStart", "Start");
    btnStop = BenannterKnopf(eltern, "btnStop", "Stop <esc>");
    btnOK = BenannterKnopf(eltern, "btnOK", " be&enden");
    QObject::connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    QObject::connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    QObject::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

template <int N>
void ManuellFensterBasis<N>::midiAnzeigeBauen()
{
    panMidi = Benannt(new QGroupBox(QStringLiteral("gesendete Mididaten:"), this), "panMididaten");
    auto *pm = new QHBoxLayout(panMidi);
    labD0 = BenanntesLabel(panMidi, "labD0", "D0");
    labD1 = BenanntesLabel(panMidi, "labD1", "D1");
    labD2 = BenanntesLabel(panMidi, "labD2", "D2");
    for (QLabel *l : {labD0, labD1, labD2})
        pm->addWidget(l);
    // Stays hidden until ruhestellung decides by testPanels whether to show it.
    panMidi->hide();
}

template <int N>
void ManuellFensterBasis<N>::takteBauen(int sendetaktMs)
{
    Timer1 = Benannt(new ProgrammTakt(500, this), "Timer1");
    // The period comes from the caller through sendetaktMs, not from the timer's name.
    Timer200 = Benannt(new ProgrammTakt(sendetaktMs, this), "Timer200");
    QObject::connect(Timer1, &ProgrammTakt::timeout, this, [this] { Timer1Timer(); });
    QObject::connect(Timer200, &ProgrammTakt::timeout, this, [this] { Timer200Timer(); });
    m_lauf.takteSetzen({Timer1, Timer200});
}

template <int N>
void ManuellFensterBasis<N>::fensterAbschliessen(const QString &name)
{
    // Belongs at the end of building: with scaling active, grdPin and grdStatDatenAnzeigen must
    // already exist.
    FensterKonvention(this, name, Beschriftung::Direkt);
    // The pin and data grids follow the screen height beyond the common scaling.
    if (SkalierungAktiv()) {
        const int hoehe = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdPin, hoehe, 768);
        GridSchriftenSkalieren(grdStatDatenAnzeigen, hoehe, 768);
    }
}

// ---- Supplies ----------------------------------------------------------------------------

template <int N>
double ManuellFensterBasis<N>::version(int k) const
{
    return KartenVersion(k);
}

template <int N>
bool ManuellFensterBasis<N>::zwoelfBit(int k) const
{
    return ZwoelfBit(k);
}

template <int N>
double ManuellFensterBasis<N>::voltProSchritt(int k) const
{
    return Karte(k).aufl;
}

template <int N>
double ManuellFensterBasis<N>::offset(int k) const
{
    return Karte(k).offsetDA;
}

template <int N>
double ManuellFensterBasis<N>::editWert(int k) const
{
    // For the anode this is the shown voltage, which includes the active raise, whereas Sollwert
    // does not.
    return TextNachDouble(edtman[k]->text());
}

template <int N>
void ManuellFensterBasis<N>::editZeigen(int k)
{
    // With a Sollwert of 50 V and a raise of 300 V the anode edit shows 350.0, while the record
    // keeps 50.
    double w = m_kanal[k].Sollwert;
    if (k == kA)
        w += verbindung().aktiverErhoehungswert;
    edtman[k]->setText(DoubleNachText(w, kStellen[k]));
}

// Moving the slider normally runs potChange through valueChanged. With still set the signal is
// blocked, so Sollwert, edit text and Geaendert stay as they were and the caller has to look after
// them. Positions outside the slider's range are limited, and the earlier blocking state is
// restored so that nested calls do not unblock too soon.
template <int N>
void ManuellFensterBasis<N>::stellungSetzen(int k, int stellung, bool still)
{
    const bool vorher = still ? pot[k]->blockSignals(true) : false;
    pot[k]->setValue(std::clamp(stellung, pot[k]->minimum(), pot[k]->maximum()));
    if (still)
        pot[k]->blockSignals(vorher);
}

template <int N>
void ManuellFensterBasis<N>::stellungAusEingabe(int k, double w)
{
    // A 12-bit card without range settings (0 V per step) has no scale: the slider goes to
    // its minimum and nothing is divided.
    const int alt = pot[k]->value();
    // The position is worked out within the range without the raise, so for the anode w must come
    // with the raise already taken off.
    stellungSetzen(k, StellungAusEingabe(w, zwoelfBit(k), voltProSchritt(k), m_kanal[k].Bereichsmaximum));
    // The slider sends no signal when its position stays the same, so potChange is called by hand.
    // With an 8-bit 12.75 V range and the slider at 127, typing 6.31 gives 127 again; without this
    // call the edit would keep 6.31 instead of returning to 6.30, and nothing would be marked for
    // sending.
    if (pot[k]->value() == alt)
        potChange(k);
}

template <int N>
void ManuellFensterBasis<N>::nachladen(int k)
{
    Nachladen(k);
}

template <int N>
bool ManuellFensterBasis<N>::wertSenden(int k, bool aufrunden)
{
    return WertSenden(k, pot[k]->value(), aufrunden);
}

template <int N>
void ManuellFensterBasis<N>::bereichWaehlen(QRadioButton *r)
{
    if (r->isChecked()) {
        m_keineBereichsHandler = true;
        r->setChecked(false);
        m_keineBereichsHandler = false;
    }
    r->setChecked(true);
}

// ---- Handlers both windows have alike ---------------------------------------------------------

template <int N>
void ManuellFensterBasis<N>::potChange(int k)
{
    // The one place where a slider position becomes a voltage. It only marks the record with
    // Geaendert; the sending is done elsewhere, so a quick drag costs no transmission per step
    // here. The edit is rewritten from the rounded position and therefore shows the voltage really
    // set, not the one typed.
    ManuellKanal &c = m_kanal[k];
    nachladen(k);
    const int p = pot[k]->value();
    c.Sollwert = SollwertAusStellung(p, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
    c.Schieberstellung = p;
    editZeigen(k);
    c.Geaendert = 1;
    RoehrenDaten &r = roehre();
    // Moving the heater slider ends the automatic readjustment, as the two would work against each
    // other. Button and regelungH are cleared together so that they agree. G1 and G3 have no
    // counterpart in the tube data here.
    if (k == kH) {
        r.uh = c.Sollwert;
        btnHeizspannungNachregeln->setChecked(false);
        schaltung().regelungH = 0;
    } else if (k == kA) {
        r.ua = c.Sollwert;
    } else if (k == kG2) {
        r.ug2 = c.Sollwert;
    }
}

template <int N>
void ManuellFensterBasis<N>::btnAufClick(int k)
{
    // No upper test is needed because stellungSetzen limits the position. At the top the slider
    // does not move, so potChange does not run.
    stellungSetzen(k, pot[k]->value() + 1);
}

template <int N>
void ManuellFensterBasis<N>::btnAbClick(int k)
{
    if (pot[k]->value() > 1)
        stellungSetzen(k, pot[k]->value() - 1);
}

template <int N> void ManuellFensterBasis<N>::rbnHhiClick() { bereich(kH, 1); }
template <int N> void ManuellFensterBasis<N>::rbnHloClick() { bereich(kH, 0); }
template <int N> void ManuellFensterBasis<N>::rbnAhiClick() { bereich(kA, 1); }
template <int N> void ManuellFensterBasis<N>::rbnAloClick() { bereich(kA, 0); }
template <int N> void ManuellFensterBasis<N>::rbnAhiErhClick() { bereich(kA, 2); }
template <int N> void ManuellFensterBasis<N>::rbnG1hiClick() { bereich(kG1, 1); }
template <int N> void ManuellFensterBasis<N>::rbnG1loClick() { bereich(kG1, 0); }

template <int N>
void ManuellFensterBasis<N>::bereichUmschalten(int k, int art)
{
    // art is 0 for the low range, 1 for the high range and 2 for the anode's high range with the
    // raise on top. Both 1 and 2 count as high for the record, the range maximum and the measuring
    // range.
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    ManuellKanal &c = m_kanal[k];
    const bool hi = art != 0;
    if (k == kH || k == kA || k == kG1)
        c.BereichHoch = hi ? 1 : 0;
    // Must be set before the slider's maximum: lowering that maximum can push the slider down and
    // run potChange at once, which already calculates with the new range.
    c.Bereichsmaximum = Bereichsmaximum(k, hi);
    pot[k]->setMaximum(Spanne(k, hi));
    if (k == kA) {
        AnodenMessbereichSetzen(hi ? 1 : 0);
        ErhoehungswertSetzen(art == 2 ? g.aErhoehungVorhanden : 0.0);
        // Full scale of the anode meter: 50, 300 or 600 V with an 8-bit card, the whole volts of
        // the card's own limit with a 12-bit one.
        double meter = zwoelfBit(kA) ? std::trunc(c.Bereichsmaximum) : (hi ? 300.0 : 50.0);
        if (art == 2)
            meter = zwoelfBit(kA) ? std::trunc(Karte(kA).umaxHi + g.aErhoehungVorhanden) : 600.0;
        if (PruefUmgebung *u = HauptUmgebung())
            u->instrumentMaximumSetzen(QStringLiteral("vrmAnodenspannung"), meter);
    }
    if (k == kG1)
        G1MessbereichSetzen(hi ? 1 : 0);
    // Clears what a potChange set off by setMaximum may have written. The slider itself is not
    // moved to its minimum here.
    c.Sollwert = 0.0;
    // v is a reference, so the text shows the raise in force now: with 300 V active, an anode at
    // its lowest setting reads 300, not 0.
    edtman[k]->setText(k == kA ? ZahlAllgemein(v.aktiverErhoehungswert) : QStringLiteral("0"));
}

template <int N>
void ManuellFensterBasis<N>::btnOKClick()
{
    // accept() ends in done(), so this button takes the same closing path as the close box.
    QDialog::accept();
}

template <int N>
void ManuellFensterBasis<N>::btnHeizspannungNachregelnClick()
{
    schaltung().regelungH = btnHeizspannungNachregeln->isChecked() ? 1 : 0;
}

template <int N>
void ManuellFensterBasis<N>::ShowMidiExecute()
{
    const Protokoll::Rahmen &r = verbindung().gesendet;
    labD0->setText(QString::number(r[0]));
    labD1->setText(QString::number(r[1]));
    labD2->setText(QString::number(r[2]));
}

// ---- Opening and closing ------------------------------------------------------------------------

template <int N>
void ManuellFensterBasis<N>::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs on every show event; aktivieren() lets the caller tell the first one of an opening from
    // repeats.
    FormActivate();
}

template <int N>
void ManuellFensterBasis<N>::done(int r)
{
    // Every way the window ends (be&enden, the close box, a reject) runs the close sequence
    // once, after the window is out of sight.
    DialogBeenden(this, r, m_aktiviert, m_schliesst, [this] { FormClose(); });
}

template <int N>
void ManuellFensterBasis<N>::keyPressEvent(QKeyEvent *e)
{
    // Escape is not passed on, because QDialog would close the window. It requests the abort, and
    // the all-off command goes out directly only when m_escSchaltetAus is set and a run is going.
    if (e->key() == Qt::Key_Escape) {
        AbbruchSetzen(Abbruch::kBediener);
        if (m_escSchaltetAus && m_lauf.laeuft())
            MidiSenden(Protokoll::kAllesAus, 0);
        return;
    }
    QDialog::keyPressEvent(e);
}

template <int N>
bool ManuellFensterBasis<N>::aktivieren()
{
    // True only for the first call of an opening; schliessenBeenden clears m_aktiviert so that the
    // next opening counts as first again.
    if (m_aktiviert)
        return false;
    m_aktiviert = true;
    ManuellZustandSetzen(1);
    return true;
}

template <int N>
void ManuellFensterBasis<N>::bereichsBeschriftungen()
{
    const auto rund = [](double x, int stellen) {
        return ZahlAllgemein(stellen == 0 ? Runden0(x) : stellen == 1 ? Runden1(x) : Runden2(x));
    };
    const double erh = geraet().aErhoehungVorhanden;
    const QString V = QStringLiteral(" V");
    const QString minus = QStringLiteral("-");
    // The decimals follow the range: 127.5 V needs one and 12.75 V two, while 12-bit heater ranges
    // are shown with one fewer each.
    rbnHhi->setText(rund(Bereichsmaximum(kH, true), zwoelfBit(kH) ? 0 : 1) + V);
    rbnHlo->setText(rund(Bereichsmaximum(kH, false), zwoelfBit(kH) ? 1 : 2) + V);
    rbnAhi->setText(rund(Bereichsmaximum(kA, true), 1) + V);
    rbnAlo->setText(rund(Bereichsmaximum(kA, false), 0) + V);
    // The raise is the lower end and raise plus high range the upper one: 300 V and 306 V give
    // "300-606 V".
    rbnAhiErh->setText(rund(erh, 0) + minus + rund(Bereichsmaximum(kA, true) + erh, 1) + V);
    rbnG1hi->setText(minus + rund(Bereichsmaximum(kG1, true), 0) + V);
    rbnG1lo->setText(minus + rund(Bereichsmaximum(kG1, false), 1) + V);
}

template <int N>
void ManuellFensterBasis<N>::gleichstromHeizung()
{
    GeraeteEinstellungen &g = geraet();
    SchaltZustand &s = schaltung();
    // Remembered for schliessenBeginnen. Call this once per opening: a second call would store the
    // 0 written below and the user's setting would be lost.
    m_wechselstromGemerkt = g.wechselstromheizung;
    g.wechselstromheizung = 0;
    s.aufStromGeschaltet = 0;
    s.stromRegelPhase = 0;
    s.heizungStabil = 0;
}

template <int N>
void ManuellFensterBasis<N>::pinNummern()
{
    for (int i = 1; i <= 10; ++i)
        grdPin->setCell(0, i, QString::number(i));
}

template <int N>
void ManuellFensterBasis<N>::ruhestellung()
{
    schaltung().regelungH = 0;
    btnHeizspannungNachregeln->setChecked(false);
    MidiSenden(Protokoll::kAllesAus, 0);
    // A raise of exactly 0 means that the device has none, so the choice is not offered.
    rbnAhiErh->setVisible(geraet().aErhoehungVorhanden != 0.0);
    panMidi->setVisible(haupt().testPanels != 0);
}

template <int N>
void ManuellFensterBasis<N>::schliessenBeginnen()
{
    // The reason is entered before the stop handler runs, so a stop caused by closing can be told
    // from one by the button. The remembered heating mode is put back only after that stop.
    m_lauf.wache().beenden(Laufwache::Grund::Fenster);
    btnStopClick();
    geraet().wechselstromheizung = m_wechselstromGemerkt;
    schaltung().manuelleBeschaltung = 0;
}

template <int N>
void ManuellFensterBasis<N>::g1InstrumentZurueck()
{
    const GeraeteEinstellungen &g = geraet();
    if (PruefUmgebung *u = HauptUmgebung())
        u->instrumentMaximumSetzen(QStringLiteral("vrmGitterspannung"),
                                   g.maxMG1Spannung >= 100.0 ? 100.0 : g.maxMG1Spannung >= 60.0 ? 60.0 : 50.0);
}

template <int N>
void ManuellFensterBasis<N>::schliessenBeenden()
{
    // Takes the raise off so that it does not outlast the window.
    ErhoehungswertSetzen(0.0);
    ManuellZustandSetzen(0);
    m_aktiviert = false;
}

// ---- Running --------------------------------------------------------------------------------------

template <int N>
int ManuellFensterBasis<N>::stellung(int k) const
{
    return pot[k]->value();
}

template <int N>
double ManuellFensterBasis<N>::eingabe(int k) const
{
    return editWert(k);
}

template <int N>
bool ManuellFensterBasis<N>::bereichGewaehlt(int k, bool hoch) const
{
    if (k == kH)
        return (hoch ? rbnHhi : rbnHlo)->isChecked();
    // The anode has two high ranges, with and without the raise, so both are recognised by the low
    // button being off. Every k other than kH and kA is answered from the G1 buttons.
    if (k == kA)
        return rbnAlo->isChecked() != hoch;
    return (hoch ? rbnG1hi : rbnG1lo)->isChecked();
}

template <int N>
PruefUmgebung *ManuellFensterBasis<N>::umgebung() const
{
    return HauptUmgebung();
}

template <int N>
void ManuellFensterBasis<N>::meldung(const QString &zeile)
{
    if (MeldungsLog *log = meldungsLog())
        log->Meldung(zeile);
}

template <int N>
void ManuellFensterBasis<N>::systemWaehlen(int s)
{
    // The system, 1 to 3, is stored in both places before the data take-over runs, so that it
    // finds the new one. The LEDs count from 0, hence s - 1.
    m_system = s;
    roehre().aktuellesSystem = s;
    DatenUebernehmenExecute();
    for (int i = 0; i < 3; ++i)
        ledSystem[i]->setActive(i == s - 1);
}

template <int N>
bool ManuellFensterBasis<N>::startVorbereiten()
{
    // Allows stopZeilenEinmal to write once more for the new run. The return value says whether
    // the data grid asks for external heating.
    m_zeilenGeschrieben = 0;
    GlaettungSetzen(1);
    return grdStatDatenAnzeigen->cell(1, 1).contains(QStringLiteral("ext.H."));
}

template <int N>
void ManuellFensterBasis<N>::laufBeginnen()
{
    m_lauf.beginnen();
    labStatus->setText(Meldungstext(355));
    labStatus->setStyleSheet(QStringLiteral("color: red;"));
    Timer1->start();
}

template <int N>
void ManuellFensterBasis<N>::bedienungSperren(bool gesperrt, std::initializer_list<QWidget *> bereiche,
                                                     std::initializer_list<QWidget *> vorStart)
{
    // Sliders, step keys and the Stop button are not touched here, so they stay usable during a
    // run unless the caller passes them in one of the lists.
    for (QWidget *w : {btnSystemA, btnSystemB, btnSystemC})
        w->setEnabled(!gesperrt);
    for (QLineEdit *e : edtman)
        e->setEnabled(!gesperrt);
    for (QRadioButton *r : {rbnHhi, rbnHlo, rbnAhi, rbnAlo, rbnAhiErh, rbnG1hi, rbnG1lo})
        r->setEnabled(!gesperrt);
    for (QWidget *w : bereiche)
        w->setEnabled(!gesperrt);
    grdPin->setEnabled(!gesperrt);
    for (QWidget *w : vorStart)
        w->setEnabled(!gesperrt);
    btnStart->setEnabled(!gesperrt);
}

template <int N>
void ManuellFensterBasis<N>::externeHeizungMelden(int pins)
{
    for (int pin = 1; pin <= pins; ++pin) {
        const QString rl = grdPin->cell(1, pin);
        // F1 is reported as the negative and F2 as the positive DC terminal; other pin functions
        // are passed over.
        if (rl == QLatin1String("F1") || rl == QLatin1String("F2"))
            meldung(Meldungstext(625) + (rl == QLatin1String("F1") ? QStringLiteral(" DC-, ") : QStringLiteral(" DC+, "))
                    + Meldungstext(142) + QString::number(pin));
    }
}

template <int N>
void ManuellFensterBasis<N>::heizungRegeln()
{
    SchaltZustand &s = schaltung();
    // A 12-bit heater card runs without readjustment. Otherwise it is switched on along with its
    // button, until potChange sees the heater slider move.
    if (zwoelfBit(kH)) {
        s.regelungH = 0;
    } else {
        btnHeizspannungNachregeln->setChecked(true);
        s.regelungH = 1;
    }
}

template <int N>
void ManuellFensterBasis<N>::stopZeilenEinmal()
{
    if (m_zeilenGeschrieben == 0) {
        // Set before the lines are written, so that a second stop, such as the one from closing
        // the window, adds nothing, even if it arrives while stopZeilen is working.
        m_zeilenGeschrieben = 1;
        stopZeilen();
    }
}

template <int N>
void ManuellFensterBasis<N>::stopStatusZeigen()
{
    // A stop caused by a fault keeps its reason on display in red; other stops show the normal
    // idle text in black.
    if (m_lauf.wache().durchFehler()) {
        labStatus->setText(m_lauf.wache().grundText());
        labStatus->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        labStatus->setText(Meldungstext(356));
        labStatus->setStyleSheet(QStringLiteral("color: black;"));
    }
}

// The member bodies are in this source file, so other sources can link only against the sizes
// instantiated here. A window with another number of supplies needs its own line.
template class ManuellFensterBasis<5>;
template class ManuellFensterBasis<3>;
