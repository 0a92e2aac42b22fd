#include "platform/stringgrid.h"

#include <QStringList>

#include <algorithm>

MemoryGrid::MemoryGrid(int cols, int rows, int fixedCols, int fixedRows)
    : m_cols(0), m_rows(0), m_fixedCols(fixedCols), m_fixedRows(fixedRows), m_texte(1)
{
    setColCount(cols);
    setRowCount(rows);
}

namespace {

// The same text without comparing characters: the same characters of the same length, both
// null or neither.
inline bool geteilt(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.constData() == b.constData() && a.isNull() == b.isNull();
}

} // namespace

quint32 MemoryGrid::neuerText(const QString &text)
{
    if (text.isNull())
        return 0;
    quint32 nummer;
    if (!m_frei.empty()) {
        nummer = m_frei.back();
        m_frei.pop_back();
        m_texte[nummer].text = text;
    } else {
        nummer = static_cast<quint32>(m_texte.size());
        m_texte.push_back({text, 0});
    }
    m_texte[nummer].zellen = 1;
    return nummer;
}

inline void MemoryGrid::freigeben(quint32 nummer)
{
    if (nummer != 0 && --m_texte[nummer].zellen == 0) {
        m_texte[nummer].text = QString();
        m_frei.push_back(nummer);
    }
}

void MemoryGrid::aufraeumen()
{
    if (m_frei.size() + 1 < m_texte.size())
        return;
    m_texte.resize(1);
    m_texte.shrink_to_fit();
    m_frei.clear();
    m_frei.shrink_to_fit();
}

Q_ALWAYS_INLINE void MemoryGrid::setzen(quint32 &nummer, const QString &text, quint32 oben)
{
    const quint32 alt = nummer;
    if (oben != 0 && geteilt(m_texte[oben].text, text)) {
        if (alt != oben) {
            ++m_texte[oben].zellen;
            nummer = oben;
            freigeben(alt);
        }
        return;
    }
    if (geteilt(m_texte[alt].text, text))
        return;
    nummer = neuerText(text);
    freigeben(alt);
}

void MemoryGrid::setColCount(int n)
{
    n = std::max(0, n);
    if (n == m_cols)
        return;
    std::vector<quint32> neu(size_t(n) * size_t(m_rows), 0);
    const int bleiben = std::min(n, m_cols);
    for (size_t r = 0; r < size_t(m_rows); ++r) {
        const quint32 *zeile = m_cells.data() + r * size_t(m_cols);
        std::copy(zeile, zeile + bleiben, neu.data() + r * size_t(n));
        for (int c = bleiben; c < m_cols; ++c)
            freigeben(zeile[c]);
    }
    m_cells = std::move(neu);
    m_cols = n;
    aufraeumen();
}

void MemoryGrid::setRowCount(int n)
{
    n = std::max(0, n);
    const size_t zellen = size_t(m_cols) * size_t(n);
    for (size_t i = zellen; i < m_cells.size(); ++i)
        freigeben(m_cells[i]);
    m_cells.resize(zellen, 0);
    m_rows = n;
    aufraeumen();
}

QString MemoryGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return {};
    return m_texte[m_cells[size_t(row) * size_t(m_cols) + size_t(col)]].text;
}

void MemoryGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return;
    setzen(m_cells[size_t(row) * size_t(m_cols) + size_t(col)], text, 0);
}

void MemoryGrid::setRowCells(int row, int col, const QString *texte, int n)
{
    if (row < 0 || row >= m_rows)
        return;
    const qint64 von = std::max<qint64>(col, 0);
    const qint64 bis = std::min<qint64>(qint64(col) + n, m_cols);
    quint32 *zeile = m_cells.data() + size_t(row) * size_t(m_cols);
    if (row == 0) {
        for (qint64 c = von; c < bis; ++c)
            setzen(zeile[c], texte[c - col], 0);
        return;
    }
    const quint32 *oben = zeile - m_cols;
    for (qint64 c = von; c < bis; ++c)
        setzen(zeile[c], texte[c - col], oben[c]);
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

void GridSortReihenfolge(std::vector<int> &reihenfolge, const std::function<QString(int)> &text, GridSortArt art,
                         const std::function<double(const QString &)> &zahl)
{
    if (reihenfolge.size() < 2)
        return;
    std::vector<SortZeile> zeilen;
    zeilen.reserve(reihenfolge.size());
    bool alleZahlen = true, alleDaten = true;
    for (const int r : reihenfolge) {
        SortZeile z;
        z.zeile = r;
        z.text = text(r);
        const QString t = z.text.trimmed();
        z.leer = t.isEmpty();
        if (!z.leer) {
            alleZahlen = alleZahlen && istZahl(t);
            alleDaten = alleDaten && istDatum(t);
        }
        zeilen.push_back(std::move(z));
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
    for (size_t i = 0; i < zeilen.size(); ++i)
        reihenfolge[i] = zeilen[i].zeile;
}

void GridSortieren(StringGrid &grid, int spalte, GridSortArt art, int von, int bis,
                   const std::function<double(const QString &)> &zahl)
{
    von = std::max(von, 0);
    bis = std::min(bis, grid.rowCount() - 1);
    if (spalte < 0 || spalte >= grid.colCount() || bis <= von)
        return;
    std::vector<int> reihenfolge;
    reihenfolge.reserve(size_t(bis - von + 1));
    for (int r = von; r <= bis; ++r)
        reihenfolge.push_back(r);
    GridSortReihenfolge(reihenfolge, [&](int r) { return grid.cell(spalte, r); }, art, zahl);
    // Rows are written back only where the order changed.
    const int spalten = grid.colCount();
    const int n = int(reihenfolge.size());
    QVector<QVector<QString>> inhalt(n);
    for (int i = 0; i < n; ++i) {
        if (reihenfolge[size_t(i)] == von + i)
            continue;
        inhalt[i].reserve(spalten);
        for (int c = 0; c < spalten; ++c)
            inhalt[i].append(grid.cell(c, reihenfolge[size_t(i)]));
    }
    for (int i = 0; i < n; ++i) {
        if (reihenfolge[size_t(i)] == von + i)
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
