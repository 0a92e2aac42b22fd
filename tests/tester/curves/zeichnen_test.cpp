// Annotations of the evaluation chart (placing, cancelling, table edits, drawing), the
// rescaling of stored positions, the remarks written into the chart, the chart pictures and
// their re-load as background, the scale dialog and the legend dialog.
#include "tests/tester/curves/auswertefenster.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "tester/core/hauptzustand.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/stringgrid.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/TfrmKennlinienauswahlScale.h"
#include "tester/curves/TfrmKennlinienauswertenChangeLegend.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kennlinienchart.h"
#include "tester/curves/zeichenelemente.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

// ---- Plain logic ---------------------------------------------------------------------

namespace {
// Numbers in the German notation, as the operator's locale gives them.
class Zeichenelemente : public ::testing::Test {
protected:
    // The separators are program-wide settings, so they are saved here and put back in TearDown.
    // Otherwise this notation would leak into whichever test runs next. Expected strings such as
    // "37,5" and inputs such as "20,7" depend on the comma set here.
    void SetUp() override
    {
        dezimal = bibliothek().dezimalTrenner;
        tausender = bibliothek().tausenderTrenner;
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    }
    void TearDown() override { formatEinstellungenSetzen(dezimal, tausender); }
    QChar dezimal, tausender;
};
} // namespace

// Stored positions are pixels for a reference size kept in the chart model. skalieren multiplies
// them by new size over reference size and then stores the new size as the reference. Here both
// factors are 1.5 (900/600 and 600/400), so an x of 100 becomes 150 and a y of 50 becomes 75.
TEST_F(Zeichenelemente, SkalierenVerschiebtZeichnungenUndMarkierungen)
{
    // The grid is addressed as (column, row), and row 0 is the heading, so the annotations start
    // at row 1.
    MemoryGrid g(8, 5, 0, 1);
    // Column 3 holds the words of a text row but the end x of a line row. Likewise column 4 is a
    // text's size or a line's end y. Scaling therefore has to look at the kind in column 0 before
    // it touches these two columns.
    const QStringList text = {"T", "100", "50", "Hallo", "8", "0", "16777215", "ARIAL"};
    const QStringList linie = {"-", "60", "40", "300", "200", "255", "2"};
    // -99 stands for a coordinate that has not been clicked yet. Multiplied by 1.5 it would no
    // longer be recognised as that mark.
    const QStringList offen = {"-", "30", "20", "-99", "-99", "255", "2"};
    for (int c = 0; c < text.size(); ++c)
        g.setCell(c, 1, text[c]);
    for (int c = 0; c < linie.size(); ++c) {
        g.setCell(c, 2, linie[c]);
        g.setCell(c, 3, offen[c]);
    }
    AuswerteChart m;
    m.referenzBreite = 600;
    m.referenzHoehe = 400;
    // An index of 0 or more says that a marker row is current; the markers are scaled along with
    // the table in that case.
    m.aktuelleMarkierung = 0;
    m.markierungen[0].x = 300;
    m.markierungen[0].y = 100;
    Zeichnen::skalieren(g, m, 900, 600);
    EXPECT_EQ(g.cell(1, 1), "150");
    EXPECT_EQ(g.cell(2, 1), "75");
    EXPECT_EQ(g.cell(3, 1), "Hallo");
    EXPECT_EQ(g.cell(4, 1), "8"); // a text's size is no position
    EXPECT_EQ(g.cell(3, 2), "450");
    EXPECT_EQ(g.cell(4, 2), "300");
    EXPECT_EQ(g.cell(1, 3), "45");
    EXPECT_EQ(g.cell(3, 3), "-99"); // an end still being placed keeps its mark
    EXPECT_DOUBLE_EQ(m.markierungen[0].x, 450);
    EXPECT_DOUBLE_EQ(m.markierungen[0].y, 150);
    // Taking over the new size is what makes a repeated call harmless: the next factor is 900/900
    // = 1.
    EXPECT_EQ(m.referenzBreite, 900);
    // A second run at the same size changes nothing.
    Zeichnen::skalieren(g, m, 900, 600);
    EXPECT_EQ(g.cell(1, 1), "150");
    EXPECT_DOUBLE_EQ(m.markierungen[0].x, 450);
    // Without a current marker row the markers stay; a reference of 0 converts nothing.
    m.aktuelleMarkierung = -1;
    // A reference width of 0 gives no usable factor, so x values stay as they are. The height is
    // handled separately and still has its reference of 600, which gives the factor 300/600 = 0.5
    // and turns the y of 75 into 37,5.
    m.referenzBreite = 0;
    Zeichnen::skalieren(g, m, 450, 300);
    EXPECT_DOUBLE_EQ(m.markierungen[0].x, 450);
    EXPECT_EQ(g.cell(1, 1), "150");
    EXPECT_EQ(g.cell(2, 1), "37,5");
}

// The remarks become ordinary text rows below the heading text. The table grows from 2 rows to 5:
// the column heading, three texts and a fresh empty row for the next entry.
TEST_F(Zeichenelemente, BemerkungenAlsTextzeilen)
{
    MemoryGrid g(8, 2, 0, 1);
    Zeichnen::bemerkungenEinbetten(g, "EF80", {"erste", "zweite"}, -11);
    ASSERT_EQ(g.rowCount(), 5);
    // The line distances come from the font height of -11, negative as a pixel height. The title
    // stands at 10, the first remark two heights lower at 10 + 22 = 32, the next one and a half
    // heights lower at 48.5, cut to 48.
    const QStringList y = {"10", "32", "48"};
    const QStringList t = {"EF80", "erste", "zweite"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.cell(0, r), "T");
        EXPECT_EQ(g.cell(1, r), "10");
        EXPECT_EQ(g.cell(2, r), y[r - 1]);
        EXPECT_EQ(g.cell(3, r), t[r - 1]);
        // The title row gets size 10 and the remarks size 8.
        EXPECT_EQ(g.cell(4, r), r == 1 ? "10" : "8");
        EXPECT_EQ(g.cell(6, r), "16579836");
        EXPECT_EQ(g.cell(7, r), "ARIAL");
    }
    for (int c = 0; c < 8; ++c)
        EXPECT_TRUE(g.cell(c, 4).isEmpty());
}

// The filter decides by the row's kind, the column and the key. In column 3 an arrow row takes
// nothing, not even Backspace, because an arrow has no second point. A line row takes digits and
// editing keys there, since the cell is a coordinate, while a text row takes letters too.
TEST_F(Zeichenelemente, TastenfilterUndGanzerTeil)
{
    struct Fall {
        const char *art;
        int spalte, taste;
        const char *text;
        bool durch;
    } faelle[] = {
        {">", 3, Qt::Key_5, "5", false},         {">", 3, Qt::Key_Backspace, "\b", false},
        {"-", 3, Qt::Key_A, "a", false},         {"-", 3, Qt::Key_7, "7", true},
        {"-", 3, Qt::Key_Backspace, "\b", true}, {"-", 3, Qt::Key_Return, "\r", true},
        {"T", 3, Qt::Key_A, "a", true},          {"-", 4, Qt::Key_A, "a", true},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Zeichnen::tasteDurchlassen(f.art, f.spalte, f.taste, f.text), f.durch) << f.art << f.text;
    EXPECT_EQ(Zeichnen::ganzerTeil("20,7"), 20);
    // The fraction is cut towards zero, not rounded down, so -20,7 gives -20 and not -21. Text
    // that is no number gives 0.
    EXPECT_EQ(Zeichnen::ganzerTeil("-20,7"), -20);
    EXPECT_EQ(Zeichnen::ganzerTeil("x"), 0);
    // The first point is the tip and the arrow points to the right. With size 15 the base lies at
    // x = 100 - 15 = 85, and its corners are 15 / 2 = 7 pixels (whole-number division) above and
    // below y = 50.
    EXPECT_EQ(Zeichnen::pfeilDreieck(100, 50, 15), QPolygon({QPoint(100, 50), QPoint(85, 43), QPoint(85, 57)}));
}

// A swap moves the curve data, title and legend flag between two slots, while the colour belongs
// to the slot and stays. The very different point counts, 20 and 1000, show that whole lists
// change places whatever their length.
TEST_F(Zeichenelemente, LegendeTauschtPunkteUndTitelNichtFarben)
{
    AuswerteChart m;
    auto fuellen = [](AuswerteSerie &s, int n, int farbe, const QString &titel) {
        for (int i = 0; i < n; ++i)
            s.punkte.append(QPointF(i, i * 0.5));
        s.farbe = farbe;
        s.titel = titel;
        s.inLegende = true;
    };
    fuellen(m.serien[0], 20, 16711680, "B");
    fuellen(m.serien[1], 1000, 255, "A"); // a curve CSV file may hold any number
    // The list of titles runs parallel to the series, one entry per slot, and the swap has to keep
    // both in step.
    QStringList texte;
    for (const AuswerteSerie &s : m.serien)
        texte.append(s.titel);
    Zeichnen::legendenEintraegeTauschen(m, texte, 1, 0);
    EXPECT_EQ(m.serien[0].punkte.size(), 1000);
    EXPECT_EQ(m.serien[0].farbe, 16711680);
    EXPECT_EQ(m.serien[0].titel, "A");
    EXPECT_EQ(m.serien[1].punkte.size(), 20);
    EXPECT_EQ(m.serien[1].farbe, 255);
    EXPECT_EQ(texte[0], "A");
    EXPECT_EQ(texte[1], "B");
    // With an empty series (title a single blank) the other one becomes empty and hidden.
    Zeichnen::legendenEintraegeTauschen(m, texte, 0, 2);
    EXPECT_TRUE(m.serien[0].punkte.isEmpty());
    EXPECT_FALSE(m.serien[0].inLegende);
    EXPECT_EQ(texte[0], " ");
    EXPECT_EQ(m.serien[2].punkte.size(), 1000);
    EXPECT_EQ(m.serien[2].titel, "A");
    EXPECT_TRUE(m.serien[2].inLegende);
}

// ---- The window ----------------------------------------------------------------------

namespace {

// Drives the evaluation window the way an operator does. The window a, the scripted answers in
// prompter and the folder ordner come from the base fixture; this class adds the annotation table
// and helpers for clicks, keys and timed reactions.
class Zeichnen_ : public AuswerteFensterTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since the next line already reaches into the window.
        AuswerteFensterTest::SetUp();
        g = a->grdZeichnen;
    }
    // Runs aktion once the instruction shows the message text nummer.
    void beiAnweisung(int nummer, const std::function<void()> &aktion)
    {
        auto *t = new QTimer(a);
        t->setInterval(1);
        const QString text = Meldungstext(nummer);
        // The text and the action are captured by value because this function has long returned
        // when the timer fires.
        QObject::connect(t, &QTimer::timeout, a, [this, t, text, aktion] {
            if (a->labAnweisung->text() == text) {
                // Stopped before the action runs: the instruction may still show the same text
                // while the action is handled, and a second tick would then repeat it. Deletion is
                // deferred because the timer is still emitting its own signal here.
                t->stop();
                t->deleteLater();
                aktion();
            }
        });
        t->start();
    }
    // Turns a position inside the plot area into one on the chart's viewport. The table stores
    // positions relative to the plot area, so a click at plotPunkt(40, 30) has to appear there as
    // "40" and "30".
    QPoint plotPunkt(int x, int y) const
    {
        const QRectF p = a->plotFlaeche();
        return QPoint(static_cast<int>(p.left()) + x, static_cast<int>(p.top()) + y);
    }
    // Mouse and key events go to the viewport, the child widget on which a graphics view receives
    // its mouse input.
    void klickBei(int x, int y) { QTest::mouseClick(a->crtKennlinie->viewport(), Qt::LeftButton, {}, plotPunkt(x, y)); }
    void esc() { QTest::keyClick(a->crtKennlinie->viewport(), Qt::Key_Escape); }
    // Reads the eight cells of a row so that a whole row can be compared at once.
    QStringList zeile(int r) const
    {
        QStringList z;
        for (int c = 0; c < 8; ++c)
            z.append(g->cell(c, r));
        return z;
    }
    GridWidget *g = nullptr;
};

} // namespace

// An empty table consists of the heading and one blank row. New annotations fill that last row and
// a new blank one follows, so a table with n annotations has n + 2 rows.
TEST_F(Zeichnen_, TabelleHatKopfBreitenUndEintragszeile)
{
    EXPECT_EQ(g->colCount(), 8);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(zeile(0), (QStringList{"", "X", "Y", "X2/Text", "Y2/size", "color1", "color2", "font"}));
    EXPECT_EQ(g->columnWidth(3), 101);
    EXPECT_FALSE(g->isVisible()); // the panel starts collapsed
    a->btnZeichnenAufmachen->click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(a->btnZeichnenFertig->isVisible());
    a->btnZeichnenFertig->click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(a->btnZeichnenAufmachen->isVisible());
}

// The placing has to undo itself completely: the table is back at two rows, the button can be used
// again and the placing state is 0, so that a later click in the chart does not set a text.
TEST_F(Zeichnen_, TextMitEscAbgebrochenLaesstKeineZeile)
{
    // Answers for the prompts are queued in advance; a prompt that finds none counts as cancelled.
    prompter.texte.append(QStringLiteral("Hallo"));
    beiAnweisung(825, [this] { esc(); });
    a->btnText->click();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(zeile(1), QStringList(8, QString()));
    EXPECT_TRUE(a->btnText->isEnabled());
    EXPECT_EQ(a->modell.zeichnenPlatzieren, 0);
    EXPECT_TRUE(a->isVisible()); // Esc does not close the window
    EXPECT_FALSE(a->chkAutoscale->isChecked());
}

// After the click the row holds the position together with the default size, colours and font, and
// the cell in column 6 shows the background colour itself.
TEST_F(Zeichnen_, TextWirdAmKlickPlatziert)
{
    prompter.texte.append(QStringLiteral("Hallo"));
    beiAnweisung(825, [this] { klickBei(40, 30); });
    a->btnText->click();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(zeile(1), (QStringList{"T", "40", "30", "Hallo", "8", "0", "16777215", "ARIAL"}));
    EXPECT_EQ(g->cellColor(6, 1), QColor(Qt::white));
    EXPECT_EQ(zeile(2), QStringList(8, QString()));
    // The click position returns to its "not clicked" value. A leftover coordinate could be taken
    // for the click of the next placing.
    EXPECT_EQ(a->modell.klickX, -99);
    EXPECT_TRUE(a->labAnweisung->text().isEmpty());
}

TEST_F(Zeichnen_, PfeilUndLinieErscheinenImBild)
{
    // Colours are stored as numbers with red in the lowest byte and blue in the highest of three.
    // So 16711680 (0xFF0000) is blue, 255 is red and 32768 (0x008000) is a mid green.
    a->zeichenVorgaben.pfeilFarbe1 = 16711680; // blue
    a->zeichenVorgaben.pfeilFarbe2 = 16711680;
    a->zeichenVorgaben.pfeilGroesse = 20;
    a->zeichenVorgaben.linienFarbe = 32768; // green
    a->zeichenVorgaben.linienBreite = 3;
    beiAnweisung(821, [this] { klickBei(200, 100); });
    a->btnPfeil->click();
    // Both reactions for the line are armed before its button is pressed. They cannot get mixed
    // up, as each waits for its own instruction: 822 for the start, 823 for the end.
    beiAnweisung(822, [this] { klickBei(50, 300); });
    beiAnweisung(823, [this] { klickBei(250, 300); });
    a->btnLinie->click();
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(zeile(1).mid(0, 7), (QStringList{">", "200", "100", "", "20", "16711680", "16711680"}));
    EXPECT_EQ(zeile(2).mid(0, 7), (QStringList{"-", "50", "300", "250", "300", "32768", "3"}));
    const QImage bild = a->crtKennlinie->grab().toImage();
    const QPoint spitze = plotPunkt(200, 100);
    // Five pixels left of the tip lies inside the filled triangle, whose size of 20 reaches back
    // to x = 180 in plot coordinates.
    EXPECT_EQ(bild.pixelColor(spitze.x() - 5, spitze.y()), QColor(0, 0, 255));
    // The three samples lie between the ends at 50 and 250 and on the middle of the 3 pixel wide
    // stroke, where the colour is expected undiluted.
    for (int x : {80, 150, 220})
        EXPECT_EQ(bild.pixelColor(plotPunkt(x, 300)), QColor(0, 128, 0)) << x;
}

// When Esc comes, the start point has already been entered. Clearing therefore has to cover the
// cells as well as the colour shown in column 5, or the next annotation would begin in a
// half-filled row.
TEST_F(Zeichnen_, LinieNachDemStartAbgebrochenLeertDieZeile)
{
    beiAnweisung(822, [this] { klickBei(50, 60); });
    beiAnweisung(823, [this] { esc(); });
    a->btnLinie->click();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(zeile(1), QStringList(8, QString()));
    EXPECT_EQ(g->cellColor(5, 1), QColor(Qt::white));
}

TEST_F(Zeichnen_, LoeschenDerEinzigenZeichnungBehaeltKopfUndEintragszeile)
{
    beiAnweisung(821, [this] { klickBei(100, 100); });
    a->btnPfeil->click();
    ASSERT_EQ(g->rowCount(), 3);
    g->removeRow(2); // the table of 2 rows: heading and the annotation
    // A click into column 0 deletes that annotation. With the blank row gone, deleting would leave
    // just the heading, so the row is emptied instead and becomes the blank entry row again.
    a->grdZeichnenClickCell(0, 1);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cell(1, 0), "X");
    EXPECT_EQ(zeile(1), QStringList(8, QString()));
}

TEST_F(Zeichnen_, TastenfilterUndGroesseAlsVorgabe)
{
    a->btnZeichnenAufmachen->click();
    const QStringList linie = {"-", "10", "10", "100", "10", "255", "2"};
    const QStringList pfeil = {">", "20", "20", "", "14", "255", "255"};
    Zeichnen::zeileAnhaengen(*g, linie);
    Zeichnen::zeileAnhaengen(*g, pfeil);
    g->setFocus();
    // An open cell editor holds the keyboard focus as a line edit. A null result thus means that
    // no editor was opened and the key was dropped.
    auto editor = [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); };
    // Letters into column 3 of a line row are dropped, digits open the editor.
    g->setCurrentCell(1, 3);
    QTest::keyClick(g, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(editor(), nullptr);
    QTest::keyClick(g, Qt::Key_5, Qt::NoModifier);
    ASSERT_NE(editor(), nullptr);
    // The filter has to work inside the open editor too, not just for the key that opens it.
    QTest::keyClick(editor(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(editor()->text(), "5");
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor's commit is queued
    EXPECT_EQ(g->cell(3, 1), "5");
    // Any key into column 3 of an arrow row is dropped.
    g->setFocus();
    g->setCurrentCell(2, 3);
    QTest::keyClick(g, Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(g->cell(3, 2), "");
    // An arrow size of 20,7 makes the next arrow 20.
    g->setCurrentCell(2, 4);
    g->editItem(g->item(2, 4));
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("20,7"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Editing a size in the table also changes the default for later arrows, reduced to its whole
    // part.
    EXPECT_EQ(a->zeichenVorgaben.pfeilGroesse, 20);
    beiAnweisung(821, [this] { klickBei(100, 100); });
    a->btnPfeil->click();
    // Rows 1 and 2 are taken by the line and the arrow appended above, so the new arrow stands in
    // row 3.
    EXPECT_EQ(g->cell(4, 3), "20");
}

// A cancelled choice must leave both the cell and the default colour alone; an accepted one
// changes both.
TEST_F(Zeichnen_, AbgebrochenerFarbdialogAendertNichts)
{
    beiAnweisung(821, [this] { klickBei(100, 100); });
    a->btnPfeil->click();
    // Differs from the arrow's present 255 on purpose: if a cancelled dialog handed back its
    // previous colour, the cell would show 65535.
    a->farbdialogFarbe = 65535; // the dialog's previous colour
    a->grdZeichnenClickCell(5, 1); // no colour scripted: cancelled
    EXPECT_EQ(g->cell(5, 1), "255");
    EXPECT_EQ(a->zeichenVorgaben.pfeilFarbe1, 255);
    prompter.farben.append(QColor(0, 0, 255));
    a->grdZeichnenClickCell(5, 1);
    EXPECT_EQ(g->cell(5, 1), "16711680");
    EXPECT_EQ(g->cellColor(5, 1), QColor(0, 0, 255));
    // Text and background have the same colour, so the cell looks like a plain colour field
    // although it still contains the number.
    EXPECT_EQ(g->item(1, 5)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(a->zeichenVorgaben.pfeilFarbe1, 16711680);
}

TEST_F(Zeichnen_, SkalierenNachGroessererFlaeche)
{
    Zeichnen::zeileAnhaengen(*g, {"T", "100", "40", "x", "8", "0", "16777215", "ARIAL"});
    const QRectF p = a->plotFlaeche();
    // Two thirds of the present width as reference gives the factor 1.5 in x, turning 100 into 150
    // and 300 into 450. The height is already right, so y keeps its 40. Setting the reference
    // replaces a real resize of the window.
    a->modell.referenzBreite = p.width() * 2.0 / 3.0;
    a->modell.referenzHoehe = p.height();
    a->modell.aktuelleMarkierung = 0;
    a->modell.markierungen[0].x = 300;
    a->modell.markierungen[0].y = 40;
    a->actSkalierenExecute();
    EXPECT_EQ(g->cell(1, 1), "150");
    EXPECT_EQ(g->cell(2, 1), "40");
    EXPECT_DOUBLE_EQ(a->modell.markierungen[0].x, 450);
    a->actSkalierenExecute();
    EXPECT_EQ(g->cell(1, 1), "150");
    EXPECT_DOUBLE_EQ(a->modell.markierungen[0].x, 450);
}

TEST_F(Zeichnen_, BemerkungenInDieGrafik)
{
    a->edtUeberschrift->setText(QStringLiteral("EF80"));
    a->memBemerkungAuswertung->setPlainText(QStringLiteral("eins\nzwei"));
    a->btnBemerkungenInGrafikEinbetten->click();
    ASSERT_EQ(g->rowCount(), 5);
    // The distances follow the font of the button, taken as a negative pixel height as in the
    // plain test above. They are computed here because the font depends on the machine; 11 pixels
    // would give 32 and 48.
    const int hf = -QFontInfo(a->btnBemerkungenInGrafikEinbetten->font()).pixelSize();
    EXPECT_EQ(g->cell(2, 1), "10");
    EXPECT_EQ(g->cell(2, 2), QString::number(10 - 2 * hf));
    EXPECT_EQ(g->cell(2, 3), QString::number(static_cast<int>(10 - 2 * hf - 1.5 * hf)));
    EXPECT_EQ(g->cell(3, 3), "zwei");
    EXPECT_TRUE(g->cell(0, 4).isEmpty());
}

TEST_F(Zeichnen_, BildSpeichernUndAlsHintergrundLaden)
{
    a->edtUeberschrift->setText(QStringLiteral("EF80"));
    a->edtMessungNummer->setText(QStringLiteral("7"));
    // Index 1 of the format group is JPEG, 0 bitmap and 2 the CSV file. Target 0 saves to a file
    // of the operator's choice.
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 1);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    const QSize groesse = a->crtKennlinie->viewport()->size();
    // Without a queued answer the save is cancelled, but the prompter has logged the proposed
    // name, built from title, measurement number and format.
    a->btnBildSpeichern->click(); // cancelled
    ASSERT_FALSE(prompter.protokoll.isEmpty());
    EXPECT_TRUE(prompter.protokoll.last().text.endsWith(QStringLiteral("EF80_#7.jpg"))) << qPrintable(prompter.protokoll.last().text);
    // The picture must have the size of the chart even while the window is hidden, so the size was
    // read before.
    a->hide();
    // The extension is accepted in any mixture of cases, as .JPEG and also as .bmp while the
    // format group stands on JPEG.
    for (const char *name : {"kurve.Jpg", "kurve.JPEG", "kurve.bmp"}) {
        const QString datei = ordner.datei(QString::fromLatin1(name));
        prompter.texte.append(datei);
        a->btnBildSpeichern->click();
        QImageReader leser(datei);
        EXPECT_EQ(leser.read().size(), groesse) << name;
    }
    // Saving also leaves the picture on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->image().size(), groesse);
    // The log is emptied so that the count below covers just the message of this save. A .png is
    // refused: nothing is written and the message names the path.
    prompter.protokoll.clear();
    prompter.texte.append(ordner.datei(QStringLiteral("kurve.png")));
    a->btnBildSpeichern->click();
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("kurve.png"))));
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen()[0].contains(ordner.datei(QStringLiteral("kurve.png"))));
    a->show();
    QCoreApplication::processEvents();

    // Re-loaded as background: grid lines off until the box is ticked again.
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 0);
    prompter.texte.append(ordner.datei(QStringLiteral("kurve.bmp")));
    a->btnCSVZurueckladen->click();
    EXPECT_FALSE(a->hintergrundBild.isNull());
    EXPECT_EQ(a->labHintergrundgrafikFile->text(), ordner.datei(QStringLiteral("kurve.bmp")));
    EXPECT_TRUE(a->memMeldung->toPlainText().contains(Meldungstext(847)));
    EXPECT_FALSE(a->chkGitterlinien->isChecked());
    EXPECT_FALSE(a->achseLinks->isGridLineVisible());
    a->chkGitterlinien->click();
    EXPECT_TRUE(a->achseLinks->isGridLineVisible());

    // A file that is no picture: a message, the chart keeps its background.
    const QImage vorher = a->hintergrundBild;
    QFile kaputt(ordner.datei(QStringLiteral("kaputt.bmp")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    // Closed before loading so that the bytes are on disk when the window reads the file.
    kaputt.close();
    prompter.protokoll.clear();
    prompter.texte.append(kaputt.fileName());
    a->btnCSVZurueckladen->click();
    EXPECT_EQ(prompter.meldungen().size(), 1);
    EXPECT_EQ(a->hintergrundBild, vorher);
}

TEST_F(Zeichnen_, SkalendialogPrueftUndSetztDieAchsen)
{
    a->chkAutoscale->click();
    a->modell.achsen.untenMin = 500;
    a->modell.achsen.untenMax = 600;
    a->chartAktualisieren();
    bool fehlerGezeigt = false;
    // The action is registered before the button opens the modal dialog, as the button's click()
    // does not return until the dialog is closed.
    imModalenDialog<TfrmKennlinienauswahlScale>([&fehlerGezeigt](TfrmKennlinienauswahlScale *d) {
        EXPECT_EQ(d->edtXmin->text(), "500");
        d->edtXmin->setText(QStringLiteral("0,00"));
        d->edtXmax->setText(QStringLiteral("0,00"));
        // Minimum and maximum are equal, which gives no axis range. OK then shows the error and
        // leaves the dialog open, so the maximum can be corrected in the same run.
        d->btnOK->click();
        fehlerGezeigt = d->labError->isVisible() && d->isVisible();
        d->edtXmax->setText(QStringLiteral("300"));
        d->btnOK->click();
    });
    // Switched on beforehand so that the check below proves that accepting the dialog switches it
    // off.
    a->chkAutoscale->setChecked(true);
    a->btnScale->click();
    EXPECT_TRUE(fehlerGezeigt);
    EXPECT_DOUBLE_EQ(a->achseUnten->min(), 0.0);
    EXPECT_DOUBLE_EQ(a->achseUnten->max(), 300.0);
    EXPECT_FALSE(a->chkAutoscale->isChecked());
    // A new scale drops the current marker row.
    EXPECT_EQ(a->modell.aktuelleMarkierung, -1);
    auto *d = qobject_cast<TfrmKennlinienauswahlScale *>(FensterVon(QStringLiteral("TfrmKennlinienauswahlScale")));
    // The dialog object still exists after closing. isVisible() would be false for any child of a
    // hidden dialog, so the label's own state is asked for relative to the dialog.
    EXPECT_FALSE(d->labError->isVisibleTo(d));
}

TEST_F(Zeichnen_, LegendendialogTauschtEintraege)
{
    // The number counts from 1, as chartAktualisieren expects it, while the model's list counts
    // from 0.
    auto fuellen = [this](int nummer, int n, int farbe, const QString &titel) {
        AuswerteSerie &s = a->modell.serien[nummer - 1];
        for (int i = 0; i < n; ++i)
            s.punkte.append(QPointF(i, i));
        s.farbe = farbe;
        s.titel = titel;
        s.inLegende = true;
        a->chartAktualisieren(nummer);
    };
    fuellen(1, 20, 16711680, "B");
    fuellen(2, 41, 255, "A");
    imModalenDialog<TfrmKennlinienauswertenChangeLegend>([](TfrmKennlinienauswertenChangeLegend *d) {
        // The dialog's table has no heading: row k belongs to series k, with the title in column 1
        // and the colour in column 2.
        EXPECT_EQ(d->grdLegend->cell(1, 0), "B");
        EXPECT_EQ(d->grdLegend->cellColor(2, 1), QColor(255, 0, 0));
        d->grdLegend->setCurrentCell(1, 1);
        d->btnAuf->click();
        // The selection moves along with the entry, so repeated presses carry the same curve
        // further up.
        EXPECT_EQ(d->grdLegend->currentRow(), 0);
        // Were this press to do anything, the swap checked below would be disturbed.
        d->btnAuf->click(); // the first row: nothing
        d->accept();
    });
    a->crtKennlinieClickLegend();
    EXPECT_EQ(a->modell.serien[0].punkte.size(), 41);
    EXPECT_EQ(a->modell.serien[0].farbe, 16711680);
    EXPECT_EQ(a->modell.serien[0].titel, "A");
    // The drawn series must follow the model: 41 points now sit in the first slot, still in that
    // slot's blue.
    EXPECT_EQ(a->serien[0]->count(), 41);
    EXPECT_EQ(a->serien[0]->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(a->modell.serien[1].punkte.size(), 20);
    EXPECT_EQ(a->modell.serien[1].titel, "B");
    auto *d = qobject_cast<TfrmKennlinienauswertenChangeLegend *>(FensterVon(QStringLiteral("TfrmKennlinienauswertenChangeLegend")));
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(a->modell.serien[k].titel, d->grdLegend->cell(1, k)) << k;
}

TEST_F(Zeichnen_, LegendendialogZeigtSeinePfeile)
{
    // The arrows' icons are set when the dialog first shows; once shown it has both, the
    // same as the style's arrows, and a second opening keeps them.
    for (int mal = 0; mal < 2; ++mal) {
        imModalenDialog<TfrmKennlinienauswertenChangeLegend>([](TfrmKennlinienauswertenChangeLegend *d) {
            // Icons have no comparison of their own, so they are rendered at one size and compared
            // as images.
            const auto bild = [](const QIcon &i) { return i.pixmap(16, 16).toImage(); };
            EXPECT_FALSE(d->btnAuf->icon().isNull());
            EXPECT_FALSE(d->btnAb->icon().isNull());
            EXPECT_EQ(bild(d->btnAuf->icon()), bild(d->style()->standardIcon(QStyle::SP_ArrowUp)));
            EXPECT_EQ(bild(d->btnAb->icon()), bild(d->style()->standardIcon(QStyle::SP_ArrowDown)));
            d->reject();
        });
        a->crtKennlinieClickLegend();
    }
}

// Saves one annotation of each kind and a marker row, clears the window and loads the file again.
// The comparison includes the heading and the blank last row, so a surplus or missing row would
// show as well.
TEST_F(Zeichnen_, ZeichnungenUndMarkierungenUeberstehenDieCsvDatei)
{
    Zeichnen::zeileAnhaengen(*g, {"T", "40", "30", "Hallo", "8", "0", "16777215", "ARIAL"});
    Zeichnen::zeileAnhaengen(*g, {">", "200", "100", "", "14", "255", "255", ""});
    Zeichnen::zeileAnhaengen(*g, {"-", "50", "300", "250", "300", "32768", "3", ""});
    a->modell.aktuelleMarkierung = 0;
    a->modell.markierungen[0] = {-2, 3.5, 7.4, 0, 100, 200};
    QList<QStringList> vorher;
    for (int r = 0; r < g->rowCount(); ++r)
        vorher.append(zeile(r));
    const QString datei = ordner.datei(QStringLiteral("z_Valdrix.csv"));
    prompter.texte.append(datei);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 2);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    a->btnBildSpeichern->click();
    ASSERT_TRUE(QFile::exists(datei));
    // Clearing first makes sure that what is compared later comes from the file.
    a->btnLoeschenClick();
    ASSERT_EQ(g->rowCount(), 2);
    prompter.texte.append(datei);
    imModalenDialog<TfrmKennlinienCsvZurueckladen>([](TfrmKennlinienCsvZurueckladen *d) {
        d->findChild<QPushButton *>(QStringLiteral("btnImportieren"))->click();
    });
    a->btnCSVZurueckladen->click();
    QList<QStringList> nachher;
    for (int r = 0; r < g->rowCount(); ++r)
        nachher.append(zeile(r));
    EXPECT_EQ(nachher, vorher);
    EXPECT_DOUBLE_EQ(a->modell.markierungen[0].x, 100);
    EXPECT_DOUBLE_EQ(a->modell.markierungen[0].y, 200);
    // The colour of the cell is no part of the compared text and has to be set anew from the
    // number 32768 on loading.
    EXPECT_EQ(g->cellColor(5, 3), QColor(0, 128, 0));
}

TEST_F(Zeichnen_, CursorAnzeigeUeberDieAnwendung)
{
    const QPoint innen = plotPunkt(100, 100);
    QTest::mouseMove(a->crtKennlinie->viewport(), innen);
    // The expected readout is computed from the same pixel and then rounded and formatted like the
    // display, which keeps the test independent of the current axis range.
    const QPointF wert = a->wertBeiPixel(innen.x(), innen.y());
    EXPECT_EQ(a->labSpannungAnCursor->text(), ZahlAllgemein(Runden2(wert.x())));
    EXPECT_EQ(a->labStromAnCursor->text(), ZahlAllgemein(Runden2(wert.y())));
    // A move anywhere else in the program, outside the chart: readouts "0".
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), a->memMeldung->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // Sent to another widget than the chart: the window has to notice mouse moves throughout the
    // application in order to reset its readouts. sendEvent returns after the event is handled, so
    // the result can be checked at once.
    QApplication::sendEvent(a->memMeldung, &e);
    EXPECT_EQ(a->labSpannungAnCursor->text(), "0");
    EXPECT_EQ(a->labStromAnCursor->text(), "0");
    EXPECT_EQ(a->modell.kreuzX, 0);
}

TEST_F(Zeichnen_, MessungsnummerWirdGanzeZahl)
{
    a->edtMessungNummer->setText(QStringLiteral("12"));
    EXPECT_EQ(haupt().messungId, 12);
    // Input that is no number is replaced by "0" in the field itself, and the main state follows.
    // An emptied field counts as 0 too.
    a->edtMessungNummer->setText(QStringLiteral("abc"));
    EXPECT_EQ(a->edtMessungNummer->text(), "0");
    EXPECT_EQ(haupt().messungId, 0);
    a->edtMessungNummer->clear();
    EXPECT_EQ(haupt().messungId, 0);
}

TEST_F(Zeichnen_, HintergrundgrafikLadenUndEntfernen)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    // One flat, conspicuous colour, so a single pixel of the plot area tells whether the
    // background is drawn.
    bild.fill(QColor(255, 0, 255));
    const QString datei = ordner.datei(QStringLiteral("hinten.bmp"));
    ASSERT_TRUE(bild.save(datei));
    prompter.texte.append(datei);
    bool skala = false;
    imModalenDialog<TfrmKennlinienauswahlScale>([&skala](TfrmKennlinienauswahlScale *d) {
        skala = true;
        // Loading a background opens the scale dialog, so that the axes can be matched to the
        // picture. Cancelling it keeps the picture.
        d->btnAbbrechen->click();
    });
    a->btnGrafikLaden->click();
    EXPECT_TRUE(skala);
    EXPECT_EQ(a->labHintergrundgrafikFile->text(), datei);
    EXPECT_EQ(a->chartBild().pixelColor(plotPunkt(7, 13)), QColor(255, 0, 255));
    a->btnGrafikEntfernen->click();
    // Removing puts the placeholder back into the label, and the same pixel is white again.
    EXPECT_EQ(a->labHintergrundgrafikFile->text(), "---");
    EXPECT_EQ(a->chartBild().pixelColor(plotPunkt(7, 13)), QColor(Qt::white));
}

TEST_F(Zeichnen_, BildInDieAnlageMitGanzerMessnummer)
{
    a->edtUeberschrift->setText(QStringLiteral("EF80"));
    a->edtMessungNummer->setText(QStringLiteral("123"));
    a->labSynchroTubeStockRName->setText(QStringLiteral("EF80"));
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 0);
    // Target 1 files the picture with the documents of the tube stock, in a folder named after the
    // measurement number.
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 1);
    const QString ziel = ordner.pfad() + QStringLiteral("/tubestock_docs/123/EF80_#123.bmp");
    prompter.texte.append(ziel);
    a->btnBildSpeichern->click();
    // The log holds the proposed path, so this checks the window's own proposal and not the answer
    // queued above. The number has to appear whole, as 123, in both the folder and the file name.
    EXPECT_EQ(prompter.protokoll.last().text, ziel);
    EXPECT_TRUE(QFileInfo(ziel).isFile());
}
