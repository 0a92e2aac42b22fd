#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/core/laufabbruch.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/fensterbau.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kurvencsv.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/instrumente.h"
#include "tester/core/meldungen.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"

#include <QApplication>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

TfrmKennlinienAuswerten *Auswertefenster()
{
    if (FensterIstLeer(QStringLiteral("TfrmKennlinienAuswerten")))
        return nullptr;
    return qobject_cast<TfrmKennlinienAuswerten *>(FensterVon(QStringLiteral("TfrmKennlinienAuswerten")));
}

TfrmKennlinienAuswerten *AuswertefensterObjekt()
{
    if (FensterIstLeer(QStringLiteral("TfrmKennlinienAuswerten")))
        return nullptr;
    return qobject_cast<TfrmKennlinienAuswerten *>(FensterObjekt(QStringLiteral("TfrmKennlinienAuswerten")));
}

bool KennlinienlaufSperrt(const QString &aktion)
{
    if (!ueberwachung().kennlinieLaeuft && !kurvensatz().tracer.laeuft)
        return false;
    if (MeldungsLog *log = meldungsLog())
        log->Meldung(QStringLiteral("'") + aktion
                   + QStringLiteral("' ist während der Kennlinienaufnahme nicht möglich - bitte Ende der Aufnahme abwarten"));
    return true;
}

namespace {

using Fensterbau::benannt;
using Fensterbau::knopf;

QCheckBox *kasten(QWidget *eltern, const char *name, const QString &text, bool an)
{
    auto *c = benannt(new QCheckBox(text, eltern), name);
    c->setChecked(an);
    return c;
}

Qt::PenStyle stiftStil(unsigned char stil)
{
    switch (stil) {
    case Auswertung::Gestrichelt: return Qt::DashLine;
    case Auswertung::Gepunktet: return Qt::DotLine;
    case Auswertung::StrichPunkt: return Qt::DashDotLine;
    case Auswertung::StrichPunktPunkt: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

// ---- Creation ------------------------------------------------------------------------

TfrmKennlinienAuswerten::TfrmKennlinienAuswerten(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmKennlinienAuswerten"));
    setWindowTitle(QStringLiteral(" - Kennlinien auswerten"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setModal(false);
    FensterAufbauen(this, [this] {
        aufbauen();
        FormCreate();
    });
    // The tube loader loads the tracer's parameter file of a tube, or resets the tab.
    if (RoehrenLogik *logik = hauptLogik()) {
        logik->ctpLaden = [this](const QString &pfad) { return tracerDateiLaden(pfad); };
        logik->ctpZuruecksetzen = [this] { tracerZuruecksetzen(); };
    }
}

TfrmKennlinienAuswerten::NummerStand &TfrmKennlinienAuswerten::nummerWartet()
{
    if (!m_nummerWartet) {
        m_nummerWartet.emplace();
        NachAufbau(this, [this] {
            const NummerStand s = *m_nummerWartet;
            m_nummerWartet.reset();
            if (s.text) {
                const QSignalBlocker still(edtMessungNummer);
                edtMessungNummer->setText(*s.text);
            }
            if (s.an)
                edtMessungNummer->setEnabled(*s.an);
            if (s.name)
                labSynchroTubeStockRName->setText(*s.name);
        });
    }
    return *m_nummerWartet;
}

void TfrmKennlinienAuswerten::messungNummerUebernehmen(const QString &text)
{
    if (FensterAufgebaut(this))
        edtMessungNummer->setText(text);
    else
        nummerWartet().text = text;
}

void TfrmKennlinienAuswerten::messungNummerFreigeben(bool an)
{
    if (FensterAufgebaut(this))
        edtMessungNummer->setEnabled(an);
    else
        nummerWartet().an = an;
}

void TfrmKennlinienAuswerten::bestandNameZeigen(const QString &name)
{
    if (FensterAufgebaut(this))
        labSynchroTubeStockRName->setText(name);
    else
        nummerWartet().name = name;
}

TfrmKennlinienAuswerten::~TfrmKennlinienAuswerten()
{
    // The curve set must not keep a series of this window.
    Kurvensatz &k = kurvensatz();
    for (auto &s : m_kurvenSerien) {
        if (k.serieIa == s.get())
            k.serieIa = nullptr;
        if (k.serieIg2 == s.get())
            k.serieIg2 = nullptr;
    }
    modell.geaendert = nullptr;
    if (RoehrenLogik *logik = hauptLogik()) {
        logik->ctpLaden = nullptr;
        logik->ctpZuruecksetzen = nullptr;
    }
}

RoehrenLogik *TfrmKennlinienAuswerten::hauptLogik()
{
    PruefUmgebung *u = hauptUmgebung();
    return u ? u->roehrenLogik() : nullptr;
}

KurvenSerie *TfrmKennlinienAuswerten::kurvenSerie(int nummer)
{
    if (nummer < 1 || nummer > Auswertung::kSerien)
        return nullptr;
    auto &s = m_kurvenSerien[nummer - 1];
    if (!s)
        s = std::make_unique<AuswerteKurvenSerie>(modell, nummer);
    return s.get();
}

void TfrmKennlinienAuswerten::aufbauen()
{
    auto *haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(2, 2, 2, 2);

    // Left of the chart: the current-axis track bar and two boxes.
    auto *links = new QVBoxLayout;
    trkMaximum = benannt(new QSlider(Qt::Vertical, this), "trkMaximum");
    trkMaximum->setRange(1, 250);
    links->addWidget(trkMaximum, 1);
    chkAutoscale = kasten(this, "chkAutoscale", QStringLiteral("auto scale"), true);
    chkGitterlinien = kasten(this, "chkGitterlinien", QStringLiteral("Gitter linien"), true);
    links->addWidget(chkAutoscale);
    links->addWidget(chkGitterlinien);
    haupt->addLayout(links);

    // The chart, with the snapshot picture at the same place behind it.
    chart = new QChart;
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(QFont(QStringLiteral("Arial"), 8));
    achseLinks = new QValueAxis;
    achseLinks->setTitleText(QStringLiteral("I (mA)"));
    achseLinks->setMinorTickCount(4);
    achseUnten = new QValueAxis;
    for (QValueAxis *a : {achseLinks, achseUnten}) {
        a->setGridLinePen(QPen(QColor(192, 192, 192), 1, Qt::SolidLine));
        a->setLabelsFont(QFont(QStringLiteral("Arial"), 8));
    }
    chart->addAxis(achseUnten, Qt::AlignBottom);
    chart->addAxis(achseLinks, Qt::AlignLeft);
    for (int i = 0; i < Auswertung::kSerien; ++i) {
        auto *s = new QLineSeries;
        s->setObjectName(modell.serien[i].name);
        s->setProperty("vclKlasse", QStringLiteral("TLineSeries"));
        chart->addSeries(s);
        s->attachAxis(achseUnten);
        s->attachAxis(achseLinks);
        serien.append(s);
    }
    // Markers and annotations are stored in plot pixels: the plot must not move when the
    // window first shows, so the steps follow the range alone.
    ChartAchsen::rundTeilen(chart, achseLinks, 0.0, 12);
    ChartAchsen::rundTeilen(chart, achseUnten, 0.0, 8);
    // Every title whole, in rows above the plot.
    auto *legende = new KurvenLegende(chart, KurvenLegende::Lage::Oben);
    for (QLineSeries *s : serien)
        legende->serieZeigen(s, false);
    auto *chartPlatz = new QWidget(this);
    chartPlatz->setFixedSize(552, 708);
    Image1 = benannt(new QLabel(chartPlatz), "Image1");
    Image1->setGeometry(0, 0, 552, 708);
    // The snapshot lies behind the chart at its place.
    UeberdecktGeschwister(Image1);
    crtKennlinie = benannt(new AuswerteChartView(chart, chartPlatz), "crtKennlinie");
    crtKennlinie->setGeometry(0, 0, 552, 708);
    crtKennlinie->setToolTip(QStringLiteral(
        "linke Maustaste auf Kennlinie gibt Koordinaten aus, rechte Maustaste löscht letzte Koordinaten"));
    crtKennlinie->unterlage = [this](QPainter &p, const QRectF &plot) { unterlageZeichnen(p, plot); };
    crtKennlinie->mausBewegt = [this](QMouseEvent *e) {
        crtKennlinieMouseMove(e->buttons(), qRound(e->position().x()), qRound(e->position().y()));
    };
    crtKennlinie->mausVerlassen = [this] { crtKennlinieMouseMove(Qt::NoButton, -1, -1); };
    crtKennlinie->mausGedrueckt = [this](QMouseEvent *e) {
        const int x = qRound(e->position().x()), y = qRound(e->position().y());
        m_popupBeiDruck = false;
        crtKennlinieMouseDown(e->buttons(), x, y);
        int nummer = 0, punkt = -1;
        if (serieBeiKlick(x, y, nummer, punkt)) {
            m_popupBeiDruck = true;
            crtKennlinieClickSeries(nummer, punkt, x, y);
        }
    };
    crtKennlinie->mausLosgelassen = [this](QMouseEvent *) {
        // A press that opened the curve popup is no click on the chart.
        if (!m_popupBeiDruck)
            crtKennlinieClick();
        m_popupBeiDruck = false;
    };
    // The chart scrolls where the screen is smaller than the window: the buttons and
    // tabs beside it stay in view.
    haupt->addWidget(Rollbar(chartPlatz));

    // Right: buttons, tabs, message memo.
    auto *rechts = new QVBoxLayout;
    auto *knoepfe = new QHBoxLayout;
    btnLoeschen = knopf(this, "btnLoeschen", QStringLiteral("Grafik löschen"));
    btnMaximize = knopf(this, "btnMaximize", QStringLiteral("<>"));
    btnLadenMessdaten = knopf(this, "btnLadenMessdaten", QStringLiteral("laden Messdaten"));
    btnLaMessdBestandsDB = knopf(this, "btnLaMessdBestandsDB", QStringLiteral("la.Messd.von BD"));
    btnScale = knopf(this, "btnScale", QStringLiteral("sc"));
    btnOK = knopf(this, "btnOK", QStringLiteral("&OK - zurück"));
    for (QPushButton *b : {btnLoeschen, btnMaximize, btnLadenMessdaten, btnLaMessdBestandsDB, btnScale, btnOK}) {
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    rechts->addLayout(knoepfe);

    PageControl1 = benannt(new QTabWidget(this), "PageControl1");
    // "Daten +".
    auto *daten = benannt(new QWidget, "tabDaten");
    auto *dl = new QVBoxLayout(daten);
    chkMausSpannung = kasten(daten, "chkMausSpannung", QStringLiteral("Spannung (x) [V]"), true);
    chkMausStrom = kasten(daten, "chkMausStrom", QStringLiteral("Strom (y) [mA]"), true);
    chkMausVerlustleistung = kasten(daten, "chkMausVerlustleistung", QStringLiteral("Verlustleistung bei Kennlinien f(Ua) [W]"), true);
    chkMausSteilheit = kasten(daten, "chkMausSteilheit", QStringLiteral("Steilheit bei Kennlinien f(Ug1) [mA/V]"), true);
    chkMausInnenwiderstand = kasten(daten, "chkMausInnenwiderstand", QStringLiteral("Innenwiderstand bei Kennlinien f(Ua) [kOhm]"), true);
    grpMausDaten = benannt(new QGroupBox(QStringLiteral("bei Mausklick auf Kennlinie folgende Daten einfügen:"), daten),
                           "grpMausDaten");
    auto *mdl = new QVBoxLayout(grpMausDaten);
    dl->addWidget(grpMausDaten);
    for (QCheckBox *c : {chkMausSpannung, chkMausStrom, chkMausVerlustleistung, chkMausSteilheit, chkMausInnenwiderstand}) {
        mdl->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &TfrmKennlinienAuswerten::chtRepaintExecute);
    }
    auto *marker = new QHBoxLayout;
    rbnMarkerGross = benannt(new QRadioButton(QStringLiteral("Fadenkreuz"), daten), "rbnMarkerGross");
    rbnMarkerKlein = benannt(new QRadioButton(QStringLiteral("klein"), daten), "rbnMarkerKlein");
    rbnMarkerKein = benannt(new QRadioButton(QStringLiteral("keine"), daten), "rbnMarkerKein");
    rbnMarkerKlein->setChecked(true);
    for (QRadioButton *r : {rbnMarkerGross, rbnMarkerKlein, rbnMarkerKein}) {
        marker->addWidget(r);
        connect(r, &QRadioButton::toggled, this, &TfrmKennlinienAuswerten::chtRepaintExecute);
    }
    dl->addLayout(marker);
    btnHintergrundfarbe = knopf(daten, "btnHintergrundfarbe", QStringLiteral("Hintergrundfarbe"));
    dl->addWidget(btnHintergrundfarbe);
    btnHinzufuegen = knopf(daten, "btnHinzufuegen", QStringLiteral("Kennlinie hinzufügen"));
    dl->addWidget(btnHinzufuegen);
    spezielleKurvenAufbauen(daten, dl);
    labHintergrundgrafikFile = benannt(new QLabel(QStringLiteral("---"), daten), "labHintergrundgrafikFile");
    dl->addWidget(labHintergrundgrafikFile);
    zeichnenAufbauen(dl);
    PageControl1->addTab(daten, QStringLiteral("Daten +"));
    // "easy-match" and "easy-match II".
    auto *em = benannt(new QWidget, "tabEasyMatch");
    auto *em2 = benannt(new QWidget, "tabEasyMatch2");
    easyMatchAufbauen(em, em2);
    PageControl1->addTab(em, QStringLiteral("easy-match"));
    PageControl1->addTab(em2, QStringLiteral("easy-match II"));
    // "Export/Imp.".
    auto *ex = benannt(new QWidget, "tabExport");
    auto *exl = new QVBoxLayout(ex);
    btnDrucken = knopf(ex, "btnDrucken", QStringLiteral("Grafik drucken"));
    exl->addWidget(btnDrucken);
    btnZwischenablage = knopf(ex, "btnZwischenablage", QStringLiteral("Grafik->Zwischenablage"));
    exl->addWidget(btnZwischenablage);
    radGrafikSpeichernFormat = radioGruppe(ex, "radGrafikSpeichernFormat", QString(), QStringList(3, QString()));
    radGrafikSpeichernZiel = radioGruppe(ex, "radGrafikSpeichernZiel", QString(), QStringList(3, QString()));
    exl->addWidget(radGrafikSpeichernFormat);
    exl->addWidget(radGrafikSpeichernZiel);
    auto *nummer = new QHBoxLayout;
    edtMessungNummer = benannt(new QLineEdit(ex), "edtMessungNummer");
    labSynchroTubeStockRName = benannt(new QLabel(ex), "labSynchroTubeStockRName");
    nummer->addWidget(benannt(new QLabel(QStringLiteral("#ID"), ex), "labMessungNummer"));
    nummer->addWidget(edtMessungNummer);
    nummer->addWidget(labSynchroTubeStockRName);
    exl->addLayout(nummer);
    auto *speichern = new QHBoxLayout;
    btnBildSpeichern = knopf(ex, "btnBildSpeichern", QStringLiteral("speichern"));
    btnCSVZurueckladen = knopf(ex, "btnCSVZurueckladen", QStringLiteral("zurückladen"));
    speichern->addWidget(btnBildSpeichern);
    speichern->addWidget(btnCSVZurueckladen);
    exl->addLayout(speichern);
    exl->addWidget(benannt(new QLabel(QStringLiteral("*) nur 'Valdrix.csv'-Format kann später weiter bearbeitet werden"), ex),
                           "labNurCsvFormat"));
    exl->addWidget(benannt(new QLabel(QStringLiteral("Überschrift:"), ex), "labUeberschrift"));
    edtUeberschrift = benannt(new QLineEdit(ex), "edtUeberschrift");
    exl->addWidget(edtUeberschrift);
    exl->addWidget(benannt(new QLabel(QStringLiteral("Bemerkungen:"), ex), "labBemerkungAuswertung"));
    memBemerkungAuswertung = benannt(new QPlainTextEdit(ex), "memBemerkungAuswertung");
    exl->addWidget(memBemerkungAuswertung, 1);
    btnBemerkungenInGrafikEinbetten = knopf(ex, "btnBemerkungenInGrafikEinbetten", QStringLiteral("<-Bemerkungen in Grafik "));
    exl->addWidget(btnBemerkungenInGrafikEinbetten);
    auto *cursor = new QHBoxLayout;
    labSpannungAnCursor = benannt(new QLabel(QStringLiteral("0"), ex), "labSpannungAnCursor");
    labStromAnCursor = benannt(new QLabel(QStringLiteral("0"), ex), "labStromAnCursor");
    cursor->addWidget(labSpannungAnCursor);
    cursor->addWidget(labStromAnCursor);
    exl->addLayout(cursor);
    PageControl1->addTab(ex, QStringLiteral("Export/Imp."));
    // "Klirrfaktor".
    auto *klirr = benannt(new QWidget, "tabKlirrfaktor");
    klirrAufbauen(klirr);
    PageControl1->addTab(klirr, QStringLiteral("Klirrfaktor"));
    // Moving the mouse from the chart onto these pages takes the cross lines away.
    for (QWidget *w : {daten, em, ex, klirr}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // "CurveTrace": the curve tracer.
    auto *ct = benannt(new QWidget, "tabCurveTrace");
    tracerAufbauen(ct);
    PageControl1->addTab(ct, QStringLiteral("CurveTrace"));
    rechts->addWidget(Rollbar(PageControl1, Qt::Vertical), 1);
    memMeldung = benannt(new QPlainTextEdit(this), "memMeldung");
    memMeldung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMeldung->setMaximumHeight(80);
    rechts->addWidget(memMeldung);
    haupt->addLayout(rechts, 1);

    // Operator actions. Those that drive the picker or load or clear curves wait while a
    // curve recording runs; the recording's own calls go straight to the handlers.
    auto gesperrt = [this](QPushButton *b, void (TfrmKennlinienAuswerten::*h)()) { gesperrtVerbinden(b, h); };
    gesperrt(btnLoeschen, &TfrmKennlinienAuswerten::btnLoeschenClick);
    gesperrt(btnHinzufuegen, &TfrmKennlinienAuswerten::btnHinzufuegenClick);
    gesperrt(btnLadenMessdaten, &TfrmKennlinienAuswerten::btnLadenMessdatenClick);
    gesperrt(btnCSVZurueckladen, &TfrmKennlinienAuswerten::btnCSVZurueckladenClick);
    easyMatchVerbinden();
    connect(btnOK, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnOKClick);
    connect(btnMaximize, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnMaximizeClick);
    connect(btnHintergrundfarbe, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnHintergrundfarbeClick);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnDruckenClick);
    connect(btnVerlustleistungshyperbel, &QPushButton::clicked, this,
            &TfrmKennlinienAuswerten::btnVerlustleistungshyperbelClick);
    connect(btnWiderstandsgerade, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnWiderstandsgeradeClick);
    gesperrt(Button1, &TfrmKennlinienAuswerten::Button1Click);
    gesperrt(Button2, &TfrmKennlinienAuswerten::Button2Click);
    gesperrt(btnInKennlinieKlirr, &TfrmKennlinienAuswerten::btnInKennlinieKlirrClick);
    connect(btnKlirrfaktorRechnen, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnKlirrfaktorRechnenClick);
    connect(updSystemNr, &QSpinBox::valueChanged, this, &TfrmKennlinienAuswerten::updSystemNrClick);
    connect(updSystemNrKlirr, &QSpinBox::valueChanged, this, &TfrmKennlinienAuswerten::updSystemNrKlirrClick);
    connect(UpDownKennlinieNrKlirr, &QSpinBox::valueChanged, this, &TfrmKennlinienAuswerten::UpDownKennlinieNrKlirrClick);
    connect(btnZwischenablage, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnZwischenablageClick);
    connect(btnBildSpeichern, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnBildSpeichernClick);
    connect(chkAutoscale, &QCheckBox::clicked, this, &TfrmKennlinienAuswerten::chkAutoscaleClick);
    connect(chkGitterlinien, &QCheckBox::clicked, this, &TfrmKennlinienAuswerten::chkGitterlinienClick);
    connect(trkMaximum, &QSlider::valueChanged, this, &TfrmKennlinienAuswerten::trkMaximumChange);
    connect(btnScale, &QPushButton::clicked, this, &TfrmKennlinienAuswerten::btnScaleClick);
    connect(btnBemerkungenInGrafikEinbetten, &QPushButton::clicked, this,
            &TfrmKennlinienAuswerten::btnBemerkungenInGrafikEinbettenClick);
    connect(edtMessungNummer, &QLineEdit::textChanged, this, &TfrmKennlinienAuswerten::edtMessungNummerChange);
    connect(KurvenLegende::von(chart), &KurvenLegende::geklickt, this, &TfrmKennlinienAuswerten::crtKennlinieClickLegend);

    modell.geaendert = [this](int nummer) { chartAktualisieren(nummer); };
}

void TfrmKennlinienAuswerten::gesperrtVerbinden(QPushButton *b, void (TfrmKennlinienAuswerten::*handler)())
{
    connect(b, &QPushButton::clicked, this, [this, b, handler] {
        if (!KennlinienlaufSperrt(b->text().remove(QLatin1Char('&'))))
            (this->*handler)();
    });
}

void TfrmKennlinienAuswerten::FormCreate()
{
    resize(1007, 714);
    FensterKonvention(this, QStringLiteral("KennlinienAuswerten"), Beschriftung::Direkt);
    m_sweepZeilenhoehe = grdUg1->verticalHeader()->defaultSectionSize();
    m_sweepSpaltenbreite = grdUg1->horizontalHeader()->defaultSectionSize();
    const QRectF p = plotFlaeche();
    modell.referenzHoehe = p.height();
    modell.referenzBreite = p.width();
    for (int i = 0; i < Auswertung::kSerien; ++i) {
        modell.standardFarbe[i] = modell.serien[i].farbe;
        modell.standardBreite[i] = modell.serien[i].breite;
        modell.standardStil[i] = modell.serien[i].stil;
    }
    for (int k = 1; k <= Auswertung::kSerien; ++k)
        serieUebertragen(k);
    achsenUebertragen();
}

void TfrmKennlinienAuswerten::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienAuswerten::closeEvent(QCloseEvent *e)
{
    // A tracer run ends with the window, as by the operator's stop, at the recording's
    // next wait (the tracer's tick keeps the abort until the recording has ended).
    if (kurvensatz().tracer.laeuft && m_tracerWache.laeuft()) {
        m_tracerWache.beenden(Laufwache::Grund::Fenster);
        AbbruchSetzen(Abbruch::kBediener);
    }
    // The window only hides; its chart stays.
    FormClose();
    anwendungsfilterSetzen(false);
    QDialog::closeEvent(e);
}

void TfrmKennlinienAuswerten::FormActivate()
{
    // The batch run opened the window: its request is taken on every activation, so that
    // no later opening finds it still set.
    PruefZustand &pz = pruefung();
    if (pz.vomStapelGeoeffnet == 1) {
        pz.vomStapelGeoeffnet = 0;
        if (pz.stapel.chkStapelAuswertefensterAnzeigen) {
            raise();
            activateWindow();
        }
    }
    if (modell.ersteAktivierung == 1)
        return;
    modell.ersteAktivierung = 1;
    anwendungsfilterSetzen(true);
    const QRectF p = plotFlaeche();
    modell.referenzHoehe = p.height();
    modell.referenzBreite = p.width();
    modell.messdatenLaden = 0;
    // The curve tracer's texts in the chosen language.
    const QList<QRadioButton *> strom = RadioGroup1->findChildren<QRadioButton *>();
    for (int i = 0; i < 2 && i < strom.size(); ++i)
        strom[i]->setText(Meldungstext(815 + i));
    const std::pair<const char *, int> beschriftung[] = {{"labUg1Bis", 818}, {"labUaAb", 941}, {"labUg2Ab", 942}};
    for (const auto &[name, text] : beschriftung)
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(Meldungstext(text));
    grdTabelleKennlinien->setToolTip(
        QStringLiteral("linke Maustaste auf S1-S3 fügt Kennlinie zu Grafik hinzu, rechte Maustaste löscht letzte Kennlinie"));
    crtKennlinie->setToolTip(QStringLiteral("Maustaste auf Kennlinie öffnet Kontext-Menü"));
    const QStringList formate = {QStringLiteral("Bild (bmp)"), QStringLiteral("Bild (jpg)"), Meldungstext(862)};
    const QStringList ziele = {QStringLiteral("Messdatenverzeichnis"), QStringLiteral("Anlage zur Bestandsdatenbank"),
                               QStringLiteral("anderer Speicherort")};
    const QList<QRadioButton *> f = radGrafikSpeichernFormat->findChildren<QRadioButton *>();
    const QList<QRadioButton *> z = radGrafikSpeichernZiel->findChildren<QRadioButton *>();
    for (int i = 0; i < 3; ++i) {
        f[i]->setText(formate[i]);
        z[i]->setText(ziele[i]);
    }
    if (gruppenIndex(radGrafikSpeichernFormat) < 0)
        gruppenIndexSetzen(radGrafikSpeichernFormat, 2);
    if (gruppenIndex(radGrafikSpeichernZiel) < 0)
        gruppenIndexSetzen(radGrafikSpeichernZiel, 0);
    modell.bandStart = modell.bandEnde = 0;
    if (hauptUmgebung())
        labWatt->setText(messmodell().roehrenDaten().cell(updSystemNr->value(), 19));
    // The easy-match table's heading.
    const QColor gelb(255, 255, 128), gruen(128, 255, 128), orange(255, 170, 130);
    const QColor farben[3] = {gelb, gruen, orange};
    for (int i = 0; i < 3; ++i) {
        grdTabelleKennlinien->setCellColor(i, 0, farben[i]);
        grdTabelleKennlinien->setCell(i, 2, QStringLiteral("<-"));
        grdTabelleKennlinien->setCell(5 + i, 1, QString());
        grdTabelleKennlinien->setCellColor(5 + i, 0, farben[i]);
        for (int k = 0; k <= 40; ++k) {
            grdTabelleKennlinien->setCell(8 + 41 * i + k, 0, QString::number(k));
            grdTabelleKennlinien->setCellColor(8 + 41 * i + k, 0, farben[i]);
        }
    }
    {
        // The limit is set, not moved by the operator: the axes keep their scale.
        const QSignalBlocker sperre(trkMaximum);
        trkMaximum->setMaximum(trackbarGrenze());
    }
    if (auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
        picker->FormActivate();
    actMaxKurvenExecute();
    chartAktualisieren();
}

int TfrmKennlinienAuswerten::trackbarGrenze()
{
    return std::max(1, static_cast<int>(std::trunc(InstrumenteBereicheBerechnen().maximum[3])));
}

// ---- Drawing -------------------------------------------------------------------------

QRectF TfrmKennlinienAuswerten::plotFlaeche() const
{
    return crtKennlinie->plotFlaeche();
}

void TfrmKennlinienAuswerten::serieUebertragen(int nummer)
{
    const AuswerteSerie *m = modell.serie(nummer);
    QLineSeries *s = serien.value(nummer - 1);
    if (!m || !s)
        return;
    if (s->name() != m->titel)
        s->setName(m->titel);
    // A line wider than one pixel is drawn solid whatever its style.
    QPen stift(FarbwertNachFarbe(m->farbe), m->breite, m->breite > 1 ? Qt::SolidLine : stiftStil(m->stil));
    if (s->pen() != stift)
        s->setPen(stift);
    s->replace(m->punkte);
    if (KurvenLegende *l = KurvenLegende::von(chart))
        l->serieZeigen(s, m->inLegende);
}

void TfrmKennlinienAuswerten::achsenUebertragen()
{
    const double lMax = modell.linksMaxWirksam();
    achseLinks->setRange(modell.achsen.linksMin, std::max(lMax, modell.achsen.linksMin + 1e-9));
    const double uMin = modell.untenMinWirksam(), uMax = modell.untenMaxWirksam();
    achseUnten->setRange(uMin, std::max(uMax, uMin + 1e-9));
    achseLinks->setGridLineVisible(modell.achsen.gitter);
    achseUnten->setGridLineVisible(modell.achsen.gitter);
}

void TfrmKennlinienAuswerten::chartAktualisieren(int nummer)
{
    if (nummer >= 1)
        serieUebertragen(nummer);
    achsenUebertragen();
    if (nummer >= 1)
        crtKennlinie->serienNeu();
    else
        crtKennlinie->viewport()->update();
}

void TfrmKennlinienAuswerten::unterlageZeichnen(QPainter &p, const QRectF &plot)
{
    if (ProgrammEndet() || haupt().startLaeuft || (!isVisible() && !m_bildAufnahme))
        return;
    const int links = static_cast<int>(plot.left()), oben = static_cast<int>(plot.top());
    const int rechts = static_cast<int>(plot.right()), unten = static_cast<int>(plot.bottom());
    if (!hintergrundBild.isNull())
        p.drawImage(hintergrundGanz ? QRectF(crtKennlinie->rect()) : plot, hintergrundBild);
    // Selection band.
    if (modell.bandStart != modell.bandEnde) {
        const int a = std::min(modell.bandStart, modell.bandEnde), b = std::max(modell.bandStart, modell.bandEnde);
        p.fillRect(QRect(QPoint(links + a, oben), QPoint(links + b, unten)), QColor(0, 255, 255));
    }
    zeichnungenZeichnen(p, links, oben);
    // Mouse cross.
    p.setPen(Qt::black);
    if (modell.kreuzX > 0 && modell.kreuzY > 0) {
        p.drawLine(links + modell.kreuzX, oben, links + modell.kreuzX, unten);
        p.drawLine(links, oben + modell.kreuzY, rechts, oben + modell.kreuzY);
    }
    // Markers.
    if (modell.aktuelleMarkierung < 0)
        return;
    for (int i = 0; i < Auswertung::kMarkierungen; ++i) {
        const Markierung &m = modell.markierungen[i];
        const int px = static_cast<int>(std::trunc(m.x)), py = static_cast<int>(std::trunc(m.y));
        if (px == 0 || py == 0)
            continue;
        QString oberText, unterText;
        markierungsTexte(m, oberText, unterText);
        const QColor grund = FarbwertNachFarbe(modell.markierungsFarbe);
        const QFontMetrics fm(p.font());
        for (const auto &[text, y] : {std::pair{oberText, oben + py - 14}, std::pair{unterText, oben + py + 2}}) {
            if (text.isEmpty())
                continue;
            const QRect r(px, y, fm.horizontalAdvance(text), fm.height());
            p.fillRect(r, grund);
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
        }
        if (rbnMarkerGross->isChecked()) {
            p.setPen(QColor(255, 128, 0));
            p.drawLine(links + px, oben, links + px, unten);
            p.drawLine(links, oben + py, rechts, oben + py);
        } else if (rbnMarkerKlein->isChecked()) {
            p.setPen(Qt::black);
            p.drawLine(links + px, oben + py + 8, links + px, oben + py - 8);
            p.drawLine(links + px - 8, oben + py, links + px + 8, oben + py);
        }
    }
}

void TfrmKennlinienAuswerten::markierungsTexte(const Markierung &m, QString &oberText, QString &unterText) const
{
    oberText.clear();
    unterText.clear();
    if (chkMausSpannung->isChecked())
        unterText += ZahlAllgemein(m.u) + QStringLiteral("[V], ");
    if (chkMausStrom->isChecked())
        unterText += ZahlAllgemein(m.i) + QStringLiteral("[mA] ");
    if (chkMausVerlustleistung->isChecked() && modell.kurvenAchsenArt == 1)
        oberText += ZahlAllgemein(Runden2(m.u * m.i * 0.001)) + QStringLiteral("[W], ");
    // S and Ri that the click could not form are left out.
    if (chkMausSteilheit->isChecked() && modell.kurvenAchsenArt == -1 && m.hatS())
        oberText += ZahlAllgemein(Runden2(m.s)) + QStringLiteral("[mA/V], ");
    if (chkMausInnenwiderstand->isChecked() && modell.kurvenAchsenArt == 1 && m.hatRi())
        oberText += ZahlAllgemein(Runden1(m.ri)) + QStringLiteral("[kOhm] ");
}

// ---- Mouse ---------------------------------------------------------------------------

void TfrmKennlinienAuswerten::crtKennlinieMouseDown(Qt::MouseButtons tasten, int x, int y)
{
    if (modell.messdatenLaden == 1)
        return;
    if (tasten & Qt::LeftButton) {
        const QRectF p = plotFlaeche();
        modell.bandStart = x >= p.left() && x <= p.right() ? x - static_cast<int>(p.left()) : 0;
        modell.bandEnde = modell.bandStart;
        chartAktualisieren();
        QCoreApplication::processEvents();
    }
    if (modell.zeichnenPlatzieren == 1) {
        modell.klickX = x;
        modell.klickY = y;
    }
}

void TfrmKennlinienAuswerten::crtKennlinieMouseMove(Qt::MouseButtons tasten, int x, int y)
{
    if (ProgrammEndet() || haupt().startLaeuft)
        return;
    const QRectF p = plotFlaeche();
    const bool innen = x >= p.left() && x <= p.right() && y >= p.top() && y <= p.bottom();
    modell.kreuzX = innen ? x - static_cast<int>(p.left()) : 0;
    modell.kreuzY = innen ? y - static_cast<int>(p.top()) : 0;
    modell.kurvenAchsenArtBerechnen();
    if (modell.kreuzX != 0 && modell.kreuzY != 0) {
        const QPointF wert = wertBeiPixel(x, y);
        labSpannungAnCursor->setText(ZahlAllgemein(Runden2(wert.x())));
        labStromAnCursor->setText(ZahlAllgemein(Runden2(wert.y())));
    } else {
        labSpannungAnCursor->setText(QStringLiteral("0"));
        labStromAnCursor->setText(QStringLiteral("0"));
    }
    if (modell.verschiebeModus) {
        // The copy in series 25 follows the mouse sideways; its currents stay.
        AuswerteSerie &kopie = modell.serien[24];
        if (gegriffenerPunkt >= 0 && gegriffenerPunkt < kopie.punkte.size()) {
            const double u = Runden2(wertBeiPixel(p.left() + modell.kreuzX, p.top()).x());
            const double versatz = u - kopie.punkte[gegriffenerPunkt].x();
            for (QPointF &pt : kopie.punkte)
                pt.setX(pt.x() + versatz);
            chartAktualisieren(25);
            return;
        }
    } else if ((tasten & Qt::LeftButton) && modell.zeichnenPlatzieren != 1) {
        if (x < p.left() || x > p.right())
            modell.bandStart = modell.bandEnde = 0;
        else
            modell.bandEnde = x - static_cast<int>(p.left());
    }
    crtKennlinie->viewport()->update();
}

QPointF TfrmKennlinienAuswerten::wertBeiPixel(double x, double y) const
{
    return chart->mapToValue(chart->mapFromScene(crtKennlinie->mapToScene(QPoint(qRound(x), qRound(y)))));
}

QPointF TfrmKennlinienAuswerten::pixelVonWert(const QPointF &wert) const
{
    return crtKennlinie->mapFromScene(chart->mapToScene(chart->mapToPosition(wert)));
}

// ---- Handlers ------------------------------------------------------------------------

void TfrmKennlinienAuswerten::btnLoeschenClick()
{
    modell.achsen.linksMaxAuto = true;
    modell.achsen.untenMinAuto = true;
    modell.achsen.untenMaxAuto = true;
    modell.verschiebeModus = 0;
    for (AuswerteSerie &s : modell.serien) {
        s.punkte.clear();
        s.titel = QStringLiteral(" ");
        s.inLegende = false;
    }
    modell.serien[24].farbe = 0;
    for (int k = 1; k <= Auswertung::kSerien; ++k)
        serieUebertragen(k);
    crtKennlinie->serienNeu();
    achsenUebertragen();
    trkMaximum->setValue(static_cast<int>(std::trunc(trackbarGrenze() - achseLinks->max())));
    QCoreApplication::processEvents();
    for (QPointF &p : modell.serie1Kopie)
        p = QPointF();
    actFadenkreuztabelleLoeschenExecute();
    Image1->clear();
    hintergrundBild = QImage();
    labHintergrundgrafikFile->setText(QStringLiteral("---"));
    if (!chkAutoscale->isChecked()) {
        chkAutoscale->setChecked(true);
        chkAutoscaleClick();
    }
    edtUeberschrift->clear();
    memBemerkungAuswertung->clear();
    modell.easyMatchZaehler = 1;
    for (int r = 1; r < grdZeichnen->rowCount(); ++r)
        for (int c = 0; c < grdZeichnen->colCount(); ++c)
            grdZeichnen->setCell(c, r, QString());
    grdZeichnen->setRowCount(2);
    for (int c = 0; c < grdZeichnen->colCount(); ++c)
        grdZeichnen->setCellColor(c, 1, Qt::white);
    chkGitterlinien->setChecked(true);
    chkGitterlinienClick();
}

void TfrmKennlinienAuswerten::btnHinzufuegenClick()
{
    if (auto *picker = qobject_cast<QDialog *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
        picker->exec();
    modell.bandStart = modell.bandEnde = 0;
    chartAktualisieren();
    btnZwischenablageClick();
    Image1->setPixmap(QApplication::clipboard()->pixmap());
}

void TfrmKennlinienAuswerten::KennlinieNeuZeichnenExecute()
{
    AuswerteSerie &s = modell.serien[0];
    s.punkte.clear();
    for (const QPointF &p : modell.serie1Kopie)
        if (p.y() > 0.0)
            s.punktEinfuegen(p.x(), p.y());
    chartAktualisieren(1);
}

void TfrmKennlinienAuswerten::btnLadenMessdatenClick()
{
    modell.messdatenLaden = 1;
    // The main window's loader: it asks for the file and fills the curve set this window
    // then draws from.
    if (PruefUmgebung *u = hauptUmgebung())
        u->messdatenLaden();
    QCoreApplication::processEvents();
    modell.bandStart = modell.bandEnde = 0;
    chartAktualisieren();
    modell.messdatenLaden = 0;
    activateWindow();
}

void TfrmKennlinienAuswerten::btnZwischenablageClick()
{
    crtKennlinie->serienNeu();
    QApplication::clipboard()->setPixmap(crtKennlinie->grab());
}

void TfrmKennlinienAuswerten::btnOKClick()
{
    close();
}

void TfrmKennlinienAuswerten::chkAutoscaleClick()
{
    AuswerteAchsen &a = modell.achsen;
    if (chkAutoscale->isChecked()) {
        a.linksMaxAuto = a.untenMinAuto = a.untenMaxAuto = true;
    } else {
        // Manual limits start where the automatic ones stood.
        a.linksMax = modell.linksMaxWirksam();
        a.untenMin = modell.untenMinWirksam();
        a.untenMax = modell.untenMaxWirksam();
        a.linksMaxAuto = a.untenMinAuto = a.untenMaxAuto = false;
    }
    chartAktualisieren();
}

void TfrmKennlinienAuswerten::chkGitterlinienClick()
{
    modell.achsen.gitter = chkGitterlinien->isChecked();
    achsenUebertragen();
    crtKennlinie->serienNeu();
}

void TfrmKennlinienAuswerten::actFadenkreuztabelleLoeschenExecute()
{
    for (int i = 0; i < Auswertung::kMarkierungen; ++i) {
        modell.markierungen[i].x = 0.0;
        modell.markierungen[i].y = 0.0;
    }
    chartAktualisieren();
}

QGroupBox *TfrmKennlinienAuswerten::radioGruppe(QWidget *eltern, const char *name, const QString &titel,
                                                const QStringList &eintraege)
{
    auto *g = benannt(new QGroupBox(titel, eltern), name);
    g->setProperty("vclKlasse", QStringLiteral("TRadioGroup"));
    auto *l = new QVBoxLayout(g);
    for (const QString &e : eintraege)
        l->addWidget(new QRadioButton(e, g));
    return g;
}

int TfrmKennlinienAuswerten::gruppenIndex(const QGroupBox *gruppe)
{
    const QList<QRadioButton *> r = gruppe->findChildren<QRadioButton *>();
    for (int i = 0; i < r.size(); ++i)
        if (r[i]->isChecked())
            return i;
    return -1;
}

void TfrmKennlinienAuswerten::gruppenIndexSetzen(QGroupBox *gruppe, int index)
{
    const QList<QRadioButton *> r = gruppe->findChildren<QRadioButton *>();
    if (index >= 0 && index < r.size())
        r[index]->setChecked(true);
}

QStringList TfrmKennlinienAuswerten::bemerkungsZeilen() const
{
    const QString t = memBemerkungAuswertung->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}
