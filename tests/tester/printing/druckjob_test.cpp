// The print dialog's files (print job and settings), the preview geometry and the kind
// defaults of the print designer, as plain code.
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/stringgrid.h"
#include "tester/printing/designervorgaben.h"
#include "tester/printing/druckformular.h"
#include "tester/printing/druckjob.h"
#include "tester/printing/vorschau.h"
#include "tests/fuzz/druckjob_fuzz_koerper.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QFont>
#include <gtest/gtest.h>

using namespace Formular;

namespace {

QByteArray text(const QByteArray &t)
{
    QByteArray b("S");
    const qint32 n = static_cast<qint32>(t.size());
    b.append(reinterpret_cast<const char *>(&n), 4);
    return b + t;
}

QByteArray ganz(qint32 w)
{
    QByteArray b("i\x04\0\0\0", 5);
    b.append(reinterpret_cast<const char *>(&w), 4);
    return b;
}

QByteArray schreiben(const Druckjob &j)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DruckjobSchreiben(j, b);
    return b.data();
}

Druckjob lesen(const QByteArray &daten, Druckjob j = {})
{
    QBuffer b;
    b.setData(daten);
    b.open(QIODevice::ReadOnly);
    DruckjobLesen(b, j);
    return j;
}

// A job with rows 1 and 3 filled, the ID box cleared and font size 10.
Druckjob beispiel()
{
    Druckjob j;
    j.name[0] = QStringLiteral("Protokoll_A4.pfo");
    j.pfad[0] = QStringLiteral("C:\\Formulare\\Protokoll_A4.pfo");
    j.name[2] = QString::fromUtf8("Kurz_ä.pfo");
    j.pfad[2] = QString::fromUtf8("D:\\Kurz_ä.pfo");
    j.barcodeID = false;
    j.schriftgroesse = QStringLiteral("10");
    return j;
}

QByteArray beispielBytes()
{
    QByteArray erwartet = text("Protokoll_A4.pfo") + text("C:\\Formulare\\Protokoll_A4.pfo") + text("") + text("")
                          + text("Kurz_\xE4.pfo") + text("D:\\Kurz_\xE4.pfo");
    for (int i = 3; i < 10; ++i)
        erwartet += text("") + text("");
    return erwartet + ganz(1) + ganz(0) + text("10");
}

} // namespace

TEST(Druckjob, DateiBytegenau)
{
    // Windows-1252 texts in row pairs, the two boxes as ints, the font size as a text.
    EXPECT_EQ(schreiben(beispiel()), beispielBytes());
    const Druckjob j = lesen(beispielBytes());
    EXPECT_TRUE(DruckjobGleich(j, beispiel()));
    // A box is ticked for any int but 0.
    QByteArray b = beispielBytes();
    b.replace(ganz(1) + ganz(0), ganz(-7) + ganz(2));
    const Druckjob k = lesen(b);
    EXPECT_TRUE(k.barcodeRNameGesucht);
    EXPECT_TRUE(k.barcodeID);
}

TEST(Druckjob, BeschaedigteDateiAendertNurGelesenes)
{
    Druckjob alt;
    for (int i = 0; i < Druckjob::kZeilen; ++i)
        alt.name[i] = QStringLiteral("alt%1").arg(i);
    alt.schriftgroesse = QStringLiteral("7");
    const QByteArray voll = beispielBytes();
    // Cut after the first row pair; cut inside the font size; a wrong record kind in row 2.
    const qsizetype ersteZeile = text("Protokoll_A4.pfo").size() + text("C:\\Formulare\\Protokoll_A4.pfo").size();
    Druckjob j = lesen(voll.left(ersteZeile), alt);
    EXPECT_EQ(j.name[0], QStringLiteral("Protokoll_A4.pfo"));
    EXPECT_EQ(j.name[1], QStringLiteral("alt1"));
    EXPECT_EQ(j.schriftgroesse, QStringLiteral("7"));
    j = lesen(voll.left(voll.size() - 1), alt);
    EXPECT_EQ(j.name[2], QString::fromUtf8("Kurz_ä.pfo"));
    EXPECT_FALSE(j.barcodeID);
    EXPECT_EQ(j.schriftgroesse, QStringLiteral("7"));
    QByteArray falsch = voll;
    falsch.replace(ersteZeile, text("").size(), ganz(0));
    j = lesen(falsch, alt);
    EXPECT_EQ(j.name[0], QStringLiteral("Protokoll_A4.pfo"));
    EXPECT_EQ(j.name[1], QStringLiteral("alt1"));
}

TEST(Druckjob, DruckumfangReservierteWerteUndSchaeden)
{
    Druckumfang u;
    u.drucker = QStringLiteral("Zebra");
    u.standardDatei = QStringLiteral("C:\\e.prn");
    u.anzahl = QStringLiteral("3");
    u.stabiDatei = QStringLiteral("C:\\s.prn");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    DruckumfangSchreiben(u, b);
    QByteArray erwartet;
    for (int i = 0; i < 10; ++i)
        erwartet += text("");
    for (int i = 0; i < 4; ++i)
        erwartet += ganz(0);
    erwartet += text("Zebra") + text("C:\\e.prn") + text("3") + text("") + text("C:\\s.prn");
    EXPECT_EQ(b.data(), erwartet);

    // The reserved values are read as ints; a file cut after the count keeps the stabiliser file.
    const QByteArray gekuerzt = erwartet.left(erwartet.size() - text("").size() - text("C:\\s.prn").size() + 2);
    QBuffer k;
    k.setData(gekuerzt);
    k.open(QIODevice::ReadOnly);
    Druckumfang v;
    DruckumfangLesen(k, v);
    EXPECT_EQ(v.drucker, QStringLiteral("Zebra"));
    EXPECT_EQ(v.anzahl, QStringLiteral("3"));
    EXPECT_EQ(v.stabiDatei, QStringLiteral("---"));
}

TEST(Vorschau, MassstabGroesseUndSchrift)
{
    struct {
        float s;
        float weiter;
        QSize groesse;
    } const faelle[] = {{2.5f, 3.0f, {541, 742}}, {3.0f, 3.5f, {649, 891}}, {3.5f, 2.5f, {757, 1039}}, {4.0f, 2.5f, {865, 1188}}};
    for (const auto &f : faelle) {
        EXPECT_EQ(Vorschau::naechsterMassstab(f.s), f.weiter) << f.s;
        EXPECT_EQ(Vorschau::groesse(f.s), f.groesse) << f.s;
    }
    // F x s rounded half to even, then divided by 4.
    struct {
        int f;
        float s;
        int pt;
    } const schriften[] = {{10, 2.5f, 6}, {9, 3.5f, 8}, {9, 2.5f, 5}, {7, 3.5f, 6}, {5, 3.5f, 4}, {0, 3.0f, 0}};
    for (const auto &f : schriften)
        EXPECT_EQ(Vorschau::schriftgroesse(f.f, f.s), f.pt) << f.f << " " << f.s;
}

TEST(Vorschau, BildMass)
{
    struct {
        int W, H;
        bool p;
        int pw, ph;
        bool bild;
        int w, h, B;
    } const faelle[] = {
        {80, 0, false, 160, 120, true, 80, 60, 60},  // height from the picture
        {80, 30, false, 160, 120, true, 80, 30, 30}, // stretched
        {80, 100, true, 160, 120, true, 80, 60, 100}, // fits by its width
        {80, 30, true, 160, 120, true, 40, 30, 30},  // fits by its height
        {50, 0, false, 0, 0, false, 50, 0, 0},        // no picture: frame only
        {50, 20, true, 100, 0, false, 50, 20, 20},
        {50, 0, false, 0, 80, false, 50, 0, 0},
        // Products past the whole-number range (a damaged form, a huge picture) are held to it.
        {67772, 0, false, 1, 40770, true, 67772, 2147483647, 2147483647},
        {-67772, 0, false, 1, 40770, true, -67772, -2147483647 - 1, -2147483647 - 1},
        {100000, 2147483647, true, 1, 100000, true, 100000, 2147483647, 2147483647},
        {100000, 5, true, 1, 100000, true, 0, 5, 5},
    };
    for (const auto &f : faelle) {
        const Vorschau::BildMass m = Vorschau::bildMass(f.W, f.H, f.p, f.pw, f.ph);
        EXPECT_EQ(m.bild, f.bild) << f.W << "x" << f.H << " " << f.pw << "x" << f.ph;
        EXPECT_EQ(m.w, f.w) << f.W << "x" << f.H << " " << f.pw << "x" << f.ph;
        EXPECT_EQ(m.h, f.h) << f.W << "x" << f.H << " " << f.pw << "x" << f.ph;
        EXPECT_EQ(m.rahmenHoehe, f.B) << f.W << "x" << f.H << " " << f.pw << "x" << f.ph;
    }
}

TEST(Vorschau, TrefferUndZiehen)
{
    MemoryGrid o(kSpalten, kZeilen, 0, 1);
    auto zeile = [&](int r, const QStringList &z) {
        for (int c = 0; c < z.size(); ++c)
            o.setCell(c, r, z[c]);
    };
    zeile(1, {"text", "20", "20", "abc", "9"});
    zeile(2, {"line", "100", "100", "150", "120"});
    zeile(3, {"heater", "20", "200", "79", "8"});
    zeile(4, {"picture_1", "120", "200", "40", "0", "", "", "x.bmp", "0", "0"});
    zeile(5, {"results", "120", "40", "60", "0", "", "", "", "150", "90"});
    zeile(6, {"barcode", "60", "60", "15", "10"});

    struct {
        int x, y, zeile;
        Vorschau::Modus modus;
    } const faelle[] = {
        {18, 20, 1, Vorschau::Modus::Verschieben},
        {17, 22, 1, Vorschau::Modus::Verschieben}, // -3 is inside
        {23, 20, -1, Vorschau::Modus::Keiner},     // +3 is outside
        {150, 121, 2, Vorschau::Modus::Linienende},
        {99, 215, 3, Vorschau::Modus::Groesse},    // data block: Y + 15
        {160, 200, -1, Vorschau::Modus::Keiner},   // height 0 and width 0 in column 8: no handle
        {180, 76, 5, Vorschau::Modus::Groesse},    // 90 / 150 x 60 = 36
        {75, 70, -1, Vorschau::Modus::Keiner},     // the barcode is sized in the table
    };
    for (const auto &f : faelle) {
        const Vorschau::Treffer t = Vorschau::trefferSuchen(o, f.x, f.y);
        EXPECT_EQ(t.zeile, f.zeile) << f.x << "," << f.y;
        EXPECT_EQ(t.modus, f.modus) << f.x << "," << f.y;
    }
    // The last hit wins: a second text at the same corner.
    zeile(7, {"text", "21", "21", "x", "9"});
    EXPECT_EQ(Vorschau::trefferSuchen(o, 20, 20).zeile, 7);

    // Pressed at 18 mm, moved to 50.4 mm: the corner jumps to the pointer.
    Vorschau::ziehen(o, 1, Vorschau::Modus::Verschieben, 50.4, 30.9);
    EXPECT_EQ(o.cell(kX, 1), QStringLiteral("50"));
    EXPECT_EQ(o.cell(kY, 1), QStringLiteral("30"));
    Vorschau::ziehen(o, 2, Vorschau::Modus::Linienende, 160.2, 99.99);
    EXPECT_EQ(o.cell(kBreite, 2), QStringLiteral("160"));
    EXPECT_EQ(o.cell(kHoehe, 2), QStringLiteral("99"));
    // A data block keeps its font size; a picture gets a fixed height.
    Vorschau::ziehen(o, 3, Vorschau::Modus::Groesse, 130.7, 250.0);
    EXPECT_EQ(o.cell(kBreite, 3), QStringLiteral("110"));
    EXPECT_EQ(o.cell(kHoehe, 3), QStringLiteral("8"));
    Vorschau::ziehen(o, 4, Vorschau::Modus::Groesse, 170.0, 230.5);
    EXPECT_EQ(o.cell(kBreite, 4), QStringLiteral("50"));
    EXPECT_EQ(o.cell(kHoehe, 4), QStringLiteral("30"));
}

TEST(Designer, VorgabenStilUndRaender)
{
    MemoryGrid o(kSpalten, kZeilen, 0, 1);
    o.setCell(kStil, 1, QStringLiteral("B"));
    Designer::vorgabenSetzen(o, 1, QStringLiteral("line"));
    QStringList zeile;
    for (int c = 1; c <= 7; ++c)
        zeile << o.cell(c, 1);
    EXPECT_EQ(zeile, QStringList({"5", "5", "100", "5", "0", "1", ""}));
    Designer::vorgabenSetzen(o, 1, QStringLiteral("curve_Ug"));
    EXPECT_EQ(o.cell(kFarbeP, 1), QStringLiteral("p"));
    EXPECT_EQ(o.cell(kSchrift, 1), QStringLiteral("1"));
    o.setCell(kWeite, 1, QStringLiteral("64"));
    // The empty kind clears columns 1 to 9 and keeps the style.
    Designer::vorgabenSetzen(o, 1, QString());
    for (int c = 1; c <= 9; ++c)
        EXPECT_TRUE(o.cell(c, 1).isEmpty()) << c;
    EXPECT_EQ(o.cell(kStil, 1), QStringLiteral("B"));
    EXPECT_EQ(Designer::artenListe().size(), 27);

    QFont f(QStringLiteral("Arial"));
    f.setStrikeOut(true);
    f.setItalic(true);
    f.setBold(true);
    f.setUnderline(true);
    EXPECT_EQ(Designer::stilBuchstaben(f), QStringLiteral("BIUD"));

    struct {
        const char *text, *links, *unten;
    } const raender[] = {{"150", "99", "10"}, {"-40", "-30", "-40"}, {"99", "99", "10"}, {"-100", "-30", "-99"},
                         {"5", "5", "5"},     {"11", "11", "10"},    {"-31", "-30", "-31"}};
    for (const auto &r : raender) {
        EXPECT_EQ(Designer::randLinksBegrenzt(QString::fromLatin1(r.text)), QString::fromLatin1(r.links)) << r.text;
        EXPECT_EQ(Designer::randUntenBegrenzt(QString::fromLatin1(r.text)), QString::fromLatin1(r.unten)) << r.text;
    }
}

// The fuzz body over the committed corpus and over every cut and flipped byte of it.
TEST(Druckjob, KorpusUndVerfaelschungen)
{
    const QList<QByteArray> saaten = TestHilfen::korpus(QStringLiteral("korpus_druckjob"));
    ASSERT_FALSE(saaten.isEmpty());
    for (const QByteArray &s : saaten) {
        DruckjobFuzzEingabe(s.constData(), static_cast<size_t>(s.size()));
        for (qsizetype n = 0; n < s.size(); n += 7)
            DruckjobFuzzEingabe(s.constData(), static_cast<size_t>(n));
        for (qsizetype i = 0; i < s.size(); i += 11) {
            QByteArray v = s;
            v[i] = static_cast<char>(v[i] ^ 0x5A);
            DruckjobFuzzEingabe(v.constData(), static_cast<size_t>(v.size()));
        }
    }
}
