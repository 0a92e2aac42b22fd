#pragma once
// The mapping of the two curve dialogs (re-import and copy selection): which source row
// goes to which target series, with the arrows that show it. Source rows 1..N, target
// rows 1..T; the anchors of the rows are the dialog's (it hands them as functions).
#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

class KurvenZuordnung {
public:
    struct Zeile {
        int vonX = 0, vonY = 0, nachX = 0, nachY = 0;
        int nachNr = 0; // target number; used even when no arrow is shown
    };

    KurvenZuordnung(int quellen, int ziele);

    // Anchors of a source row n and a target row t in dialog pixels.
    std::function<QPoint(int)> quellAnker = [](int) { return QPoint(); };
    std::function<QPoint(int)> zielAnker = [](int) { return QPoint(); };

    int quellen() const { return m_n; }
    int ziele() const { return m_t; }
    const Zeile &zeile(int n) const { return m_zeilen[n - 1]; }

    void loeschen();
    void standard();
    // Source row n to target row n + s - 1; nothing for s = 0 or s > T. A target past
    // the last target row gets no arrow.
    void verschieben(int s);
    // legenden[t]: the legend text of target row t (index 0 the heading).
    void naechsteFreiePosition(const QStringList &legenden);
    void abwaerts();
    void aufwaerts();

    // A click on the "click" cell of source row n starts a selection; a click on target
    // row t ends it.
    void quelleWaehlen(int n);
    bool zielWaehlen(int t);
    void auswahlBeenden() { m_offen = false; }
    bool auswahlOffen() const { return m_offen; }
    int gewaehlteQuelle() const { return m_gewaehlt; }

    // The target number of source row n when it is one of the series 1..grenze; 0 when
    // it lies outside.
    int ziel(int n, int grenze) const;

private:
    void pfeil(int n, int t);
    int m_n, m_t;
    QList<Zeile> m_zeilen;
    bool m_offen = false;
    int m_gewaehlt = 0;
};
