#include "platform/stringgrid.h"

#include <QStringList>

#include <algorithm>

MemoryGrid::MemoryGrid(int cols, int rows, int fixedCols, int fixedRows)
    : m_cols(0), m_rows(0), m_fixedCols(fixedCols), m_fixedRows(fixedRows)
{
    setColCount(cols);
    setRowCount(rows);
}

void MemoryGrid::setColCount(int n)
{
    n = std::max(0, n);
    if (n == m_cols)
        return;
    QVector<QString> neu(qsizetype(n) * m_rows);
    const int bleiben = std::min(n, m_cols);
    for (qsizetype r = 0; r < m_rows; ++r)
        for (int c = 0; c < bleiben; ++c)
            neu[r * n + c] = std::move(m_cells[r * m_cols + c]);
    m_cells = std::move(neu);
    m_cols = n;
}

void MemoryGrid::setRowCount(int n)
{
    m_rows = std::max(0, n);
    m_cells.resize(qsizetype(m_cols) * m_rows);
}

QString MemoryGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return {};
    return m_cells[qsizetype(row) * m_cols + col];
}

void MemoryGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return;
    m_cells[qsizetype(row) * m_cols + col] = text;
}

void MemoryGrid::setRowCells(int row, int col, const QString *texte, int n)
{
    if (row < 0 || row >= m_rows)
        return;
    const qint64 von = std::max<qint64>(col, 0);
    const qint64 bis = std::min<qint64>(qint64(col) + n, m_cols);
    QString *zeile = m_cells.data() + qsizetype(row) * m_cols;
    for (qint64 c = von; c < bis; ++c)
        zeile[c] = texte[c - col];
}

#include <QRegularExpression>

namespace {

struct SortZeile {
    int zeile = 0;
    bool leer = false;
    double zahl = 0.0;
    QString schluessel; // folded text or yyyymmdd
    QString text;
};

bool istDatum(const QString &t)
{
    static const QRegularExpression muster(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    return muster.match(t).hasMatch();
}

bool istZahl(const QString &t)
{
    static const QRegularExpression muster(QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*$"));
    return muster.match(t).hasMatch();
}

// dd.mm.yyyy -> yyyymmdd; other texts keep their characters in that order of positions.
QString datumSchluessel(const QString &t)
{
    const QString s = t.leftJustified(10, QLatin1Char(' '));
    return s.mid(6, 4) + s.mid(3, 2) + s.mid(0, 2);
}

} // namespace

void GridSortieren(StringGrid &grid, int spalte, GridSortArt art, int von, int bis,
                   const std::function<double(const QString &)> &zahl)
{
    von = std::max(von, 0);
    bis = std::min(bis, grid.rowCount() - 1);
    if (spalte < 0 || spalte >= grid.colCount() || bis <= von)
        return;
    QVector<SortZeile> zeilen;
    zeilen.reserve(bis - von + 1);
    bool alleZahlen = true, alleDaten = true;
    for (int r = von; r <= bis; ++r) {
        SortZeile z;
        z.zeile = r;
        z.text = grid.cell(spalte, r);
        const QString t = z.text.trimmed();
        z.leer = t.isEmpty();
        if (!z.leer) {
            alleZahlen = alleZahlen && istZahl(t);
            alleDaten = alleDaten && istDatum(t);
        }
        zeilen.append(z);
    }
    if (art == GridSortArt::Automatisch)
        art = alleZahlen && zahl ? GridSortArt::Zahl : (alleDaten ? GridSortArt::Datum : GridSortArt::Alphabetisch);
    if (art == GridSortArt::Zahl && !zahl)
        art = GridSortArt::Alphabetisch;
    for (SortZeile &z : zeilen) {
        if (z.leer)
            continue;
        switch (art) {
        case GridSortArt::Zahl:
            z.zahl = zahl(z.text);
            break;
        case GridSortArt::Datum:
            z.schluessel = datumSchluessel(z.text.trimmed());
            break;
        default:
            z.schluessel = z.text.toCaseFolded();
        }
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [art](const SortZeile &a, const SortZeile &b) {
        if (a.leer || b.leer)
            return !a.leer && b.leer;
        switch (art) {
        case GridSortArt::Zahl:
            return a.zahl < b.zahl;
        case GridSortArt::Datum:
            return a.schluessel < b.schluessel;
        default: {
            const int c = a.schluessel.compare(b.schluessel);
            return c != 0 ? c < 0 : a.text < b.text;
        }
        }
    });
    // Rows are written back only where the order changed.
    const int spalten = grid.colCount();
    QVector<QVector<QString>> inhalt(zeilen.size());
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].zeile == von + i)
            continue;
        inhalt[i].reserve(spalten);
        for (int c = 0; c < spalten; ++c)
            inhalt[i].append(grid.cell(c, zeilen[i].zeile));
    }
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].zeile == von + i)
            continue;
        for (int c = 0; c < spalten; ++c)
            grid.setCell(c, von + i, inhalt[i][c]);
    }
}

QString GridAlsText(const StringGrid &grid)
{
    QString t;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < grid.colCount(); ++c)
            z.append(grid.cell(c, r));
        t += z.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return t;
}
