// The print designer window offscreen: the kind list, the colour and font pickers, the
// margins, loading, saving and clearing, the preview scale and the mouse editing on the
// preview.
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/meldungstexte.h"
#include "platform/drucker.h"
#include "platform/gridwidget.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/printing/TfrmDruckdesigner.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tests/tester/pruefverfahren/programm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Formular;

namespace {

class Druckdesigner_ : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        uhr = std::make_unique<TestHilfen::SchnelleUhr>(1000.0);
        druckenZuruecksetzen();
        druckerauswahlZuruecksetzen();
        // The placeholder pictures below "pictures" in the program folder.
        QDir().mkpath(ordner.datei("pictures"));
        const QDir bilder(TestHilfen::quellordner() + "/data/programm/pictures");
        for (const QString &datei : bilder.entryList({"*.bmp"}, QDir::Files))
            QFile::copy(bilder.filePath(datei), ordner.datei("pictures/" + datei));
        daten = bibliothek().globaleDatenOrdner;
        QDir().mkpath(daten);
        QFile::copy(TestHilfen::quellordner() + "/data/programm/common_data_and_settings/Kurzprotokoll_halbA4.pfo",
                    daten + "Kurzprotokoll_halbA4.pfo");
        Drucker::setzeTestdrucker({{"Protokoll", ordner.datei("protokoll.pdf")}});
        druckerKomponenteSetzen(&XPrint1());
        XPrint1().setzeDruckerIndex(0);
        g = qobject_cast<TfrmDruckdesigner *>(FensterVon("TfrmDruckdesigner"));
        ASSERT_NE(g, nullptr);
        g->show();
        for (int i = 0; i < 3 && !g->istOffen(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(g->istOffen());
    }
    void TearDown() override
    {
        if (g)
            g->reject();
        Drucker::setzeTestdrucker({});
        druckenZuruecksetzen();
        ProgrammMitRoehre::TearDown();
    }
    GridWidget *grd() const { return g->grdZeichnen; }
    // Chooses a kind from the drop-down of column 0 of the row.
    void artWaehlen(int zeile, const QString &art)
    {
        grd()->setCurrentCell(zeile, kArt);
        grd()->edit(grd()->model()->index(zeile, kArt));
        auto *cb = qobject_cast<QComboBox *>(grd()->indexWidget(grd()->model()->index(zeile, kArt)));
        ASSERT_NE(cb, nullptr);
        const int i = cb->findText(art);
        ASSERT_GE(i, 0) << art.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
        QCoreApplication::processEvents();
    }
    void zeile(int r, const QStringList &zellen)
    {
        for (int c = 0; c < zellen.size(); ++c)
            grd()->setCell(c, r, zellen[c]);
    }
    QStringList zellen(int r, int von, int bis) const
    {
        QStringList l;
        for (int c = von; c <= bis; ++c)
            l << grd()->cell(c, r);
        return l;
    }
    void zelleKlicken(int r, int c)
    {
        grd()->scrollTo(grd()->model()->index(r, c));
        QTest::mouseClick(grd()->viewport(), Qt::LeftButton, {}, grd()->visualRect(grd()->model()->index(r, c)).center());
    }
    // A point of the preview in mm at the current scale.
    QPoint mm(double x, double y) const
    {
        return QPoint(qRound(x * g->massstab()), qRound(y * g->massstab()));
    }
    void eintippen(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    QString daten;
    TfrmDruckdesigner *g = nullptr;
};

} // namespace

// Choosing a kind fills its defaults and moves on to X; pictures take their placeholder's size.
TEST_F(Druckdesigner_, ArtVorgaben)
{
    grd()->setCell(kStil, 1, "B");
    artWaehlen(1, "line");
    EXPECT_EQ(zellen(1, 1, 6), QStringList({"5", "5", "100", "5", "0", "1"}));
    EXPECT_EQ(grd()->currentColumn(), kX);
    EXPECT_EQ(grd()->cellColor(kFarbeP, 1), QColor(Qt::black));
    EXPECT_EQ(drucken().formular.zelle(kBreite, 1), "100");

    artWaehlen(2, "curve_Ug");
    const QImage platzhalter(ordner.datei("pictures/curve_Ug.bmp"));
    EXPECT_EQ(zellen(2, 1, 9), QStringList({"5", "5", "32", "60", "p", "", "1", QString::number(platzhalter.width()),
                                            QString::number(platzhalter.height())}));
    // "picture_1" with the picture dialog cancelled: no file; the printing leaves it out.
    artWaehlen(3, "picture_1");
    EXPECT_EQ(grd()->cell(kSchrift, 3), "");
    EXPECT_TRUE(prompter.protokoll.size() >= 1 && prompter.protokoll.last().art == "oeffnen");
    // The empty item clears columns 1 to 9 and keeps the style.
    artWaehlen(1, "");
    EXPECT_EQ(zellen(1, 1, 9), QStringList(9, QString()));
    EXPECT_EQ(grd()->cell(kStil, 1), "B");
}

// Colour and font pickers by the clicked column.
TEST_F(Druckdesigner_, FarbeUndSchrift)
{
    artWaehlen(1, "text");
    QFont f("Arial");
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    prompter.schriften = {f};
    prompter.schriftFarben = {QColor(255, 0, 0)};
    zelleKlicken(1, kSchrift);
    EXPECT_EQ(grd()->cell(kHoehe, 1), "12");
    EXPECT_EQ(grd()->cell(kSchrift, 1), "Arial");
    EXPECT_EQ(grd()->cell(kStil, 1), "BI");
    EXPECT_EQ(grd()->cell(kFarbeP, 1), "255");
    EXPECT_EQ(grd()->cellColor(kFarbeP, 1), QColor(255, 0, 0));
    // Background colour: blue is 0x00FF0000.
    prompter.farben = {QColor(0, 0, 255)};
    zelleKlicken(1, kFarbeE);
    EXPECT_EQ(grd()->cell(kFarbeE, 1), "16711680");

    // A line's column 6 is its pen width: no dialog.
    artWaehlen(2, "line");
    prompter.protokoll.clear();
    zelleKlicken(2, kFarbeE);
    zelleKlicken(2, kSchrift);
    EXPECT_TRUE(prompter.protokoll.isEmpty());
    // A cancelled colour dialog changes nothing.
    zelleKlicken(2, kFarbeP);
    EXPECT_EQ(prompter.protokoll.size(), 1);
    EXPECT_EQ(grd()->cell(kFarbeP, 2), "0");
}

TEST_F(Druckdesigner_, RaenderBegrenzt)
{
    eintippen(g->edtRandLinks, "150");
    EXPECT_EQ(g->edtRandLinks->text(), "99");
    eintippen(g->edtRandLinks, "-40");
    EXPECT_EQ(g->edtRandLinks->text(), "-30");
    eintippen(g->edtRandUnten, "-120");
    EXPECT_EQ(g->edtRandUnten->text(), "-99");
    eintippen(g->edtRandUnten, "15");
    EXPECT_EQ(g->edtRandUnten->text(), "10");
    EXPECT_EQ(drucken().formular.randUnten, "10");
}

// Loading: a cancelled dialog keeps the form being edited; a form read whole replaces it
// and the preview goes back to 2.5 pixels per mm. Clearing keeps the margins.
TEST_F(Druckdesigner_, LadenLoeschenUndMassstab)
{
    zeile(1, {"text", "20", "20", "Bleibt", "9", "0", "16777215", "ARIAL"});
    zeile(10, {"line", "5", "5", "100", "5", "0", "1"});
    g->labDruckformular->setText("alt.pfo");
    for (QSize s : {QSize(649, 891), QSize(757, 1039), QSize(541, 742), QSize(649, 891)}) {
        QTest::mouseClick(g->btnMaximize, Qt::LeftButton);
        EXPECT_EQ(g->pntOutput->size(), s);
    }
    QTest::mouseClick(g->btnDruckformularLaden, Qt::LeftButton);
    EXPECT_EQ(grd()->cell(kBreite, 1), "Bleibt");
    EXPECT_EQ(grd()->cell(kArt, 10), "line");
    EXPECT_EQ(drucken().formular.zelle(kBreite, 1), "Bleibt");
    EXPECT_EQ(g->labDruckformular->text(), "alt.pfo");
    EXPECT_EQ(g->pntOutput->size(), QSize(541, 742));

    // A damaged file is not taken either.
    ordner.schreiben("kaputt.pfo", "i\x04\0\0\0");
    prompter.texte = {ordner.datei("kaputt.pfo")};
    QTest::mouseClick(g->btnDruckformularLaden, Qt::LeftButton);
    EXPECT_EQ(grd()->cell(kBreite, 1), "Bleibt");

    prompter.texte = {daten + "Kurzprotokoll_halbA4.pfo"};
    QTest::mouseClick(g->btnDruckformularLaden, Qt::LeftButton);
    EXPECT_EQ(grd()->cell(kBreite, 1), "Kurzprotokoll");
    EXPECT_EQ(grd()->cell(kArt, 10), "");
    EXPECT_EQ(drucken().formular.zelle(kArt, 10), "");
    EXPECT_EQ(g->labDruckformular->text(), "Kurzprotokoll_halbA4.pfo");
    EXPECT_EQ(g->edtRandOben->text(), "5");
    EXPECT_EQ(drucken().druckformularPfad, daten + "Kurzprotokoll_halbA4.pfo");

    QTest::mouseClick(g->btnTabelleLoeschen, Qt::LeftButton);
    EXPECT_EQ(grd()->cell(kArt, 1), "");
    EXPECT_EQ(g->labDruckformular->text(), "---");
    EXPECT_EQ(g->edtRandOben->text(), "5");
}

// A form that cannot be written (the folder locked, as a full disk would): the designer's own
// message box says so, the file on disk and the current form stay as they were; a form
// that was written becomes the current one.
TEST_F(Druckdesigner_, SpeichernMisslingtImEigenenFenster)
{
    prompter.texte = {daten + "Kurzprotokoll_halbA4.pfo"};
    QTest::mouseClick(g->btnDruckformularLaden, Qt::LeftButton);
    ASSERT_EQ(drucken().druckformularPfad, daten + "Kurzprotokoll_halbA4.pfo");
    QDir().mkpath(ordner.datei("gesperrt"));
    const QString neu = ordner.datei("gesperrt/neu.pfo");
    prompter.protokoll.clear();
    h->memMeldungen->clear();
    {
        TestHilfen::SchreibSperre sperre(ordner.datei("gesperrt"));
        prompter.texte = {neu};
        QTest::mouseClick(g->btnDruckformularSpeichern, Qt::LeftButton);
    }
    const QString text = QStringLiteral("error: cannot save file '") + neu + QStringLiteral("', write protected?");
    EXPECT_EQ(prompter.meldungen(), QStringList{text});
    EXPECT_TRUE(log().contains(text));
    EXPECT_FALSE(QFileInfo::exists(neu));
    EXPECT_EQ(g->labDruckformular->text(), "Kurzprotokoll_halbA4.pfo");
    EXPECT_EQ(drucken().druckformularPfad, daten + "Kurzprotokoll_halbA4.pfo");

    prompter.protokoll.clear();
    prompter.texte = {neu};
    QTest::mouseClick(g->btnDruckformularSpeichern, Qt::LeftButton);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(neu));
    EXPECT_EQ(g->labDruckformular->text(), "neu.pfo");
    EXPECT_EQ(drucken().druckformularPfad, neu);
}

// Mouse editing in whole millimetres on the preview.
TEST_F(Druckdesigner_, MausAufDerVorschau)
{
    zeile(1, {"text", "20", "20", "abc", "9", "0", "16777215", "ARIAL"});
    zeile(2, {"heater", "20", "100", "79", "8", "0", "16777215", "ARIAL"});
    QWidget *p = g->pntOutput;
    // 3 mm right of the corner: no hit; 2.9 mm left: a hit.
    QTest::mousePress(p, Qt::LeftButton, {}, mm(23, 20));
    QTest::mouseMove(p, mm(40, 40));
    QTest::mouseRelease(p, Qt::LeftButton, {}, mm(40, 40));
    EXPECT_EQ(grd()->cell(kX, 1), "20");
    QTest::mousePress(p, Qt::LeftButton, {}, mm(17.1, 20));
    EXPECT_EQ(grd()->currentRow(), 1);
    QTest::mouseRelease(p, Qt::LeftButton, {}, mm(17.1, 20));

    // Pressed at 18 mm, dragged to 50 mm: X 50.
    QTest::mousePress(p, Qt::LeftButton, {}, mm(18, 20));
    QTest::mouseMove(p, mm(50, 20));
    QTest::mouseRelease(p, Qt::LeftButton, {}, mm(50, 20));
    EXPECT_EQ(grd()->cell(kX, 1), "50");
    EXPECT_EQ(grd()->cell(kY, 1), "20");
    EXPECT_EQ(drucken().formular.zelle(kX, 1), "50");

    // Resizing a data block changes only its width.
    QTest::mouseClick(g->btnMaximize, Qt::LeftButton);
    QTest::mousePress(p, Qt::LeftButton, {}, mm(99, 115));
    EXPECT_EQ(grd()->currentRow(), 2);
    QTest::mouseMove(p, mm(130.4, 140));
    QTest::mouseRelease(p, Qt::LeftButton, {}, mm(130.4, 140));
    EXPECT_EQ(zellen(2, 1, 4), QStringList({"20", "100", "110", "8"}));
}

// A picture without pixels (or without a stored size) draws its frame only, and a press
// passes over its resize handle.
TEST_F(Druckdesigner_, BildOhneGroesse)
{
    drucken().formular.vorschauBild1 = QImage();
    zeile(1, {"picture_1", "20", "20", "50", "0", "", "", "fehlt.bmp", "0", ""});
    zeile(2, {"results", "20", "100", "60", "8", "p", "", "x"});
    const QImage bild = g->pntOutput->grab().toImage();
    EXPECT_FALSE(bild.isNull());
    QTest::mousePress(g->pntOutput, Qt::LeftButton, {}, mm(70, 20));
    QTest::mouseMove(g->pntOutput, mm(90, 30));
    QTest::mouseRelease(g->pntOutput, Qt::LeftButton, {}, mm(90, 30));
    EXPECT_EQ(zellen(1, 1, 4), QStringList({"20", "20", "50", "0"}));
    // The table kind's columns 4 to 7 are rewritten by the repaint.
    EXPECT_EQ(zellen(2, 4, 7), QStringList({"0", "", "", ""}));
}

// The test print: no usable printer gives message 309 and no status label; otherwise one
// page of the form as it stands.
TEST_F(Druckdesigner_, Testdruck)
{
    druckerauswahl().keinDrucker = -1;
    QTest::mouseClick(g->btnTestdruck, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(309)});
    EXPECT_FALSE(g->labStatusBar->isVisible());
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("protokoll.pdf")));

    druckerauswahl().keinDrucker = 0;
    zeile(1, {"text", "20", "40", "Testseite", "12", "0", "16777215", "ARIAL"});
    QTest::mouseClick(g->btnTestdruck, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("protokoll.pdf")));
    EXPECT_TRUE(log().contains(Meldungstext(311)));
    EXPECT_FALSE(g->labStatusBar->isVisible());
    EXPECT_FALSE(XPrint1().printing());
}
