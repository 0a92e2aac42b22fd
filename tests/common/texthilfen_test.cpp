/*
 * Exercises the text helpers: parsing, formatting and rounding numbers, searching text, reading
 * and writing lines, CSV fields and upper case. Many of them share one text buffer: one call fills
 * it and the next reads or searches what is there, so the order of calls within a test matters.
 * The decimal places and the CSV checksum are shared state too, and the fixture resets the library
 * before and after each test.
 */
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class TextHilfen : public ::testing::Test {
protected:
    void SetUp() override { bibliothekZuruecksetzen(); }
    void TearDown() override { bibliothekZuruecksetzen(); }
    // The first argument is the decimal separator, the second the thousands separator.
    static void deutsch() { formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.')); }
    static void englisch() { formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(',')); }
};

QByteArray lesbar(QBuffer &b, const QByteArray &daten)
{
    // This has to come before open(): QBuffer does not accept new data while it is open.
    b.setData(daten);
    b.open(QIODevice::ReadOnly);
    return daten;
}

} // namespace

TEST_F(TextHilfen, TextNachDoubleDeutschUndEnglisch)
{
    struct Fall {
        bool deutschesFormat;
        const char *text;
        double wert;
    };
    // The thousands separator is dropped wherever it stands, so "1.5" is 15 in the German format
    // but 1.5 in the English one. Trailing letters end the number (" 12abc" gives 12), and text
    // without digits gives 0.
    const Fall faelle[] = {
        {true, "1,5", 1.5},      {true, "1.234,5", 1234.5}, {true, "1.5", 15.0},  {false, "1.5", 1.5},
        {false, "1,5", 15.0},    {true, "", 0.0},           {true, "abc", 0.0},   {true, "-", 0.0},
        {true, " 12abc", 12.0},  {false, "-3.25e2", -325.0}, {true, "+7", 7.0},   {false, "1,234.5", 1234.5},
    };
    for (const Fall &f : faelle) {
        f.deutschesFormat ? deutsch() : englisch();
        EXPECT_DOUBLE_EQ(TextNachDouble(QString::fromLatin1(f.text)), f.wert) << f.text << (f.deutschesFormat ? " de" : " en");
    }
}

TEST_F(TextHilfen, DoubleNachPufferFormatiert)
{
    struct Fall {
        bool deutschesFormat;
        double wert;
        int stellen;
        const char *text;
    };
    // Rounding follows the decimal value: 9.995 becomes "10,00" although its double lies slightly
    // below. A result that rounds to zero loses its minus sign, and 1e15 switches to exponent
    // form.
    const Fall faelle[] = {
        {true, 3.14159, 2, "3,14"},   {true, 3.14159, 0, "3"},         {false, 3.14159, 3, "3.142"},
        {true, -0.5, 1, "-0,5"},      {true, 1234567.891, 2, "1234567,89"}, {true, 0.005, 2, "0,01"},
        {true, 0.004, 2, "0,00"},     {true, -0.001, 2, "0,00"},       {true, 9.995, 2, "10,00"},
        {true, 0.6, 0, "1"},          {false, 100.0, 0, "100"},        {true, 1e15, 2, "1E15"},
        {true, 12.0, 3, "12,000"},
    };
    for (const Fall &f : faelle) {
        f.deutschesFormat ? deutsch() : englisch();
        // DoubleNachPuffer takes no decimals as a parameter but reads them here, so set this
        // first.
        bibliothek().nachkommastellen = f.stellen;
        EXPECT_EQ(DoubleNachPuffer(f.wert), 0);
        EXPECT_EQ(PufferNachText(), QString::fromLatin1(f.text)) << f.wert << " / " << f.stellen;
    }
}

TEST_F(TextHilfen, FestkommaMitGenauigkeitUndStellen)
{
    deutsch();
    struct Fall {
        double wert;
        int praezision;
        int stellen;
        const char *text;
    };
    // praezision limits the significant digits and stellen sets the decimals. 1234.5 has four
    // digits before the comma but only three are allowed, so it turns into exponent form.
    const Fall faelle[] = {
        {276.04, 3, 1, "276,0"},   {45.098, 3, 1, "45,1"},   {-45.098, 3, 1, "-45,1"}, {5.098, 3, 1, "5,1"},
        {0.4, 3, 1, "0,4"},        {0.0, 3, 1, "0,0"},       {-0.0004, 15, 3, "0,000"}, {10.0, 15, 3, "10,000"},
        {-2.3456, 15, 3, "-2,346"}, {1234.5, 3, 1, "1,23E+03"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(FestkommaText(f.wert, f.praezision, f.stellen), QString::fromLatin1(f.text))
            << f.wert << " " << f.praezision << " " << f.stellen;
}

TEST_F(TextHilfen, Runden)
{
    // 1.005 is stored slightly below its decimal value and goes down to 1.0; 0.125 is exact in
    // binary, a true half, and goes up.
    EXPECT_EQ(Runden2(1.005), 1.0);
    EXPECT_EQ(Runden2(0.125), 0.13);
    EXPECT_EQ(Runden0(2.5), 3.0);
    EXPECT_EQ(Runden0(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(Runden1(0.25), 0.3);
    EXPECT_DOUBLE_EQ(Runden3(1.23449), 1.234);
    EXPECT_DOUBLE_EQ(Runden4(1.23456), 1.2346);
    EXPECT_DOUBLE_EQ(Runden1(-0.25), -0.2); // halves go towards plus infinity
}

TEST_F(TextHilfen, PufferSuchenUndZahlen)
{
    TextNachPuffer(QString(300, QLatin1Char('a')));
    EXPECT_EQ(PufferNachText().size(), 254);

    TextNachPuffer(QStringLiteral("12,5"));
    EXPECT_EQ(ZeichenSuchen(QLatin1Char(',')), 2);
    // Searching for the null character finds the end of the text, so the result is its length.
    EXPECT_EQ(ZeichenSuchen(QChar(u'\0')), 4);
    EXPECT_EQ(ZeichenSuchen(QLatin1Char('x')), -1);
    TextNachPuffer(QStringLiteral("1 2,5"));
    // The search ends at the blank at index 1 and does not reach the comma at index 3.
    EXPECT_EQ(ZeichenSuchenBisLeerzeichen(QLatin1Char(',')), -1);
    EXPECT_EQ(ZeichenSuchenBisLeerzeichen(QLatin1Char(' ')), 1);
    EXPECT_EQ(ZeichenSuchen(QLatin1Char(',')), 3);
    // beyond position 79 nothing is found
    TextNachPuffer(QString(85, QLatin1Char('a')) + QLatin1Char(','));
    EXPECT_EQ(ZeichenSuchen(QLatin1Char(',')), -1);

    const std::pair<const char *, int> zahlen[] = {{"  -42x", -42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"12 3", 12}};
    for (const auto &[text, wert] : zahlen) {
        TextNachPuffer(QString::fromLatin1(text));
        EXPECT_EQ(PufferNachInt(), wert) << text;
    }
}

TEST_F(TextHilfen, ZeilenLesen)
{
    QBuffer b;
    // One call delivers at most 80 characters: the 100 x arrive as 80 and 20, and the line end is
    // consumed with the second piece.
    lesbar(b, QByteArray(100, 'x') + "\r\nzwei\r\n\r\nletzte");
    EXPECT_EQ(ZeileLesen(b), 0);
    EXPECT_EQ(PufferNachText(), QString(80, QLatin1Char('x')));
    EXPECT_EQ(ZeileLesen(b), 0);
    EXPECT_EQ(PufferNachText(), QString(20, QLatin1Char('x')));
    EXPECT_EQ(ZeileLesen(b), 0);
    EXPECT_EQ(PufferNachText(), QStringLiteral("zwei"));
    EXPECT_EQ(ZeileLesen(b), 0);
    // An empty line also returns 0, so the end of the data shows only in the return value -1.
    EXPECT_EQ(PufferNachText(), QString());
    // a last line without CR is delivered; the end follows on the next call
    EXPECT_EQ(ZeileLesen(b), 0);
    EXPECT_EQ(PufferNachText(), QStringLiteral("letzte"));
    EXPECT_EQ(ZeileLesen(b), -1);
}

TEST_F(TextHilfen, ZeilenSchreibenUndCsv)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    TextNachPuffer(QString());
    EXPECT_EQ(ZeileSchreiben(b), 0);
    TextNachPuffer(QString::fromUtf8("Röhre"));
    EXPECT_EQ(ZeileSchreiben(b), 0);
    EXPECT_EQ(b.data(), QByteArray("\r\nR\xF6hre\r\n"));

    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    bibliothek().csvPruefsumme = 0;
    EXPECT_EQ(CsvFeldSchreiben(QStringLiteral("a;b"), csv, QLatin1Char(';')), 0);
    EXPECT_EQ(CsvFeldSchreiben(QString(), csv, QLatin1Char(';')), 0);
    EXPECT_EQ(CsvFeldSchreiben(QStringLiteral("x\ry"), csv, QLatin1Char('\r')), 0);
    EXPECT_EQ(CsvFeldSchreiben(QStringLiteral("z"), csv, QLatin1Char('\t')), 0);
    // A semicolon inside a field becomes a point and a carriage return a blank, so neither breaks
    // the row. The separator '\r' writes CR LF, while '\t' writes nothing after the field.
    EXPECT_EQ(csv.data(), QByteArray("a.b;;x y\r\nz"));
    // the checksum is the sum of the bytes written as field texts
    qint32 summe = 0;
    for (char c : QByteArray("a.bx yz"))
        summe += static_cast<unsigned char>(c);
    EXPECT_EQ(bibliothek().csvPruefsumme, summe);

    QBuffer zu;
    EXPECT_EQ(CsvFeldSchreiben(QStringLiteral("a"), zu, QLatin1Char(';')), -1);
    EXPECT_EQ(ZeileSchreiben(zu), -1);
}

TEST_F(TextHilfen, CsvPruefsummeDeckungsgleichMitLangemFeld)
{
    // A field longer than the buffer is cut; the checksum counts only what was written.
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    bibliothek().csvPruefsumme = 0;
    CsvFeldSchreiben(QString(300, QLatin1Char('a')), csv, QLatin1Char(';'));
    EXPECT_EQ(bibliothek().csvPruefsumme, 254 * 'a');
}

TEST_F(TextHilfen, AnsiGrossZeichenweise)
{
    // QString::toUpper() would turn ß into SS; here it stays, so the length does not change.
    EXPECT_EQ(AnsiGross(QString::fromUtf8("straße äöü ÿ µ x1")), QString::fromUtf8("STRAßE ÄÖÜ Ÿ µ X1"));
    EXPECT_EQ(AnsiGross(QString()), QString());
}
