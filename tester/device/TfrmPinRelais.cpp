/*
 * Switches socket pins onto rails by sending a relay mask to a pin's card, either from a matrix of
 * tick boxes or from a scripted self test that reads the continuity byte back. Commands leave
 * through MidiSenden; readings arrive in verbindung() and are looked at only after warten() has
 * given them time. Two flags end a run: Esc sets SelbsttestAbbruch, which lets the current pin
 * finish, while warten() sets m_gestoppt, which ends the work at the next check. Opening the
 * window, closing it and ending a test run all send kAllesAus, so relays do not stay on between
 * uses.
 */
#include "tester/device/TfrmPinRelais.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/pinrelais.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefumgebung.h"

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
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The pin number is also the grid row and the card number given to MidiSenden, so these three have
// to stay in step.
constexpr int kPins = 10;
const QColor kOk(0, 255, 0); // lime

QLabel *hinweis(QWidget *eltern, const char *name, const char *text)
{
    QLabel *l = BenanntesLabel(eltern, name, text);
    l->setWordWrap(true);
    return l;
}

// Both grids share this shape: row 0 for the rail captions, column 0 for the pin captions, then
// ten pins by six rails. That is where 7 columns and kPins + 1 = 11 rows come from.
GridWidget *pinRaster(QWidget *eltern, const char *name)
{
    auto *g = new GridWidget(eltern, 7, kPins + 1, 1, 1);
    g->setObjectName(QString::fromLatin1(name));
    g->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
    for (const PinSchiene &s : PinSchienen())
        g->setCell(s.spalte, 0, QString::fromLatin1(s.beschriftung));
    g->setColumnWidth(0, 70);
    for (int c = 1; c < 7; ++c)
        g->setColumnWidth(c, 70);
    // Cell texts carry state ("Y", "N") and results, so only code may change them.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

} // namespace

TfrmPinRelais::TfrmPinRelais(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// The event filter goes onto the children found near the end of this method. A control created
// after that loop would keep Esc and Ctrl+S to itself while it has the focus.
void TfrmPinRelais::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmPinRelais"));
    setWindowTitle(QStringLiteral("PinRelais"));
    auto *spalte = new QVBoxLayout(this);
    auto *kopf = hinweis(this, "labUeberschrift", "Pin-Relais testen (=Relais auf den Relais-Platinen)");
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    spalte->addWidget(kopf);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    spalte->addWidget(PageControl1, 1);

    tabManuell = new QWidget;
    tabManuell->setObjectName(QStringLiteral("tabManuell"));
    auto *ml = new QVBoxLayout(tabManuell);
    ml->addWidget(hinweis(tabManuell, "labEinRelais",
                          "Pro Relaiskarte  (Pin/Stift) kann nur ein Relais wahlweise an eine Schiene gelegt werden "
                          "(= max. 10 Relais auf ein, w/max Summe der Ströme)"));
    grdRelais = pinRaster(tabManuell, "grdRelais");
    for (int pin = 1; pin <= kPins; ++pin)
        for (const PinSchiene &s : PinSchienen()) {
            auto *box = new QCheckBox(grdRelais);
            box->setObjectName(QStringLiteral("chkRelais%1_%2").arg(pin).arg(s.spalte));
            // Row first here, as in Qt's own tables, while setCell takes the column first. Mixing
            // them up puts the box on the wrong pin and rail.
            grdRelais->setCellWidget(pin, s.spalte, box);
            // Column and pin are copied into the handler, since the loop is long over when a click
            // arrives. The clicked signal reports operator clicks only, so setChecked from code
            // sends nothing to the hardware.
            const int c = s.spalte;
            connect(box, &QCheckBox::clicked, this, [this, c, pin](bool an) { grdRelaisCheckBoxClick(c, pin, an); });
        }
    ml->addWidget(grdRelais, 1);
    PageControl1->addTab(tabManuell, QStringLiteral("manueller Test"));

    tabAutomatisch = new QWidget;
    tabAutomatisch->setObjectName(QStringLiteral("tabAutomatisch"));
    auto *al = new QVBoxLayout(tabAutomatisch);
    al->addWidget(hinweis(tabAutomatisch, "labSelbsttest1",
                          "Geprüft wird ob die Relais schalten und die Kontakte schließen und trennen."));
    al->addWidget(hinweis(tabAutomatisch, "labSelbsttest2",
                          "Alle Karten müssen im Gerät im richtigen Slot sein, auch die Spannungskarten. "
                          "Fassungsbox oder Röhre entfernen."));
    al->addWidget(hinweis(tabAutomatisch, "labSelbsttest3",
                          "Werden mehrere nicht schaltende Relais angezeigt, kann dies auch ein Folgefehler "
                          "aus einem der Relais sein."));
    btnSelbsttestRelais = BenannterKnopf(tabAutomatisch, "btnSelbsttestRelais", "Selbsttest Relais");
    al->addWidget(btnSelbsttestRelais, 0, Qt::AlignLeft);
    auto *reihe = new QHBoxLayout;
    grdRelaisAutotest = pinRaster(tabAutomatisch, "grdRelaisAutotest");
    reihe->addWidget(grdRelaisAutotest, 2);
    memSelbsttest = new QPlainTextEdit(tabAutomatisch);
    memSelbsttest->setObjectName(QStringLiteral("memSelbsttest"));
    memSelbsttest->setReadOnly(true);
    reihe->addWidget(memSelbsttest, 1);
    al->addLayout(reihe, 1);
    PageControl1->addTab(tabAutomatisch, QStringLiteral("automatischer Test"));

    grpTestkarte = new QGroupBox(QStringLiteral("Relais mit Testkarte prüfen - nicht sichtbar"), this);
    grpTestkarte->setObjectName(QStringLiteral("grpTestkarte"));
    auto *tl = new QHBoxLayout(grpTestkarte);
    auto *karte = new QLabel(QStringLiteral("Karte"), grpTestkarte);
    karte->setObjectName(QStringLiteral("labKarte"));
    tl->addWidget(karte);
    edtKarte = new QLineEdit(QStringLiteral("1"), grpTestkarte);
    edtKarte->setObjectName(QStringLiteral("edtKarte"));
    tl->addWidget(edtKarte);
    auto *wert = new QLabel(QStringLiteral("Wert"), grpTestkarte);
    wert->setObjectName(QStringLiteral("labWert"));
    tl->addWidget(wert);
    edtWert = new QLineEdit(QStringLiteral("255"), grpTestkarte);
    edtWert->setObjectName(QStringLiteral("edtWert"));
    tl->addWidget(edtWert);
    auto *senden = BenannterKnopf(grpTestkarte, "btnWertSenden", "->Wert senden");
    auto *null = BenannterKnopf(grpTestkarte, "btnNull", "0");
    auto *durch = BenannterKnopf(grpTestkarte, "btnDurchschalten", "Relais durchschaltten (alle Karten)");
    tl->addWidget(senden);
    tl->addWidget(null);
    tl->addWidget(durch);
    // Shown again by FormKeyPress only. Nothing in this class hides it a second time, so it stays
    // visible once called up.
    grpTestkarte->hide();
    spalte->addWidget(grpTestkarte);

    btnOK = BenannterKnopf(this, "btnOK", "&OK");
    spalte->addWidget(btnOK, 0, Qt::AlignRight);

    connect(btnSelbsttestRelais, &QPushButton::clicked, this, &TfrmPinRelais::btnSelbsttestRelaisClick);
    connect(senden, &QPushButton::clicked, this, &TfrmPinRelais::btnWertSendenClick);
    connect(null, &QPushButton::clicked, this, &TfrmPinRelais::btnNullClick);
    connect(durch, &QPushButton::clicked, this, &TfrmPinRelais::btnDurchschaltenClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The keys reach the window whichever control has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    FensterKonvention(this, QStringLiteral("PinRelais"), Beschriftung::Unveraendert);
    // Esc ends the self test after the pin under way, with its own end.
    setProperty(kEigenesEsc, true);
}

// The cell text is the record of the matrix; the tick box only mirrors it. rasterFuellen and
// grdRelaisCheckBoxClick set both together.
bool TfrmPinRelais::relaisAn(int spalte, int zeile) const
{
    return grdRelais->cell(spalte, zeile) == QLatin1String("Y");
}

void TfrmPinRelais::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Activates once per opening: the flag stays set until done() clears it, so a repeated show
    // does not wipe the matrix. It is set before FormActivate because warten() reads a cleared
    // flag as a closed window.
    if (!e->spontaneous() && !m_aktiviert) {
        m_aktiviert = true;
        FormActivate();
    }
}

// Resets the display only: with signals blocked no relay command goes out. Results in the
// self-test grid are left standing; the next self test clears them.
void TfrmPinRelais::rasterFuellen()
{
    for (int pin = 1; pin <= kPins; ++pin) {
        const QString titel = Meldungstext(266) + QStringLiteral(" ") + QString::number(pin);
        grdRelais->setCell(0, pin, titel);
        grdRelaisAutotest->setCell(0, pin, titel);
        for (const PinSchiene &s : PinSchienen()) {
            grdRelais->setCell(s.spalte, pin, QStringLiteral("N"));
            if (auto *box = qobject_cast<QCheckBox *>(grdRelais->cellWidget(pin, s.spalte))) {
                const QSignalBlocker sperre(box);
                box->setChecked(false);
            }
        }
    }
}

void TfrmPinRelais::FormActivate()
{
    // The self test is offered only when the card version counts as 12-bit. The page is hidden,
    // not removed, so indexOf still finds it at a later opening.
    PageControl1->setTabVisible(PageControl1->indexOf(tabAutomatisch), Versorgungskarte::IstZwoelfBit(geraet().karteVersionH));
    PageControl1->setCurrentWidget(tabManuell);
    // The hardware is switched off before the matrix is reset, so the "N" cells match the real
    // state from the start.
    MidiSenden(Protokoll::kAllesAus, 0);
    rasterFuellen();
}

// Handles ticking and unticking alike, by rewriting the whole row. Ticking column 3 of pin 4
// leaves only element 2 of the array true and sends that mask to card 4; unticking it leaves all
// six false and sends the empty selection.
void TfrmPinRelais::grdRelaisCheckBoxClick(int spalte, int zeile, bool an)
{
    // One rail per pin: every other cell of the row goes off.
    std::array<bool, 6> ein{};
    for (const PinSchiene &s : PinSchienen()) {
        const bool dieses = s.spalte == spalte && an;
        grdRelais->setCell(s.spalte, zeile, dieses ? QStringLiteral("Y") : QStringLiteral("N"));
        if (auto *box = qobject_cast<QCheckBox *>(grdRelais->cellWidget(zeile, s.spalte))) {
            const QSignalBlocker sperre(box);
            box->setChecked(dieses);
        }
        // Columns count from 1 and the array from 0. PinSchienen must therefore yield columns 1 to
        // 6 only, or this writes outside the array.
        ein[static_cast<std::size_t>(s.spalte - 1)] = dieses;
    }
    MidiSenden(zeile, PinMaske(ein));
}

// The stop is latched: once m_gestoppt is set, later calls still wait but return false without
// asking again, until a new run clears it. A cleared m_aktiviert means that done() ran during the
// wait. Esc is deliberately absent from the checks, as it must not cut a measurement short.
bool TfrmPinRelais::warten(int ms)
{
    WartenMs(ms);
    if (m_gestoppt)
        return false;
    if (!m_aktiviert || ProgrammEndet())
        m_gestoppt = true;
    else if (PruefUmgebung *h = hauptUmgebung(); h && AbbruchStatusPruefen(*h) == 1)
        m_gestoppt = true;
    else if (Abbruchcode() < 0)
        m_gestoppt = true;
    return !m_gestoppt;
}

void TfrmPinRelais::zeile(const QString &text)
{
    memSelbsttest->appendPlainText(text);
}

// The rail comes as its relay value, not as a column, hence the lookup. A check may call this
// twice for one cell, and the later verdict replaces the earlier one.
void TfrmPinRelais::zelleSetzen(int schiene, int pin, bool ok)
{
    const int spalte = PinSchienenSpalte(schiene);
    grdRelaisAutotest->setCell(spalte, pin, ok ? QStringLiteral("o.k.") : QStringLiteral("?"));
    grdRelaisAutotest->setCellColor(spalte, pin, ok ? kOk : QColor(Qt::red));
}

// Tests closing and then opening. With erwartet 1, the reading must be nonzero while the rail is
// switched and zero after its release; with erwartet 0 it is the reverse. If the first half fails,
// the second is not tried. A stopped wait returns 0 at once and leaves the relays as they are, so
// the caller has to switch everything off.
int TfrmPinRelais::PinRelaisPruefen(int pin, int schiene, int andere, int erwartet)
{
    // Switched on again for each check, because the previous one ended with kAllesAus.
    MidiSenden(Protokoll::kDurchgangspruefer, 1);
    // The sum puts the rail under test and its partner relays on the card in one command.
    MidiSenden(pin, schiene + andere);
    if (!warten(150))
        return 0;
    int ergebnis = 0;
    if ((verbindung().durchgangsbyte != 0 ? 1 : 0) == erwartet) {
        zeile(PinRelaisZeile(pin, schiene, ZustandEin(true)));
        zelleSetzen(schiene, pin, true);
        if (SelbsttestAbbruch)
            return 1; // the relay under test stays switched; the end switches off
        // Only the relay under test is released; its partners stay, so a change in the reading can
        // be put down to that one relay.
        MidiSenden(pin, andere);
        if (!warten(150))
            return 0;
        // The byte is reduced to 0 or 1 before comparing, since any nonzero value counts as
        // continuity and erwartet is 0 or 1.
        const bool ok = (verbindung().durchgangsbyte != 0 ? 1 : 0) == 1 - erwartet;
        zeile(PinRelaisZeile(pin, schiene, ZustandAus(ok)));
        zelleSetzen(schiene, pin, ok);
        ergebnis = ok ? 1 : 0;
    } else {
        zeile(PinRelaisZeile(pin, schiene, ZustandEin(false)));
        zelleSetzen(schiene, pin, false);
    }
    MidiSenden(Protokoll::kAllesAus, 0);
    return ergebnis;
}

// Voltage and soft-start flag are set first, because HeizungEinschalten gets neither as an
// argument. Both are shared state that the self test puts back at its end. The result of the wait
// is dropped here, so callers look at m_gestoppt afterwards.
void TfrmPinRelais::heizungEin()
{
    roehre().uh = 5.0;
    schaltung().softstartUnterdrueckt = 1;
    if (SchaltUmgebung *su = schaltUmgebung())
        HeizungEinschalten(*su);
    zeile(Meldungstext(839) + QStringLiteral(" 5V"));
    warten(500);
}

void TfrmPinRelais::btnSelbsttestRelaisClick()
{
    // The window stays operable during the waits, so the button can be pressed again in mid-run; a
    // second run would mix its commands with the first.
    if (m_laeuft)
        return;
    SchaltLauf lauf("PinRelais");
    m_laeuft = true;
    m_gestoppt = false;
    RoehrenDaten &r = roehre();
    // Held as a reference, so that the continuity and heater checks below see values that arrive
    // during the waits.
    const VerbindungsZustand &v = verbindung();
    // 1.
    const double heizspannung = r.uh;
    SelbsttestAbbruch = false;
    for (int pin = 1; pin <= kPins; ++pin)
        for (const PinSchiene &s : PinSchienen()) {
            grdRelaisAutotest->setCell(s.spalte, pin, QString());
            grdRelaisAutotest->setCellColor(s.spalte, pin, Qt::white);
        }
    memSelbsttest->clear();
    AbbruchSetzen(0);
    auto durchgang = [&v] { return v.durchgangsbyte != 0; };
    const QString pruefer = Meldungstext(832);
    const QString fehlerTeil = QStringLiteral("/ ") + Meldungstext(837) + QStringLiteral("1/A/G2");

    // 2.-3. The continuity tester itself: anode and G2 joined on pin 1, then the tester off.
    MidiSenden(Protokoll::kDurchgangspruefer, 1);
    // 48 is 16 + 32, two relays on one card at once, which the manual matrix does not allow.
    MidiSenden(Protokoll::kPinRelais1, 48);
    bool ok = warten(150);
    if (ok && !durchgang()) {
        zeile(pruefer + fehlerTeil + Meldungstext(833) + QStringLiteral(" = ") + Meldungstext(836));
        ok = false;
    } else if (ok) {
        zeile(pruefer + QStringLiteral(" ") + Meldungstext(833) + QStringLiteral(" = ") + Meldungstext(835));
        // The relays stay joined and only the tester goes off, so the reading has to drop. If it
        // does not, it is stuck and every later result would be worthless.
        MidiSenden(Protokoll::kDurchgangspruefer, 0);
        ok = warten(150);
        if (ok && durchgang()) {
            zeile(pruefer + fehlerTeil + Meldungstext(834) + QStringLiteral(" = ") + Meldungstext(836));
            ok = false;
        } else if (ok) {
            zeile(pruefer + QStringLiteral(" ") + Meldungstext(834) + QStringLiteral(" = ") + Meldungstext(835));
        }
    }
    // Reached after a failed tester check as well as after a stopped wait. Heater voltage and
    // soft-start flag are still untouched here, so there is nothing to restore; without clearing
    // m_laeuft the button would stay dead.
    if (!ok) {
        MidiSenden(Protokoll::kAllesAus, 0);
        m_laeuft = false;
        return;
    }

    // 4. Every pin's relays to G1, ground, G3, G2 and the anode.
    MidiSenden(Protokoll::kDurchgangspruefer, 1);
    // Esc is tested per pin, a stop per check. After Esc the remaining checks of the pin still
    // run, but PinRelaisPruefen then leaves out the release half of a check whose first half
    // passed.
    for (int pin = 1; pin <= kPins && !SelbsttestAbbruch && !m_gestoppt; ++pin)
        for (const RelaisPruefung &p : PinRelaisPruefungen()) {
            if (m_gestoppt)
                break;
            if (p.g3Ein)
                MidiSenden(Protokoll::kRelaisG3, 1);
            // The return value is not needed, since the verdict is already in the grid and the
            // log. One bad relay does not end the run.
            PinRelaisPruefen(pin, p.schiene, p.andere, p.erwartet);
            if (p.g3Ein && !m_gestoppt)
                MidiSenden(Protokoll::kRelaisG3, 0);
        }

    // 5.-7. The heater relays need the heater at 5 V; not after a stop.
    if (!SelbsttestAbbruch && !m_gestoppt) {
        // The loader takes no arguments, so the tube is passed through the batch fields: batch
        // mode on, name set, load, then both put back. stapelRoehre refers to the shared field
        // itself, which is why the old name is copied first.
        const unsigned char stapel = r.stapelLauf;
        QString &stapelRoehre = pruefung().stapel.edtStapel_NextTubeData;
        const QString gemerkt = stapelRoehre;
        r.stapelLauf = 1;
        stapelRoehre = QStringLiteral("EF80");
        if (PruefUmgebung *h = hauptUmgebung())
            h->roehreLaden();
        r.stapelLauf = stapel;
        stapelRoehre = gemerkt;
        PageControl1->setCurrentWidget(tabAutomatisch);
        heizungEin();
        if (!m_gestoppt) {
            // 5 V were requested. A reported 4.8 lets the heater relays be tested; 2.1 skips them
            // all and writes a message instead.
            if (v.uh >= 3.0) {
                for (int pin = 1; pin <= kPins && !SelbsttestAbbruch && !m_gestoppt; ++pin) {
                    // Needed for each pin, because the check before it ended with kAllesAus and
                    // took the heater down too. A passing pin thus waits 500 + 150 + 150 = 800 ms,
                    // about 8 s for all ten.
                    heizungEin();
                    if (!m_gestoppt)
                        PinRelaisPruefen(pin, kHeizungsPruefung.schiene, kHeizungsPruefung.andere, kHeizungsPruefung.erwartet);
                }
            } else {
                heizungEin();
                zeile(Meldungstext(840));
            }
        }
    }

    // 8. Everything off, the nominal heater voltage back. A stop by an abort names its reason.
    if (m_gestoppt && Abgebrochen())
        zeile(AbbruchGrundText(Abbruchcode()));
    zeile(Meldungstext(387));
    // Esc and stops arrive here too, since the loops above fall through instead of returning.
    // heizungEin left the flag at 1 and the voltage at 5.0; a tube set to 6.3 V gets its 6.3 back.
    schaltung().softstartUnterdrueckt = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
    r.uh = heizspannung;
    m_laeuft = false;
}

namespace {
// Esc and Ctrl+S (character 19) go to the window's own key handlers.
bool eigeneTaste(TfrmPinRelais *f, const QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        f->FormKeyDown(e->key());
        return true; // Esc stops the self test; it does not close the window
    }
    // Some keyboards or platforms deliver no control character as text, so the key with Ctrl held
    // is accepted as well.
    if (e->text() == QString(QChar(19)) || (e->key() == Qt::Key_S && (e->modifiers() & Qt::ControlModifier))) {
        f->FormKeyPress(QChar(19));
        return true;
    }
    return false;
}
} // namespace

// Asked before the base class, because QDialog answers Esc by rejecting, which would close the
// window in the middle of a test.
void TfrmPinRelais::keyPressEvent(QKeyEvent *e)
{
    if (!eigeneTaste(this, e))
        QDialog::keyPressEvent(e);
}

// Sees a key before the focused control does. Returning true swallows it, so an edit or the log
// cannot use up Esc or Ctrl+S first.
bool TfrmPinRelais::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && eigeneTaste(this, static_cast<QKeyEvent *>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

// Only raises the flag, which the self test polls. With no test running it has no effect, as the
// next run clears it at the start.
void TfrmPinRelais::FormKeyDown(int taste)
{
    if (taste == Qt::Key_Escape)
        SelbsttestAbbruch = true;
}

void TfrmPinRelais::FormKeyPress(QChar zeichen)
{
    if (zeichen == QChar(19))
        grpTestkarte->show();
}

void TfrmPinRelais::btnWertSendenClick()
{
    int karte = 0, wert = 0;
    // Checks both texts and fills the two numbers on the way. An empty message means they are
    // usable; otherwise nothing is sent.
    const QString fehler = TestkarteFehler(edtKarte->text(), edtWert->text(), karte, wert);
    if (!fehler.isEmpty()) {
        Prompt::zeigen(fehler);
        return;
    }
    MidiSenden(karte, wert);
}

void TfrmPinRelais::btnNullClick()
{
    int karte = 0, wert = 0;
    // "0" is passed in place of the value edit, so an unusable text there does not keep the card
    // from being cleared.
    const QString fehler = TestkarteFehler(edtKarte->text(), QStringLiteral("0"), karte, wert);
    if (!fehler.isEmpty()) {
        Prompt::zeigen(fehler);
        return;
    }
    MidiSenden(karte, 0);
}

// Steps through the six relay bits, 1, 2, 4, 8, 16 and 32, sending each to all ten cards and
// holding it for 250 ms, about 1.5 s in total. A stop takes effect between two bits. Esc does not
// end this run, because it sets only the self test's flag.
void TfrmPinRelais::btnDurchschaltenClick()
{
    SchaltLauf lauf("PinRelais");
    m_gestoppt = false;
    for (int bit = 0; bit < 6 && !m_gestoppt; ++bit) {
        for (int pin = 1; pin <= kPins; ++pin)
            MidiSenden(pin, 1 << bit);
        warten(250);
    }
    MidiSenden(Protokoll::kAllesAus, 0);
}

void TfrmPinRelais::FormClose()
{
    MidiSenden(Protokoll::kAllesAus, 0);
}

void TfrmPinRelais::done(int r)
{
    // The flag is cleared before anything else: a test still waiting further up the call stack
    // sees it in warten() and stops. It also keeps a second done() from running FormClose again.
    if (m_aktiviert) {
        m_aktiviert = false;
        FormClose();
    }
    QDialog::done(r);
}
