/*
 * Fills and edits a small table of measured points: laden() copies one curve of the curve set into
 * it, on request turned into slopes or resistances, and the table then feeds a chart series, a
 * file or the clipboard. All state is the table's text, held by the caller. genommen() decides for
 * both pruefen() and gueltigePunkte() which columns count, so a successful pruefen() covers
 * exactly the points gueltigePunkte() converts.
 */
#include "tester/curves/kurvenauswahl.h"

#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/gridcsv.h"

#include <QBuffer>
#include <QStringList>

namespace KurvenAuswahl {

const char *const kArten[6] = {"G1-Kennlinie", "A-Kennlinie", "G2-Kennlinie", "G1-Kennlinie als Steilheit",
                               "A-Kennlinie als innerer Widerstand", "G2-Kennlinie als innerer Widerstand"};

// The list holds three plain kinds followed by their derived forms in the same order, so the
// remainder by 3 gives the kind: entry 4, the A curve as internal resistance, gives 1.
int artIndex(const QString &art, int vorher)
{
    for (int i = 0; i < 6; ++i)
        if (art == QLatin1String(kArten[i]))
            return i % 3;
    return vorher;
}

void tabelleLeeren(StringGrid &t)
{
    for (int c = 1; c < kSpalten; ++c) {
        t.setCell(c, 1, QStringLiteral("0"));
        t.setCell(c, 2, QStringLiteral("-99"));
    }
}

void laden(StringGrid &t, const Kurvensatz &satz, int art, const Wahl &w, QString *praefix)
{
    tabelleLeeren(t);
    const int s = w.system, c = w.kurve;
    auto U = [&](int k) { return satz.u[Kurven::index(art, s, c, k)]; };
    auto Ia = [&](int k) { return satz.ia[Kurven::index(art, s, c, k)]; };
    auto Ig2 = [&](int k) { return satz.ig2[Kurven::index(art, s, c, k)]; };
    const double off = w.offset;
    const bool steilheit = w.art == QLatin1String(kArten[3]);
    const bool widerstand = w.art == QLatin1String(kArten[4]) || w.art == QLatin1String(kArten[5]);
    const bool einfach = w.art == QLatin1String(kArten[0]) || w.art == QLatin1String(kArten[1])
                         || w.art == QLatin1String(kArten[2]);
    double letztesX = 0.0, letztesS = 0.0;
    for (int k = 0; k < Kurven::kPunkte; ++k) {
        const int sp = k + 1;
        t.setCell(sp, 0, QString::number(k));
        double x = U(k) - off;
        // Subtracting the offset can push a small voltage below zero. The x written here then
        // stops at 0, while the slopes and resistances below compute with the unclamped values.
        if ((art == 1 || art == 2) && x < 0.0)
            x = 0.0;
        t.setCell(sp, 1, ZahlAllgemein(x));
        if (einfach) {
            t.setCell(sp, 2, ZahlAllgemein(w.anodenstrom ? Ia(k) : Ig2(k)));
        } else if (steilheit) {
            // The slope spans three points: at k = 5 it is (Ia(5) - Ia(2)) / (U(5) - U(2)), placed
            // at the mean of both voltages. Points 6 and 7 repeat that result until k = 8 renews
            // it. Points 0 to 4 carry slope 0.
            if (k < 3) {
                letztesX = U(0);
                letztesS = 0.0;
            } else if ((k + 1) % 3 == 0) {
                const int j = k - 3;
                letztesX = ((U(k) - off) + (U(j) - off)) / 2.0;
                const double dU = (U(k) - off) - (U(j) - off);
                letztesS = dU != 0.0 ? (Ia(k) - Ia(j)) / dU : 0.0;
            }
            t.setCell(sp, 1, ZahlAllgemein(letztesX));
            t.setCell(sp, 2, ZahlAllgemein(letztesS));
        } else if (widerstand && k > 0) {
            // A current that does not rise marks the point empty, which also rules out a division
            // by zero. With dU = 10 and dI = 0.5 the value is 20. Point 0 has no predecessor and
            // keeps the "-99" of tabelleLeeren().
            const double dI = Ia(k) - Ia(k - 1);
            const double dU = (U(k) - off) - (U(k - 1) - off);
            t.setCell(sp, 2, ZahlAllgemein(dI > 0.0 ? Runden1(dU / dI) : -99.0));
            t.setCell(sp, 1, ZahlAllgemein(((U(k) - off) + (U(k - 1) - off)) / 2.0));
        }
    }
    if (praefix)
        *praefix = einfach ? (w.anodenstrom ? QStringLiteral("Ia:") : QStringLiteral("Ig2:"))
                   : steilheit ? QStringLiteral("S:")
                   : widerstand ? QStringLiteral("Ri:")
                                : QString();
}

namespace {
// The comparison goes by characters, not by value: "0.5" is longer than "0" and counts, "-3" sorts
// before it and does not, and "abc" sorts after it, so it counts and is left for pruefen() to
// judge.
bool genommen(const QString &y)
{
    return y != QLatin1String("-99") && QString::compare(y, QStringLiteral("0"), Qt::CaseSensitive) > 0;
}
} // namespace

bool pruefen(const StringGrid &t, int &spalte, int &zeile)
{
    for (int c = 1; c < kSpalten; ++c) {
        if (!genommen(t.cell(c, 2)))
            continue;
        for (int z : {1, 2}) {
            double wert;
            if (!EingabeNachDouble(t.cell(c, z), wert)) {
                spalte = c;
                zeile = z;
                return false;
            }
        }
    }
    return true;
}

QList<QPointF> gueltigePunkte(const StringGrid &t)
{
    QList<QPointF> punkte;
    for (int c = 1; c < kSpalten; ++c)
        if (genommen(t.cell(c, 2)))
            punkte.append(QPointF(TextNachDouble(t.cell(c, 1)), TextNachDouble(t.cell(c, 2))));
    return punkte;
}

void alleWerte(const StringGrid &t, QPointF (&werte)[Kurven::kPunkte])
{
    for (int k = 0; k < Kurven::kPunkte; ++k)
        werte[k] = QPointF(TextNachDouble(t.cell(k + 1, 1)), TextNachDouble(t.cell(k + 1, 2)));
}

void einfuegen(StringGrid &t, int spalte)
{
    if (spalte < 1 || spalte >= kSpalten)
        return;
    // Runs from the right so that each cell is read before it is overwritten. The last point drops
    // out; at column 41 nothing moves and the point is just emptied.
    for (int c = kSpalten - 1; c > spalte; --c)
        for (int z : {1, 2})
            t.setCell(c, z, t.cell(c - 1, z));
    t.setCell(spalte, 1, QStringLiteral("0"));
    t.setCell(spalte, 2, QStringLiteral("-99"));
}

void entfernen(StringGrid &t, int spalte)
{
    if (spalte < 1 || spalte >= kSpalten)
        return;
    // Runs from the left, opposite to einfuegen(), again to read each cell before it is
    // overwritten.
    for (int c = spalte; c < kSpalten - 1; ++c)
        for (int z : {1, 2})
            t.setCell(c, z, t.cell(c + 1, z));
    t.setCell(kSpalten - 1, 1, QStringLiteral("0"));
    t.setCell(kSpalten - 1, 2, QStringLiteral("-99"));
}

QByteArray rklText(const StringGrid &t)
{
    QByteArray text;
    QBuffer b(&text);
    b.open(QIODevice::WriteOnly);
    GridCsvSchreiben(t, b);
    return text;
}

bool rklLesen(const QByteArray &text, StringGrid &t)
{
    QByteArray kopie = text;
    QBuffer b(&kopie);
    b.open(QIODevice::ReadOnly);
    MemoryGrid gelesen(1, 1, 0, 0);
    GridCsvOptionen o;
    o.zeilen = kZeilen + 1;
    o.spalten = kSpalten + 1;
    o.spaltenAnpassen = true;
    const GridCsvErgebnis e = GridCsvLesen(gelesen, b, o);
    // The writer ends every line; without the last line end the file was cut.
    if (!text.endsWith('\n') || e.beschaedigt != 0 || e.gekuerzt)
        return false;
    if (gelesen.rowCount() != kZeilen || gelesen.colCount() != kSpalten || e.schmalste != kSpalten)
        return false;
    for (int r = 0; r < kZeilen; ++r)
        for (int c = 0; c < kSpalten; ++c)
            t.setCell(c, r, gelesen.cell(c, r));
    return true;
}

QString zwischenablageText(const StringGrid &t)
{
    QStringList zeilen;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < t.colCount(); ++c)
            z.append(t.cell(c, r));
        zeilen.append(z.join(QLatin1Char('\t')));
    }
    return zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void zwischenablageEinfuegen(const QString &text, StringGrid &t, int spalte, int zeile)
{
    QString rein = text;
    rein.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops the line end that zwischenablageText() appends; otherwise split() would yield an extra
    // empty row that blanks a cell below the pasted block. An empty text still writes one empty
    // cell.
    if (rein.endsWith(QLatin1Char('\n')))
        rein.chop(1);
    const QStringList zeilen = rein.split(QLatin1Char('\n'));
    for (int r = 0; r < zeilen.size(); ++r) {
        const QStringList zellen = zeilen[r].split(QLatin1Char('\t'));
        for (int c = 0; c < zellen.size(); ++c)
            if (zeile + r < t.rowCount() && spalte + c < t.colCount())
                t.setCell(spalte + c, zeile + r, zellen[c]);
    }
}

} // namespace KurvenAuswahl
