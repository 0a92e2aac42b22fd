/*
 * Checks arrows, Code 93 barcodes and the quarter turn of a picture down to single pixels.
 * BarcodeZeichnen called without a painter only measures and supplies the caption, while
 * BarcodeBitmapErzeugen writes barcode.bmp, which the tests load again. For the file tests the
 * fixture makes a temporary folder both the current directory and the private temp folder. The
 * rotation is taken from the shared print state, which is reset around these tests.
 */
#include "common/drucklayout.h"
#include "common/pfeilbarcode.h"
#include "platform/tempordner.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(Pfeil, WiderhakenNachDenGanzzahlregeln)
{
    struct Fall {
        int x1, y1, x2, y2;
        QPoint p1, p2;
    };
    const QList<Fall> faelle = {
        {10, 10, 110, 10, {100, 6}, {100, 13}},  // from about (100.6, 6.6) and (100.6, 13.4)
        {50, 10, 50, 110, {53, 100}, {46, 100}}, // downwards: D = 270, barbs above the tip
        {10, 10, 10, 10, {0, 6}, {0, 13}},       // zero length: as for direction 0
        {110, 10, 10, 10, {19, 13}, {19, 6}},    // to the left: D = 180
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(QString("%1,%2 -> %3,%4").arg(f.x1).arg(f.y1).arg(f.x2).arg(f.y2).toStdString());
        // Length 10 and an opening of 40 degrees, 20 to either side: the barbs lie 10 * cos 20 =
        // 9.4 behind the tip and 3.4 beside it. The results are cut, not rounded, so 100.6 becomes
        // 100 and, downwards, 46.6 becomes 46.
        const auto [p1, p2] = PfeilspitzenPunkte(10, 40, f.x1, f.y1, f.x2, f.y2);
        EXPECT_EQ(p1, f.p1);
        EXPECT_EQ(p2, f.p2);
    }
}

TEST(Pfeil, ZeichnetLinieUndSpitze)
{
    QImage bild(130, 40, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&bild);
        PfeilZeichnen(p, Qt::blue, 1, 10, 40, true, 10, 10, 110, 10);
        PfeilspitzeZeichnen(p, Qt::red, Qt::red, 7, 50, 30);
    }
    EXPECT_EQ(bild.pixelColor(60, 10), QColor(Qt::blue));
    EXPECT_EQ(bild.pixelColor(103, 8), QColor(Qt::blue)); // inside the filled head
    // Seven pixels behind the tip the head reaches about 2.5 to either side, so row 8 is filled
    // and row 3 is not.
    EXPECT_EQ(bild.pixelColor(103, 3), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(45, 30), QColor(Qt::red)); // triangle (50,30) (43,27) (43,33)
    EXPECT_EQ(bild.pixelColor(41, 30), QColor(Qt::white));
}

TEST(Barcode, BreiteUndBeschriftung)
{
    // A marker text, which shows later that a failed call leaves the caption alone.
    QString beschriftung = "unveraendert";
    // Code 93: start, three characters, two check characters and stop of 9 modules each,
    // and the closing bar: 64 modules.
    EXPECT_EQ(BarcodeZeichnen("123", kBarcodeCode93, nullptr, 0, 0, 0, 1, beschriftung), 63);
    EXPECT_EQ(beschriftung, "CODE 93, Text: 123");
    // The result is the last column, one less than the width: 64 * 1 - 1 = 63 and 64 * 2 - 1 =
    // 127.
    EXPECT_EQ(BarcodeZeichnen("123", kBarcodeCode93, nullptr, 0, 0, 0, 2, beschriftung), 127);
    beschriftung = "unveraendert";
    EXPECT_EQ(BarcodeZeichnen("", kBarcodeCode93, nullptr, 0, 0, 0, 1, beschriftung), -1);
    EXPECT_EQ(beschriftung, "unveraendert");
}

// Keeps barcode files out of the real working directory by redirecting both the current directory
// and the private temp folder.
class BarcodeDatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        druckZustandZuruecksetzen();
        vorher = QDir::currentPath();
        QDir::setCurrent(ordner.pfad());
        PrivaterTempOrdnerSetzen(ordner.pfad());
    }
    void TearDown() override
    {
        PrivaterTempOrdnerSetzen({});
        // Leaves the temporary folder before the member ordner is destroyed.
        QDir::setCurrent(vorher);
        druckZustandZuruecksetzen();
    }
    TestHilfen::TempOrdner ordner;
    QString vorher;
};

TEST_F(BarcodeDatei, BildIst80PixelHochMitBalkenAufWeiss)
{
    ASSERT_TRUE(BarcodeBitmapErzeugen("123", kBarcodeCode93));
    QImage bild(ordner.datei("barcode.bmp"), "BMP");
    ASSERT_FALSE(bild.isNull());
    // The measured 63 plus 20 for the white border on both sides.
    EXPECT_EQ(bild.size(), QSize(63 + 20, 80));
    // The bars of one row: the start character "*" of code 93 is 1 1 1 1 4 1 modules
    // (bar, space, ...), drawn from x = 9 on.
    QString zeile;
    for (int x = 0; x < bild.width(); ++x)
        zeile += bild.pixelColor(x, 40) == QColor(Qt::black) ? '#' : '.';
    EXPECT_TRUE(zeile.startsWith(".........#.#.####."));
    // The bars fill rows 10 to 69, with ten white rows above and below.
    EXPECT_EQ(bild.pixelColor(9, 9), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(9, 10), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(9, 69), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(9, 70), QColor(Qt::white));

    // Unencodable: a blank picture 19 pixels wide.
    ASSERT_TRUE(BarcodeBitmapErzeugen("", kBarcodeCode93));
    // Text that cannot be encoded measures -1, and -1 + 20 gives 19.
    EXPECT_EQ(QImage(ordner.datei("barcode.bmp")).size(), QSize(19, 80));
}

TEST_F(BarcodeDatei, GedrehtUndEinDateinameJederSchreibung)
{
    // An existing file that differs only in case must be overwritten under its own name, without a
    // second one beside it.
    ordner.schreiben("Barcode.bmp", "alt");
    druckZustand().barcodeDrehen = 1;
    ASSERT_TRUE(BarcodeBitmapErzeugen("123", kBarcodeCode93));
    EXPECT_FALSE(QFile::exists(ordner.datei("barcode.bmp")));
    const QImage bild(ordner.datei("Barcode.bmp"), "BMP");
    // The upright picture is 83 x 80; the turn swaps the sides.
    EXPECT_EQ(bild.size(), QSize(80, 83));
}

TEST(Bitmap, VierteldrehungGegenDenUhrzeigersinn)
{
    // The red value numbers the pixels row by row, 0 1 2 over 3 4 5. After the turn the rows read
    // 2 5, 1 4 and 0 3.
    QImage bild(3, 2, QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bild.setPixel(x, y, qRgb(n++, 0, 0));
    BitmapDrehen(bild);
    ASSERT_EQ(bild.size(), QSize(2, 3));
    EXPECT_EQ(qRed(bild.pixel(0, 0)), 2); // old top-right
    EXPECT_EQ(qRed(bild.pixel(1, 0)), 5); // old bottom-right
    EXPECT_EQ(qRed(bild.pixel(0, 2)), 0); // old top-left
}

// zbarimg reads the picture back to the same text (skipped where zbar-tools is missing).
TEST_F(BarcodeDatei, ZbarLiestDenTextZurueck)
{
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbar-tools not installed";
    for (const QString text : {"EF80", "ECC83", "#4711"}) {
        ASSERT_TRUE(BarcodeBitmapErzeugen(text, kBarcodeCode93));
        QProcess p;
        // Switches off the other code types first, so that a reading as a different barcode cannot
        // pass.
        p.start(zbar, {"--quiet", "--raw", "-Sdisable", "-Scode93.enable", ordner.datei("barcode.bmp")});
        ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), text);
    }
}
