// The graphic label: its file, preview and print, and what it leaves of the printer.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "platform/druckerwaechter.h"
#include "platform/gridwidget.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "tester/etiketten/etikettdatei.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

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
