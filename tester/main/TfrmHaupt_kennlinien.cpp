// The main window's side of the characteristic curves: the "Kennlinien" tab with its six
// charts, 36 series and voltage-axis track bars, the curve check boxes, the hidden point
// table, the recording button, the clear actions, the chart titles, and the
// KennlinienUmgebung the recording runs over.
#include "tester/main/TfrmHaupt.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fensterteil.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "tester/curves/chartschriften.h"
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/kennlinienseite.h"
#include "tester/curves/kennlinienumgebung.h"
#include "tester/curves/kurvenlegende.h"
#include "tester/curves/kurvensatz.h"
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
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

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
            // The filter goes before the call, so the callback runs at most once, even if building
            // the page leads to another Show.
            o->removeEventFilter(this);
            m_f();
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

// Gives the recording its view of the main window. Queries and actions are forwarded to the
// window's widgets and methods, so a check box changed during a run is seen at the next query.
// Only a reference is held; the window has to outlive its use.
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

    // Writes one column from the top down. A column outside the grid is dropped, and so are lines
    // beyond its last row; with fewer lines than rows, the lower cells keep their old text.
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
        // Systems count from 1 and tabs from 0. The clamp keeps a value out of range on an
        // existing tab: 2 gives index 1, 0 gives 0 and 7 gives 2.
        h.pagKennlinien()->setCurrentIndex(std::clamp(system, 1, 3) - 1);
    }
    bool hauptfensterAktiv() override { return h.isActiveWindow(); }
    void hauptfensterFokussieren() override { h.activateWindow(); }
    void hauptfensterNachHinten() override { h.lower(); }

private:
    QValueAxis *ausgangsAchse(int system)
    {
        // The system is tested first, so an invalid one returns before kennlinienCharts() can
        // build the page.
        if (system < 1 || system > 3 || h.kennlinienCharts().size() < 6)
            return nullptr;
        // The output charts follow the three input charts in the list: system 2 is at index 3 + 2
        // - 1 = 4.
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
    // The builder may run here or later. If the page is still unbuilt afterwards, the Show watcher
    // below has it completed when the page appears at the latest.
    TeilAufbauen(w, [this] { kennlinienSeiteBauen(); });
    if (!kennlinienSeiteGebaut())
        new BeimZeigen(w, [this] { FensterBereit(m_kennlinienSeite); });
    return w;
}

// The tab widget serves as the mark of a built page. It stays null until kennlinienSeiteBauen has
// made the charts, the track bars and the point table.
bool TfrmHaupt::kennlinienSeiteGebaut() const
{
    return m_pagKennlinien != nullptr;
}

// Like the three accessors below, this builds the page if needed. Code that should not force the
// build asks kennlinienSeiteGebaut() first or uses the members directly.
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

    KennlinienReiterAktionen aktionen;
    // Picks the handler by row and column: an output chart (eingang false) of system 2 is
    // handler[1][1], crtAusgangskennlinieBDblClick. The table is indexed directly, so system has
    // to be 1 to 3.
    aktionen.doppelklick = [this](bool eingang, int system) {
        static void (TfrmHaupt::*const handler[2][3])() = {
            {&TfrmHaupt::crtEingangskennlinieADblClick, &TfrmHaupt::crtEingangskennlinieBDblClick,
             &TfrmHaupt::crtEingangskennlinieCDblClick},
            {&TfrmHaupt::crtAusgangskennlinieADblClick, &TfrmHaupt::crtAusgangskennlinieBDblClick,
             &TfrmHaupt::crtAusgangskennlinieCDblClick}};
        (this->*handler[eingang ? 0 : 1][system - 1])();
    };
    aktionen.trackGeaendert = [this](int system) {
        static void (TfrmHaupt::*const aenderung[3])() = {&TfrmHaupt::trkSystemAChange, &TfrmHaupt::trkSystemBChange,
                                                          &TfrmHaupt::trkSystemCChange};
        (this->*aenderung[system - 1])();
    };
    aktionen.legendeAnordnen = [this](QChart *c) { crtEingangskennlinieAGetLegendPos(c); };
    const KennlinienReiter reiter = KennlinienReiterBauen(w, aktionen);
    QTabWidget *pag = reiter.reiter;
    m_kennlinienTrackbars = reiter.trackbars;
    m_kennlinienCharts = reiter.charts;
    l->addWidget(pag, 1);

    // The point table of the sweep, on a panel that is never shown.
    auto *panel = new QWidget(w);
    panel->setObjectName(QStringLiteral("panKennlinienPunkte"));
    // hide() marks the panel as explicitly hidden (WA_WState_ExplicitShowHide), so the loop at the
    // end, which shows the new children of a visible page, passes over it.
    panel->hide();
    m_grdt = new GridWidget(panel, 45, 5, 0, 0);
    m_grdt->setObjectName(QStringLiteral("grdt"));
    // Assigned last: from here on kennlinienSeiteGebaut() is true and the setters write straight
    // to the charts instead of collecting in m_kennlinienStand.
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
    // Each entry is {zaehler, nenner, hoehe} from one kennlinienSkalieren call, replayed in the
    // order of the calls. The page itself is scaled here as well, while kennlinienSkalieren on a
    // built page touches only the chart fonts.
    for (const QList<int> &sk : st.skalierungen) {
        TeilSkalieren(m_kennlinienSeite, sk[0], sk[1]);
        for (QChartView *v : m_kennlinienCharts)
            ChartSchriftenSkalieren(v->chart(), sk[2]);
    }
    // Index 0 stands for the input charts, 1 for the output charts. Clearing comes before the
    // titles, because the titles still flagged were set after the last clear and have to survive
    // it.
    for (int e = 0; e < 2; ++e)
        if (st.geloescht[e])
            kennlinienChartsLoeschen(e == 0);
    for (int i = 0; i < 6; ++i) {
        if (st.titelGesetzt[i])
            ChartTitelZeileSetzen(m_kennlinienCharts[i]->chart(), 1, st.titelZeile2[i]);
        // Axis titles stay flagged through a clear, as kennlinienLoeschen drops only the flags of
        // the second title line.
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

// Connects the curve set to the chart series through wrappers that need no chart yet. The loops
// fill 3 x 3 x 3 x 2 = 54 slots, but the A and G2 kinds share theirs, which leaves 3 systems x 2
// chart kinds x 3 curves x 2 currents = 36 series names.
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
                        // The first use builds the curve page when it is not built yet.
                        serie = new KennlinienChartSerie(
                            [this, name] { return KennlinienSerieIn(kennlinienCharts(), name); });
                        // The lambda copies the pointer, not the reference into the container.
                        // This matters because destroyed is emitted when the window's own members
                        // no longer exist.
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
    // Second title lines recorded before this clear are dropped: indices 0 to 2 for input, 3 to 5
    // for output. A title set afterwards raises its flag again and is applied after the clearing.
    for (int s = 0; s < 3; ++s)
        st.titelGesetzt[(eingang ? 0 : 3) + s] = false;
}

void TfrmHaupt::kennlinienChartsLoeschen(bool eingang)
{
    KennlinienChartsLeeren(m_kennlinienCharts, eingang);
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
    // Walks through the three systems with the globals switched to each in turn, so that its data
    // and type row are at hand for the titles. The old system and type are kept to be put back at
    // the end.
    RoehrenDaten &r = roehre();
    RoehrenLogik &logik = roehrenLogik();
    const int systemVorher = r.aktuellesSystem;
    const QString artVorher = r.systemart;
    bool anderesSystem = false;
    for (int n = 1; n <= 3; ++n) {
        r.aktuellesSystem = n;
        r.systemart = grdRoehrenDaten->cell(n, 1);
        AbbruchSetzen(0);
        if (r.systemart == QLatin1String("-"))
            continue;
        // Becomes true once the data of another system is to be loaded. With system 2 current and
        // "-" for systems 1 and 3 it stays false, and the reload at the end is saved.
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
        // Replaces the "UA[V]" set for the same kind above, so this test has to come after it.
        if (art == QLatin1String("UA+UG2/IA"))
            kennlinienXTitel(ausgang, QStringLiteral("UA+UG2[V]"));
    }
    // The current system and its type as they were; its data taken again when another
    // system's data passed through the globals.
    r.aktuellesSystem = systemVorher;
    if (anderesSystem && systemVorher >= 1 && systemVorher <= 3)
        GridToGlobalExecute();
    // Put back after the reload, so that it wins over whatever the reload leaves there, and before
    // the search, which is to run with the old type.
    r.systemart = artVorher;
    RowInGridSuchenExecute();
}

void TfrmHaupt::ChartXAchseEingangskennlinienBeschriftenExecute()
{
    // Each input chart starts at the voltage in row 39 of its system's column, and the track bar
    // follows. The bar holds whole numbers shifted by the offset: if that were 50, a start of
    // -12.5 would give 37.5 and the bar would be set to 37.
    for (int n = 1; n <= 3 && n <= kennlinienTrackbars().size(); ++n) {
        const double start = TextNachDouble(grdRoehrenDaten->cell(n, 39));
        ChartAchseX(kennlinienCharts()[n - 1]->chart())->setMin(start);
        kennlinienTrackbars()[n - 1]->setValue(static_cast<int>(std::trunc(start + KennlinienTrackOffset())));
    }
}

void TfrmHaupt::trkSystemChange(int system)
{
    // The member lists are used instead of the accessors, so a call before the page is built finds
    // an empty list and returns without building it.
    if (system < 1 || system > m_kennlinienTrackbars.size())
        return;
    ChartAchseX(m_kennlinienCharts[system - 1]->chart())->setMin(m_kennlinienTrackbars[system - 1]->value() - KennlinienTrackOffset());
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
        // cell() takes the column first, and the system number is the column. "UA+UG2/IA" counts
        // as an A curve; other text, an empty cell included, gives the G2 curve.
        const QString modus = grdRoehrenDaten->cell(system, kKennlinienArtZeile);
        art = modus == QLatin1String("UA/IA") || modus == QLatin1String("UA+UG2/IA") ? QStringLiteral("A-Kennlinie")
                                                                                     : QStringLiteral("G2-Kennlinie");
    }
    // Asked before the handover is written, so a refused double-click leaves the earlier
    // uebergabeArt and uebergabeSystem in place.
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
    // setCurrentCell takes the row first, while cell() takes the column first. The tab index
    // counts from 0, so the second tab selects column 2.
    grdRoehrenDaten->setCurrentCell(kKennlinienArtZeile, pagKennlinien()->currentIndex() + 1);
    // Pending events are handled before the click is imitated, and the row and column passed on
    // are read afterwards.
    QCoreApplication::processEvents();
    grdRoehrenDatenClickCell(grdRoehrenDaten->currentRow(), grdRoehrenDaten->currentColumn());
    KennlinienLegendeExecute();
}
