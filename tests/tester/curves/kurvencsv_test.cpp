// The curve CSV file as bytes: the layout of a small fixture byte for byte, its checksum,
// the reader's refusals (missing sections, a changed point, bad counts) and what it
// accepts (changed markers and scale, '.' as decimal point); the measurement number as a
// folder name.
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "tester/curves/kurvencsv.h"
#include "tests/tester/zustand.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Fixture for the file tests: klein() builds the base content, schreiben() turns it into bytes and
// lesen() takes bytes back through cell splitting and checking. A test changes either the content
// before writing or the bytes before reading.
class KurvenCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texteZuruecksetzen();
        StandardTexteSetzen();
        // The expected bytes hold numbers such as "-2,5", so the decimal comma is fixed here and
        // does not depend on the settings of the machine.
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    }
    static KurvenCsvInhalt klein()
    {
        KurvenCsvInhalt in;
        in.datum = QStringLiteral("01.02.2024");
        in.zeit = QStringLiteral("10:11:12");
        in.version = QStringLiteral("10.3.0.0");
        in.roehre = QStringLiteral("EF80");
        // The semicolon is deliberate: it separates cells in the file, so the writer has to
        // replace it, and the heading comes back as "EF80. Test".
        in.ueberschrift = QStringLiteral("EF80; Test");
        in.bemerkungen = {QStringLiteral("f(Ug1)")};
        in.id = QStringLiteral("12");
        in.kurven[0].titel = QStringLiteral("Ia:250V");
        // Two points become two rows, the voltages "X;-2,5;-1;" and the currents "Y;1,25;7;", and
        // the count 2 goes into the line that starts the curve.
        in.kurven[0].punkte = {QPointF(-2.5, 1.25), QPointF(-1, 7)};
        in.linksMax = 10;
        in.untenMin = -5;
        in.untenMax = 0;
        in.autoSkala = false;
        in.referenzBreite = 500;
        in.referenzHoehe = 640;
        in.aktuelleMarkierung = 0;
        in.markierungen[0] = {-1.5, 4.5, 7.4, 0, 120, 300};
        // Two drawing rows of eight cells each. Each cell is written with a semicolon behind it,
        // so an empty row still gives eight semicolons.
        in.zeichnen = {QStringList(8, QString()), QStringList(8, QString())};
        in.zeichnen[0][0] = QStringLiteral("Art");
        return in;
    }
    static QByteArray schreiben(const KurvenCsvInhalt &in)
    {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        EXPECT_TRUE(KurvenCsvSchreiben(in, buf));
        return b;
    }
    static KurvenCsvErgebnis lesen(const QByteArray &b) { return KurvenCsvPruefen(KurvenCsvZellen(b)); }
    // Adds up the bytes without separators and line ends: "X;1" and a line end give 88 + 49 = 137.
    // The cast matters where char is signed, since the byte F6 would otherwise count as -10 and
    // not as 246. The sum wraps at 32 bits.
    static quint32 summe(const QByteArray &bis)
    {
        quint32 s = 0;
        for (char c : bis)
            if (c != ';' && c != '\r' && c != '\n')
                s += static_cast<unsigned char>(c);
        return s;
    }
};

} // namespace

TEST_F(KurvenCsvTest, KleineDateiByteGenau)
{
    const QByteArray b = schreiben(klein());
    QByteArray erwartet = "Valdrix- professional-tube-testing-system;;;;;01.02.2024;10:11:12\r\n"
                          "version:;10.3.0.0\r\n"
                          "\r\n"
                          "tube:;EF80\r\n"
                          "title:;EF80. Test\r\n"
                          "remarks:;1\r\n"
                          "f(Ug1)\r\n"
                          "#id:;12\r\n"
                          "\r\n"
                          "curves:\r\n"
                          "curve;1;2;Ia:250V;\r\n"
                          "X;-2,5;-1;\r\n"
                          "Y;1,25;7;\r\n"
                          "\r\n";
    // Curves 2 to 25 are empty but still written: count 0, a single space as title, and X and Y
    // rows without cells. The file therefore has 25 curve blocks whatever the content.
    for (int k = 2; k <= 25; ++k)
        erwartet += "curve;" + QByteArray::number(k) + ";0; ;\r\nX;\r\nY;\r\n\r\n";
    // Taken before the scale is appended, so the checksum covers the file from its first byte to
    // the end of the curves. The product wraps at 32 bits because both factors are unsigned.
    const quint32 pruef = summe(erwartet) * 2654435761u;
    erwartet += "scale:;10;-5;0;manuell;500;640\r\n"
                "\r\n"
                "marks:\r\n"
                "0;U[V];I[mA];s[mA/V];Ri[kOhm];X;Y\r\n"
                "0;-1,5;4,5;7,4;0;120;300\r\n";
    // With row 0 above, this makes fifteen marker rows. Unused ones are written as zeros, and the
    // reader refuses a file in which one is missing.
    for (int i = 1; i < 15; ++i)
        erwartet += QByteArray::number(i) + ";0;0;0;0;0;0\r\n";
    erwartet += "\r\npaintings:\r\n2\r\nArt;;;;;;;;\r\n;;;;;;;;\r\n";
    erwartet += "checksum:;" + QByteArray::number(pruef) + "\r\n";
    EXPECT_EQ(b, erwartet);
    // Read back: everything the re-import takes over.
    const KurvenCsvErgebnis e = lesen(b);
    ASSERT_EQ(e.fehler, 0) << qPrintable(KurvenCsvFehlerText(e));
    EXPECT_EQ(e.anzahl[0], 2);
    EXPECT_EQ(e.inhalt.kurven[0].punkte, (QList<QPointF>{QPointF(-2.5, 1.25), QPointF(-1, 7)}));
    EXPECT_EQ(e.inhalt.ueberschrift, QStringLiteral("EF80. Test"));
    EXPECT_EQ(e.inhalt.bemerkungen, QStringList{QStringLiteral("f(Ug1)")});
    EXPECT_EQ(e.inhalt.id, QStringLiteral("12"));
    EXPECT_EQ(e.inhalt.markierungen[0].s, 7.4);
    EXPECT_EQ(e.inhalt.referenzHoehe, 640);
    EXPECT_EQ(e.inhalt.zeichnen.size(), 2);
}

TEST_F(KurvenCsvTest, LangeBemerkungUndUmlauteBleibenPruefbar)
{
    KurvenCsvInhalt in = klein();
    in.bemerkungen = {QString(300, QLatin1Char('x')), QStringLiteral("Röhre µ")};
    const QByteArray b = schreiben(in);
    // The line ends on both sides make this an exact length check: 300 characters are cut to 254,
    // neither more nor fewer.
    EXPECT_TRUE(b.contains("\r\n" + QByteArray(254, 'x') + "\r\n"));
    // Umlauts and the micro sign go out as one byte each, not as UTF-8 pairs, and the checksum
    // adds those single bytes.
    EXPECT_TRUE(b.contains("R\xF6hre \xB5\r\n"));
    const KurvenCsvErgebnis e = lesen(b);
    EXPECT_EQ(e.fehler, 0);
    EXPECT_EQ(e.inhalt.bemerkungen.value(1), QStringLiteral("Röhre µ"));
}

TEST_F(KurvenCsvTest, Pruefungstabelle)
{
    const QByteArray gut = schreiben(klein());
    struct Fall {
        const char *was;
        // The bytes are passed by value, so a case edits its own copy and the good file stays
        // unchanged for the next case.
        std::function<QByteArray(QByteArray)> aendern;
        // A positive number is the message to show, 0 means the file is accepted, and -1 stands
        // for an unusable value whose text starts with "Fehler: '".
        int fehler;
    };
    // Overwrites a section name at the start of a line with "x" and keeps the line itself. For the
    // sections above the checksummed end this changes the sum too, yet the missing section is what
    // gets reported.
    auto ohne = [](const char *marke) {
        return [marke](QByteArray b) { return b.replace(QByteArray("\r\n") + marke, "\r\nx"); };
    };
    // The order of the rows matters, because two of them are picked by index further down. Raising
    // a current from 7 to 8 shifts the byte sum by one and gives 858, while marker and scale edits
    // lie behind the summed part and pass. A wrong point count also alters the sum but is reported
    // as -1, so counts are judged first.
    const Fall faelle[] = {
        {"ohne curves", ohne("curves:"), 849},
        {"ohne tube", ohne("tube:"), 850},
        {"ohne title", ohne("title:"), 851},
        {"ohne remarks", ohne("remarks:"), 852},
        {"ohne #id", ohne("#id:"), 853},
        {"ohne scale", ohne("scale:"), 854},
        {"ohne marks", ohne("marks:"), 855},
        {"ohne paintings", ohne("paintings:"), 856},
        {"ohne checksum", ohne("checksum:"), 857},
        {"Ziffer eines Punktes", [](QByteArray b) { return b.replace("Y;1,25;7;", "Y;1,25;8;"); }, 858},
        {"Markierung geändert", [](QByteArray b) { return b.replace("0;-1,5;4,5;7,4;0;120;300", "0;-1,5;4,5;9,9;0;121;300"); }, 0},
        {"Skala geändert", [](QByteArray b) { return b.replace("scale:;10;-5;0", "scale:;20;-6;0"); }, 0},
        {"Punktzahl zu groß", [](QByteArray b) { return b.replace("curve;1;2;", "curve;1;9;"); }, -1},
        {"Punktzahl negativ", [](QByteArray b) { return b.replace("curve;1;2;", "curve;1;-3;"); }, -1},
        {"Bemerkungszahl zu groß", [](QByteArray b) { return b.replace("remarks:;1", "remarks:;99999"); }, -1},
        {"Markierungszeile fehlt", [](QByteArray b) { return b.replace("14;0;0;0;0;0;0\r\n", ""); }, -1},
        {"aktuelle Markierung 15", [](QByteArray b) { return b.replace("0;U[V]", "15;U[V]"); }, -1},
        {"Zeichenzahl 1", [](QByteArray b) { return b.replace("paintings:\r\n2", "paintings:\r\n1"); }, -1},
        {"Zeichenzeilen fehlen", [](QByteArray b) { return b.replace("paintings:\r\n2", "paintings:\r\n40"); }, -1},
        {"Skala unendlich", [](QByteArray b) { return b.replace("scale:;10;", "scale:;1e999;"); }, -1},
        {"leere Datei", [](QByteArray) { return QByteArray(); }, 849},
    };
    for (const Fall &f : faelle) {
        const KurvenCsvErgebnis e = lesen(f.aendern(gut));
        EXPECT_EQ(e.fehler, f.fehler) << f.was;
        if (f.fehler > 0)
            EXPECT_EQ(KurvenCsvFehlerText(e), Meldungstext(f.fehler)) << f.was;
        if (f.fehler < 0)
            EXPECT_TRUE(KurvenCsvFehlerText(e).startsWith(QStringLiteral("Fehler: '"))) << f.was;
    }
    // Bad counts name their section.
    EXPECT_EQ(lesen(faelle[12].aendern(gut)).abschnitt, QStringLiteral("curves"));
    // Index 12 is the point count that is too large and index 18 the missing drawing rows. A row
    // inserted above them shifts both.
    EXPECT_EQ(lesen(faelle[18].aendern(gut)).abschnitt, QStringLiteral("paintings"));
}

TEST_F(KurvenCsvTest, PunktAlsDezimalzeichenLiestRichtig)
{
    // A file from a system with '.' as decimal point: the scale and marker lines lie
    // below the checksum, so changing them there keeps the file valid.
    QByteArray b = schreiben(klein());
    // The slope becomes 12.5 and not 7.4, so a value left over from the fixture could not pass.
    // The program's own decimal sign is still the comma here.
    b.replace("0;-1,5;4,5;7,4;0;120;300", "0;-1.5;4.5;12.5;0;120;300");
    const KurvenCsvErgebnis e = lesen(b);
    ASSERT_EQ(e.fehler, 0);
    EXPECT_DOUBLE_EQ(e.inhalt.markierungen[0].s, 12.5);
    EXPECT_DOUBLE_EQ(e.inhalt.markierungen[0].u, -1.5);
    EXPECT_DOUBLE_EQ(KurvenCsvZahlLesen(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(KurvenCsvZahlLesen(QStringLiteral("12,5")), 12.5);
    // Text that is no number gives 0 and raises no error, so a caller cannot tell it from a real
    // zero.
    EXPECT_DOUBLE_EQ(KurvenCsvZahlLesen(QStringLiteral("abc")), 0.0);
}

TEST_F(KurvenCsvTest, DateinamenVorschlag)
{
    EXPECT_EQ(KurvenCsvDateiname(QStringLiteral("EF80"), QStringLiteral("12")), QStringLiteral("EF80_#12_Valdrix.csv"));
    // Without a measurement number the "#" goes too, along with its underscore. An empty tube name
    // leaves the leading underscore in place.
    EXPECT_EQ(KurvenCsvDateiname(QStringLiteral("EF80"), QString()), QStringLiteral("EF80_Valdrix.csv"));
    EXPECT_EQ(KurvenCsvDateiname(QString(), QString()), QStringLiteral("_Valdrix.csv"));
}

TEST(MessnummerOrdner, NurGanzeZahlen)
{
    // The text must be a whole number from 0 to 2147483647. Blanks around it and leading zeros
    // disappear, so "007" and "7" share one folder. Signs, commas, letters and path parts give an
    // empty name, as does a number too large for 32 bits.
    const std::pair<const char *, const char *> faelle[] = {
        {"12", "12"}, {" 7 ", "7"}, {"0", "0"}, {"007", "7"}, {"5/../..", ""}, {"..", ""}, {"-3", ""},
        {"1,5", ""}, {"", ""}, {"99999999999", ""}, {"2147483647", "2147483647"}, {"12a", ""},
    };
    for (const auto &[text, ordner] : faelle)
        EXPECT_EQ(MessnummerOrdnerName(QString::fromLatin1(text)), QString::fromLatin1(ordner)) << text;
}
