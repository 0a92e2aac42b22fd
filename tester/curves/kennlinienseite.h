#pragma once
// The main window's curve page in parts that need no main window: the three system tabs
// with their charts and track bars, the chart series the curve set draws into, and the
// clearing of the charts. The main window puts them together and keeps the handlers the
// user triggers.
#include "tester/curves/kurvensatz.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QChart;
class QChartView;
class QLineSeries;
class QSlider;
class QTabWidget;
class QWidget;

// A series of the curve charts as the curve set draws into it, found when it is first
// used (finden may build the page). The current axis grows with the points (to the next
// round number beyond them); the voltage axis stays where the actions put it.
class KennlinienChartSerie : public KurvenSerie {
public:
    explicit KennlinienChartSerie(std::function<QLineSeries *()> finden);
    ~KennlinienChartSerie() override;

    void titelSetzen(const QString &titel) override;
    QString titel() const override;
    void punktHinzufuegen(double x, double y, int farbe) override;
    void punkteErsetzen(const QList<QPointF> &punkte) override;
    void leeren() override;
    int anzahl() const override;
    QPointF punkt(int i) const override;

private:
    QLineSeries *serie() const;
    void strecken(double y);
    std::function<QLineSeries *()> m_finden;
    mutable QPointer<QLineSeries> m_serie;
};

// The series of that object name among the charts' series.
QLineSeries *KennlinienSerieIn(const QList<QChartView *> &charts, const QString &name);

// The three system tabs "System 1" .. "System 3" (tabSystemA..C), each with its input and
// output chart and its voltage-axis track bar (trkSystemA..C), in a tab widget
// "pagKennlinien" on eltern.
struct KennlinienReiter {
    QTabWidget *reiter = nullptr;
    QList<QChartView *> charts; // A, B, C input, then A, B, C output
    QList<QSlider *> trackbars;
};
struct KennlinienReiterAktionen {
    std::function<void(bool eingang, int system)> doppelklick; // a double-click on a chart
    std::function<void(int system)> trackGeaendert;            // a track bar moved
    std::function<void(QChart *)> legendeAnordnen;             // a chart's plot area changed
};
KennlinienReiter KennlinienReiterBauen(QWidget *eltern, const KennlinienReiterAktionen &aktionen);

// The charts' side of clearing the input or the output curves: their series empty and
// untitled, the second title line "-", the axes at their start ranges.
void KennlinienChartsLeeren(const QList<QChartView *> &charts, bool eingang);

// What a track bar's value is above the input chart's voltage (V).
double KennlinienTrackOffset();
