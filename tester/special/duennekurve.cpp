/*
 * Keeps the full list of points beside a thinned chart series. An append changes only the tail of
 * the series until the limit is passed; then the step doubles and the series is rebuilt from the
 * list. List, step and extra flag belong together, because the flag decides whether the next
 * append removes the last shown point.
 */
#include "tester/special/duennekurve.h"

#include <QXYSeries>

namespace {

// The series anew: every schritt-th point and the newest; true when the newest is extra.
bool zeigen(QXYSeries *serie, const QList<QPointF> &punkte, qsizetype schritt)
{
    QList<QPointF> gezeigt;
    for (qsizetype k = 0; k < punkte.size(); k += schritt)
        gezeigt.append(punkte[k]);
    const qsizetype i = punkte.size() - 1;
    // With 8 points and step 4 the loop takes indices 0 and 4; index 7 is extra, as 7 % 4 = 3. An
    // empty list gives i = -1 and no extra.
    const bool extra = i >= 0 && i % schritt != 0;
    if (extra)
        gezeigt.append(punkte.last());
    serie->replace(gezeigt);
    return extra;
}

} // namespace

void DuennAnhaengen(QXYSeries *serie, QList<QPointF> &punkte, qsizetype &schritt, bool &neuesterExtra, const QPointF &p,
                    qsizetype hoechstens)
{
    punkte.append(p);
    const qsizetype i = punkte.size() - 1;
    // The former newest point lies off the step, so it leaves the series but stays in punkte.
    if (neuesterExtra)
        serie->remove(serie->count() - 1);
    serie->append(p);
    neuesterExtra = i % schritt != 0;
    if (serie->count() <= hoechstens)
        return;
    // With a limit of 500 and step 1, the 501st point brings step 2 and 251 shown points.
    schritt *= 2;
    neuesterExtra = zeigen(serie, punkte, schritt);
}

DuenneKurve::DuenneKurve(QXYSeries *serie, qsizetype hoechstensGezeigt) : m_serie(serie), m_hoechstens(hoechstensGezeigt)
{
}

void DuenneKurve::leeren()
{
    m_serie->clear();
    m_punkte.clear();
    m_schritt = 1;
    m_neuesterExtra = false;
}

void DuenneKurve::anhaengen(const QPointF &p)
{
    DuennAnhaengen(m_serie, m_punkte, m_schritt, m_neuesterExtra, p, m_hoechstens);
}

void DuenneKurve::setzen(const QList<QPointF> &punkte)
{
    m_punkte = punkte;
    m_schritt = 1;
    // 1200 points with a limit of 500 give 1200, 600, then 300, so step 4.
    while (m_punkte.size() / m_schritt > m_hoechstens)
        m_schritt *= 2;
    neuZeichnen();
}

void DuenneKurve::neuZeichnen()
{
    m_neuesterExtra = zeigen(m_serie, m_punkte, m_schritt);
}
