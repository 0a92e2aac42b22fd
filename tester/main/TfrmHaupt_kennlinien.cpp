// The main window's side of the characteristic curves: the "Kennlinien" tab with its six
// charts, 36 series and voltage-axis track bars, the curve check boxes, the hidden point
// table, the recording button, the clear actions, the chart titles, and the
// KennlinienUmgebung the recording runs over.
#include "tester/main/TfrmHaupt.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fensterteil.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "tester/curves/chartachsen.h"
#include "tester/curves/chartschriften.h"
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/verbindung.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

// ---- Chart helpers -----------------------------------------------------------------------

QString ChartTitelZeile(const QChart *chart, int zeile)
{
    return chart ? chart->property(zeile == 0 ? "titelZeile1" : "titelZeile2").toString() : QString();
}

void ChartTitelZeileSetzen(QChart *chart, int zeile, const QString &text)
{
    if (!chart)
        return;
    chart->setProperty(zeile == 0 ? "titelZeile1" : "titelZeile2", text);
    chart->setTitle(ChartTitelZeile(chart, 0).toHtmlEscaped() + QStringLiteral("<br>")
                    + ChartTitelZeile(chart, 1).toHtmlEscaped());
}

namespace {
QValueAxis *achse(const QChart *chart, Qt::Alignment wo)
{
    if (!chart)
        return nullptr;
    const QList<QAbstractAxis *> achsen = chart->axes(wo == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    return achsen.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(achsen.first());
}
} // namespace

QValueAxis *ChartAchseX(const QChart *chart)
{
    return achse(chart, Qt::AlignBottom);
}

QValueAxis *ChartAchseY(const QChart *chart)
{
    return achse(chart, Qt::AlignLeft);
}

QColor FarbwertNachFarbe(int farbwert)
{
    return QColor(farbwert & 0xFF, (farbwert >> 8) & 0xFF, (farbwert >> 16) & 0xFF);
}

int FarbeNachFarbwert(const QColor &farbe)
{
    return farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16);
}

namespace {

QLineSeries *serieIn(const QList<QChartView *> &charts, const QString &name)
{
    for (QChartView *v : charts)
        for (QAbstractSeries *s : v->chart()->series())
            if (s->objectName() == name)
                return qobject_cast<QLineSeries *>(s);
    return nullptr;
}

// A chart series as the curve set draws into it. The current axis grows with the points
// (to the next round number beyond them); the voltage axis stays where the actions put it.
// The series is the main window's, found by its name; the first call builds the curve
// page when it is not built yet.
class ChartSerie : public KurvenSerie {
public:
    ChartSerie(TfrmHaupt &h, const QString &name) : m_h(h), m_name(name) {}
    ~ChartSerie() override
    {
        // The curve set must not keep a series that is gone.
        Kurvensatz &k = kurvensatz();
        for (auto *tabelle : {&k.serienIa, &k.serienIg2})
            for (auto &s : *tabelle)
                for (auto &a : s)
                    for (KurvenSerie *&c : a)
                        if (c == this)
                            c = nullptr;
        if (k.serieIa == this)
            k.serieIa = nullptr;
        if (k.serieIg2 == this)
            k.serieIg2 = nullptr;
    }

    void titelSetzen(const QString &titel) override
    {
        if (serie()->name() != titel)
            serie()->setName(titel);
    }
    QString titel() const override { return serie()->name(); }
    void punktHinzufuegen(double x, double y, int farbe) override
    {
        if (farbe >= 0) {
            const QColor c = FarbwertNachFarbe(farbe);
            if (serie()->color() != c)
                serie()->setColor(c);
        }
        serie()->append(x, y);
        strecken(y);
    }
    void punkteErsetzen(const QList<QPointF> &punkte) override
    {
        serie()->replace(punkte);
        for (const QPointF &p : punkte)
            strecken(p.y());
    }
    void leeren() override { serie()->clear(); }
    int anzahl() const override { return serie()->count(); }
    QPointF punkt(int i) const override { return serie()->at(i); }

private:
    QLineSeries *serie() const
    {
        if (!m_serie)
            m_serie = serieIn(m_h.kennlinienCharts(), m_name);
        return m_serie;
    }
    // The vertical axis the series is drawn against (the chart owns the series, not as
    // its QObject parent: the axis is found through the attachment).
    QValueAxis *stromAchse() const
    {
        for (QAbstractAxis *a : serie()->attachedAxes())
            if (a->orientation() == Qt::Vertical)
                return qobject_cast<QValueAxis *>(a);
        return nullptr;
    }
    void strecken(double y)
    {
        QValueAxis *achse = stromAchse();
        if (!achse || !std::isfinite(y))
            return;
        if (y > achse->max())
            achse->setMax(ChartAchsen::wachsenBis(achse->min(), y));
        if (y < achse->min())
            achse->setMin(ChartAchsen::wachsenBis(achse->max(), y));
    }
    TfrmHaupt &m_h;
    QString m_name;
    mutable QPointer<QLineSeries> m_serie;
};

// A chart view that reports a double-click.
class KennlinienChartView : public QChartView {
public:
    using QChartView::QChartView;
    std::function<void()> doppelklick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QChartView::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton && doppelklick)
            doppelklick();
    }
};

const char kBuchstabe[3] = {'A', 'B', 'C'};
constexpr int kLegendeVersatz = 41;

// Builds the curve page at its first show.
class BeimZeigen : public QObject {
public:
    BeimZeigen(QWidget *seite, std::function<void()> f) : QObject(seite), m_f(std::move(f))
    {
        seite->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o == parent()) {
            o->removeEventFilter(this);
            m_f();
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

class HauptKennlinienUmgebung : public KennlinienUmgebung {
public:
    explicit HauptKennlinienUmgebung(TfrmHaupt &h) : h(h) {}

    bool g1Kennlinien() override { return h.chkG1->isChecked(); }
    bool ausgangsKennlinien() override { return h.chkAG2->isChecked(); }
    bool nurEineKennlinie() override { return h.chkNurEineKennlinie->isChecked(); }

    void legende() override { h.KennlinienLegendeExecute(); }
    void eingangsAchseBeschriften() override { h.ChartXAchseEingangskennlinienBeschriftenExecute(); }
    void eingangLoeschen() override { h.KennliniendatenEingangLoeschenExecute(); }
    void ausgangLoeschen() override { h.KennliniendatenAusgangLoeschenExecute(); }
    void ausgangsAchseMinimum(int system, double wert) override
    {
        if (QValueAxis *x = ausgangsAchse(system))
            x->setMin(wert);
    }
    void ausgangsAchseMaximum(int system, double wert) override
    {
        if (QValueAxis *x = ausgangsAchse(system))
            x->setMax(wert);
    }

    void punktTabelle(int spalte, const QStringList &zeilen) override
    {
        GridWidget *t = h.grdt();
        if (spalte < 0 || spalte >= t->colCount())
            return;
        for (int z = 0; z < zeilen.size() && z < t->rowCount(); ++z)
            t->setCell(spalte, z, zeilen[z]);
    }

    void stopZeigen(bool sichtbar) override { h.btnStop->setVisible(sichtbar); }
    void kennlinienZeigen(int system) override
    {
        if (QWidget *tab = h.PageControl1->findChild<QWidget *>(QStringLiteral("tabKennlinien")))
            h.PageControl1->setCurrentWidget(tab);
        h.pagKennlinien()->setCurrentIndex(std::clamp(system, 1, 3) - 1);
    }
    bool hauptfensterAktiv() override { return h.isActiveWindow(); }
    void hauptfensterFokussieren() override { h.activateWindow(); }
    void hauptfensterNachHinten() override { h.lower(); }

private:
    QValueAxis *ausgangsAchse(int system)
    {
        if (system < 1 || system > 3 || h.kennlinienCharts().size() < 6)
            return nullptr;
        return ChartAchseX(h.kennlinienCharts()[3 + system - 1]->chart());
    }
    TfrmHaupt &h;
};

} // namespace

// ---- The tab -----------------------------------------------------------------------------

QWidget *TfrmHaupt::kennlinienSeite()
{
    auto *w = new QWidget;
    m_kennlinienSeite = w;
    // What "&Kennlinien" records: the batch run and the tracer set these before the page
    // is shown.
    chkG1 = new QCheckBox(QStringLiteral("UG1-Kennlinien"), w);
    chkG1->setObjectName(QStringLiteral("chkG1"));
    chkAG2 = new QCheckBox(QStringLiteral("UA/UG2-Kennlinien"), w);
    chkAG2->setObjectName(QStringLiteral("chkAG2"));
    chkAG2->setChecked(true);
    chkNurEineKennlinie = new QCheckBox(QStringLiteral("1 "), w);
    chkNurEineKennlinie->setObjectName(QStringLiteral("chkNurEineKennlinie"));
    // The curve set draws into the charts' series through these.
    KennlinienTabellenFuellen();
    TeilAufbauen(w, [this] { kennlinienSeiteBauen(); });
    if (!kennlinienSeiteGebaut())
        new BeimZeigen(w, [this] { FensterBereit(m_kennlinienSeite); });
    return w;
}

bool TfrmHaupt::kennlinienSeiteGebaut() const
{
    return m_pagKennlinien != nullptr;
}

QTabWidget *TfrmHaupt::pagKennlinien()
{
    FensterBereit(m_kennlinienSeite);
    return m_pagKennlinien;
}

const QList<QChartView *> &TfrmHaupt::kennlinienCharts()
{
    FensterBereit(m_kennlinienSeite);
    return m_kennlinienCharts;
}

const QList<QSlider *> &TfrmHaupt::kennlinienTrackbars()
{
    FensterBereit(m_kennlinienSeite);
    return m_kennlinienTrackbars;
}

GridWidget *TfrmHaupt::grdt()
{
    FensterBereit(m_kennlinienSeite);
    return m_grdt;
}

void TfrmHaupt::kennlinienSeiteBauen()
{
    QWidget *w = m_kennlinienSeite;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    auto *wahl = new QHBoxLayout;
    for (QCheckBox *c : {chkG1, chkAG2, chkNurEineKennlinie})
        wahl->addWidget(c);
    wahl->addStretch();
    l->addLayout(wahl);

    auto *pag = new QTabWidget(w);
    pag->setObjectName(QStringLiteral("pagKennlinien"));
    QList<QChartView *> eingang, ausgang;
    QFont schrift(QStringLiteral("Arial"), 8);
    const QPen gitter(QColor(192, 192, 192), 1, Qt::DotLine);
    const QColor farben[3] = {Qt::red, Qt::blue, QColor(0, 255, 0)};
    const char *const eingangsTitel[3] = {"250V", "150V", "100V"};
    const char *const ausgangsTitel[3] = {"-5V", "-10V", "-15V"};
    for (int s = 0; s < 3; ++s) {
        auto *seite = new QWidget;
        seite->setObjectName(QStringLiteral("tabSystem") + QLatin1Char(kBuchstabe[s]));
        auto *sl = new QVBoxLayout(seite);
        sl->setContentsMargins(1, 1, 1, 1);
        auto *charts = new QHBoxLayout;
        for (int e = 0; e < 2; ++e) {
            const bool istEingang = e == 0;
            auto *c = new QChart;
            c->setBackgroundBrush(Qt::white);
            c->setBackgroundRoundness(0);
            c->setMargins(QMargins(0, 0, istEingang ? 0 : 2, 0));
            c->setTitleFont(schrift);
            ChartTitelZeileSetzen(c, 0, QString());
            ChartTitelZeileSetzen(c, 1, QStringLiteral("-"));
            auto *x = new QValueAxis;
            x->setTitleText(istEingang ? QStringLiteral("UG1[V]") : QStringLiteral("UA(G2)  [V]"));
            auto *y = new QValueAxis;
            y->setTitleText(istEingang ? QStringLiteral("IA [mA]") : QString());
            if (istEingang)
                x->setRange(-5, 0);
            else
                x->setRange(0, 300);
            y->setRange(0, 5);
            for (QValueAxis *a : {x, y}) {
                a->setTitleFont(schrift);
                a->setLabelsFont(schrift);
                a->setGridLinePen(gitter);
            }
            if (istEingang)
                y->setGridLinePen(QPen(QColor(192, 192, 192), 1, Qt::DashDotDotLine));
            c->addAxis(x, Qt::AlignBottom);
            c->addAxis(y, Qt::AlignLeft);
            const int system = s + 1;
            const int art = istEingang ? 0 : 1;
            QList<QLineSeries *> g2Serien;
            for (int k = 1; k <= 3; ++k) {
                auto *ia = new QLineSeries;
                ia->setObjectName(KennlinienSerie(system, art, k));
                ia->setName(QLatin1String(istEingang ? eingangsTitel[k - 1] : ausgangsTitel[k - 1]));
                ia->setColor(farben[k - 1]);
                c->addSeries(ia);
                ia->attachAxis(x);
                ia->attachAxis(y);
            }
            for (int k = 1; k <= 3; ++k) {
                auto *g2 = new QLineSeries;
                g2->setObjectName(KennlinienSerieG2(system, art, k));
                if (istEingang && system == 3)
                    g2->setName(QStringLiteral("G2 ") + QLatin1String(eingangsTitel[k - 1]));
                QPen stift(istEingang ? QColor(0, 255, 0) : QColor(0, 128, 0));
                stift.setStyle(Qt::DotLine);
                g2->setPen(stift);
                c->addSeries(g2);
                g2->attachAxis(x);
                g2->attachAxis(y);
                g2Serien.append(g2);
            }
            for (QValueAxis *a : {x, y})
                ChartAchsen::rundTeilen(c, a);
            // The legend lies over the plot area, at its left, without a frame; the
            // screen-grid curves have no entry.
            c->legend()->setFont(schrift);
            auto *legende = new KurvenLegende(c, KurvenLegende::Lage::ImPlotLinks, kLegendeVersatz);
            for (QLineSeries *g2 : g2Serien)
                legende->serieZeigen(g2, false);
            connect(c, &QChart::plotAreaChanged, this, [this, c] { crtEingangskennlinieAGetLegendPos(c); });

            auto *v = new KennlinienChartView(c, seite);
            v->setObjectName((istEingang ? QStringLiteral("crtEingangskennlinie") : QStringLiteral("crtAusgangskennlinie"))
                             + QLatin1Char(kBuchstabe[s]));
            v->setRenderHint(QPainter::Antialiasing);
            v->setMinimumSize(120, 100);
            v->setRubberBand(QChartView::NoRubberBand);
            v->doppelklick = [this, istEingang, system] {
                static void (TfrmHaupt::*const handler[2][3])() = {
                    {&TfrmHaupt::crtEingangskennlinieADblClick, &TfrmHaupt::crtEingangskennlinieBDblClick,
                     &TfrmHaupt::crtEingangskennlinieCDblClick},
                    {&TfrmHaupt::crtAusgangskennlinieADblClick, &TfrmHaupt::crtAusgangskennlinieBDblClick,
                     &TfrmHaupt::crtAusgangskennlinieCDblClick}};
                (this->*handler[istEingang ? 0 : 1][system - 1])();
            };
            charts->addWidget(v);
            (istEingang ? eingang : ausgang).append(v);
        }
        sl->addLayout(charts, 1);
        auto *trk = new QSlider(Qt::Horizontal, seite);
        trk->setObjectName(QStringLiteral("trkSystem") + QLatin1Char(kBuchstabe[s]));
        trk->setRange(1, 50);
        trk->setValue(1);
        trk->setMaximumWidth(300);
        static void (TfrmHaupt::*const aenderung[3])() = {&TfrmHaupt::trkSystemAChange, &TfrmHaupt::trkSystemBChange,
                                                          &TfrmHaupt::trkSystemCChange};
        connect(trk, &QSlider::valueChanged, this, aenderung[s]);
        sl->addWidget(trk);
        m_kennlinienTrackbars.append(trk);
        pag->addTab(seite, QStringLiteral("System %1").arg(s + 1));
    }
    m_kennlinienCharts = eingang + ausgang;
    l->addWidget(pag, 1);

    // The point table of the sweep, on a panel that is never shown.
    auto *panel = new QWidget(w);
    panel->setObjectName(QStringLiteral("panKennlinienPunkte"));
    panel->hide();
    m_grdt = new GridWidget(panel, 45, 5, 0, 0);
    m_grdt->setObjectName(QStringLiteral("grdt"));
    m_pagKennlinien = pag;

    kennlinienStandAnwenden();
    // Built while the page shows: its new controls show with it.
    if (w->isVisible())
        for (QWidget *k : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!k->testAttribute(Qt::WA_WState_ExplicitShowHide))
                k->show();
}

void TfrmHaupt::kennlinienStandAnwenden()
{
    KennlinienStand &st = m_kennlinienStand;
    ReiterGanzZeigen(m_kennlinienSeite);
    for (const QList<int> &sk : st.skalierungen) {
        TeilSkalieren(m_kennlinienSeite, sk[0], sk[1]);
        for (QChartView *v : m_kennlinienCharts)
            ChartSchriftenSkalieren(v->chart(), sk[2]);
    }
    for (int e = 0; e < 2; ++e)
        if (st.geloescht[e])
            kennlinienChartsLoeschen(e == 0);
    for (int i = 0; i < 6; ++i) {
        if (st.titelGesetzt[i])
            ChartTitelZeileSetzen(m_kennlinienCharts[i]->chart(), 1, st.titelZeile2[i]);
        if (st.xTitelGesetzt[i])
            ChartAchseX(m_kennlinienCharts[i]->chart())->setTitleText(st.xTitel[i]);
    }
    if (st.trackGesetzt)
        for (QSlider *trk : m_kennlinienTrackbars)
            trk->setMaximum(st.trackMaximum);
    st = KennlinienStand{};
}

void TfrmHaupt::kennlinienTrackMaximum(int maximum)
{
    if (!kennlinienSeiteGebaut()) {
        m_kennlinienStand.trackMaximum = maximum;
        m_kennlinienStand.trackGesetzt = true;
        return;
    }
    for (QSlider *trk : m_kennlinienTrackbars)
        trk->setMaximum(maximum);
}

void TfrmHaupt::kennlinienSkalieren(int zaehler, int nenner, int hoehe)
{
    if (!kennlinienSeiteGebaut()) {
        m_kennlinienStand.skalierungen.append({zaehler, nenner, hoehe});
        return;
    }
    for (QChartView *v : m_kennlinienCharts)
        ChartSchriftenSkalieren(v->chart(), hoehe);
}

void TfrmHaupt::kennlinienTitelZeile2(int chart, const QString &text)
{
    if (!kennlinienSeiteGebaut()) {
        m_kennlinienStand.titelZeile2[chart] = text;
        m_kennlinienStand.titelGesetzt[chart] = true;
        return;
    }
    ChartTitelZeileSetzen(m_kennlinienCharts[chart]->chart(), 1, text);
}

void TfrmHaupt::kennlinienXTitel(int chart, const QString &text)
{
    if (!kennlinienSeiteGebaut()) {
        m_kennlinienStand.xTitel[chart] = text;
        m_kennlinienStand.xTitelGesetzt[chart] = true;
        return;
    }
    ChartAchseX(m_kennlinienCharts[chart]->chart())->setTitleText(text);
}

void TfrmHaupt::KennlinienTabellenFuellen()
{
    Kurvensatz &k = kurvensatz();
    KurvenParameterZeilenFuellen();
    for (int s = 1; s <= 3; ++s)
        for (int art = 0; art < 3; ++art)
            for (int c = 1; c <= 3; ++c) {
                // A and G2 curves share the output chart's series.
                const int chartArt = art == 0 ? 0 : 1;
                auto wrapper = [this](const QString &name) -> KurvenSerie * {
                    KurvenSerie *&serie = m_kennlinienSerien[name];
                    if (!serie) {
                        serie = new ChartSerie(*this, name);
                        connect(this, &QObject::destroyed, [serie] { delete serie; });
                    }
                    return serie;
                };
                k.serienIa[s][art][c] = wrapper(KennlinienSerie(s, chartArt, c));
                k.serienIg2[s][art][c] = wrapper(KennlinienSerieG2(s, chartArt, c));
            }
}

KennlinienUmgebung &TfrmHaupt::kennlinienUmgebung()
{
    if (!m_kennlinienUmgebung) {
        m_kennlinienUmgebung = new HauptKennlinienUmgebung(*this);
        KennlinienUmgebung *k = m_kennlinienUmgebung;
        connect(this, &QObject::destroyed, [k] { delete k; });
    }
    return *m_kennlinienUmgebung;
}

// ---- Recording ---------------------------------------------------------------------------

void TfrmHaupt::btnKennlinienClick()
{
    KennlinienAufnahme(pruefUmgebung(), kennlinienUmgebung()).ausfuehren();
}

void TfrmHaupt::KennlinieAufnehmenExecute()
{
    KennlinienSweep(pruefUmgebung(), kennlinienUmgebung()).ausfuehren();
}

// ---- Clearing ----------------------------------------------------------------------------

void TfrmHaupt::kennlinienLoeschen(bool eingang)
{
    if (eingang) {
        KurvenartLoeschen(Kurven::kG1);
    } else {
        KurvenartLoeschen(Kurven::kA);
        KurvenartLoeschen(Kurven::kG2);
    }
    if (kennlinienSeiteGebaut()) {
        kennlinienChartsLoeschen(eingang);
        return;
    }
    // The page is cleared when it is built; what was set on its charts before is gone.
    KennlinienStand &st = m_kennlinienStand;
    st.geloescht[eingang ? 0 : 1] = true;
    for (int s = 0; s < 3; ++s)
        st.titelGesetzt[(eingang ? 0 : 3) + s] = false;
}

void TfrmHaupt::kennlinienChartsLoeschen(bool eingang)
{
    const QList<QChartView *> &charts = m_kennlinienCharts;
    const int art = eingang ? 0 : 1;
    for (int s = 1; s <= 3; ++s) {
        for (int c = 1; c <= 3; ++c) {
            if (QLineSeries *ia = serieIn(charts, KennlinienSerie(s, art, c))) {
                ia->clear();
                ia->setName(QStringLiteral(" "));
            }
            if (QLineSeries *g2 = serieIn(charts, KennlinienSerieG2(s, art, c)))
                g2->clear();
        }
        if (charts.size() < 6)
            continue;
        QChart *chart = charts[(eingang ? 0 : 3) + s - 1]->chart();
        ChartTitelZeileSetzen(chart, 1, QStringLiteral("-"));
        QValueAxis *x = ChartAchseX(chart);
        QValueAxis *y = ChartAchseY(chart);
        if (eingang) {
            x->setMin(-5);
            x->setMax(0);
        } else {
            x->setMax(1000);
            x->setMin(0);
            x->setMax(300);
        }
        y->setMin(0);
        y->setMax(5);
    }
}

void TfrmHaupt::KennliniendatenEingangLoeschenExecute()
{
    kennlinienLoeschen(true);
}

void TfrmHaupt::KennliniendatenAusgangLoeschenExecute()
{
    kennlinienLoeschen(false);
}

void TfrmHaupt::KennliniendatenLoeschenExecute()
{
    KennliniendatenEingangLoeschenExecute();
    KennliniendatenAusgangLoeschenExecute();
}

// ---- Titles, axes, track bars, legend ----------------------------------------------------

void TfrmHaupt::KennlinienLegendeExecute()
{
    RoehrenDaten &r = roehre();
    RoehrenLogik &logik = roehrenLogik();
    const int systemVorher = r.aktuellesSystem;
    const QString artVorher = r.systemart;
    bool anderesSystem = false;
    for (int n = 1; n <= 3; ++n) {
        r.aktuellesSystem = n;
        r.systemart = grdRoehrenDaten->cell(n, 1);
        verbindung().abbruchcode = 0;
        if (r.systemart == QLatin1String("-"))
            continue;
        anderesSystem = anderesSystem || n != systemVorher;
        GridToGlobalExecute();
        RowInGridSuchenExecute();
        const QString systemText = QStringLiteral(" (System ") + QString::number(n) + QLatin1Char(')');
        if (logik.t.test && logik.t.test->cell(7, r.systemartZeile) == QLatin1String("ja"))
            kennlinienTitelZeile2(n - 1, grdRoehrenDaten->cell(n, 37) + systemText);
        const int ausgang = 3 + n - 1;
        const QString art = grdRoehrenDaten->cell(n, kKennlinienArtZeile);
        if (art == QLatin1String("UA/IA") || art == QLatin1String("UA+UG2/IA")) {
            kennlinienTitelZeile2(ausgang, art + systemText);
            kennlinienXTitel(ausgang, QStringLiteral("UA[V]"));
        }
        if (art == QLatin1String("UG2/IA")) {
            kennlinienTitelZeile2(ausgang, art + systemText);
            QString beschriftung = QStringLiteral("UG2[V]");
            if (n == 1 && r.externG2Spannung > 0.0)
                beschriftung += QStringLiteral(" +extern: ") + ZahlAllgemein(r.externG2Spannung) + QStringLiteral("V");
            kennlinienXTitel(ausgang, beschriftung);
        }
        if (art == QLatin1String("UA+UG2/IA"))
            kennlinienXTitel(ausgang, QStringLiteral("UA+UG2[V]"));
    }
    // The current system and its type as they were; its data taken again when another
    // system's data passed through the globals.
    r.aktuellesSystem = systemVorher;
    if (anderesSystem && systemVorher >= 1 && systemVorher <= 3)
        GridToGlobalExecute();
    r.systemart = artVorher;
    RowInGridSuchenExecute();
}

namespace {
double trackOffset()
{
    const GeraeteEinstellungen &g = geraet();
    return g.karteVersionG1 >= kKartenVersion12Bit ? g.bereichG1.umaxHi + 1.0 : roehre().trackMaximum + 1.0;
}
} // namespace

void TfrmHaupt::ChartXAchseEingangskennlinienBeschriftenExecute()
{
    for (int n = 1; n <= 3 && n <= kennlinienTrackbars().size(); ++n) {
        const double start = TextNachDouble(grdRoehrenDaten->cell(n, 39));
        ChartAchseX(kennlinienCharts()[n - 1]->chart())->setMin(start);
        kennlinienTrackbars()[n - 1]->setValue(static_cast<int>(std::trunc(start + trackOffset())));
    }
}

void TfrmHaupt::trkSystemChange(int system)
{
    if (system < 1 || system > m_kennlinienTrackbars.size())
        return;
    ChartAchseX(m_kennlinienCharts[system - 1]->chart())->setMin(m_kennlinienTrackbars[system - 1]->value() - trackOffset());
}

void TfrmHaupt::trkSystemAChange() { trkSystemChange(1); }
void TfrmHaupt::trkSystemBChange() { trkSystemChange(2); }
void TfrmHaupt::trkSystemCChange() { trkSystemChange(3); }

void TfrmHaupt::crtEingangskennlinieAGetLegendPos(QChart *chart)
{
    if (!chart)
        return;
    // The items stand 41 pixels right of the plot area's left edge, over the plot.
    if (KurvenLegende *l = KurvenLegende::von(chart))
        l->anordnen();
}

// ---- Double-clicks and the output-curve kind button -------------------------------------

void TfrmHaupt::kennlinienDoppelklick(bool eingang, int system)
{
    QString art = QStringLiteral("G1-Kennlinie");
    if (!eingang) {
        const QString modus = grdRoehrenDaten->cell(system, kKennlinienArtZeile);
        art = modus == QLatin1String("UA/IA") || modus == QLatin1String("UA+UG2/IA") ? QStringLiteral("A-Kennlinie")
                                                                                     : QStringLiteral("G2-Kennlinie");
    }
    if (KennlinienlaufSperrt(QStringLiteral("Kennlinien auswerten")))
        return;
    kurvensatz().uebergabeArt = art;
    kurvensatz().uebergabeSystem = system;
    KennlinienInsAuswerteFensterExecute();
}

void TfrmHaupt::crtEingangskennlinieADblClick() { kennlinienDoppelklick(true, 1); }
void TfrmHaupt::crtEingangskennlinieBDblClick() { kennlinienDoppelklick(true, 2); }
void TfrmHaupt::crtEingangskennlinieCDblClick() { kennlinienDoppelklick(true, 3); }
void TfrmHaupt::crtAusgangskennlinieADblClick() { kennlinienDoppelklick(false, 1); }
void TfrmHaupt::crtAusgangskennlinieBDblClick() { kennlinienDoppelklick(false, 2); }
void TfrmHaupt::crtAusgangskennlinieCDblClick() { kennlinienDoppelklick(false, 3); }

void TfrmHaupt::btnUaUg2KennlinienClick()
{
    grdRoehrenDaten->setCurrentCell(kKennlinienArtZeile, pagKennlinien()->currentIndex() + 1);
    QCoreApplication::processEvents();
    grdRoehrenDatenClickCell(grdRoehrenDaten->currentRow(), grdRoehrenDaten->currentColumn());
    KennlinienLegendeExecute();
}
