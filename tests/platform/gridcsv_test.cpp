/*
 * Checks how a string grid is turned into CSV bytes and back, with cells held as Unicode and files
 * in a single-byte ANSI encoding. The stream functions GridCsvLesen and GridCsvSchreiben are
 * driven through small helpers that put a memory buffer in place of a file, with options for
 * delimiter, first cell and size limits. Damaged or oversized input must yield the readable rows
 * plus messages, and a seeded fuzz loop feeds mutated lists to the same reader. The later tests
 * cover the functions in GridCsv, which handle a whole list including its heading row, detect the
 * delimiter and save to disk all or nothing.
 */
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

GridCsvErgebnis lesen(StringGrid &g, const QByteArray &bytes, const GridCsvOptionen &o = {})
{
    // QBuffer works on a pointer to a mutable array, so the const input is copied. The copy is
    // declared before the buffer and therefore outlives it.
    QByteArray b = bytes;
    QBuffer d(&b);
    d.open(QIODevice::ReadOnly);
    return GridCsvLesen(g, d, o);
}

QByteArray schreiben(const StringGrid &g, const GridCsvOptionen &o = {})
{
    QByteArray b;
    QBuffer d(&b);
    d.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(GridCsvSchreiben(g, d, o));
    return b;
}

// Starts at column 0, so fixed columns are part of the compared row too.
QStringList zeile(const StringGrid &g, int r)
{
    QStringList l;
    for (int c = 0; c < g.colCount(); ++c)
        l << g.cell(c, r);
    return l;
}

} // namespace

TEST(GridCsv, SchreibtAnsiMitCrLfUndAnfuehrungNurWoNoetig)
{
    // The arguments are columns, rows, fixed columns and fixed rows.
    MemoryGrid g(3, 3, 0, 0);
    const QStringList zellen[] = {{"PH", "Philips", ""},
                                  {"K\u00dcR", "Mit, Komma", "Zitat \"x\""},
                                  {"Z", "zwei\r\nZeilen", "\u20ac"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setCell(c, r, zellen[r][c]);
    // Ü becomes the byte DC and the euro sign 80, as in Windows-1252. Only cells holding the
    // delimiter, a quote or a line break are quoted, and inner quotes are doubled.
    const QByteArray erwartet = "PH,Philips,\r\n"
                                "K\xdcR,\"Mit, Komma\",\"Zitat \"\"x\"\"\"\r\n"
                                "Z,\"zwei\r\nZeilen\",\x80\r\n";
    EXPECT_EQ(schreiben(g), erwartet);
    // Read back into a fresh grid: the same cells; read back and written again: the same bytes.
    MemoryGrid h(3, 1, 0, 0);
    const GridCsvErgebnis e = lesen(h, erwartet);
    EXPECT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join('\n').toStdString();
    EXPECT_EQ(e.zeilen, 3);
    ASSERT_EQ(h.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(zeile(h, r), zellen[r]) << r;
    EXPECT_EQ(schreiben(h), erwartet);
    // Another delimiter: the comma needs no quotes then, the semicolon does.
    g.setCell(0, 0, QStringLiteral("a;b"));
    GridCsvOptionen semikolon;
    semikolon.trenner = QLatin1Char(';');
    EXPECT_TRUE(schreiben(g, semikolon).startsWith("\"a;b\";Philips;\r\nK\xdcR;Mit, Komma;"));
}

TEST(GridCsv, FesteZellenUndZeilenanpassung)
{
    // Five rows to begin with, so the read must also shrink the grid: one fixed row plus two lines
    // leaves 3.
    MemoryGrid g(3, 5, 1, 1);
    g.setCell(0, 0, QStringLiteral("Kopf"));
    GridCsvOptionen o;
    o.ersteZeile = 1;
    o.ersteSpalte = 1;
    // LF alone ends a line too; a short row empties the cells it leaves out; no line end at the end.
    const GridCsvErgebnis e = lesen(g, "a,b\nc", o);
    EXPECT_TRUE(e.meldungen.isEmpty());
    EXPECT_EQ(e.schmalste, 1); // the short row's cells in the file
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(zeile(g, 0), (QStringList{"Kopf", "", ""}));
    EXPECT_EQ(zeile(g, 1), (QStringList{"", "a", "b"}));
    EXPECT_EQ(zeile(g, 2), (QStringList{"", "c", ""}));
    EXPECT_EQ(schreiben(g, o), QByteArray("a,b\r\nc,\r\n"));
    // An empty file leaves only the fixed rows.
    lesen(g, QByteArray(), o);
    EXPECT_EQ(g.rowCount(), 1);
    // Growing columns on request, within the bound.
    MemoryGrid w(1, 1, 0, 0);
    GridCsvOptionen breit;
    breit.spaltenAnpassen = true;
    breit.spalten = 4;
    // Six cells meet a bound of 4: cells 5 and 6 are dropped and reported, and the row itself
    // stays.
    const GridCsvErgebnis f = lesen(w, "1,2,3,4,5,6\r\nx\r\n", breit);
    EXPECT_EQ(w.colCount(), 4);
    EXPECT_EQ(zeile(w, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(zeile(w, 1), (QStringList{"x", "", "", ""}));
    EXPECT_EQ(f.schmalste, 1);
    // The comma inside quotes does not separate, so the lines have 2 and 3 cells and the narrowest
    // is 2. An empty file reports 0.
    EXPECT_EQ(lesen(w, "1,2\r\n\"a,b\",c,d\r\n", breit).schmalste, 2);
    EXPECT_EQ(lesen(w, QByteArray(), breit).schmalste, 0);
    ASSERT_EQ(f.meldungen.size(), 1);
    EXPECT_TRUE(f.meldungen[0].startsWith("Zeile 1: mehr als 4 Zellen"));
}

TEST(GridCsv, BeschaedigteZeilenWerdenMitMeldungUebergangen)
{
    struct Fall {
        const char *name;
        QByteArray bytes;
        QList<QStringList> zeilen;
        // Only the beginnings of the messages are compared, but their number must match exactly.
        QStringList meldungsanfaenge;
    };
    GridCsvOptionen o;
    o.zeilenlaenge = 20;
    o.zeilen = 3;
    // A line break inside quotes belongs to its record, so skipping the overlong quoted one
    // resumes at "c", and an open quote swallows everything after it. Surplus rows, like surplus
    // cells in several lines, give one message in total. The last case passes its length of 10
    // because the NUL would otherwise end the array early.
    const Fall faelle[] = {
        {"zu lange Zeile", "a,b\r\n" + QByteArray(40, 'x') + "\r\nc,d\r\n", {{"a", "b", ""}, {"c", "d", ""}}, {"Zeile 2: länger als 20 Bytes"}},
        {"zu lange Zeile in Anführung", "\"" + QByteArray(30, 'y') + "\nz\",q\r\nc\r\n", {{"c", "", ""}}, {"Zeile 1: länger als 20 Bytes"}},
        {"offenes Anführungszeichen", "a\r\n\"offen,b\r\nc\r\n", {{"a", "", ""}}, {"Zeile 2: Anführungszeichen nicht geschlossen"}},
        {"zu viele Zeilen", "1\r\n2\r\n3\r\n4\r\n5\r\n", {{"1", "", ""}, {"2", "", ""}, {"3", "", ""}}, {"Zeile 4: mehr als 3 Zeilen"}},
        {"zu viele Zellen", "a,b,c,d,e\r\nf,g,h,i\r\n", {{"a", "b", "c"}, {"f", "g", "h"}}, {"Zeile 1: mehr als 3 Zellen"}},
        {"Text nach Anführung, NUL", QByteArray("\"a\"b,c\0d\r\n", 10), {{"ab", QString(QChar(0)).prepend("c") + "d", ""}}, {}},
    };
    for (const Fall &f : faelle) {
        MemoryGrid g(3, 1, 0, 0);
        const GridCsvErgebnis e = lesen(g, f.bytes, o);
        ASSERT_EQ(g.rowCount(), f.zeilen.size()) << f.name;
        for (int r = 0; r < f.zeilen.size(); ++r)
            EXPECT_EQ(zeile(g, r), f.zeilen[r]) << f.name << " row " << r;
        ASSERT_EQ(e.meldungen.size(), f.meldungsanfaenge.size()) << f.name << e.meldungen.join('|').toStdString();
        for (int i = 0; i < e.meldungen.size(); ++i)
            EXPECT_TRUE(e.meldungen[i].startsWith(f.meldungsanfaenge[i])) << f.name << e.meldungen[i].toStdString();
    }
}

// A bounded fuzz run in every test run: mutated lists and random bytes through the same
// input routine as the libFuzzer target (tests/fuzz/gridcsv_fuzz.cxx).
#include "tests/fuzz/gridcsv_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <QRandomGenerator>

TEST(GridCsv, BegrenzterFuzzlauf)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_gridcsv"));
    ASSERT_EQ(saaten.size(), 2);
    // A fixed seed repeats the same inputs in every run, so a failure can be reproduced.
    QRandomGenerator zufall(3117);
    const char zeichen[] = {',', ';', '"', '\r', '\n', 'x', '\0', '\x80'};
    for (int n = 0; n < 2000; ++n) {
        QByteArray b = saaten[n % 2];
        // Every tenth input is up to 599 characters drawn from the special ones alone; the others
        // are a seed with one to six bytes overwritten, some then cut short.
        if (n % 10 == 9) {
            b.resize(zufall.bounded(600));
            for (char &c : b)
                c = zeichen[zufall.bounded(8)];
        } else {
            for (int k = 1 + zufall.bounded(6); k > 0; --k)
                b[zufall.bounded(b.size())] = zufall.bounded(2) ? zeichen[zufall.bounded(8)] : static_cast<char>(zufall.bounded(256));
            if (n % 7 == 0)
                b.truncate(zufall.bounded(b.size()));
        }
        GridCsvFuzzEingabe(b.constData(), size_t(b.size()));
    }
    // The loop compares nothing itself; getting here is the pass.
    SUCCEED();
}

// Whole list files.

TEST(GridCsv, ZellenMitTrennerAnfuehrungUndZeilenumbruchKommenUnveraendertZurueck)
{
    MemoryGrid g(3, 3, 0, 1);
    const QString zellen[3][3] = {{"#ID", "tube ", "remarks"},
                                  {"1", "EF80", "Ig? (IaDelta=15,1%)"},
                                  {"2", "Ä\"x\"", "a;b\r\nzweite Zeile"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setCell(c, r, zellen[r][c]);
    // The heading row is written as well, and the delimiter here is the semicolon, so "15,1%"
    // needs no quotes.
    const QByteArray text = GridCsv::text(g);
    EXPECT_EQ(text, QByteArray("#ID;tube ;remarks\r\n1;EF80;Ig? (IaDelta=15,1%)\r\n2;\"\xC4\"\"x\"\"\";\"a;b\r\nzweite Zeile\"\r\n"));
    // Starts as a single cell, so filling it must grow both rows and columns.
    MemoryGrid zurueck(1, 1, 0, 1);
    GridCsv::fuellen(text, zurueck);
    ASSERT_EQ(zurueck.rowCount(), 3);
    ASSERT_EQ(zurueck.colCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(zurueck.cell(c, r), zellen[r][c]) << r << "," << c;
}

TEST(GridCsv, TrennerNachDerKopfzeileUndUngleichLangeZeilen)
{
    // Only the first line decides: the semicolon in the second has no effect. With one of each in
    // the heading the semicolon wins, and it is also the answer when neither occurs.
    EXPECT_EQ(GridCsv::trennerErkennen("a,b,c\r\n1;2\r\n"), QLatin1Char(','));
    EXPECT_EQ(GridCsv::trennerErkennen("a;b,c\r\n"), QLatin1Char(';'));
    EXPECT_EQ(GridCsv::trennerErkennen("abc"), QLatin1Char(';'));
    MemoryGrid g(2, 2, 0, 1);
    // A quote that never closes ends the file: the rows before it stay.
    GridCsv::fuellen("a,b\n1,2,3,4\n5\n\"offen", g);
    ASSERT_EQ(g.rowCount(), 3);
    ASSERT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("4"));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("5"));
    EXPECT_TRUE(g.cell(1, 2).isEmpty());
    MemoryGrid leer(3, 5, 0, 1);
    GridCsv::fuellen(QByteArray(), leer);
    // Empty input leaves one row besides the fixed one, unlike GridCsvLesen above, which kept only
    // the fixed row.
    EXPECT_EQ(leer.rowCount(), 2);
}

TEST(GridCsv, SpeichernGanzOderGarNicht)
{
    TestHilfen::TempOrdner o;
    MemoryGrid g(2, 2, 0, 1);
    g.setCell(0, 0, QStringLiteral("x"));
    ASSERT_TRUE(GridCsv::speichern(o.datei(QStringLiteral("l.csv")), g));
    const QByteArray vorher = o.lesen(QStringLiteral("l.csv"));
    {
        // Saving must fail while this object lives; the block ends it before the file is read
        // again.
        TestHilfen::SchreibSperre sperre(o.pfad());
        // The changed cell makes the new bytes differ from the old, so a write that got through
        // would show in the comparison.
        g.setCell(0, 0, QStringLiteral("y"));
        EXPECT_FALSE(GridCsv::speichern(o.datei(QStringLiteral("l.csv")), g));
    }
    EXPECT_EQ(o.lesen(QStringLiteral("l.csv")), vorher);
    MemoryGrid z(1, 1, 0, 1);
    EXPECT_FALSE(GridCsv::laden(o.datei(QStringLiteral("fehlt.csv")), z));
}
