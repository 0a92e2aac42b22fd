/*
 * Runs the retry dialog for a lost link and mirrors the link state on the main window. The
 * constructor installs a hook in the link; when a command times out, the hook calls Zeigen(),
 * which blocks in exec() while showEvent() starts the retry timer. Each tick cycles the port and
 * either closes the dialog or leaves it open for the next try. Every way of closing passes through
 * done(), which stops the timer. Ticks pump events, so the operator can close the dialog in the
 * middle of one, and the code checks for that after each pause.
 */
#include "tester/main/TfrmValdrixTimeOutDialog.h"
#include "tester/core/laufabbruch.h"

#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/seriellport.h"
#include "platform/uhr.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/portsuche.h"
#include "tester/core/verbindung.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Holds the dialog constructed last, whether it is showing or not. It returns a reference to the
// pointer so that constructor and destructor can assign to it.
TfrmValdrixTimeOutDialog *&offenerDialog()
{
    static TfrmValdrixTimeOutDialog *d = nullptr;
    return d;
}

// Stores the COM state first and then repaints, because VerbindungsAnzeigeZeigen() reads the
// stored state.
void ledCom(bool an)
{
    ComLedSetzen(an);
    VerbindungsAnzeigeZeigen();
}

// Of the abort codes, only an inactive interface and a write error count as a failed link; these
// are the ones that lead to test mode after a fruitless try.
bool verbindungGescheitert()
{
    const int code = Abbruchcode();
    return code == Abbruch::kSchnittstelleInaktiv || code == Abbruch::kSchreibfehler;
}

} // namespace

void VerbindungsAnzeigeZeigen()
{
    const VerbindungsZustand &v = verbindung();
    // The main window, its LED and its banner are each checked, so a call before any of them
    // exists does nothing for that part.
    if (TfrmHaupt *h = frmHaupt()) {
        if (h->ledCOM)
            h->ledCOM->setActive(v.ledCOM);
        if (h->VrScrollText1) {
            h->VrScrollText1->setVisible(v.bannerSichtbar);
            h->VrScrollText1->setActive(v.bannerSichtbar);
        }
    }
}

TfrmValdrixTimeOutDialog::TfrmValdrixTimeOutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixTimeOutDialog"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);
    setPalette(pal);

    auto *spalte = new QVBoxLayout(this);
    const char *texte[][2] = {
        {"Label1", "Timeout - Daten senden, Gerät antwortet nicht ."},
        {"Label2", "Mögliche Ursachen:"},
        {"Label3", "- Hardware ist nicht eingeschaltet oder nicht angeschlossen"},
        {"Label4", "- Schnittstelle hängt (evtl. USB-Kabel kurz abziehen)"},
        {"Label5", "- Reset Prozessor"},
    };
    for (const auto &t : texte) {
        auto *l = new QLabel(QString::fromUtf8(t[1]), this);
        l->setObjectName(QString::fromLatin1(t[0]));
        spalte->addWidget(l);
    }
    auto *reihe = new QHBoxLayout;
    btnTestmodus = new QPushButton(QStringLiteral("in Testmodus gehen"), this);
    btnTestmodus->setObjectName(QStringLiteral("btnTestmodus"));
    btnNochmalProbieren = new QPushButton(QStringLiteral("nochmal probieren"), this);
    btnNochmalProbieren->setObjectName(QStringLiteral("btnNochmalProbieren"));
    // Hidden explicitly, since Qt would otherwise show a child widget together with its dialog.
    btnNochmalProbieren->hide();
    btnSchnittstelle = new QPushButton(QStringLiteral("Schnittstelle"), this);
    btnSchnittstelle->setObjectName(QStringLiteral("btnSchnittstelle"));
    btnSchnittstelle->hide();
    reihe->addWidget(btnTestmodus);
    reihe->addWidget(btnNochmalProbieren);
    reihe->addWidget(btnSchnittstelle);
    spalte->addLayout(reihe);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    spalte->addWidget(StatusBar1);
    spalte->setSizeConstraint(QLayout::SetFixedSize); // sized to its contents

    tmrTryAgain = new QTimer(this);
    tmrTryAgain->setObjectName(QStringLiteral("tmrTryAgain"));
    tmrTryAgain->setInterval(kIntervallMs);

    connect(btnTestmodus, &QPushButton::clicked, this, &TfrmValdrixTimeOutDialog::btnTestmodusClick);
    connect(tmrTryAgain, &QTimer::timeout, this, &TfrmValdrixTimeOutDialog::tmrTryAgainTimer);

    // The link shows this dialog when a command fails; the main window shows its state.
    offenerDialog() = this;
    // The hook captures nothing and looks the dialog up at each call, so it stays valid, and does
    // nothing, after the dialog is destroyed.
    verbindungsHooks().zeitueberschreitung = [] {
        if (TfrmValdrixTimeOutDialog *d = offenerDialog())
            d->Zeigen();
    };
    // Set only when nobody has installed a display hook yet, unlike the timeout hook above, which
    // is always replaced.
    if (!verbindungsHooks().anzeigeGeaendert)
        verbindungsHooks().anzeigeGeaendert = [] { VerbindungsAnzeigeZeigen(); };
    FormCreate();
}

TfrmValdrixTimeOutDialog::~TfrmValdrixTimeOutDialog()
{
    // A newer dialog may have taken the slot; its entry must then stay.
    if (offenerDialog() == this)
        offenerDialog() = nullptr;
}

void TfrmValdrixTimeOutDialog::FormCreate()
{
    FensterKonvention(this, QStringLiteral("TimeOutDialog"), Beschriftung::Unveraendert);
}

void TfrmValdrixTimeOutDialog::Zeigen()
{
    // The link can report another timeout while exec() is still running its event loop; without
    // this return the dialog would be entered a second time.
    if (tmrTryAgain->isActive() || isVisible())
        return;
    if (QWidget *h = frmHaupt(); h && !parentWidget()) {
        // Centred on its owner.
        adjustSize();
        // adjustSize() has to run first, so that rect() has its final size. With the owner's
        // centre at (500, 400) and a dialog of 300 by 200, rect().center() is (149, 99) and the
        // dialog moves to (351, 301).
        move(h->geometry().center() - rect().center());
    }
    exec();
}

void TfrmValdrixTimeOutDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmValdrixTimeOutDialog::FormActivate()
{
    // The start below never uses less than 1 ms: a converted interval of 0.3 rounds to 0, and a
    // zero interval would fire on every pass of the event loop.
    setWindowTitle(bibliothek().produktname + Meldungstext(455));
    // The interval follows the program clock, which tests run faster.
    tmrTryAgain->start(std::max(1, static_cast<int>(std::lround(Uhr::echteMs(kIntervallMs)))));
}

void TfrmValdrixTimeOutDialog::done(int r)
{
    // The timer stops before the base class hides the dialog and ends exec().
    FormClose();
    QDialog::done(r);
}

void TfrmValdrixTimeOutDialog::FormClose()
{
    tmrTryAgain->stop();
    StatusBar1->clearMessage();
}

void TfrmValdrixTimeOutDialog::btnTestmodusClick()
{
    TestmodusSetzen(true);
    BannerSetzen(true);
    VerbindungsAnzeigeZeigen();
    close();
}

void TfrmValdrixTimeOutDialog::tmrTryAgainTimer()
{
    // The waits below pump events; a tick that comes due meanwhile is skipped.
    if (m_imTakt || !isVisible())
        return;
    // The local object below clears the flag on every return path, so an early return cannot block
    // later ticks.
    m_imTakt = true;
    struct Ende {
        bool &flag;
        ~Ende() { flag = false; }
    } ende{m_imTakt};

    // Events run inside the tick. When the operator closes the dialog meanwhile, the
    // port cycle under way still completes, but the status bar and the link state are
    // left as the operator's choice made them.
    auto offen = [this] {
        QCoreApplication::processEvents();
        return isVisible();
    };
    auto status = [this](const QString &text) {
        if (isVisible())
            StatusBar1->showMessage(text);
    };
    if (!offen())
        return;
    if (Abbruchcode() == Abbruch::kNeustartProzessor) {
        close();
        return;
    }
    SeriellerPort &port = verbindungsPort();
    // With step 0 the port is not cycled; the tick then only looks whether it is open.
    if (schnittstelle().portSchritt != 0) {
        status(QStringLiteral("...try again: Close port"));
        port.schliessen();
        PortMeldung(QStringLiteral("close RS232"));
        ledCom(false);
        QCoreApplication::processEvents();
        WartenMs(100);
        status(QStringLiteral("...try again: Open port"));
        port.oeffnen();
        PortMeldung(QStringLiteral("open RS232"));
        ledCom(true);
        if (!offen()) {
            // The LED was switched on before the result of opening was known; here it gets the
            // port's real state.
            ledCom(port.aktiv());
            return;
        }
    }
    if (port.aktiv()) {
        ledCom(true);
        if (!offen())
            return;
        // After a failed link test mode ends and the tester, which may have kept whatever
        // it was switched to, is switched all off.
        VerbindungWiederhergestellt();
        close();
        return;
    }
    // Still no port: the dialog stays open and the next tick tries again, in test mode meanwhile
    // if the link had failed.
    ledCom(false);
    if (verbindungGescheitert()) {
        TestmodusSetzen(true);
        BannerSetzen(true);
        VerbindungsAnzeigeZeigen();
    }
}
