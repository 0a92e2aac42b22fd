#pragma once
// The legend of the curve charts: every entry shows its series' whole title, a line sample
// in the series' pen, and never an ellipsis. Above the plot (the evaluation chart) the
// entries run in rows that wrap at the chart's width and the plot moves down by their
// height; over the plot (the main window's and the print's curve charts) they stand one
// below the other from a point right of the plot's left edge. A title wider than the room
// wraps onto further lines. Series without a title (blank) have no entry.
#include <QGraphicsObject>
#include <QList>
#include <QPen>
#include <QSet>
#include <QStringList>

class QAbstractSeries;
class QChart;

class KurvenLegende : public QGraphicsObject {
    Q_OBJECT
public:
    enum class Lage { Oben, ImPlotLinks };
    // Replaces the chart's own legend (hidden from now on). versatz: pixels right of the
    // plot's left edge (ImPlotLinks).
    KurvenLegende(QChart *chart, Lage lage, int versatz = 0);

    // The legend on a chart, if it has one.
    static KurvenLegende *von(const QChart *chart);

    // Whether a series has an entry (all series have one until told otherwise).
    void serieZeigen(const QAbstractSeries *serie, bool zeigen);
    bool zeigt(const QAbstractSeries *serie) const;

    // Lays the entries out again (after the plot area moved; changes of titles, pens and
    // the chart's size do it by themselves).
    void anordnen();

    struct Eintrag {
        const QAbstractSeries *serie = nullptr;
        QStringList zeilen;  // the title as shown, line by line
        QPen stift;
        QRectF rechteck;     // in chart coordinates
    };
    const QList<Eintrag> &eintraege() const { return m_eintraege; }
    // The room the entries take in chart coordinates (empty without entries).
    QRectF flaeche() const;

    QRectF boundingRect() const override;
    void paint(QPainter *maler, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void geklickt();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;

private:
    void serienVerbinden();

    QChart *m_chart;
    Lage m_lage;
    int m_versatz;
    int m_obenRand;           // the chart's own top margin
    QSet<const QAbstractSeries *> m_verborgen;
    QList<Eintrag> m_eintraege;
    QRectF m_flaeche;         // in item coordinates
    bool m_ordnet = false;
};
