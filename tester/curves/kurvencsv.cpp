/*
 * Converts a chart's contents to semicolon-separated text and back. Writing goes field by field
 * through Schreiber, which remembers a failure, while the common library sums the bytes for the
 * checksum. Reading takes two steps: KurvenCsvZellen() splits the bytes into rows and cells, then
 * KurvenCsvPruefen() looks up the sections by their marker cells through Leser and fills the
 * result. Data is found at fixed row distances from a marker, so a change to the writer's line
 * layout needs the same change in the reader.
 */
#include "tester/curves/kurvencsv.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/codepage.h"

#include <charconv>
#include <cmath>

namespace {

const char *const kKopf = "Valdrix- professional-tube-testing-system";

// The write stands left of && so that it still runs after an earlier failure; m_ok stays false
// once a field has failed.
class Schreiber {
public:
    explicit Schreiber(QIODevice &d) : m_d(d) {}
    // A field followed by ';'.
    void feld(const QString &text) { m_ok = CsvFeldSchreiben(text, m_d, QLatin1Char(';')) == 0 && m_ok; }
    // The last field of a line, followed by CR LF.
    void ende(const QString &text = QString()) { m_ok = CsvFeldSchreiben(text, m_d, QLatin1Char('\r')) == 0 && m_ok; }
    void zahl(double wert) { feld(ZahlAllgemein(wert)); }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_d;
    bool m_ok = true;
};

QString ganz(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Parsing does not depend on the locale and stops at the first character that does not fit, so
// "12,5 V" gives 12.5. std::from_chars takes no leading plus sign, hence the skip. A value too
// large for a double becomes HUGE_VAL instead of 0, so that Leser::zahl() can refuse it.
double KurvenCsvZahlLesen(const QString &text)
{
    QByteArray t = text.trimmed().toLatin1();
    t.replace(',', '.');
    const char *anfang = t.constData();
    const char *ende = anfang + t.size();
    if (anfang != ende && *anfang == '+')
        ++anfang;
    double wert = 0.0;
    const auto [zeiger, fehler] = std::from_chars(anfang, ende, wert);
    if (fehler == std::errc::result_out_of_range)
        return HUGE_VAL; // refused as not finite
    return fehler == std::errc() ? wert : 0.0;
}

bool KurvenCsvSchreiben(const KurvenCsvInhalt &in, QIODevice &datei)
{
    // The sum lives in shared library state, so it starts at 0 here, and no other CSV output may
    // run until it has been read below.
    bibliothek().csvPruefsumme = 0;
    Schreiber s(datei);
    s.feld(QLatin1String(kKopf));
    for (int i = 0; i < 4; ++i)
        s.feld(QString());
    s.feld(in.datum);
    s.ende(in.zeit);
    s.feld(QStringLiteral("version:"));
    s.ende(in.version);
    s.ende();
    s.feld(QStringLiteral("tube:"));
    s.ende(in.roehre);
    s.feld(QStringLiteral("title:"));
    s.ende(in.ueberschrift);
    s.feld(QStringLiteral("remarks:"));
    s.ende(ganz(in.bemerkungen.size()));
    for (const QString &zeile : in.bemerkungen)
        s.ende(zeile);
    s.feld(QStringLiteral("#id:"));
    s.ende(in.id);
    s.ende();
    s.ende(QStringLiteral("curves:"));
    // Each curve takes four lines: head, X, Y and a blank one. They are written even for a curve
    // without points, since the reader steps by four rows.
    for (int k = 0; k < Auswertung::kSerien; ++k) {
        const KurvenCsvInhalt::Kurve &kurve = in.kurven[k];
        s.feld(QStringLiteral("curve"));
        s.feld(ganz(k + 1));
        s.feld(ganz(kurve.punkte.size()));
        s.feld(kurve.titel);
        s.ende();
        s.feld(QStringLiteral("X"));
        for (const QPointF &p : kurve.punkte)
            s.zahl(p.x());
        s.ende();
        s.feld(QStringLiteral("Y"));
        for (const QPointF &p : kurve.punkte)
            s.zahl(p.y());
        s.ende();
        s.ende();
    }
    // Read before the scale section is written, because the sum must end above that line. The
    // unsigned product wraps modulo 2^32, so a sum of 2 is stored as 1013904226.
    const quint32 pruefsumme = static_cast<quint32>(bibliothek().csvPruefsumme) * KurvenCsv::kPruefsummenFaktor;

    s.feld(QStringLiteral("scale:"));
    s.zahl(in.linksMax);
    s.zahl(in.untenMin);
    s.zahl(in.untenMax);
    s.feld(in.autoSkala ? QStringLiteral("auto") : QStringLiteral("manuell"));
    s.zahl(in.referenzBreite);
    s.ende(ZahlAllgemein(in.referenzHoehe));
    s.ende();
    s.ende(QStringLiteral("marks:"));
    s.feld(ganz(in.aktuelleMarkierung));
    for (const char *t : {"U[V]", "I[mA]", "s[mA/V]", "Ri[kOhm]", "X"})
        s.feld(QLatin1String(t));
    s.ende(QStringLiteral("Y"));
    for (int i = 0; i < Auswertung::kMarkierungen; ++i) {
        const Markierung &m = in.markierungen[i];
        s.feld(ganz(i));
        for (double w : {m.u, m.i, m.s, m.ri, m.x})
            s.zahl(w);
        s.ende(ZahlAllgemein(m.y));
    }
    s.ende();
    s.ende(QStringLiteral("paintings:"));
    s.ende(ganz(in.zeichnen.size()));
    for (const QStringList &zeile : in.zeichnen) {
        for (int c = 0; c < KurvenCsv::kZeichnenSpalten; ++c)
            s.feld(zeile.value(c));
        s.ende();
    }
    s.feld(QStringLiteral("checksum:"));
    s.ende(QString::number(pruefsumme));
    return s.ok();
}

QList<QList<QByteArray>> KurvenCsvZellen(const QByteArray &datei)
{
    QList<QList<QByteArray>> zeilen;
    qsizetype anfang = 0;
    const qsizetype n = datei.size();
    // CR LF counts as one line end, and a line end at the very end opens no further row. A blank
    // line still yields a row with one empty cell, which the fixed row distances depend on.
    while (anfang < n) {
        qsizetype ende = anfang;
        while (ende < n && datei[ende] != '\r' && datei[ende] != '\n')
            ++ende;
        zeilen.append(datei.mid(anfang, ende - anfang).split(';'));
        if (ende < n && datei[ende] == '\r' && ende + 1 < n && datei[ende + 1] == '\n')
            ++ende;
        anfang = ende + 1;
    }
    return zeilen;
}

namespace {

class Leser {
public:
    explicit Leser(const QList<QList<QByteArray>> &z) : z(z) {}
    // The last row whose first cell is the marker; -1 when there is none.
    int finden(const char *marke) const
    {
        // Searching from the bottom means that a remark reading "curves:" does not hide the real
        // section further down.
        for (qsizetype r = z.size() - 1; r >= 0; --r)
            if (!z[r].isEmpty() && z[r][0] == marke)
                return static_cast<int>(r);
        return -1;
    }
    bool zeileDa(qint64 r) const { return r >= 0 && r < z.size(); }
    // Cells outside the file read as empty, and an empty cell passes zahl() as 0, so a caller that
    // needs a row or cell to exist has to check that itself.
    QByteArray roh(qint64 r, int c) const { return zeileDa(r) && c >= 0 && c < z[r].size() ? z[r][c] : QByteArray(); }
    QString text(qint64 r, int c) const { return CodePage::vonAnsi(roh(r, c)); }
    int spalten(qint64 r) const { return zeileDa(r) ? static_cast<int>(z[r].size()) : 0; }
    // A number cell; false when it is not finite.
    bool zahl(qint64 r, int c, double &wert) const
    {
        wert = KurvenCsvZahlLesen(text(r, c));
        return std::isfinite(wert);
    }
    // A count: a finite number truncated to a whole number within von..bis.
    bool anzahl(qint64 r, int c, qint64 von, qint64 bis, qint64 &wert) const
    {
        double d;
        if (!zahl(r, c, d))
            return false;
        // Truncated before the range check, so "2.9" counts as 2 and "-0.5" as 0. The limits are
        // compared as doubles because casting a value too large for qint64 is undefined.
        d = std::trunc(d);
        if (d < static_cast<double>(von) || d > static_cast<double>(bis))
            return false;
        wert = static_cast<qint64>(d);
        return true;
    }

private:
    const QList<QList<QByteArray>> &z;
};

} // namespace

// The first failure ends the work, and the checksum is compared last. Content read up to then
// stays in the returned result, so fehler must be looked at before inhalt is used.
KurvenCsvErgebnis KurvenCsvPruefen(const QList<QList<QByteArray>> &zellen)
{
    KurvenCsvErgebnis e;
    KurvenCsvInhalt &in = e.inhalt;
    const Leser l(zellen);
    auto fehlt = [&e](int nummer) {
        e.fehler = nummer;
        return e;
    };
    auto ungueltig = [&e](const char *abschnitt) {
        e.fehler = -1;
        e.abschnitt = QLatin1String(abschnitt);
        return e;
    };

    const int c = l.finden("curves:");
    if (c < 0)
        return fehlt(849);
    for (int k = 0; k < Auswertung::kSerien; ++k) {
        // With "curves:" in row 10 the second curve (k = 1) has its head in row 15, X in 16 and Y
        // in 17.
        const qint64 kopf = c + 4 * k + 1, xz = kopf + 1, yz = kopf + 2;
        if (!l.zeileDa(yz))
            return ungueltig("curves");
        qint64 n = 0;
        // The first cell of both lines is the label, so the shorter line minus one limits the
        // count; a larger count is refused before a point of this curve is read.
        const int platz = std::min(l.spalten(xz), l.spalten(yz)) - 1;
        if (!l.anzahl(kopf, 2, 0, std::max(0, platz), n))
            return ungueltig("curves");
        KurvenCsvInhalt::Kurve &kurve = in.kurven[k];
        kurve.titel = l.text(kopf, 3);
        e.anzahl[k] = static_cast<int>(n);
        for (qint64 j = 0; j < n; ++j) {
            double x, y;
            if (!l.zahl(xz, static_cast<int>(j + 1), x) || !l.zahl(yz, static_cast<int>(j + 1), y))
                return ungueltig("curves");
            kurve.punkte.append(QPointF(x, y));
        }
    }

    const int t = l.finden("tube:");
    if (t < 0)
        return fehlt(850);
    in.roehre = l.text(t, 1);
    const int ti = l.finden("title:");
    if (ti < 0)
        return fehlt(851);
    in.ueberschrift = l.text(ti, 1);
    const int r = l.finden("remarks:");
    if (r < 0)
        return fehlt(852);
    qint64 bemerkungen = 0;
    if (!l.anzahl(r, 1, 0, std::max<qint64>(0, zellen.size() - 1 - r), bemerkungen))
        return ungueltig("remarks");
    for (qint64 i = 1; i <= bemerkungen; ++i)
        in.bemerkungen.append(l.text(r + i, 0));
    const int id = l.finden("#id:");
    if (id < 0)
        return fehlt(853);
    in.id = l.text(id, 1);

    const int s = l.finden("scale:");
    if (s < 0)
        return fehlt(854);
    if (!l.zahl(s, 1, in.linksMax) || !l.zahl(s, 2, in.untenMin) || !l.zahl(s, 3, in.untenMax)
        || !l.zahl(s, 5, in.referenzBreite) || !l.zahl(s, 6, in.referenzHoehe))
        return ungueltig("scale");
    in.autoSkala = l.text(s, 4) == QLatin1String("auto");

    const int m = l.finden("marks:");
    if (m < 0)
        return fehlt(855);
    qint64 aktuell = 0;
    // One heading row lies between the marker and the marks; its first cell holds the current
    // mark, where -1 is accepted too.
    if (!l.zeileDa(m + 2 + Auswertung::kMarkierungen - 1) || !l.anzahl(m + 1, 0, -1, Auswertung::kMarkierungen - 1, aktuell))
        return ungueltig("marks");
    in.aktuelleMarkierung = static_cast<int>(aktuell);
    for (int i = 0; i < Auswertung::kMarkierungen; ++i) {
        Markierung &mk = in.markierungen[i];
        const qint64 z = m + 2 + i;
        if (l.spalten(z) < 7 || !l.zahl(z, 1, mk.u) || !l.zahl(z, 2, mk.i) || !l.zahl(z, 3, mk.s) || !l.zahl(z, 4, mk.ri)
            || !l.zahl(z, 5, mk.x) || !l.zahl(z, 6, mk.y))
            return ungueltig("marks");
    }

    const int p = l.finden("paintings:");
    if (p < 0)
        return fehlt(856);
    qint64 zeilen = 0;
    // The count includes the heading row and the empty last row, hence at least 2. For 4 rows the
    // loop takes z = 1 and 2 from rows p + 3 and p + 4, and p + 4 is the last row that must exist.
    if (!l.anzahl(p + 1, 0, 2, KurvenCsv::kZeichnenGrenze, zeilen) || !l.zeileDa(p + 2 + zeilen - 2))
        return ungueltig("paintings");
    for (qint64 z = 0; z < zeilen; ++z) {
        QStringList zeile;
        for (int sp = 0; sp < KurvenCsv::kZeichnenSpalten; ++sp)
            // The heading row and the empty last row are not taken from the file.
            zeile.append(z >= 1 && z <= zeilen - 2 ? l.text(p + 2 + z, sp) : QString());
        in.zeichnen.append(zeile);
    }

    const int pruef = l.finden("checksum:");
    if (pruef < 0)
        return fehlt(857);
    // Adds the bytes of the cells above the scale line; separators and line ends do not count. The
    // product is compared as decimal text, so a stored number with a leading zero or blank is
    // refused too.
    quint32 summe = 0;
    for (int zeile = 0; zeile < s; ++zeile)
        for (const QByteArray &zelle : zellen[zeile])
            for (const char b : zelle)
                summe += static_cast<unsigned char>(b);
    if (QByteArray::number(summe * KurvenCsv::kPruefsummenFaktor) != l.roh(pruef, 1))
        return fehlt(858);
    return e;
}

QString KurvenCsvFehlerText(const KurvenCsvErgebnis &e)
{
    if (e.fehler > 0)
        return Meldungstext(e.fehler);
    if (e.fehler < 0)
        return QStringLiteral("Fehler: '") + e.abschnitt + QStringLiteral("' ungültig, csv Datei fehlerhaft?");
    return QString();
}

QString KurvenCsvDateiname(const QString &ueberschrift, const QString &nummer)
{
    QString name = ueberschrift;
    if (!nummer.isEmpty())
        name += QStringLiteral("_#") + nummer;
    return name + QStringLiteral("_Valdrix.csv");
}
