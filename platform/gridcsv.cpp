#include "platform/gridcsv.h"

#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The cells read: their bytes one run after the other (quotes resolved, still Windows-1252)
// and where each cell lies in them. Nothing becomes a QString before the grid has its final
// size, and then each cell once.
struct Zellen {
    struct Spanne {
        qsizetype von;
        qsizetype bis;
    };
    QByteArray bytes; // [0, laenge) in use, the rest reserved
    qsizetype laenge = 0;
    qsizetype anfang = 0; // where the cell being read began
    std::vector<Spanne> spannen; // [0, anzahl) in use, the rest reserved
    size_t anzahl = 0;

    void anhaengen(const char *p, qsizetype n)
    {
        if (laenge + n > bytes.size())
            bytes.resize(std::max(laenge + n, 2 * bytes.size() + 4096));
        std::memcpy(bytes.data() + laenge, p, size_t(n));
        laenge += n;
    }
    // Room for n more cells.
    Spanne *platz(size_t n)
    {
        if (anzahl + n > spannen.size())
            spannen.resize(std::max(anzahl + n, 2 * spannen.size() + 64));
        return spannen.data() + anzahl;
    }
    void zelleAbschliessen()
    {
        *platz(1) = {anfang, laenge};
        ++anzahl;
        anfang = laenge;
    }
    // Keeps the first n cells.
    void kuerzen(qsizetype n)
    {
        anzahl = size_t(n);
        laenge = anfang = anzahl == 0 ? 0 : spannen[anzahl - 1].bis;
    }
    void leeren() { kuerzen(0); }
    QByteArrayView zelle(qsizetype i) const
    {
        const Spanne &s = spannen[size_t(i)];
        return QByteArrayView(bytes.constData() + s.von, s.bis - s.von);
    }
};

// The bytes equal to t among the 8 bytes of w: their top bits set, no others.
inline quint64 gleicheBytes(quint64 w, quint64 t)
{
    constexpr quint64 sieben = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 x = w ^ (t * 0x0101010101010101ULL); // 0 where equal
    return ~(((x & sieben) + sieben) | x | sieben);
}

inline quint64 achtBytes(const char *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Eight bytes at a time where the bytes' order in a word is the order in memory.
constexpr bool kWortweise = std::endian::native == std::endian::little;

// How often t occurs in [p, e).
qsizetype anzahlBytes(const char *p, const char *e, char t)
{
    qsizetype n = 0;
    if constexpr (kWortweise)
        for (; e - p >= 8; p += 8)
            // One bit a byte moved to the bottom of its byte, the bytes summed in the top one.
            n += qsizetype(((gleicheBytes(achtBytes(p), static_cast<unsigned char>(t)) >> 7) * 0x0101010101010101ULL) >> 56);
    for (; p < e; ++p)
        n += *p == t;
    return n;
}

// Splits the bytes of a device (or of a buffer in memory) into rows of cells, one row at
// a time. A line without quotes is found and split as a whole; others byte by byte, runs
// of plain bytes scanned and copied as a whole.
class CsvLeser {
public:
    CsvLeser(QIODevice &datei, const GridCsvOptionen &o, Zellen &z) : m_datei(&datei), m_o(o), m_z(&z)
    {
        m_trenner = static_cast<char>(CodePage::zeichenNachAnsi(o.trenner));
        if (!datei.isSequential()) {
            const qint64 rest = datei.size() - datei.pos();
            if (rest > 0 && rest <= 64LL * 1024 * 1024)
                m_z->bytes.resize(rest);
        }
    }
    CsvLeser(const QByteArray &daten, const GridCsvOptionen &o, Zellen &z) : m_o(o), m_z(&z)
    {
        m_trenner = static_cast<char>(CodePage::zeichenNachAnsi(o.trenner));
        m_puffer = daten;
        m_p = m_puffer.constData();
        m_e = m_p + m_puffer.size();
    }

    enum class Art { Zeile, ZuLang, OffenesAnfuehrungszeichen, Ende };
    struct Satz {
        Art art = Art::Ende;
        qsizetype ersteZelle = 0; // index of the row's first cell in Zellen
        qsizetype zellen = 0;
        qint64 zeile = 0; // the line the row begins on (1 = first)
    };

    // Where the next rows' cells go.
    void ziel(Zellen &z) { m_z = &z; }
    // On: rows without quotes only count their cells and keep none.
    void nurZaehlen(bool an) { m_nurZaehlen = an; }

    // Drops the cells of the row past the first anzahl.
    void kuerzen(Satz &s, qsizetype anzahl)
    {
        s.zellen = anzahl;
        m_z->kuerzen(s.ersteZelle + anzahl);
    }

    Satz naechster()
    {
        Satz s;
        s.zeile = m_zeile + 1;
        s.ersteZelle = qsizetype(m_z->anzahl);
        if (m_p == m_e && !mehr())
            return s; // Art::Ende
        if (ganzeZeile(s))
            return s;
        bool inAnfuehrung = false;
        bool zelleBegonnen = false; // something of the cell was seen (a quote counts)
        bool zuLang = false;
        bool etwas = false;
        qint64 laenge = 0;
        // Every byte of the line counts, the LF of a CR LF excepted. A line too long keeps
        // no cells.
        auto zaehlen = [&](qint64 n) {
            laenge += n;
            if (laenge > m_o.zeilenlaenge && !zuLang) {
                zuLang = true;
                m_z->kuerzen(s.ersteZelle);
            }
        };
        while (m_p < m_e || mehr()) {
            etwas = true;
            if (inAnfuehrung) {
                const char *q = static_cast<const char *>(std::memchr(m_p, '"', size_t(m_e - m_p)));
                if (!q)
                    q = m_e;
                m_zeile += std::count(m_p, q, '\n');
                zaehlen(q - m_p);
                if (!zuLang)
                    m_z->anhaengen(m_p, q - m_p);
                m_p = q;
                if (m_p == m_e)
                    continue;
                ++m_p;
                zaehlen(1);
                if ((m_p < m_e || mehr()) && *m_p == '"') {
                    ++m_p;
                    zaehlen(1);
                    if (!zuLang)
                        m_z->anhaengen("\"", 1);
                } else {
                    inAnfuehrung = false;
                }
                continue;
            }
            const char c = *m_p++;
            zaehlen(1);
            if (c == '\n' || (c == '\r' && (m_p < m_e || mehr()) && *m_p == '\n')) {
                if (c == '\r')
                    ++m_p;
                ++m_zeile;
                if (!zuLang)
                    m_z->zelleAbschliessen();
                return fertig(s, zuLang ? Art::ZuLang : Art::Zeile);
            }
            if (c == m_trenner) {
                if (!zuLang)
                    m_z->zelleAbschliessen();
                zelleBegonnen = false;
                continue;
            }
            if (c == '"' && !zelleBegonnen) {
                inAnfuehrung = true;
                zelleBegonnen = true;
                continue;
            }
            zelleBegonnen = true;
            if (c == '\r') { // a CR alone is text; looking past it may have refilled the buffer
                if (!zuLang)
                    m_z->anhaengen(&c, 1);
                continue;
            }
            // The plain bytes after it up to the next delimiter or line end.
            const char *q = m_p;
            while (q < m_e && *q != m_trenner && *q != '\n' && *q != '\r')
                ++q;
            zaehlen(q - m_p);
            if (!zuLang)
                m_z->anhaengen(m_p - 1, q - m_p + 1);
            m_p = q;
        }
        if (!etwas)
            return s; // Art::Ende
        ++m_zeile;
        if (inAnfuehrung) {
            kuerzen(s, 0);
            s.art = Art::OffenesAnfuehrungszeichen;
            return s;
        }
        if (!zuLang)
            m_z->zelleAbschliessen();
        return fertig(s, zuLang ? Art::ZuLang : Art::Zeile);
    }

private:
    // A whole line at m_p without a quote: its cells at once, the same cells and length the
    // byte-by-byte reading gives. False when the line has a quote or may go on past the
    // bytes at hand.
    bool ganzeZeile(Satz &s)
    {
        const char *lf = static_cast<const char *>(std::memchr(m_p, '\n', size_t(m_e - m_p)));
        if (!lf && m_datei)
            return false;
        const char *ende = lf ? lf : m_e;
        if (std::memchr(m_p, '"', size_t(ende - m_p)))
            return false;
        const bool crlf = lf && ende > m_p && ende[-1] == '\r';
        const char *p = m_p;
        const char *inhaltEnde = crlf ? ende - 1 : ende;
        // The CR of a CR LF or a LF alone counts as one byte.
        const qint64 laenge = (inhaltEnde - p) + (lf ? 1 : 0);
        m_p = lf ? lf + 1 : m_e;
        ++m_zeile;
        if (laenge > m_o.zeilenlaenge) {
            s.art = Art::ZuLang;
            return true;
        }
        s.art = Art::Zeile;
        if (m_nurZaehlen) {
            s.zellen = 1 + anzahlBytes(p, inhaltEnde, m_trenner);
            return true;
        }
        Zellen &z = *m_z;
        const qsizetype basis = z.laenge;
        z.anhaengen(p, inhaltEnde - p);
        // At most one cell a byte and one more: room for them first, then no check a cell.
        Zellen::Spanne *const erste = z.platz(size_t(inhaltEnde - p) + 1);
        Zellen::Spanne *ziel = erste;
        qsizetype von = basis;
        const char *q = p;
        if constexpr (kWortweise) {
            for (; inhaltEnde - q >= 8; q += 8) {
                for (quint64 m = gleicheBytes(achtBytes(q), static_cast<unsigned char>(m_trenner)); m; m &= m - 1) {
                    const qsizetype bis = basis + (q - p) + std::countr_zero(m) / 8;
                    *ziel++ = {von, bis};
                    von = bis + 1;
                }
            }
        }
        for (; q < inhaltEnde; ++q) {
            if (*q == m_trenner) {
                const qsizetype bis = basis + (q - p);
                *ziel++ = {von, bis};
                von = bis + 1;
            }
        }
        *ziel++ = {von, z.laenge};
        z.anzahl += size_t(ziel - erste);
        z.anfang = z.laenge;
        s.zellen = ziel - erste;
        return true;
    }
    Satz &fertig(Satz &s, Art art)
    {
        s.art = art;
        s.zellen = qsizetype(m_z->anzahl) - s.ersteZelle;
        return s;
    }
    bool mehr()
    {
        if (!m_datei)
            return false;
        m_puffer = m_datei->read(256 * 1024);
        m_p = m_puffer.constData();
        m_e = m_p + m_puffer.size();
        return m_p < m_e;
    }

    QIODevice *m_datei = nullptr;
    const GridCsvOptionen &m_o;
    Zellen *m_z;
    bool m_nurZaehlen = false;
    char m_trenner = ',';
    QByteArray m_puffer;
    const char *m_p = nullptr;
    const char *m_e = nullptr;
    qint64 m_zeile = 0;
};

bool mussInAnfuehrung(const QByteArray &zelle, char trenner)
{
    for (char c : zelle)
        if (c == trenner || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

bool gleich(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    // Cells are mostly a few bytes: no call for them.
    const char *p = a.data();
    const char *q = b.data();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// The rows a file gives the grid, in the order read.
struct Zeile {
    qsizetype ersteZelle; // in Zellen, where the rows are kept
    qsizetype zellen;
    qint64 nummer;
};

// Reads the rows up to the end of the bytes or a bound, with a message for each row skipped
// or shortened. behalten: the rows' cells stay in gelesen (else each row's are dropped).
std::vector<Zeile> zeilenLesen(CsvLeser &leser, Zellen &gelesen, const GridCsvOptionen &o, bool behalten,
                               GridCsvErgebnis &e, qsizetype &breiteste)
{
    std::vector<Zeile> zeilen;
    bool zuVieleZellen = false;
    breiteste = 0;
    for (;;) {
        if (!behalten)
            gelesen.leeren();
        CsvLeser::Satz s = leser.naechster();
        if (s.art == CsvLeser::Art::Ende)
            break;
        auto wo = [&] { return QStringLiteral("Zeile %1: ").arg(s.zeile); };
        if (s.art == CsvLeser::Art::ZuLang) {
            e.meldungen << wo() + QStringLiteral("länger als %1 Bytes, übergangen").arg(o.zeilenlaenge);
            ++e.beschaedigt;
            continue;
        }
        if (s.art == CsvLeser::Art::OffenesAnfuehrungszeichen) {
            e.meldungen << wo() + QStringLiteral("Anführungszeichen nicht geschlossen, übergangen");
            ++e.beschaedigt;
            break;
        }
        if (qsizetype(zeilen.size()) >= o.zeilen) {
            e.meldungen << wo() + QStringLiteral("mehr als %1 Zeilen, der Rest wird übergangen").arg(o.zeilen);
            e.gekuerzt = true;
            break;
        }
        e.schmalste = zeilen.empty() ? int(std::min<qsizetype>(s.zellen, INT_MAX)) : std::min(e.schmalste, int(std::min<qsizetype>(s.zellen, INT_MAX)));
        if (s.zellen > o.spalten) {
            if (!zuVieleZellen)
                e.meldungen << wo() + QStringLiteral("mehr als %1 Zellen, weitere übergangen").arg(o.spalten);
            zuVieleZellen = true;
            e.gekuerzt = true;
            if (o.spalten >= 0) {
                if (behalten)
                    leser.kuerzen(s, o.spalten);
                else
                    s.zellen = o.spalten;
            }
        }
        breiteste = std::max(breiteste, s.zellen);
        zeilen.push_back({s.ersteZelle, s.zellen, s.zeile});
    }
    return zeilen;
}

// Gives the grid the size of the rows read.
void groesseSetzen(StringGrid &grid, qsizetype anzahlZeilen, qsizetype breiteste, const GridCsvOptionen &o)
{
    // Widening a grid moves every cell it holds: widen while it has the fewer rows.
    const int neueZeilen = o.ersteZeile + static_cast<int>(anzahlZeilen);
    const bool zeilenZuerst = o.zeilenAnpassen && neueZeilen < grid.rowCount();
    if (zeilenZuerst)
        grid.setRowCount(neueZeilen);
    if (o.spaltenAnpassen && grid.colCount() < o.ersteSpalte + breiteste)
        grid.setColCount(o.ersteSpalte + static_cast<int>(breiteste));
    if (o.zeilenAnpassen && !zeilenZuerst)
        grid.setRowCount(neueZeilen);
}

// Hands the rows to the grid once it has its size, one row at a time. A cell with the bytes
// of the cell above keeps that cell's text (shared, not converted again): lists repeat names,
// dates and empty columns row after row. Cells past a short row are emptied.
class ZeilenUebergabe {
public:
    ZeilenUebergabe(StringGrid &grid, const GridCsvOptionen &o, GridCsvErgebnis &e)
        : m_grid(grid), m_o(o), m_e(e), m_spalten(std::max(grid.colCount() - o.ersteSpalte, 0)),
          m_reihe(size_t(m_spalten)), m_oben(size_t(m_spalten))
    {
    }

    // Row r of the rows read, its cells in gelesen (which keeps the cells of the row before
    // it too). False once the grid has no room for it.
    bool uebergeben(size_t r, const Zellen &gelesen, const Zeile &z)
    {
        const int zeile = m_o.ersteZeile + static_cast<int>(r);
        if (zeile >= m_grid.rowCount())
            return false;
        if (m_o.ersteSpalte + z.zellen > m_grid.colCount() && !m_abgeschnitten) {
            m_abgeschnitten = true;
            m_e.gekuerzt = true;
            m_e.meldungen << QStringLiteral("Zeile %1: mehr als %2 Zellen, weitere übergangen")
                                 .arg(z.nummer)
                                 .arg(m_grid.colCount() - m_o.ersteSpalte);
        }
        const size_t n = size_t(std::min<qsizetype>(z.zellen, m_spalten));
        const char *basis = gelesen.bytes.constData();
        const Zellen::Spanne *spannen = gelesen.spannen.data() + z.ersteZelle;
        Oben *oben = m_oben.data();
        for (size_t i = 0; i < n; ++i) {
            const char *p = basis + spannen[i].von;
            const qsizetype laenge = spannen[i].bis - spannen[i].von;
            if (!oben[i].p || !gleich(QByteArrayView(p, laenge), QByteArrayView(oben[i].p, oben[i].laenge)))
                m_reihe[i] = CodePage::vonAnsi(QByteArrayView(p, laenge));
            oben[i] = {p, laenge}; // the bytes of the row before are the ones kept
        }
        for (size_t i = n; i < size_t(m_spalten); ++i) {
            if (oben[i].p) {
                m_reihe[i] = QString();
                oben[i] = {};
            }
        }
        m_grid.setRowCells(zeile, m_o.ersteSpalte, m_reihe.data(), m_spalten);
        ++m_e.zeilen;
        return true;
    }

private:
    StringGrid &m_grid;
    const GridCsvOptionen &m_o;
    GridCsvErgebnis &m_e;
    const int m_spalten;
    // The bytes of the cell above that m_reihe holds the text of; none when that cell was
    // not read (past a short row, or no row yet).
    struct Oben {
        const char *p = nullptr;
        qsizetype laenge = 0;
    };
    std::vector<QString> m_reihe;
    std::vector<Oben> m_oben;
    bool m_abgeschnitten = false;
};

// From a device: every row is kept until the grid has its size.
GridCsvErgebnis lesen(StringGrid &grid, CsvLeser &leser, Zellen &gelesen, const GridCsvOptionen &o)
{
    GridCsvErgebnis e;
    qsizetype breiteste = 0;
    const std::vector<Zeile> zeilen = zeilenLesen(leser, gelesen, o, true, e, breiteste);
    groesseSetzen(grid, qsizetype(zeilen.size()), breiteste, o);
    ZeilenUebergabe uebergabe(grid, o, e);
    for (size_t r = 0; r < zeilen.size(); ++r)
        if (!uebergabe.uebergeben(r, gelesen, zeilen[r]))
            break;
    return e;
}

// From bytes in memory: the rows are counted first and read again once the grid has its
// size, so no more than two rows' cells are held at a time.
GridCsvErgebnis lesen(StringGrid &grid, const QByteArray &daten, const GridCsvOptionen &o)
{
    GridCsvErgebnis e;
    qsizetype breiteste = 0;
    Zellen zaehlen;
    CsvLeser zaehler(daten, o, zaehlen);
    zaehler.nurZaehlen(true);
    const std::vector<Zeile> zeilen = zeilenLesen(zaehler, zaehlen, o, false, e, breiteste);
    groesseSetzen(grid, qsizetype(zeilen.size()), breiteste, o);
    // The same rows again, each into the other of two cell lists, the row above still at
    // hand for the comparison.
    ZeilenUebergabe uebergabe(grid, o, e);
    Zellen zellen[2];
    CsvLeser leser(daten, o, zellen[0]);
    for (size_t r = 0; r < zeilen.size();) {
        Zellen &z = zellen[r % 2];
        z.leeren();
        leser.ziel(z);
        CsvLeser::Satz s = leser.naechster();
        if (s.art == CsvLeser::Art::Ende)
            break;
        if (s.art != CsvLeser::Art::Zeile)
            continue; // skipped with its message already
        leser.kuerzen(s, zeilen[r].zellen);
        if (!uebergabe.uebergeben(r, z, {s.ersteZelle, s.zellen, zeilen[r].nummer}))
            break;
        ++r;
    }
    return e;
}

} // namespace

GridCsvErgebnis GridCsvLesen(StringGrid &grid, QIODevice &datei, const GridCsvOptionen &o)
{
    Zellen gelesen;
    CsvLeser leser(datei, o, gelesen);
    return lesen(grid, leser, gelesen, o);
}

void GridCsvZeileAnhaengen(QByteArray &aus, const QByteArray *zellen, qsizetype anzahl, char trenner)
{
    for (qsizetype i = 0; i < anzahl; ++i) {
        if (i > 0)
            aus.append(trenner);
        const QByteArray &z = zellen[i];
        if (mussInAnfuehrung(z, trenner)) {
            aus.append('"');
            for (char c : z) {
                if (c == '"')
                    aus.append('"');
                aus.append(c);
            }
            aus.append('"');
        } else {
            aus.append(z);
        }
    }
}

QByteArray GridCsvZeile(const QStringList &zellen, QChar trennerZeichen)
{
    const char trenner = static_cast<char>(CodePage::zeichenNachAnsi(trennerZeichen));
    std::vector<QByteArray> ansi;
    ansi.reserve(size_t(zellen.size()));
    for (const QString &z : zellen)
        ansi.push_back(CodePage::nachAnsi(z));
    QByteArray aus;
    GridCsvZeileAnhaengen(aus, ansi.data(), qsizetype(ansi.size()), trenner);
    return aus;
}

bool GridCsvSchreiben(const StringGrid &grid, QIODevice &datei, const GridCsvOptionen &o)
{
    QByteArray alles;
    for (int r = o.ersteZeile; r < grid.rowCount(); ++r) {
        QStringList zellen;
        for (int c = o.ersteSpalte; c < grid.colCount(); ++c)
            zellen << grid.cell(c, r);
        alles.append(GridCsvZeile(zellen, o.trenner));
        alles.append("\r\n");
    }
    return datei.write(alles) == alles.size();
}

namespace GridCsv {

namespace {

GridCsvOptionen ganzeTabelle(QChar trenner)
{
    GridCsvOptionen o;
    o.trenner = trenner;
    // A whole list file: its size bound is the caller's byte limit, not a row count.
    o.zeilen = INT_MAX;
    o.spalten = 1024;
    o.zeilenlaenge = LLONG_MAX;
    o.spaltenAnpassen = true;
    return o;
}

} // namespace

QByteArray text(const StringGrid &grid, QChar trenner)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    GridCsvSchreiben(grid, puffer, ganzeTabelle(trenner));
    return puffer.data();
}

bool speichern(const QString &pfad, const StringGrid &grid, QChar trenner, QString *fehler)
{
    return GanzeDatei::schreiben(
        pfad, [&](QIODevice &d) { return GridCsvSchreiben(grid, d, ganzeTabelle(trenner)); }, fehler);
}

QChar trennerErkennen(const QByteArray &daten)
{
    const qsizetype ende = daten.indexOf('\n');
    const QByteArray kopf = ende < 0 ? daten : daten.left(ende);
    if (!kopf.contains(';') && kopf.contains(','))
        return QLatin1Char(',');
    return QLatin1Char(';');
}

void fuellen(const QByteArray &daten, StringGrid &grid)
{
    lesen(grid, daten, ganzeTabelle(trennerErkennen(daten)));
    grid.setColCount(std::max(grid.colCount(), 1));
    if (grid.rowCount() < grid.fixedRows() + 1)
        grid.setRowCount(grid.fixedRows() + 1);
}

bool laden(const QString &pfad, StringGrid &grid, QString *fehler, qint64 grenzeBytes)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    if (datei.size() > grenzeBytes) {
        if (fehler)
            *fehler = QStringLiteral("Datei zu groß");
        return false;
    }
    fuellen(datei.readAll(), grid);
    return true;
}

} // namespace GridCsv
