/*
 * Turns the emission grid and the static results into one text row per tube and puts it into the
 * list grid. The headers, the row builder and the column constants share one layout: two leading
 * columns, nine per system, then three closing ones. A change to one of them has to be made in
 * all.
 */
#include "tester/pruefverfahren/gemesseneroehren.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <algorithm>

const QStringList &GemesseneRoehrenKoepfe()
{
    // Built on the first call and then kept, so the returned reference stays valid; 2 + 3 * 9 + 3
    // gives the 32 columns.
    static const QStringList koepfe = [] {
        QStringList k = {QStringLiteral("#ID"), QStringLiteral("tube ")};
        for (int s = 1; s <= 3; ++s)
            k << QStringLiteral("%1: % ").arg(s) << QStringLiteral("Ik") << QStringLiteral("Ia") << QStringLiteral("Ig2")
              << QStringLiteral("S") << QStringLiteral("µ") << QStringLiteral("Ri") << QStringLiteral("Ig[µA]")
              << QStringLiteral("Ifk[mA]");
        k << QStringLiteral("remarks") << QStringLiteral("date") << QStringLiteral("time");
        return k;
    }();
    return koepfe;
}

QStringList GemesseneRoehreZeile(const StringGrid &em, StatischeErgebnisse &e, qint32 id, const QString &roehre,
                                 const QDateTime &zeitpunkt)
{
    QStringList z;
    // All 32 cells must exist before the indexed writes below; a cell that gets no value stays
    // empty.
    for (int i = 0; i < kGemesseneRoehrenSpalten; ++i)
        z.append(QString());
    z[0] = QString::number(id);
    z[1] = roehre;
    for (int s = 1; s <= 3; ++s) {
        // System 2 starts at 2 + 9 * 1 = 11 and fills columns 11 to 19.
        const int c = GemesseneRoehrenSystemSpalte(s);
        z[c] = em.cell(s, 4);
        const double ik = TextNachDouble(em.cell(s, 3)) + TextNachDouble(em.cell(s, 6));
        // The quick test's Ug1-search results stand in system 2's emission row.
        const bool ug1Suche = s == 2
                              && (em.cell(2, 4).startsWith(QLatin1String("Ia/Ug1="))
                                  || em.cell(2, 4).startsWith(QLatin1String("Ug1(Ia)=")));
        // Ik is the sum of Ia and Ig2; it stays blank when that sum is zero or when the cells hold
        // search results.
        if (ik != 0.0 && !ug1Suche)
            z[c + 1] = ZahlAllgemein(ik);
        z[c + 2] = em.cell(s, 3);
        z[c + 3] = em.cell(s, 6);
        z[c + 4] = em.cell(s, 8);
        z[c + 5] = em.cell(s, 12);
        z[c + 6] = em.cell(s, 19);
        z[c + 7] = em.cell(s, 20);
        z[c + 8] = e.kathodenIsolation[s];
    }
    QString bemerkung;
    if (TextNachDouble(e.anodenstromAenderung) > 15.0)
        bemerkung = QStringLiteral("Ig? (IaDelta=") + e.anodenstromAenderung + QStringLiteral("%)");
    if (!e.soundtestBemerkungen.isEmpty()) {
        bemerkung += e.soundtestBemerkungen;
        // Emptied once used, so that the next row does not repeat these remarks; a second call for
        // the same tube returns a row without them.
        e.soundtestBemerkungen.clear();
    }
    z[kSpalteBemerkung] = bemerkung;
    z[kSpalteDatum] = zeitpunkt.date().toString(QStringLiteral("dd.MM.yyyy"));
    z[kSpalteZeit] = zeitpunkt.time().toString(QStringLiteral("HH:mm:ss"));
    return z;
}

int GemesseneRoehreAnhaengen(StringGrid &liste, const QStringList &zeile)
{
    int r;
    // A grid with one data row whose tube cell is empty counts as fresh, so that row is filled
    // instead of leaving a gap.
    if (liste.rowCount() == 2 && liste.cell(1, 1).isEmpty()) {
        r = 1;
    } else {
        r = liste.rowCount();
        liste.setRowCount(r + 1);
    }
    // Only ever widens, so a list with more columns keeps them.
    if (liste.colCount() < zeile.size())
        liste.setColCount(zeile.size());
    liste.setRowCells(r, 0, zeile.constData(), int(zeile.size()));
    return r;
}

void GemesseneRoehrenSpaltenSetzen(StringGrid &liste, const QStringList &koepfe)
{
    // The header row as one row: a list kept as its file's bytes writes it once.
    liste.setColCount(int(koepfe.size()));
    liste.setRowCells(0, 0, koepfe.constData(), int(koepfe.size()));
}

bool OrdnerIstWurzel(const QString &pfad)
{
    // The later of the two separators counts, so mixed paths work; a bare file name gives -1 and
    // is not a root.
    const qsizetype schnitt = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    if (schnitt < 0)
        return false;
    // The separator is kept: "C:\a.csv" gives "C:\" and matches, "/tmp/a.csv" gives "/tmp/" and
    // does not.
    const QString ordner = pfad.left(schnitt + 1);
    return ordner == QLatin1String("/") || ordner.compare(QLatin1String("C:\\"), Qt::CaseInsensitive) == 0
           || ordner.compare(QLatin1String("C:/"), Qt::CaseInsensitive) == 0;
}
