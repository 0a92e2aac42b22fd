#include "platform/gridcsv.h"

#include "platform/codepage.h"
#include "platform/stringgrid.h"

#include <QList>

namespace {

// Splits the device's bytes into rows of cells, one row at a time.
class CsvLeser {
public:
    CsvLeser(QIODevice &datei, const GridCsvOptionen &o) : m_datei(datei), m_o(o)
    {
        m_trenner = static_cast<char>(CodePage::zeichenNachAnsi(o.trenner));
    }

    enum class Art { Zeile, ZuLang, OffenesAnfuehrungszeichen, Ende };
    struct Satz {
        Art art = Art::Ende;
        QList<QByteArray> zellen;
        qint64 zeile = 0; // the line the row begins on (1 = first)
    };

    Satz naechster()
    {
        Satz s;
        s.zeile = m_zeile + 1;
        QByteArray zelle;
        bool inAnfuehrung = false;
        bool zelleBegonnen = false; // something of the cell was seen (a quote counts)
        qint64 laenge = 0;
        bool etwas = false;
        auto zelleAbschliessen = [&] {
            if (s.art != Art::ZuLang)
                s.zellen.append(zelle);
            zelle.clear();
            zelleBegonnen = false;
        };
        char c;
        while (holen(c)) {
            etwas = true;
            if (++laenge > m_o.zeilenlaenge && s.art != Art::ZuLang) {
                s.art = Art::ZuLang;
                s.zellen.clear();
                zelle.clear();
            }
            if (inAnfuehrung) {
                if (c == '"') {
                    char n;
                    if (schauen(n) && n == '"') {
                        holen(n);
                        ++laenge;
                        anhaengen(s, zelle, '"');
                    } else {
                        inAnfuehrung = false;
                    }
                } else {
                    if (c == '\n')
                        ++m_zeile;
                    anhaengen(s, zelle, c);
                }
                continue;
            }
            if (c == '\n' || (c == '\r' && naechstesIst('\n'))) {
                if (c == '\r')
                    holen(c);
                ++m_zeile;
                zelleAbschliessen();
                if (s.art != Art::ZuLang)
                    s.art = Art::Zeile;
                return s;
            }
            if (c == m_trenner) {
                zelleAbschliessen();
                continue;
            }
            if (c == '"' && !zelleBegonnen) {
                inAnfuehrung = true;
                zelleBegonnen = true;
                continue;
            }
            zelleBegonnen = true;
            anhaengen(s, zelle, c);
        }
        if (!etwas)
            return s; // Art::Ende
        ++m_zeile;
        if (inAnfuehrung) {
            s.art = Art::OffenesAnfuehrungszeichen;
            s.zellen.clear();
            return s;
        }
        zelleAbschliessen();
        if (s.art != Art::ZuLang)
            s.art = Art::Zeile;
        return s;
    }

private:
    void anhaengen(const Satz &s, QByteArray &zelle, char c)
    {
        if (s.art != Art::ZuLang)
            zelle.append(c);
    }
    bool fuellen()
    {
        if (m_pos < m_puffer.size())
            return true;
        m_puffer = m_datei.read(64 * 1024);
        m_pos = 0;
        return !m_puffer.isEmpty();
    }
    bool holen(char &c)
    {
        if (!fuellen())
            return false;
        c = m_puffer.at(m_pos++);
        return true;
    }
    bool schauen(char &c)
    {
        if (!fuellen())
            return false;
        c = m_puffer.at(m_pos);
        return true;
    }
    bool naechstesIst(char erwartet)
    {
        char n;
        return schauen(n) && n == erwartet;
    }

    QIODevice &m_datei;
    const GridCsvOptionen &m_o;
    char m_trenner = ',';
    QByteArray m_puffer;
    qsizetype m_pos = 0;
    qint64 m_zeile = 0;
};

bool mussInAnfuehrung(const QByteArray &zelle, char trenner)
{
    for (char c : zelle)
        if (c == trenner || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

} // namespace

GridCsvErgebnis GridCsvLesen(StringGrid &grid, QIODevice &datei, const GridCsvOptionen &o)
{
    GridCsvErgebnis e;
    CsvLeser leser(datei, o);
    QList<QStringList> zeilen;
    QList<qint64> zeilennummern;
    int breiteste = 0;
    bool zuVieleZellen = false;
    for (;;) {
        CsvLeser::Satz s = leser.naechster();
        if (s.art == CsvLeser::Art::Ende)
            break;
        const QString wo = QStringLiteral("Zeile %1: ").arg(s.zeile);
        if (s.art == CsvLeser::Art::ZuLang) {
            e.meldungen << wo + QStringLiteral("länger als %1 Bytes, übergangen").arg(o.zeilenlaenge);
            continue;
        }
        if (s.art == CsvLeser::Art::OffenesAnfuehrungszeichen) {
            e.meldungen << wo + QStringLiteral("Anführungszeichen nicht geschlossen, übergangen");
            break;
        }
        if (zeilen.size() >= o.zeilen) {
            e.meldungen << wo + QStringLiteral("mehr als %1 Zeilen, der Rest wird übergangen").arg(o.zeilen);
            break;
        }
        if (s.zellen.size() > o.spalten) {
            if (!zuVieleZellen)
                e.meldungen << wo + QStringLiteral("mehr als %1 Zellen, weitere übergangen").arg(o.spalten);
            zuVieleZellen = true;
            s.zellen = s.zellen.mid(0, o.spalten);
        }
        QStringList texte;
        texte.reserve(s.zellen.size());
        for (const QByteArray &z : std::as_const(s.zellen))
            texte << CodePage::vonAnsi(z);
        breiteste = std::max(breiteste, static_cast<int>(texte.size()));
        zeilen << texte;
        zeilennummern << s.zeile;
    }
    if (o.zeilenAnpassen)
        grid.setRowCount(o.ersteZeile + static_cast<int>(zeilen.size()));
    if (o.spaltenAnpassen && grid.colCount() < o.ersteSpalte + breiteste)
        grid.setColCount(o.ersteSpalte + breiteste);
    bool abgeschnitten = false;
    for (int r = 0; r < zeilen.size(); ++r) {
        const int zeile = o.ersteZeile + r;
        if (zeile >= grid.rowCount())
            break;
        const QStringList &texte = zeilen.at(r);
        if (o.ersteSpalte + texte.size() > grid.colCount() && !abgeschnitten) {
            abgeschnitten = true;
            e.meldungen << QStringLiteral("Zeile %1: mehr als %2 Zellen, weitere übergangen")
                               .arg(zeilennummern.at(r))
                               .arg(grid.colCount() - o.ersteSpalte);
        }
        for (int c = o.ersteSpalte; c < grid.colCount(); ++c)
            grid.setCell(c, zeile, texte.value(c - o.ersteSpalte));
        ++e.zeilen;
    }
    return e;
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
