// The tube record editor's data sheet.
#include "editor_umgebung.h"

#include "common/meldungstexte.h"
#include "platform/drucker.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"

#include <QDateTime>
#include <QGroupBox>
#include <QTabWidget>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Waits for the program to end and returns its standard output. A timeout or a non-zero exit code
// is recorded with EXPECT, so the test fails but runs on with whatever was read.
QString ausfuehren(const QString &programm, const QStringList &args)
{
    QProcess p;
    p.start(programm, args);
    EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(p.exitCode(), 0) << programm.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Datenblatt : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Uhr::datumZeitFesthalten(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
        bibliothek().version = QStringLiteral("10.3.0.0");
        roehrenDb().roehrenbilderVorhanden = true;
        QImage b(60, 200, QImage::Format_RGB32); // more than three times as high as wide
        b.fill(Qt::darkGreen);
        // QImage::save creates no folders, so the picture folder has to exist first.
        QDir().mkpath(ordner.datei("tubepictures"));
        ASSERT_TRUE(b.save(ordner.datei("tubepictures/EF80.jpg"), "JPG"));
        pdf = ordner.datei("blatt.pdf");
        druckerKomponente().setzeZiel(Drucker::Ziel::PdfDatei, pdf);
        druckerKomponente().setzeAufzeichnen(true);
        druckerKomponente().aufzeichnungLeeren();
    }
    void TearDown() override
    {
        // An invalid date-time replaces the fixed one, so that the fixed moment does not carry
        // over into later tests.
        Uhr::datumZeitFesthalten(QDateTime());
        EditorTest::TearDown();
    }
    QString pdf;
};

} // namespace

TEST(DatenblattMasse, FusszeileUndBildbreite)
{
    // Pairs of height and footer row. 271 and 288 are the tested ends of the band that gives 250;
    // their neighbours 270 and 289 give 270.
    const std::pair<int, int> hoehen[] = {{279, 250}, {288, 250}, {271, 250}, {270, 270}, {289, 270}, {296, 270}};
    for (const auto &[h, zeile] : hoehen)
        EXPECT_EQ(DatenblattFusszeile(h), zeile) << h;
    // The expected widths fit 120 divided by the whole-number ratio of height to width once that
    // ratio reaches 3: 180/60 gives 3 and so 40, and the fixture's 200/60 also gives 3 and so 40.
    // 179/60 is still 2 and keeps the full 60, as does the empty picture.
    const std::pair<QSize, int> bilder[] = {{{60, 60}, 60}, {{60, 179}, 60}, {{60, 180}, 40}, {{60, 240}, 30},
                                            {{10, 100}, 12}, {{0, 0}, 60}};
    for (const auto &[groesse, breite] : bilder) {
        QImage b(groesse, QImage::Format_RGB32);
        EXPECT_EQ(DatenblattBildbreite(b), breite) << groesse.width() << "x" << groesse.height();
    }
}

TEST_F(Datenblatt, PdfMitKopfFusszeileUndBarcode)
{
    zeigen(satzVon(QStringLiteral("EF80")), [&] {
        // Cancelled: nothing printed.
        prompter.druckerOk << false;
        QTest::mouseClick(maske->btnPrintDatasheet, Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        prompter.druckerOk << true;
        QTest::mouseClick(maske->btnPrintDatasheet, Qt::LeftButton);
        EXPECT_TRUE(maske->grpNavigation->isVisible());
        EXPECT_EQ(maske->PageControl1->currentWidget(), maske->tabSockel);
        EXPECT_EQ(maske->PageControl2->currentWidget(), maske->tabBemerkungen);
    });
    EXPECT_EQ(druckerKomponente().title, QStringLiteral("Valdrix"));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The recording: the footer on row 270 of an A4 page, the pictures where they belong.
    const auto &a = druckerKomponente().aufzeichnung();
    // -1 matches no expected value, so a missing footer or tube picture fails the checks below.
    // The tube picture is told from the others by its position, given in tenths of a millimetre.
    int fussY = -1, bilder = 0, schmal = -1;
    for (const DruckCanvas::Eintrag &e : a) {
        if (e.art == DruckCanvas::Eintrag::Text && e.text.startsWith(QStringLiteral("erstellt")))
            fussY = e.p1.y();
        if (e.art == DruckCanvas::Eintrag::Bild) {
            ++bilder;
            if (e.rechteck.left() == 0 && e.rechteck.top() == 1200)
                schmal = e.rechteck.width();
        }
    }
    EXPECT_EQ(fussY, 2700);
    EXPECT_EQ(bilder, 5); // three captures, the tube picture, the barcode
    EXPECT_EQ(schmal, 400); // three times as high as wide: 40 mm wide
    // The files of the print stay in the private temporary folder.
    for (const char *n : {"temp.bmp", "temp.jpg", "barcode.bmp"})
        EXPECT_TRUE(QFileInfo::exists(ordner.datei(QStringLiteral("tmp/") + QLatin1String(n)))) << n;
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("temp.bmp")));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // Checked after the recording, so the expectations above count even where the tools are not
    // installed.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    const QString text = ausfuehren(pdftotext, {pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Datenblatt"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("07.03.2024 14:05:09"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Meldungstext(551))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("V10.3.0.0"))) << text.toStdString();
    // With -gray and -singlefile pdftoppm writes seite.pgm without a page number, the name zbarimg
    // reads below.
    ausfuehren(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf,
                          ordner.datei("seite")});
    // -Sdisable switches off the symbologies before Code 93 is enabled, so the order of the two
    // options matters.
    const QString code = ausfuehren(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                              QStringLiteral("-Scode93.enable"), ordner.datei("seite.pgm")});
    EXPECT_EQ(code.trimmed(), QStringLiteral("EF80"));
}

TEST_F(Datenblatt, BeschaeftigterDruckerDrucktNichts)
{
    Drucker &d = druckerKomponente();
    // The open document is what makes the printer busy. The recording is emptied after it, so an
    // entry found later can come from the click alone; the dialog is confirmed, so a cancel cannot
    // explain an empty recording.
    ASSERT_TRUE(d.beginDoc());
    d.aufzeichnungLeeren();
    zeigen(satzVon(QStringLiteral("EF80")), [&] {
        prompter.druckerOk << true;
        QTest::mouseClick(maske->btnPrintDatasheet, Qt::LeftButton);
        EXPECT_TRUE(maske->grpNavigation->isVisible());
    });
    EXPECT_TRUE(d.aufzeichnung().isEmpty());
    d.endDoc();
}
