/*
 * Does the calculations behind the chart's annotation table without drawing anything: reads
 * numbers from cells, decides by row kind which keys pass and which cells are colours, and
 * rewrites positions for a new plot size. The kind stands in column 0; a row without one, such as
 * the entry row at the end, is not rescaled and has no colour cells. Cells hold text, so each
 * rescaling goes from text to number and back.
 */
#include "tester/curves/zeichenelemente.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"

#include <cmath>

namespace Zeichnen {

QStringList ueberschriften()
{
    return {QString(), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X2/Text"), QStringLiteral("Y2/size"),
            QStringLiteral("color1"), QStringLiteral("color2"), QStringLiteral("font")};
}

int ganzerTeil(const QString &zelle)
{
    const double w = std::trunc(TextNachDouble(zelle));
    // Written as a negated range test so that NaN also gives 0; casting a value outside the range
    // of int would be undefined.
    if (!(w > -2147483648.0 && w < 2147483648.0))
        return 0;
    return static_cast<int>(w);
}

QPolygon pfeilDreieck(int x, int y, int groesse)
{
    // Integer division: sizes 14 and 15 both give 7, and the base stays symmetric about the tip's
    // y.
    const int halb = groesse / 2;
    return QPolygon({QPoint(x, y), QPoint(x - groesse, y - halb), QPoint(x - groesse, y + halb)});
}

bool tasteDurchlassen(const QString &art, int spalte, int taste, const QString &text)
{
    if (spalte != 3)
        return true;
    if (art == QLatin1String(">"))
        return false;
    if (art == QLatin1String("-")) {
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Backspace)
            return true;
        // The size test comes first because it guards text[0]; keys without a text, such as the
        // cursor keys, fail it.
        return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
    }
    return true;
}

bool istFarbzelle(const QString &art, int spalte)
{
    if (art.isEmpty())
        return false;
    return spalte == 5 || (spalte == 6 && art != QLatin1String("-"));
}

void skalieren(StringGrid &tabelle, AuswerteChart &modell, double breite, double hoehe)
{
    const double rb = modell.referenzBreite, rh = modell.referenzHoehe;
    auto umrechnen = [&](int spalte, int zeile, double neu, double ref) {
        // Covers the division by a zero reference. Otherwise X 50 at reference 400 becomes 100 at
        // width 800.
        if (ref * neu == 0.0)
            return;
        const double wert = TextNachDouble(tabelle.cell(spalte, zeile));
        tabelle.setCell(spalte, zeile, ZahlAllgemein(neu * wert / ref));
    };
    for (int r = 1; r < tabelle.rowCount(); ++r) {
        const QString art = tabelle.cell(0, r);
        if (art.isEmpty())
            continue;
        umrechnen(1, r, breite, rb);
        umrechnen(2, r, hoehe, rh);
        // A line's end still being placed keeps its mark.
        if (art == QLatin1String("-") && tabelle.cell(3, r) != QLatin1String("-99")) {
            umrechnen(3, r, breite, rb);
            umrechnen(4, r, hoehe, rh);
        }
    }
    if (modell.aktuelleMarkierung >= 0) {
        for (Markierung &m : modell.markierungen) {
            if (rb != 0.0)
                m.x = m.x / rb * breite;
            if (rh != 0.0)
                m.y = m.y / rh * hoehe;
        }
    }
    // Stored last: the next call scales from this size, so positions and reference must change
    // together.
    modell.referenzBreite = breite;
    modell.referenzHoehe = hoehe;
}

void zeileAnhaengen(StringGrid &tabelle, const QStringList &zellen)
{
    const int r = tabelle.rowCount() - 1;
    for (int c = 0; c < zellen.size(); ++c)
        tabelle.setCell(c, r, zellen[c]);
    // r + 2 is one row more than before, so the row just written is no longer the last.
    tabelle.setRowCount(r + 2);
}

void bemerkungenEinbetten(StringGrid &tabelle, const QString &ueberschrift, const QStringList &zeilen, int hf)
{
    auto textZeile = [](int y, const QString &text, int groesse) {
        return QStringList{QStringLiteral("T"),     QStringLiteral("10"),       QString::number(y),
                           text,                    QString::number(groesse),   QStringLiteral("0"),
                           QStringLiteral("16579836"), QStringLiteral("ARIAL")};
    };
    zeileAnhaengen(tabelle, textZeile(10, ueberschrift, 10));
    int y = 10 - 2 * hf;
    for (const QString &z : zeilen) {
        zeileAnhaengen(tabelle, textZeile(y, z, 8));
        // Subtracting a negative hf moves down. With hf = -11 the lines stand at 32, 48 and 64, as
        // each step drops its fraction.
        y = static_cast<int>(std::trunc(y - 1.5 * hf));
    }
}

void legendenEintraegeTauschen(AuswerteChart &modell, QStringList &texte, int a, int b)
{
    AuswerteSerie *sa = modell.serie(a + 1), *sb = modell.serie(b + 1);
    if (!sa || !sb || a >= texte.size() || b >= texte.size())
        return;
    // Copied before sb is overwritten, since sa receives these points afterwards.
    const QList<QPointF> puffer = sb->punkte;
    const QString textB = texte[b];
    auto setzen = [](AuswerteSerie &s, const QString &text) {
        s.titel = QString();
        s.inLegende = false;
        // A blank text also takes the series out of the legend.
        if (!text.trimmed().isEmpty()) {
            s.titel = text;
            s.inLegende = true;
        }
    };
    sb->punkte = sa->punkte;
    texte[b] = texte[a];
    setzen(*sb, texte[b]);
    sa->punkte = puffer;
    texte[a] = textB;
    setzen(*sa, texte[a]);
    modell.melden(a + 1);
    modell.melden(b + 1);
}

} // namespace Zeichnen
