#include "common/fensterkonvention.h"

#include "common/fenstermass.h"
#include "common/systemhilfen.h"
#include "common/zustand.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QWidget>

namespace {

int mal(int v, int z, int n)
{
    return static_cast<int>(static_cast<qint64>(v) * z / n);
}

void schriftSkalieren(QWidget *w, int z, int n)
{
    QFont f = w->font();
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, mal(f.pointSize(), z, n)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, mal(f.pixelSize(), z, n)));
    w->setFont(f);
}

// A control whose font size was set on itself; the others inherit the scaled size.
bool eigeneSchriftgroesse(const QWidget *w)
{
    return w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved);
}

// The inner parts of a scrolling control (viewport, scroll bars, headers) are placed by
// the control itself whenever its size changes.
bool innenteil(const QWidget *w, const QWidget *fenster)
{
    for (const QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

bool vomLayoutPlatziert(const QWidget *w)
{
    const QWidget *eltern = w->parentWidget();
    if (!eltern)
        return false;
    for (const QLayout *l : eltern->findChildren<QLayout *>())
        if (l->indexOf(const_cast<QWidget *>(w)) >= 0)
            return true;
    return false;
}

void gridSkalieren(QTableView *g, int z, int n)
{
    QHeaderView *h = g->horizontalHeader();
    QHeaderView *v = g->verticalHeader();
    // The sizes are taken before the default sizes change, which resizes the sections
    // that still have the default size.
    QList<int> breiten, hoehen;
    const int spalten = g->model() ? g->model()->columnCount() : 0;
    const int zeilen = g->model() ? g->model()->rowCount() : 0;
    for (int c = 0; c < spalten; ++c)
        breiten.append(g->columnWidth(c));
    for (int r = 0; r < zeilen; ++r)
        hoehen.append(g->rowHeight(r));
    h->setDefaultSectionSize(std::max(1, mal(h->defaultSectionSize(), z, n)));
    v->setDefaultSectionSize(std::max(1, mal(v->defaultSectionSize(), z, n)));
    for (int c = 0; c < spalten; ++c)
        g->setColumnWidth(c, std::max(1, mal(breiten[c], z, n)));
    for (int r = 0; r < zeilen; ++r)
        g->setRowHeight(r, std::max(1, mal(hoehen[r], z, n)));
}

void rechteckSkalieren(QWidget *w, int z, int n)
{
    const QRect r = w->geometry();
    w->setMinimumSize(mal(w->minimumWidth(), z, n), mal(w->minimumHeight(), z, n));
    if (w->isWindow()) {
        w->move(mal(w->x(), z, n), mal(w->y(), z, n));
        w->resize(mal(r.width(), z, n), mal(r.height(), z, n));
    } else {
        w->setGeometry(mal(r.x(), z, n), mal(r.y(), z, n), mal(r.width(), z, n), mal(r.height(), z, n));
    }
}

} // namespace

void FensterSkalieren(QWidget *fenster, int z, int n)
{
    if (!fenster || n <= 0)
        return;
    const QList<QWidget *> kinder = fenster->findChildren<QWidget *>();
    // Decide first which controls carry their own size, before the window's font changes.
    QList<QWidget *> eigeneSchrift;
    for (QWidget *k : kinder)
        if (eigeneSchriftgroesse(k))
            eigeneSchrift.append(k);
    for (QWidget *k : kinder) {
        if (!k->isWindow() && !innenteil(k, fenster) && !vomLayoutPlatziert(k))
            rechteckSkalieren(k, z, n);
        if (auto *g = qobject_cast<QTableView *>(k))
            gridSkalieren(g, z, n);
    }
    for (QWidget *k : eigeneSchrift)
        schriftSkalieren(k, z, n);
    schriftSkalieren(fenster, z, n);
    rechteckSkalieren(fenster, z, n);
}

void GridSchriftenSkalieren(QTableView *grid, int z, int n)
{
    if (!grid || n <= 0)
        return;
    schriftSkalieren(grid, z, n);
    schriftSkalieren(grid->horizontalHeader(), z, n);
    schriftSkalieren(grid->verticalHeader(), z, n);
}

void FensterKonvention(QWidget *fenster, const QString &traceName, Beschriftung beschriftung)
{
    OnCreateMeldung(traceName);
    if (SkalierungAktiv())
        FensterSkalieren(fenster, SkalierungZaehler(), SkalierungNenner());
    const QString produkt = bibliothek().produktname;
    switch (beschriftung) {
    case Beschriftung::Unveraendert:
        break;
    case Beschriftung::MitTrenner:
        fenster->setWindowTitle(produkt + QStringLiteral(" - ") + fenster->windowTitle());
        break;
    case Beschriftung::Direkt:
        fenster->setWindowTitle(produkt + fenster->windowTitle());
        break;
    }
}
