/*
 * Builds and runs the window that regenerates a tube in timed stages, with a stage table, a chart
 * of the anode current and sliders for heater, anode and G1. The controls hold little state:
 * clicks, keys and slider moves go to the RegenerierLauf object, and its signals come back to
 * labels, chart and sliders. FormActivate saves shared device, tube and monitoring settings and
 * overrides them; FormClose puts the saved ones back, so the two must stay paired. The stage table
 * is loaded from a dBase file for the chosen mode and system, and each load or cell edit
 * recalculates cells and chart scale.
 */
#include "tester/special/TfrmRegenerieren.h"
#include "tester/core/laufabbruch.h"

#include "common/dbase.h"
#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/regeneriertabelle.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/pfade.h"
#include "platform/pfeil.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/zeigerinstrument.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/chartschriften.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/core/roehrenmodell.h"
#include "tester/special/regenerierlauf.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialzustand.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Regenerierung;

namespace {

QString T(int n)
{
    return Meldungstext(n);
}

// A colour as the stored colour values give it (red in the low byte).
QColor farbeVon(int wert)
{
    // Example: 14220542 gives red 254, green 252 and blue 216; 65280 is pure green and 255 pure
    // red.
    return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF);
}

// The main window's meter of the name: caption and colour, or full scale.
void instrumentBeschriften(const char *name, const QString &titel, const QColor &farbe)
{
    // Without a main window there is no meter to label, and the call does nothing.
    if (PruefUmgebung *h = hauptUmgebung()) {
        h->instrumentTitelSetzen(QString::fromLatin1(name), titel);
        h->instrumentFarbeSetzen(QString::fromLatin1(name), farbe);
    }
}

void instrumentMaximum(const char *name, double maximum)
{
    if (PruefUmgebung *h = hauptUmgebung())
        h->instrumentMaximumSetzen(QString::fromLatin1(name), maximum);
}

int anodenVollausschlagMa()
{
    // The cast cuts off the fraction, because the chart slider and the top of the axis are
    // calculated in whole mA.
    return static_cast<int>(geraet().maxMAnodenstrom);
}

// The editors of the stage grid: lengths and the list items as the table defines them.
class StufenEditoren : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The two list columns get a combo box, the other columns a line edit whose length and pattern
    // depend on the column. An empty pattern means that any text up to the length limit is
    // accepted.
    QWidget *createEditor(QWidget *eltern, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int c = index.column();
        if (c == kGitter || c == kDann) {
            auto *cb = new QComboBox(eltern);
            cb->addItems(c == kGitter ? gitterListe() : dannListe());
            return cb;
        }
        auto *e = new QLineEdit(eltern);
        QString muster;
        switch (c) {
        case kBezeichnung: e->setMaxLength(40); break;
        case kZiel: e->setMaxLength(5); break;
        case kUhVolt: e->setMaxLength(5); muster = QStringLiteral("[0-9.,]{0,5}"); break;
        case kUa:
        // Here a single dash is valid as well as up to three digits, so the alternative must stay
        // in the pattern.
        case kUg1: e->setMaxLength(3); muster = QStringLiteral("-|\\d{0,3}"); break;
        case kMaxIg: e->setMaxLength(2); muster = QStringLiteral("\\d{0,2}"); break;
        default: e->setMaxLength(3); muster = QStringLiteral("\\d{0,3}"); break;
        }
        if (!muster.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), e));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            const int i = cb->findText(index.data().toString());
            // findText returns -1 for a text that is not in the list, such as that of an empty
            // cell. The editor then starts on the first item, and setModelData writes that item to
            // the cell when the edit is committed.
            cb->setCurrentIndex(std::max(i, 0));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // Writing the cell raises itemChanged on the grid, which in turn starts
            // BerechnungenExecute.
            model->setData(index, cb->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The anode-current chart; after each drawing the stage marks of stages 2 to 6.
class StufenChart : public QChartView {
public:
    // The marks are fetched through a function at every paint, so the chart keeps no copy of them;
    // a new stage start shows up with the next repaint.
    StufenChart(QChart *chart, QWidget *eltern, std::function<QList<int>()> marken)
        : QChartView(chart, eltern), m_marken(std::move(marken))
    {
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // The base class paints the chart first; drawn before it, the marks would be covered.
        QChartView::paintEvent(e);
        QPainter p(viewport());
        p.setPen(QPen(Qt::black, 1));
        const QRectF flaeche = chart()->plotArea();
        const auto series = chart()->series();
        // mapToPosition needs a series to know which axes apply, so an empty chart gets no marks.
        if (series.isEmpty())
            return;
        for (int x : m_marken()) {
            // Only the x of this point is used. The height of the line comes from the plot area,
            // 30 units below its top to 45 above its bottom, and mapFromScene turns both ends into
            // view coordinates for the painter.
            const QPointF punkt = chart()->mapToPosition(QPointF(x, 0), series.first());
            const QPointF oben = mapFromScene(QPointF(punkt.x(), flaeche.top() + 30));
            const QPointF unten = mapFromScene(QPointF(punkt.x(), flaeche.bottom() - 45));
            p.drawLine(oben, unten);
        }
    }

private:
    std::function<QList<int>()> m_marken;
};

} // namespace

TfrmRegenerieren::TfrmRegenerieren(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmRegenerieren::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmRegenerieren"));
    setWindowTitle(QStringLiteral("regenerieren"));
    aufbauen();
    // Read before FensterKonvention, so that the scaling below starts from the unscaled row
    // height.
    const int zeilenHoehe = grdRegenerieren->verticalHeader()->defaultSectionSize();
    FensterKonvention(this, QStringLiteral("Regenerieren"), Beschriftung::MitTrenner);
    // The stage grid and the chart follow the screen height beyond the common scaling.
    if (SkalierungAktiv()) {
        const int hoehe = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdRegenerieren, hoehe, kEntwurfsHoehe);
        // Multiplying before dividing keeps the integer result precise. On a screen twice the
        // design height a row of 30 becomes 30 * 2 - 1 = 59; on a very small one it stays at 4 or
        // more.
        grdRegenerieren->verticalHeader()->setDefaultSectionSize(std::max(4, zeilenHoehe * hoehe / kEntwurfsHoehe - 1));
        ChartSchriftenSkalieren(chtAnodenstrom->chart(), hoehe);
    }
    BeiAktivierung(this, [this] { FormActivate(); });
}

// Creates the controls first, then the run object that needs the finished grid, and connects the
// signals last. The start values set on the way therefore trigger no handler.
void TfrmRegenerieren::aufbauen()
{
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    haupt->addLayout(links, 1);

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(BenanntesLabel(this, "Label1", "Regeneriermodus:"));
    edtValdrix_Regenerier = Benannt(new QComboBox(this), "edtValdrix_Regenerier");
    edtValdrix_Regenerier->setMinimumWidth(220);
    kopf->addWidget(edtValdrix_Regenerier);
    kopf->addSpacing(12);
    kopf->addWidget(BenanntesLabel(this, "Label2", "System:"));
    rbnSystemA = Benannt(new QRadioButton(QStringLiteral("1"), this), "rbnSystemA");
    rbnSystemB = Benannt(new QRadioButton(QStringLiteral("2"), this), "rbnSystemB");
    rbnSystemC = Benannt(new QRadioButton(QStringLiteral("3"), this), "rbnSystemC");
    rbnSystemA->setChecked(true);
    kopf->addWidget(rbnSystemA);
    kopf->addWidget(rbnSystemB);
    kopf->addWidget(rbnSystemC);
    labSystemart = BenanntesLabel(this, "labSystemart", "");
    kopf->addWidget(labSystemart);
    kopf->addStretch();
    btnSaveCsv = BenannterKnopf(this, "btnSaveCsv", "to csv");
    Button1 = BenannterKnopf(this, "Button1", "from csv");
    kopf->addWidget(btnSaveCsv);
    kopf->addWidget(Button1);
    links->addLayout(kopf);

    PageControl1 = Benannt(new QTabWidget(this), "PageControl1");
    tabTabelle = Benannt(new QWidget, "tabTabelle");
    tabBemerkungen = Benannt(new QWidget, "tabBemerkungen");
    auto *tl = new QVBoxLayout(tabTabelle);
    grdRegenerieren = Benannt(new GridWidget(tabTabelle, kSpalten, kStufen + 1, 1, 1), "grdRegenerieren");
    grdRegenerieren->setItemDelegate(new StufenEditoren(grdRegenerieren));
    // setCell takes the column before the row. Row 0 holds the headings and column 0 the stage
    // numbers, so stage s is always grid row s.
    for (int c = 0; c < kSpalten; ++c)
        grdRegenerieren->setCell(c, 0, kopfzeile().at(c));
    for (int s = 1; s <= kStufen; ++s)
        grdRegenerieren->setCell(0, s, QString::number(s));
    grdRegenerieren->setColumnWidth(kBezeichnung, 150);
    tl->addWidget(grdRegenerieren);
    auto *bl = new QVBoxLayout(tabBemerkungen);
    memRegeneri_Bemerkung = Benannt(new QPlainTextEdit(tabBemerkungen), "memRegeneri_Bemerkung");
    memRegeneri_Bemerkung->setReadOnly(true);
    bl->addWidget(memRegeneri_Bemerkung);
    PageControl1->addTab(tabTabelle, QStringLiteral("Tabelle"));
    PageControl1->addTab(tabBemerkungen, QStringLiteral("Bemerkungen"));
    links->addWidget(PageControl1, 3);

    // Chart of the anode current with the slider of its top.
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Verlauf Anodenstrom"));
    chart->legend()->hide();
    seriesAnodenstrom = new QLineSeries;
    seriesAnodenstrom->setObjectName(QStringLiteral("seriesAnodenstrom"));
    seriesAnodenstrom->setName(QStringLiteral("Anodenstrom"));
    seriesAnodenstrom->setColor(Qt::red);
    chart->addSeries(seriesAnodenstrom);
    achseZeit = new QValueAxis;
    achseStrom = new QValueAxis;
    achseZeit->setTitleText(QStringLiteral("Zeit Sekunden"));
    achseStrom->setTitleText(QStringLiteral("mA"));
    achseZeit->setRange(0, 1);
    achseStrom->setRange(0, 300);
    chart->addAxis(achseZeit, Qt::AlignBottom);
    chart->addAxis(achseStrom, Qt::AlignLeft);
    seriesAnodenstrom->attachAxis(achseZeit);
    seriesAnodenstrom->attachAxis(achseStrom);
    for (QValueAxis *a : {achseZeit, achseStrom})
        ChartAchsen::rundTeilen(chart, a);
    chtAnodenstrom = new StufenChart(chart, this, [this] { return stufenmarken(); });
    chtAnodenstrom->setObjectName(QStringLiteral("chtAnodenstrom"));
    chtAnodenstrom->setMinimumHeight(160);
    trkMaximum = Benannt(new QSlider(Qt::Vertical, this), "trkMaximum");
    trkMaximum->setRange(1, 250);
    trkMaximum->setValue(250);
    // Inverted, the smallest slider value is at the top. trkMaximumChange turns a small value into
    // a high end of the axis, so pushing the slider up raises the scale.
    trkMaximum->setInvertedAppearance(true);
    auto *chartZeile = new QHBoxLayout;
    chartZeile->addWidget(chtAnodenstrom, 1);
    chartZeile->addWidget(trkMaximum);
    links->addLayout(chartZeile, 2);
    // These two hidden fields store the current limits for anode and grid. The run fills them
    // through grenzenGesetzt, and ChartVorbereitenExecute limits them and writes them back.
    edtMaxRegenerierstromA = Benannt(new QLineEdit(QStringLiteral("9999"), this), "edtMaxRegenerierstromA");
    edtMaxRegenerierstromG = Benannt(new QLineEdit(QStringLiteral("99"), this), "edtMaxRegenerierstromG");
    edtMaxRegenerierstromA->hide();
    edtMaxRegenerierstromG->hide();

    // Run controls.
    auto *lauf = new QHBoxLayout;
    btnStart = BenannterKnopf(this, "btnStart", "&Start");
    btnStop = BenannterKnopf(this, "btnStop", "Sto&p");
    btnStufeNochmal = BenannterKnopf(this, "btnStufeNochmal", "+30 s");
    btnStufeVor = BenannterKnopf(this, "btnStufeVor", "nächste Stufe");
    btnOK = BenannterKnopf(this, "btnOK", " be&enden");
    for (QPushButton *b : {btnStart, btnStop, btnStufeNochmal, btnStufeVor})
        lauf->addWidget(b);
    lauf->addWidget(BenanntesLabel(this, "Label3", "vergangene Zeit (s):"));
    labGesamtzaehler = BenanntesLabel(this, "labGesamtzaehler", "0");
    lauf->addWidget(labGesamtzaehler);
    labMeldung = BenanntesLabel(this, "labMeldung", "--");
    lauf->addWidget(labMeldung, 1);
    pfeil = new Pfeil(this, Pfeil::Richtung::Rechts);
    pfeil->setObjectName(QStringLiteral("Pfeil"));
    pfeil->setFarbe(Qt::yellow);
    pfeil->hide();
    lauf->addWidget(pfeil);
    labRegKathodenstrom = BenanntesLabel(this, "labRegKathodenstrom", "0");
    lauf->addWidget(labRegKathodenstrom);
    lauf->addWidget(BenanntesLabel(this, "Label4", "mA"));
    lauf->addWidget(btnOK);
    links->addLayout(lauf);

    // Supply sliders.
    auto *versorgung = new QGridLayout;
    haupt->addLayout(versorgung);
    // Builds one supply column from top to bottom: caption, slider, read-only value, plus and
    // minus. The control pointers are passed by reference, so the call fills the window's own
    // members.
    const auto spalte = [&](int c, const char *titel, QSlider *&pot, const char *potName, QLineEdit *&edt,
                            const char *edtName, QPushButton *&auf, const char *aufName, QPushButton *&ab,
                            const char *abName) {
        versorgung->addWidget(BenanntesLabel(this, QByteArray("lab").append(potName).constData(), titel), 0, c);
        pot = Benannt(new QSlider(Qt::Vertical, this), potName);
        pot->setRange(0, 255);
        pot->setMinimumHeight(180);
        versorgung->addWidget(pot, 1, c);
        edt = Benannt(new QLineEdit(QStringLiteral("0,00"), this), edtName);
        edt->setReadOnly(true);
        edt->setMaximumWidth(70);
        versorgung->addWidget(edt, 2, c);
        auf = BenannterKnopf(this, aufName, "+");
        ab = BenannterKnopf(this, abName, "-");
        versorgung->addWidget(auf, 3, c);
        versorgung->addWidget(ab, 4, c);
    };
    spalte(0, "H", potH, "potH", edtmanH, "edtmanH", btnHAuf, "btnHAuf", btnHAb, "btnHAb");
    spalte(1, "A", potA, "potA", edtmanA, "edtmanA", btnAAuf, "btnAAuf", btnAab, "btnAab");
    spalte(2, "G1", potG2, "potG2", edtmanG2, "edtmanG2", btnG2Auf, "btnG2Auf", btnG2ab, "btnG2ab");
    // Radio buttons with the same parent exclude each other. Each range pair has its own
    // container, or choosing a heater range would switch off the anode range or the system.
    auto *hBereich = new QWidget(this);
    auto *hl = new QVBoxLayout(hBereich);
    rbnHhi = Benannt(new QRadioButton(QStringLiteral("127,5 V"), hBereich), "rbnHhi");
    rbnHlo = Benannt(new QRadioButton(QStringLiteral("12,75 V"), hBereich), "rbnHlo");
    rbnHlo->setChecked(true);
    hl->addWidget(rbnHhi);
    hl->addWidget(rbnHlo);
    auto *aBereich = new QWidget(this);
    auto *al = new QVBoxLayout(aBereich);
    rbnAhi = Benannt(new QRadioButton(QStringLiteral("306 V"), aBereich), "rbnAhi");
    rbnAhiErh = Benannt(new QRadioButton(QStringLiteral("300-606 V"), aBereich), "rbnAhiErh");
    rbnAhi->setChecked(true);
    al->addWidget(rbnAhi);
    al->addWidget(rbnAhiErh);
    versorgung->addWidget(hBereich, 5, 0);
    versorgung->addWidget(aBereich, 5, 1);
    btnHeizspannungNachregeln = new Netztaste(this);
    btnHeizspannungNachregeln->setObjectName(QStringLiteral("btnHeizspannungNachregeln"));
    btnHeizspannungNachregeln->setCaption(QStringLiteral("H nachr."));
    btnHeizspannungNachregeln->setCheckable(true);
    versorgung->addWidget(btnHeizspannungNachregeln, 6, 0, 1, 2);
    heizungNachregelnAnzeigen(true);

    // The run works directly on the stage grid, so the grid must exist before it and stay alive as
    // long as it does.
    m_lauf = new RegenerierLauf(*grdRegenerieren, this);
    // The timers belong to the run; the window only keeps pointers to them.
    tmrRegenerierSekunden = m_lauf->tmrRegenerierSekunden;
    tmrRegenerierAnzeige = m_lauf->tmrRegenerierAnzeige;
    tmrSenden = m_lauf->tmrSenden;
    tmrStrombegrenzung = m_lauf->tmrStrombegrenzung;
    laufVerbinden();

    connect(edtValdrix_Regenerier, &QComboBox::currentIndexChanged, this, [this] { edtValdrix_RegenerierChange(); });
    // toggled fires for the button switched off as well as for the one switched on. Reacting only
    // to the latter loads the table once per change.
    for (QRadioButton *r : {rbnSystemA, rbnSystemB, rbnSystemC})
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                rbnSystemAClick();
        });
    connect(grdRegenerieren, &QTableWidget::itemChanged, this, [this] {
        // Cells written by the calculation or by the run raise itemChanged too. Without these two
        // checks BerechnungenExecute would call itself again through its own writes.
        if (!m_rechnet && !m_lauf->schreibtTabelle())
            BerechnungenExecute();
    });
    connect(trkMaximum, &QSlider::valueChanged, this, [this] { trkMaximumChange(); });
    connect(btnSaveCsv, &QPushButton::clicked, this, &TfrmRegenerieren::btnSaveCsvClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmRegenerieren::Button1Click);
    connect(btnStart, &QPushButton::clicked, this, &TfrmRegenerieren::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmRegenerieren::btnStopClick);
    connect(btnStufeNochmal, &QPushButton::clicked, this, &TfrmRegenerieren::btnStufeNochmalClick);
    connect(btnStufeVor, &QPushButton::clicked, this, &TfrmRegenerieren::btnStufeVorClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRegenerieren::btnOKClick);
    connect(potH, &QSlider::valueChanged, this, &TfrmRegenerieren::potHChange);
    connect(potA, &QSlider::valueChanged, this, &TfrmRegenerieren::potAChange);
    connect(potG2, &QSlider::valueChanged, this, &TfrmRegenerieren::potG2Change);
    connect(rbnHhi, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnHhiClick();
    });
    connect(rbnHlo, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnHloClick();
    });
    connect(rbnAhi, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnAhiClick();
    });
    connect(rbnAhiErh, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnAhiErhClick();
    });
    connect(btnHeizspannungNachregeln, &QAbstractButton::clicked, this, &TfrmRegenerieren::btnHeizspannungNachregelnClick);
    // The step buttons change the position held by the run, not the slider; the slider and its
    // field are set in schieberZeigen.
    connect(btnHAuf, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberH, 1); });
    connect(btnHAb, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberH, -1); });
    connect(btnAAuf, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberA, 1); });
    connect(btnAab, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberA, -1); });
    connect(btnG2Auf, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberG1, 1); });
    connect(btnG2ab, &QPushButton::clicked, this, [this] { m_lauf->schritt(RegenerierLauf::kSchieberG1, -1); });

    // The window sees the keys first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1100, 720);
}

// ---- Activation and close ------------------------------------------------------------------

void TfrmRegenerieren::showEvent(QShowEvent *e)
{
    // done sets this flag, so it has to be cleared before each new show; otherwise FormActivate
    // would return at once and the window could not be closed again.
    m_schliesst = false;
    QDialog::showEvent(e);
}

// Receives keys while the focus is on the window itself, and keys that a control passes on.
// Example: H in a control steps the heater once in eventFilter; if the control then ignores the
// key, it arrives here with the flag set and causes no second step.
void TfrmRegenerieren::keyPressEvent(QKeyEvent *e)
{
    // A key of a control that the window handled already on its way (see eventFilter).
    if (m_tasteBehandelt) {
        m_tasteBehandelt = false;
        QDialog::keyPressEvent(e);
        return;
    }
    if (FormKeyDown(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

// Runs at every activation, not only at the first. The overrides and chart texts are set each
// time, while the basic setup further down runs only while regenerierenErstaufruf is 1.
void TfrmRegenerieren::FormActivate()
{
    // An activation can still arrive while the window is closing; acting on it would apply the
    // overrides again after FormClose has restored the settings.
    if (!isVisible() || m_schliesst)
        return;
    RegenerierZustand &z = regenerierung();
    GeraeteEinstellungen &g = geraet();
    // Must be set before the table is loaded, because BerechnungenExecute returns at once without
    // it.
    z.regenerierenAktiv = 1;
    // Saves only once until FormClose clears the flag. A second activation would otherwise store
    // the overrides 1000 and 9999 as if they were the operator's settings, and closing would keep
    // them for good.
    if (!z.gesichert) {
        z.gesichert = true;
        z.kurzschluss600Gemerkt = g.kurzschluss600;
        z.erhoehungAbGemerkt = g.aErhoehungAb;
    }
    g.kurzschluss600 = 1000.0;
    ueberwachung().stromUeberwachung = 0;
    ueberwachung().ueberspannungAktiv = 0;
    g.aErhoehungAb = 9999.0;
    // Coming back to the window while a run goes on must not drop a slider value that is
    // still waiting for the sending timer: the tester would keep the old voltage.
    if (!m_lauf->laeuft())
        z.heizungSenden = z.anodeSenden = z.g1Senden = 0;
    achseStrom->setMax(300);
    chtAnodenstrom->chart()->setTitle(T(589));
    achseZeit->setTitleText(T(590));
    PageControl1->setTabText(0, T(634));
    PageControl1->setTabText(1, T(635));

    if (spezialZustand().regenerierenErstaufruf == 1) {
        PruefUmgebung *h = hauptUmgebung();
        z.anodenOffset = 0.0;
        ErhoehungswertSetzen(0.0);
        m_lauf->anodenbereichWaehlen(false);
        bereichsbeschriftung();
        // Without a main window the regulation counts as off, and so FormClose does not try to
        // switch it on again.
        z.stromregelungGemerkt = h && h->stromregelung();
        if (z.stromregelungGemerkt)
            h->regelungWaehlen(false);
        StromregelungSetzen(false);
        // Stored before the table is loaded, since RegenerierdatenLadenExecute writes this value
        // back into the tube data, and FormClose does the same at the end.
        z.heizspannungGemerkt = roehre().uh;
        m_lauf->grundstellung();
        roehre().aktuellesSystem = 1;
        {
            // Blocked because the change would otherwise load the table here, before the mode list
            // is filled.
            const QSignalBlocker sperre(rbnSystemA);
            rbnSystemA->setChecked(true);
        }
        labMeldung->clear();
        // The mode list of the start-up.
        const QStringList &modi = startListen().regenerierModi;
        QStringList bisher;
        for (int i = 0; i < edtValdrix_Regenerier->count(); ++i)
            bisher << edtValdrix_Regenerier->itemText(i);
        if (bisher != modi) {
            // clear and addItems move the current index. Unblocked, that would run
            // edtValdrix_RegenerierChange and overwrite the chosen mode before it is looked up
            // below.
            const QSignalBlocker sperre(edtValdrix_Regenerier);
            edtValdrix_Regenerier->clear();
            // An empty mode list still gets one blank item; btnStartClick recognises the blank
            // text and refuses to start.
            edtValdrix_Regenerier->addItems(modi.isEmpty() ? QStringList{QString()} : modi);
        }
        RegenerierdatenLadenExecute();
        // When no record fits the mode, the load has already closed the window and FormClose has
        // run. Going on would change the meter scale again. regenerierenErstaufruf stays 1, so the
        // next opening repeats the whole setup.
        if (m_schliesst)
            return;
        {
            // The item whose leading number is the chosen mode (the numbers may have gaps);
            // none: the empty first item.
            const int modus = ganzeZahl(GewaehlterRegeneriermodus());
            int index = 0;
            for (int i = 0; i < edtValdrix_Regenerier->count(); ++i) {
                const QString text = edtValdrix_Regenerier->itemText(i);
                // Example: with the items blank, "1 ..." and "4 ...", mode 4 gives index 2, not 4.
                // Blank items are skipped so that they cannot match as a number.
                if (!text.trimmed().isEmpty() && ganzeZahl(text) == modus) {
                    index = i;
                    break;
                }
            }
            const QSignalBlocker sperre(edtValdrix_Regenerier);
            edtValdrix_Regenerier->setCurrentIndex(index);
        }
        spezialZustand().regenerierenErstaufruf = 0;
        // With a 12-bit anode card the full scale is the high range plus the available raise, cut
        // to whole volts; otherwise it is 600.
        instrumentMaximum("vrmAnodenspannung", Versorgungskarte::IstZwoelfBit(g.karteVersionA)
                                                   ? std::trunc(g.bereichA.umaxHi + g.aErhoehungVorhanden)
                                                   : 600.0);
        QCoreApplication::processEvents();
    }
    emit aktiviert();
}

// Reverses what FormActivate overrode. It is called from done after the run has stopped, because
// the run works with these settings.
void TfrmRegenerieren::FormClose()
{
    RegenerierZustand &z = regenerierung();
    GeraeteEinstellungen &g = geraet();
    z.regenerierenAktiv = 0;
    if (PruefUmgebung *h = hauptUmgebung()) {
        if (z.stromregelungGemerkt)
            h->regelungWaehlen(true);
        // Read after the regulation may have been switched on again, so the flag takes the main
        // window's final state.
        StromregelungSetzen(h->stromregelung());
    }
    // Only two scales are possible here: a device maximum of 325 or more gives 325, anything below
    // gives 300.
    instrumentMaximum("vrmAnodenspannung", g.maxMAnodenspannung >= 325.0 ? 325.0 : 300.0);
    roehre().uh = z.heizspannungGemerkt;
    // Nothing is written back unless FormActivate saved something; this keeps unset values out of
    // the device settings.
    if (z.gesichert) {
        g.kurzschluss600 = z.kurzschluss600Gemerkt;
        g.aErhoehungAb = z.erhoehungAbGemerkt;
        z.gesichert = false;
    }
    ueberwachung().stromUeberwachung = 1;
}

// Every way the window ends: a run still going is stopped first, and what the window
// overrode is put back once.
void TfrmRegenerieren::done(int ergebnis)
{
    // Stopping and closing can lead back into this method. The flag lets only the first call
    // through, so the settings are restored once per show.
    if (m_schliesst)
        return;
    m_schliesst = true;
    // The controls are built at the first show, so a window that was never shown has no run
    // object.
    if (m_lauf) {
        m_lauf->wache().beenden(Laufwache::Grund::Fenster);
        if (m_lauf->laeuft())
            btnStopClick();
    }
    FormClose();
    QDialog::done(ergebnis);
}

void TfrmRegenerieren::btnOKClick()
{
    // The run is stopped before the message goes out and the window closes, so done normally finds
    // no run left to stop.
    btnStopClick();
    MidiSenden(Protokoll::kAllesAus, 0);
    close();
}

// ---- Stage table ---------------------------------------------------------------------------

void TfrmRegenerieren::RegenerierdatenLadenExecute()
{
    RegenerierZustand &z = regenerierung();
    // Each load starts from the remembered heater voltage, not from a value that an earlier mode
    // or system left in the tube data.
    roehre().uh = z.heizspannungGemerkt;
    const int modus = ganzeZahl(GewaehlterRegeneriermodus());
    // Stays -1 when the table does not open or has no record for the mode; both cases end in the
    // same message and close the window.
    int gefunden = -1;
    // A table that does not open shows the engine's own message; then no mode is found.
    if (dbase_open(Pfade::inOrdner(QDir::currentPath(), QStringLiteral("regeneri.dbf"))) == 1) {
        const quint32 n = dbase().inst1.anzahl;
        for (quint32 i = 0; i < n; ++i) {
            if (dbase_read(i) < 0)
                continue;
            // Field 0 holds the mode number. The first matching record is taken, and a record that
            // cannot be read is passed over.
            if (ganzeZahl(dbase_feldtext(0)) == modus) {
                gefunden = static_cast<int>(i);
                break;
            }
        }
    }
    if (gefunden < 0) {
        dbase_close();
        Prompt::zeigen(T(368));
        // close leads to done, which sets m_schliesst; FormActivate checks that flag after this
        // method returns.
        close();
        return;
    }
    {
        // Without the blocker every cell written here would start a calculation on a half-filled
        // table. BerechnungenExecute runs once, after the loading.
        const QSignalBlocker sperre(grdRegenerieren);
        for (int s = 1; s <= kStufen; ++s) {
            grdRegenerieren->setCell(0, s, QString::number(s));
            for (int c = 1; c < kSpalten; ++c)
                grdRegenerieren->setCell(c, s, QString());
        }
        dbase_read(static_cast<quint32>(gefunden));
        const int felder = dbase().inst1.anzahlFelder;
        memRegeneri_Bemerkung->setPlainText(felder > 2 ? dbase_feldtext(2) : QString());
        for (int c = 1; c < kSpalten; ++c)
            for (int s = 1; s <= kStufen; ++s) {
                const int f = feldNummer(c, s);
                // A field number beyond the fields of the table leaves the cell empty and is not
                // read.
                grdRegenerieren->setCell(c, s, f < felder ? dbase_feldtext(f).trimmed() : QString());
            }
    }
    dbase_close();
    if (PruefUmgebung *h = hauptUmgebung()) {
        // GridToGlobal runs first, so that the system type shown and the tube data check come
        // after the transfer of the newly loaded grid.
        GridToGlobal();
        labSystemart->setText(roehre().systemart);
        h->roehrenDatenPruefen();
    }
    BerechnungenExecute();
    z.gesamtzeit = 0;
    z.stufenzeit = 0;
}

// Recalculates the cells, then prepares the chart and fits the current axis to the table. Does
// nothing while the window is not active, for example when a cell changes after FormClose.
void TfrmRegenerieren::BerechnungenExecute()
{
    RegenerierZustand &z = regenerierung();
    if (z.regenerierenAktiv != 1)
        return;
    m_rechnet = true;
    zellenBerechnen(*grdRegenerieren, z.heizspannungGemerkt);
    m_rechnet = false;
    // Comes before the slider and axis are set below, because it sets the same slider from the
    // stored limit; the values from the table must be the last ones written.
    ChartVorbereitenExecute();
    const int f = anodenVollausschlagMa();
    const int oben = chartObergrenze(*grdRegenerieren, f);
    {
        const QSignalBlocker sperre(trkMaximum);
        // The inverse of trkMaximumChange: with a full scale of 300 and a top of 200 the slider
        // goes to 101, and 300 + 1 - 101 is 200 again. The slider ends at 250, so a top of 40
        // would need 261 and is held at 250, while the axis still gets 40 below.
        trkMaximum->setValue(f - oben + 1);
    }
    achseStrom->setMax(oben);
    instrumentBeschriften("vrmSchirmgitterspannung", T(374), farbeVon(14220542));
    instrumentBeschriften("vrmSchirmgitterstrom", T(375), farbeVon(14220542));
    instrumentBeschriften("vrmGitterspannung", T(376), Qt::gray);
    instrumentBeschriften("vrmGitterspannungG3", T(377), Qt::gray);
}

void TfrmRegenerieren::ChartVorbereitenExecute()
{
    seriesAnodenstrom->clear();
    // The start text 9999 becomes 250 here. The slider then stands at 251 - 250 = 1; a limit of
    // 120 would put it at 131.
    const double grenze = std::clamp(zahl(edtMaxRegenerierstromA->text()), 0.0, 250.0);
    edtMaxRegenerierstromA->setText(ZahlAllgemein(grenze));
    {
        const QSignalBlocker sperre(trkMaximum);
        trkMaximum->setValue(251 - static_cast<int>(grenze));
    }
    achseStrom->setMin(0);
    // Pending events are handled here, so other handlers of this window can run in the middle of
    // the preparation.
    QCoreApplication::processEvents();
    // At least one second, so the time axis keeps a length when the table has no stage times.
    achseZeit->setMax(std::max(1, zeitStufen1bis6(*grdRegenerieren)));
    // The grid limit never exceeds what the device allows for G2, whatever the run or the start
    // text 99 asks for.
    const double g = std::min(zahl(edtMaxRegenerierstromG->text()), geraet().maxMG2Strom);
    edtMaxRegenerierstromG->setText(ZahlAllgemein(g));
}

void TfrmRegenerieren::rbnSystemAClick()
{
    // Serves all three system buttons, so it reads their state and does not rely on its name; with
    // neither 2 nor 3 checked it is system 1.
    roehre().aktuellesSystem = rbnSystemC->isChecked() ? 3 : rbnSystemB->isChecked() ? 2 : 1;
    RegenerierdatenLadenExecute();
}

void TfrmRegenerieren::edtValdrix_RegenerierChange()
{
    // Assigns through the returned reference, so the choice goes into the shared setting that the
    // load reads next. Only the number of the item text is kept.
    GewaehlterRegeneriermodus() = QString::number(ganzeZahl(edtValdrix_Regenerier->currentText()));
    RegenerierdatenLadenExecute();
}

void TfrmRegenerieren::trkMaximumChange()
{
    // Example with a full scale of 300: slider value 1 gives a top of 300, value 250 gives 51.
    achseStrom->setMax(anodenVollausschlagMa() + 1 - trkMaximum->value());
}

QList<int> TfrmRegenerieren::stufenmarken() const
{
    QList<int> m;
    for (int s = 2; s <= 6; ++s)
        if (regenerierung().stufenbeginn[s] != 0)
            m << regenerierung().stufenbeginn[s];
    return m;
}

void TfrmRegenerieren::btnSaveCsvClick()
{
    const QString pfad = Regeneriertabelle::pfad(bibliothek().programmordner);
    QString fehler;
    if (!Regeneriertabelle::speichern(pfad, *grdRegenerieren, &fehler)) {
        Prompt::zeigen(fehler);
        return;
    }
    Prompt::zeigen(T(663) + QStringLiteral(" ") + QDir::toNativeSeparators(pfad));
}

void TfrmRegenerieren::Button1Click()
{
    const Regeneriertabelle::Inhalt inhalt = Regeneriertabelle::laden(Regeneriertabelle::pfad(bibliothek().programmordner));
    // A failed load leaves the grid as it was; with an empty error text it ends without a message.
    if (!inhalt.ok) {
        if (!inhalt.fehler.isEmpty())
            Prompt::zeigen(inhalt.fehler);
        return;
    }
    if (!inhalt.hinweis.isEmpty())
        RegenerierLauf::logZeile(inhalt.hinweis);
    const QSignalBlocker sperre(grdRegenerieren);
    Regeneriertabelle::inGrid(inhalt, *grdRegenerieren);
}

// ---- Keys ------------------------------------------------------------------------------------

bool TfrmRegenerieren::eventFilter(QObject *o, QEvent *e)
{
    // A control that uses up the key never passes it to keyPressEvent, so the flag would stay set
    // and hide the next key from the window. The release clears it.
    if (e->type() == QEvent::KeyRelease)
        m_tasteBehandelt = false;
    // Only keys of child controls are handled here. The window's own key events go to
    // keyPressEvent, which calls FormKeyDown itself.
    if (e->type() == QEvent::KeyPress && o != this && isAncestorOf(qobject_cast<QWidget *>(o))) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (FormKeyDown(taste))
            return true;
        // The control still gets the key; when it passes it on, the window does not act twice.
        m_tasteBehandelt = true;
    }
    return QDialog::eventFilter(o, e);
}

// Returns true when the key is used up. The letters step a supply up or down and return false, so
// the control with the focus gets them as well.
bool TfrmRegenerieren::FormKeyDown(int taste)
{
    switch (taste) {
    case Qt::Key_Escape:
        // Only requests the abort. Because the key counts as used up, QDialog does not see Escape,
        // which would close the window.
        AbbruchSetzen(Abbruch::kBediener);
        return true;
    case Qt::Key_Space:
        // Space stops the run wherever the focus is; used up here, it cannot press a focused
        // button at the same time.
        btnStopClick();
        return true;
    case Qt::Key_H: m_lauf->schritt(RegenerierLauf::kSchieberH, 1); return false;
    case Qt::Key_N: m_lauf->schritt(RegenerierLauf::kSchieberH, -1); return false;
    case Qt::Key_G: m_lauf->schritt(RegenerierLauf::kSchieberG1, 1); return false;
    case Qt::Key_B: m_lauf->schritt(RegenerierLauf::kSchieberG1, -1); return false;
    case Qt::Key_A: m_lauf->schritt(RegenerierLauf::kSchieberA, 1); return false;
    case Qt::Key_Y: m_lauf->schritt(RegenerierLauf::kSchieberA, -1); return false;
    default: return false;
    }
}

// ---- Run ---------------------------------------------------------------------------------------

bool TfrmRegenerieren::laeuft() const
{
    // Also valid before the first show, when no run object exists yet.
    return m_lauf && m_lauf->laeuft();
}

const Laufwache &TfrmRegenerieren::wache() const
{
    // Needs the built window, as the reference points into the run object; it must not be kept
    // longer than the window lives.
    return m_lauf->wache();
}

// What the run shows goes to the window's controls.
void TfrmRegenerieren::laufVerbinden()
{
    // Connected after all controls exist, since the receivers are used directly. These signals are
    // how the run reaches the window's display.
    RegenerierLauf *l = m_lauf;
    connect(l, &RegenerierLauf::meldung, labMeldung, &QLabel::setText);
    connect(l, &RegenerierLauf::gesamtzeit, this, [this](int s) { labGesamtzaehler->setText(QString::number(s)); });
    connect(l, &RegenerierLauf::stufeGewaehlt, this, [this](int s) { grdRegenerieren->selectRow(s); });
    connect(l, &RegenerierLauf::stufeBegonnen, this, &TfrmRegenerieren::stufeBegonnen);
    connect(l, &RegenerierLauf::chartVorbereiten, this, &TfrmRegenerieren::ChartVorbereitenExecute);
    connect(l, &RegenerierLauf::grenzenGesetzt, this, [this](const QString &anode, const QString &gitter) {
        edtMaxRegenerierstromA->setText(anode);
        edtMaxRegenerierstromG->setText(gitter);
    });
    connect(l, &RegenerierLauf::chartPunkt, this, [this](double x, double y) { seriesAnodenstrom->append(x, y); });
    connect(l, &RegenerierLauf::schieberGeaendert, this, &TfrmRegenerieren::schieberZeigen);
    connect(l, &RegenerierLauf::bereichGeaendert, this, &TfrmRegenerieren::bereicheZeigen);
    connect(l, &RegenerierLauf::nachregelnGeaendert, this, &TfrmRegenerieren::heizungNachregelnAnzeigen);
    connect(l, &RegenerierLauf::kathodenstrom, this, [this](double ik, RegenerierLauf::Tendenz t) {
        // With a steady current only the arrow changes, to yellow and pointing right; the number
        // keeps its last value. A rise shows green and up, a fall red and down.
        if (t == RegenerierLauf::Tendenz::Gleich) {
            pfeil->setRichtung(Pfeil::Richtung::Rechts);
            pfeil->setFarbe(Qt::yellow);
            return;
        }
        const bool steigt = t == RegenerierLauf::Tendenz::Steigt;
        labRegKathodenstrom->setText(ZahlAllgemein(Runden2(ik)));
        pfeil->setRichtung(steigt ? Pfeil::Richtung::Hoch : Pfeil::Richtung::Runter);
        pfeil->setFarbe(farbeVon(steigt ? 65280 : 255));
    });
    // The controls that btnStartClick locks are released here, not in btnStopClick, so a run that
    // ends by itself unlocks the window in the same way.
    connect(l, &RegenerierLauf::gestoppt, this, [this] {
        btnStart->setEnabled(true);
        bereichsknoepfeFreigeben(true);
        pfeil->hide();
        pfeil->setRichtung(Pfeil::Richtung::Rechts);
    });
}

// Ranges and system stay locked during a run. A change of system would reload the table that the
// run is working through.
void TfrmRegenerieren::bereichsknoepfeFreigeben(bool frei)
{
    for (QWidget *w : std::initializer_list<QWidget *>{rbnHhi, rbnHlo, rbnAhi, rbnAhiErh, rbnSystemA, rbnSystemB, rbnSystemC})
        w->setEnabled(frei);
}

// Locks the controls and prepares the run before it checks the mode. Without a mode it goes
// through btnStopClick, so that the stop signal releases the controls again.
void TfrmRegenerieren::btnStartClick()
{
    if (m_lauf->laeuft())
        return;
    btnStart->setEnabled(false);
    bereichsknoepfeFreigeben(false);
    pfeil->show();
    m_lauf->vorbereiten();
    PageControl1->setCurrentWidget(tabTabelle);
    if (edtValdrix_Regenerier->currentText().isEmpty()) {
        Prompt::zeigen(T(624));
        btnStopClick();
        return;
    }
    m_lauf->laufen();
}

void TfrmRegenerieren::btnStopClick()
{
    m_lauf->stoppen();
}

void TfrmRegenerieren::btnStufeNochmalClick()
{
    // If the run does not extend the stage, the time axis must stay as it is.
    if (!m_lauf->stufeVerlaengern())
        return;
    // Makes room for the added time: an axis that ends at 300 seconds then ends at 330.
    achseZeit->setMax(achseZeit->max() + 30);
    QCoreApplication::processEvents();
}

void TfrmRegenerieren::btnStufeVorClick()
{
    m_lauf->stufeVor();
}

// Hands one tick straight to the run; the window keeps no count of its own.
void TfrmRegenerieren::tmrRegenerierSekundenTimer()
{
    m_lauf->sekundenTakt();
}

void TfrmRegenerieren::tmrRegenerierAnzeigeTimer()
{
    m_lauf->anzeigeTakt();
}

// ---- Supply sliders -----------------------------------------------------------------------------

void TfrmRegenerieren::heizungNachregelnAnzeigen(bool an)
{
    // setChecked does not emit clicked, so showing the state does not send it back to the run as a
    // new choice.
    btnHeizspannungNachregeln->setChecked(an);
    QPalette p = btnHeizspannungNachregeln->palette();
    p.setColor(QPalette::Button, an ? QColor(Qt::yellow) : palette().button().color());
    btnHeizspannungNachregeln->setPalette(p);
}

void TfrmRegenerieren::btnHeizspannungNachregelnClick()
{
    // For a checkable button the state has already changed when clicked arrives, so this passes on
    // the new state.
    m_lauf->nachregelnSetzen(btnHeizspannungNachregeln->isChecked());
}

void TfrmRegenerieren::schieberZeigen(int kanal)
{
    // A channel that is neither heater nor anode is G1, and potG2 with edtmanG2 are its controls
    // despite their names.
    QSlider *pot = kanal == RegenerierLauf::kSchieberH ? potH : kanal == RegenerierLauf::kSchieberA ? potA : potG2;
    QLineEdit *feld = kanal == RegenerierLauf::kSchieberH ? edtmanH : kanal == RegenerierLauf::kSchieberA ? edtmanA : edtmanG2;
    const auto k = static_cast<RegenerierLauf::Kanal>(kanal);
    {
        // Unblocked, setting the slider would call schieben and feed the run's own position back
        // to it as an operator's move.
        const QSignalBlocker sperre(pot);
        pot->setValue(m_lauf->position(k));
    }
    feld->setText(m_lauf->text(k));
}

void TfrmRegenerieren::bereicheZeigen()
{
    const auto waehlen = [](QRadioButton *r) {
        // The blocker keeps the choice from returning to the run as a click. The partner button
        // still reports that it went off, but the handlers ignore that.
        const QSignalBlocker sperre(r);
        r->setChecked(true);
    };
    waehlen(m_lauf->heizungHoch() ? rbnHhi : rbnHlo);
    waehlen(m_lauf->anodeErhoeht() ? rbnAhiErh : rbnAhi);
}

// Replaces the fixed range texts with the real full scales. A 12-bit heater card shows one decimal
// less than the others, which show for instance 127.5 and 12.75.
void TfrmRegenerieren::bereichsbeschriftung()
{
    const bool zwoelf = Versorgungskarte::IstZwoelfBit(geraet().karteVersionH);
    const auto zahlText = [](double x) { return ZahlAllgemein(x) + QStringLiteral(" V"); };
    rbnHhi->setText(zahlText(zwoelf ? Runden0(vollHeizungHi()) : Runden1(vollHeizungHi())));
    rbnHlo->setText(zahlText(zwoelf ? Runden1(vollHeizungLo()) : Runden2(vollHeizungLo())));
    rbnAhi->setText(zahlText(Runden1(vollAnode())));
    // Example: a raise of 300 on a full scale of 306 is shown as 300-606 V.
    rbnAhiErh->setText(ZahlAllgemein(Runden0(erhoehung())) + QStringLiteral("-") + zahlText(Runden1(vollAnode() + erhoehung())));
}

void TfrmRegenerieren::potHChange()
{
    // Passes on the raw slider position from 0 to 255; the voltage text next to it comes from the
    // run through schieberZeigen.
    m_lauf->schieben(RegenerierLauf::kSchieberH, potH->value());
}

void TfrmRegenerieren::potAChange()
{
    m_lauf->schieben(RegenerierLauf::kSchieberA, potA->value());
}

void TfrmRegenerieren::potG2Change()
{
    m_lauf->schieben(RegenerierLauf::kSchieberG1, potG2->value());
}

void TfrmRegenerieren::rbnHhiClick()
{
    // Called only when the button is switched on by the operator, as bereicheZeigen blocks the
    // signal for changes that start in the run.
    m_lauf->heizbereichWaehlen(true);
}

void TfrmRegenerieren::rbnHloClick()
{
    m_lauf->heizbereichWaehlen(false);
}

void TfrmRegenerieren::rbnAhiClick()
{
    m_lauf->anodenbereichWaehlen(false);
}

void TfrmRegenerieren::rbnAhiErhClick()
{
    m_lauf->anodenbereichWaehlen(true);
}

void TfrmRegenerieren::PotisAnSpannungenAnpassenExecute()
{
    m_lauf->spannungenUebernehmen();
}

void TfrmRegenerieren::tmrSendenTimer()
{
    // Slider moves set in the run wait for this tick before they go out, which is why FormActivate
    // leaves the waiting flags alone while a run goes on.
    m_lauf->sendeTakt();
}

void TfrmRegenerieren::tmrStrombegrenzungTimer()
{
    m_lauf->strombegrenzungsTakt();
}
