/*
 * Stores a grid as numbers into a table of counted texts, and sorts rows by keys taken once from a
 * column. Cell writes go through setzen, which keeps a text's count equal to the cells holding its
 * number; size changes release the dropped cells and may then empty the table. For a sort,
 * GridSortieren collects row numbers, GridSortReihenfolge has GridSortSchluessel take and compare
 * the keys, and the moved rows are written back. An automatic sort needs festlegen after the last
 * key and before the first comparison.
 */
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
    // Equal texts in separate buffers count as different here, which only costs another entry.
    // isNull keeps an empty text apart from the null one.
    return a.size() == b.size() && a.constData() == b.constData() && a.isNull() == b.isNull();
}

} // namespace

// The returned entry already counts the caller's one cell, so the caller stores the number and
// must not count it again.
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
    // The 1 is entry 0, which is not in m_frei. With 4 entries and 3 free, 3 + 1 < 4 is false and
    // the list starts anew; with 2 free, a cell still holds a number, so the numbers must stay.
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
    // Entry 0 is the null text, so a null text written to an empty cell ends here too.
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
    // Row r starts at r * m_cols, so a new width shifts the rows: going from 3 to 2 columns, cell
    // (1, 1) moves from index 4 to 3. Kept numbers move without a change of count; dropped ones
    // are released while the old array still stands.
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
    // Rows lie one after another, so fewer rows only cut the tail. Its cells must give up their
    // texts before resize forgets the numbers.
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
    // Clips to the grid: col -1 with n 3 fills columns 0 and 1 from texte[1] and texte[2]. 64 bits
    // keep col + n from overflowing.
    const qint64 von = std::max<qint64>(col, 0);
    const qint64 bis = std::min<qint64>(qint64(col) + n, m_cols);
    quint32 *zeile = m_cells.data() + size_t(row) * size_t(m_cols);
    if (row == 0) {
        for (qint64 c = von; c < bis; ++c)
            setzen(zeile[c], texte[c - col], 0);
        return;
    }
    // Rows filled from top to bottom find the row above already set, which lets repeated texts
    // share one number.
    const quint32 *oben = zeile - m_cols;
    for (qint64 c = von; c < bis; ++c)
        setzen(zeile[c], texte[c - col], oben[c]);
}

#include <QRegularExpression>

namespace {

bool istDatum(const QString &t)
{
    // Only the shape is tested: 99.99.2020 passes.
    static const QRegularExpression muster(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    return muster.match(t).hasMatch();
}

bool istZahl(const QString &t)
{
    static const QRegularExpression muster(QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*$"));
    return muster.match(t).hasMatch();
}

// dd.mm.yyyy -> yyyymmdd; other texts keep their characters in that order of positions.
void datumSchluessel(QStringView t, char16_t *ziel)
{
    // "05.11.2023" gives "20231105", so comparing from the left compares year, month, then day.
    // Places past the end become blanks, which keeps the key at eight units.
    auto an = [&](qsizetype i) { return i < t.size() ? t[i].unicode() : u' '; };
    const qsizetype stellen[8] = {6, 7, 8, 9, 3, 4, 0, 1};
    for (int i = 0; i < 8; ++i)
        ziel[i] = an(stellen[i]);
}

// The UTF-16 units of a text case-folded code point by code point, as QString::toCaseFolded
// makes them, one after another without making the folded text.
class Gefaltet {
public:
    Gefaltet(const char16_t *anfang, const char16_t *ende) : m_p(anfang), m_ende(ende) {}
    // false at the end.
    bool naechste(char16_t &u)
    {
        // 0 can mean that nothing is waiting, because a low surrogate is never below 0xDC00.
        if (m_rest) {
            u = m_rest;
            m_rest = 0;
            return true;
        }
        if (m_p == m_ende)
            return false;
        const char16_t c = *m_p++;
        if (QChar::isHighSurrogate(c) && m_p != m_ende && QChar::isLowSurrogate(*m_p)) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, *m_p++));
            // U+10400 folds to U+10428: this call gives 0xD801 and the next one 0xDC28.
            u = QChar::highSurrogate(f);
            m_rest = QChar::lowSurrogate(f);
            return true;
        }
        // A lone surrogate has no folding and passes unchanged.
        u = QChar::isSurrogate(c) ? c : char16_t(QChar::toCaseFolded(char32_t(c)));
        return true;
    }

private:
    const char16_t *m_p;
    const char16_t *m_ende;
    char16_t m_rest = 0;
};

template <typename T>
int dreiwege(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// Zahl without a reader becomes alphabetic. m_art is declared before m_zahl, so zahl is tested
// before it is moved from.
GridSortSchluessel::GridSortSchluessel(GridSortArt art, std::function<double(const QString &)> zahl)
    : m_art(art == GridSortArt::Zahl && !zahl ? GridSortArt::Alphabetisch : art), m_zahl(std::move(zahl))
{
}

void GridSortSchluessel::anhaengen(const QString &text)
{
    const QStringView getrimmt = QStringView(text).trimmed();
    const bool leer = getrimmt.isEmpty();
    m_leer.push_back(leer);
    switch (m_art) {
    case GridSortArt::Zahl:
        m_zahlen.push_back(leer ? 0.0 : m_zahl(text));
        return;
    case GridSortArt::Datum: {
        char16_t d[8];
        datumSchluessel(getrimmt, d);
        // Blank texts add eight units as well, so the key of id n starts at n * 8 without m_ende.
        m_zeichen.insert(m_zeichen.end(), d, d + 8);
        return;
    }
    case GridSortArt::Automatisch:
        if (!leer) {
            const QString t = getrimmt.toString();
            m_alleZahlen = m_alleZahlen && istZahl(t);
            m_alleDaten = m_alleDaten && istDatum(t);
        }
        break;
    case GridSortArt::Alphabetisch:
        break;
    }
    const char16_t *z = reinterpret_cast<const char16_t *>(text.constData());
    m_zeichen.insert(m_zeichen.end(), z, z + text.size());
    // "ab", "" and "c" give the ends 2, 2 and 3; a text starts where the one before it ends.
    m_ende.push_back(quint32(m_zeichen.size()));
}

void GridSortSchluessel::festlegen()
{
    if (m_art != GridSortArt::Automatisch)
        return;
    const GridSortArt art = m_alleZahlen && m_zahl ? GridSortArt::Zahl : (m_alleDaten ? GridSortArt::Datum : GridSortArt::Alphabetisch);
    // The kept texts already are alphabetic keys, so that kind needs no more work. Leaving
    // Automatisch also makes a second call return at once.
    m_art = GridSortArt::Alphabetisch;
    if (art == GridSortArt::Alphabetisch)
        return;
    // The texts kept so far become the keys of the kind chosen.
    GridSortSchluessel neu(art, m_zahl);
    for (size_t i = 0; i < m_ende.size(); ++i) {
        const quint32 von = i ? m_ende[i - 1] : 0;
        neu.anhaengen(QString(reinterpret_cast<const QChar *>(m_zeichen.data() + von), qsizetype(m_ende[i] - von)));
    }
    *this = std::move(neu);
}

int GridSortSchluessel::vergleichen(int a, int b) const
{
    const bool leerA = m_leer[size_t(a)], leerB = m_leer[size_t(b)];
    if (leerA || leerB)
        return leerA == leerB ? 0 : (leerA ? 1 : -1);
    switch (m_art) {
    case GridSortArt::Zahl:
        return dreiwege(m_zahlen[size_t(a)], m_zahlen[size_t(b)]);
    case GridSortArt::Datum: {
        const char16_t *x = m_zeichen.data() + size_t(a) * 8, *y = m_zeichen.data() + size_t(b) * 8;
        for (int i = 0; i < 8; ++i)
            if (x[i] != y[i])
                return x[i] < y[i] ? -1 : 1;
        return 0;
    }
    default: {
        // Case-folded first; texts that fold alike in the order of their characters.
        const char16_t *x = m_zeichen.data() + (a ? m_ende[size_t(a) - 1] : 0), *xEnde = m_zeichen.data() + m_ende[size_t(a)];
        const char16_t *y = m_zeichen.data() + (b ? m_ende[size_t(b) - 1] : 0), *yEnde = m_zeichen.data() + m_ende[size_t(b)];
        Gefaltet fx(x, xEnde), fy(y, yEnde);
        for (;;) {
            char16_t u = 0, v = 0;
            const bool weiterX = fx.naechste(u), weiterY = fy.naechste(v);
            // A text that ends first goes first: "ab" before "abc".
            if (!weiterX || !weiterY) {
                if (weiterX != weiterY)
                    return weiterX ? 1 : -1;
                break;
            }
            if (u != v)
                return u < v ? -1 : 1;
        }
        // "Ab" and "ab" fold alike; here "A" (0x41) goes before "a" (0x61).
        const int c = QStringView(x, xEnde - x).compare(QStringView(y, yEnde - y));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

void GridSortReihenfolge(std::vector<int> &reihenfolge, std::initializer_list<const GridSortSchluessel *> spalten)
{
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) {
        for (const GridSortSchluessel *s : spalten)
            if (const int c = s->vergleichen(a, b))
                return c < 0;
        // Equal in all columns: false both ways lets the stable sort keep their order.
        return false;
    });
}

void GridSortReihenfolge(std::vector<int> &reihenfolge, const std::function<QString(int)> &text, GridSortArt art,
                         const std::function<double(const QString &)> &zahl)
{
    if (reihenfolge.size() < 2)
        return;
    // The keys by position in reihenfolge.
    GridSortSchluessel schluessel(art, zahl);
    for (const int r : reihenfolge)
        schluessel.anhaengen(text(r));
    schluessel.festlegen();
    // Keys are numbered by position, as row ids need not start at 0. Ids 7, 3, 5 with texts "b",
    // "a", "c" sort to positions 1, 0, 2, and so to ids 3, 7, 5.
    std::vector<int> positionen(reihenfolge.size());
    for (size_t i = 0; i < positionen.size(); ++i)
        positionen[i] = int(i);
    GridSortReihenfolge(positionen, {&schluessel});
    std::vector<int> sortiert(reihenfolge.size());
    for (size_t i = 0; i < positionen.size(); ++i)
        sortiert[i] = reihenfolge[size_t(positionen[i])];
    reihenfolge = std::move(sortiert);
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
    // The moved rows are all copied before the first write, since a source row may itself be a
    // target: with the order 4, 2, 3 from row 2 on, row 3 needs the old row 2, which has been
    // overwritten by then.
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
        // The last row ends with CR LF too; a grid without rows gives an empty text.
        t += z.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return t;
}
