/*
 * Steps a Dekatron by switching its guides in a fixed order, either once per table row with a
 * cathode current measurement after it, or endlessly by timer as a spinner. Both ways start with
 * beginnen, which clears old stop reasons and applies the voltages, advance with folgeSenden and
 * finish with versorgungenAus. m_wache records whether a run is going and why it ended; stopp is
 * only a request that ende passes on to it. The two ways exclude each other by disabling the
 * other's button. The voltages come from the preset table, which FormActivate fills from the tube
 * data.
 */
#include "tester/special/TfrmValdrixZaehlroehren.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tube-data rows of the preset rows 1..8.
constexpr int kVorgabeZeilen[8] = {25, 23, 24, 26, 27, 28, 30, 32};

// Without the main environment the message is dropped, so callers need no check of their own.
void log(const QString &zeile)
{
    if (PruefUmgebung *h = hauptUmgebung())
        h->meldung(zeile);
}

} // namespace

TfrmValdrixZaehlroehren::TfrmValdrixZaehlroehren(QWidget *parent) : AnzeigeroehrenFenster(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixZaehlroehren::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixZaehlroehren"));
    setWindowTitle(QStringLiteral("Dekatron / E1T"));
    auto *l = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("tabDekatron"));
    auto *e1t = new QWidget;
    e1t->setObjectName(QStringLiteral("tabE1T"));
    PageControl1->addTab(seite, QStringLiteral("Dekatron"));
    PageControl1->addTab(e1t, QStringLiteral("E1T"));
    l->addWidget(PageControl1, 1);

    auto *sl = new QVBoxLayout(seite);
    auto *titel = new QLabel(QStringLiteral("Dekatron"), seite);
    titel->setObjectName(QStringLiteral("labDekatron"));
    QFont f = titel->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titel->setFont(f);
    sl->addWidget(titel);
    // Captions are named so that a language file reaches them.
    auto beschriftung = [seite](const char *name, const QString &text) {
        auto *l = new QLabel(text, seite);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    sl->addWidget(beschriftung("labFassungsbox", QStringLiteral("bitte spezielle Fassungsbox verwenden!")));
    auto *tabellen = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    links->addWidget(beschriftung("labTypisch", QStringLiteral("typische Werte:")));
    // More than a display: vorbereiten reads the three voltages back from rows 1 to 3 of this
    // table, and FormActivate the step count from row 4. The order of the row titles is therefore
    // fixed.
    grdDekatronVorgaben = new GridWidget(seite, 2, 10, 1, 1);
    grdDekatronVorgaben->setObjectName(QStringLiteral("grdDekatronVorgaben"));
    const char *const titelZeilen[10] = {".",          "Ua [V]", "U +guides [V]", "U -guides [V]", "steps",
                                         "Ik_min [mA]", "Ik_max(mA]", "Ub[V]",       "Rv[kOhm]",     "guides"};
    for (int z = 0; z < 10; ++z)
        grdDekatronVorgaben->setCell(0, z, QString::fromLatin1(titelZeilen[z]));
    links->addWidget(grdDekatronVorgaben, 1);
    btnDatenZwischenablage = new QPushButton(QStringLiteral("->Zwischenablage"), seite);
    btnDatenZwischenablage->setObjectName(QStringLiteral("btnDatenZwischenablage"));
    links->addWidget(btnDatenZwischenablage);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(beschriftung("labErgebnisse", QStringLiteral("Messergebnisse:")));
    grdDekatron = new GridWidget(seite, 2, 11, 1, 1);
    grdDekatron->setObjectName(QStringLiteral("grdDekatron"));
    grdDekatron->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDekatron->setCell(0, 0, QStringLiteral("step"));
    grdDekatron->setCell(1, 0, QStringLiteral("Ik[mA]"));
    rechts->addWidget(grdDekatron, 1);
    btnErgebnisseZwischenablage = new QPushButton(QStringLiteral("->Zwischenablage"), seite);
    btnErgebnisseZwischenablage->setObjectName(QStringLiteral("btnErgebnisseZwischenablage"));
    rechts->addWidget(btnErgebnisseZwischenablage);
    tabellen->addLayout(links);
    tabellen->addLayout(rechts);
    sl->addLayout(tabellen, 1);
    auto *knoepfe = new QHBoxLayout;
    btnTest = new QPushButton(QStringLiteral("messen Ik"), seite);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnSpinner = new Netztaste(seite);
    btnSpinner->setObjectName(QStringLiteral("btnSpinner"));
    btnSpinner->setCaption(QStringLiteral("Spinner"));
    knoepfe->addWidget(btnTest);
    knoepfe->addWidget(btnSpinner);
    knoepfe->addStretch();
    sl->addLayout(knoepfe);

    btnOK = new QPushButton(QStringLiteral("be&enden"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Auto-default is switched off for both buttons, so that the Enter key does not close the
    // window or start a measurement by accident.
    btnOK->setAutoDefault(false);
    btnTest->setAutoDefault(false);
    l->addWidget(btnOK, 0, Qt::AlignRight);

    tmrSpinner = new ProgrammTakt(500, this);
    tmrSpinner->setObjectName(QStringLiteral("tmrSpinner"));
    connect(tmrSpinner, &ProgrammTakt::timeout, this, &TfrmValdrixZaehlroehren::tmrSpinnerTimer);
    // The watch is given the timer so that the end of a run stops it too; versorgungenAus relies
    // on no further step arriving during its wait.
    m_wache.takteSetzen({tmrSpinner});
    connect(btnTest, &QPushButton::clicked, this, &TfrmValdrixZaehlroehren::btnTestClick);
    connect(btnSpinner, &QAbstractButton::clicked, this, &TfrmValdrixZaehlroehren::btnSpinnerClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrixZaehlroehren::btnOKClick);
    connect(btnErgebnisseZwischenablage, &QPushButton::clicked, this, &TfrmValdrixZaehlroehren::btnErgebnisseZwischenablageClick);
    connect(btnDatenZwischenablage, &QPushButton::clicked, this, &TfrmValdrixZaehlroehren::btnDatenZwischenablageClick);

    resize(640, 520);
    FensterKonvention(this, QStringLiteral("Zaehlroehren"), Beschriftung::MitTrenner);
}

void TfrmValdrixZaehlroehren::FormActivate()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    PageControl1->setTabVisible(0, true);
    PageControl1->setTabVisible(1, false);
    PageControl1->setCurrentIndex(0);
    const StringGrid &d = messmodell().roehrenDaten();
    // Entry z of the list goes to table row z + 1, below the heading. Entry 3 is the step count;
    // it is rounded to a whole number because the next step compares it as text.
    for (int z = 0; z < 8; ++z) {
        QString t = d.cell(1, kVorgabeZeilen[z]);
        if (z == 3)
            t = ZahlAllgemein(Runden0(TextNachDouble(t)));
        grdDekatronVorgaben->setCell(1, z + 1, t);
    }
    // Only 12 gives twelve steps; any other content, an empty cell included, gives ten. The result
    // table gets one more row for the heading, and btnTestClick takes its number of steps from
    // that row count.
    const int schritte = grdDekatronVorgaben->cell(1, 4) == QLatin1String("12") ? 12 : 10;
    grdDekatron->setRowCount(schritte + 1);
    for (int z = 1; z <= schritte; ++z)
        grdDekatron->setCell(0, z, QString::number(z));
    bool g2 = false, g3 = false;
    // Columns 1 and 3 are searched in rows 4 to 13, one row for each pin from 1 to 10. G3 outranks
    // G2: a tube with both has three guides, with G2 alone two, with neither one.
    for (int s : {1, 3})
        for (int p = 1; p <= 10; ++p) {
            const QString e = d.cell(s, p + 3);
            g3 = g3 || e == QLatin1String("G3");
            g2 = g2 || e == QLatin1String("G2");
        }
    fuehrungen = g3 ? 3 : g2 ? 2 : 1;
    grdDekatronVorgaben->setCell(1, 9, QString::number(fuehrungen));
    // Heater and screen grid current have no meaning in this test, so their meters lose their
    // titles and turn grey, while the anode meter is relabelled for the cathode current.
    for (const char *name : {"vrmHeizstrom", "vrmSchirmgitterstrom"}) {
        h->instrumentTitelSetzen(QString::fromLatin1(name), QString());
        h->instrumentFarbeSetzen(QString::fromLatin1(name), QColor(128, 128, 128));
    }
    h->instrumentTitelSetzen(QStringLiteral("vrmAnodenstrom"), QStringLiteral("Ik"));
    stopp = false;
}

QList<QPair<int, int>> TfrmValdrixZaehlroehren::Fuehrungsfolge(int n, bool spinner)
{
    // Each pair is a command number and 1 for on or 0 for off. With three guides the next one is
    // switched on before the previous one goes off, so the glow always has a guide to move to, and
    // the sequence ends with all of them off.
    if (n >= 3)
        return {{1, 1}, {2, 1}, {1, 0}, {3, 1}, {2, 0}, {3, 0}};
    // The short sequence for one guide is used by the spinner only. A measurement with one guide
    // falls through to the two-guide sequence below.
    if (n <= 1 && spinner)
        return {{1, 1}, {1, 0}};
    return {{1, 1}, {2, 1}, {1, 0}, {2, 0}};
}

void TfrmValdrixZaehlroehren::folgeSenden(bool spinner)
{
    // The pairs are sent strictly in list order, since the overlap of the guides and thus the
    // direction of the glow depend on it.
    for (const auto &b : Fuehrungsfolge(fuehrungen, spinner))
        MidiSenden(b.first, b.second);
}

bool TfrmValdrixZaehlroehren::beginnen()
{
    // Requests and abort codes left from an earlier run are cleared before the watch starts,
    // otherwise the first check would end the new run at once.
    stopp = false;
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmValdrixZaehlroehren");
    {
        Laufwache::Abschnitt abschnitt(m_wache);
        vorbereiten();
    }
    // The start can be stopped while the supplies are being switched. The caller then gets false
    // and has to call versorgungenAus, directly or through spinnerAus, because voltages may
    // already be applied.
    return !ende();
}

void TfrmValdrixZaehlroehren::vorbereiten()
{
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    // Everything goes off first, so that the relays below are set without voltage and no
    // connection of an earlier test remains.
    MidiSenden(Protokoll::kAllesAus, 0);
    r.aktuellesSystem = 1;
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
    // The remembered supply values must match the state after the all-off command, so they are set
    // to 0 along with the increase values.
    s.letzterAnodenwert8 = 0;
    s.letzterG2Wert8 = 0;
    ueberwachung().stromUeberwachung = 0;
    r.hatG1 = 1;
    r.hatG2 = 1;
    // The pin relays are closed before any supply is switched on. Pin 8 carries the positive guide
    // voltage from the G2 card, pin 10 the anode voltage.
    MidiSenden(Protokoll::pinRelais(8), 16);
    log(QStringLiteral("Pin 8 -> G2-card (+guides)"));
    MidiSenden(Protokoll::kPinRelais10, 32);
    log(QStringLiteral("Pin 10 -> A-card (Ua)"));
    // Schalten is given no voltage, only the supply to switch, so the three values have to be
    // stored before the calls. The guide voltages come first and the anode last, so the tube does
    // not get its anode voltage while the guides are still undefined.
    r.ua = TextNachDouble(grdDekatronVorgaben->cell(1, 1));
    r.ug2 = TextNachDouble(grdDekatronVorgaben->cell(1, 2));
    r.ug1 = TextNachDouble(grdDekatronVorgaben->cell(1, 3));
    Schalten(Schaltaktion::G1);
    Schalten(Schaltaktion::G2);
    Schalten(Schaltaktion::Anode);
}

// True when the run must end: the stop request (Esc, "be&enden", "Spinner" off, closing)
// or any reason of the shared rule (abort code, the tester's reports, the link).
bool TfrmValdrixZaehlroehren::ende()
{
    // A request becomes an end reason only while a run is going, so a reason already recorded is
    // not replaced. The check thus changes the state: after it has returned true the watch has
    // ended the run.
    if (stopp && m_wache.laeuft())
        m_wache.beenden(Laufwache::Grund::Stopp);
    return m_wache.pruefen(HauptUmgebung());
}

void TfrmValdrixZaehlroehren::versorgungenAus()
{
    RoehrenDaten &r = roehre();
    // Everything off at once: switching the supplies to 0 first would close their relays
    // again after the end. The timer stopped with the run, so no step comes in the wait.
    MidiSenden(Protokoll::kAllesAus, 0);
    // The stored voltages and the setpoints of the three cards are cleared as well, so that
    // nothing regulates back up to the old values.
    r.ug1 = r.ug2 = r.ua = 0.0;
    SollwertSetzen(Versorgungskarte::kAnode, 0.0);
    SollwertSetzen(Versorgungskarte::kG1, 0.0);
    SollwertSetzen(Versorgungskarte::kG2, 0.0);
    WartenMs(200);
    // The command is repeated after the wait, so that a relay closed in the meantime does not stay
    // closed.
    MidiSenden(Protokoll::kAllesAus, 0);
    ErhoehungswertSetzen(0.0);
    ErhoehungGespeichertSetzen(0);
}

void TfrmValdrixZaehlroehren::btnTestClick()
{
    // A click during a run is ignored, since a second run would share the relays, the watch and
    // the result table with the first.
    if (m_wache.laeuft())
        return;
    btnSpinner->setEnabled(false);
    Laufwache::Abschnitt abschnitt(m_wache);
    // Every wait is followed by the stop check: Esc in the main window, the supervision,
    // the tester's reports and the link end the run as the stop request does.
    const auto warten = [&](int ms) {
        WartenMs(ms);
        return !ende();
    };
    // If the start fails, the wait is skipped and so is the clearing of the table, so the earlier
    // results remain. The second of waiting lets the discharge settle before the first step.
    if (beginnen() && warten(1000)) {
        for (int z = 1; z < grdDekatron->rowCount(); ++z)
            grdDekatron->setCell(1, z, QString());
        for (int i = 1; i < grdDekatron->rowCount(); ++i) {
            QCoreApplication::processEvents();
            if (ende())
                break;
            // The glow is moved before each measurement, so row 1 holds the current after the
            // first step and not that of the starting position.
            folgeSenden(false);
            log(Meldungstext(362));
            if (!warten(1000))
                break;
            log(Meldungstext(931));
            double summe = 0.0;
            bool weiter = true;
            // 32 readings 50 ms apart are averaged over 1.6 s; 0.03125 is 1/32, so a sum of 11.2
            // mA gives 0.35 mA. With the second of waiting before it a row takes at least 2.6 s,
            // ten rows about 26 s.
            for (int k = 0; k < 32 && weiter; ++k) {
                weiter = warten(50);
                summe += verbindung().ia;
            }
            // A row broken off early is not written, because its sum holds fewer than 32 readings
            // and would show too small a current.
            if (!weiter)
                break;
            grdDekatron->setCell(1, i, ZahlAllgemein(Runden2(summe * 0.03125)));
        }
    }
    // This point is reached after a full run, a stop and a failed start alike, so the supplies go
    // off in each case before the spinner can be used again.
    m_wache.beenden(Laufwache::Grund::Fertig);
    versorgungenAus();
    btnSpinner->setEnabled(true);
}

void TfrmValdrixZaehlroehren::btnSpinnerClick()
{
    if (btnSpinner->isChecked()) {
        if (spinnerLaeuft)
            return;
        btnTest->setEnabled(false);
        // Set before the start, so that switching off or closing during beginnen finds a running
        // spinner and can end it.
        spinnerLaeuft = true;
        // The start may end meanwhile ("Spinner" off, closing, an alarm): then the timer
        // never starts.
        if (beginnen())
            tmrSpinner->start();
        else
            spinnerAus();
        return;
    }
    if (!spinnerLaeuft)
        return;
    // The watch is ended before the supplies are switched off, so no timer step can move the
    // guides in between.
    m_wache.beenden(Laufwache::Grund::Stopp);
    spinnerAus();
}

void TfrmValdrixZaehlroehren::spinnerAus()
{
    // Several ways lead here, and more than one can be taken for the same run. The flag lets only
    // the first call switch off, and it is cleared before versorgungenAus because other events may
    // arrive during the wait there.
    tmrSpinner->stop();
    if (!spinnerLaeuft)
        return;
    spinnerLaeuft = false;
    {
        // When the run ended by itself the button is still pressed in. It is released with its
        // signals blocked, so that this does not look like an operation by the user.
        const QSignalBlocker sperre(btnSpinner);
        btnSpinner->setChecked(false);
    }
    versorgungenAus();
    // Measuring is enabled only after the supplies are off, so a new run cannot start during the
    // switch-off wait.
    btnTest->setEnabled(true);
}

void TfrmValdrixZaehlroehren::tmrSpinnerTimer()
{
    // The guide sequence waits for its echoes: a tick due meanwhile is skipped.
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !spinnerLaeuft)
        return;
    // The stop check comes before each sequence, so a request takes effect at the next free tick
    // at the latest. At 500 ms a tick, ten steps take about 5 s.
    if (ende()) {
        spinnerAus();
        return;
    }
    folgeSenden(true);
}

void TfrmValdrixZaehlroehren::btnErgebnisseZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdDekatron));
}

void TfrmValdrixZaehlroehren::btnDatenZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdDekatronVorgaben));
}

void TfrmValdrixZaehlroehren::btnOKClick()
{
    stopp = true;
    close();
}

bool TfrmValdrixZaehlroehren::FormKeyDown(int taste)
{
    if (taste != Qt::Key_Escape)
        return false;
    // Esc only files the request and leaves the window open; the run ends at its next check. True
    // tells the caller that the key has been used.
    stopp = true;
    return true;
}

void TfrmValdrixZaehlroehren::FormClose()
{
    // If closing is not due yet nothing may be changed here, and the shutdown is left to a later
    // call.
    if (!schliessenFaellig())
        return;
    stopp = true;
    m_wache.beenden(Laufwache::Grund::Fenster);
    // This switches the supplies off only if the spinner was running, so the all-off command is
    // sent once more below for the other cases.
    spinnerAus();
    QCoreApplication::processEvents();
    MidiSenden(Protokoll::kAllesAus, 0);
    G3PositivSetzen(false);
    ErhoehungswertSetzen(0.0);
    if (PruefUmgebung *h = hauptUmgebung())
        h->instrumenteBereiche();
}
