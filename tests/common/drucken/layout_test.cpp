/*
 * Drives the text and line layout on the recording printer of DruckTest and compares the recorded
 * entries with exact positions. Text collects in druckZustand().druckzeile and reaches the canvas
 * when the line is full or broken, on DruckZeileAusgeben, on a font change, and at the end of a
 * page or document. The expected numbers come from the fixed character width of 20 units and the
 * line height of 28. beginnen() comes before the layout calls, because it opens the document and
 * sets the starting values.
 */
#include "druckfixture.h"

using Art = DruckCanvas::Eintrag::Art;

TEST_F(DruckTest, InitialisierenSetztDieLayoutWerte)
{
    beginnen();
    const DruckZustand &z = druckZustand();
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.ausrichtung, 1);
    EXPECT_EQ(z.einheit, 10);
    EXPECT_EQ(drucker.canvas().font.name, "Arial");
    // 8 * 254 / 72 is 28.2 and becomes 28, which is also the line step in the tests below.
    EXPECT_EQ(drucker.canvas().font.hoehe, -28); // 8 pt at 254 units per inch
    // Both side margins are 0 here, and one unit is taken off the page width of 2100.
    EXPECT_EQ(drucker.printableWidth(), 2099);
    EXPECT_EQ(drucker.printableHeight(), 2969);
}

TEST_F(DruckTest, WoerterBleibenBisZumAusgebenStehen)
{
    beginnen();
    EXPECT_EQ(DruckText("Kennlinie Anode"), 0);
    EXPECT_TRUE(texte().isEmpty());
    EXPECT_EQ(druckZustand().druckzeile, "Kennlinie Anode");
    // Empty text is reported with -1 and leaves the waiting line as it is.
    EXPECT_EQ(DruckText(""), -1);
    DruckZeileAusgeben();
    ASSERT_EQ(texte().size(), 1);
    EXPECT_EQ(texte()[0].text, "Kennlinie Anode");
    // The position moves on by the printed text, 15 characters of 20 units.
    EXPECT_EQ(druckZustand().x, 15 * 20);
}

TEST_F(DruckTest, CrLfBrichtDieZeile)
{
    beginnen();
    DruckText("erste\r\nzweite");
    ASSERT_EQ(texte().size(), 1);
    // The break leaves a blank on both sides: one ends the printed line, the other starts the
    // waiting one.
    EXPECT_EQ(texte()[0].text, "erste ");
    EXPECT_EQ(texte()[0].p1, QPoint(0, 0));
    EXPECT_EQ(druckZustand().y, 28);
    EXPECT_EQ(druckZustand().druckzeile, " zweite");
}

TEST_F(DruckTest, UmbruchInDenVierAusrichtungen)
{
    struct Fall {
        int ausrichtung;
        QStringList erwartet;
        QList<int> xs;
    };
    // A width of 200 holds ten characters, so "ccc" no longer fits and "aaa bbb" is printed.
    // Right-aligned it starts at 200 - 7 * 20 = 60. Centred, half of the three free characters is
    // cut to one blank. Justified, the last piece starts at 80 and its six characters end at 200.
    const QList<Fall> faelle = {
        {1, {"aaa bbb"}, {0}},
        {2, {"aaa bbb"}, {60}},          // ends at the right edge 200
        {3, {" aaa bbb"}, {0}},          // one blank in front brings it to the middle
        {4, {"aaa ", " ", "   bbb"}, {0, 80, 80}}, // widened gaps, ends at 200
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ausrichtung);
        // endDoc of the previous round still prints its waiting "ccc", so the recording is emptied
        // before the next document.
        drucker.aufzeichnungLeeren();
        beginnen(200);
        druckZustand().ausrichtung = f.ausrichtung;
        DruckText("aaa bbb ccc");
        const auto t = texte();
        ASSERT_EQ(t.size(), f.erwartet.size());
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, f.erwartet[i]);
            EXPECT_EQ(t[i].p1, QPoint(f.xs[i], 0));
        }
        EXPECT_EQ(druckZustand().druckzeile, "ccc");
        EXPECT_EQ(druckZustand().y, 28);
        drucker.endDoc();
    }
}

TEST_F(DruckTest, BlocksatzOhneRaumBleibtUnveraendert)
{
    beginnen(200);
    druckZustand().ausrichtung = 4;
    // Ten characters of 20 units are exactly 200, so there is no room to distribute; "cc" then
    // forces the line out.
    DruckText("aaaaaaaa b"); // fills the line; its only blank is the second-to-last character
    DruckText("cc");
    ASSERT_EQ(texte().size(), 1);
    EXPECT_EQ(texte()[0].text, "aaaaaaaa b");
    EXPECT_EQ(texte()[0].p1, QPoint(0, 0));
}

TEST_F(DruckTest, ZuLangesWortStehtAllein)
{
    beginnen(200);
    // The long word needs 300 of 200 units. It is not split but moves to its own line, and the
    // blank before it is dropped.
    DruckText("xx abcdefghijklmno");
    DruckZeileAusgeben();
    const auto t = texte();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, "xx");
    EXPECT_EQ(t[1].text, "abcdefghijklmno");
    EXPECT_EQ(t[1].p1, QPoint(0, 28));
}

TEST_F(DruckTest, RechtsbuendigOhneFolgendeLeerzeichen)
{
    beginnen(200);
    druckZustand().ausrichtung = 2;
    druckZustand().rechtsEinzug = 2;
    DruckText("Wort   ");
    DruckZeileAusgeben();
    ASSERT_EQ(texte().size(), 1);
    EXPECT_EQ(texte()[0].text, "Wort");
    // The indent of 2 counts 10 units each and "Wort" is 80 wide, which gives 100. Had the three
    // trailing blanks been measured, the text would start at 40.
    EXPECT_EQ(texte()[0].p1.x(), 200 - 20 - 80);
}

TEST_F(DruckTest, Steuercodes)
{
    beginnen();
    // Codes are compared as exact text: a leading zero or blank makes "13" ineffective.
    DruckSteuercode("013");
    DruckSteuercode(" 13");
    EXPECT_FALSE(drucker.canvas().font.fett);
    DruckSteuercode("13");
    // Sent twice on purpose: the code switches bold on and does not toggle it.
    DruckSteuercode("13");
    EXPECT_TRUE(drucker.canvas().font.fett);
    DruckSteuercode("17");
    DruckSteuercode("15");
    DruckSteuercode("49");
    DruckSteuercode("5");
    EXPECT_FLOAT_EQ(druckZustand().zeilenabstand, 0.8f);
    DruckNeueZeile();
    EXPECT_EQ(druckZustand().y, 22); // 28 * 0.8, cut
    DruckSteuercode("19");
    EXPECT_EQ(drucker.canvas().font.hoehe, -49);
    // A colour other than black, so that the reset by code "3" can be seen. That code also
    // replaces name and size, clears the four styles and sets the margins.
    DruckSchriftfarbe(Qt::red);
    DruckSteuercode("3");
    const auto &f = drucker.canvas().font;
    EXPECT_EQ(f.name, "Courier");
    EXPECT_EQ(f.hoehe, -42);
    EXPECT_FALSE(f.fett || f.kursiv || f.unterstrichen || f.durchgestrichen);
    EXPECT_EQ(f.farbe, QColor(Qt::black));
    EXPECT_EQ(drucker.marginLeft, 250);
    EXPECT_EQ(drucker.marginRight, 100);
    EXPECT_EQ(drucker.marginTop, 100);
    EXPECT_EQ(drucker.marginBottom, 0);
}

TEST_F(DruckTest, SchriftwechselDrucktErstDieWartendeZeile)
{
    beginnen();
    DruckText("fett ");
    DruckSteuercode("13");
    DruckText("danach");
    DruckZeileAusgeben();
    const auto t = texte();
    ASSERT_EQ(t.size(), 2);
    EXPECT_FALSE(t[0].schrift.fett);
    EXPECT_TRUE(t[1].schrift.fett);
    // The blank after "fett" is printed with it and counts: five characters.
    EXPECT_EQ(t[1].p1.x(), 5 * 20);
    EXPECT_EQ(t[0].pinsel.stil, Qt::NoBrush); // not opaque: no background
}

TEST_F(DruckTest, PositionUndLinien)
{
    beginnen();
    // Returns the unit factor 10. DruckPosition, DruckMoveTo and DruckLineTo multiply by it (20
    // becomes 200), whereas DruckRahmen and DruckRechteck take device units as they are.
    EXPECT_EQ(DruckPosition(20, 30), 10);
    EXPECT_EQ(druckZustand().x, 200);
    EXPECT_EQ(druckZustand().y, 300);
    DruckStiftbreite(5);
    DruckMoveTo(10, 20);
    DruckLineTo(50, 20);
    DruckRahmen(100, 100, 50, 30);
    DruckHintergrundfarbe(Qt::yellow);
    DruckRechteck(0, 0, 40, 20);
    const auto &a = drucker.aufzeichnung();
    // One line, four sides of the frame and one rectangle; moving the pen records nothing.
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0].art, Art::Linie);
    EXPECT_EQ(a[0].p1, QPoint(100, 200));
    EXPECT_EQ(a[0].p2, QPoint(500, 200));
    EXPECT_EQ(a[0].stift.breite, 5);
    // End points of the sides in drawing order: from (100, 100) down, right, up and back to the
    // start.
    const QList<QPoint> rahmen = {{100, 130}, {150, 130}, {150, 100}, {100, 100}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[1 + i].p2, rahmen[i]);
    EXPECT_EQ(a[5].art, Art::Rechteck);
    EXPECT_EQ(a[5].rechteck, QRect(QPoint(0, 0), QPoint(40, 20)));
    EXPECT_EQ(a[5].pinsel.stil, Qt::SolidPattern);
    EXPECT_EQ(a[5].pinsel.farbe, QColor(Qt::yellow));
}

TEST_F(DruckTest, WartendeZeileEndetMitSeiteUndDokument)
{
    beginnen();
    DruckText("Seite eins");
    // The page change prints the waiting line first, so it stays on the page it was written for;
    // endDoc does the same below.
    drucker.newPage();
    DruckText("Schluss");
    drucker.endDoc();
    auto t = texte();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, "Seite eins");
    EXPECT_EQ(t[0].seite, 1);
    EXPECT_EQ(t[1].text, "Schluss");
    EXPECT_EQ(t[1].seite, 2);

    // A line left from a print that never reached its end does not open the next one.
    drucker.aufzeichnungLeeren();
    // Planted by hand after endDoc; beginnen() has to discard it.
    druckZustand().druckzeile = "alt";
    beginnen();
    DruckText("neu");
    DruckZeileAusgeben();
    t = texte();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].text, "neu");
}
