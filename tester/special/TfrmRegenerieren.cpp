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

// The wait of one pass of the run loop (program ms): windows, timers and keys run in it.
constexpr int kDurchlaufMs = 50;

QString T(int n)
{
    return Meldungstext(n);
}

void hauptMeldung(const QString &zeile, bool fehler = false)
{
    if (MeldungsLog *log = meldungsLog()) {
        if (fehler)
            log->MeldungStilFehler();
        else
            log->MeldungStilNormal();
        log->Meldung(zeile);
    } else {
        MeldungOhneLogMerken(zeile);
    }
}

// A colour as the stored colour values give it (red in the low byte).
QColor farbeVon(int wert)
{
    return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF);
}

// The main window's meter of the name: caption and colour, or full scale.
void instrumentBeschriften(const char *name, const QString &titel, const QColor &farbe)
{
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

bool ueberstromMerker()
{
    const UeberwachungsZustand &u = ueberwachung();
    return u.stoerungH == 1 || u.stoerungA == 1 || u.stoerungG2 == 1;
}

int anodenVollausschlagMa()
{
    return static_cast<int>(geraet().maxMAnodenstrom);
}

// The editors of the stage grid: lengths and the list items as the table defines them.
class StufenEditoren : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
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
            cb->setCurrentIndex(std::max(i, 0));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, cb->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The anode-current chart; after each drawing the stage marks of stages 2 to 6.
class StufenChart : public QChartView {
public:
    StufenChart(QChart *chart, QWidget *eltern, std::function<QList<int>()> marken)
        : QChartView(chart, eltern), m_marken(std::move(marken))
    {
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QChartView::paintEvent(e);
        QPainter p(viewport());
        p.setPen(QPen(Qt::black, 1));
        const QRectF flaeche = chart()->plotArea();
        const auto series = chart()->series();
        if (series.isEmpty())
            return;
        for (int x : m_marken()) {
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
    const int zeilenHoehe = grdRegenerieren->verticalHeader()->defaultSectionSize();
    FensterKonvention(this, QStringLiteral("Regenerieren"), Beschriftung::MitTrenner);
    // The stage grid and the chart follow the screen height beyond the common scaling.
    if (SkalierungAktiv()) {
        const int hoehe = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdRegenerieren, hoehe, kEntwurfsHoehe);
        grdRegenerieren->verticalHeader()->setDefaultSectionSize(std::max(4, zeilenHoehe * hoehe / kEntwurfsHoehe - 1));
        ChartSchriftenSkalieren(chtAnodenstrom->chart(), hoehe);
    }
    BeiAktivierung(this, [this] { FormActivate(); });
}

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
    trkMaximum->setInvertedAppearance(true);
    auto *chartZeile = new QHBoxLayout;
    chartZeile->addWidget(chtAnodenstrom, 1);
    chartZeile->addWidget(trkMaximum);
    links->addLayout(chartZeile, 2);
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

    tmrRegenerierSekunden = new ProgrammTakt(1000, this);
    tmrRegenerierSekunden->setObjectName(QStringLiteral("tmrRegenerierSekunden"));
    tmrRegenerierAnzeige = new ProgrammTakt(100, this);
    tmrRegenerierAnzeige->setObjectName(QStringLiteral("tmrRegenerierAnzeige"));
    tmrSenden = new ProgrammTakt(100, this);
    tmrSenden->setObjectName(QStringLiteral("tmrSenden"));
    tmrStrombegrenzung = new ProgrammTakt(120, this);
    tmrStrombegrenzung->setObjectName(QStringLiteral("tmrStrombegrenzung"));

    connect(edtValdrix_Regenerier, &QComboBox::currentIndexChanged, this, [this] { edtValdrix_RegenerierChange(); });
    for (QRadioButton *r : {rbnSystemA, rbnSystemB, rbnSystemC})
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                rbnSystemAClick();
        });
    connect(grdRegenerieren, &QTableWidget::itemChanged, this, [this] {
        if (!m_rechnet)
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
    connect(tmrRegenerierSekunden, &ProgrammTakt::timeout, this, &TfrmRegenerieren::tmrRegenerierSekundenTimer);
    connect(tmrRegenerierAnzeige, &ProgrammTakt::timeout, this, &TfrmRegenerieren::tmrRegenerierAnzeigeTimer);
    connect(tmrSenden, &ProgrammTakt::timeout, this, &TfrmRegenerieren::tmrSendenTimer);
    connect(tmrStrombegrenzung, &ProgrammTakt::timeout, this, &TfrmRegenerieren::tmrStrombegrenzungTimer);
    m_wache.takteSetzen({tmrRegenerierSekunden, tmrRegenerierAnzeige, tmrSenden, tmrStrombegrenzung});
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
    connect(btnHAuf, &QPushButton::clicked, this, [this] { schritt(potH, 1); });
    connect(btnHAb, &QPushButton::clicked, this, [this] { schritt(potH, -1); });
    connect(btnAAuf, &QPushButton::clicked, this, [this] { schritt(potA, 1); });
    connect(btnAab, &QPushButton::clicked, this, [this] { schritt(potA, -1); });
    connect(btnG2Auf, &QPushButton::clicked, this, [this] { schritt(potG2, 1); });
    connect(btnG2ab, &QPushButton::clicked, this, [this] { schritt(potG2, -1); });

    // The window sees the keys first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1100, 720);
}

// ---- Activation and close ------------------------------------------------------------------

void TfrmRegenerieren::showEvent(QShowEvent *e)
{
    m_schliesst = false;
    QDialog::showEvent(e);
}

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

void TfrmRegenerieren::FormActivate()
{
    if (!isVisible() || m_schliesst)
        return;
    RegenerierZustand &z = regenerierung();
    GeraeteEinstellungen &g = geraet();
    z.regenerierenAktiv = 1;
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
    if (!m_laeuft)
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
        if (!rbnAhi->isChecked())
            rbnAhi->setChecked(true);
        else
            rbnAhiClick();
        bereichsbeschriftung();
        z.stromregelungGemerkt = h && h->stromregelung();
        if (z.stromregelungGemerkt)
            h->regelungWaehlen(false);
        StromregelungSetzen(false);
        z.heizspannungGemerkt = roehre().uh;
        for (QSlider *s : {potH, potA, potG2})
            s->setValue(0);
        for (QLineEdit *e : {edtmanH, edtmanA, edtmanG2})
            e->setText(QStringLiteral("0"));
        schaltung().regelungH = 0;
        heizungNachregelnAnzeigen(true);
        roehre().aktuellesSystem = 1;
        {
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
            const QSignalBlocker sperre(edtValdrix_Regenerier);
            edtValdrix_Regenerier->clear();
            edtValdrix_Regenerier->addItems(modi.isEmpty() ? QStringList{QString()} : modi);
        }
        RegenerierdatenLadenExecute();
        if (m_schliesst)
            return;
        {
            // The item whose leading number is the chosen mode (the numbers may have gaps);
            // none: the empty first item.
            const int modus = ganzeZahl(GewaehlterRegeneriermodus());
            int index = 0;
            for (int i = 0; i < edtValdrix_Regenerier->count(); ++i) {
                const QString text = edtValdrix_Regenerier->itemText(i);
                if (!text.trimmed().isEmpty() && ganzeZahl(text) == modus) {
                    index = i;
                    break;
                }
            }
            const QSignalBlocker sperre(edtValdrix_Regenerier);
            edtValdrix_Regenerier->setCurrentIndex(index);
        }
        spezialZustand().regenerierenErstaufruf = 0;
        instrumentMaximum("vrmAnodenspannung", Versorgungskarte::IstZwoelfBit(g.karteVersionA)
                                                   ? std::trunc(g.bereichA.umaxHi + g.aErhoehungVorhanden)
                                                   : 600.0);
        QCoreApplication::processEvents();
    }
    emit aktiviert();
}

void TfrmRegenerieren::FormClose()
{
    RegenerierZustand &z = regenerierung();
    GeraeteEinstellungen &g = geraet();
    z.regenerierenAktiv = 0;
    if (PruefUmgebung *h = hauptUmgebung()) {
        if (z.stromregelungGemerkt)
            h->regelungWaehlen(true);
        StromregelungSetzen(h->stromregelung());
    }
    instrumentMaximum("vrmAnodenspannung", g.maxMAnodenspannung >= 325.0 ? 325.0 : 300.0);
    roehre().uh = z.heizspannungGemerkt;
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
    if (m_schliesst)
        return;
    m_schliesst = true;
    m_wache.beenden(Laufwache::Grund::Fenster);
    if (m_laeuft)
        btnStopClick();
    FormClose();
    QDialog::done(ergebnis);
}

void TfrmRegenerieren::btnOKClick()
{
    btnStopClick();
    MidiSenden(Protokoll::kAllesAus, 0);
    close();
}

// ---- Stage table ---------------------------------------------------------------------------

void TfrmRegenerieren::RegenerierdatenLadenExecute()
{
    RegenerierZustand &z = regenerierung();
    roehre().uh = z.heizspannungGemerkt;
    const int modus = ganzeZahl(GewaehlterRegeneriermodus());
    int gefunden = -1;
    // A table that does not open shows the engine's own message; then no mode is found.
    if (dbase_open(Pfade::inOrdner(QDir::currentPath(), QStringLiteral("regeneri.dbf"))) == 1) {
        const quint32 n = dbase().inst1.anzahl;
        for (quint32 i = 0; i < n; ++i) {
            if (dbase_read(i) < 0)
                continue;
            if (ganzeZahl(dbase_feldtext(0)) == modus) {
                gefunden = static_cast<int>(i);
                break;
            }
        }
    }
    if (gefunden < 0) {
        dbase_close();
        Prompt::zeigen(T(368));
        close();
        return;
    }
    {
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
                grdRegenerieren->setCell(c, s, f < felder ? dbase_feldtext(f).trimmed() : QString());
            }
    }
    dbase_close();
    if (PruefUmgebung *h = hauptUmgebung()) {
        h->gridToGlobal();
        labSystemart->setText(roehre().systemart);
        h->roehrenDatenPruefen();
    }
    BerechnungenExecute();
    z.gesamtzeit = 0;
    z.stufenzeit = 0;
}

void TfrmRegenerieren::BerechnungenExecute()
{
    RegenerierZustand &z = regenerierung();
    if (z.regenerierenAktiv != 1)
        return;
    m_rechnet = true;
    zellenBerechnen(*grdRegenerieren, z.heizspannungGemerkt);
    m_rechnet = false;
    ChartVorbereitenExecute();
    const int f = anodenVollausschlagMa();
    const int oben = chartObergrenze(*grdRegenerieren, f);
    {
        const QSignalBlocker sperre(trkMaximum);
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
    const double grenze = std::clamp(zahl(edtMaxRegenerierstromA->text()), 0.0, 250.0);
    edtMaxRegenerierstromA->setText(ZahlAllgemein(grenze));
    {
        const QSignalBlocker sperre(trkMaximum);
        trkMaximum->setValue(251 - static_cast<int>(grenze));
    }
    achseStrom->setMin(0);
    QCoreApplication::processEvents();
    achseZeit->setMax(std::max(1, zeitStufen1bis6(*grdRegenerieren)));
    const double g = std::min(zahl(edtMaxRegenerierstromG->text()), geraet().maxMG2Strom);
    edtMaxRegenerierstromG->setText(ZahlAllgemein(g));
}

void TfrmRegenerieren::rbnSystemAClick()
{
    roehre().aktuellesSystem = rbnSystemC->isChecked() ? 3 : rbnSystemB->isChecked() ? 2 : 1;
    RegenerierdatenLadenExecute();
}

void TfrmRegenerieren::edtValdrix_RegenerierChange()
{
    GewaehlterRegeneriermodus() = QString::number(ganzeZahl(edtValdrix_Regenerier->currentText()));
    RegenerierdatenLadenExecute();
}

void TfrmRegenerieren::trkMaximumChange()
{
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
    if (!inhalt.ok) {
        if (!inhalt.fehler.isEmpty())
            Prompt::zeigen(inhalt.fehler);
        return;
    }
    if (!inhalt.hinweis.isEmpty())
        hauptMeldung(inhalt.hinweis);
    const QSignalBlocker sperre(grdRegenerieren);
    Regeneriertabelle::inGrid(inhalt, *grdRegenerieren);
}

// ---- Keys ------------------------------------------------------------------------------------

bool TfrmRegenerieren::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyRelease)
        m_tasteBehandelt = false;
    if (e->type() == QEvent::KeyPress && o != this && isAncestorOf(qobject_cast<QWidget *>(o))) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        if (FormKeyDown(taste))
            return true;
        // The control still gets the key; when it passes it on, the window does not act twice.
        m_tasteBehandelt = true;
    }
    return QDialog::eventFilter(o, e);
}

bool TfrmRegenerieren::FormKeyDown(int taste)
{
    switch (taste) {
    case Qt::Key_Escape:
        AbbruchSetzen(Abbruch::kBediener);
        return true;
    case Qt::Key_Space:
        btnStopClick();
        return true;
    case Qt::Key_H: schritt(potH, 1); return false;
    case Qt::Key_N: schritt(potH, -1); return false;
    case Qt::Key_G: schritt(potG2, 1); return false;
    case Qt::Key_B: schritt(potG2, -1); return false;
    case Qt::Key_A: schritt(potA, 1); return false;
    case Qt::Key_Y: schritt(potA, -1); return false;
    default: return false;
    }
}

// ---- Run ---------------------------------------------------------------------------------------

QString TfrmRegenerieren::stufenzelle(int spalte) const
{
    const int s = regenerierung().regenerierstufe;
    return s >= 1 && s <= kStufen ? grdRegenerieren->cell(spalte, s) : QString();
}

void TfrmRegenerieren::bereichsknoepfeFreigeben(bool frei)
{
    for (QWidget *w : std::initializer_list<QWidget *>{rbnHhi, rbnHlo, rbnAhi, rbnAhiErh, rbnSystemA, rbnSystemB, rbnSystemC})
        w->setEnabled(frei);
}

// Frees the grid pin, then puts it on ground ("0"), on the G2 card ("G") or leaves it open,
// with the log line of each.
void TfrmRegenerieren::g1Beschalten(int pin, const QString &gitter, int text0, int textG, int textOffen, bool offenSenden)
{
    if (gitter == QLatin1String("0")) {
        MidiSenden(pin, 2);
        hauptMeldung(T(text0));
    } else if (gitter == QLatin1String("G")) {
        MidiSenden(pin, 16);
        hauptMeldung(T(textG));
    } else {
        if (offenSenden)
            MidiSenden(pin, 0);
        hauptMeldung(T(textOffen));
    }
}

void TfrmRegenerieren::btnStartClick()
{
    if (m_laeuft)
        return;
    RegenerierZustand &z = regenerierung();
    PruefUmgebung *h = hauptUmgebung();
    btnStart->setEnabled(false);
    tmrRegenerierAnzeige->start();
    bereichsknoepfeFreigeben(false);
    pfeil->show();
    stufenbeginnVorbereiten(*grdRegenerieren, z.stufenbeginn);
    PageControl1->setCurrentWidget(tabTabelle);
    if (edtValdrix_Regenerier->currentText().isEmpty()) {
        Prompt::zeigen(T(624));
        btnStopClick();
        return;
    }
    m_laeuft = true;
    Laufwache::Abschnitt abschnitt(m_wache);
    const VerbindungsZustand &vb = verbindung();
    RoehrenDaten &r = roehre();
    SchaltZustand &sz = schaltung();
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmRegenerieren");
    const double uhVorher = r.uh;
    const double uaVorher = r.ua;
    r.ua = r.ug2 = r.ug1 = r.ug3 = r.uh = 0.0;
    ueberwachung().messungLaeuft = 1;
    sz.regelungH = 0;
    sz.regelungA = 0;
    sz.regelungG2 = 0;
    z.stufeUaGesetzt = 0;
    z.stufeUg1Gesetzt = 0;
    PotisAnSpannungenAnpassenExecute();
    tmrSenden->stop();
    tmrStrombegrenzung->stop();
    z.gesamtzeit = 0;
    z.stufenzeit = 1;
    z.regenerierstufe = 0;
    z.anzeigetakt = 0;
    z.stufendauer = 0;
    m_bedingungIa = 0.0;
    m_bedingungDann.clear();
    bool endmeldung = false;
    ChartVorbereitenExecute();

    labMeldung->setText(T(369));
    MidiSenden(Protokoll::kAllesAus, 0);
    // Socket wiring of the current system for regeneration.
    m_g1Pin = 0;
    const int sp = std::clamp(r.aktuellesSystem, 1, 3);
    for (int pin = 1; pin <= 10; ++pin) {
        const QString f = h ? h->roehrenDaten().cell(sp, 3 + pin) : QString();
        if (f == QLatin1String("F1") || f == QLatin1String("K") || f == QLatin1String("S") || f == QLatin1String("G5")
            || f == QLatin1String("G3"))
            MidiSenden(pin, 2);
        else if (f == QLatin1String("F2"))
            MidiSenden(pin, 8);
        else if (f == QLatin1String("A") || f == QLatin1String("G2") || f == QLatin1String("G4"))
            MidiSenden(pin, 32);
        else if (f == QLatin1String("G1"))
            m_g1Pin = pin;
    }
    WartenMs(geraet().delayRelais);
    QCoreApplication::processEvents();
    if (m_wache.pruefen(HauptUmgebung()))
        z.regenerierstufe = -1;

    edtMaxRegenerierstromA->setText(QStringLiteral("9999"));
    if (grenzeGilt(grdRegenerieren->cell(kDann, 1)))
        edtMaxRegenerierstromA->setText(ZahlAllgemein(zahl(grdRegenerieren->cell(kWennIa, 1))));
    z.maxRegenerierstromA = zahl(edtMaxRegenerierstromA->text());
    if (z.maxRegenerierstromA == 0.0)
        z.maxRegenerierstromA = 99999.0;
    edtMaxRegenerierstromG->setText(ZahlAllgemein(zahl(grdRegenerieren->cell(kMaxIg, 1))));
    z.maxRegenerierstromG = zahl(edtMaxRegenerierstromG->text());
    if (z.maxRegenerierstromG == 0.0)
        z.maxRegenerierstromG = 99.0;

    labMeldung->setText(T(370));
    sz.softstartUnterdrueckt = 0;
    z.stufeUh = zahl(grdRegenerieren->cell(kUhVolt, 1));
    if (heizungNachregeln())
        sz.regelungH = 1;
    QCoreApplication::processEvents();
    labMeldung->setText(T(371));

    if (m_wache.laeuft())
        tmrRegenerierSekunden->start();
    z.stufeUaGesetzt = 0;
    z.stufeUa = zahl(grdRegenerieren->cell(kUa, 1));
    z.stufeUaGesetzt = 1;
    z.stufeUg1Gesetzt = 0;
    z.stufeUg1 = zahl(grdRegenerieren->cell(kUg1, 1));
    z.stufeUg1Gesetzt = 1;
    if (m_wache.laeuft()) {
        tmrStrombegrenzung->start();
        tmrSenden->start();
    }
    PotisAnSpannungenAnpassenExecute();
    // The all-off above left the tester at 0 and the tube data's voltages were cleared:
    // every slider goes out again, also one that stands where the previous run left it.
    potG2Change();
    potAChange();
    potHChange();
    if (r.hatG1 == 1 && m_g1Pin != 0 && z.regenerierstufe == 0)
        g1Beschalten(m_g1Pin, grdRegenerieren->cell(kGitter, 1), 378, 379, 380, true);
    if (z.regenerierstufe < 0) {
        // The start was aborted while the socket was wired.
        z.regenerierstufe = 0;
        endmeldung = true;
    } else {
        for (;;) {
            labGesamtzaehler->setText(QString::number(z.gesamtzeit));
            WartenMs(kDurchlaufMs);
            // Stopped or closed meanwhile, or a reason of the shared rule: no stage begins.
            if (!m_wache.laeuft() || m_wache.pruefen(HauptUmgebung())) {
                endmeldung = m_wache.durchFehler();
                z.regenerierstufe = 0;
                break;
            }
            if (z.stufenzeit >= z.stufendauer) {
                ++z.regenerierstufe;
                z.stufenzeit = 0;
                tmrSenden->stop();
                tmrStrombegrenzung->stop();
                if (z.regenerierstufe > kStufen) {
                    z.regenerierstufe = 0;
                } else {
                    const int s = z.regenerierstufe;
                    if (s > 1)
                        stufenbeginnFortschreiben(*grdRegenerieren, s, z.gesamtzeit, z.stufenbeginn);
                    grdRegenerieren->selectRow(s);
                    labMeldung->setText(T(372) + QString::number(s));
                    hauptMeldung(T(381) + QString::number(s));
                    QCoreApplication::processEvents();
                    z.stufendauer = ganzeZahl(grdRegenerieren->cell(kZeit, s));
                    const QString dann = grdRegenerieren->cell(kDann, s);
                    z.maxRegenerierstromA = 9999.0;
                    if (grenzeGilt(dann))
                        z.maxRegenerierstromA = zahl(grdRegenerieren->cell(kWennIa, s));
                    if (z.maxRegenerierstromA == 0.0)
                        z.maxRegenerierstromA = 9999.0;
                    z.maxRegenerierstromG = zahl(grdRegenerieren->cell(kMaxIg, s));
                    if (z.maxRegenerierstromG == 0.0)
                        z.maxRegenerierstromG = 99.0;
                    sz.regelungH = 0;
                    sz.softstartUnterdrueckt = 1;
                    z.stufeUh = zahl(grdRegenerieren->cell(kUhVolt, s));
                    if (heizungNachregeln())
                        sz.regelungH = 1;
                    const auto uebernehmen = [&](int spalte, double &wert, unsigned char &gesetzt) {
                        QString zelle = grdRegenerieren->cell(spalte, s);
                        if (zelle.trimmed() == QLatin1String("-")) {
                            const QSignalBlocker sperre(grdRegenerieren);
                            grdRegenerieren->setCell(spalte, s, QString());
                            zelle.clear();
                        }
                        if (!zelle.trimmed().isEmpty()) {
                            gesetzt = 0;
                            wert = zahl(zelle);
                            gesetzt = 1;
                        }
                    };
                    uebernehmen(kUg1, z.stufeUg1, z.stufeUg1Gesetzt);
                    uebernehmen(kUa, z.stufeUa, z.stufeUaGesetzt);
                    if (r.hatG1 == 1 && h) {
                        QList<int> g1Pins;
                        for (int pin = 1; pin <= 10; ++pin)
                            if (h->roehrenDaten().cell(sp, 3 + pin) == QLatin1String("G1")) {
                                g1Pins << pin;
                                MidiSenden(pin, 0);
                            }
                        for (int pin : g1Pins)
                            g1Beschalten(pin, grdRegenerieren->cell(kGitter, s), 382, 383, 384, false);
                        m_bedingungIa = zahl(grdRegenerieren->cell(kWennIa, s));
                        m_bedingungDann = dann;
                    }
                    PotisAnSpannungenAnpassenExecute();
                    if (m_wache.laeuft()) {
                        tmrStrombegrenzung->start();
                        tmrSenden->start();
                    }
                    emit stufeBegonnen(s);
                }
            }
            if (z.anzeigetakt > 9) {
                z.anzeigetakt = 0;
                seriesAnodenstrom->append(z.gesamtzeit, vb.ia);
            }
            if (m_bedingungIa != 0.0 && vb.ia > m_bedingungIa && z.regenerierstufe != 0) {
                if (m_bedingungDann == QLatin1String("next step")) {
                    z.stufenzeit = 999999999;
                } else if (m_bedingungDann == QLatin1String("stop")) {
                    endmeldung = false;
                    z.regenerierstufe = 0;
                } else if (m_bedingungDann == QLatin1String("goto")) {
                    const int ziel = ganzeZahl(stufenzelle(kZiel));
                    if (ziel > 0 && ziel < 21) {
                        z.stufenzeit = 999999999;
                        z.regenerierstufe = ziel - 1;
                    }
                }
            }
            if (ueberstromMerker()) {
                endmeldung = true;
                z.regenerierstufe = 0;
            }
            if (m_wache.pruefen(HauptUmgebung())) {
                endmeldung = m_wache.durchFehler();
                z.regenerierstufe = 0;
            }
            if (z.regenerierstufe == 0)
                break;
        }
    }

    // End of the run.
    m_wache.beenden(Laufwache::Grund::Fertig);
    labMeldung->setText(m_wache.durchFehler() ? m_wache.grundText() : T(373));
    for (ProgrammTakt *t : {tmrRegenerierSekunden, tmrStrombegrenzung, tmrSenden, tmrRegenerierAnzeige})
        t->stop();
    sz.regelungH = 0;
    sz.softstartUnterdrueckt = 0;
    z.stufeUaGesetzt = 0;
    z.stufeUg1Gesetzt = 0;
    btnStopClick();
    MidiSenden(Protokoll::kAllesAus, 0);
    r.uh = uhVorher;
    r.ua = uaVorher;
    btnStart->setEnabled(true);
    m_laeuft = false;
    // The over-current line only for an over-current end; any other reason has been logged
    // by the check that found it.
    const bool ueberstromEnde = !m_wache.durchFehler() || m_wache.grund() == Laufwache::Grund::Ueberstrom
                                || Abbruchcode() == Abbruch::kVersorgung;
    if (endmeldung && ueberstromEnde)
        hauptMeldung(T(367), true);
}

void TfrmRegenerieren::btnStopClick()
{
    m_wache.beenden(Laufwache::Grund::Stopp);
    RegenerierZustand &z = regenerierung();
    for (ProgrammTakt *t : {tmrRegenerierSekunden, tmrStrombegrenzung, tmrSenden, tmrRegenerierAnzeige})
        t->stop();
    MidiSenden(Protokoll::kAllesAus, 0);
    WartenMs(200);
    MidiSenden(Protokoll::kAllesAus, 0);
    z.regenerierstufe = 0;
    ueberwachung().messungLaeuft = 0;
    btnStart->setEnabled(true);
    bereichsknoepfeFreigeben(true);
    pfeil->hide();
    pfeil->setRichtung(Pfeil::Richtung::Rechts);
    schaltung().anodeBehalten = 0;
    ErhoehungswertSetzen(0.0);
    z.heizungSenden = z.anodeSenden = z.g1Senden = 0;
}

void TfrmRegenerieren::btnStufeNochmalClick()
{
    RegenerierZustand &z = regenerierung();
    const int s = z.regenerierstufe;
    if (!m_laeuft || s < 1 || s > kStufen)
        return;
    z.stufendauer += 30;
    {
        const QSignalBlocker sperre(grdRegenerieren);
        grdRegenerieren->setCell(kZeit, s, QString::number(z.stufendauer));
    }
    for (int j = s + 1; j <= 6; ++j)
        if (z.stufenbeginn[j] != 0)
            z.stufenbeginn[j] += 30;
    achseZeit->setMax(achseZeit->max() + 30);
    QCoreApplication::processEvents();
}

void TfrmRegenerieren::btnStufeVorClick()
{
    RegenerierZustand &z = regenerierung();
    z.stufenzeit = z.stufendauer;
}

void TfrmRegenerieren::tmrRegenerierSekundenTimer()
{
    RegenerierZustand &z = regenerierung();
    ++z.gesamtzeit;
    ++z.stufenzeit;
    if (z.pfeilhaltezeit > 0)
        --z.pfeilhaltezeit;
}

void TfrmRegenerieren::tmrRegenerierAnzeigeTimer()
{
    RegenerierZustand &z = regenerierung();
    ++z.anzeigetakt;
    const double ik = verbindung().ia + verbindung().ig2;
    if (ik > z.kathodenstromAnzeige + 0.05) {
        z.kathodenstromAnzeige = ik;
        labRegKathodenstrom->setText(ZahlAllgemein(Runden2(ik)));
        pfeil->setRichtung(Pfeil::Richtung::Hoch);
        pfeil->setFarbe(farbeVon(65280));
        z.pfeilhaltezeit = 5;
    } else if (ik < z.kathodenstromAnzeige - 0.05) {
        z.kathodenstromAnzeige = ik;
        labRegKathodenstrom->setText(ZahlAllgemein(Runden2(ik)));
        pfeil->setRichtung(Pfeil::Richtung::Runter);
        pfeil->setFarbe(farbeVon(255));
        z.pfeilhaltezeit = 5;
    } else if (z.pfeilhaltezeit == 0) {
        pfeil->setRichtung(Pfeil::Richtung::Rechts);
        pfeil->setFarbe(Qt::yellow);
    }
}

// ---- Supply sliders -----------------------------------------------------------------------------

void TfrmRegenerieren::heizungNachregelnAnzeigen(bool an)
{
    btnHeizspannungNachregeln->setChecked(an);
    QPalette p = btnHeizspannungNachregeln->palette();
    p.setColor(QPalette::Button, an ? QColor(Qt::yellow) : palette().button().color());
    btnHeizspannungNachregeln->setPalette(p);
}

int TfrmRegenerieren::heizungNachregeln() const
{
    return btnHeizspannungNachregeln->isChecked() ? 1 : 0;
}

void TfrmRegenerieren::btnHeizspannungNachregelnClick()
{
    heizungNachregelnAnzeigen(btnHeizspannungNachregeln->isChecked());
    schaltung().regelungH = heizungNachregeln();
}

void TfrmRegenerieren::schieben(QSlider *s, int position)
{
    s->setValue(std::clamp(position, 0, 255));
}

void TfrmRegenerieren::schritt(QSlider *s, int richtung)
{
    if (richtung > 0 && s->value() < 255)
        schieben(s, s->value() + 1);
    else if (richtung < 0 && s->value() > 0)
        schieben(s, s->value() - 1);
}

void TfrmRegenerieren::bereichsbeschriftung()
{
    const bool zwoelf = Versorgungskarte::IstZwoelfBit(geraet().karteVersionH);
    const auto zahlText = [](double x) { return ZahlAllgemein(x) + QStringLiteral(" V"); };
    rbnHhi->setText(zahlText(zwoelf ? Runden0(vollHeizungHi()) : Runden1(vollHeizungHi())));
    rbnHlo->setText(zahlText(zwoelf ? Runden1(vollHeizungLo()) : Runden2(vollHeizungLo())));
    rbnAhi->setText(zahlText(Runden1(vollAnode())));
    rbnAhiErh->setText(ZahlAllgemein(Runden0(erhoehung())) + QStringLiteral("-") + zahlText(Runden1(vollAnode() + erhoehung())));
}

void TfrmRegenerieren::potHChange()
{
    RegenerierZustand &z = regenerierung();
    heizungNachregelnAnzeigen(false);
    schaltung().regelungH = 0;
    EinschwingZaehlerSetzen(0, geraet().nachladenH);
    const double fs = rbnHhi->isChecked() ? vollHeizungHi() : vollHeizungLo();
    edtmanH->setText(ZahlAllgemein(potH->value() * fs / 255.0));
    roehre().uh = zahl(edtmanH->text());
    z.heizungSendePosition = potH->value();
    z.heizungSenden = 1;
}

void TfrmRegenerieren::potAChange()
{
    RegenerierZustand &z = regenerierung();
    EinschwingZaehlerSetzen(1, geraet().nachladenA);
    roehre().ua = z.anodenOffset + potA->value() * vollAnode() / 255.0;
    edtmanA->setText(ZahlAllgemein(roehre().ua));
    z.anodeSendePosition = potA->value();
    z.anodeSenden = 1;
}

void TfrmRegenerieren::potG2Change()
{
    RegenerierZustand &z = regenerierung();
    EinschwingZaehlerSetzen(3, geraet().nachladenG2);
    roehre().ug2 = potG2->value() * vollG2() / 255.0;
    edtmanG2->setText(ZahlAllgemein(roehre().ug2));
    z.g1SendePosition = potG2->value();
    z.g1Senden = 1;
}

void TfrmRegenerieren::rbnHhiClick()
{
    schieben(potH, 0);
    edtmanH->setText(QStringLiteral("0"));
}

void TfrmRegenerieren::rbnHloClick()
{
    schieben(potH, 0);
    edtmanH->setText(QStringLiteral("0"));
}

void TfrmRegenerieren::rbnAhiClick()
{
    geraet().aErhoehungAb = 9999.0;
    regenerierung().anodenOffset = 0.0;
    schieben(potA, 0);
    edtmanA->setText(ZahlAllgemein(regenerierung().anodenOffset));
}

void TfrmRegenerieren::rbnAhiErhClick()
{
    geraet().aErhoehungAb = 1.0;
    regenerierung().anodenOffset = erhoehung();
    schieben(potA, 0);
    edtmanA->setText(ZahlAllgemein(regenerierung().anodenOffset));
}

void TfrmRegenerieren::PotisAnSpannungenAnpassenExecute()
{
    const RegenerierZustand &z = regenerierung();
    schieben(potG2, positionG2(z.stufeUg1));
    const auto waehlen = [](QRadioButton *r, const std::function<void()> &klick) {
        if (r->isChecked())
            klick();
        else
            r->setChecked(true);
    };
    if (!anodeErhoeht(z.stufeUa))
        waehlen(rbnAhi, [this] { rbnAhiClick(); });
    else
        waehlen(rbnAhiErh, [this] { rbnAhiErhClick(); });
    schieben(potA, positionAnode(z.stufeUa, z.anodenOffset));
    const bool hoch = heizungHoch(z.stufeUh);
    if (!hoch)
        waehlen(rbnHlo, [this] { rbnHloClick(); });
    else
        waehlen(rbnHhi, [this] { rbnHhiClick(); });
    schieben(potH, positionHeizung(z.stufeUh, hoch));
}

void TfrmRegenerieren::tmrSendenTimer()
{
    RegenerierZustand &z = regenerierung();
    PruefUmgebung *h = hauptUmgebung();
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_wache.laeuft() || z.sendenLaeuft == 1 || !h)
        return;
    // A command below us still waits for its echo: the link would refuse these sends and the
    // pending values would be lost. The next tick sends them.
    if (verbindung().sperre)
        return;
    z.sendenLaeuft = 1;
    SchaltZustand &sz = schaltung();
    if (z.heizungSenden == 1) {
        const int position = z.heizungSendePosition;
        sz.softstartUnterdrueckt = 1;
        h->heizungEinschalten();
        sz.softstartUnterdrueckt = 0;
        sz.regelungH = heizungNachregeln();
        if (z.heizungSendePosition == position)
            z.heizungSenden = 0;
    }
    if (z.anodeSenden == 1) {
        const int position = z.anodeSendePosition;
        sz.anodeBehalten = 1;
        h->anodeEinschalten();
        if (z.anodeSendePosition == position)
            z.anodeSenden = 0;
    }
    if (z.g1Senden == 1) {
        const int position = z.g1SendePosition;
        h->g2Einschalten();
        if (z.g1SendePosition == position)
            z.g1Senden = 0;
    }
    z.sendenLaeuft = 0;
}

void TfrmRegenerieren::tmrStrombegrenzungTimer()
{
    RegenerierZustand &z = regenerierung();
    const VerbindungsZustand &vb = verbindung();
    const QString dann = stufenzelle(kDann);
    const bool ueber = z.stufeUaGesetzt == 1 && vb.ia > z.maxRegenerierstromA;
    const auto anodeRunter = [this] {
        for (int i = 0; i < 3; ++i)
            if (potA->value() > 0)
                schieben(potA, potA->value() - 1);
    };
    if (dann == QLatin1String("Ua-") && ueber) {
        anodeRunter();
    } else if (dann == QLatin1String("Ug1- & Ua-") && ueber) {
        if (roehre().hatG1 == 1 && potG2->value() > 0)
            schieben(potG2, potG2->value() - 1);
        else
            anodeRunter();
    } else if ((dann == QLatin1String("Uh-") || dann == QLatin1String("Uh--")) && ueber && z.heizungAbsenkSperre == 0) {
        const double neu = std::max(0.0, zahl(edtmanH->text()) - 0.5);
        if (neu <= 0.0) {
            schieben(potH, 0);
        } else {
            const double fs = rbnHhi->isChecked() ? vollHeizungHi() : vollHeizungLo();
            schieben(potH, static_cast<int>(std::trunc(neu * 255.0 / fs)));
        }
        z.heizungAbsenkSperre = dann == QLatin1String("Uh-") ? 25 : 9;
    }
    if (z.heizungAbsenkSperre > 0)
        --z.heizungAbsenkSperre;
    if (z.stufeUg1Gesetzt == 1 && vb.ig2 > z.maxRegenerierstromG && potG2->value() > 0)
        schieben(potG2, potG2->value() - 1);
}
