/*
 * Prints two kinds of list through one print grid: the records of the hit list, and a summary of
 * types with their counts. Both set up the printer, lay out the columns, apply the same settings
 * and begin the document. They then clear the grid, fill it with the next rows and print it,
 * starting a new page while rows remain. The printer component and the print state are shared
 * across the program, and so is the grid when the print window exists. The hit list is read record
 * by record through the shared database engine.
 */
#include "tester/database/indexdruck.h"
#include "tester/database/programmanbindung.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/dbase_seiten.h"
#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"

// Columns gained here get a stored width of 0, not the 64 that colWidth gives for a column without
// an entry, so the widths have to be set after the column count.
void IndexDruckGrid::setColCount(int n)
{
    MemoryGrid::setColCount(n);
    m_breiten.resize(std::max(0, n));
}

void IndexDruckGrid::setColWidth(int col, int breite)
{
    if (col < 0)
        return;
    if (m_breiten.size() <= col)
        m_breiten.resize(col + 1);
    m_breiten[col] = breite;
}

void IndexDruckGrid::datenLeeren()
{
    // Starting at fixedRows keeps the headings, which are written once before the first page and
    // reused on the later ones.
    for (int c = 0; c < colCount(); ++c)
        for (int r = fixedRows(); r < rowCount(); ++r)
            setCell(c, r, QString());
}

namespace {

// The print window's grid, or the caller's own when there is no window.
IndexDruckGrid &druckGrid(IndexDruckGrid &eigenes)
{
    IndexDruckGrid *g = roehrenDb().indexDruckGrid;
    return g ? *g : eigenes;
}

// The settings both prints set before printing and leave so.
void druckEinstellungen()
{
    DruckZustand &z = druckZustand();
    for (int i = 0; i < 20; ++i) {
        // The list is lengthened where it is shorter than 20 entries; entries beyond the twentieth
        // keep their codes.
        if (z.spaltenCodes.size() <= i)
            z.spaltenCodes.append(QLatin1Char('a'));
        else
            z.spaltenCodes[i] = QLatin1Char('a');
    }
    Drucker &d = druckerKomponente();
    d.orientation = Drucker::Ausrichtung::Hochformat;
    DruckRaender(15, 10, 10, 0);
    z.horizontalLinienIntervall = 1;
    z.schriftFaktor = 6.0;
}

// Begins the document unless the component is busy; false after telling the operator
// that nothing was printed.
bool dokumentBeginnen()
{
    Drucker &d = druckerKomponente();
    // beginDoc is not reached while the component is printing, so the document in progress is left
    // alone.
    if (d.printing() || !d.beginDoc()) {
        Prompt::zeigen(Meldungstext(948));
        return false;
    }
    return true;
}

} // namespace

bool LetterPapier()
{
    Drucker &d = druckerKomponente();
    // The margins are added back to get the full paper height, and the sum in tenths of a
    // millimetre is divided down to whole ones: Letter with 2794 gives 279 and passes, A4 with
    // 2970 gives 297 and does not.
    const int h = (d.printableHeight() + d.marginTop + d.marginBottom) / 10;
    return h > 270 && h <= 288;
}

void ListenSeitenkopf(const QString &titel, const QString &seitenText, int seite)
{
    DruckInitialisieren();
    DruckSchriftart(QStringLiteral("ARIAL"));
    DruckSchriftgroesse(12);
    DruckSteuercode(QStringLiteral("13"));
    DruckText(titel);
    DruckSteuercode(QStringLiteral("14"));
    DruckZeileAusgeben();
    DruckSchriftgroesse(10);
    druckZustand().ausrichtung = 2;
    // DatumHeute has to run just before PufferNachText, which picks the date text up from the
    // shared buffer.
    DatumHeute();
    DruckText(PufferNachText() + seitenText + QString::number(seite));
    DruckNeueZeile();
    // The alignment is lasting print state, so it is set back before anything else is printed.
    druckZustand().ausrichtung = 1;
    DruckNeueZeile();
}

int IndexListeDrucken(ListenGrid &ergebnis, const QString &titel)
{
    IndexDruckGrid eigenes;
    IndexDruckGrid &g = druckGrid(eigenes);
    Drucker &d = druckerKomponente();
    g.setRowCount(60);
    if (!d.einrichten())
        return -1;
    const StringGrid &quelle = ergebnis.zellen();
    // Column 0 of the source is not printed, so source column c becomes print column c - 1. At
    // least one print column is kept even when the source has no more to give.
    const int spalten = std::max(1, quelle.colCount() - 1);
    g.setColCount(spalten);
    QVector<int> codes(spalten, 999);
    int gesamt = 0;
    for (int c = 1; c < quelle.colCount(); ++c) {
        codes[c - 1] = ergebnis.spaltenCode(c);
        g.setCell(c - 1, 0, quelle.cell(c, 0));
        g.setColWidth(c - 1, quelle.colWidth(c));
        gesamt += quelle.colWidth(c);
    }
    druckEinstellungen();
    if (!dokumentBeginnen())
        return 0;
    if (LetterPapier())
        g.setRowCount(56);
    // One row is the heading: 60 rows take 59 records a page and the 56 rows for Letter take 55.
    // On the larger page, 130 hits are split into 59, 59 and 12.
    const int proSeite = g.rowCount() - 1;
    const int treffer = dbase().trefferanzahl;
    int naechster = 0;
    int seite = 1;
    for (;;) {
        // Without this, a short last page would still show rows of the page before.
        g.datenLeeren();
        for (int r = 1; r <= proSeite && naechster < treffer; ++r, ++naechster) {
            dbase_read(static_cast<quint32>(dbase_trefferdatensatz(naechster)));
            for (int c = 0; c < spalten; ++c)
                g.setCell(c, r, dbase_verknuepfungholenCode(codes[c], programmAnbindung().spalte999));
        }
        ListenSeitenkopf(titel, QStringLiteral(", Seite: "), seite);
        // The summed pixel widths are scaled by 185 / 928, so 928 pixels give 185 and 464 give 92.
        // Multiplying first matters, since 185 / 928 alone is 0 in whole numbers.
        GridDrucken(0, 15, gesamt * 185 / 928, g);
        // Testing after the print gives an empty hit list one page with its headings, and adds no
        // blank page after a last page that is exactly full.
        if (naechster >= treffer)
            break;
        d.newPage();
        ++seite;
    }
    d.endDoc();
    return 1;
}

int ZusammenstellungDrucken(const Zusammenstellung &s)
{
    IndexDruckGrid eigenes;
    IndexDruckGrid &g = druckGrid(eigenes);
    Drucker &d = druckerKomponente();
    // The grid may belong to the print window, so its row count is remembered here and put back on
    // each way out, cancelled set-up included.
    const int altZeilen = g.rowCount();
    g.setRowCount(60);
    int ergebnis = -1;
    if (d.einrichten()) {
        g.setColCount(2);
        g.setCell(0, 0, QString::fromUtf8("Röhrentype"));
        g.setColWidth(0, 150);
        g.setCell(1, 0, QStringLiteral("Anz."));
        g.setColWidth(1, 55);
        druckEinstellungen();
        ergebnis = 0;
        if (dokumentBeginnen()) {
            if (LetterPapier())
                g.setRowCount(57);
            const int proBlock = g.rowCount() - 1;
            const int zeilen = static_cast<int>(s.zeilen.size());
            int naechste = 0;
            int seite = 1;
            for (;;) {
                ListenSeitenkopf(Meldungstext(558), Meldungstext(559), seite);
                if (seite == 1) {
                    DruckText(Meldungstext(560) + QString::number(zeilen) + Meldungstext(561)
                              + QString::number(s.gesamt));
                    DruckNeueZeile();
                }
                // The blocks start at 0, 42, 84 and 126 and are 40 wide, which leaves a gap of 2
                // between them. With 59 rows a block a page holds 236 types, with 56 on Letter
                // 224.
                for (int block = 0; block < 4 && naechste < zeilen; ++block) {
                    g.datenLeeren();
                    for (int r = 1; r <= proBlock && naechste < zeilen; ++r, ++naechste) {
                        g.setCell(0, r, s.zeilen.at(naechste).first);
                        g.setCell(1, r, QString::number(s.zeilen.at(naechste).second));
                    }
                    GridDrucken(block * 42, 15, 40, g);
                }
                // With no type rows no block is printed, but the page with its head and the totals
                // line still comes out.
                if (naechste >= zeilen)
                    break;
                d.newPage();
                ++seite;
            }
            d.endDoc();
            ergebnis = 1;
        }
    }
    g.setRowCount(altZeilen);
    return ergebnis;
}
