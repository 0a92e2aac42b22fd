/*
 * Tests how print forms are written to file, read back, and prepared for display. Two helpers
 * build the expected records by hand, so the byte layout is checked independently of the writer,
 * while a third writes a form into memory so that two forms can be compared by their bytes. The
 * fixture resets the program's global state around each test and points the data folder at a
 * temporary one, where the tests put their forms and pictures. The later tests feed in cut,
 * missing and altered files.
 */
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckzustand.h"
#include "tests/fuzz/druckformular_fuzz_koerper.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/zustand.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// An int record is the kind byte, the length 4 as four bytes and then the value, so 11 gives 69 04
// 00 00 00 0B 00 00 00. The explicit size 5 is needed because the literal contains zero bytes, at
// which a plain C string would end.
QByteArray intSatz(qint32 w)
{
    QByteArray b("i\x04\0\0\0", 5);
    b.append(reinterpret_cast<const char *>(&w), 4); // little-endian machine
    return b;
}

// The count is in bytes and no terminator follows, so the caller must pass text already in
// Windows-1252. An empty text still takes five bytes.
QByteArray textSatz(const QByteArray &ansi)
{
    QByteArray b("S", 1);
    const qint32 n = static_cast<qint32>(ansi.size());
    b.append(reinterpret_cast<const char *>(&n), 4);
    return b + ansi;
}

QByteArray bytesVon(const Druckformular &f)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DruckformularSchreiben(f, b);
    return b.data();
}

class Druckformular_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        druckenZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        bibliothek().globaleDatenOrdner = ordner.pfad() + QStringLiteral("/");
    }
    // Runs before the fixture's members are destroyed, so the temporary folder still exists during
    // this reset.
    void TearDown() override { TesterZustandZuruecksetzen(); }
    TestHilfen::TempOrdner ordner;
    TestHilfen::SchnelleUhr uhr;
};

} // namespace

// A new form saved at once is the four leading records and the grid block of 440 empty
// cells; a cell with "ä" is one Windows-1252 byte; saving what was loaded gives the bytes again.
TEST_F(Druckformular_, DateiBytegenau)
{
    QByteArray erwartet = intSatz(0) + textSatz("10") + textSatz("10") + textSatz("0");
    // The grid block opens with 0, 11, 1, 41. The cells after it are 11 columns by 40 rows, which
    // makes 440; heading row 0 is not among them.
    erwartet += intSatz(0) + intSatz(11) + intSatz(1) + intSatz(41);
    for (int i = 0; i < 440; ++i)
        erwartet += textSatz({});
    const QString pfad = ordner.datei("leer.pfo");
    Druckformular f;
    ASSERT_TRUE(DruckformularSpeichernExecute(f, pfad));
    EXPECT_EQ(TestHilfen::hex(ordner.lesen("leer.pfo")), TestHilfen::hex(erwartet));

    f.objekte.setCell(Formular::kArt, 1, "text");
    f.objekte.setCell(Formular::kBreite, 1, "Prüfung ä");
    f.papierformat = 2;
    f.randLinks = "-5";
    ASSERT_TRUE(DruckformularSpeichernExecute(f, pfad));
    const QByteArray gespeichert = ordner.lesen("leer.pfo");
    // The literal is split after \xFC because the "f" of "fung" would otherwise be read as a
    // further hex digit.
    EXPECT_TRUE(gespeichert.contains(textSatz("Pr\xFC" "fung \xE4")));

    Druckformular g;
    ASSERT_TRUE(DruckformularLadenExecute(g, pfad));
    EXPECT_EQ(g.papierformat, 2);
    EXPECT_EQ(g.randLinks, "-5");
    EXPECT_EQ(g.zelle(Formular::kBreite, 1), QStringLiteral("Prüfung ä"));
    EXPECT_EQ(g.zelle(Formular::kArt, 0), QStringLiteral("objekt"));
    EXPECT_EQ(bytesVon(g), gespeichert);

    // The sample forms read and write back unchanged.
    const QDir proben(TestHilfen::quellordner() + "/data/programm/common_data_and_settings");
    const QStringList formulare = proben.entryList({"*.pfo"});
    // Without this check an empty folder would skip the loop and the test would still pass.
    ASSERT_EQ(formulare.size(), 2);
    for (const QString &name : formulare) {
        QFile d(proben.filePath(name));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        const QByteArray roh = d.readAll();
        Druckformular p;
        ASSERT_TRUE(DruckformularLesen(roh, p)) << name.toStdString();
        EXPECT_EQ(bytesVon(p), roh) << name.toStdString();
    }
}

// Load steps: the colours columns 5 and 6 show, and the preview pictures of the two free
// picture kinds (a later row wins, a missing file keeps the picture).
TEST_F(Druckformular_, AnzeigeNachDemLaden)
{
    QImage blau(20, 10, QImage::Format_RGB32);
    blau.fill(Qt::blue);
    ASSERT_TRUE(blau.save(ordner.datei("blau.bmp"), "BMP"));
    QImage gruen(30, 10, QImage::Format_RGB32);
    gruen.fill(Qt::green);
    ASSERT_TRUE(gruen.save(ordner.datei("gruen.jpg"), "JPG"));

    Druckformular f;
    struct Zeile {
        const char *art, *c5, *c6, *c7;
        QColor farbe5, farbe6;
    };
    // Colours are numbers with red in the lowest byte: 255 is red, 65280 green and 16711680
    // (FF0000 hex) blue. White is expected for "p", for empty cells and wherever the kind does not
    // use the column as a colour, as with 255 on a picture.
    const QList<Zeile> zeilen = {
        {"text", "255", "16711680", "", QColor(255, 0, 0), QColor(0, 0, 255)},
        {"line", "65280", "1", "", QColor(0, 255, 0), Qt::white},
        {"barcode", "p", "", "", Qt::white, Qt::white},
        {"heater", "", "", "Arial", Qt::white, Qt::white},
        {"picture_1", "255", "e", "blau.bmp", Qt::white, Qt::white},
        {"picture_2", "p", "", "gruen.JPG", Qt::white, Qt::white},
        {"picture_2", "", "", "fehlt.bmp", Qt::white, Qt::white},
        {"picture_1", "", "", "bild.png", Qt::white, Qt::white},
    };
    for (int i = 0; i < zeilen.size(); ++i) {
        // Entry i goes to grid row i + 1, since row 0 holds the headings.
        f.objekte.setCell(0, i + 1, zeilen[i].art);
        f.objekte.setCell(5, i + 1, zeilen[i].c5);
        f.objekte.setCell(6, i + 1, zeilen[i].c6);
        f.objekte.setCell(7, i + 1, zeilen[i].c7);
    }
    // The table names the file in capitals, which is a different file from gruen.jpg on a
    // case-sensitive file system. It has to exist before the load below.
    ASSERT_TRUE(gruen.save(ordner.datei("gruen.JPG"), "JPG"));
    ASSERT_TRUE(DruckformularSpeichernExecute(f, ordner.datei("f.pfo")));
    Druckformular g;
    ASSERT_TRUE(DruckformularLadenExecute(g, ordner.datei("f.pfo")));
    for (int i = 0; i < zeilen.size(); ++i) {
        SCOPED_TRACE(zeilen[i].art);
        EXPECT_EQ(g.anzeigeFarbe[0][i + 1], zeilen[i].farbe5);
        EXPECT_EQ(g.anzeigeFarbe[1][i + 1], zeilen[i].farbe6);
    }
    EXPECT_EQ(g.zelle(6, 2), QStringLiteral("1"));
    // The widths 20 and 30 tell which picture was kept.
    EXPECT_EQ(g.vorschauBild1.size(), QSize(20, 10));
    EXPECT_EQ(g.vorschauBild2.size(), QSize(30, 10));
}

// A file that cannot be read, or ends anywhere before its last cell, leaves the form that
// was loaded before; a failed save writes nothing.
TEST_F(Druckformular_, UnvollstaendigeDateiAendertNichts)
{
    Druckformular f;
    f.objekte.setCell(0, 1, "text");
    f.objekte.setCell(3, 1, "Erstes Formular");
    const QByteArray ganz = bytesVon(f);
    Druckformular anderes;
    anderes.papierformat = 1;
    anderes.objekte.setCell(0, 40, "line");
    const QByteArray zweites = bytesVon(anderes);

    Druckformular g;
    ASSERT_TRUE(DruckformularLesen(ganz, g));
    EXPECT_FALSE(DruckformularLadenExecute(g, ordner.datei("gibtsnicht.pfo")));
    // The four leading records take 9 + 7 + 7 + 6 = 29 bytes. So 3 cuts inside the first record, 9
    // right behind it, and 40 inside the grid block's head, where a reader that stored values as
    // it went would already have changed the form. The last length drops one byte of the final
    // cell.
    for (qsizetype n : {qsizetype(0), qsizetype(3), qsizetype(9), qsizetype(40), zweites.size() / 2, zweites.size() - 1}) {
        SCOPED_TRACE(n);
        ordner.schreiben("kurz.pfo", zweites.left(n));
        EXPECT_FALSE(DruckformularLadenExecute(g, ordner.datei("kurz.pfo")));
        EXPECT_EQ(bytesVon(g), ganz);
    }
    ordner.schreiben("ganz.pfo", zweites);
    EXPECT_TRUE(DruckformularLadenExecute(g, ordner.datei("ganz.pfo")));
    EXPECT_EQ(bytesVon(g), zweites);

    QDir().mkdir(ordner.datei("gesperrt"));
    {
        // The lock lives only until the closing brace, and the folder must exist before it is
        // taken.
        TestHilfen::SchreibSperre sperre(ordner.datei("gesperrt"));
        EXPECT_FALSE(DruckformularSpeichernExecute(f, ordner.datei("gesperrt/f.pfo")));
    }
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("gesperrt/f.pfo")));
}

// Numbers of the object table: damaged ones read 0, fractions are cut, huge ones bounded;
// paper indices outside 0-2 keep A4.
TEST_F(Druckformular_, ZahlenUndPapier)
{
    const QList<QPair<QString, int>> faelle = {{"12", 12}, {"12,9", 12}, {"-3,7", -3}, {"abc", 0},
                                               {"", 0},    {"1e300", 100000}, {"-1e300", -100000}};
    for (const auto &[text, wert] : faelle)
        EXPECT_EQ(Formular::zahl(text), wert) << text.toStdString();
    EXPECT_EQ(Formular::papier(1).breite, 216);
    EXPECT_EQ(Formular::papier(2).hoehe, 148);
    // Covers both sides of the valid range, with 3 as the first index past it.
    for (int i : {-1, 3, 99})
        EXPECT_EQ(Formular::papier(i).hoehe, 297);
}

// The fuzz body over the committed corpus and over every cut and flipped byte of a sample.
TEST_F(Druckformular_, KorpusUndVerfaelschungen)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_druckformular"));
    ASSERT_FALSE(saaten.isEmpty());
    for (const QByteArray &s : saaten) {
        DruckformularFuzzEingabe(s.constData(), static_cast<size_t>(s.size()));
        // Lengths run 0, 7, 14 and so on, so the first cut is an empty input.
        for (qsizetype n = 0; n < s.size(); n += 7)
            DruckformularFuzzEingabe(s.constData(), static_cast<size_t>(n));
        for (qsizetype i = 0; i < s.size(); i += 13) {
            // A fresh copy for each position keeps the damage to one byte. XOR with a non-zero
            // value always changes it: the kind byte "i" (69 hex) becomes 33 hex.
            QByteArray v = s;
            v[i] = static_cast<char>(v[i] ^ 0x5A);
            DruckformularFuzzEingabe(v.constData(), static_cast<size_t>(v.size()));
        }
    }
}
