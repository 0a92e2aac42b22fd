// The list kept as its file's bytes (the list of measured tubes): it reads every file the
// grid CSV reader reads to the same cells, holds exactly the bytes the grid writer writes,
// takes a file in the written form without copying it, and says when a file was cut.
#include "platform/csvliste.h"
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tests/fuzz/csvliste_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <gtest/gtest.h>

namespace {

// What the list window held before: the grid reader's cells, cut or filled to the columns.
MemoryGrid gridGelesen(const QByteArray &bytes, int spalten)
{
    MemoryGrid g(spalten, 2, 0, 1);
    GridCsv::fuellen(bytes, g);
    g.setColCount(spalten);
    return g;
}

} // namespace

TEST(CsvListe, LiestWieDerGridLeserUndHaeltDieBytesDesGridSchreibers)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool beschaedigt;
    } faelle[] = {
        {"written form", "#ID;tube ;x\r\n1;EF80;12,5\r\n2;ECC83;\r\n", false},
        {"quoted cells", "#ID;tube ;x\r\n1;\"a;\"\"b\"\"\r\nzweite; \";y\r\n2;\"\";\r\n", false},
        {"needless quotes", "#ID;tube ;x\r\n\"1\";EF80;z\r\n", false},
        {"comma list", "#ID,tube ,x\r\n1,\"a;b\",z\r\n", false},
        {"LF alone", "#ID;tube ;x\n1;EF80;z\n", false},
        {"short and long rows", "#ID;tube ;x\r\n1\r\n2;a;b;c;d\r\n;;\r\n\r\n", false},
        {"CR inside a row", "#ID;tube ;x\r\n1;a\rb;c\r\n", false},
        {"Windows-1252 bytes", "#ID;tube ;\xb5\r\n1;\x80\xdf;\xe4\r\n", false},
        {"empty", "", false},
        {"cut in a row", "#ID;tube ;x\r\n1;EF80;12,5\r\n2;EC", true},
        {"cut after the CR", "#ID;tube ;x\r\n1;EF80;12,5\r", true},
        {"cut in a quoted cell", "#ID;tube ;x\r\n1;EF80;\"Bemer\r\nkung", true},
    };
    for (const auto &f : faelle) {
        CsvListe::Lesen lesen;
        const CsvListe l = CsvListe::ausBytes(f.bytes, 3, 0, 1, &lesen);
        const MemoryGrid g = gridGelesen(f.bytes, 3);
        EXPECT_EQ(lesen.beschaedigt, f.beschaedigt) << f.name;
        EXPECT_EQ(lesen.grund.isEmpty(), !f.beschaedigt) << f.name;
        ASSERT_EQ(l.rowCount(), g.rowCount()) << f.name;
        ASSERT_EQ(l.colCount(), 3) << f.name;
        for (int r = 0; r < g.rowCount(); ++r) {
            QStringList erwartet;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(l.cell(c, r), g.cell(c, r)) << f.name << " " << r << "," << c;
                erwartet << g.cell(c, r);
            }
            EXPECT_EQ(l.zeile(r), erwartet) << f.name << " " << r;
        }
        EXPECT_EQ(l.bytes().toByteArray(), GridCsv::text(g)) << f.name;
    }
}

TEST(CsvListe, DateiImGeschriebenenFormWirdNichtKopiertUndZeilenAendernNurSichSelbst)
{
    QByteArray datei = "#ID;tube ;x\r\n";
    for (int i = 0; i < 1000; ++i)
        datei += QByteArray::number(i) + ";EF80;" + QByteArray::number(i % 7) + "\r\n";
    const QByteArray kopie(datei.constData(), datei.size());
    CsvListe::Lesen lesen;
    CsvListe l = CsvListe::ausBytes(datei, 3, 0, 1, &lesen);
    EXPECT_FALSE(lesen.beschaedigt);
    EXPECT_EQ(l.bytes().data(), datei.constData()); // the file's own bytes, shared
    ASSERT_EQ(l.rowCount(), 1001);

    // The same edits on the list and on a grid in memory give the grid writer's bytes.
    MemoryGrid g = gridGelesen(datei, 3);
    const QString neu[] = {QStringLiteral("1001"), QStringLiteral("ECC83"), QStringLiteral("Ig? (IaDelta=15,1%); \"x\"")};
    l.setRowCount(1002);
    g.setRowCount(1002);
    l.setRowCells(1001, 0, neu, 3);
    g.setRowCells(1001, 0, neu, 3);
    EXPECT_EQ(l.bytesAb(1001).toByteArray(), "1001;ECC83;\"Ig? (IaDelta=15,1%); \"\"x\"\"\"\r\n");
    l.setCell(1, 0, QStringLiteral("Röhre"));
    g.setCell(1, 0, QStringLiteral("Röhre"));
    l.setCell(2, 500, QStringLiteral("zwei\r\nZeilen"));
    g.setCell(2, 500, QStringLiteral("zwei\r\nZeilen"));
    l.setCell(5, 3, QStringLiteral("ausserhalb"));
    EXPECT_EQ(l.bytes().toByteArray(), GridCsv::text(g));
    EXPECT_EQ(l.cell(1, 0), QStringLiteral("Röhre"));
    EXPECT_EQ(l.cell(2, 500), QStringLiteral("zwei\r\nZeilen"));
    EXPECT_EQ(l.cell(0, 501), QStringLiteral("500"));
    // The bytes the list was read from are unchanged by the edits.
    EXPECT_EQ(datei, kopie);

    l.setColCount(4);
    g.setColCount(4);
    l.setRowCount(3);
    g.setRowCount(3);
    EXPECT_EQ(l.bytes().toByteArray(), GridCsv::text(g));
    l.setRowCount(5);
    g.setRowCount(5);
    EXPECT_EQ(l.bytes().toByteArray(), GridCsv::text(g));
}

// A bounded fuzz run in every test run: mutations of the corpus through the same input
// routine as the libFuzzer target (tests/fuzz/csvliste_fuzz.cxx), at several widths.
TEST(CsvListe, BegrenzterFuzzlauf)
{
    int n = 0;
    TestHilfen::korpusMutationen(QStringLiteral("korpus_csvliste"), 73, 3000, [&](const QByteArray &b) {
        const int spalten = 1 + n++ % 4;
        CsvListe::Lesen lesen;
        const CsvListe l = CsvListe::ausBytes(b, spalten, 0, 1, &lesen);
        const MemoryGrid g = gridGelesen(b, spalten);
        ASSERT_EQ(l.rowCount(), g.rowCount()) << b.toHex().toStdString() << " " << spalten;
        CsvListeFuzzEingabe(b.constData(), size_t(b.size()), spalten);
    });
}
