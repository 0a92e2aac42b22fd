/*
 * Runs the quick search and keeps its short lists of tubes. A search text becomes a pattern, the
 * scan writes each matching record into a grid row, and the sort orders those rows by the key in
 * cell 3. The record number in cell 2 ties a hit to its record once sorting has moved the row. The
 * grid may hold more rows than there are hits, so the count returned by the scan has to be passed
 * on to the sort. A chosen row can then be entered in the list of last tubes, which is loaded and
 * saved as a grid file.
 */
#include "tester/database/kurzsuche.h"

#include "common/dbase.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/pfade.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <QFile>

namespace {

// A list file above 8 MiB is refused before any of it is read into memory.
constexpr qint64 kListeDateiGrenze = 8 * 1024 * 1024;

void grossGenug(StringGrid &g, int spalten, int zeilen)
{
    if (g.colCount() < spalten)
        g.setColCount(spalten);
    if (g.rowCount() < zeilen)
        g.setRowCount(zeilen);
}

} // namespace

QString KurzabfrageMuster(const QString &suchtext)
{
    QString muster = suchtext;
    // "EL" becomes "EL*" and so finds the texts that begin with it.
    if (!muster.isEmpty() && !muster.endsWith(QLatin1Char('*')))
        muster += QLatin1Char('*');
    return muster.left(254);
}

int KurzabfrageDurchsuchen(StringGrid &grid, int suchfeld, int zusatzfeld, const QString &muster, int grossKlein,
                           const std::function<void()> &zuViele)
{
    DbaseInstanz &t = dbase().inst1;
    if (suchfeld < 0)
        return 0;
    int treffer = 0;
    const quint32 anzahl = t.anzahl;
    // Read through the engine's read-ahead cache: the same records, fewer reads.
    t.multiStart = kDbaseCacheLeer;
    for (quint32 r = 0; r < anzahl; ++r) {
        t.readMulti(r);
        const QString text = t.feldtext(suchfeld);
        if (text.isEmpty() || PlatzhalterVergleich(muster, text, grossKlein) != 0)
            continue;
        // The grid grows only when its existing rows are used up and is not shrunk here, so rows
        // from the returned count on can still hold older texts.
        if (treffer >= grid.rowCount())
            grid.setRowCount(treffer + 1);
        grid.setCell(0, treffer, text);
        QString schluessel = text;
        // replace changes the string itself, so the key is made from a copy: "A/B" stays in cell 0
        // and sorts as "A B".
        grid.setCell(3, treffer, schluessel.replace(QLatin1Char('/'), QLatin1Char(' ')));
        if (zusatzfeld >= 0)
            grid.setCell(1, treffer, t.feldtext(zusatzfeld));
        grid.setCell(2, treffer, QString::number(r));
        ++treffer;
        // The cap is tested after the hit is stored, so zuViele is also called when the last
        // record happens to bring hit 16998.
        if (treffer >= kKurzabfrageHoechstTreffer) {
            if (zuViele)
                zuViele();
            break;
        }
    }
    return treffer;
}

void KurzabfrageSortieren(StringGrid &grid, int anzahl, bool textfeld)
{
    // The range ends at the last hit, which keeps leftover rows below it from being sorted in
    // among the hits.
    GridSortieren(grid, 3, textfeld ? GridSortArt::Alphabetisch : GridSortArt::Automatisch, 0, anzahl - 1,
                  TextNachDouble);
}

void KurzabfrageZeileKopieren(const StringGrid &quelle, int qZeile, StringGrid &ziel, int zZeile)
{
    for (int c = 0; c < kKurzabfrageSpalten; ++c)
        ziel.setCell(c, zZeile, quelle.cell(c, qZeile));
}

void KurzabfrageZeileLeeren(StringGrid &grid, int zeile)
{
    for (int c = 0; c < kKurzabfrageSpalten; ++c)
        grid.setCell(c, zeile, QString());
}

bool LetzteRoehrenEintragen(StringGrid &letzte, const StringGrid &quelle, int zeile)
{
    const QString name = quelle.cell(0, zeile);
    // Only row 0 is compared, so a name that already stands further down is entered again at the
    // top.
    if (name.isEmpty() || name == letzte.cell(0, 0))
        return false;
    // Copied first: the source may be the list itself.
    QString zellen[kKurzabfrageSpalten];
    for (int c = 0; c < kKurzabfrageSpalten; ++c)
        zellen[c] = quelle.cell(c, zeile);
    grossGenug(letzte, kKurzabfrageSpalten, kKurzabfrageListenZeilen);
    // Row 11 goes to 12 first and row 0 to 1 last; from the top down, row 0 would be copied over
    // the whole list.
    for (int r = kKurzabfrageListenZeilen - 1; r > 0; --r)
        KurzabfrageZeileKopieren(letzte, r - 1, letzte, r);
    for (int c = 0; c < kKurzabfrageSpalten; ++c)
        letzte.setCell(c, 0, zellen[c]);
    return true;
}

bool KurzabfrageListeLaden(StringGrid &grid, const QString &pfad)
{
    QFile datei(Pfade::finden(pfad));
    // QFile::size gives 0 for a missing file, so that case is caught by the failing open.
    if (datei.size() > kListeDateiGrenze || !datei.open(QIODevice::ReadOnly))
        return false;
    QByteArray daten = datei.readAll();
    // This check comes before any cell is changed, so a damaged file leaves the grid untouched.
    if (!GridDateiPruefen(daten))
        return false;
    // Read into a copy, so the cells the file does not hold keep their texts.
    MemoryGrid kopie(std::max(grid.colCount(), kKurzabfrageSpalten), std::max(grid.rowCount(), kKurzabfrageListenZeilen), 0, 0);
    for (int c = 0; c < grid.colCount(); ++c)
        for (int r = 0; r < grid.rowCount(); ++r)
            kopie.setCell(c, r, grid.cell(c, r));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    GridLaden(kopie, puffer);
    // The caller's grid is changed only from here on, once loading into the copy is done.
    grid.setColCount(kKurzabfrageSpalten);
    grid.setRowCount(kKurzabfrageListenZeilen);
    for (int c = 0; c < kKurzabfrageSpalten; ++c)
        for (int r = 0; r < kKurzabfrageListenZeilen; ++r)
            grid.setCell(c, r, kopie.cell(c, r));
    return true;
}

bool KurzabfrageListeSpeichern(const StringGrid &grid, const QString &pfad)
{
    return TagDateiSchreiben(pfad, [&](QIODevice &d) { GridSpeichern(grid, d, 1); });
}
