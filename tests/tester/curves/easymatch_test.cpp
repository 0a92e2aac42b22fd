// Easy-match without the window: the table file (round trip, byte layout, the files it
// refuses), Auto-Match against a python computation, the curve-kind labels and the files
// of a designation.
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "tester/curves/easymatch.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tests/fuzz/ema_fuzz_koerper.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/curves/kurvenhilfen.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace EasyMatch;

namespace {

// A table with n measurements whose system-1 currents come from strom(row, point).
MemoryGrid tabelle(int n, const std::function<QString(int, int)> &strom)
{
    // Row 0 and row 1 sit above the measurements. They fill rows 2 to n + 1, and the last row
    // stays empty as in a real table. With n = 6 the grid has 9 rows and row 8 is the empty one.
    MemoryGrid t(kSpalten, kLeereTabelleZeilen, 0, 2);
    TabelleLeeren(t);
    t.setRowCount(kLeereTabelleZeilen + n);
    // Row 1 carries the voltages of system 1 in columns 8 to 48: point 0 is -20 V, point 40 is 0
    // V.
    for (int i = 0; i <= 40; ++i)
        t.setCell(8 + i, 1, ZahlAllgemein(-20.0 + 0.5 * i));
    for (int m = 0; m < n; ++m) {
        const int z = 2 + m;
        for (int c = 0; c < 3; ++c)
            t.setCell(c, z, QStringLiteral("<-"));
        // The running number is what identifies a measurement after Auto-Match has sorted the
        // rows.
        t.setCell(3, z, QString::number(m + 1));
        t.setCell(4, z, QStringLiteral("EF80 #%1").arg(100 + m));
        // Systems 2 and 3 get -99 at all 41 points, the mark for a point without a value, so only
        // system 1 brings currents.
        for (int s = 1; s <= 3; ++s)
            for (int i = 0; i <= 40; ++i)
                t.setCell(blockSpalte(s) + i, z, s == 1 ? strom(m, i) : QStringLiteral("-99"));
    }
    return t;
}

// Returns the bytes the writer makes. The second kind flag is the inverse of g1, so exactly one of
// the two is set in the file.
QByteArray datei(const StringGrid &referenz, const StringGrid &t, bool g1 = true)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DateiSchreiben(b, referenz, t, g1, !g1);
    return b.data();
}

// Reads bytes into both grids and drops the two kind flags, for tests that only ask whether a file
// is accepted and, through grund, why it was refused.
bool lesen(const QByteArray &bytes, MemoryGrid &referenz, MemoryGrid &t, QString *grund = nullptr)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    bool g1 = false, ausgang = false;
    return DateiLesen(b, referenz, t, g1, ausgang, grund);
}

// Gives each cell in rows 1 to 14 its own text, so swapped rows or columns show up in a
// comparison: column 2, row 5 becomes text + "205". Row 15 stays as ReferenzLeeren leaves it.
MemoryGrid referenzMit(const QString &text)
{
    MemoryGrid r(kReferenzSpalten, kReferenzZeilen, 1, 1);
    ReferenzLeeren(r);
    for (int c = 0; c < 4; ++c)
        for (int z = 1; z <= 14; ++z)
            r.setCell(c, z, text + QString::number(c * 100 + z));
    return r;
}

// The state both grids must have after a refused file: the reference keeps its 4 by 16 size
// without texts below row 0, and the table shrinks to three rows.
void erwarteLeer(const MemoryGrid &referenz, const MemoryGrid &t)
{
    EXPECT_EQ(referenz.colCount(), 4);
    EXPECT_EQ(referenz.rowCount(), 16);
    for (int c = 0; c < 4; ++c)
        for (int z = 1; z < 16; ++z)
            EXPECT_TRUE(referenz.cell(c, z).isEmpty());
    EXPECT_EQ(t.colCount(), kSpalten);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(0, 2), QStringLiteral("<-"));
    EXPECT_EQ(t.cell(4, 1), kLeereBeschriftung);
    // Starts at column 3 because the empty table still shows an arrow in column 0 of this row.
    for (int c = 3; c < kSpalten; ++c)
        EXPECT_TRUE(t.cell(c, 2).isEmpty());
}

// Points 0 to 3 have no value, then the current rises in a straight line that is steeper for each
// further measurement: m = 1, i = 7 gives 2 * 0.25 * 4 = 2.
const std::function<QString(int, int)> kSteigend = [](int m, int i) {
    return i < 4 ? QStringLiteral("-99") : ZahlAllgemein((m + 1) * 0.25 * (i - 3));
};

} // namespace

TEST(EasyMatchDatei, SpeichernUndLadenGebenDieselbenZellen)
{
    // The umlaut makes the encoding visible: it is one byte in Windows-1252 but two in UTF-8.
    const MemoryGrid referenz = referenzMit(QStringLiteral("ä"));
    const MemoryGrid t = tabelle(3, kSteigend);
    const QByteArray bytes = datei(referenz, t, false);
    // Counts first, then the cells column by column from row 1, Windows-1252 texts.
    EXPECT_TRUE(bytes.startsWith(TestHilfen::bytes(QStringLiteral("69 04 00 00 00 10 00 00 00 69 04 00 00 00 04 00 00 00"))));
    // Each count takes 9 bytes (type, size 4, value), so the first cell starts at 18. Its length
    // of 2 covers "ä1"; UTF-8 would give 3.
    EXPECT_EQ(bytes.mid(18, 5), TestHilfen::bytes(QStringLiteral("53 02 00 00 00")));
    EXPECT_EQ(bytes.mid(23, 2), QByteArray("\xe4" "1"));
    EXPECT_TRUE(bytes.endsWith(TestHilfen::bytes(QStringLiteral("69 04 00 00 00 00 00 00 00 69 04 00 00 00 01 00 00 00"))));

    // Both grids start with wrong sizes, so the test also shows that reading sets the dimensions.
    MemoryGrid r2(2, 2, 1, 1), t2(5, 5, 0, 2);
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    // The flags start as the opposite of what the file holds; a reader that left them alone would
    // fail below.
    bool g1 = true, ausgang = false;
    ASSERT_TRUE(DateiLesen(b, r2, t2, g1, ausgang));
    EXPECT_FALSE(g1);
    EXPECT_TRUE(ausgang);
    ASSERT_EQ(t2.rowCount(), t.rowCount());
    ASSERT_EQ(t2.colCount(), kSpalten);
    for (int z = 1; z < t.rowCount(); ++z)
        for (int c = 0; c < kSpalten; ++c)
            ASSERT_EQ(t2.cell(c, z), t.cell(c, z)) << c << "/" << z;
    for (int z = 1; z < 16; ++z)
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(r2.cell(c, z), referenz.cell(c, z));
}

// Only the layout the writer makes is taken; anything else leaves both grids empty.
TEST(EasyMatchDatei, VerweigerteDateienLassenBeideGridsLeer)
{
    const MemoryGrid referenz = referenzMit(QStringLiteral("r"));
    const QByteArray gut = datei(referenz, tabelle(2, kSteigend));
    // Where the table's counts stand: after the reference's 60 cells.
    qsizetype pos = 18;
    // A cell is one type byte, a 4-byte length and the text, so a two-character text moves pos by
    // 7. The 60 cells are 4 columns of rows 1 to 15.
    for (int i = 0; i < 60; ++i)
        pos += 5 + qFromLittleEndian<qint32>(gut.constData() + pos + 1);
    // Stops here if the walk missed the counts, since the offsets of the cases below all build on
    // pos.
    ASSERT_EQ(gut.at(pos), 'i');
    // A number written over the 4 bytes at an offset.
    auto mitZahl = [&](qsizetype an, qint32 wert) {
        QByteArray b = gut;
        qToLittleEndian<qint32>(wert, b.data() + an);
        return b;
    };
    // pos + 18 is the type byte of the table's first cell, behind the two counts; its length
    // follows at pos + 19.
    QByteArray falscherTyp = gut;
    falscherTyp[pos + 18] = 'd';
    // Value offsets: 5 and 14 are the reference's row and column counts, pos + 5 and pos + 14 the
    // table's. The table cut keeps half of the cell bytes: 36 is the two counts plus the two kind
    // flags at the end, and dropping the last 18 bytes removes just those flags.
    const struct {
        const char *fall;
        QByteArray bytes;
    } faelle[] = {
        {"leer", QByteArray()},
        {"in der Referenz abgeschnitten", gut.left(200)},
        {"in der Tabelle abgeschnitten", gut.left(pos + 18 + (gut.size() - pos - 36) / 2)},
        {"ohne die Kennlinienart", gut.left(gut.size() - 18)},
        {"10^9 Zeilen", mitZahl(pos + 5, 1000000000)},
        {"negative Zeilenzahl", mitZahl(pos + 5, -3)},
        {"nur zwei Zeilen", mitZahl(pos + 5, 2)},
        {"130 Spalten", mitZahl(pos + 14, 130)},
        {"Referenz 5 Spalten", mitZahl(14, 5)},
        {"Referenz 17 Zeilen", mitZahl(5, 17)},
        {"eine Zelle keine Zeichenkette", falscherTyp},
        {"Zellenlänge über das Dateiende", mitZahl(pos + 19, 50000)},
    };
    for (const auto &f : faelle) {
        // The table starts larger and with old texts, so a reader that merely returned false
        // without clearing would be noticed.
        MemoryGrid r(4, 16, 1, 1), t(kSpalten, 9, 0, 2);
        for (int z = 1; z < 9; ++z)
            t.setCell(5, z, QStringLiteral("alt"));
        QString grund;
        EXPECT_FALSE(lesen(f.bytes, r, t, &grund)) << f.fall;
        EXPECT_FALSE(grund.isEmpty()) << f.fall;
        erwarteLeer(r, t);
    }
    // The untouched file reads.
    MemoryGrid r(4, 16, 1, 1), t(kSpalten, 3, 0, 2);
    // Shows that the refusals come from the changes made above and not from a base file that could
    // never be read.
    EXPECT_TRUE(lesen(gut, r, t));
    EXPECT_EQ(Messungen(t), 2);
}

// A bounded fuzz run in every test run: mutated tables through the same input routine as
// the libFuzzer target (tests/fuzz/ema_fuzz.cxx).
TEST(EasyMatchDatei, BegrenzterFuzzlauf)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_ema"));
    ASSERT_GE(saaten.size(), 2);
    // A fixed seed gives the same 300 inputs in each run, so a failure can be repeated.
    QRandomGenerator zufall(4113);
    for (int n = 0; n < 300; ++n) {
        QByteArray b = saaten[n % saaten.size()];
        // Overwrites one to six bytes at random places. The seeds must not be empty, as there
        // would be no byte to write to.
        for (int k = 1 + zufall.bounded(6); k > 0; --k)
            b[zufall.bounded(b.size())] = static_cast<char>(zufall.bounded(256));
        // Every fifth input is also cut to a random shorter length, possibly to nothing.
        if (n % 5 == 0)
            b.truncate(zufall.bounded(b.size()));
        EmaFuzzEingabe(b.constData(), size_t(b.size()));
    }
    SUCCEED();
}

TEST(EasyMatch, AutoMatchRechnetWiePythonUndLaesstDieLeereZeileZuletzt)
{
    // Six measurements: the reference, two equal ones (their order must stay), one whose
    // end point reads -99 (a negative figure), one with gaps and one with points at 0.
    const std::function<QString(int, int)> strom = [](int m, int i) -> QString {
        if (i < 4)
            return QStringLiteral("-99");
        switch (m) {
        case 0: return ZahlAllgemein(0.3 * (i - 3));
        case 1:
        case 2: return ZahlAllgemein(0.35 * (i - 3));
        case 3: return i == 37 ? QStringLiteral("-99") : ZahlAllgemein(0.5 * (i - 3));
        case 4: return i % 3 == 0 ? QStringLiteral("-99") : ZahlAllgemein(0.4 * (i - 3));
        default: return i < 20 ? QStringLiteral("0") : ZahlAllgemein(0.2 * (i - 3));
        }
    };
    // Measurement number m + 1 belongs to case m, so the row with the -99 end point is number 4
    // and the equal pair is 2 and 3.
    MemoryGrid t = tabelle(6, strom);

    TestHilfen::TempOrdner ordner;
    QByteArray text;
    // The export must come before AutoMatch, which reorders the rows of t. Each line holds the
    // number and the 41 currents of system 1; the empty last row is left out.
    for (int z = 2; z < t.rowCount() - 1; ++z) {
        QStringList zeile = {t.cell(3, z)};
        for (int i = 0; i <= 40; ++i)
            zeile << t.cell(8 + i, z);
        text += zeile.join(QLatin1Char(';')).toUtf8() + '\n';
    }
    ordner.schreiben(QStringLiteral("tabelle.txt"), text);
    const auto python = PythonZeilen(QStringLiteral("tests/tester/curves/easymatch.py"), {ordner.datei(QStringLiteral("tabelle.txt"))});

    const AutoMatchErgebnis e = AutoMatch(t);
    ASSERT_EQ(e.meldung, 0);
    // The reference is valid from point 4 to 40 and the expected range lies three points inside on
    // both sides: 7 to 37. That is why case 3 puts its -99 at point 37.
    EXPECT_EQ(e.start, 7);
    EXPECT_EQ(e.ende, 37);
    // Descending figures; the equal ones in their order; the -99 end point last of the
    // measurements, and the empty row stays the last row.
    ASSERT_EQ(t.rowCount(), 9);
    QStringList reihenfolge;
    for (int z = 2; z < 8; ++z)
        reihenfolge << t.cell(3, z);
    EXPECT_EQ(reihenfolge.join(QLatin1Char(',')), QStringLiteral("2,3,5,1,6,4"));
    // Column 6 is the figure the rows are sorted by; equal neighbours are allowed.
    for (int z = 2; z < 7; ++z)
        EXPECT_GE(TextNachDouble(t.cell(6, z)), TextNachDouble(t.cell(6, z + 1)));
    EXPECT_LT(TextNachDouble(t.cell(6, 7)), 0.0);
    for (int c = 0; c < kSpalten; ++c)
        EXPECT_TRUE(t.cell(c, 8).isEmpty()) << c;

    // The skip comes after the checks that need no python, so those run on every machine.
    if (python.empty())
        GTEST_SKIP() << "python3 with numpy missing";
    // One line for the range, then one for each of the six measurements.
    ASSERT_EQ(python.size(), 7u);
    EXPECT_EQ(python[0], (std::vector<double>{7, 37}));
    for (std::size_t k = 1; k < python.size(); ++k) {
        const int nummer = static_cast<int>(python[k][0]);
        // Finds the row by its number, because python's lines need not follow the sorted order.
        int z = 2;
        while (z < 8 && t.cell(3, z).toInt() != nummer)
            ++z;
        ASSERT_LT(z, 8);
        // The tolerance is absolute up to 1 and relative above it: an expected 50 allows 5e-8.
        EXPECT_NEAR(TextNachDouble(t.cell(5, z)), python[k][1], 1e-9 * std::max(1.0, std::abs(python[k][1]))) << nummer;
        EXPECT_NEAR(TextNachDouble(t.cell(6, z)), python[k][2], 1e-9 * std::max(1.0, std::abs(python[k][2]))) << nummer;
    }
}

TEST(EasyMatch, AutoMatchOhneOderMitZuWenigenReferenzpunkten)
{
    // The cases sit on the limit: points 10 to 20 are 11 values and give 990, one more point is
    // enough. No point at all, or only four, gives 989.
    const struct {
        int erster, letzter; // valid points of the reference (-1: none)
        int meldung;
    } faelle[] = {{-1, -1, 989}, {0, 3, 989}, {10, 20, 990}, {10, 21, 0}, {0, 40, 0}};
    for (const auto &f : faelle) {
        MemoryGrid t = tabelle(2, [&f](int, int i) {
            return i >= f.erster && i <= f.letzter && f.erster >= 0 ? QStringLiteral("1,5") : QStringLiteral("-99");
        });
        // A marker in a column that Auto-Match fills; when it reports a message, the table must
        // not have been changed.
        t.setCell(5, 2, QStringLiteral("unberührt"));
        const AutoMatchErgebnis e = AutoMatch(t);
        EXPECT_EQ(e.meldung, f.meldung) << f.erster << "-" << f.letzter;
        if (f.meldung != 0)
            EXPECT_EQ(t.cell(5, 2), QStringLiteral("unberührt"));
    }
}

TEST(EasyMatch, KurvenartenUndZeileEinerMessung)
{
    // Columns are the systems, row 37 holds the input-curve kind and row 51 the output-curve kind.
    // System 3 is left blank on purpose.
    MemoryGrid daten(4, 67, 1, 2);
    daten.setCell(1, 37, QStringLiteral("UG1/IA"));
    daten.setCell(1, 51, QStringLiteral("UA/IA"));
    daten.setCell(2, 37, QStringLiteral("UG1/IA"));
    daten.setCell(2, 51, QStringLiteral("UG2/IA"));
    EXPECT_EQ(KurvenWaehlen(daten, true).zeile(), QStringLiteral("Ug1 | Ug1 | -"));
    const Kurvenwahl w = KurvenWaehlen(daten, false);
    EXPECT_EQ(w.zeile(), QStringLiteral("Ua | UG2 | -"));
    EXPECT_EQ(w.art[1], Kurven::kA);
    EXPECT_EQ(w.art[2], Kurven::kG2);
    // A blank kind is shown as "-" in the text, yet its entry in art still reads kG2.
    EXPECT_EQ(w.art[3], Kurven::kG2);
    // The type is cut at its first blank, and two blanks stand before the number sign.
    EXPECT_EQ(MessungsName(QStringLiteral("ECC83 Triode(double)"), QStringLiteral("7")), QStringLiteral("ECC83  #7"));

    // A first measurement takes the voltages; a second only where a voltage reads "0".
    Kurvensatz k;
    for (int i = 0; i <= 40; ++i) {
        k.uWert(Kurven::kA, 1, 1, i) = 5.0 * i;
        k.iaWert(Kurven::kA, 1, 1, i) = i < 2 ? -99.0 : 0.5 * i;
    }
    MemoryGrid t(kSpalten, 3, 0, 2);
    TabelleLeeren(t);
    MessungEintragen(t, k, w, QStringLiteral("A #1"));
    // The measurement goes in above the empty row, so the grid grows by one.
    ASSERT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.cell(3, 2), QStringLiteral("1"));
    EXPECT_EQ(t.cell(4, 2), QStringLiteral("A #1"));
    EXPECT_EQ(t.cell(8, 2), QStringLiteral("-99"));
    // Point 40 lands in column 48: 0.5 * 40 = 20 for the current and 5 * 40 = 200 for the voltage
    // above it.
    EXPECT_EQ(t.cell(48, 2), QStringLiteral("20"));
    EXPECT_EQ(t.cell(48, 1), QStringLiteral("200"));
    EXPECT_EQ(t.cell(8, 1), QStringLiteral("0"));
    // Now every voltage differs from the stored ones. Only point 0 may change, since its real 0 V
    // reads the same as an unset voltage; point 1 keeps its 5.
    for (int i = 0; i <= 40; ++i)
        k.uWert(Kurven::kA, 1, 1, i) = 7.0;
    MessungEintragen(t, k, w, QStringLiteral("B #2"));
    EXPECT_EQ(t.cell(3, 3), QStringLiteral("2"));
    EXPECT_EQ(t.cell(8, 1), QStringLiteral("7"));
    EXPECT_EQ(t.cell(9, 1), QStringLiteral("5"));
    EXPECT_EQ(Messungen(t), 2);
    for (int c = 0; c < kSpalten; ++c)
        EXPECT_TRUE(t.cell(c, 4).isEmpty());

    // The returned list leaves out points without a current, while the copy keeps all of them at
    // their own index, including the -99.
    QPointF kopie[Kurven::kPunkte];
    const QList<QPointF> punkte = ZeilenKurve(t, 2, 1, &kopie);
    EXPECT_EQ(punkte.size(), 39); // points 0 and 1 are empty
    EXPECT_EQ(kopie[0], QPointF(7.0, -99.0));
}

TEST(EasyMatch, MessdateienEinerBezeichnung)
{
    TestHilfen::TempOrdner ordner;
    for (const char *n : {"EF80_#1.rmd", "ef86_12.RMD", "EF8.txt", "ECC83_#2.rmd", "EF80 alt.rmd"})
        ordner.schreiben(QString::fromLatin1(n), "x");
    // A folder whose name fits the prefix and the extension must not be listed as a measurement
    // file.
    QDir(ordner.pfad()).mkdir(QStringLiteral("EF89.rmd"));
    // Upper and lower case are treated alike in name, extension and order. A question mark stands
    // for any one character, while a path separator or an empty designation finds nothing rather
    // than leaving the folder or listing all files.
    const struct {
        const char *bezeichnung;
        QStringList treffer;
    } faelle[] = {
        {"EF8", {QStringLiteral("EF80 alt.rmd"), QStringLiteral("EF80_#1.rmd"), QStringLiteral("ef86_12.RMD")}},
        {"ef80_", {QStringLiteral("EF80_#1.rmd")}},
        {"E?C", {QStringLiteral("ECC83_#2.rmd")}},
        {"EL84", {}},
        {"../EF8", {}},
        {"EF8/", {}},
        {"..\\EF8", {}},
        {"", {}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(MessdateienMitPraefix(ordner.pfad(), QString::fromLatin1(f.bezeichnung)), f.treffer) << f.bezeichnung;
}

TEST(EasyMatch, FuehrendeZahlMitVorzeichen)
{
    // Leading blanks and tabs are skipped, one sign is taken and digits are read up to the first
    // other character. A sign must touch its digits, so "- 5" gives 0, which a caller cannot tell
    // from a real zero.
    const std::pair<const char *, qint32> faelle[] = {{"00042", 42}, {"  17#3", 17}, {"-5", -5}, {"+7x", 7},
                                                      {"- 5", 0},    {"abc", 0},     {"", 0},    {"\t9", 9}};
    for (const auto &[text, wert] : faelle)
        EXPECT_EQ(FuehrendeZahlMitVorzeichen(QString::fromLatin1(text)), wert) << text;
}
