#include "platform/csvliste.h"

#include "platform/codepage.h"
#include "platform/gridcsv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kTrenner = ';';

// One row of CSV bytes from pos on, as the grid CSV reader reads it: a quote opens a quoted
// cell only at the cell's start, a doubled quote inside stands for one, CR LF or LF ends
// the row outside quotes, a CR alone is text. Returns where the next row begins.
struct Satz {
    qsizetype ende = 0;
    bool zeilenende = false; // the row ended with a line end
    bool offen = false;      // the bytes ended inside a quoted cell
};

Satz satzLesen(const char *d, qsizetype pos, qsizetype e, char trenner, std::vector<QByteArray> &zellen)
{
    Satz s;
    zellen.clear();
    QByteArray zelle;
    bool inAnfuehrung = false;
    bool begonnen = false;
    qsizetype i = pos;
    while (i < e) {
        const char c = d[i++];
        if (inAnfuehrung) {
            if (c == '"') {
                if (i < e && d[i] == '"') {
                    zelle.append('"');
                    ++i;
                } else {
                    inAnfuehrung = false;
                }
            } else {
                zelle.append(c);
            }
            continue;
        }
        if (c == '\n' || (c == '\r' && i < e && d[i] == '\n')) {
            if (c == '\r')
                ++i;
            zellen.push_back(zelle);
            s.ende = i;
            s.zeilenende = true;
            return s;
        }
        if (c == trenner) {
            zellen.push_back(zelle);
            zelle.clear();
            begonnen = false;
            continue;
        }
        if (c == '"' && !begonnen) {
            inAnfuehrung = true;
            begonnen = true;
            continue;
        }
        begonnen = true;
        zelle.append(c);
    }
    s.offen = inAnfuehrung;
    if (!inAnfuehrung)
        zellen.push_back(zelle);
    s.ende = i;
    return s;
}

qsizetype anzahl(const char *p, const char *e, char c)
{
    qsizetype n = 0;
    for (; p < e; ++p)
        n += *p == c;
    return n;
}

} // namespace

CsvListe::CsvListe(int cols, int rows, int fixedCols, int fixedRows)
    : m_cols(std::max(1, cols)), m_fixedCols(fixedCols), m_fixedRows(fixedRows)
{
    setRowCount(rows);
}

QByteArray CsvListe::leereZeile() const
{
    QByteArray z(m_cols - 1, kTrenner);
    z.append("\r\n");
    return z;
}

void CsvListe::anhaengen(QByteArrayView b)
{
    if (m_laenge + b.size() > m_bytes.size()) {
        // Room for further rows: a list grows by one row at a time.
        QByteArray neu;
        neu.resize(std::max(m_laenge + b.size(), m_laenge + m_laenge / 8 + 4096));
        std::memcpy(neu.data(), m_bytes.constData(), size_t(m_laenge));
        m_bytes = std::move(neu);
    }
    std::memcpy(m_bytes.data() + m_laenge, b.data(), size_t(b.size()));
    m_laenge += b.size();
}

void CsvListe::setRowCount(int n)
{
    n = std::max(0, n);
    const int vorher = rowCount();
    if (n < vorher) {
        m_laenge = zeilenAnfang(n);
        m_anfang.resize(size_t(n));
        return;
    }
    const QByteArray leer = leereZeile();
    for (int r = vorher; r < n; ++r) {
        m_anfang.push_back(m_laenge);
        anhaengen(leer);
    }
}

void CsvListe::setColCount(int n)
{
    n = std::max(1, n);
    if (n == m_cols)
        return;
    // Every row is written anew with the new count: rare (the list's count is fixed).
    std::vector<std::vector<QByteArray>> zeilen;
    zeilen.reserve(m_anfang.size());
    for (int r = 0; r < rowCount(); ++r)
        zeilen.push_back(rohZellen(r));
    m_cols = n;
    m_bytes = QByteArray();
    m_laenge = 0;
    m_anfang.clear();
    QByteArray z;
    for (auto &zellen : zeilen) {
        zellen.resize(size_t(m_cols));
        z.clear();
        GridCsvZeileAnhaengen(z, zellen.data(), m_cols, kTrenner);
        z.append("\r\n");
        m_anfang.push_back(m_laenge);
        anhaengen(z);
    }
}

std::vector<QByteArray> CsvListe::rohZellen(int row) const
{
    std::vector<QByteArray> zellen;
    satzLesen(m_bytes.constData(), zeilenAnfang(row), zeilenEnde(row), kTrenner, zellen);
    zellen.resize(size_t(m_cols));
    return zellen;
}

QString CsvListe::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= rowCount())
        return QString();
    const char *d = m_bytes.constData();
    const qsizetype von = zeilenAnfang(row);
    const qsizetype bis = zeilenEnde(row) - 2; // without the CR LF
    // Rows without quotes (nearly all): the cell lies between two delimiters.
    if (!std::memchr(d + von, '"', size_t(bis - von))) {
        const char *p = d + von;
        const char *e = d + bis;
        for (int c = 0; c < col; ++c) {
            p = static_cast<const char *>(std::memchr(p, kTrenner, size_t(e - p)));
            if (!p)
                return QString();
            ++p;
        }
        const char *q = static_cast<const char *>(std::memchr(p, kTrenner, size_t(e - p)));
        const qsizetype n = (q ? q : e) - p;
        return n == 0 ? QString() : CodePage::vonAnsi(QByteArrayView(p, n));
    }
    const std::vector<QByteArray> zellen = rohZellen(row);
    const QByteArray &z = zellen[size_t(col)];
    return z.isEmpty() ? QString() : CodePage::vonAnsi(z);
}

QStringList CsvListe::zeile(int row) const
{
    QStringList aus;
    if (row < 0 || row >= rowCount())
        return aus;
    for (const QByteArray &z : rohZellen(row))
        aus.append(z.isEmpty() ? QString() : CodePage::vonAnsi(z));
    return aus;
}

void CsvListe::zeileErsetzen(int row, const std::vector<QByteArray> &zellen)
{
    QByteArray neu;
    GridCsvZeileAnhaengen(neu, zellen.data(), qsizetype(zellen.size()), kTrenner);
    neu.append("\r\n");
    const qsizetype von = zeilenAnfang(row);
    const qsizetype bis = zeilenEnde(row);
    const qsizetype alt = bis - von;
    if (neu.size() == alt && std::memcmp(m_bytes.constData() + von, neu.constData(), size_t(alt)) == 0)
        return;
    if (row + 1 == rowCount()) {
        // The last row (a row just added): nothing behind it moves.
        m_laenge = von;
        anhaengen(neu);
        return;
    }
    QByteArray b(m_bytes.constData(), m_laenge);
    b.replace(von, alt, neu);
    m_bytes = std::move(b);
    m_laenge = m_bytes.size();
    const qsizetype versatz = neu.size() - alt;
    for (size_t r = size_t(row) + 1; r < m_anfang.size(); ++r)
        m_anfang[r] += versatz;
}

void CsvListe::setCell(int col, int row, const QString &text)
{
    setRowCells(row, col, &text, 1);
}

void CsvListe::setRowCells(int row, int col, const QString *texte, int n)
{
    if (row < 0 || row >= rowCount())
        return;
    std::vector<QByteArray> zellen = rohZellen(row);
    for (int i = 0; i < n; ++i)
        if (col + i >= 0 && col + i < m_cols)
            zellen[size_t(col + i)] = CodePage::nachAnsi(texte[i]);
    zeileErsetzen(row, zellen);
}

QByteArrayView CsvListe::bytesAb(int von) const
{
    if (von >= rowCount())
        return QByteArrayView(m_bytes.constData() + m_laenge, 0);
    const qsizetype a = zeilenAnfang(std::max(0, von));
    return QByteArrayView(m_bytes.constData() + a, m_laenge - a);
}

CsvListe CsvListe::ausBytes(const QByteArray &daten, int cols, int fixedCols, int fixedRows, Lesen *lesen)
{
    CsvListe l(cols, 0, fixedCols, fixedRows);
    const char trenner = static_cast<char>(CodePage::zeichenNachAnsi(GridCsv::trennerErkennen(daten)));
    const char *d = daten.constData();
    const qsizetype e = daten.size();
    // While every row is in the written form the list is the file's bytes themselves.
    bool geteilt = trenner == kTrenner;
    l.m_anfang.reserve(size_t(anzahl(d, d + e, '\n') + 1));
    std::vector<QByteArray> zellen;
    QByteArray z;
    qsizetype pos = 0;
    Lesen ergebnis;
    while (pos < e) {
        // A row without quotes whose CR LF ends it and that has the list's cells is in the
        // written form: it is taken as it stands.
        const char *lf = static_cast<const char *>(std::memchr(d + pos, '\n', size_t(e - pos)));
        if (trenner == kTrenner && lf && lf > d + pos && lf[-1] == '\r'
            && !std::memchr(d + pos, '"', size_t(lf - (d + pos)))
            && !std::memchr(d + pos, '\r', size_t(lf - 1 - (d + pos)))
            && anzahl(d + pos, lf, kTrenner) == cols - 1) {
            const qsizetype ende = (lf - d) + 1;
            if (geteilt) {
                l.m_anfang.push_back(pos);
            } else {
                l.m_anfang.push_back(l.m_laenge);
                l.anhaengen(QByteArrayView(d + pos, ende - pos));
            }
            pos = ende;
            continue;
        }
        const Satz s = satzLesen(d, pos, e, trenner, zellen);
        if (s.offen) {
            ergebnis.beschaedigt = true;
            ergebnis.grund = QStringLiteral("Anführungszeichen nicht geschlossen");
            break;
        }
        if (!s.zeilenende) {
            ergebnis.beschaedigt = true;
            ergebnis.grund = QStringLiteral("letzte Zeile ohne Zeilenende");
        }
        zellen.resize(size_t(l.m_cols));
        z.clear();
        GridCsvZeileAnhaengen(z, zellen.data(), l.m_cols, kTrenner);
        z.append("\r\n");
        const bool gleich = geteilt && z.size() == s.ende - pos && std::memcmp(z.constData(), d + pos, size_t(z.size())) == 0;
        if (!gleich && geteilt) {
            // From here on the rows are written anew: the rows before are copied once.
            geteilt = false;
            l.m_bytes = QByteArray();
            l.anhaengen(QByteArrayView(d, pos));
        }
        if (geteilt) {
            l.m_anfang.push_back(pos);
        } else {
            l.m_anfang.push_back(l.m_laenge);
            l.anhaengen(z);
        }
        pos = s.ende;
    }
    if (geteilt) {
        l.m_bytes = daten;
        l.m_laenge = pos;
    }
    if (l.rowCount() < fixedRows + 1)
        l.setRowCount(fixedRows + 1);
    if (lesen)
        *lesen = ergebnis;
    return l;
}
