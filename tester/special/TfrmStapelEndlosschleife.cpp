/*
 * Prompts for the next tube and can notice the tube change without a key press. Showing the window
 * runs FormActivate, which resets the result, settles whether detection is possible and, if so,
 * wires the filament and starts the timer. The ticks keep their progress in the shared
 * erkennungsZaehler and end through btnWeiterClick, the same path as the button. Accepting and
 * rejecting both pass through done(), so FormClose releases the relays before the dialog returns.
 * m_aktiviert brackets this: set on activation, cleared on close, and checked between the relay
 * steps.
 */
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/ton.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One counter carries both phases: values below 5 count the removal, 5 means the socket is empty,
// and 6 to 16 count the new tube.
constexpr int kEntnommen = 5;   // ticks without a filament: the old tube is out
constexpr int kEingesetzt = 15; // above this, 11 ticks with a filament: a new tube is in

// The tube-data grid's cell of socket pin p (1..10) of a system (1..3).
QString pinZelle(int system, int pin)
{
    // Pins 1 to 10 stand in grid rows 4 to 13. Without a main environment the cell reads as empty,
    // which the callers take as an unused pin.
    PruefUmgebung *u = hauptUmgebung();
    return u ? messmodell().roehrenDaten().cell(system, pin + 3) : QString();
}

} // namespace

TfrmStapelEndlosschleife::TfrmStapelEndlosschleife(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmStapelEndlosschleife::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmStapelEndlosschleife"));
    setWindowTitle(QStringLiteral("Stapelverarbeitung - Endlosschleife"));
    // The result starts as 0, so a window that ends by any way other than btnWeiterClick reads as
    // "stop the batch".
    setProperty("tag", 0);
    auto *l = new QVBoxLayout(this);
    auto label = [this](const QString &text, const char *name = nullptr) {
        auto *lab = new QLabel(text, this);
        if (name)
            lab->setObjectName(QString::fromLatin1(name));
        return lab;
    };
    auto *titel = label(QStringLiteral("bitte nächste Röhre einsetzen"), "Label1");
    QFont f = titel->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titel->setFont(f);
    l->addWidget(titel);
    // Adds a caption with an empty value label beside it. The label goes back through the pointer
    // reference, so the member can be filled at each activation.
    auto zeile = [&](const QString &text, const char *name, QLabel *&wert, const char *wertName) {
        auto *h = new QHBoxLayout;
        h->addWidget(label(text, name));
        wert = label(QString(), wertName);
        h->addWidget(wert, 1);
        l->addLayout(h);
    };
    zeile(QStringLiteral("Röhrensockel:"), "Label2", labRoehrensockel, "labRoehrensockel");
    zeile(QStringLiteral("Autoerkennung:"), "Label3", labStapelAutoErkennung, "labStapelAutoErkennung");
    labVorsicht = label(QStringLiteral("Vorsicht hohe Spannungen: Autoerkennung nur nutzen wenn  keine spannungsführenden "
                                       "Teile  berührt werden können!"),
                        "labVorsicht");
    labVorsicht->setWordWrap(true);
    labVorsicht->setStyleSheet(QStringLiteral("color: red"));
    l->addWidget(labVorsicht);
    labVorsichtHeiss = label(QStringLiteral("Vorsicht - Röhre ist heiß!"), "labVorsichtHeiss");
    labVorsichtHeiss->setStyleSheet(QStringLiteral("color: red"));
    l->addWidget(labVorsichtHeiss);
    auto *knoepfe = new QHBoxLayout;
    btnAbbrechen = new QPushButton(QStringLiteral("&abbrechen <ESC>"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnWeiter = new QPushButton(QStringLiteral("Start &nächste Röhre"), this);
    btnWeiter->setObjectName(QStringLiteral("btnWeiter"));
    // With autoDefault on, Return would press one of the buttons in a QDialog. Off, a stray Return
    // neither starts the next tube nor ends the batch.
    btnAbbrechen->setAutoDefault(false);
    btnWeiter->setAutoDefault(false);
    knoepfe->addWidget(btnAbbrechen);
    knoepfe->addStretch();
    knoepfe->addWidget(btnWeiter);
    l->addLayout(knoepfe);
    labStatusBar = label(QString(), "labStatusBar");
    labStatusBar->setFrameShape(QFrame::StyledPanel);
    l->addWidget(labStatusBar);

    tmrRoehreErkennen = new ProgrammTakt(200, this);
    tmrRoehreErkennen->setObjectName(QStringLiteral("tmrRoehreErkennen"));
    connect(tmrRoehreErkennen, &ProgrammTakt::timeout, this, &TfrmStapelEndlosschleife::tmrRoehreErkennenTimer);
    connect(btnWeiter, &QPushButton::clicked, this, &TfrmStapelEndlosschleife::btnWeiterClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmStapelEndlosschleife::btnAbbrechenClick);

    resize(520, 260);
    FensterKonvention(this, QStringLiteral("StapelEndlosschleife"), Beschriftung::Direkt);
}

void TfrmStapelEndlosschleife::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmStapelEndlosschleife::FormActivate()
{
    // Once per showing: a second activation (the operator came back from another program)
    // must not switch the relays again nor restart the detection.
    if (m_aktiviert)
        return;
    // Set before the first relay command, because the waits below can let another activation or
    // the close come in between.
    m_aktiviert = true;
    const StapelEinstellungen &s = pruefung().stapel;
    SpezialZustand &z = spezialZustand();
    if (s.chkFensterEndlosschleifeInVordergrund) {
        raise();
        activateWindow();
    }
    // The same window can be shown again for each tube, so the result and the tick counter of the
    // last showing must not carry over.
    setProperty("tag", 0);
    z.erkennungsZaehler = 0;
    labStatusBar->clear();
    labVorsichtHeiss->show();
    if (s.chkStapelBeep)
        Ton::piepen(200, 500);
    if (!s.edtStapel_SoundFile.isEmpty())
        Ton::abspielen(s.edtStapel_SoundFile);

    // Automatic detection: the socket allows it, no system uses socket pin 10 (the
    // continuity tester's pins), unless the socket is "Dekal B10C"; and the job wants it.
    const RoehrenDaten &r = roehre();
    // The order of these tests decides: the socket's own flag first, then a used pin 10 clears it,
    // then the named socket sets it again. The job's option comes last, so switching detection off
    // wins over everything before it.
    z.stapelAutoErkennung = r.sockelBatchAutostart;
    for (int system = 1; system <= 3; ++system)
        if (!pinZelle(system, 10).isEmpty())
            z.stapelAutoErkennung = 0;
    labRoehrensockel->setText(r.sockelname);
    if (r.sockelname == QLatin1String("Dekal B10C"))
        z.stapelAutoErkennung = 1;
    if (!s.chkStapelAutoErkennung)
        z.stapelAutoErkennung = 0;

    // Without detection no relay is switched and the timer stays still; the prompt then waits for
    // a button or a key.
    if (z.stapelAutoErkennung != 1) {
        labVorsicht->hide();
        labStapelAutoErkennung->setText(Meldungstext(645));
        return;
    }
    labVorsicht->show();
    labStapelAutoErkennung->setText(Meldungstext(644));
    // The filament pins are looked up in system 1 below. All relays go off first, so that no
    // connection of the last measurement lies parallel to the filament.
    roehre().aktuellesSystem = 1;
    MidiSenden(Protokoll::kAllesAus, 0);
    // The filament between the G2 and the anode rail, as the heater continuity test wires it.
    for (int pin = 1; pin <= 10; ++pin) {
        // With F1 on pin 4 and F2 on pin 5, this sends (4, 16) and (5, 32), each followed by the
        // relay delay. Pins with another entry are skipped without waiting.
        const QString zelle = pinZelle(1, pin);
        int schiene = 0;
        if (zelle == QLatin1String("F1"))
            schiene = 16;
        else if (zelle == QLatin1String("F2"))
            schiene = 32;
        if (schiene == 0)
            continue;
        MidiSenden(pin, schiene);
        WartenMs(geraet().delayRelais);
        // Closed meanwhile (Esc): the close has switched everything off; nothing more.
        if (!m_aktiviert)
            return;
    }
    // The tester is switched on only after both filament ends are connected, and the ticks begin
    // after that. A tick during the wiring could take the unfinished circuit for a removed tube.
    MidiSenden(Protokoll::kDurchgangspruefer, 1);
    tmrRoehreErkennen->start();
}

void TfrmStapelEndlosschleife::tmrRoehreErkennenTimer()
{
    // A reference into the shared state: the count must survive from tick to tick, and
    // FormActivate resets it.
    int &n = spezialZustand().erkennungsZaehler;
    const int b = verbindung().durchgangsbyte;
    // The empty readings must follow each other: four zeros and then a contact put the count back
    // to 0. This keeps a tube that is only being wiggled from passing as removed.
    if (n < kEntnommen)
        n = b == 0 ? n + 1 : 0;
    if (n == kEntnommen) {
        labStatusBar->setText(Meldungstext(646));
        labVorsichtHeiss->hide();
    }
    if (n < kEntnommen)
        return;
    // A lost contact falls back to 5, not to 0, since the old tube is already known to be out. The
    // tick that first reaches 5 also passes here and stays at 5. From there 11 readings of 1 in a
    // row, about 2.2 s, bring the count to 16 and past the limit.
    n = b == 1 ? n + 1 : kEntnommen;
    if (n <= kEingesetzt)
        return;
    // Stopped before the sounds and the accept, so that no further tick can end the prompt a
    // second time.
    tmrRoehreErkennen->stop();
    labStatusBar->setText(Meldungstext(647));
    if (pruefung().stapel.chkStapelBeep) {
        Ton::piepen(200, 250);
        Ton::piepen(200, 250);
    }
    if (!pruefung().stapel.edtStapel_SoundFile2.isEmpty())
        Ton::abspielen(pruefung().stapel.edtStapel_SoundFile2);
    btnWeiterClick();
}

void TfrmStapelEndlosschleife::btnWeiterClick()
{
    // The next tube is cold: its warm-up wait is that of a first measurement again.
    pruefung().stapelFolgemessung = 0;
    // The tag must be set before accept(), which runs the whole close; whoever reads the result
    // afterwards finds it valid.
    setProperty("tag", 1);
    accept();
}

void TfrmStapelEndlosschleife::btnAbbrechenClick()
{
    setProperty("tag", 0);
    reject();
}

bool TfrmStapelEndlosschleife::FormKeyDown(int taste)
{
    if (taste != Qt::Key_Escape)
        return false;
    // The abort reason is set before the dialog is rejected, so it already stands when the code
    // that opened the prompt goes on.
    AbbruchSetzen(Abbruch::kBediener);
    btnAbbrechenClick();
    return true;
}

void TfrmStapelEndlosschleife::keyPressEvent(QKeyEvent *e)
{
    // Handled ahead of QDialog, whose own Escape handling would reject the dialog without setting
    // the abort reason.
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmStapelEndlosschleife::done(int ergebnis)
{
    // The hardware is switched off before the base class hides the dialog and hands back the
    // result.
    FormClose();
    QDialog::done(ergebnis);
}

void TfrmStapelEndlosschleife::FormClose()
{
    if (!m_aktiviert)
        return;
    // Cleared first: an activation still waiting in its wiring loop sees this on return and sends
    // no more relay commands. It also makes a second close do nothing.
    m_aktiviert = false;
    tmrRoehreErkennen->stop();
    // Everything off, the continuity tester included.
    MidiSenden(Protokoll::kAllesAus, 0);
    // Gives the relays time to drop before the next step of the batch switches them again.
    WartenMs(geraet().delayRelais);
}
