/*
 * Loads, saves and marks the table of carton sizes and prints the chosen picture at the size of
 * the marked carton. Row 0 is the header, and column 0 holds "J" for the marked row and "N" for
 * the others. KartonDrucken() joins the parts: it takes the picture from kartonbild(), finds the
 * marked row, works out the print size and draws one document.
 */
#include "database/kartongroessen.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/drucker.h"
#include "platform/druckerwaechter.h"
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tester/etiketten/etikettdatei.h"

#include <QFile>

#include <cmath>

QString KartonTabellenDatei()
{
    return bibliothek().globaleDatenOrdner + QStringLiteral("ValdrixDBKartonGroesse.csv");
}

bool KartonTabelleLesen(const QByteArray &daten, StringGrid &grid)
{
    // Counting line breaks gives an upper estimate of the rows before anything is parsed, so
    // oversized data is refused early.
    if (daten.count('\n') + 1 > kKartonZeilenGrenze)
        return false;
    // Parsed into a separate grid, so a refused table leaves the caller's grid untouched.
    MemoryGrid neu(kKartonSpalten, kKartonZeilen, 0, 1);
    GridCsv::fuellen(daten, neu);
    if (neu.colCount() > 64)
        return false;
    // The grid never shrinks below its design: header and ten rows, five columns.
    grid.setColCount(std::max(grid.colCount(), neu.colCount()));
    grid.setRowCount(std::max({grid.rowCount(), neu.rowCount(), kKartonZeilen}));
    for (int z = 0; z < neu.rowCount(); ++z)
        for (int c = 0; c < neu.colCount(); ++c)
            grid.setCell(c, z, neu.cell(c, z));
    return true;
}

bool KartonTabelleLaden(const QString &pfad, StringGrid &grid, QString *fehler)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    if (datei.size() > 1024 * 1024) {
        if (fehler)
            *fehler = QStringLiteral("file too large");
        return false;
    }
    if (!KartonTabelleLesen(datei.readAll(), grid)) {
        if (fehler)
            *fehler = QStringLiteral("no carton table");
        return false;
    }
    return true;
}

bool KartonTabelleSpeichern(const QString &pfad, const StringGrid &grid, QString *fehler)
{
    return GridCsv::speichern(pfad, grid, QLatin1Char(','), fehler);
}

// Marks at most one row; a zeile outside the data rows, such as 0 or -1, sets them all to "N".
void KartonAnkreuzen(StringGrid &grid, int zeile)
{
    for (int z = 1; z < grid.rowCount(); ++z)
        grid.setCell(0, z, z == zeile ? QStringLiteral("J") : QStringLiteral("N"));
}

// The first "J" from the top wins; -1 means that no row is marked.
int KartonGewaehlteZeile(const StringGrid &grid)
{
    for (int z = 1; z < grid.rowCount(); ++z)
        if (grid.cell(0, z) == QLatin1String("J"))
            return z;
    return -1;
}

// Columns 2 and 3 have different factors: a length of 100 and a depth of 40 give about 218 by 220.
QSize KartonDruckgroesse(const StringGrid &grid, int zeile)
{
    const double laenge = EtikettMass(grid.cell(2, zeile));
    const double tiefe = EtikettMass(grid.cell(3, zeile));
    return QSize(GanzzahlBegrenzt(laenge * 2.18), GanzzahlBegrenzt(tiefe * 5.5));
}

Kartonbild &kartonbild()
{
    static Kartonbild k;
    return k;
}

void kartonbildZuruecksetzen()
{
    kartonbild() = Kartonbild{};
}

// Returns 0 when printed, 1 without a picture, 2 without a marked row, and 3 when the printer is
// busy or the document cannot be started or finished.
int KartonDrucken(Drucker &drucker, const StringGrid &grid)
{
    if (kartonbild().datei.isEmpty())
        return 1;
    const int zeile = KartonGewaehlteZeile(grid);
    if (zeile < 0)
        return 2;
    const QSize groesse = KartonDruckgroesse(grid, zeile);
    DruckerEinstellungWaechter einstellung(drucker);
    Drucker *vorher = &druckerKomponente();
    // The drawing calls take no printer argument, so the shared printer is switched for them and
    // put back before returning. An early return in between would leave the wrong one set.
    druckerKomponenteSetzen(&drucker);
    DruckRaender(5, 5, 5, 5);
    int ergebnis = 3;
    if (!drucker.printing() && drucker.beginDoc()) {
        DruckDokumentWaechter dokument(drucker);
        lbild(0, 0, groesse.width(), groesse.height(), kartonbild().datei);
        if (dokument.beenden())
            ergebnis = 0;
    }
    druckerKomponenteSetzen(vorher);
    return ergebnis;
}
