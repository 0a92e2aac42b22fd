/*
 * Checks printed pictures, grids and memos by what the canvas recorded, and raw printer output and
 * a screen capture by the files they leave. A drawing test calls beginnen(), prints through the
 * routine under test, then filters the recording by kind with nurArt and compares rectangles,
 * points and texts. The picture and grid routines take millimetres while the recording holds
 * tenths of a millimetre, so 50 becomes 500. Messages to the operator land in the scripted
 * prompter, where tests count or read them.
 */
#include "druckfixture.h"

#include "common/druckbilder.h"
#include "platform/prompt.h"
#include "platform/rohdruck.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>

using Art = DruckCanvas::Eintrag::Art;

namespace {

// The format argument, not the name's ending, decides how the file is encoded. A failed save is
// reported as a test failure, but the path is still returned and the test goes on.
QString bildDatei(const TestHilfen::TempOrdner &ordner, const QString &name, int w, int h, const char *format)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    const QString pfad = ordner.datei(name);
    EXPECT_TRUE(bild.save(pfad, format));
    return pfad;
}

// Fixed cell sizes make the expected positions computable: three columns of 64 pixels are 192
// pixels, so a print width of 96 mm gives the scale 0.5 and columns of 32 mm.
class BreitenGrid : public MemoryGrid {
public:
    using MemoryGrid::MemoryGrid;
    int colWidth(int) const override { return 64; }
    int rowHeight(int) const override { return 20; }
    QColor cellColor(int c, int r) const override { return c == 2 && r == 3 ? QColor(Qt::yellow) : QColor(); }
};

// Keeps the drawing order, so an index into the result follows the order of the print calls.
QVector<DruckCanvas::Eintrag> nurArt(const QVector<DruckCanvas::Eintrag> &alle, Art art)
{
    QVector<DruckCanvas::Eintrag> t;
    for (const auto &e : alle)
        if (e.art == art)
            t << e;
    return t;
}

} // namespace

class BildTest : public DruckTest {
protected:
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr;
    Prompt::SkriptPrompter prompter;
    // Must stay declared after prompter: members are built in order and destroyed in reverse, so
    // the prompter outlives its installation.
    Prompt::Installiert installiert{prompter};
};

TEST_F(BildTest, LbildGroessen)
{
    beginnen();
    const QString bmp = bildDatei(ordner, "temp.bmp", 600, 400, "BMP");
    const QString jpg = bildDatei(ordner, "hoch.jpg", 100, 1000, "JPEG");
    struct Fall {
        int x, y, b, h;
        QString datei;
        QRect ziel;
    };
    // Height 0 follows from the width: 150 * 400 / 600 = 100 mm. A negative height is an upper
    // limit: -40 shrinks the width to 40 * 600 / 400 = 60 mm, while -200 would need 300 mm of
    // width, so the width of 150 decides.
    const QList<Fall> faelle = {
        {0, 50, 150, 0, bmp, QRect(0, 500, 1500, 1000)},
        {0, 50, 150, -40, bmp, QRect(0, 500, 600, 400)},
        {0, 50, 150, -200, bmp, QRect(0, 500, 1500, 1000)},
        {10, 0, 100, 0, jpg, QRect(100, 0, 1000, 2960)}, // cut to the printable height, width kept
    };
    for (const Fall &f : faelle) {
        // Without this the pictures of earlier cases would still be counted below.
        drucker.aufzeichnungLeeren();
        EXPECT_EQ(lbild(f.x, f.y, f.b, f.h, f.datei), 1);
        const auto bilder = nurArt(drucker.aufzeichnung(), Art::Bild);
        ASSERT_EQ(bilder.size(), 1);
        EXPECT_EQ(bilder[0].rechteck, f.ziel);
    }
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(BildTest, LbildFehler)
{
    beginnen();
    const QString gif = ordner.datei("bild.gif");
    EXPECT_EQ(lbild(0, 0, 50, 0, gif), -1);
    const QString png = bildDatei(ordner, "bild.png", 10, 10, "PNG");
    EXPECT_EQ(lbild(0, 0, 50, 0, png), -1); // read as JPEG: fails to load
    EXPECT_EQ(lbild(0, 0, 50, 0, ordner.datei("fehlt.bmp")), -1);
    // The same file gives -2 here but -1 from lbild; each of the four failing calls adds one
    // message.
    EXPECT_EQ(lbild2(0, 0, 50, 0, gif), -2);
    const QStringList m = prompter.meldungen();
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0], "Fehler: lbild-> Laden der Datei " + gif);
    EXPECT_EQ(m[1], "Fehler: lbild-> Laden der Datei " + png);
    EXPECT_TRUE(nurArt(drucker.aufzeichnung(), Art::Bild).isEmpty());
}

TEST_F(BildTest, Lbild2PasstInsFeld)
{
    beginnen();
    const QString quadrat = bildDatei(ordner, "q.bmp", 200, 200, "BMP");
    // Success is 0 here, not 1 as with lbild. The square takes the smaller side of its field, 50
    // of 80 x 50 and then 30 of 30 x 50, and stays at the field's top left corner instead of being
    // centred.
    EXPECT_EQ(lbild2(5, 6, 80, -50, quadrat), 0);
    EXPECT_EQ(lbild2(5, 6, 30, -50, quadrat), 0);
    const auto bilder = nurArt(drucker.aufzeichnung(), Art::Bild);
    ASSERT_EQ(bilder.size(), 2);
    EXPECT_EQ(bilder[0].rechteck, QRect(50, 60, 500, 500));
    EXPECT_EQ(bilder[1].rechteck, QRect(50, 60, 300, 300));
}

TEST_F(BildTest, GridAlsTabelle)
{
    beginnen();
    BreitenGrid grid(3, 10, 1, 1);
    grid.setCell(0, 0, "Typ");
    grid.setCell(1, 2, "rechts");
    grid.setCell(2, 2, "ein sehr langer Text der nicht passt");
    // One letter per column: 'l' for column 0, 'r' for column 1, 'a' for column 2.
    druckZustand().spaltenCodes = "lra";
    const int hoehe = GridDrucken(10, 20, 96, grid);
    EXPECT_EQ(hoehe, 100); // 10 rows of 20 pixels at scale 0.5

    const auto &a = drucker.aufzeichnung();
    // Vertical lines at the column borders, 32 mm apart.
    QList<int> senkrecht;
    for (const auto &e : nurArt(a, Art::Linie))
        if (e.p1.x() == e.p2.x() && e.stift.breite == 0)
            senkrecht << e.p1.x();
    EXPECT_EQ(senkrecht, (QList<int>{420, 740}));
    // The coloured cell (2, 3) as a filled rectangle.
    bool gelb = false;
    for (const auto &e : nurArt(a, Art::Rechteck))
        if (e.pinsel.farbe == QColor(Qt::yellow))
            gelb = e.rechteck == QRect(QPoint(740, 200 + 300 - 2), QPoint(740 + 320, 200 + 300 - 2 + 100));
    EXPECT_TRUE(gelb);

    const auto texte = nurArt(a, Art::Text);
    const auto findeText = [&](const QString &t) {
        for (const auto &e : texte)
            if (e.text == t)
                return e;
        // A text that was not printed yields an empty entry, so the comparisons below fail instead
        // of reading past the list.
        return DruckCanvas::Eintrag{};
    };
    const auto typ = findeText("Typ");
    EXPECT_EQ(typ.p1, QPoint(110, 200));
    EXPECT_TRUE(typ.schrift.fett);
    EXPECT_EQ(typ.schrift.hoehe, -53); // 8 pt x 0.5 x 3.8 = 15 pt
    const auto rechts = findeText("rechts");
    EXPECT_FALSE(rechts.schrift.fett);
    // Right-aligned: ends about 3 mm before the cell's right edge at 74 mm
    // (W - R*u with R = 209 - 71 whole millimetres).
    EXPECT_EQ(rechts.p1.x() + 6 * 20, 2099 - 138 * 10);
    // Column code 'a' clips the long text to its cell.
    QVector<DruckCanvas::Eintrag> geschnitten;
    for (const auto &e : nurArt(a, Art::TextGeschnitten))
        if (!e.text.isEmpty())
            geschnitten << e;
    ASSERT_EQ(geschnitten.size(), 1);
    EXPECT_EQ(geschnitten[0].rechteck.right(), 1060); // the cell's right edge at 106 mm
    // The layout is put back.
    EXPECT_EQ(drucker.canvas().font.name, "Arial");
    EXPECT_EQ(drucker.canvas().font.hoehe, -28);
    EXPECT_EQ(druckZustand().ausrichtung, 1);
    EXPECT_EQ(druckZustand().linksEinzug, 0);
}

TEST_F(BildTest, GridSpaltencodeOLaeuftUeberDieZelle)
{
    beginnen();
    BreitenGrid grid(3, 2, 0, 0);
    const QString lang = "ueber die naechsten Zellen hinweg";
    grid.setCell(0, 1, lang);
    druckZustand().spaltenCodes = "o";
    GridDrucken(0, 0, 96, grid);
    const auto texte = nurArt(drucker.aufzeichnung(), Art::Text);
    ASSERT_EQ(texte.size(), 1);
    EXPECT_EQ(texte[0].text, lang);
    druckZustand().spaltenCodes = "l";
    // The single entry of the first print would otherwise be counted with the wrapped lines.
    drucker.aufzeichnungLeeren();
    GridDrucken(0, 0, 96, grid);
    EXPECT_GT(nurArt(drucker.aufzeichnung(), Art::Text).size(), 1); // wrapped within its cell
}

TEST_F(BildTest, MemoZeilen)
{
    beginnen();
    QPlainTextEdit memo;
    memo.setPlainText("Zeile 1\nZeile 2");
    EXPECT_EQ(MemoDrucken(memo), 0);
    const auto texte = nurArt(drucker.aufzeichnung(), Art::Text);
    ASSERT_EQ(texte.size(), 2);
    EXPECT_EQ(texte[0].p1, QPoint(0, 0));
    EXPECT_EQ(texte[1].text, "Zeile 2");
    // The second line sits 28 units lower, the same figure as the font height the grid test finds
    // restored.
    EXPECT_EQ(texte[1].p1, QPoint(0, 28));
}

TEST_F(BildTest, RohdruckInDieDateisenke)
{
    const QString senke = ordner.datei("etikett.prn");
    RohDruck::setzeDateiSenke("Etikettendrucker", senke);
    // The third byte is zero, so the data must travel by its length and not as a terminated
    // string.
    const QByteArray daten = QByteArray::fromHex("1B40005A0D0A") + "^XA^FDEF80^FS^XZ";
    EXPECT_EQ(RawDrucken("Etikettendrucker", daten, static_cast<int>(daten.size()), "Etikett"), 1);
    EXPECT_EQ(ordner.lesen("etikett.prn"), daten);
    // Removed so that the next comparison sees the second job's bytes alone.
    QFile::remove(senke);
    EXPECT_TRUE(RawTextDrucken("Etikettendrucker", QString::fromUtf8("Röhre\r\n"), "Etikett"));
    // The two UTF-8 bytes of the umlaut must arrive as the single byte F6, with the line end
    // unchanged.
    EXPECT_EQ(ordner.lesen("etikett.prn"), QByteArray("R\xF6hre\r\n"));
    RohDruck::setzeDateiSenke("Etikettendrucker", {});

    // An unknown printer is reported by the return value alone, without a message.
    EXPECT_FALSE(RawTextDrucken("Kein Drucker dieses Namens", "x", "Etikett"));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(BildTest, BildschirmbereichAlsBitmap)
{
    QWidget fenster;
    fenster.resize(100, 80);
    fenster.setStyleSheet("background: red");
    const QString datei = ordner.datei("temp.bmp");
    // The area lies wholly inside the window, which is never shown; the size of the saved picture
    // is compared, not its colours.
    EXPECT_EQ(BildschirmbereichSpeichern(fenster, 10, 10, 40, 30, datei), 0);
    QImage bild(datei, "BMP");
    EXPECT_EQ(bild.size(), QSize(40, 30));
}
