#include "platform/gridcsv.h"

#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The rows read so far: the bytes of every cell one after the other (quotes resolved, still
// Windows-1252) and where each cell ends. Nothing becomes a QString before the grid has its
// final size, and then each cell once.
struct Zellen {
    QByteArray bytes;    // [0, laenge) in use, the rest reserved
    qsizetype laenge = 0;
    std::vector<qsizetype> ende; // cell i is bytes [ende[i-1], ende[i])

    void anhaengen(const char *p, qsizetype n)
    {
        if (laenge + n > bytes.size())
            bytes.resize(std::max(laenge + n, 2 * bytes.size() + 4096));
        std::memcpy(bytes.data() + laenge, p, size_t(n));
        laenge += n;
    }
    void zelleAbschliessen() { ende.push_back(laenge); }
    // Keeps the first n cells.
    void kuerzen(qsizetype n)
    {
        ende.resize(size_t(n));
        laenge = ende.empty() ? 0 : ende.back();
    }
    QByteArrayView zelle(qsizetype i) const
    {
        const qsizetype von = i == 0 ? 0 : ende[size_t(i - 1)];
        return QByteArrayView(bytes.constData() + von, ende[size_t(i)] - von);
    }
};

// Splits the bytes of a device (or of a buffer in memory) into rows of cells, one row at
// a time. Runs of plain bytes are scanned and copied as a whole.
class CsvLeser {
public:
    CsvLeser(QIODevice &datei, const GridCsvOptionen &o, Zellen &z) : m_datei(&datei), m_o(o), m_z(z)
    {
        m_trenner = static_cast<char>(CodePage::zeichenNachAnsi(o.trenner));
        if (!datei.isSequential()) {
            const qint64 rest = datei.size() - datei.pos();
            if (rest > 0 && rest <= 64LL * 1024 * 1024)
                m_z.bytes.resize(rest);
        }
    }
    CsvLeser(const QByteArray &daten, const GridCsvOptionen &o, Zellen &z) : m_o(o), m_z(z)
    {
        m_trenner = static_cast<char>(CodePage::zeichenNachAnsi(o.trenner));
        m_puffer = daten;
        m_p = m_puffer.constData();
        m_e = m_p + m_puffer.size();
        m_z.bytes.resize(daten.size());
        // Every cell but a row's last ends in a delimiter.
        m_z.ende.reserve(size_t(std::count(m_p, m_e, m_trenner) + std::count(m_p, m_e, '\n') + 1));
    }

    enum class Art { Zeile, ZuLang, OffenesAnfuehrungszeichen, Ende };
    struct Satz {
        Art art = Art::Ende;
        qsizetype ersteZelle = 0; // index of the row's first cell in Zellen
        qsizetype zellen = 0;
        qint64 zeile = 0; // the line the row begins on (1 = first)
    };

    // Drops the cells of the row past the first anzahl.
    void kuerzen(Satz &s, qsizetype anzahl)
    {
        s.zellen = anzahl;
        m_z.kuerzen(s.ersteZelle + anzahl);
    }

    Satz naechster()
    {
        Satz s;
        s.zeile = m_zeile + 1;
        s.ersteZelle = qsizetype(m_z.ende.size());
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
                m_z.kuerzen(s.ersteZelle);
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
                    m_z.anhaengen(m_p, q - m_p);
                m_p = q;
                if (m_p == m_e)
                    continue;
                ++m_p;
                zaehlen(1);
                if ((m_p < m_e || mehr()) && *m_p == '"') {
                    ++m_p;
                    zaehlen(1);
                    if (!zuLang)
                        m_z.anhaengen("\"", 1);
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
                    m_z.zelleAbschliessen();
                return fertig(s, zuLang ? Art::ZuLang : Art::Zeile);
            }
            if (c == m_trenner) {
                if (!zuLang)
                    m_z.zelleAbschliessen();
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
                    m_z.anhaengen(&c, 1);
                continue;
            }
            // The plain bytes after it up to the next delimiter or line end.
            const char *q = m_p;
            while (q < m_e && *q != m_trenner && *q != '\n' && *q != '\r')
                ++q;
            zaehlen(q - m_p);
            if (!zuLang)
                m_z.anhaengen(m_p - 1, q - m_p + 1);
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
            m_z.zelleAbschliessen();
        return fertig(s, zuLang ? Art::ZuLang : Art::Zeile);
    }

private:
    Satz &fertig(Satz &s, Art art)
    {
        s.art = art;
        s.zellen = qsizetype(m_z.ende.size()) - s.ersteZelle;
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
    Zellen &m_z;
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
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

GridCsvErgebnis lesen(StringGrid &grid, CsvLeser &leser, Zellen &gelesen, const GridCsvOptionen &o)
{
    GridCsvErgebnis e;
    struct Zeile {
        qsizetype ersteZelle;
        qsizetype zellen;
        qint64 nummer;
    };
    std::vector<Zeile> zeilen;
    qsizetype breiteste = 0;
    bool zuVieleZellen = false;
    for (;;) {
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
        if (s.zellen > o.spalten) {
            if (!zuVieleZellen)
                e.meldungen << wo() + QStringLiteral("mehr als %1 Zellen, weitere übergangen").arg(o.spalten);
            zuVieleZellen = true;
            e.gekuerzt = true;
            if (o.spalten >= 0)
                leser.kuerzen(s, o.spalten);
        }
        breiteste = std::max(breiteste, s.zellen);
        zeilen.push_back({s.ersteZelle, s.zellen, s.zeile});
    }
    // Widening a grid moves every cell it holds: widen while it has the fewer rows.
    const int neueZeilen = o.ersteZeile + static_cast<int>(zeilen.size());
    const bool zeilenZuerst = o.zeilenAnpassen && neueZeilen < grid.rowCount();
    if (zeilenZuerst)
        grid.setRowCount(neueZeilen);
    if (o.spaltenAnpassen && grid.colCount() < o.ersteSpalte + breiteste)
        grid.setColCount(o.ersteSpalte + static_cast<int>(breiteste));
    if (o.zeilenAnpassen && !zeilenZuerst)
        grid.setRowCount(neueZeilen);
    // The texts of one row, handed to the grid at once. A cell with the bytes of the cell
    // above keeps that cell's text (shared, not converted again): lists repeat names,
    // dates and empty columns row after row. Cells past a short row are emptied.
    const int spalten = std::max(grid.colCount() - o.ersteSpalte, 0);
    std::vector<QString> reihe(static_cast<size_t>(spalten));
    std::vector<QByteArrayView> reiheBytes(static_cast<size_t>(spalten));
    std::vector<char> gelesenOben(static_cast<size_t>(spalten), 0); // reihe[i] is a read cell
    bool abgeschnitten = false;
    for (size_t r = 0; r < zeilen.size(); ++r) {
        const int zeile = o.ersteZeile + static_cast<int>(r);
        if (zeile >= grid.rowCount())
            break;
        const Zeile &z = zeilen[r];
        if (o.ersteSpalte + z.zellen > grid.colCount() && !abgeschnitten) {
            abgeschnitten = true;
            e.gekuerzt = true;
            e.meldungen << QStringLiteral("Zeile %1: mehr als %2 Zellen, weitere übergangen")
                               .arg(z.nummer)
                               .arg(grid.colCount() - o.ersteSpalte);
        }
        const int n = static_cast<int>(std::min<qsizetype>(z.zellen, spalten));
        for (int i = 0; i < n; ++i) {
            const QByteArrayView bytes = gelesen.zelle(z.ersteZelle + i);
            if (!gelesenOben[size_t(i)] || !gleich(bytes, reiheBytes[size_t(i)])) {
                reihe[size_t(i)] = CodePage::vonAnsi(bytes);
                reiheBytes[size_t(i)] = bytes;
                gelesenOben[size_t(i)] = 1;
            }
        }
        for (int i = n; i < spalten; ++i) {
            if (gelesenOben[size_t(i)]) {
                reihe[size_t(i)] = QString();
                gelesenOben[size_t(i)] = 0;
            }
        }
        grid.setRowCells(zeile, o.ersteSpalte, reihe.data(), spalten);
        ++e.zeilen;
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

QByteArray GridCsvZeile(const QStringList &zellen, QChar trennerZeichen)
{
    const char trenner = static_cast<char>(CodePage::zeichenNachAnsi(trennerZeichen));
    QByteArray aus;
    for (qsizetype i = 0; i < zellen.size(); ++i) {
        if (i > 0)
            aus.append(trenner);
        const QByteArray z = CodePage::nachAnsi(zellen.at(i));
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
    const GridCsvOptionen o = ganzeTabelle(trennerErkennen(daten));
    Zellen gelesen;
    CsvLeser leser(daten, o, gelesen);
    lesen(grid, leser, gelesen, o);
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
