/*
 * Builds and drives the dialog shared by both power testers, while the switching itself stays in
 * the run object. Roles come from the tube data of a chosen system or from typing into the pin
 * grid; both ways set the ten radio groups through actgrdPinbezeichnungNachGrpBoxExecute(). Each
 * newly checked item is reported to the run, which reads the items back through a callback. Status
 * text and the button lock return as signals. Activation and closing are paired by m_aktiviert,
 * and closing stops the run.
 */
#include "tester/special/leistungstesterfenster.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/messmodell.h"
#include "tester/special/leistungstester.h"
#include "tester/special/leistungstesterlauf.h"
#include "tester/special/spezialhilfen.h"
#include "tester/special/fensterteile.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Leistungstester;

namespace {

// Rows of the tube-data grid: the system kind and the roles of pins 1 to 10.
constexpr int kZeileArt = 1, kZeilePin1 = 4;

// The tints instrumenteBeschriften() applies: yellow for farbe 1, grey for every other value
// except 0.
const QColor kGelb(254, 252, 216);
const QColor kGrau(128, 128, 128);

} // namespace

LeistungstesterFenster::LeistungstesterFenster(bool zweiter, const char *trace, LeistungstesterLauf *lauf, QWidget *parent)
    : QDialog(parent), m_lauf(lauf), m_zweiter(zweiter)
{
    // The run becomes a child of the window and is deleted with it, so lauf must be a valid heap
    // object that nobody else deletes.
    m_lauf->setParent(this);
    // Both timers still belong to the run, which starts and stops them; the window keeps the
    // pointers and uses Timer1 for the blinking.
    Timer1 = m_lauf->Timer1;
    Timer2 = m_lauf->Timer2;
    connect(Timer1, &ProgrammTakt::timeout, this, &LeistungstesterFenster::Timer1Timer);
    // The callback reads the radio groups, which are null until grundBauen() has run, so the run
    // may ask for an item only after that.
    m_lauf->punktWahlSetzen([this](int pin) { return punkt(pin); });
    connect(m_lauf, &LeistungstesterLauf::status, this, &LeistungstesterFenster::statusZeigen);
    connect(m_lauf, &LeistungstesterLauf::systemKnoepfeGesperrt, this, &LeistungstesterFenster::systemKnoepfeSperren);
    // trace is captured as a bare pointer, so its text must stay valid until the build has run.
    FensterAufbauen(this, [this, trace] { grundBauen(trace); });
}

void LeistungstesterFenster::grundBauen(const char *trace)
{
    const bool zweiter = m_zweiter;
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    auto *daten = Benannt(new QGroupBox(QStringLiteral("Daten übernehmen von:"), this), "grpDaten");
    auto *dl = new QHBoxLayout(daten);
    btnSystemA = SystemKnopf(daten, 1);
    btnSystemB = SystemKnopf(daten, 2);
    btnSystemC = SystemKnopf(daten, 3);
    for (QPushButton *b : {btnSystemA, btnSystemB, btnSystemC})
        dl->addWidget(b);
    dl->addWidget(BenanntesLabel(daten, "labSystemartTitel", "Systemart:"));
    labSystemart = BenanntesLabel(daten, "labSystemart", "-");
    dl->addWidget(labSystemart);
    oben->addWidget(daten);
    labRName = BenanntesLabel(this, "labRName", "");
    labRName->setStyleSheet(QStringLiteral("color: red;"));
    oben->addWidget(labRName);
    labStatus = BenanntesLabel(this, "labStatus", "Spannungen aus");
    oben->addWidget(labStatus);
    haupt->addLayout(oben);

    haupt->addWidget(BenanntesLabel(this, "labStiftbelegung", "Stiftbelegung:"));
    grdPinbezeichnungen = Benannt(new GridWidget(this, 10, 1, 0, 0), "grdPinbezeichnungen");
    // The ten pins share the window's width: no scroll bar lies over the one row.
    grdPinbezeichnungen->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdPinbezeichnungen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPinbezeichnungen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPinbezeichnungen->setFixedHeight(grdPinbezeichnungen->rowHeight(0) + 2 * grdPinbezeichnungen->frameWidth());
    // Lets eventFilter() see the key releases that follow an edit of a role.
    grdPinbezeichnungen->installEventFilter(this);
    haupt->addWidget(grdPinbezeichnungen);

    auto *stifte = new QHBoxLayout;
    if (zweiter) {
        auto *beschriftung = new QVBoxLayout;
        beschriftung->addWidget(BenanntesLabel(this, "labElektrode", "E l e k t r o d e"));
        beschriftung->addWidget(BenanntesLabel(this, "labAn", "a n :"));
        stifte->addLayout(beschriftung);
    } else {
        stifte->addWidget(BenanntesLabel(this, "labElektrodeAn", "Elektrode an:"));
    }
    // The position in this list becomes the button id, so the order must match the numbers
    // PunktAusRolle() returns and PinSchaltungFuer() expects. "aus" is id 1 for tester 2 but 2 for
    // tester 1.
    const QStringList punkte = zweiter ? QStringList{QStringLiteral("+"), QStringLiteral("aus"), QStringLiteral("0"), QStringLiteral("Heiz.")}
                                       : QStringList{QStringLiteral("+sonst."), QStringLiteral("+G1"), QStringLiteral("aus"),
                                                     QStringLiteral("0"), QStringLiteral("Heiz.")};
    for (int i = 0; i < 10; ++i) {
        auto *g = new QGroupBox(QString::number(i + 1), this);
        g->setObjectName(QStringLiteral("grpStift%1").arg(i + 1));
        g->setProperty("vclKlasse", QStringLiteral("TRadioGroup"));
        auto *gl = new QVBoxLayout(g);
        stiftGruppe[i] = new QButtonGroup(g);
        for (int p = 0; p < punkte.size(); ++p) {
            auto *r = new QRadioButton(punkte[p], g);
            stiftGruppe[i]->addButton(r, p);
            gl->addWidget(r);
        }
        // Done before the connect below, so this preset does not reach grpStiftClick(). Tester 1
        // starts with no item checked, and punkt() gives -1 until the roles are transferred.
        if (zweiter)
            stiftGruppe[i]->button(1)->setChecked(true);
        // A change of item toggles two buttons, the old one off and the new one on. Acting only on
        // "on" keeps it to one switching per change.
        connect(stiftGruppe[i], &QButtonGroup::idToggled, this, [this, i](int, bool an) {
            if (an)
                grpStiftClick(i + 1);
        });
        grpStift[i] = g;
        stifte->addWidget(g);
    }
    // The ten pins scroll sideways where the screen is narrower than they are.
    haupt->addWidget(Rollbar(stifte, this, Qt::Horizontal));

    // Left empty here; the derived window fills it with its own controls, which then sit between
    // the pins and the bottom row.
    mitte = new QVBoxLayout;
    haupt->addLayout(mitte);

    auto *unten = new QHBoxLayout;
    memZulaessig = Benannt(new QPlainTextEdit(this), "memZulaessig");
    memZulaessig->setReadOnly(true);
    QStringList zulaessig = {QStringLiteral("folgende Pinbelegungen sind zulässig:"), QStringLiteral("F1, F2, FM - Heizung"),
                             QStringLiteral("K, S - wird an Masse gelegt"), QStringLiteral("A, G1, G2, G3, G4, G5, "),
                             QStringLiteral("L, St1, St2, A1, A2")};
    if (!zweiter)
        zulaessig << QStringLiteral("- werden an Elektrodenspannung gelegt");
    zulaessig << QStringLiteral("IV - nicht verwendet");
    memZulaessig->setPlainText(zulaessig.join(QLatin1Char('\n')));
    unten->addWidget(memZulaessig, 1);
    auto *knoepfe = new QVBoxLayout;
    btnStart = BenannterKnopf(this, "btnStart", "Start");
    btnStop = BenannterKnopf(this, "btnStop", "Stop");
    btnOK = BenannterKnopf(this, "btnOK", "&OK");
    for (QPushButton *b : {btnStart, btnStop, btnOK})
        knoepfe->addWidget(b);
    unten->addLayout(knoepfe);
    haupt->addLayout(unten);

    connect(btnSystemA, &QPushButton::clicked, this, &LeistungstesterFenster::btnSystemAClick);
    connect(btnSystemB, &QPushButton::clicked, this, &LeistungstesterFenster::btnSystemBClick);
    connect(btnSystemC, &QPushButton::clicked, this, &LeistungstesterFenster::btnSystemCClick);
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    connect(btnOK, &QPushButton::clicked, this, &LeistungstesterFenster::btnOKClick);

    FensterKonvention(this, QString::fromLatin1(trace), Beschriftung::Direkt);
    if (SkalierungAktiv())
        GridSchriftenSkalieren(grdPinbezeichnungen, bibliothek().bildschirmHoehe, 768);
    // The row's height as the scaling left it.
    grdPinbezeichnungen->setFixedHeight(grdPinbezeichnungen->rowHeight(0) + 2 * grdPinbezeichnungen->frameWidth());
}

// pin counts from 1 while the array counts from 0. The index is not checked, so a pin outside 1 to
// 10 reads past the array.
int LeistungstesterFenster::punkt(int pin) const
{
    return stiftGruppe[pin - 1]->checkedId();
}

// An item number the group does not have leaves the choice as it was. A real change toggles the
// button and so reaches the run through grpStiftClick(); setting the item that is already checked
// reports nothing.
void LeistungstesterFenster::punktSetzen(int pin, int p)
{
    if (QAbstractButton *b = stiftGruppe[pin - 1]->button(p))
        b->setChecked(true);
}

bool LeistungstesterFenster::laeuft() const
{
    return m_lauf->laeuft();
}

const Laufwache &LeistungstesterFenster::wache() const
{
    return m_lauf->wache();
}

void LeistungstesterFenster::statusZeigen(const QString &text, const QString &farbe)
{
    labStatus->setText(text);
    labStatus->setStyleSheet(QStringLiteral("color: %1;").arg(farbe));
}

void LeistungstesterFenster::systemKnoepfeSperren(bool gesperrt)
{
    // The radio groups are left enabled, so single pins can still be changed during a run; only
    // the ways that would rewrite all ten at once are locked.
    grdPinbezeichnungen->setEnabled(!gesperrt);
    for (QPushButton *b : {btnSystemA, btnSystemB, btnSystemC})
        b->setEnabled(!gesperrt);
}

void LeistungstesterFenster::instrumenteBeschriften(std::initializer_list<Instrument> liste)
{
    PruefUmgebung *u = HauptUmgebung();
    if (!u)
        return;
    for (const Instrument &i : liste) {
        const QString name = u->instrumentName(i.index);
        // An instrument without a name is passed over and the rest of the list still gets its
        // titles.
        if (name.isEmpty())
            continue;
        u->instrumentTitelSetzen(name, Meldungstext(i.text));
        if (i.farbe != 0)
            u->instrumentFarbeSetzen(name, i.farbe == 1 ? kGelb : kGrau);
    }
}

// ---- Activation and closing -------------------------------------------------------------

void LeistungstesterFenster::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void LeistungstesterFenster::FormActivate()
{
    // The show event can come more than once for an open window. Without this guard a later one
    // would run aktivieren() again and overwrite items chosen by hand.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    if (PruefUmgebung *u = HauptUmgebung())
        u->erweiterteAnzeigeZeigen(false);
    aktivieren();
    labRName->setText(roehre().nameZuLaden);
    // Comes last and brings the radio groups in line with the roles now in the grid, replacing
    // choices left from an earlier opening.
    actgrdPinbezeichnungNachGrpBoxExecute();
}

// accept() and reject() both end in done(), so OK and a cancelled dialog share the same closing
// steps.
void LeistungstesterFenster::done(int r)
{
    DialogBeenden(this, r, m_aktiviert, m_schliesst, [this] { FormClose(); });
}

// Undoes FormActivate() after stopping the run.
void LeistungstesterFenster::FormClose()
{
    // The reason is given before the stop, because laufAnhalten() calls beenden() as well, with
    // Stopp as its reason.
    m_lauf->wache().beenden(Laufwache::Grund::Fenster);
    // Runs even when no test was started, so closing the window sends the all-off command in
    // either case.
    btnStopClick();
    // Cleared so that the next opening goes through FormActivate() in full.
    m_aktiviert = false;
    // FormActivate() hides the extended display regardless of the setting; it comes back only if
    // the setting asks for it.
    if (geraet().erweiterteAnzeige != 0)
        if (PruefUmgebung *u = HauptUmgebung())
            u->erweiterteAnzeigeZeigen(true);
}

void LeistungstesterFenster::btnStartClick()
{
    m_lauf->starten();
}

void LeistungstesterFenster::btnStopClick()
{
    m_lauf->stoppen();
}

void LeistungstesterFenster::btnOKClick()
{
    accept();
}

// ---- System and pins ----------------------------------------------------------------------

void LeistungstesterFenster::systemWaehlen(int s)
{
    // The number is also the column of the system in the tube-data grid: A is 1, B is 2, C is 3.
    m_system = s;
    DatenUebernehmenExecute();
}

void LeistungstesterFenster::btnSystemAClick() { systemWaehlen(1); }
void LeistungstesterFenster::btnSystemBClick() { systemWaehlen(2); }
void LeistungstesterFenster::btnSystemCClick() { systemWaehlen(3); }

void LeistungstesterFenster::DatenUebernehmenExecute()
{
    PruefUmgebung *u = HauptUmgebung();
    // m_system is 0 until a system button has been pressed, and then there is no column to copy
    // from.
    if (!u || m_system < 1)
        return;
    const StringGrid &daten = messmodell().roehrenDaten();
    // cell() takes the column first: for system B and pin 10 it reads column 2, row 4 + 9 = 13,
    // and the text goes to column 9 of the one-row pin grid.
    for (int pin = 0; pin < 10; ++pin)
        grdPinbezeichnungen->setCell(pin, 0, daten.cell(m_system, kZeilePin1 + pin));
    labSystemart->setText(daten.cell(m_system, kZeileArt));
    // Filling the cells causes no key release, so the radio groups have to be brought up to date
    // explicitly.
    actgrdPinbezeichnungNachGrpBoxExecute();
}

// Sets all ten pins anew from the grid, so an item chosen by hand that differs from its role is
// lost. A cell with "G1" checks "+G1" (1) for tester 1 and "+" (0) for tester 2.
void LeistungstesterFenster::actgrdPinbezeichnungNachGrpBoxExecute()
{
    for (int pin = 1; pin <= 10; ++pin)
        punktSetzen(pin, PunktAusRolle(grdPinbezeichnungen->cell(pin - 1, 0), m_zweiter));
}

void LeistungstesterFenster::grdPinbezeichnungenKeyUp()
{
    actgrdPinbezeichnungNachGrpBoxExecute();
}

bool LeistungstesterFenster::eventFilter(QObject *o, QEvent *e)
{
    // Any key release counts, arrow keys included. The event is only observed and goes on to the
    // grid as usual.
    if (o == grdPinbezeichnungen && e->type() == QEvent::KeyRelease)
        grdPinbezeichnungenKeyUp();
    return QDialog::eventFilter(o, e);
}

// Reached by a click and equally by punktSetzen(). With no run on, the run ignores it, and the
// next start reads the item through punkt().
void LeistungstesterFenster::grpStiftClick(int pin)
{
    m_lauf->pinGeaendert(pin);
}

void LeistungstesterFenster::actPinsEinschaltenExecute()
{
    m_lauf->pinsEinschalten();
}

void LeistungstesterFenster::Timer1Timer()
{
    StatusBlinken(labStatus);
}

// The run connects Timer2 to grenzTakt() itself; connecting this method as well would call the
// limit check twice per tick.
void LeistungstesterFenster::Timer2Timer()
{
    m_lauf->grenzTakt();
}
