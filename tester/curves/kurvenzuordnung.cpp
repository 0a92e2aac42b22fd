/*
 * Keeps a target number and arrow ends for each source row, asking the dialog's anchor functions
 * for the pixels whenever an arrow is set. Whole-block moves all go through verschieben and pfeil;
 * the click pair quelleWaehlen and zielWaehlen changes one row.
 */
#include "tester/curves/kurvenzuordnung.h"

#include <algorithm>

KurvenZuordnung::KurvenZuordnung(int quellen, int ziele) : m_n(quellen), m_t(ziele), m_zeilen(quellen) {}

void KurvenZuordnung::loeschen()
{
    // Removes the arrows alone; nachNr stays, so ziel still reports the mapping.
    for (Zeile &z : m_zeilen)
        z.vonX = z.vonY = z.nachX = z.nachY = 0;
}

void KurvenZuordnung::pfeil(int n, int t)
{
    Zeile &z = m_zeilen[n - 1];
    const QPoint von = quellAnker(n);
    z.vonX = von.x();
    z.vonY = von.y();
    z.nachNr = t;
    if (t >= 1 && t <= m_t) {
        const QPoint nach = zielAnker(t);
        z.nachX = nach.x();
        z.nachY = nach.y();
    } else {
        z.nachX = z.nachY = 0;
    }
}

void KurvenZuordnung::standard()
{
    for (int n = 1; n <= m_n; ++n)
        pfeil(n, n);
}

void KurvenZuordnung::verschieben(int s)
{
    if (s == 0 || s >= m_t + 1)
        return;
    for (int n = 1; n <= m_n; ++n)
        pfeil(n, n + s - 1);
}

void KurvenZuordnung::naechsteFreiePosition(const QStringList &legenden)
{
    int s = 1;
    // Looks upwards for the last used legend: with rows 1 and 3 used, s becomes 4. The heading at
    // index 0 ends the search with s = 1.
    for (int t = m_t - 1; t >= 0; --t) {
        const QString l = legenden.value(t);
        if (t == 0 || (!l.isEmpty() && l != QLatin1String(" "))) {
            s = t + 1;
            break;
        }
    }
    verschieben(s);
}

void KurvenZuordnung::abwaerts()
{
    // Row 1 sets the pace, so individually chosen targets become consecutive again.
    verschieben(std::clamp(m_zeilen[0].nachNr + 1, 1, m_t));
}

void KurvenZuordnung::aufwaerts()
{
    verschieben(std::clamp(m_zeilen[0].nachNr - 1, 1, m_t));
}

void KurvenZuordnung::quelleWaehlen(int n)
{
    if (n < 1 || n > m_n)
        return;
    Zeile &z = m_zeilen[n - 1];
    const QPoint von = quellAnker(n);
    z.vonX = von.x();
    z.vonY = von.y();
    // The old target number holds until zielWaehlen replaces it.
    z.nachX = z.nachY = 0;
    m_gewaehlt = n;
    m_offen = true;
}

bool KurvenZuordnung::zielWaehlen(int t)
{
    if (t < 1 || t > m_t || m_gewaehlt < 1)
        return false;
    Zeile &z = m_zeilen[m_gewaehlt - 1];
    const QPoint nach = zielAnker(t);
    z.nachX = nach.x();
    z.nachY = nach.y();
    z.nachNr = t;
    m_offen = false;
    return true;
}

int KurvenZuordnung::ziel(int n, int grenze) const
{
    const int t = m_zeilen[n - 1].nachNr;
    return t >= 1 && t <= grenze ? t : 0;
}
