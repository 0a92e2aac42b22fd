// The stage table file "Regeneriertabelle.csv": what the writer writes, what the reader takes
// and what it refuses before a grid is touched.
#include "common/regeneriertabelle.h"
#include "platform/codepage.h"
#include "platform/stringgrid.h"
#include "tests/fuzz/regeneriertabelle_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A full grid with the cells that are hard to store as CSV: a comma, quotation marks, a line break
// and an umlaut. Row 0 holds the headings and column 0 the stage numbers 1 to 20; cells not set
// stay empty and must come back empty.
MemoryGrid beispiel()
{
    MemoryGrid g(Regeneriertabelle::kSpalten, Regeneriertabelle::kZeilen, 1, 1);
    // setCell() takes the column first and the row second; these headings go to row 0, and "Ua,Ug2
    // [V]" already needs quoting.
    const QStringList kopf = {"Stufe", "Bezeichnung Stufe", "Zeit [s]", "Uh [%]", "Uh [V]", "Ua,Ug2 [V]",
                              "Ug1 [V]", "Gitter*", "wenn Ia>", "dann", "...", "max Ig"};
    for (int c = 0; c < kopf.size(); ++c)
        g.setCell(c, 0, kopf[c]);
    for (int s = 1; s <= 20; ++s)
        g.setCell(0, s, QString::number(s));
    g.setCell(1, 1, QStringLiteral("Überheizen \"stark\""));
    g.setCell(2, 1, QStringLiteral("60"));
    g.setCell(4, 1, QStringLiteral("5,04"));
    g.setCell(1, 2, QStringLiteral("zwei\r\nZeilen"));
    g.setCell(9, 2, QStringLiteral("next step"));
    return g;
}

// Feeds bytes to the reader without a file. The array is taken by value because QBuffer needs one
// it may modify.
Regeneriertabelle::Inhalt lesen(QByteArray bytes)
{
    QBuffer d(&bytes);
    d.open(QIODevice::ReadOnly);
    return Regeneriertabelle::lesen(d);
}

} // namespace

TEST(Regeneriertabelle, SchreibtEinundzwanzigZeilenUndLiestJedeZelleZurueck)
{
    const MemoryGrid g = beispiel();
    const QByteArray text = Regeneriertabelle::text(g);
    // Only the heading with a comma is quoted here; the others stand bare.
    EXPECT_TRUE(text.startsWith("Stufe,Bezeichnung Stufe,Zeit [s],Uh [%],Uh [V],\"Ua,Ug2 [V]\",Ug1 [V],"));
    EXPECT_TRUE(text.contains(",\"5,04\","));
    // Quotation marks inside a cell are doubled and the cell is enclosed in a further pair; the
    // text is converted to the ANSI code page before it is searched for.
    EXPECT_TRUE(text.contains(CodePage::nachAnsi(QStringLiteral("\"Überheizen \"\"stark\"\"\""))));
    EXPECT_TRUE(text.endsWith("\r\n"));
    // The line break inside a cell is quoted, so the lines of the file are 21 rows + 1.
    EXPECT_EQ(text.count("\r\n"), 22);

    const Regeneriertabelle::Inhalt i = lesen(text);
    ASSERT_TRUE(i.ok) << i.fehler.toStdString();
    EXPECT_TRUE(i.hinweis.isEmpty());
    MemoryGrid h(12, 21, 1, 1);
    Regeneriertabelle::inGrid(i, h);
    // All 12 x 21 = 252 cells are compared, the empty ones included.
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(h.cell(c, r), g.cell(c, r)) << r << "," << c;
}

TEST(Regeneriertabelle, SpeichernErsetztDieDateiGanz)
{
    TestHilfen::TempOrdner ordner;
    const QString pfad = Regeneriertabelle::pfad(ordner.pfad());
    ASSERT_TRUE(Regeneriertabelle::speichern(pfad, beispiel()));
    const Regeneriertabelle::Inhalt i = Regeneriertabelle::laden(pfad);
    ASSERT_TRUE(i.ok);
    // zellen is indexed by row and then column, the reverse of setCell(4, 1, ...) in beispiel().
    EXPECT_EQ(i.zellen[1][4], QStringLiteral("5,04"));
    // A full disk keeps the old file.
    MemoryGrid leer(12, 21, 1, 1);
    {
        // Limits the size of written files to 10 bytes until the block ends. The line ends of 21
        // rows alone take 42, so even the empty grid cannot be written.
        TestHilfen::DateigroessenGrenze grenze(10);
        QString fehler;
        EXPECT_FALSE(Regeneriertabelle::speichern(pfad, leer, &fehler));
        EXPECT_FALSE(fehler.isEmpty());
    }
    EXPECT_EQ(Regeneriertabelle::laden(pfad).zellen, i.zellen);
    // No file: nothing, and no error.
    const Regeneriertabelle::Inhalt fehlt = Regeneriertabelle::laden(ordner.datei(QStringLiteral("nichts.csv")));
    // A missing file is told from a damaged one by the empty error text; ok is false in both
    // cases.
    EXPECT_FALSE(fehlt.ok);
    EXPECT_TRUE(fehlt.fehler.isEmpty());
}

TEST(Regeneriertabelle, WeitereZeilenUndZellenWerdenMitEinerZeileUebergangen)
{
    // 25 rows of 14 cells are 4 rows and 2 columns too many. The surplus is dropped with one
    // single-line note and the reading still succeeds, so the last cell kept is [20][11], the
    // twelfth letter "l".
    QByteArray text;
    for (int r = 0; r < 25; ++r)
        text += "a,b,c,d,e,f,g,h,i,j,k,l,m,n\r\n";
    const Regeneriertabelle::Inhalt i = lesen(text);
    ASSERT_TRUE(i.ok);
    EXPECT_EQ(i.zellen.size(), 21);
    EXPECT_EQ(i.zellen[20][11], QStringLiteral("l"));
    EXPECT_FALSE(i.hinweis.isEmpty());
    EXPECT_FALSE(i.hinweis.contains(QLatin1Char('\n')));
}

TEST(Regeneriertabelle, BeschaedigteDateiWirdAbgewiesen)
{
    struct Fall {
        const char *name;
        QByteArray bytes;
    };
    // The open quotation mark runs to the end of the input, and the long line has 65537
    // characters, one more than 64 KB.
    const QList<Fall> faelle = {
        {"offenes Anführungszeichen", QByteArray("1,\"offen\r\n2,b\r\n")},
        {"Zeile über 64 KB", QByteArray("1,a\r\n") + QByteArray(64 * 1024 + 1, 'x') + "\r\n"},
    };
    for (const Fall &f : faelle) {
        const Regeneriertabelle::Inhalt i = lesen(f.bytes);
        EXPECT_FALSE(i.ok) << f.name;
        EXPECT_TRUE(i.fehler.startsWith(QStringLiteral("Regeneriertabelle.csv: "))) << f.name;
        // No rows are handed out on an error, so a half-read table cannot reach a grid.
        EXPECT_TRUE(i.zellen.isEmpty()) << f.name;
    }
}

// A bounded fuzz run through the input routine of the libFuzzer target.
TEST(Regeneriertabelle, BegrenzterFuzzlauf)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_regeneriertabelle"));
    ASSERT_EQ(saaten.size(), 2);
    // The fixed seed repeats the same inputs in every run, so a failure can be reproduced.
    QRandomGenerator zufall(3838);
    const char zeichen[] = {',', '"', '\r', '\n', 'x', '\0', '\x80', ';'};
    for (int n = 0; n < 1500; ++n) {
        QByteArray b = saaten[n % 2];
        // Overwrites 1 to 6 bytes, choosing evenly between a character from the list above and an
        // arbitrary byte. The seeds must not be empty, since a position is drawn from their size.
        for (int k = 1 + zufall.bounded(6); k > 0; --k)
            b[zufall.bounded(b.size())] = zufall.bounded(2) ? zeichen[zufall.bounded(8)] : static_cast<char>(zufall.bounded(256));
        // Every seventh input is also cut to between 0 and size - 1 bytes, which includes empty
        // input.
        if (n % 7 == 0)
            b.truncate(zufall.bounded(b.size()));
        RegeneriertabelleFuzzEingabe(b.constData(), size_t(b.size()));
    }
    SUCCEED();
}
