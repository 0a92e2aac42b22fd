/*
 * Shows a modal window while a tube warms up and ends it with a result in the shared abort code,
 * where 1 means start. FormActivate clears the code and the counters, then starts a 100 ms timer;
 * its handler counts seconds, plots the anode current and decides on an automatic start, a
 * time-out or an alarm. Ends of the wait go through done(), which calls FormClose to stop the
 * timers. The autostart settings travel between the controls and a file as an AutostartWerte
 * record, both for the fixed settings file and for presets. While a preset dialog is open a second
 * timer replaces the first and watches for faults.
 */
#include "tester/special/TfrmWarten.h"
#include "tester/core/laufabbruch.h"

#include "common/einstellungsdatei.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/messmodell.h"
#include "platform/gridwidget.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/duennekurve.h"
#include "tester/special/autostartdatei.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QBuffer>
#include <QApplication>
#include <QWindow>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kAutostartDatei = QStringLiteral("AutoStartOptionen.dat");
const QString kPresetFilter = QStringLiteral("autostart profile (*.apf)");

QLabel *label(QWidget *eltern, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, eltern);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The validator filters typing but not setText(), so values set by code can lie outside the
// pattern. Both patterns used here accept an empty field; editingFinished therefore still fires
// for it and the exit handlers can correct it.
QLineEdit *edit(QWidget *eltern, const char *name, const QString &text, const QString &muster)
{
    auto *e = new QLineEdit(text, eltern);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), e));
    e->setMaximumWidth(90);
    return e;
}

// A line in the main window's message log, in the error style when fehler is set.
void hauptMeldung(const QString &zeile, bool fehler)
{
    if (MeldungsLog *log = meldungsLog()) {
        if (fehler)
            log->MeldungStilFehler();
        log->Meldung(zeile);
    }
}

// Text that is empty or not a whole number gives 0, which the callers' lower limits then raise to
// 3, 5 or, for the chart axis, 1.
int ganzeZahl(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Alarms of the main window that end the wait at once.
bool alarm(int code)
{
    // kVersorgung is not in this list, so both timer handlers test for it separately.
    return code == Abbruch::kBediener || code == Abbruch::kTemperatur || code == Abbruch::kSchnittstelleInaktiv
           || code == Abbruch::kSchreibfehler || code == Abbruch::kNeustartProzessor || code == Abbruch::kKeinEcho;
}

// Looks at the fault flags of the H, A and G2 supplies without resetting them.
bool ueberstromMerker()
{
    const UeberwachungsZustand &u = ueberwachung();
    return u.stoerungH == 1 || u.stoerungA == 1 || u.stoerungG2 == 1;
}

// The texts of a file hold the decimal separator of the machine that wrote them.
QString dezimaltrennerAnpassen(QString text)
{
    // With a comma as the local separator "0.5" becomes "0,5"; with a point the replacement runs
    // the other way.
    const QChar d = bibliothek().dezimalTrenner;
    text.replace(QLatin1Char(d == QLatin1Char(',') ? '.' : ','), d);
    return text;
}

// The main window's selection box of the system (chkSystemA..C).
bool hauptKastenAngehakt(int system)
{
    // Without a main window the tube data decide. system counts from 1, the array from 0.
    if (hauptUmgebung())
        return messmodell().systemGewaehlt(system);
    return roehre().systemGewaehlt[system - 1] != 0;
}

} // namespace

TfrmWarten::TfrmWarten(QWidget *parent) : QDialog(parent)
{
    // The controls do not exist until fensterBauen has run, so code that may come earlier has to
    // go through NachAufbau, as AutoStartDateiLaden does.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// The signals are connected near the end, after the default radio buttons are checked. Connected
// earlier, checking the 300 button would run rbnMaxWarteSClick and overwrite the stored maximum
// wait.
void TfrmWarten::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmWarten"));
    setWindowTitle(QStringLiteral("bitte bestätigen:"));
    auto *haupt = new QVBoxLayout(this);

    haupt->addWidget(label(this, QStringLiteral("Bitte warten bis Röhren aufgeheizt und Messwerte konstant sind! Bestätigen mit 'starten'."),
                           "Label1"));
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(label(this, QStringLiteral("Warte seit"), "Label2"));
    labWarteS = label(this, QStringLiteral("0"), "labWarteS");
    zeile->addWidget(labWarteS);
    zeile->addWidget(label(this, QStringLiteral("Sekunden"), "Label3"));
    zeile->addStretch();
    haupt->addLayout(zeile);

    auto *maxZeile = new QHBoxLayout;
    maxZeile->addWidget(label(this, QStringLiteral("Nach"), "Label4"));
    // Radio buttons with the same parent exclude each other, so the three limits get a parent of
    // their own, apart from the three autostart modes in GroupBox1.
    auto *maxGruppe = new QWidget(this);
    maxGruppe->setObjectName(QStringLiteral("panMaxWarte"));
    auto *ml = new QHBoxLayout(maxGruppe);
    ml->setContentsMargins(0, 0, 0, 0);
    const auto maxKnopf = [&](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, maxGruppe);
        r->setObjectName(QString::fromLatin1(name));
        ml->addWidget(r);
        return r;
    };
    rbnMaxWarteS300 = maxKnopf("rbnMaxWarteS300", QStringLiteral("300"));
    rbnMaxWarteS900 = maxKnopf("rbnMaxWarteS900", QStringLiteral("900"));
    rbnMaxWarteS3600 = maxKnopf("rbnMaxWarteS3600", QStringLiteral("3600"));
    rbnMaxWarteS300->setChecked(true);
    maxZeile->addWidget(maxGruppe);
    maxZeile->addWidget(label(this, QStringLiteral("Sekunden wird automatisch abgebrochen!"), "Label5"));
    maxZeile->addStretch();
    haupt->addLayout(maxZeile);

    auto *knoepfe = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&starten"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAbbrechen = new QPushButton(QStringLiteral("&abbrechen <ESC>"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    // Enter must not start the measurement by accident.
    btnOK->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    knoepfe->addStretch();
    haupt->addLayout(knoepfe);

    // Autostart group.
    GroupBox1 = new QGroupBox(QStringLiteral("Autostart"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    chkKeinAutostart = new QRadioButton(QStringLiteral("kein Autostart"), GroupBox1);
    chkKeinAutostart->setObjectName(QStringLiteral("chkKeinAutostart"));
    chkAutostart = new QRadioButton(GroupBox1);
    chkAutostart->setObjectName(QStringLiteral("chkAutostart"));
    chkAutostart->setChecked(true);
    chkAutoNachZeit = new QRadioButton(QStringLiteral("Autostart nach fester Zeit von  [s]: "), GroupBox1);
    chkAutoNachZeit->setObjectName(QStringLiteral("chkAutoNachZeit"));
    const QString ganz = QStringLiteral("\\d{0,5}");
    edtKarrenzZeit = edit(GroupBox1, "edtKarrenzZeit", QStringLiteral("5"), ganz);
    edtAutoZeit = edit(GroupBox1, "edtAutoZeit", QStringLiteral("60"), ganz);
    edtAutoZeit23 = edit(GroupBox1, "edtAutoZeit23", QStringLiteral("60"), ganz);
    // Either decimal separator may be typed, with up to seven digits before it and four after it.
    edtKarrenz = edit(GroupBox1, "edtKarrenz", QStringLiteral("900000,0000"), QStringLiteral("\\d{0,7}([.,]\\d{0,4})?"));
    Label12 = label(GroupBox1, QStringLiteral("(x10)"), "Label12");
    labCountdown = label(GroupBox1, QStringLiteral("---"), "labCountdown");
    labWarteIh = label(GroupBox1, QStringLiteral("Ih (+/-)"), "labWarteIh");
    labWarteIh->hide();
    labTmrCloseDialoge = label(GroupBox1, QStringLiteral("--"), "labTmrCloseDialoge");
    btnLoadAutostartProfile = new QPushButton(QStringLiteral("lade Preset"), GroupBox1);
    btnLoadAutostartProfile->setObjectName(QStringLiteral("btnLoadAutostartProfile"));
    btnSaveAutostartProfile = new QPushButton(QStringLiteral("speichere Preset"), GroupBox1);
    btnSaveAutostartProfile->setObjectName(QStringLiteral("btnSaveAutostartProfile"));
    // In a QDialog push buttons are auto-default, so Enter in one of the time fields could
    // otherwise open a preset dialog.
    for (QPushButton *b : {btnLoadAutostartProfile, btnSaveAutostartProfile})
        b->setAutoDefault(false);
    auto *autoText = label(GroupBox1,
                           QStringLiteral("Autostart erfolgt, wenn der Anodenstrom mindestens 20% des Sollwertes erreicht hat, "
                                          "und der Strom eine Zeit lang konstant ist."),
                           "Label6");
    autoText->setWordWrap(true);
    g->addWidget(chkKeinAutostart, 0, 0, 1, 4);
    g->addWidget(chkAutostart, 1, 0);
    g->addWidget(autoText, 1, 1, 1, 5);
    g->addWidget(label(GroupBox1, QStringLiteral("Zeit [s]:"), "Label7"), 2, 1);
    g->addWidget(edtKarrenzZeit, 2, 2);
    g->addWidget(label(GroupBox1, QStringLiteral("(3-99)"), "Label8"), 2, 3);
    g->addWidget(labCountdown, 2, 4);
    g->addWidget(labWarteIh, 2, 5);
    g->addWidget(label(GroupBox1, QStringLiteral("max. Hysterese [mA] :"), "Label9"), 3, 1);
    g->addWidget(edtKarrenz, 3, 2);
    g->addWidget(Label12, 3, 3, 1, 2);
    g->addWidget(chkAutoNachZeit, 4, 0, 1, 2);
    g->addWidget(label(GroupBox1, QStringLiteral("erste Messung:"), "Label10"), 5, 1);
    g->addWidget(edtAutoZeit, 5, 2);
    g->addWidget(label(GroupBox1, QStringLiteral("Folgemessungen:"), "Label11"), 6, 1);
    g->addWidget(edtAutoZeit23, 6, 2);
    g->addWidget(label(GroupBox1, QStringLiteral("( >=5s )"), "Label13"), 5, 3, 2, 1);
    g->addWidget(btnLoadAutostartProfile, 7, 0, 1, 2);
    g->addWidget(btnSaveAutostartProfile, 7, 2, 1, 2);
    g->addWidget(labTmrCloseDialoge, 7, 4);
    haupt->addWidget(GroupBox1);

    // Shown instead of the group while the tube data is not marked as tested.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QVBoxLayout(Panel1);
    pl->addWidget(label(Panel1, QStringLiteral("Autostart ist nur möglich, wenn die Röhrendaten bereits als \"getestet\" in der "
                                               "Datenbank markiert sind."),
                        "Label14"));
    labGetestet = label(Panel1, QStringLiteral("Datensatz ist noch nicht getestet"), "labGetestet");
    pl->addWidget(labGetestet);
    pl->addWidget(label(Panel1, QStringLiteral("bitte Messung manuell mit Button <starten>"), "Label15"));
    pl->addWidget(label(Panel1, QStringLiteral("Falls die Daten passen bitte in der Datenbank als gestestet markieren."), "Label16"));
    Panel1->hide();
    haupt->addWidget(Panel1);

    labBearbeitungsmodus = label(this, QStringLiteral("In diesem Fenster können Presets für den Autostart bearbeitet werden"),
                                 "labBearbeitungsmodus");
    labBearbeitungsmodus->hide();
    haupt->addWidget(labBearbeitungsmodus);

    // The anode current over the seconds of the wait.
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Ia/t"));
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    seriesAnodenstrom = new QLineSeries;
    seriesAnodenstrom->setObjectName(QStringLiteral("seriesAnodenstrom"));
    seriesAnodenstrom->setName(QStringLiteral("Anodenstrom"));
    seriesAnodenstrom->setColor(Qt::red);
    chart->addSeries(seriesAnodenstrom);
    m_achseX = new QValueAxis;
    m_achseY = new QValueAxis;
    // Starting ranges only; actChtIaWarmupVorbereitenExecute sets them from the tube's nominal
    // current and the time in force.
    m_achseX->setRange(0, 600);
    m_achseY->setRange(0, 250);
    chart->addAxis(m_achseX, Qt::AlignBottom);
    chart->addAxis(m_achseY, Qt::AlignLeft);
    seriesAnodenstrom->attachAxis(m_achseX);
    seriesAnodenstrom->attachAxis(m_achseY);
    m_achseX->setVisible(false);
    m_achseY->setVisible(false);
    chtIaWarmup = new QChartView(chart, this);
    chtIaWarmup->setObjectName(QStringLiteral("chtIaWarmup"));
    chtIaWarmup->setMinimumHeight(120);
    auto *chartZeile = new QHBoxLayout;
    chartZeile->addWidget(chtIaWarmup, 1);
    auto *systeme = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of this statement, long enough for label()
        // to copy the name out of it.
        labSystem[i] = label(this, QStringLiteral("- %"), QStringLiteral("labSystem%1").arg(i + 1).toLatin1().constData());
        systeme->addWidget(labSystem[i]);
    }
    systeme->addStretch();
    chartZeile->addLayout(systeme);
    haupt->addLayout(chartZeile, 1);

    // Ten of these 100 ms ticks make one second in WarteTimer1Timer. Neither timer runs yet:
    // FormActivate starts this one, presetDialogBeginnen the other.
    WarteTimer1 = new ProgrammTakt(100, this);
    WarteTimer1->setObjectName(QStringLiteral("WarteTimer1"));
    tmrCloseDialoge = new ProgrammTakt(1000, this);
    tmrCloseDialoge->setObjectName(QStringLiteral("tmrCloseDialoge"));
    // The file dialogs run through the prompt interface; these carry their titles.
    OpenDialog1 = new QObject(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setProperty("vclKlasse", QStringLiteral("TOpenDialog"));
    OpenDialog1->setProperty("title", QStringLiteral("lade Preset"));
    SaveDialog1 = new QObject(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setProperty("vclKlasse", QStringLiteral("TSaveDialog"));
    SaveDialog1->setProperty("title", QStringLiteral("speichere Preset"));

    connect(btnOK, &QPushButton::clicked, this, &TfrmWarten::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmWarten::btnAbbrechenClick);
    // toggled fires for the button being released as well as for the one selected; without the
    // test the old limit could be written back.
    connect(rbnMaxWarteS300, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnMaxWarteSClick(300);
    });
    connect(rbnMaxWarteS900, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnMaxWarteSClick(900);
    });
    connect(rbnMaxWarteS3600, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnMaxWarteSClick(3600);
    });
    connect(edtAutoZeit, &QLineEdit::editingFinished, this, &TfrmWarten::edtAutoZeitExit);
    connect(edtAutoZeit23, &QLineEdit::editingFinished, this, &TfrmWarten::edtAutoZeit23Exit);
    connect(edtKarrenzZeit, &QLineEdit::editingFinished, this, &TfrmWarten::edtKarrenzZeitExit);
    // textChanged also fires for setText(), so a time that is loaded or corrected by code restarts
    // the count and the chart just as typing does.
    connect(edtAutoZeit, &QLineEdit::textChanged, this, &TfrmWarten::edtAutoZeitChange);
    connect(edtAutoZeit23, &QLineEdit::textChanged, this, &TfrmWarten::edtAutoZeitChange);
    for (QRadioButton *r : {chkKeinAutostart, chkAutoNachZeit})
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                chkAutostartAusClick();
        });
    connect(btnSaveAutostartProfile, &QPushButton::clicked, this, &TfrmWarten::btnSaveAutostartProfileClick);
    connect(btnLoadAutostartProfile, &QPushButton::clicked, this, &TfrmWarten::btnLoadAutostartProfileClick);
    connect(WarteTimer1, &ProgrammTakt::timeout, this, &TfrmWarten::WarteTimer1Timer);
    connect(tmrCloseDialoge, &ProgrammTakt::timeout, this, &TfrmWarten::tmrCloseDialogeTimer);

    resize(640, 560);
    FensterKonvention(this, QStringLiteral("Warten"), Beschriftung::Unveraendert);
}

// ---- Settings file ---------------------------------------------------------------------

AutostartWerte TfrmWarten::autostartWerte() const
{
    // The fields are passed on as text, without conversion, so a number keeps the separator it was
    // typed with.
    AutostartWerte w;
    w.keinAutostart = chkKeinAutostart->isChecked();
    w.autostart = chkAutostart->isChecked();
    w.nachZeit = chkAutoNachZeit->isChecked();
    w.hysterese = edtKarrenz->text();
    w.konstantZeit = edtKarrenzZeit->text();
    w.autoZeit = edtAutoZeit->text();
    w.autoZeit23 = edtAutoZeit23->text();
    w.max300 = rbnMaxWarteS300->isChecked();
    w.max900 = rbnMaxWarteS900->isChecked();
    w.max3600 = rbnMaxWarteS3600->isChecked();
    return w;
}

void TfrmWarten::autostartWerteSetzen(const AutostartWerte &w)
{
    // Selecting a radio button runs its handler, as a click would.
    if (w.keinAutostart)
        chkKeinAutostart->setChecked(true);
    if (w.autostart)
        chkAutostart->setChecked(true);
    if (w.nachZeit)
        chkAutoNachZeit->setChecked(true);
    edtKarrenz->setText(dezimaltrennerAnpassen(w.hysterese));
    edtKarrenzZeit->setText(dezimaltrennerAnpassen(w.konstantZeit));
    edtAutoZeit->setText(dezimaltrennerAnpassen(w.autoZeit));
    edtAutoZeit23->setText(dezimaltrennerAnpassen(w.autoZeit23));
    // The limits come after the times so that a changed limit clamps the times just set: 600 s
    // loaded together with a limit of 300 becomes 299. If the button is already checked, toggled
    // does not fire and this clamping does not run.
    if (w.max300)
        rbnMaxWarteS300->setChecked(true);
    if (w.max900)
        rbnMaxWarteS900->setChecked(true);
    if (w.max3600)
        rbnMaxWarteS3600->setChecked(true);
}

void TfrmWarten::AutoStartDateiLaden(const QString &pfad)
{
    // The file is read now; its values reach the controls when they are built.
    QByteArray inhalt;
    // If the file cannot be read the controls keep what they show.
    if (!EinstellungsdateiLesen(pfad, [&inhalt](QIODevice &d) {
            inhalt = d.readAll();
            // Read through once now, so that a file cut short is named while it is read.
            QBuffer probe(&inhalt);
            probe.open(QIODevice::ReadOnly);
            AutostartWerte w;
            AutostartLesen(probe, w);
        }))
        return;
    NachAufbau(this, [this, inhalt] {
        QBuffer puffer;
        puffer.setData(inhalt);
        puffer.open(QIODevice::ReadOnly);
        // Starts from the present settings, so a field that AutostartLesen does not fill keeps its
        // value.
        AutostartWerte w = autostartWerte();
        AutostartLesen(puffer, w);
        autostartWerteSetzen(w);
    });
}

void TfrmWarten::AutoStartOptionenLadenExecute()
{
    AutoStartDateiLaden(Pfade::inOrdner(bibliothek().einstellungenOrdner, kAutostartDatei));
}

// A failed write is logged and followed by a pause of two seconds before the caller gets false.
bool TfrmWarten::AutostartOptionenSpeichernExecute()
{
    const AutostartWerte w = autostartWerte();
    if (TagDateiSchreiben(Pfade::inOrdner(bibliothek().einstellungenOrdner, kAutostartDatei),
                          [&w](QIODevice &d) { AutostartSchreiben(d, w); }))
        return true;
    hauptMeldung(QStringLiteral("error: cannot save file '") + kAutostartDatei + QStringLiteral("', write protected?"), false);
    WartenMs(2000);
    return false;
}

void AutoStartDateiLaden(const QString &pfad)
{
    // If the register yields no window of this class the cast gives null and nothing is loaded.
    if (auto *w = qobject_cast<TfrmWarten *>(FensterObjekt(QStringLiteral("TfrmWarten"))))
        w->AutoStartDateiLaden(pfad);
}

// ---- Showing and closing -------------------------------------------------------------------

void TfrmWarten::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmWarten::FormActivate()
{
    // A window restored by the desktop gets a show event too; without this guard it would reset a
    // wait that is running. FormClose clears the flag for the next wait.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    m_selbst = false;
    const PruefZustand &p = pruefung();
    if (p.stapel.chkStapel_StatischSoundtestBemerkung && p.soundtestRelais)
        if (QWidget *bemerkungen = FensterVon(QStringLiteral("TfrmSoundtestBemerkungen"))) {
            // A window of this modal wait: it takes the operator's clicks while the wait runs.
            bemerkungen->winId();
            // winId() above forces the native window into being; before that windowHandle() may be
            // null and the transient parent could not be set.
            if (bemerkungen->windowHandle() && windowHandle())
                bemerkungen->windowHandle()->setTransientParent(windowHandle());
            bemerkungen->show();
            bemerkungen->raise();
        }
    m_konstantZaehler = 0;
    m_konstantReferenz = 0.0;
    // Remembers the report counter, so that just the reports arriving during this wait count as
    // new.
    m_ueberstromMeldungen = verbindung().ueberstromMeldungen;
    labTmrCloseDialoge->clear();
    labCountdown->clear();
    regelung().aufwaermSekunden = 0;
    spezialZustand().warteTicks = 0;
    labWarteS->setText(QStringLiteral("0"));
    // A code left from an earlier run would close the window at the first tick. done() also relies
    // on 0 meaning that no result has been set.
    AbbruchSetzen(0);
    // Any value other than 300 or 900 selects the 3600 button and logs message 943. A button that
    // changes state runs rbnMaxWarteSClick, which stores the limit and checks both times against
    // it.
    const int maxZeit = spezialZustand().maxWartezeit;
    if (maxZeit == 300) {
        rbnMaxWarteS300->setChecked(true);
    } else if (maxZeit == 900) {
        rbnMaxWarteS900->setChecked(true);
    } else {
        rbnMaxWarteS3600->setChecked(true);
        hauptMeldung(Meldungstext(943), true);
    }
    // A tube not marked as tested gets the notice in Panel1 instead of the autostart group, except
    // when presets are being edited. WarteTimer1Timer checks getestet() again before it starts
    // anything by itself.
    const bool mitAutostart = getestet() || haupt().autostartBearbeiten;
    GroupBox1->setVisible(mitAutostart);
    Panel1->setVisible(!mitAutostart);
    actChtIaWarmupVorbereitenExecute();
    PruefUmgebung *u = hauptUmgebung();
    for (int n = 1; n <= 3; ++n) {
        // Without a main window the text stays empty and the label is cleared.
        const QString zelle = u ? messmodell().emission().cell(n, 4) : QString();
        if (!zelle.isEmpty())
            labSystem[n - 1]->setText(QString::number(n) + QStringLiteral(": ") + zelle + QStringLiteral(" %"));
        else
            labSystem[n - 1]->clear();
    }
    // Last, so that the first tick finds the counters, the code and the chart already reset.
    WarteTimer1->start();
}

// accept(), reject() and the close box all arrive here, so FormClose runs for each of them.
void TfrmWarten::done(int ergebnis)
{
    // Closed without a result of its own (close box) while a test waits: the test must
    // not measure a tube that may still be cold.
    if (!m_selbst && !haupt().autostartBearbeiten && Abbruchcode() == 0)
        AbbruchSetzen(Abbruch::kBediener);
    FormClose();
    QDialog::done(ergebnis);
}

void TfrmWarten::schliessen()
{
    // Marks the close as the window's own, so done() leaves the abort code as the caller set it.
    // The dialog result is Accepted for a start and for an abort alike; the abort code tells them
    // apart.
    m_selbst = true;
    done(QDialog::Accepted);
}

void TfrmWarten::FormClose()
{
    // A second close, or one before the window was active, has nothing to stop; the controls may
    // not even exist then.
    if (!m_aktiviert)
        return;
    WarteTimer1->stop();
    tmrCloseDialoge->stop();
    labTmrCloseDialoge->clear();
    // A time still being typed has not been through editingFinished yet, so both fields are
    // checked once more.
    edtAutoZeitExit();
    edtAutoZeit23Exit();
    labWarteIh->hide();
    // geltendeZeit sets this flag: the warm-up curve is handed over for a first measurement and
    // not for a follow-up one.
    if (m_zeitverlaufUebernehmen == 1)
        if (auto *z = qobject_cast<TfrmZeitverlauf *>(FensterVon(QStringLiteral("TfrmZeitverlauf"))))
            z->aufwaermkurveUebernehmen(m_punkte, m_achseX->max(), m_achseY->max());
    m_aktiviert = false;
    // m_aktiviert is already false, so a further close handled among these events returns from
    // FormClose at once.
    QCoreApplication::processEvents();
}

bool TfrmWarten::FormKeyDown(int taste)
{
    if (taste != Qt::Key_Escape)
        return false;
    // The next tick closes the window (not in edit mode).
    AbbruchSetzen(Abbruch::kBediener);
    return true;
}

// Esc stops here. QDialog's own handling would reject the dialog immediately instead of leaving
// the close to the next tick.
void TfrmWarten::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmWarten::btnOKClick()
{
    // The same start code that starten() sets. It is written again after the pause so that it is
    // the one in force when the window closes.
    AbbruchSetzen(1);
    WartenMs(150);
    AbbruchSetzen(1);
    schliessen();
}

void TfrmWarten::btnAbbrechenClick()
{
    // Has to be set here, because schliessen() marks the close as intended and done() then adds no
    // code.
    AbbruchSetzen(Abbruch::kBediener);
    schliessen();
}

// ---- Times ---------------------------------------------------------------------------------

void TfrmWarten::rbnMaxWarteSClick(int sekunden)
{
    // The limit is stored first because zeitPruefen reads it: going from 900 to 300 turns a time
    // of 600 into 299.
    spezialZustand().maxWartezeit = sekunden;
    edtAutoZeitExit();
    edtAutoZeit23Exit();
}

// Keeps a time between 5 s and one second below the maximum wait, logging each correction. An
// empty field counts as 0 and becomes 5.
void TfrmWarten::zeitPruefen(QLineEdit *edt)
{
    const int t = ganzeZahl(edt->text());
    if (t < 5) {
        edt->setText(QStringLiteral("5"));
        hauptMeldung(Meldungstext(945), true);
    }
    // One second below the limit, so that a timed start comes before the automatic end: with a
    // limit of 300, an entry of 300 becomes 299.
    const int grenze = spezialZustand().maxWartezeit - 1;
    if (t > grenze) {
        edt->setText(QString::number(grenze));
        hauptMeldung(Meldungstext(944), true);
    }
}

void TfrmWarten::edtAutoZeitExit()
{
    zeitPruefen(edtAutoZeit);
}

void TfrmWarten::edtAutoZeit23Exit()
{
    zeitPruefen(edtAutoZeit23);
}

void TfrmWarten::edtKarrenzZeitExit()
{
    // WarteTimer1Timer repeats this check, since it may read the field while the operator is still
    // typing.
    if (ganzeZahl(edtKarrenzZeit->text()) < 3)
        edtKarrenzZeit->setText(QStringLiteral("3"));
}

void TfrmWarten::edtAutoZeitChange()
{
    // The wait starts again from zero with each change. Otherwise, 40 seconds into a fixed-time
    // wait, the "6" typed on the way to "60" would start the measurement at the next second.
    regelung().aufwaermSekunden = 0;
    actChtIaWarmupVorbereitenExecute();
}

bool TfrmWarten::neueUeberstromMeldung() const
{
    // Comparing a counter with its remembered value detects a report without having to reset a
    // flag that the waiting run may still need.
    return verbindung().ueberstromMeldungen != m_ueberstromMeldungen;
}

void TfrmWarten::chkAutostartAusClick()
{
    labWarteIh->hide();
    labCountdown->clear();
}

// Picks the time for a first or a follow-up measurement. A system is the first if no
// lower-numbered one is ticked: system 3 with 1 and 2 unticked takes edtAutoZeit, system 2 with 1
// ticked takes edtAutoZeit23. A batch follow-up always takes the second. Calling this also updates
// the flag that FormClose uses for handing over the curve.
QString TfrmWarten::geltendeZeit()
{
    const int c = roehre().aktuellesSystem;
    const bool a = hauptKastenAngehakt(1);
    const bool b = hauptKastenAngehakt(2);
    bool erste = c == 1 || (c == 2 && !a) || (c == 3 && !a && !b);
    if (pruefung().stapelFolgemessung == 1)
        erste = false;
    m_zeitverlaufUebernehmen = erste ? 1 : 0;
    return erste ? edtAutoZeit->text() : edtAutoZeit23->text();
}

bool TfrmWarten::getestet() const
{
    // The comparison is exact; any text other than "ja", including an empty one, counts as not
    // tested.
    return roehre().getestetText == QLatin1String("ja");
}

void TfrmWarten::actChtIaWarmupVorbereitenExecute()
{
    seriesAnodenstrom->clear();
    m_punkte.clear();
    // The thinning state belongs to the points just cleared and has to be reset together with
    // them.
    m_schritt = 1;
    m_neuesterExtra = false;
    // The current axis reaches 10% above nominal, at most 300: 40 mA gives 44, 500 mA gives 300.
    // With a nominal value of zero it would have no height, so 5 is used.
    const double ia = roehre().ia;
    double y = ia * 1.1;
    if (y > 300.0)
        y = 300.0;
    if (ia == 0.0)
        y = 5.0;
    m_achseY->setRange(0, y);
    // At least 1, since an empty time field would give an axis of no width.
    m_achseX->setRange(0, std::max(1, ganzeZahl(geltendeZeit())));
}

void TfrmWarten::punktAnzeigen(double sekunde, double ia)
{
    // A wait of an hour costs no more to draw than one of a few minutes.
    DuennAnhaengen(seriesAnodenstrom, m_punkte, m_schritt, m_neuesterExtra, QPointF(sekunde, ia));
}

// ---- The wait ------------------------------------------------------------------------------

void TfrmWarten::starten()
{
    // The code is in place before the window closes, so the run finds it when the modal loop
    // returns.
    AbbruchSetzen(1);
    hauptMeldung(Meldungstext(456), false);
    schliessen();
}

// The checks before the edit-mode test also apply while presets are being edited; what follows
// belongs to a real wait. Counting, plotting and the autostart decisions run once a second, the
// time limit and the fault checks on the ticks in between as well.
void TfrmWarten::WarteTimer1Timer()
{
    const VerbindungsZustand &v = verbindung();
    SpezialZustand &z = spezialZustand();
    // The tester's own over-current report ends the wait and stays for the run that waits:
    // its flag is left as the link set it.
    if (neueUeberstromMeldung()) {
        AbbruchSetzen(Abbruch::kVersorgung);
        return schliessen();
    }
    // The run that waits has ended already (a report of the tester, the program's end):
    // nothing is left to warm up.
    if (LaufBeendet()) {
        // A code already set is kept as the reason. With none set, kBediener prevents the close
        // from passing without an abort.
        if (!Abgebrochen())
            AbbruchSetzen(Abbruch::kBediener);
        return schliessen();
    }
    if (haupt().autostartBearbeiten)
        return;
    // The counter runs from 1 to 10, and the tenth tick completes a second.
    if (++z.warteTicks > 9) {
        z.warteTicks = 0;
        const int sekunden = ++regelung().aufwaermSekunden;
        labWarteS->setText(QString::number(sekunden));
        const double ia = v.ia;
        // The axes only grow during a wait, so the part of the curve already drawn stays in view.
        if (sekunden > m_achseX->max())
            m_achseX->setMax(sekunden);
        if (ia * 1.1 > m_achseY->max())
            m_achseY->setMax(ia * 1.1);
        punktAnzeigen(sekunden, ia);

        if (getestet() && chkAutoNachZeit->isChecked()) {
            // Read afresh each second, so a change in the field takes effect during the wait. The
            // lower limit of 5 covers a field that is empty or half typed.
            z.autostartFesteZeit = std::max(5, ganzeZahl(geltendeZeit()));
            if (sekunden >= z.autostartFesteZeit)
                return starten();
        }
        if (getestet() && chkAutostart->isChecked()) {
            z.autostartKonstantZeit = ganzeZahl(edtKarrenzZeit->text());
            if (z.autostartKonstantZeit < 3) {
                z.autostartKonstantZeit = 3;
                edtKarrenzZeit->setText(QStringLiteral("3"));
            }
            const double h = TextNachDouble(edtKarrenz->text());
            // The hysteresis is entered for the basic range and scaled by the range factor: 0.5
            // with a factor of 10 allows a deviation of 5 mA.
            const double f = v.iaBereichsfaktor;
            if (f != 1.0)
                Label12->setText(QStringLiteral("(x10) -> ") + ZahlAllgemein(h * f) + QStringLiteral("mA"));
            else
                Label12->setText(QStringLiteral("(x1) -> ") + ZahlAllgemein(h) + QStringLiteral("mA"));
            const double soll = roehre().ia;
            // With a nominal 50 mA the current must exceed 10 mA before steadiness is counted.
            // Without a nominal value more than 0.5 mA is enough.
            const bool erreicht = soll > 0.0 ? ia > 0.2 * soll : ia > 0.5;
            if (erreicht) {
                // The first second of a steady stretch supplies the reference, and later ones are
                // compared with it rather than with their predecessor, so slow drift is noticed
                // too. With 0.5 mA allowed, 10.0, 10.3, 10.6 breaks off at the third value, and
                // the next second takes a new reference.
                if (m_konstantZaehler == 0)
                    m_konstantReferenz = ia;
                ++m_konstantZaehler;
                // While the 12-bit heater current is still being corrected the current
                // cannot count as steady.
                PruefUmgebung *hu = hauptUmgebung();
                const bool stromregelung = hu && hu->stromregelung();
                // All four conditions must hold: a 12-bit heater card, current regulation chosen,
                // regulation active and the heater not yet stable. The count then stays at zero
                // and a new reference is taken each second until the heater settles.
                if (Versorgungskarte::IstZwoelfBit(geraet().karteVersionH) && stromregelung && schaltung().regelungH == 1
                    && schaltung().heizungStabil == 0) {
                    m_konstantZaehler = 0;
                    labWarteIh->show();
                } else {
                    labWarteIh->hide();
                }
                if (std::fabs(ia - m_konstantReferenz) > h * f) {
                    m_konstantZaehler = 0;
                    labCountdown->clear();
                }
                // The reference second already counts as 1. With 5 s set the label shows 3, 2, 1
                // and 0, and the start comes four seconds after the reference was taken.
                if (m_konstantZaehler > 1)
                    labCountdown->setText(QString::number(z.autostartKonstantZeit - m_konstantZaehler));
                if (m_konstantZaehler >= z.autostartKonstantZeit)
                    return starten();
            }
        }
    }
    // Tested after the autostart conditions, so a start that falls due in the same second as the
    // limit takes precedence.
    if (regelung().aufwaermSekunden >= z.maxWartezeit) {
        AbbruchSetzen(-2);
        return schliessen();
    }
    if (Abbruchcode() == Abbruch::kVersorgung)
        return schliessen();
    // The flags can be set without an abort code, so the code is added here to give the run its
    // reason.
    if (ueberstromMerker()) {
        AbbruchSetzen(Abbruch::kVersorgung);
        return schliessen();
    }
    if (alarm(Abbruchcode()))
        schliessen();
}

// ---- Presets -------------------------------------------------------------------------------

void TfrmWarten::presetDialogBeginnen()
{
    // No seconds are counted while a file dialog is open. tmrCloseDialoge takes over the watch for
    // faults and allows the dialog 30 seconds. presetDialogEnden has to follow on every path, or
    // the wait stands still.
    WarteTimer1->stop();
    m_countdown = 30;
    tmrCloseDialoge->start();
}

void TfrmWarten::presetDialogEnden()
{
    labTmrCloseDialoge->clear();
    tmrCloseDialoge->stop();
    // Counting goes on from where it stood. A fault that came up during the dialog is handled by
    // the next tick.
    WarteTimer1->start();
}

void TfrmWarten::btnSaveAutostartProfileClick()
{
    presetDialogBeginnen();
    QString pfad = Prompt::aktuell().dateiSpeichern(SaveDialog1->property("title").toString(),
                                                   bibliothek().globaleDatenOrdner, kPresetFilter);
    // An empty path means that the dialog was cancelled, by the operator or by the countdown.
    if (!pfad.isEmpty()) {
        // The extension is added just where there is none: "ecc83" becomes "ecc83.apf", while
        // "ecc83.txt" stays as it is.
        if (QFileInfo(pfad).suffix().isEmpty())
            pfad += QStringLiteral(".apf");
        const AutostartWerte w = autostartWerte();
        if (!TagDateiSchreiben(pfad, [&w](QIODevice &d) { AutostartSchreiben(d, w); })) {
            hauptMeldung(QStringLiteral("error: cannot save file"), false);
            Prompt::zeigen(QStringLiteral("error: cannot save file '") + pfad + QStringLiteral("', write protected?"));
        }
    }
    presetDialogEnden();
}

void TfrmWarten::btnLoadAutostartProfileClick()
{
    presetDialogBeginnen();
    const QString pfad = Prompt::aktuell().dateiOeffnen(OpenDialog1->property("title").toString(),
                                                       bibliothek().globaleDatenOrdner, kPresetFilter);
    if (!pfad.isEmpty())
        AutoStartDateiLaden(pfad);
    // Pending events run first; the chart and the seconds are reset after them, so the wait begins
    // at zero with the loaded times.
    QCoreApplication::processEvents();
    actChtIaWarmupVorbereitenExecute();
    regelung().aufwaermSekunden = 0;
    labWarteS->setText(QStringLiteral("0"));
    presetDialogEnden();
}

void TfrmWarten::tmrCloseDialogeTimer()
{
    const int code = Abbruchcode();
    --m_countdown;
    labTmrCloseDialoge->setText(QString::number(m_countdown));
    // alarm() also covers the operator's abort, which is excluded here: it does not force the file
    // dialog shut, whereas a fault of the tester does.
    const bool stoerung = code == Abbruch::kVersorgung || (code != Abbruch::kBediener && alarm(code)) || ueberstromMerker()
                          || neueUeberstromMeldung();
    if (m_countdown > 0 && !stoerung)
        return;
    labTmrCloseDialoge->clear();
    tmrCloseDialoge->stop();
    // A file dialog left open: Esc closes it as the operator's cancel would.
    QWidget *dialog = QApplication::activeModalWidget();
    // This window is modal itself and is left out, because an Esc sent to it would abort the wait.
    if (dialog && dialog != this) {
        // postEvent takes ownership of the events, so they must come from the heap. Once the
        // dialog has closed, the preset handler goes on and restarts the wait timer through
        // presetDialogEnden.
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    }
}
