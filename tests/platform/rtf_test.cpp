// The RTF codec of the remarks files: what it writes reads back with its text and formats,
// and the escapes, tables and skipped groups of files other programs write.
#include "platform/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// QTextCursor::charFormat gives the format of the character before the cursor, hence position + 1:
// for position 0 the cursor stands behind the first character. The cast is needed because
// QTextCursor takes a non-const document; it is only read here.
QTextCharFormat formatBei(const QTextDocument &d, int position)
{
    QTextCursor c(const_cast<QTextDocument *>(&d));
    c.setPosition(position + 1);
    return c.charFormat();
}

} // namespace

TEST(Rtf, GeschriebenesLiestSichMitTextUndFormatenZurueck)
{
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setFontFamilies({QStringLiteral("DejaVu Serif")});
    f.setFontPointSize(14);
    c.insertText(QStringLiteral("Fett"), f);
    QTextCharFormat k;
    k.setFontItalic(true);
    k.setFontUnderline(true);
    k.setForeground(QColor(200, 10, 30));
    // Covers characters inside code page 1252 (ä, €), outside it (Ω), one that takes two UTF-16
    // units (the emoji), and the braces and backslash that RTF uses as syntax.
    c.insertText(QString::fromUtf8(" kursiv äöüß € Ω 😀 {x} \\y"), k);
    c.insertBlock();
    // The explicit empty format keeps the italic run from carrying on into the new paragraph.
    c.insertText(QStringLiteral("zweiter\tAbsatz"), QTextCharFormat());
    const QByteArray rtf = Rtf::schreiben(d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    for (const char b : rtf)
        EXPECT_LT(static_cast<unsigned char>(b), 0x80); // 7-bit text with escapes

    QTextDocument z;
    ASSERT_TRUE(Rtf::lesen(rtf, z));
    EXPECT_EQ(z.toPlainText(), d.toPlainText());
    // toPlainText shows a line break inside a paragraph as a newline too, so only the block count
    // proves a real paragraph.
    EXPECT_EQ(z.blockCount(), 2);
    const QTextCharFormat f1 = formatBei(z, 0);
    EXPECT_EQ(f1.fontWeight(), QFont::Bold);
    EXPECT_EQ(f1.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(f1.fontPointSize(), 14.0);
    // "Fett" takes positions 0 to 3 and the space 4, so 6 is the u of "kursiv".
    const QTextCharFormat f2 = formatBei(z, 6);
    EXPECT_TRUE(f2.fontItalic());
    EXPECT_TRUE(f2.fontUnderline());
    EXPECT_NE(f2.fontWeight(), QFont::Bold);
    EXPECT_EQ(f2.foreground().color(), QColor(200, 10, 30));
}

TEST(Rtf, FremdeDateienMitEscapesTabellenUndUnbekanntenGruppen)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1 Courier New;}}"
                           "{\\colortbl ;\\red0\\green128\\blue0;}{\\*\\generator Riched20;}{\\info{\\title Titel}}"
                           "\\viewkind4\\uc1\\pard\\f0\\fs24 Gr\\'fc\\'dfe {\\b fett\\b0  normal} \\cf1 gr\\u252?n\\cf0\\par\r\n"
                           "{\\*\\unbekannt nicht zeigen}{\\pict\\wmetafile8 0102}\\f1 Zeile\\line zwei\\tab x\\~y\\par\r\n}";
    QTextDocument d;
    ASSERT_TRUE(Rtf::lesen(rtf, d));
    // toPlainText turns the line separator into a newline and the no-break space into a plain
    // space.
    EXPECT_EQ(d.toPlainText(), QString::fromUtf8("Grüße fett normal grün\nZeile\nzwei\tx y\n"));
    EXPECT_EQ(formatBei(d, 0).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    // \fs counts half points, so 24 means 12 points.
    EXPECT_DOUBLE_EQ(formatBei(d, 0).fontPointSize(), 12.0);
    EXPECT_EQ(formatBei(d, 6).fontWeight(), QFont::Bold);
    // Positions count in the plain text: 6 is the f of "fett", 11 the n of "normal", 19 the r of
    // "grün" and 23 the Z of "Zeile".
    EXPECT_NE(formatBei(d, 11).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatBei(d, 19).foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatBei(d, 23).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
}

TEST(Rtf, KeinRtfUndTiefeSchachtelung)
{
    QTextDocument d;
    d.setPlainText(QStringLiteral("alt"));
    EXPECT_FALSE(Rtf::lesen("einfacher Text", d));
    // A failed read leaves the document empty; the old text does not stay.
    EXPECT_TRUE(d.isEmpty());
    EXPECT_FALSE(Rtf::lesen(QByteArray(), d));
    // Nesting far beyond the bound is read as text of the deepest group kept.
    QByteArray tief = "{\\rtf1 a";
    // The b sits 100001 groups deep and the c is back in the outermost one, yet both must appear.
    tief += QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}";
    ASSERT_TRUE(Rtf::lesen(tief, d));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("abc"));
    // Unbalanced closing groups and cut escapes end quietly.
    ASSERT_TRUE(Rtf::lesen("{\\rtf1 x}}}} y \\'4", d));
    // Text after the outermost group has closed is still read, and an escape with one hex digit
    // adds nothing.
    EXPECT_EQ(d.toPlainText(), QStringLiteral("x y "));
}
