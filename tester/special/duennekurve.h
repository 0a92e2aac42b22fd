#pragma once
// A chart series that keeps every point but draws every n-th and the newest, at most about
// a fixed number, so that a long recording costs no more to draw per new point than a
// short one. The warm-up wait and the time course draw their anode current through it.
#include <QList>
#include <QPointF>

class QXYSeries;

// One new point on a thinned series: every point goes into punkte, the series shows every
// schritt-th and the newest; beyond hoechstens shown points the step doubles.
void DuennAnhaengen(QXYSeries *serie, QList<QPointF> &punkte, qsizetype &schritt, bool &neuesterExtra, const QPointF &p,
                    qsizetype hoechstens = 500);

class DuenneKurve {
public:
    explicit DuenneKurve(QXYSeries *serie, qsizetype hoechstensGezeigt = 500);

    void anhaengen(const QPointF &p);
    void leeren();
    // All points at once (a hand-over).
    void setzen(const QList<QPointF> &punkte);
    const QList<QPointF> &punkte() const { return m_punkte; }
    QXYSeries *serie() const { return m_serie; }

private:
    void neuZeichnen();

    QXYSeries *m_serie;
    qsizetype m_hoechstens;
    QList<QPointF> m_punkte;
    qsizetype m_schritt = 1;       // the series draws every m_schritt-th point
    bool m_neuesterExtra = false;  // its last point is the newest, outside that step
};
