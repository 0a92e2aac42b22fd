/*
 * Builds the window around one ZeitverlaufLauf and turns that run's signals into table selection,
 * curve points and axis ranges. The other way, vorgaben() packs the state of the controls into one
 * struct, which goes to the run at the start, or at a stop when nothing is running. The controls,
 * both curves and m_lauf exist only after fensterBauen, so the methods that use them depend on it
 * having run. FormActivate derives m_grenze, the limit on which the slider and the readings base
 * the current axis. Closing passes through done() to FormClose, which stops the run before the
 * window counts as closed.
 */
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/core/laufabbruch.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/fensteraufbau.h"
#include "common/systemhilfen.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/stringgrid.h"
#include "platform/tempordner.h"
#include "tester/curves/chartachsen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/special/spezialzustand.h"
#include "tester/special/zeitverlauf.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

using namespace Zeitverlauf;

namespace {

QString T(int n)
{
    return Meldungstext(n);
}

// The caption of btnRug is also its state: vorgaben() compares it with kRug200, and any other text
// counts as 1200. The caption given in fensterBauen and the one from the batch settings must
// therefore match these strings exactly.
const QString kRug1200 = QStringLiteral("1200 KOhm");
const QString kRug200 = QStringLiteral("200 KOhm");

// The chart is the parent and owns the series. Visible points make even a single reading show,
// which a line alone could not do.
QLineSeries *serieAnlegen(QChart *chart, const char *name, const QString &titel, const QColor &farbe)
{
    auto *s = new QLineSeries(chart);
    s->setObjectName(QString::fromLatin1(name));
    s->setName(titel);
    s->setColor(farbe);
    s->setPointsVisible(true);
    chart->addSeries(s);
    return s;
}

} // namespace

TfrmZeitverlauf::TfrmZeitverlauf(QWidget *parent) : QDialog(parent)
{
    // Until the lambda has run, the control pointers and m_lauf are null. laeuft() allows for
    // that, while modus() and vorgaben() need the finished window.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmZeitverlauf::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - Kennlinie im Zeitverlauf"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    PageControl1 = Benannt(new QTabWidget(this), "PageControl1");
    auto *messen = Benannt(new QWidget, "tabMessen");
    auto *ml = new QVBoxLayout(messen);
    grpVorgaben = Benannt(new QGroupBox(QStringLiteral("Vorgaben"), messen), "grpVorgaben");
    auto *vl = new QGridLayout(grpVorgaben);
    int z = 0;
    // Each call adds one row, because z is captured by reference and counted up. name + 3 drops
    // the "edt", so edtIntervall gets a caption named labIntervall.
    const auto zahlEdit = [&](QLineEdit *&e, const char *name, const char *label, const char *start) {
        e = Benannt(new QLineEdit(QString::fromLatin1(start), grpVorgaben), name);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        // The caption is named after its edit, so the language files reach it.
        vl->addWidget(Benannt(new QLabel(QString::fromUtf8(label), grpVorgaben), (QByteArray("lab") + (name + 3)).constData()), z, 0);
        vl->addWidget(e, z++, 1);
        // Connected only after the start text is in place, so that text does not run
        // zeitenrechnenExecute while the second edit and the total label are still missing.
        connect(e, &QLineEdit::textChanged, this, &TfrmZeitverlauf::edtIntervallChange);
    };
    zahlEdit(edtIntervall, "edtIntervall", "Messung alle [s]: ", "1");
    zahlEdit(edtAnzahlMessungen, "edtAnzahlMessungen", "Anzahl Messwerte:", "500");
    vl->addWidget(BenanntesLabel(grpVorgaben, "labGesamtzeitTitel", "ergibt Gesamtzeit: [s]: "), z, 0);
    labGesamtzeit = BenanntesLabel(grpVorgaben, "labGesamtzeit", "0");
    vl->addWidget(labGesamtzeit, z++, 1);
    grpModus = Benannt(new QGroupBox(QStringLiteral("Modus"), grpVorgaben), "grpModus");
    grpModus->setProperty("vclKlasse", QStringLiteral("TRadioGroup"));
    auto *mol = new QVBoxLayout(grpModus);
    modusGruppe = new QButtonGroup(grpModus);
    const char *const modi[] = {"normal", "RUg", "alternierend"};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(modi[i]), grpModus);
        // The id is the mode number itself, so modus() can return checkedId() without a
        // translation. No button is checked here; FormActivate sees to that.
        modusGruppe->addButton(r, i);
        mol->addWidget(r);
    }
    vl->addWidget(grpModus, z++, 0, 1, 2);
    // Radio buttons exclude each other within one parent, so a widget of their own makes the three
    // systems an independent choice.
    auto *systeme = new QWidget(grpVorgaben);
    auto *sl = new QHBoxLayout(systeme);
    rbnSystemA = Benannt(new QRadioButton(QStringLiteral("System 1"), systeme), "rbnSystemA");
    rbnSystemB = Benannt(new QRadioButton(QStringLiteral("System 2"), systeme), "rbnSystemB");
    rbnSystemC = Benannt(new QRadioButton(QStringLiteral("System 3"), systeme), "rbnSystemC");
    for (QRadioButton *r : {rbnSystemA, rbnSystemB, rbnSystemC})
        sl->addWidget(r);
    rbnSystemA->setChecked(true);
    vl->addWidget(systeme, z++, 0, 1, 2);
    chkSoftstartHeizung = Benannt(new QCheckBox(QStringLiteral("Softstart Heizung"), grpVorgaben), "chkSoftstartHeizung");
    chkTypWertZurueckschreiben =
        Benannt(new QCheckBox(QStringLiteral("typ.Wert zurückschreiben"), grpVorgaben), "chkTypWertZurueckschreiben");
    chkSoundtest = Benannt(new QCheckBox(QStringLiteral("mit Soundtest"), grpVorgaben), "chkSoundtest");
    for (QCheckBox *c : {chkSoftstartHeizung, chkTypWertZurueckschreiben, chkSoundtest})
        vl->addWidget(c, z++, 0, 1, 2);
    btnRug = BenannterKnopf(grpVorgaben, "btnRug", "1200 KOhm");
    vl->addWidget(btnRug, z++, 0);
    labInfo = BenanntesLabel(grpVorgaben, "labInfo", "");
    vl->addWidget(labInfo, z++, 0, 1, 2);
    ml->addWidget(grpVorgaben);
    // The column numbers are used as spalte throughout: 1 is "Ia", 2 is "Ia RUg". setCell takes
    // the column first and the row second.
    grdMesswerte = Benannt(new GridWidget(messen, 3, 2, 0, 1), "grdMesswerte");
    grdMesswerte->setCell(0, 0, QStringLiteral("time [s]"));
    grdMesswerte->setCell(1, 0, QStringLiteral("Ia [mA]"));
    grdMesswerte->setCell(2, 0, QStringLiteral("Ia RUg1=1,2MOhm [mA]"));
    grdMesswerte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: a long run's new row costs no more than an early one's.
    grdMesswerte->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ml->addWidget(grdMesswerte, 1);
    PageControl1->addTab(messen, QStringLiteral("messen"));
    auto *bemerkung = Benannt(new QWidget, "tabBemerkung");
    auto *bl = new QVBoxLayout(bemerkung);
    memBemerkungAuswertung = Benannt(new QPlainTextEdit(bemerkung), "memBemerkungAuswertung");
    bl->addWidget(memBemerkungAuswertung);
    PageControl1->addTab(bemerkung, QStringLiteral("Bemerkung"));
    // The settings and values scroll where the screen is narrower than the window: the
    // chart and the buttons stay in view.
    links->addWidget(Rollbar(PageControl1), 1);
    haupt->addLayout(links);

    auto *rechts = new QVBoxLayout;
    auto *chartZeile = new QHBoxLayout;
    m_chart = new QChart;
    m_chart->setTitle(T(589));
    seriesAnodenstrom = serieAnlegen(m_chart, "seriesAnodenstrom", QStringLiteral("Ia"), Qt::red);
    SeriesAnodenstromRUg = serieAnlegen(m_chart, "SeriesAnodenstromRUg", QStringLiteral("Ia RUg"), Qt::blue);
    m_achseX = new QValueAxis(m_chart);
    m_achseY = new QValueAxis(m_chart);
    m_achseX->setTitleText(T(590));
    m_achseY->setTitleText(QStringLiteral("Ia [mA]"));
    m_chart->addAxis(m_achseX, Qt::AlignBottom);
    m_chart->addAxis(m_achseY, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, hence after
    // addSeries and addAxis.
    for (QLineSeries *s : {seriesAnodenstrom, SeriesAnodenstromRUg}) {
        s->attachAxis(m_achseX);
        s->attachAxis(m_achseY);
    }
    // Index 0 serves column 1 and index 1 column 2; kurve() and punkte() rely on this assignment.
    m_kurve[0] = std::make_unique<DuenneKurve>(seriesAnodenstrom);
    m_kurve[1] = std::make_unique<DuenneKurve>(SeriesAnodenstromRUg);
    // Starting values only: zeitenrechnenExecute replaces the X range at the end of this function,
    // and FormActivate the Y range at opening.
    m_achseX->setRange(0, 500);
    m_achseY->setRange(0, 5);
    for (QValueAxis *a : {m_achseX, m_achseY})
        ChartAchsen::rundTeilen(m_chart, a);
    chtAnodenstrom = Benannt(new QChartView(m_chart, this), "chtAnodenstrom");
    chtAnodenstrom->setMinimumSize(480, 320);
    chartZeile->addWidget(chtAnodenstrom, 1);
    trkMaximum = Benannt(new QSlider(Qt::Vertical, this), "trkMaximum");
    // The upper end is provisional, since FormActivate sets it to m_grenze. The slider is
    // connected further down, so this does not yet run trkMaximumChange.
    trkMaximum->setRange(1, 310);
    // Puts value 1 at the top of the slider, where it stands for the highest axis maximum.
    trkMaximum->setInvertedAppearance(true);
    chartZeile->addWidget(trkMaximum);
    rechts->addLayout(chartZeile, 1);
    auto *knoepfe = new QHBoxLayout;
    btnStart = BenannterKnopf(this, "btnStart", "&Start");
    btnStop = BenannterKnopf(this, "btnStop", "Sto&p");
    btnZurueck = BenannterKnopf(this, "btnZurueck", "zurück");
    btnTabelleZwischenablage = BenannterKnopf(this, "btnTabelleZwischenablage", "Tabelle->Zwischenablage");
    btnGrafikZwischenablage = BenannterKnopf(this, "btnGrafikZwischenablage", "Grafik->Zwischenablage");
    btnDrucken = BenannterKnopf(this, "btnDrucken", "drucken");
    btnAllesLoeschen = BenannterKnopf(this, "btnAllesLoeschen", "alles löschen");
    for (QPushButton *b : {btnStart, btnStop, btnTabelleZwischenablage, btnGrafikZwischenablage, btnDrucken, btnAllesLoeschen,
                           btnZurueck})
        knoepfe->addWidget(b);
    rechts->addLayout(knoepfe);
    haupt->addLayout(rechts, 1);

    connect(btnRug, &QPushButton::clicked, this, &TfrmZeitverlauf::btnRugClick);
    connect(trkMaximum, &QSlider::valueChanged, this, &TfrmZeitverlauf::trkMaximumChange);
    connect(btnStart, &QPushButton::clicked, this, &TfrmZeitverlauf::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmZeitverlauf::btnStopClick);
    connect(btnZurueck, &QPushButton::clicked, this, &TfrmZeitverlauf::btnZurueckClick);
    connect(btnTabelleZwischenablage, &QPushButton::clicked, this, &TfrmZeitverlauf::btnTabelleZwischenablageClick);
    connect(btnGrafikZwischenablage, &QPushButton::clicked, this, &TfrmZeitverlauf::btnGrafikZwischenablageClick);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmZeitverlauf::btnDruckenClick);
    connect(btnAllesLoeschen, &QPushButton::clicked, this, &TfrmZeitverlauf::btnAllesLoeschenClick);

    // The run takes the table by reference, so the grid has to be built first. The two timer
    // members that follow merely point at the run's own timers.
    m_lauf = new ZeitverlaufLauf(*grdMesswerte, this);
    tmrZeitverlauf = m_lauf->tmrZeitverlauf;
    tmrStroemeUeberwachen = m_lauf->tmrStroemeUeberwachen;
    connect(m_lauf, &ZeitverlaufLauf::bedienungGesperrt, this, &TfrmZeitverlauf::bedienungSperren);
    // The stop button has its own signal because bedienungSperren leaves it out: it has to be
    // usable just when the other controls are locked.
    connect(m_lauf, &ZeitverlaufLauf::stopFrei, btnStop, &QPushButton::setEnabled);
    connect(m_lauf, &ZeitverlaufLauf::messwert, this, &TfrmZeitverlauf::messwertZeigen);
    connect(m_lauf, &ZeitverlaufLauf::geleert, this, &TfrmZeitverlauf::kurvenLeeren);

    FensterKonvention(this, QStringLiteral("Zeitverlauf"), Beschriftung::Direkt);
    if (SkalierungAktiv()) {
        // The chart fonts grow with the screen height relative to 768: at a height of 1080, a
        // 10-point font becomes 10 * 1080 / 768, about 14.1 points.
        const int h = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdMesswerte, h, 768);
        for (QFont f : {m_chart->titleFont()}) {
            f.setPointSizeF(f.pointSizeF() * h / 768.0);
            m_chart->setTitleFont(f);
        }
        for (QValueAxis *a : {m_achseX, m_achseY}) {
            QFont f = a->labelsFont();
            f.setPointSizeF(f.pointSizeF() * h / 768.0);
            a->setLabelsFont(f);
            f = a->titleFont();
            f.setPointSizeF(f.pointSizeF() * h / 768.0);
            a->setTitleFont(f);
        }
    }
    // Works out the first total, as the start texts triggered no change signal. It comes last
    // because it needs the label, the X axis and the controls that vorgaben() reads.
    zeitenrechnenExecute();
}

// ---- Helpers -------------------------------------------------------------------------------

int TfrmZeitverlauf::modus() const
{
    // Gives -1 while no mode is checked, which FormActivate turns into 0.
    return modusGruppe->checkedId();
}

void TfrmZeitverlauf::modusSetzen(int m)
{
    // A number without a button leaves the current mode as it is.
    if (QAbstractButton *b = modusGruppe->button(m))
        b->setChecked(true);
}

QLineSeries *TfrmZeitverlauf::serie(int spalte) const
{
    // Every value other than 2 selects the "Ia" series; punkte() and kurve() follow the same rule.
    return spalte == 2 ? SeriesAnodenstromRUg : seriesAnodenstrom;
}

const QList<QPointF> &TfrmZeitverlauf::punkte(int spalte) const
{
    return m_kurve[spalte == 2 ? 1 : 0]->punkte();
}

double TfrmZeitverlauf::linkeAchseMaximum() const
{
    return m_achseY->max();
}

double TfrmZeitverlauf::untereAchseMaximum() const
{
    return m_achseX->max();
}

double TfrmZeitverlauf::nennIa() const
{
    return roehre().ia;
}

void TfrmZeitverlauf::linkeAchseSetzen(double y)
{
    // Moves the axis alone. The slider does not follow, so callers that want both in step set the
    // slider as well.
    m_achseY->setRange(0.0, y);
}

void TfrmZeitverlauf::bedienungSperren(bool gesperrt)
{
    // Disabling grpVorgaben locks all settings inside it at once. The stop and back buttons and
    // the slider are left out and stay usable during a run.
    for (QWidget *w : std::initializer_list<QWidget *>{btnStart, btnTabelleZwischenablage, btnGrafikZwischenablage,
                                                       btnAllesLoeschen, btnDrucken, grpVorgaben})
        w->setEnabled(!gesperrt);
}

void TfrmZeitverlauf::kurvenLeeren(int spalte)
{
    // Each test skips the request for the other column: 1 empties only "Ia", 2 only "Ia RUg", and
    // 0 passes both tests and empties both.
    if (spalte != 2)
        kurve(1).leeren();
    if (spalte != 1)
        kurve(2).leeren();
}

// ---- Opening and closing --------------------------------------------------------------------

void TfrmZeitverlauf::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmZeitverlauf::FormActivate()
{
    // Show events also arrive when a minimised window is restored. The flag keeps those from
    // resetting the axis and slider; FormClose clears it for the next opening.
    if (m_offen)
        return;
    m_offen = true;
    const GeraeteEinstellungen &g = geraet();
    pruefung().zeitverlaufFensterOffen = 1;
    if (modus() < 0)
        modusSetzen(0);
    m_grenze = AchsenGrenze(g.maxMAnodenstrom);
    // m_grenze must be set beforehand, because a shrinking range can move the slider's value and
    // so run trkMaximumChange, which calculates with it. A maximum below 1 would pull the slider's
    // minimum down too.
    trkMaximum->setMaximum(std::max(1, m_grenze));
    linkeAchseSetzen(m_grenze);
    const double y = AchsenMaximum(nennIa(), nennIa(), m_grenze);
    // The order matters: a changed slider value runs trkMaximumChange, which sets the axis to a
    // whole number. The linkeAchseSetzen after it then restores the exact y, for example 7.5.
    trkMaximum->setValue(ReglerStellung(m_grenze, y));
    linkeAchseSetzen(y);
    const bool sound = g.karteVersionHauptplatine >= 10.0;
    // Disabling alone would not do, since vorgaben() reads the check mark of a disabled box as
    // well.
    if (!sound)
        chkSoundtest->setChecked(false);
    chkSoundtest->setEnabled(sound);
    btnRug->setEnabled(g.karteVersionG1 >= 11.0);
    const QString info = InfoAusBemerkung();
    labInfo->setText(info.isEmpty() ? QString() : QStringLiteral("I:") + info);
    labInfo->setToolTip(labInfo->text());
    SpezialZustand &sz = spezialZustand();
    if (sz.zeitverlaufAnforderung == 1) {
        // Cleared before acting on it, so one request counts for one opening only.
        sz.zeitverlaufAnforderung = 0;
        raise();
        activateWindow();
        // Queued, so the start runs from the event loop after the show event has finished. By then
        // the window may be hidden or a run under way, hence the two checks inside; if the window
        // is destroyed first, the call is dropped.
        if (pruefung().stapel.chkStapelKennlinieZeitverlaufSofortStarten == 1)
            QMetaObject::invokeMethod(this, [this] {
                if (isVisible() && !laeuft())
                    btnStartClick();
            }, Qt::QueuedConnection);
    }
}

void TfrmZeitverlauf::stapelVorgabenUebernehmen(const StapelEinstellungen &s)
{
    const std::pair<QRadioButton *, unsigned char> systeme[] = {{rbnSystemA, s.rbnStapelKennlinieZeitverlaufSystemA},
                                                                {rbnSystemB, s.rbnStapelKennlinieZeitverlaufSystemB},
                                                                {rbnSystemC, s.rbnStapelKennlinieZeitverlaufSystemC}};
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the old choice
    // gives way only when another button is switched on. If all three values are 0, the previous
    // system stays; if several are set, the last one wins.
    for (const auto &[b, wert] : systeme)
        b->setChecked(wert != 0);
    chkSoftstartHeizung->setChecked(s.chkStapelKennlinieZeitverlaufSoftstart != 0);
    // The buttons come in the order of their creation, so the index equals the mode number: 1
    // picks "RUg". An index outside the list leaves the mode unchanged.
    const QList<QRadioButton *> modi = grpModus->findChildren<QRadioButton *>();
    if (s.grpStapelKennlinieZeitverlaufModus >= 0 && s.grpStapelKennlinieZeitverlaufModus < modi.size())
        modi[s.grpStapelKennlinieZeitverlaufModus]->setChecked(true);
    chkTypWertZurueckschreiben->setChecked(s.chkStapelKennlinieZeitverlaufZurueckschreiben != 0);
    // Setting either text to a new value runs edtIntervallChange, so the total time and the X axis
    // follow without a further call.
    edtIntervall->setText(s.edtStapelKennlinieZeitverlaufIntervall);
    edtAnzahlMessungen->setText(s.edtStapelKennlinieZeitverlaufAnzahlMessungen);
    // If the window is not open yet, FormActivate still clears this mark when
    // karteVersionHauptplatine is below 10.0.
    chkSoundtest->setChecked(s.chkStapelSoundtestZeitverlauf != 0);
    btnRug->setText(s.btnStapelKennlinieZeitverlaufRUg);
}

void TfrmZeitverlauf::done(int r)
{
    // Determined before QDialog::done hides the window and its signals reach other handlers.
    // m_schliesst keeps a done() that arrives during FormClose from running it a second time;
    // afterwards m_offen is false and does the same.
    const bool schliessen = m_offen && !m_schliesst;
    QDialog::done(r);
    if (schliessen) {
        m_schliesst = true;
        FormClose();
        m_schliesst = false;
    }
}

void TfrmZeitverlauf::FormClose()
{
    // The reason is handed over before the stop, so that stoppen() already runs with it in place.
    m_lauf->wache().beenden(Laufwache::Grund::Fenster);
    btnStopClick();
    pruefung().zeitverlaufFensterOffen = 0;
    m_offen = false;
}

void TfrmZeitverlauf::keyPressEvent(QKeyEvent *e)
{
    // QDialog would answer Esc with reject() and close the window. Returning early keeps it open
    // and only sets the abort code.
    if (e->key() == Qt::Key_Escape) {
        // The supervision timer ends the run at its next tick.
        AbbruchSetzen(Abbruch::kBediener);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmZeitverlauf::btnZurueckClick()
{
    // accept() leads through done() to FormClose, which calls the stop again. stoppen() is
    // therefore called twice on this route and must bear that.
    btnStopClick();
    accept();
}

// ---- Settings ---------------------------------------------------------------------------------

void TfrmZeitverlauf::edtIntervallChange()
{
    zeitenrechnenExecute();
}

void TfrmZeitverlauf::zeitenrechnenExecute()
{
    // Goes through vorgaben() so that the label and the axis rest on the same reading of the texts
    // as a run does.
    const int gesamt = vorgaben().gesamtzeit();
    labGesamtzeit->setText(QString::number(gesamt));
    m_achseX->setRange(0, gesamt);
}

ZeitverlaufLauf::Vorgaben TfrmZeitverlauf::vorgaben() const
{
    ZeitverlaufLauf::Vorgaben v;
    v.intervall = GanzzahlAusText(edtIntervall->text());
    v.anzahl = GanzzahlAusText(edtAnzahlMessungen->text());
    v.modus = modus();
    // System 1 is the fallback when neither of the other two buttons is checked.
    v.system = rbnSystemC->isChecked() ? 3 : rbnSystemB->isChecked() ? 2 : 1;
    v.softstart = chkSoftstartHeizung->isChecked();
    v.rug200 = btnRug->text() == kRug200;
    v.soundtest = chkSoundtest->isChecked();
    v.typWertZurueckschreiben = chkTypWertZurueckschreiben->isChecked();
    return v;
}

void TfrmZeitverlauf::btnRugClick()
{
    // 1200 changes to 200 only with karteVersionG1 of at least 11.0; in all other cases, also
    // coming from 200, the result is 1200.
    btnRug->setText(btnRug->text() == kRug1200 && geraet().karteVersionG1 >= 11.0 ? kRug200 : kRug1200);
}

void TfrmZeitverlauf::trkMaximumChange()
{
    // Turns the slider position into the axis maximum. With m_grenze at 255, position 1 gives 255
    // mA, position 56 gives 200 and position 255 gives 1.
    linkeAchseSetzen(m_grenze - trkMaximum->value() + 1);
}

void TfrmZeitverlauf::btnAllesLoeschenClick()
{
    // The curves are not touched here; kurvenLeeren empties them when the run signals geleert.
    m_lauf->tabelleLeeren();
    modusSetzen(0);
}

void TfrmZeitverlauf::aufwaermkurveUebernehmen(const QList<QPointF> &punkte, double xMax, double yMax)
{
    // Replaces only the "Ia" curve. The slider keeps its position, and its next move sets the left
    // axis from there again.
    kurve(1).setzen(punkte);
    m_achseX->setRange(0, xMax);
    linkeAchseSetzen(yMax);
}

// ---- Start ------------------------------------------------------------------------------------

void TfrmZeitverlauf::btnStartClick()
{
    // A start during a run is ignored, and so is one without a test environment.
    if (laeuft() || !hauptUmgebung())
        return;
    m_chart->setTitle(T(589));
    m_achseX->setTitleText(T(590));
    // Brings the X axis back to the total time, as aufwaermkurveUebernehmen may have left it at
    // the length of a warm-up.
    zeitenrechnenExecute();
    m_lauf->starten(vorgaben());
}

// ---- Readings -----------------------------------------------------------------------------------

void TfrmZeitverlauf::messwertEintragen(double ia)
{
    // Only passes the value on; the display follows when the run's messwert signal reaches
    // messwertZeigen.
    m_lauf->messwertEintragen(ia);
}

void TfrmZeitverlauf::messwertZeigen(int spalte, int zeile, double sekunden, double ia)
{
    // Moves the selection to the new row, which also scrolls it into view. Unlike setCell, this
    // call takes the row first.
    grdMesswerte->setCurrentCell(zeile, 0);
    const double y = AchsenMaximum(ia, nennIa(), m_grenze);
    // Readings only ever widen the axis. A smaller y leaves the range alone, including one the
    // operator has set with the slider.
    if (y > linkeAchseMaximum()) {
        // Slider before axis, as in FormActivate, because trkMaximumChange would otherwise
        // overwrite the exact y.
        trkMaximum->setValue(ReglerStellung(m_grenze, y));
        linkeAchseSetzen(y);
    }
    kurve(spalte).anhaengen(QPointF(sekunden, ia));
}

// ---- Stop -------------------------------------------------------------------------------------

void TfrmZeitverlauf::btnStopClick()
{
    // Outside a run the stop writes back what the controls show now.
    if (!m_lauf->laeuft())
        m_lauf->vorgabenSetzen(vorgaben());
    m_lauf->stoppen();
}

// ---- Clipboard and print ------------------------------------------------------------------------

void TfrmZeitverlauf::btnTabelleZwischenablageClick()
{
    QApplication::clipboard()->setText(GridAlsText(*grdMesswerte));
}

void TfrmZeitverlauf::btnGrafikZwischenablageClick()
{
    // Grabs the chart as it is drawn at this moment, so the image holds the thinned curves within
    // the current axis ranges.
    QApplication::clipboard()->setImage(chtAnodenstrom->grab().toImage());
}

void TfrmZeitverlauf::btnDruckenClick()
{
    Drucker &d = druckerKomponente();
    d.orientation = Drucker::Ausrichtung::Querformat;
    DruckRaender(15, 10, 10, 0);
    if (!d.printing()) {
        d.title = QStringLiteral("Valdrix");
        // If the job cannot be opened, nothing is printed and endDoc is not called either.
        if (d.beginDoc()) {
            DruckInitialisieren();
            DruckPosition(0, 0);
            DruckSchriftart(QStringLiteral("ARIAL"));
            DruckSchriftgroesse(14);
            DruckSteuercode(QStringLiteral("13"));
            const RoehrenDaten &r = roehre();
            QString gesucht = r.nameAngefragt;
            QString geladen = r.nameZuLaden;
            // Removed from both names before the comparison, so this suffix alone does not count
            // as a difference. A tube requested as A and loaded as B gives the heading "A (B)",
            // two equal names give just "A".
            gesucht.remove(QStringLiteral("Triode(double)"));
            geladen.remove(QStringLiteral("Triode(double)"));
            QString kopf = gesucht;
            if (gesucht != geladen)
                kopf += QStringLiteral(" (") + geladen + QStringLiteral(")");
            PruefUmgebung *h = hauptUmgebung();
            // Without a test environment the number stays empty and the heading ends in "#".
            kopf += QStringLiteral("    #") + (h ? h->messungsId() : QString());
            DruckText(kopf);
            DruckSteuercode(QStringLiteral("14"));
            DruckText(QString(25, QLatin1Char(' ')));
            DruckSchriftgroesse(10);
            DatumHeute();
            // Date and time pass through the same text buffer, so the date has to be copied out
            // before UhrzeitJetzt fills it anew.
            const QString datum = PufferNachText();
            UhrzeitJetzt();
            DruckText(datum + QStringLiteral("  ") + PufferNachText());
            DruckZeileAusgeben();
            DruckSchriftgroesse(14);
            DruckNeueZeile();
            DruckSchriftgroesse(10);
            DruckNeueZeile();
            lbild(240, 0, 25, 0, Pfade::inOrdner(haupt().programmordner, QStringLiteral("logo.bmp")));
            // lbild takes a file path, so the chart goes to the page by way of a temporary bitmap
            // that has to be written first.
            const QString bild = PrivateTempDatei(QStringLiteral("temp.bmp"));
            chtAnodenstrom->grab().toImage().save(bild, "BMP");
            lbild(0, 30, 270, 0, bild);
            DruckPosition(0, 120);
            DruckNeueZeile();
            DruckText(memBemerkungAuswertung->toPlainText());
            DruckNeueZeile();
            // An absolute position: the footer does not move with the length of the remark above
            // it.
            DruckPosition(0, 180);
            DruckSchriftgroesse(10);
            DruckSchriftfarbe(Qt::blue);
            DruckSteuercode(QStringLiteral("13"));
            DruckText(T(551));
            DruckSchriftgroesse(9);
            DruckText(QStringLiteral(" - Röhrenprüfung mit Zeitverlauf des Anodenstroms"));
            DruckSteuercode(QStringLiteral("14"));
            // Takes back the blue of the footer, so that later output is black again.
            DruckSchriftfarbe(Qt::black);
            DruckZeileAusgeben();
            d.endDoc();
        }
    }
    // Reached on every path, also when a job was already printing or beginDoc failed, because the
    // orientation is kept in the printer object beyond this call.
    d.orientation = Drucker::Ausrichtung::Hochformat;
}
