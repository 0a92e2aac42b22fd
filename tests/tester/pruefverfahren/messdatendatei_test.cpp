// The measured-data file as bytes: the layout of its 24 records, a round trip, the files of
// older programs, and damaged files that the reader refuses before anything is applied.
#include "common/zustand.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tests/fuzz/messdaten_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <QFile>
#include <QRandomGenerator>

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The sample sets the first and the last tube-data cell that the file holds, (1,2) and (3,66), so
// a wrong cell order shows up at a known record. The umlaut exercises the text encoding, the line
// break the line ends, and the null vakuum text a record of length 0. Single curve values are set
// after the fills, which would otherwise overwrite them.
Messdaten beispiel()
{
    Messdaten m;
    m.roehreAngefragt = QStringLiteral("EF80");
    m.roehrenDaten.setCell(1, 2, QStringLiteral("6,3"));
    m.roehrenDaten.setCell(1, 51, QStringLiteral("UA/IA"));
    m.roehrenDaten.setCell(3, 66, QStringLiteral("letzte"));
    m.emission.setCell(1, 4, QStringLiteral("100"));
    m.emission.setCell(2, 20, QStringLiteral("Ä"));
    m.fadentest = QStringLiteral("Zeile 1\nZeile 2");
    m.kurzschlusstest = QStringLiteral("kein Kurzschluss");
    m.vakuum = QString();
    m.ia.fill(-99.0);
    m.ig2.fill(-99.0);
    m.u.fill(0.0);
    m.ia[Kurven::index(1, 1, 1, 40)] = 12.5;
    m.u[Kurven::index(2, 3, 3, 0)] = 250.0;
    m.wechselspannungsSimulation = 1;
    m.bemerkungen = QStringLiteral("gut; sehr gut");
    m.id = QStringLiteral("100");
    m.roehreDaten = QStringLiteral("EF80");
    m.version = QStringLiteral("10.3.0.0");
    m.letzterGitterstrom = 0.05;
    m.gitterstrom[0] = 0.05;
    m.heizspannung = 6.3;
    m.heizstrom = 300.0;
    m.aufheizzeit = 12.0;
    m.aufheizText[0] = QStringLiteral("12");
    return m;
}

// Writes into a memory buffer and returns its bytes. A failed write is recorded by EXPECT_TRUE
// without stopping, so the caller still gets whatever reached the buffer.
QByteArray schreiben(const Messdaten &m)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(MessdatenSchreiben(b, m));
    return b.data();
}

// One record as the file holds it.
struct Satz {
    // S marks text, i a 32-bit integer, d a double and c a single byte. In the file a
    // little-endian 32-bit length follows the letter, so data starts 5 bytes into a record.
    char typ;
    QByteArray daten;
};

// Walks every record of the bytes; false when they do not divide into whole records.
bool saetze(const QByteArray &d, QList<Satz> &aus)
{
    qsizetype pos = 0;
    while (pos < d.size()) {
        if (d.size() - pos < 5)
            return false;
        const qint32 n = qFromLittleEndian<qint32>(d.constData() + pos + 1);
        // The length is compared with the bytes left instead of being added to pos, so a huge
        // value cannot overflow. A negative one must go too: with -5 the position would never
        // advance.
        if (n < 0 || d.size() - pos - 5 < n)
            return false;
        aus.append({d.at(pos), d.mid(pos + 5, n)});
        pos += 5 + n;
    }
    return true;
}

// Needs a record with at least four data bytes; the kind letter is not looked at.
qint32 ganz(const Satz &s)
{
    return qFromLittleEndian<qint32>(s.daten.constData());
}

} // namespace

TEST(MessdatenDatei, SaetzeInDerFestenReihenfolge)
{
    const QByteArray d = schreiben(beispiel());
    QList<Satz> s;
    ASSERT_TRUE(saetze(d, s));
    // 1 + (4 + 195) + (4 + 57) + 3 + 5904 + 1 + 4 + 7 + 3 + 2 records.
    ASSERT_EQ(s.size(), 1 + 199 + 61 + 3 + 5904 + 1 + 4 + 7 + 3 + 2);
    // Index of the next unchecked record. Each block below moves it past its own records, so a
    // block's offsets hold only while the blocks keep their order.
    int i = 0;
    EXPECT_EQ(s[i].typ, 'S');
    EXPECT_EQ(s[i++].daten, QByteArray("EF80"));
    // First column, column count, first row and row count of the tube grid. Columns 1 to 3 with
    // rows 2 to 66 give 3 x 65 = 195 cells.
    const qint32 kopf2[] = {1, 4, 2, 67};
    for (qint32 k : kopf2) {
        EXPECT_EQ(s[i].typ, 'i');
        EXPECT_EQ(s[i++].daten.size(), 4);
        EXPECT_EQ(ganz(s[i - 1]), k);
    }
    // Cells column by column: column 1 rows 2..66 first.
    EXPECT_EQ(s[i].daten, QByteArray("6,3"));
    // Row 51 is 49 records after row 2. The last cell, column 3 row 66, is at 2 x 65 + 64 = 194.
    EXPECT_EQ(s[i + 49].daten, QByteArray("UA/IA"));
    EXPECT_EQ(s[i + 194].daten, QByteArray("letzte"));
    for (int k = 0; k < 195; ++k)
        EXPECT_EQ(s[i + k].typ, 'S');
    i += 195;
    // The same four numbers for the emission grid: 3 columns with rows 2 to 20 give 57 cells, so
    // column 1 row 4 is at offset 2.
    const qint32 kopf3[] = {1, 4, 2, 21};
    for (qint32 k : kopf3)
        EXPECT_EQ(ganz(s[i++]), k);
    EXPECT_EQ(s[i + 2].daten, QByteArray("100"));
    EXPECT_EQ(s[i + 19 + 18].daten, QByteArray("\xC4")); // "Ä" in Windows-1252, column 2 row 20
    i += 57;
    // The writer turns the bare line feed of the sample into carriage return plus line feed.
    EXPECT_EQ(s[i++].daten, QByteArray("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(s[i++].daten, QByteArray("kein Kurzschluss"));
    EXPECT_EQ(s[i].typ, 'S');
    EXPECT_TRUE(s[i++].daten.isEmpty());
    // The curve set: three doubles per point, kind-major, 13 bytes a record.
    for (int k = 0; k < 5904; ++k) {
        ASSERT_EQ(s[i + k].typ, 'd');
        ASSERT_EQ(s[i + k].daten.size(), 8);
    }
    // Captures i by reference and so counts from the current record; it reads curve values only
    // until i moves past the curve set.
    auto zahl = [&](int k) { return qFromLittleEndian<double>(s[i + k].daten.constData()); };
    EXPECT_EQ(zahl(0), -99.0);
    EXPECT_EQ(zahl(2), 0.0);
    // Within a point ia comes first and u third, hence three times the point index, plus 2 for u.
    EXPECT_EQ(zahl(3 * Kurven::index(1, 1, 1, 40)), 12.5);
    EXPECT_EQ(zahl(3 * Kurven::index(2, 3, 3, 0) + 2), 250.0);
    i += 5904;
    EXPECT_EQ(s[i].typ, 'c');
    EXPECT_EQ(s[i++].daten, QByteArray(1, '\x01'));
    EXPECT_EQ(s[i++].daten, QByteArray("gut; sehr gut"));
    EXPECT_EQ(s[i++].daten, QByteArray("100"));
    EXPECT_EQ(s[i++].daten, QByteArray("EF80"));
    EXPECT_EQ(s[i++].daten, QByteArray("10.3.0.0"));
    // The heater voltage is the fifth of the seven doubles that follow the version text.
    EXPECT_EQ(qFromLittleEndian<double>(s[i + 4].daten.constData()), 6.3);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(s[i + k].typ, 'd');
    i += 7;
    EXPECT_EQ(s[i++].daten, QByteArray("12"));
    i += 2;
    EXPECT_EQ(s[i++].daten, QByteArray(" "));
    EXPECT_EQ(s[i++].daten, QByteArray(" "));
    // Together with the count at the top this shows that no record is left over at the end.
    EXPECT_EQ(i, s.size());
}

TEST(MessdatenDatei, RundreiseGibtDieselbenBytes)
{
    const QByteArray d = schreiben(beispiel());
    Messdaten m;
    QString grund;
    ASSERT_TRUE(MessdatenLesen(d, m, &grund)) << qPrintable(grund);
    EXPECT_EQ(m.roehrenDaten.cell(1, 51), QStringLiteral("UA/IA"));
    EXPECT_EQ(m.emission.cell(2, 20), QStringLiteral("Ä"));
    // The text keeps the file's line ends after reading. Writing it again must not double the
    // carriage return, or the byte comparison at the end would fail.
    EXPECT_EQ(m.fadentest, QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(m.ia[Kurven::index(1, 1, 1, 40)], 12.5);
    EXPECT_EQ(m.heizstrom, 300.0);
    EXPECT_EQ(m.aufheizText[0], QStringLiteral("12"));
    EXPECT_EQ(schreiben(m), d);
}

TEST(MessdatenDatei, AelteresProgrammEndetNachDerVersion)
{
    QByteArray d = schreiben(beispiel());
    // Cut after record 12: 7 doubles, 3 texts (" 12", two empty) and two blanks follow it.
    const int rest = 7 * 13 + (5 + 2) + 5 + 5 + 2 * (5 + 1);
    d.chop(rest);
    Messdaten m;
    // A value set beforehand shows that the reader resets fields the short file lacks instead of
    // leaving old contents in place.
    m.heizstrom = 5.0;
    ASSERT_TRUE(MessdatenLesen(d, m));
    EXPECT_EQ(m.version, QStringLiteral("10.3.0.0"));
    EXPECT_EQ(m.heizstrom, 0.0);
    EXPECT_TRUE(m.aufheizText[0].isEmpty());
}

TEST(MessdatenDatei, BeschaedigteDateiWirdAbgelehnt)
{
    const QByteArray gut = schreiben(beispiel());
    const qsizetype satz2 = 5 + 4;             // after record 1 ("EF80")
    // The first double starts the curve set. The explicit length 5 is needed because the pattern
    // contains zero bytes, at which a plain C string would end.
    const qsizetype satz7 = gut.indexOf(QByteArray("d\x08\x00\x00\x00", 5));
    ASSERT_GT(satz7, 0);
    struct Fall {
        const char *name;
        std::function<void(QByteArray &)> schaden;
    };
    // Overwrites the value of the integer record starting at pos, skipping its 5 header bytes. The
    // non-const data() detaches the copy, so gut stays intact.
    auto ganzSetzen = [](QByteArray &d, qsizetype pos, qint32 wert) { qToLittleEndian<qint32>(wert, d.data() + pos + 5); };
    // An integer record takes 9 bytes, so satz2 + 9 is the column count and satz2 + 27 the row
    // count. Cutting at satz7 + 100 x 13 + 3 leaves 100 whole doubles and 3 bytes of the next. The
    // chop in record 20 removes the two blanks, two empty texts and 3 of the 7 bytes of "12".
    const Fall faelle[] = {
        {"Zaehler 1000 x 1000", [&](QByteArray &d) { ganzSetzen(d, satz2 + 9, 1000); ganzSetzen(d, satz2 + 27, 1000); }},
        {"erste Spalte 0", [&](QByteArray &d) { ganzSetzen(d, satz2, 0); }},
        {"201 Zeilen", [&](QByteArray &d) { ganzSetzen(d, satz2 + 27, 201); }},
        {"Satz 7 gekuerzt", [&](QByteArray &d) { d.truncate(satz7 + 100 * 13 + 3); }},
        {"falsche Satzart", [&](QByteArray &d) { d[satz7 + 13 * 7] = 'i'; }},
        {"Textlaenge zu gross", [&](QByteArray &d) { qToLittleEndian<qint32>(1 << 30, d.data() + 1); }},
        {"mitten im Satz 20 zu Ende", [&](QByteArray &d) { d.chop(2 * 6 + 5 + 5 + 3); }},
        {"leer", [&](QByteArray &d) { d.clear(); }},
    };
    for (const Fall &f : faelle) {
        QByteArray d = gut;
        f.schaden(d);
        Messdaten m;
        // The marker must survive: a refused file leaves the caller's data as it was, even when
        // the damage lies far behind the first record.
        m.roehreAngefragt = QStringLiteral("unveraendert");
        QString grund;
        EXPECT_FALSE(MessdatenLesen(d, m, &grund)) << f.name;
        EXPECT_FALSE(grund.isEmpty()) << f.name;
        EXPECT_EQ(m.roehreAngefragt, QStringLiteral("unveraendert")) << f.name;
    }
}

TEST(MessdatenDatei, VersionMitStatischenErgebnissen)
{
    const std::pair<const char *, bool> faelle[] = {
        {"10.2.7.9", false}, {"10.2.7.10", false}, {"10.2.8.0", true}, {"10.3.0.0", true},
        {"11.0.1.0", true},  {"1.0.0", false},     {"##", false},      {"", false},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(VersionMitStatischenErgebnissen(QString::fromLatin1(text)), erwartet) << text;
}

TEST(MessdatenDatei, DezimaltrennzeichenUndAlteKurvenarten)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    // Both point and comma become the configured separator, while the semicolon between the
    // numbers stays.
    EXPECT_EQ(DezimaltrennzeichenAnpassen(QStringLiteral("1.5; 2,5")), QStringLiteral("1,5; 2,5"));
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(DezimaltrennzeichenAnpassen(QStringLiteral("1.5; 2,5")), QStringLiteral("1.5; 2.5"));
    // The setting outlives the test, so the comma is put back before going on.
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(KurvenartAltNachNeu(51, QStringLiteral("UA-Kennl.")), QStringLiteral("UA/IA"));
    EXPECT_EQ(KurvenartAltNachNeu(51, QStringLiteral("UG2-Kennl.")), QStringLiteral("UG2/IA"));
    EXPECT_EQ(KurvenartAltNachNeu(37, QStringLiteral("UG1-Kennl.")), QStringLiteral("UG1/IA"));
    // Only certain rows hold a curve kind: the same text that is translated in row 51 passes
    // unchanged in row 50.
    EXPECT_EQ(KurvenartAltNachNeu(50, QStringLiteral("UA-Kennl.")), QStringLiteral("UA-Kennl."));
}

TEST(MessdatenDatei, FixtureEinesUnabhaengigenSchreibersUndBegrenzterFuzzlauf)
{
    QFile f(TestHilfen::quellordner() + QStringLiteral("/tests/fuzz/korpus_messdaten/ef80.rmd"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fixture = f.readAll();
    Messdaten m;
    QString grund;
    ASSERT_TRUE(MessdatenLesen(fixture, m, &grund)) << qPrintable(grund);
    EXPECT_EQ(m.roehrenDaten.cell(1, 2), QStringLiteral("6,3"));
    EXPECT_EQ(m.emission.cell(1, 4), QStringLiteral("100"));
    EXPECT_EQ(m.heizstrom, 300.0);
    // Reading and rewriting must reproduce a file byte for byte that did not come from beispiel().
    EXPECT_EQ(schreiben(m), fixture);

    // The fixed seed makes each run try the same 300 inputs, so a failure can be repeated.
    QRandomGenerator zufall(4713);
    for (int n = 0; n < 300; ++n) {
        QByteArray b = fixture;
        // One to six bytes are overwritten; positions may repeat, and a new value may equal the
        // old one.
        for (int k = 1 + zufall.bounded(6); k > 0; --k)
            b[zufall.bounded(b.size())] = static_cast<char>(zufall.bounded(256));
        // Every fifth input, 60 in all, is also cut to a random length from 0 to one byte short of
        // the whole.
        if (n % 5 == 0)
            b.truncate(zufall.bounded(b.size()));
        MessdatenFuzzEingabe(b.constData(), size_t(b.size()));
    }
}
