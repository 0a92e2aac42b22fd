// The graphic label: its file, preview and print, and what it leaves of the printer.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "common/pfeilbarcode.h"
#include "platform/druckerwaechter.h"
#include "platform/gridwidget.h"
#include "platform/stringgrid.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "tester/etiketten/etikettdatei.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

bool dunkel(const QImage &b, int x, int y)
{
    return qGray(b.pixel(x, y)) < 128;
}

} // namespace

class GrafikEtikettTest : public EtikettTest {
protected:
    void SetUp() override
    {
        EtikettTest::SetUp();
        Drucker::setzeTestdrucker({{QStringLiteral("Laser"), ordner.datei(QStringLiteral("laser.pdf"))},
                                   {QStringLiteral("Etiketten"), ordner.datei(QStringLiteral("etikett.pdf"))}});
        // The label printer's choice, portrait.
        XPrint1().setzeDruckerIndex(1);
        XPrint1().orientation = Drucker::Ausrichtung::Hochformat;
        ASSERT_EQ(DruckerauswahlSpeichern(ordner.datei(QStringLiteral("printer_label.dat"))), 1);
        // The protocol printer in force: another printer, landscape, margins.
        XPrint1().setzeDruckerIndex(0);
        XPrint1().orientation = Drucker::Ausrichtung::Querformat;
        XPrint1().marginLeft = 50;
        XPrint1().marginTop = 70;
        roehrenDb().tubestock.satz.bezeichnung = QStringLiteral("EF80");
        roehrenDb().tubestock.satz.id = 17;
        editor = std::make_unique<TfrmValdrix_LabelEditor>();
        stock = std::make_unique<TfrmValdrixDBEttikettDrucken>();
    }
    void TearDown() override
    {
        stock.reset();
        editor.reset();
        XPrint1().setzeDruckerIndex(-1);
        XPrint1().orientation = Drucker::Ausrichtung::Hochformat;
        XPrint1().marginLeft = XPrint1().marginTop = 0;
        EtikettTest::TearDown();
    }
    std::unique_ptr<TfrmValdrix_LabelEditor> editor;
    std::unique_ptr<TfrmValdrixDBEttikettDrucken> stock;
};

// One graphic label of the stock label print to the label printer: the frame with inset 0 on the outermost units, the
// barcode readable, and the protocol printer, its orientation and margins as before.
TEST_F(GrafikEtikettTest, DruckRahmenBarcodeUndDruckerDanach)
{
    struct Fall {
        bool name, id;
        const char *barcode;
    };
    for (const Fall &f : {Fall{true, true, "EF80#17"}, Fall{false, true, "#17"}}) {
        QFile::remove(ordner.datei(QStringLiteral("etikett.pdf")));
        editor->chkRahmen->setChecked(true);
        editor->edtRe->setText(QStringLiteral("0"));
        editor->chkBarcodeProtokoll->setChecked(true);
        editor->chkBarcodeRNameGesucht->setChecked(f.name);
        editor->chkBarcodeID->setChecked(f.id);
        editor->edtBarcodeX->setText(QStringLiteral("3"));
        editor->edtBarcodeY->setText(QStringLiteral("5"));
        const QString lab = ordner.datei(QStringLiteral("rahmen.lab"));
        ASSERT_TRUE(editor->EtikettDateiSpeichern(lab));
        stock->labZPLFile->setText(lab);
        stock->edtEttikettenanzahl->setText(QStringLiteral("1"));
        stock->btnPrintLabelClick();

        ASSERT_TRUE(QFile::exists(ordner.datei(QStringLiteral("etikett.pdf"))));
        EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("laser.pdf"))));
        const QImage b = seite(ordner.datei(QStringLiteral("etikett.pdf")));
        ASSERT_FALSE(b.isNull());
        // Frame: columns 0 and 399, rows 0 and 209 of the page (margins 0 for the label).
        EXPECT_TRUE(dunkel(b, 0, 100));
        EXPECT_TRUE(dunkel(b, 399, 100));
        EXPECT_TRUE(dunkel(b, 200, 0));
        EXPECT_TRUE(dunkel(b, 200, 209));
        EXPECT_FALSE(dunkel(b, 401, 100));
        EXPECT_FALSE(dunkel(b, 200, 212));
        EXPECT_EQ(barcodes(b).trimmed(), QString::fromLatin1(f.barcode));

        EXPECT_EQ(XPrint1().druckerIndex(), 0);
        EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Laser"));
        EXPECT_EQ(XPrint1().orientation, Drucker::Ausrichtung::Querformat);
        EXPECT_EQ(XPrint1().marginLeft, 50);
        EXPECT_EQ(XPrint1().marginTop, 70);
        EXPECT_FALSE(XPrint1().printing());
    }
}

// The guard drops a document left open and sets printer, orientation and margins back.
TEST_F(GrafikEtikettTest, WaechterStelltZurueck)
{
    {
        DruckerEinstellungWaechter w(XPrint1());
        XPrint1().setzeDruckerIndex(1);
        XPrint1().orientation = Drucker::Ausrichtung::Hochformat;
        XPrint1().marginLeft = 0;
        ASSERT_TRUE(XPrint1().beginDoc());
    }
    EXPECT_FALSE(XPrint1().printing());
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("etikett.pdf"))));
    EXPECT_EQ(XPrint1().druckerIndex(), 0);
    EXPECT_EQ(XPrint1().orientation, Drucker::Ausrichtung::Querformat);
    EXPECT_EQ(XPrint1().marginLeft, 50);
}

namespace {

QByteArray textSatz(const QByteArray &t)
{
    QByteArray b("S");
    const qint32 n = t.size();
    b.append(reinterpret_cast<const char *>(&n), 4);
    return b + t;
}

QByteArray intSatz(qint32 v)
{
    QByteArray b("i\x04\x00\x00\x00", 5);
    b.append(reinterpret_cast<const char *>(&v), 4);
    return b;
}

} // namespace

// The label file: fourteen values, texts as typed, the grid block 0, 8, 1, 31 and 240
// texts column by column, check boxes as ints 0/1.
TEST_F(GrafikEtikettTest, LabDateiBytegenau)
{
    editor->edtBreite->setText(QStringLiteral("50"));
    editor->edtHoehe->setText(QStringLiteral("12,5"));
    editor->grdTextfelder->setCell(0, 1, QStringLiteral("VDESIG"));
    editor->grdTextfelder->setCell(3, 1, QStringLiteral("10"));
    editor->grdTextfelder->setCell(5, 2, QStringLiteral("Y"));
    editor->chkBarcodeProtokoll->setChecked(true);
    editor->chkBarcodeRNameGesucht->setChecked(false);
    editor->chkDrehen->setChecked(true);
    editor->edtOffsetX->setText(QStringLiteral("-2"));
    editor->edtHintergrundgrafik->setText(QString::fromUtf8("C:\\Bilder\\Röhre.bmp"));
    const QString datei = ordner.datei(QStringLiteral("a.lab"));
    ASSERT_TRUE(editor->EtikettDateiSpeichern(datei));

    QByteArray soll = textSatz("50") + textSatz("12,5") + intSatz(0) + intSatz(8) + intSatz(1) + intSatz(31);
    for (int c = 0; c < 8; ++c)
        for (int z = 1; z <= 30; ++z) {
            QByteArray t;
            if (c == 0 && z == 1)
                t = "VDESIG";
            else if (c == 3 && z == 1)
                t = "10";
            else if (c == 5 && z == 2)
                t = "Y";
            soll += textSatz(t);
        }
    soll += intSatz(1) + intSatz(0) + intSatz(1) + textSatz("1") + textSatz("10") + intSatz(1) + textSatz("-2") +
            textSatz("0") + intSatz(0) + textSatz("C:\\Bilder\\R\xF6hre.bmp") + textSatz("0");
    EXPECT_EQ(TestHilfen::hex(ordner.lesen(QStringLiteral("a.lab"))), TestHilfen::hex(soll));

    // Read back into a fresh editor; "12,5" is 12 mm for the layout.
    editor.reset();
    editor = std::make_unique<TfrmValdrix_LabelEditor>();
    editor->EtikettDateiLaden(datei);
    EXPECT_EQ(editor->edtHoehe->text(), QStringLiteral("12,5"));
    EXPECT_EQ(EtikettMass(editor->edtHoehe->text()), 12);
    EXPECT_EQ(EtikettMass(QStringLiteral("  -7x")), -7);
    EXPECT_EQ(EtikettMass(QStringLiteral("x7")), 0);
    EXPECT_TRUE(editor->chkDrehen->isChecked());
    EXPECT_FALSE(editor->chkBarcodeRNameGesucht->isChecked());
    EXPECT_EQ(editor->grdTextfelder->cell(0, 1), QStringLiteral("VDESIG"));
    EXPECT_EQ(editor->grdTextfelder->cell(5, 2), QStringLiteral("Y"));
    // A file that does not open changes nothing.
    editor->EtikettDateiLaden(ordner.datei(QStringLiteral("fehlt.lab")));
    EXPECT_EQ(editor->edtBreite->text(), QStringLiteral("50"));
}

// A grid block of 35 rows enlarges the grid; a shorter one leaves the other rows.
TEST_F(GrafikEtikettTest, GridBlockVergroessert)
{
    MemoryGrid gross(8, 35, 0, 1);
    gross.setCell(0, 34, QStringLiteral("unten"));
    EtikettWerte w;
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        EtikettDateiSchreiben(b, w, gross);
    }
    const QString datei = ordner.datei(QStringLiteral("gross.lab"));
    ordner.schreiben(QStringLiteral("gross.lab"), bytes);
    editor->grdTextfelder->setCell(0, 3, QStringLiteral("alt"));
    editor->EtikettDateiLaden(datei);
    EXPECT_EQ(editor->grdTextfelder->rowCount(), 35);
    EXPECT_EQ(editor->grdTextfelder->cell(0, 34), QStringLiteral("unten"));
    EXPECT_EQ(editor->grdTextfelder->cell(0, 3), QString());

    MemoryGrid klein(8, 5, 0, 1);
    bytes.clear();
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        EtikettDateiSchreiben(b, w, klein);
    }
    ordner.schreiben(QStringLiteral("klein.lab"), bytes);
    editor->EtikettDateiLaden(ordner.datei(QStringLiteral("klein.lab")));
    EXPECT_EQ(editor->grdTextfelder->rowCount(), 35);
    EXPECT_EQ(editor->grdTextfelder->cell(0, 34), QStringLiteral("unten"));
}

// The preview: 40 x 21 mm at 96 pixels per inch is 153 x 80 pixels, 100 x 50 mm 384 x 192;
// without the sample barcode pictures no barcode box is drawn (and nothing divides by 0).
TEST_F(GrafikEtikettTest, VorschauGroesseUndFehlendesMuster)
{
    MemoryGrid grid(8, 31, 0, 1);
    EtikettWerte w;
    EXPECT_EQ(EtikettVorschau(w, grid, 96, 1, ordner.pfad()).size(), QSize(153, 80));
    w.breite = QStringLiteral("100");
    w.hoehe = QStringLiteral("50");
    EXPECT_EQ(EtikettVorschau(w, grid, 96, 1, ordner.pfad()).size(), QSize(384, 192));

    w.barcode = true;
    QImage leer = EtikettVorschau(w, grid, 96, 1, ordner.pfad());
    EXPECT_EQ(leer.pixel(50, 60), qRgb(255, 255, 255));
    // An empty sample picture file: still no box.
    ordner.schreiben(QStringLiteral("Barcodex2.bmp"), QByteArray());
    leer = EtikettVorschau(w, grid, 96, 1, ordner.pfad());
    EXPECT_EQ(leer.pixel(50, 60), qRgb(255, 255, 255));
    // With the sample the box stands at (barcode x, barcode y) mm: 1 mm -> 3 px, 10 mm -> 38 px.
    QImage muster(40, 20, QImage::Format_RGB32);
    muster.fill(Qt::black);
    muster.save(ordner.datei(QStringLiteral("Barcodex2.bmp")), "BMP");
    const QImage mit = EtikettVorschau(w, grid, 96, 1, ordner.pfad());
    EXPECT_EQ(mit.pixel(3, 38), qRgb(0, 0, 0));
    EXPECT_EQ(mit.pixel(2, 38), qRgb(255, 255, 255));
    EXPECT_EQ(mit.pixel(3, 37), qRgb(255, 255, 255));
    // r = 40 x 12 / 20 = 24 mm wide -> 92 px; 12 mm high -> 46 px.
    EXPECT_EQ(mit.pixel(3 + 92 - 1, 38 + 46 - 1), qRgb(0, 0, 0));
    EXPECT_EQ(mit.pixel(3 + 92, 38), qRgb(255, 255, 255));
}

// The editor window shows the preview at its own dpi and the pixel sizes beside the mm.
TEST_F(GrafikEtikettTest, FensterZeigtVorschau)
{
    editor->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->istOffen());
    const int dpi = editor->logicalDpiY();
    EXPECT_EQ(editor->labBreitePixel->text(), QString::number(static_cast<int>(dpi * 40 * 0.04)));
    editor->edtBreite->setText(QStringLiteral("100"));
    EXPECT_EQ(editor->labBreitePixel->text(), QString::number(static_cast<int>(dpi * 100 * 0.04)));
    editor->close();
    EXPECT_FALSE(editor->istOffen());
    // Closed: a change draws nothing.
    editor->edtBreite->setText(QStringLiteral("40"));
    EXPECT_EQ(editor->labBreitePixel->text(), QString::number(static_cast<int>(dpi * 100 * 0.04)));
}

namespace {

// The first dark pixel of the row from x0 on, -1 when none.
int ersteDunkle(const QImage &b, int y, int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        if (dunkel(b, x, y))
            return x;
    return -1;
}

} // namespace

// The offset moves the texts, the barcode and the background of the print, never the frame.
TEST_F(GrafikEtikettTest, VersatzVerschiebtAllesAusserRahmen)
{
    QImage hintergrund(8, 8, QImage::Format_RGB32);
    hintergrund.fill(qRgb(0, 0, 0));
    hintergrund.save(ordner.datei(QStringLiteral("hg.bmp")), "BMP");
    struct Ergebnis {
        int hgLinks, barcodeLinks, textLinks;
        bool rahmenLinks;
    };
    QList<QPoint> gezeichnet;
    auto drucken = [&](int ox, int oy) {
        QFile::remove(ordner.datei(QStringLiteral("etikett.pdf")));
        editor->edtBreite->setText(QStringLiteral("60"));
        editor->edtHoehe->setText(QStringLiteral("40"));
        editor->edtOffsetX->setText(QString::number(ox));
        editor->edtOffsetY->setText(QString::number(oy));
        editor->chkRahmen->setChecked(true);
        editor->edtHintergrundgrafik->setText(ordner.datei(QStringLiteral("hg.bmp")));
        editor->chkBarcodeProtokoll->setChecked(true);
        editor->edtBarcodeX->setText(QStringLiteral("2"));
        editor->edtBarcodeY->setText(QStringLiteral("20"));
        editor->grdTextfelder->setCell(0, 1, QStringLiteral("WWWW"));
        editor->grdTextfelder->setCell(1, 1, QStringLiteral("40"));
        editor->grdTextfelder->setCell(2, 1, QStringLiteral("33"));
        editor->grdTextfelder->setCell(3, 1, QStringLiteral("12"));
        const QString lab = ordner.datei(QStringLiteral("versatz.lab"));
        EXPECT_TRUE(editor->EtikettDateiSpeichern(lab));
        stock->labZPLFile->setText(lab);
        XPrint1().setzeAufzeichnen(true);
        XPrint1().aufzeichnungLeeren();
        stock->btnPrintLabelClick();
        XPrint1().setzeAufzeichnen(false);
        // What was drawn where: the background, the barcode picture and the text.
        QList<QPoint> orte;
        for (const DruckCanvas::Eintrag &e : XPrint1().aufzeichnung())
            if (e.art == DruckCanvas::Eintrag::Bild)
                orte << e.rechteck.topLeft();
            else if (e.art == DruckCanvas::Eintrag::Text)
                orte << e.p1;
        gezeichnet = orte;
        return seite(ordner.datei(QStringLiteral("etikett.pdf")));
    };
    // The background covers the whole label; measure it past the label's right edge only
    // where the offset pushed it.
    const QImage a = drucken(0, 0);
    EXPECT_EQ(gezeichnet, (QList<QPoint>{{0, 0}, {20, 200}, {400, 330}}));
    const QImage b = drucken(5, 3);
    EXPECT_EQ(gezeichnet, (QList<QPoint>{{50, 30}, {70, 230}, {450, 360}}));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // Frame at the same place: the outermost units of the 60 x 40 mm label.
    for (const QImage *bild : {&a, &b}) {
        EXPECT_TRUE(dunkel(*bild, 0, 10));
        EXPECT_TRUE(dunkel(*bild, 599, 10));
        EXPECT_TRUE(dunkel(*bild, 300, 399));
    }
    // The background begins at the offset: row 20 is dark from x 0 without, from x 50 with it.
    EXPECT_TRUE(dunkel(a, 10, 20));
    EXPECT_FALSE(dunkel(b, 10, 20));
    EXPECT_TRUE(dunkel(b, 55, 35));
    EXPECT_FALSE(dunkel(b, 25, 25));
    // Past the background's end (60 + 5 mm) the page is white again.
    EXPECT_TRUE(dunkel(b, 645, 200));
    EXPECT_FALSE(dunkel(b, 655, 200));
}

// Hostile measures as an operator types them: each is held to what a label can hold, so
// the preview and the print compute without overflow and the preview keeps its bounded
// size; the table is shared with the label file's fuzz target's seeds.
TEST_F(GrafikEtikettTest, MasseWerdenAufEinEtikettBegrenzt)
{
    struct Fall {
        const char *text;
        int mass;
        bool gueltig;
    } faelle[] = {{"40", 40, true},          {"-12", -12, true},       {"1000", 1000, true},
                  {"1001", 1000, false},     {"99999999999", 1000, false}, {"-99999999999", -1000, false},
                  {"4294967336", 1000, false}, {"12,5", 12, true},      {"x", 0, true},
                  {"  +7mm", 7, true},       {"", 0, true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(EtikettMass(QString::fromLatin1(f.text)), f.mass);
        EXPECT_EQ(EtikettMassGueltig(QString::fromLatin1(f.text)), f.gueltig);
    }
    EtikettWerte w;
    MemoryGrid g(kEtikettSpalten, kEtikettZeilen, 0, 1);
    g.setCell(0, 1, QStringLiteral("EF80"));
    for (QString *feld : {&w.breite, &w.hoehe, &w.offsetX, &w.offsetY, &w.barcodeX, &w.barcodeY, &w.rahmenAbstand})
        *feld = QStringLiteral("99999999999");
    for (int c = 1; c <= 3; ++c)
        g.setCell(c, 1, QStringLiteral("99999999999"));
    w.rahmen = w.barcode = true;
    const QImage vorschau = EtikettVorschau(w, g, 96, 1, AnbindungProgrammordner());
    EXPECT_EQ(vorschau.width(), int(96 * 1000 * 0.04));
    EXPECT_TRUE(EtikettAufDrucker(XPrint1(), w, g));
}

// A number no label can hold, typed into the editor: one message naming the field when it
// is left, and the field holds the largest measure.
TEST_F(GrafikEtikettTest, EditorNenntDasFeldMitZuGrosserZahl)
{
    editor->show();
    struct Fall {
        QLineEdit *feld;
        const char *name;
    } faelle[] = {{editor->edtBreite, "Breite"}, {editor->edtOffsetY, "Offset y"}, {editor->edtRe, "Rahmen"}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        prompter.protokoll.clear();
        f.feld->setFocus();
        f.feld->selectAll();
        QTest::keyClicks(f.feld, QStringLiteral("99999999999"));
        QTest::keyClick(f.feld, Qt::Key_Return);
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8(f.name))) << prompter.meldungen()[0].toStdString();
        EXPECT_EQ(f.feld->text(), QString::number(kEtikettMassGrenze));
    }
    // A text field's position in the grid.
    prompter.protokoll.clear();
    editor->grdTextfelder->setCell(1, 2, QStringLiteral("99999999999"));
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen()[0].contains(QStringLiteral("pos x (Zeile 2)")));
    EXPECT_EQ(editor->grdTextfelder->cell(1, 2), QString::number(kEtikettMassGrenze));
    editor->close();
}

// A designation far longer than a barcode on a label: the text handed to the barcode
// library is cut (it overflows its buffers on a long one), the picture is made and says
// so, and a text within the bound is encoded whole.
TEST_F(GrafikEtikettTest, LangerBarcodeTextWirdGekuerzt)
{
    for (int laenge : {kBarcodeTextGrenze, 1229, 5000}) {
        SCOPED_TRACE(laenge);
        QString text;
        for (int i = 0; i < laenge; ++i)
            text += QChar(u'A' + i % 26);
        QString beschriftung;
        const int breite = BarcodeZeichnen(text, kBarcodeCode93, nullptr, 0, 0, 0, 1, beschriftung);
        EXPECT_GT(breite, 0);
        EXPECT_EQ(beschriftung.contains(QString::fromUtf8("gekürzt")), laenge > kBarcodeTextGrenze);
        EXPECT_TRUE(beschriftung.contains(text.left(kBarcodeTextGrenze)));
        const QString datei = ordner.datei(QStringLiteral("barcode%1.bmp").arg(laenge));
        ASSERT_TRUE(BarcodeBitmapErzeugen(text, kBarcodeCode93, datei));
        EXPECT_EQ(QImage(datei).width(), breite + 20);
    }
}
