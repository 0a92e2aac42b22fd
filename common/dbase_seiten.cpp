/*
 * Fills the visible page of a result grid from the hit list and turns column codes into text or
 * pictures. Each row first reads its hit's record, because the column lookups take their fields
 * from the current record of instance 1. Link codes load a .vkn file and search one or two further
 * tables through instance 2, which is opened and closed again for each search, so the record being
 * shown stays current.
 */
#include "common/dbase_seiten.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/pfade.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

void EinfachesListenGrid::bildSetzen(int spalte, int zeile, const QString &datei)
{
    if (spalte < 0 || zeile < 0)
        return;
    // Both levels grow on demand, so columns may differ in length; bild() gives an empty name for
    // cells never set.
    if (m_bilder.size() <= spalte)
        m_bilder.resize(spalte + 1);
    if (m_bilder[spalte].size() <= zeile)
        m_bilder[spalte].resize(zeile + 1);
    m_bilder[spalte][zeile] = datei;
}

QString EinfachesListenGrid::bild(int spalte, int zeile) const
{
    return m_bilder.value(spalte).value(zeile);
}

namespace {

// Splits the code by its decimal digits: 21007 is folder 2, type 1 (.jpg), field 7.
void bildZelle(ListenGrid &grid, int spalte, int zeile, int code)
{
    const QString ziffern = QString::number(code);
    const int ordner = ziffern.at(0).digitValue();
    const bool jpg = ziffern.at(1).digitValue() == 1;
    const int feld = ziffern.mid(2).toInt();
    QString name = dbase_feldtext(feld);
    if (jpg)
        name.replace(QStringLiteral(".bmp"), QStringLiteral(".jpg"));
    else
        name.replace(QStringLiteral(".jpg"), QStringLiteral(".bmp"));
    // Cleared first, so a record without a name or without its file does not keep the picture of
    // the page shown before.
    grid.bildSetzen(spalte, zeile, QString());
    if (name.isEmpty())
        return;
    // Folder digits 1 to 3 select bildOrdner[0] to [2]; with another digit the name stands without
    // a folder.
    const QString ordnerText = ordner >= 1 && ordner <= 3 ? dbase().bildOrdner[ordner - 1] : QString();
    QString pfad = ordnerText + name;
    if (pfad.contains(QLatin1Char('\\')))
        pfad = Pfade::nachNativ(pfad, QStringLiteral("."));
    pfad = Pfade::finden(pfad);
    if (QFileInfo(pfad).isFile())
        grid.bildSetzen(spalte, zeile, pfad);
}

} // namespace

int dbase_gridseitefuellen(ListenGrid &grid)
{
    return dbase_gridseitefuellen(grid, {});
}

int dbase_gridseitefuellen(ListenGrid &grid, const std::function<QString()> &spalte999)
{
    StringGrid &g = grid.zellen();
    const DbaseZustand &z = dbase();
    for (int r = 1; r < g.rowCount(); ++r) {
        // Row 0 is not filled, so row 1 shows the first hit: with ersterTreffer 20, row 3 shows
        // hit 22.
        const int treffer = z.ersterTreffer + r - 1;
        // Rows past the last hit are emptied and get -1 in column 0, where the others hold their
        // hit index.
        if (treffer >= z.trefferanzahl) {
            g.setCell(0, r, QStringLiteral("-1"));
            for (int c = 1; c < g.colCount(); ++c) {
                g.setCell(c, r, QString());
                grid.bildSetzen(c, r, QString());
            }
            continue;
        }
        const int satz = dbase_trefferdatensatz(treffer);
        g.setCell(0, r, QString::number(treffer));
        dbase_read(static_cast<quint32>(satz));
        for (int c = 1; c < g.colCount(); ++c) {
            const int code = grid.spaltenCode(c);
            if (code >= 10000)
                bildZelle(grid, c, r, code);
            else if (code != 999)
                g.setCell(c, r, dbase_verknuepfungholen(c, grid));
            else if (spalte999)
                g.setCell(c, r, spalte999());
        }
    }
    return 0;
}

ScrollbarWerte dbase_scrollbarwerte(const StringGrid &grid)
{
    const DbaseZustand &z = dbase();
    ScrollbarWerte w;
    // The last hit's index: 10 hits give 0 to 9, none or one gives 0.
    w.maximum = z.trefferanzahl < 2 ? 0 : z.trefferanzahl - 1;
    // One less than the hit rows, so a page step keeps one row in view: 12 rows show 11 hits and
    // step by 10.
    w.grosserSchritt = grid.rowCount() - 2;
    w.position = z.ersterTreffer;
    return w;
}

QString dbase_verknuepfungholen(int spalte, ListenGrid &grid)
{
    return dbase_verknuepfungholenCode(grid.spaltenCode(spalte));
}

QString dbase_verknuepfungholenCode(int code)
{
    return dbase_verknuepfungholenCode(code, {});
}

QString dbase_verknuepfungholenCode(int code, const std::function<QString()> &spalte999)
{
    if (code == 999)
        return spalte999 ? spalte999() : QString();
    if (code < 0)
        return QString();
    if (code <= 998)
        return dbase_feldtext(code);
    QFile datei(Pfade::finden(QString::number(code) + QStringLiteral(".vkn")));
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    // The values have no names in the file, so they must be read in exactly this order; the
    // description is read only to get past it.
    TextLaden(datei); // description
    const qint32 art = IntLaden(datei);
    const QString tabelle1 = TextLaden(datei);
    const qint32 ergebnis1 = IntLaden(datei);
    const qint32 schluessel1 = IntLaden(datei);
    const qint32 satzFeld = IntLaden(datei);
    const QString tabelle2 = TextLaden(datei);
    const qint32 ergebnis2 = IntLaden(datei);
    const qint32 schluessel2 = IntLaden(datei);
    datei.close();
    // The record's field is the key into the first table. Unless art is 1, the text found there is
    // in turn the key into the second table.
    const QString erstes = VerknuepfungAufloesen(tabelle1, ergebnis1, schluessel1, dbase_feldtext(satzFeld));
    if (art == 1)
        return erstes;
    return VerknuepfungAufloesen(tabelle2, ergebnis2, schluessel2, erstes);
}

// Searches from record 0 and takes the first match; an empty value, a table that does not open or
// no match gives an empty text.
QString VerknuepfungAufloesen(const QString &tabelle, int ergebnisFeld, int schluesselFeld, const QString &wert)
{
    if (wert.isEmpty())
        return QString();
    QString ergebnis;
    if (dbase2_open(tabelle) != 1)
        return ergebnis;
    QString puffer;
    TextNachPuffer(puffer, wert);
    const quint32 anzahl = dbase().inst2.anzahl;
    for (quint32 r = 0; r < anzahl; ++r) {
        // Unreadable records (-1) are passed over just like those that do not match (-2).
        if (dbase2_satzpruefen(schluesselFeld, QLatin1Char('='), puffer, r) == 1) {
            ergebnis = dbase2_feldtext(ergebnisFeld);
            break;
        }
        // Lets the program handle events during a long search; without an application object this
        // step is left out.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    dbase2_close();
    return ergebnis;
}

int dbase2_satzpruefen(int feld, QChar op, QString &wert, quint32 satz)
{
    DbaseInstanz &t = dbase().inst2;
    if (!t.istOffen() || t.satz.isEmpty())
        return -1;
    // Read as stored (no range or deletion check), but compare the plain bytes.
    if (t.readOhnePruefung(satz) != 1)
        return -1;
    return DbaseOperatorHaelt(op, dbase2_vergleich(feld, wert)) ? 1 : -2;
}

int dbase2_vergleich(int feld, QString &wert)
{
    DbaseInstanz &t = dbase().inst2;
    // The mode belongs to the shared instance, so it is put back after the comparison.
    const int modus = t.codepageModus;
    t.codepageModus = 0;
    const int v = DbaseVergleichen(t, feld, wert, 1);
    t.codepageModus = modus;
    return v;
}
