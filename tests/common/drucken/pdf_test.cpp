/*
 * Prints one page into a real PDF file and reads it back with the poppler tools: pdftotext shows
 * that the texts are there, pdftoppm renders the page so that the line can be measured in pixels.
 * The layout functions find their printer through druckerKomponenteSetzen, so the local printer is
 * registered before the first of them and removed after endDoc. Existence and size of the file are
 * checked without the tools; the rest is skipped if one is missing.
 */
#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "platform/drucker.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Returns the standard output, or an empty string if the program does not start or finish in time.
// The exit code is not looked at, so a caller has to judge by the output or by the file produced.
QString ausfuehren(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(TestHilfen::kHaengtMs))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A whole print to a PDF file: texts in the four alignments, a grid, a picture and a line.
TEST(PdfDruck, LayoutInsPdf)
{
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr;
    druckZustandZuruecksetzen();
    Drucker drucker;
    drucker.title = "Valdrix";
    const QString pdf = ordner.datei("druck.pdf");
    drucker.setzeZiel(Drucker::Ziel::PdfDatei, pdf);
    drucker.setzeAufzeichnen(true);
    druckerKomponenteSetzen(&drucker);

    // Set before beginDoc; the left margin of 20 mm and the top one of 10 mm return in the pixel
    // positions at the end.
    DruckRaender(20, 10, 10, 10);
    ASSERT_TRUE(drucker.beginDoc());
    DruckInitialisieren();
    DruckSchriftgroesse(12);
    const QStringList texte = {"Linksbuendig", "Rechtsbuendig", "Zentriert", "Blocksatz"};
    for (int i = 0; i < 4; ++i) {
        druckZustand().ausrichtung = i + 1;
        // Rows at 10, 20, 30 and 40 mm keep clear of the line at 100 mm, the grid and the picture.
        DruckPosition(0, 10 + 10 * i);
        DruckText(texte[i]);
        DruckZeileAusgeben();
    }
    DruckStiftbreite(3);
    DruckMoveTo(0, 100);
    DruckLineTo(150, 100);

    MemoryGrid grid(2, 3, 0, 1);
    grid.setCell(0, 0, "Typ");
    grid.setCell(1, 0, "Ia");
    grid.setCell(0, 1, "EF80");
    grid.setCell(1, 1, "10");
    GridDrucken(0, 110, 120, grid);

    QImage bild(60, 40, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(ordner.datei("bild.bmp"), "BMP"));
    EXPECT_EQ(lbild(0, 150, 60, 0, ordner.datei("bild.bmp")), 1);
    ASSERT_TRUE(drucker.endDoc());
    // The printer is a local object, so the shared pointer is cleared before it goes out of scope.
    druckerKomponenteSetzen(nullptr);

    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(drucker.letztePdfDatei(), pdf);
    EXPECT_GT(QFile(pdf).size(), 1000);

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString text = ausfuehren(pdftotext, {pdf, "-"});
    for (const QString &t : texte + QStringList{"Typ", "EF80"})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();

    // At 254 dpi one pixel is 0.1 mm: the line lies 100 mm below the top margin of 10 mm,
    // from 20 mm to 170 mm across.
    ausfuehren(pdftoppm, {"-r", "254", "-gray", "-singlefile", pdf, ordner.datei("seite")});
    QImage seite(ordner.datei("seite.pgm"));
    ASSERT_FALSE(seite.isNull());
    const auto dunkel = [&](int x, int y) { return qGray(seite.pixel(x, y)) < 128; };
    int zeilen = 0;
    // Scans ten pixels above and below the expected row 1100. The pen is 3 wide, and two to five
    // dark rows leave room for the rounding of the renderer.
    for (int y = 1090; y <= 1110; ++y)
        zeilen += dunkel(1000, y) ? 1 : 0;
    EXPECT_GE(zeilen, 2);
    EXPECT_LE(zeilen, 5);
    EXPECT_TRUE(dunkel(1000, 1100) || dunkel(1000, 1101));
    // The line runs from pixel 200 to 1700, so 250 lies on it and 1750 past its end.
    EXPECT_TRUE(dunkel(250, 1100) || dunkel(250, 1101));
    EXPECT_FALSE(dunkel(1750, 1100));
    druckZustandZuruecksetzen();
}
