/*
 * Moves the stage table between its file and a grid, with the same format options for reading and
 * writing. Reading fills a grid of its own and then an Inhalt, so the caller's grid changes only
 * in inGrid, after ok could be checked. Writing goes through a full-size copy of the table and a
 * byte array before the file is touched.
 */
#include "common/regeneriertabelle.h"

#include "platform/ganzdatei.h"
#include "platform/gridcsv.h"
#include "platform/pfade.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Regeneriertabelle {

namespace {

GridCsvOptionen optionen()
{
    GridCsvOptionen o;
    o.trenner = QLatin1Char(',');
    o.zeilen = kZeilen;
    o.spalten = kSpalten;
    o.zeilenlaenge = kZeilenlaenge;
    o.zeilenAnpassen = false;
    o.spaltenAnpassen = false;
    return o;
}

// The table's part of a grid (a grid smaller than the table gives empty cells).
MemoryGrid tabelle(const StringGrid &grid)
{
    MemoryGrid t(kSpalten, kZeilen, 0, 0);
    for (int r = 0; r < std::min(kZeilen, grid.rowCount()); ++r)
        for (int c = 0; c < std::min(kSpalten, grid.colCount()); ++c)
            t.setCell(c, r, grid.cell(c, r));
    return t;
}

} // namespace

QString pfad(const QString &ordner)
{
    return Pfade::inOrdner(ordner, kDateiname);
}

Inhalt lesen(QIODevice &datei)
{
    Inhalt inhalt;
    MemoryGrid g(kSpalten, kZeilen, 0, 0);
    const GridCsvErgebnis e = GridCsvLesen(g, datei, optionen());
    if (e.beschaedigt > 0) {
        // The first damage names the line; the grid of the caller stays as it was.
        for (const QString &m : e.meldungen)
            if (m.contains(QStringLiteral("Bytes")) || m.contains(QStringLiteral("Anführungszeichen"))) {
                inhalt.fehler = kDateiname + QStringLiteral(": ") + m;
                break;
            }
        if (inhalt.fehler.isEmpty())
            inhalt.fehler = kDateiname + QStringLiteral(": beschädigt");
        return inhalt;
    }
    // Surplus cells are only a hint: the table is still taken and ok becomes true.
    if (e.gekuerzt)
        inhalt.hinweis = kDateiname + QStringLiteral(": mehr als %1 Zeilen oder %2 Spalten, weitere Zellen übergangen")
                                          .arg(kZeilen)
                                          .arg(kSpalten);
    for (int r = 0; r < kZeilen; ++r) {
        QStringList zeile;
        for (int c = 0; c < kSpalten; ++c)
            zeile << g.cell(c, r);
        inhalt.zellen << zeile;
    }
    inhalt.ok = true;
    return inhalt;
}

Inhalt laden(const QString &pfad)
{
    QFile datei(pfad);
    // Tested before opening, so that a missing file can be told from an unreadable one by the
    // empty fehler. A folder of that name also ends here.
    if (!QFileInfo(pfad).isFile())
        return {};
    if (!datei.open(QIODevice::ReadOnly)) {
        Inhalt i;
        i.fehler = kDateiname + QStringLiteral(": ") + datei.errorString();
        return i;
    }
    return lesen(datei);
}

void inGrid(const Inhalt &inhalt, StringGrid &grid)
{
    // After a failed read zellen is empty and the grid stays untouched. After a good one, empty
    // cells overwrite what the grid held.
    for (int r = 0; r < std::min<int>(kZeilen, int(inhalt.zellen.size())); ++r)
        for (int c = 0; c < kSpalten; ++c)
            if (r < grid.rowCount() && c < grid.colCount())
                grid.setCell(c, r, inhalt.zellen.at(r).value(c));
}

QByteArray text(const StringGrid &grid)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    // A grid with 10 rows still gives 21 rows here, the last 11 empty.
    GridCsvSchreiben(tabelle(grid), puffer, optionen());
    return puffer.data();
}

bool speichern(const QString &pfad, const StringGrid &grid, QString *fehler)
{
    const QByteArray bytes = text(grid);
    // A short write counts as failure.
    return GanzeDatei::schreiben(
        pfad, [&](QIODevice &d) { return d.write(bytes) == bytes.size(); }, fehler);
}

} // namespace Regeneriertabelle
