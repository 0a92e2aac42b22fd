// The label variables, their substitution into templates and the raw label print.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "tester/etiketten/etikettvariablen.h"

namespace {

// One row of the substitution table. Only the listed variables are set, on top of a fresh state;
// the name serves just to identify a failing row.
struct Fall {
    const char *name;
    QList<QPair<EV, QString>> werte;
    // Copied to datenbankEdition. When true, VMu1 and the tag <VIg1> stay in the text as written,
    // even though they have values.
    bool datenbank;
    const char *vorlage;
    const char *erwartet;
};

} // namespace

// Several rows pin the order of substitution. A name that begins with another name must be
// replaced first: with VTh = 7 and VTh1 = 12, replacing VTh first would turn "VTh1" into "71"
// instead of "12". In the same way VDESIGNATIONORIG would end as "EF80ORIG".
TEST_F(EtikettTest, ErsetzungTabelle)
{
    // Blocks 2 to 4 vanish with their content when their system type is empty, "-" or a single
    // space; a kept block loses only its markers. A start marker with no end marker after it is
    // removed and its text stays. A tag such as <VA1> brings its label and unit along, so it
    // vanishes whole for an empty value or one space.
    const QList<Fall> faelle = {
        {"ORIG vor dem kurzen Namen", {{EV::VDESIGNATION, "EF80"}, {EV::VDESIGNATIONORIG, "EF 80 gesucht"}}, false,
         "VDESIGNATIONORIG|VDESIGNATION", "EF 80 gesucht|EF80"},
        {"VTh1 vor VTh", {{EV::VTh, "7"}, {EV::VTh1, "12"}}, false, "VTh1 VTh", "12 7"},
        {"VIg1n vor VIg1", {{EV::VIg1, "0,05"}, {EV::VIg1n, "50"}}, false, "VIg1n/VIg1", "50/0,05"},
        {"eine Systemroehre: Bloecke 2-4 fallen weg", {{EV::VTY1, "P"}, {EV::VTY2, ""}, {EV::VTY3, "-"}, {EV::VDB_TY4, " "}},
         false, "<1>A VTY1</1>|<2>B</2>|<3>C</3>|<4>D</4>|", "A P||||"},
        {"Tag mit einem Leerzeichen entfaellt", {{EV::VA1, " "}}, false, "x<VA1>y", "xy"},
        {"Tag mit zwei Leerzeichen bleibt", {{EV::VA1, "  "}}, false, "<VA1>", "Ia=   mA"},
        {"Tags mit Beschriftung und Einheit", {{EV::VA1, "12,5"}, {EV::VP1, "87"}}, false, "<VA1> <VP1> <VA2>",
         "Ia=12,5 mA %=87 "},
        {"Startmarke ohne Endmarke endet", {}, false, "a<2>b<2>c", "abc"},
        {"Endmarke nur davor", {}, false, "x</2>y<2>z", "xyz"},
        {"Datenbank-Edition laesst Tester-Werte stehen", {{EV::VMu1, "3"}, {EV::VIg1, "5"}, {EV::VA1, "9"}}, true,
         "VMu1 <VIg1> <VA1> VA1", "VMu1 <VIg1> Ia=9 mA 9"},
        {"Tester ersetzt sie", {{EV::VMu1, "3"}, {EV::VIg1, "5"}}, false, "VMu1 <VIg1>", "3 Ig=5 uA"},
        {"Wert mit Variablennamen wird weiter ersetzt", {{EV::VTY1, "VID"}, {EV::VID, "17"}}, false, "VTY1", "17"},
    };
    for (const Fall &f : faelle) {
        // Without the reset a row would see values set by the rows before it. It must precede the
        // edition flag and the values, which belong to this row alone.
        etikettZuruecksetzen();
        etikett().datenbankEdition = f.datenbank;
        for (const auto &w : f.werte)
            etikett()[w.first] = w.second;
        EXPECT_EQ(EtikettVariablenErsetzen(QString::fromUtf8(f.vorlage)), QString::fromUtf8(f.erwartet)) << f.name;
    }
}

// After each removal the search starts again at the front, so a match formed by the removal goes
// too: "aabbc" loses its inner "ab", becomes "abc" and then "c". A single pass would stop at
// "abc".
TEST_F(EtikettTest, TextEntfernenSuchtVonVorn)
{
    EXPECT_EQ(TextEntfernen(QStringLiteral("aabbc"), QStringLiteral("ab")), QStringLiteral("c"));
    EXPECT_EQ(TextEntfernen(QStringLiteral("<<1>1>x"), QStringLiteral("<1>")), QStringLiteral("x"));
    // An empty search text matches at every position, so it needs its own case: the text comes
    // back unchanged.
    EXPECT_EQ(TextEntfernen(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

// The bounds at 90, 75 and 40 belong to the better symbol, as the pairs 89,9/90, 74,9/75 and 39/40
// show. Empty and non-numeric texts rate like 0 with "o", and so does "0,5", while -5 gives "-".
TEST_F(EtikettTest, Bewertungssymbole)
{
    const QList<QPair<QString, QString>> faelle = {{"89,9", "++"}, {"90", "+++"}, {"0", "o"}, {"-5", "-"},
                                                   {"", "o"},     {"75", "++"}, {"74,9", "+"}, {"60", "+"},
                                                   {"40", "?"},   {"39", "-"},  {"abc", "o"}, {"0,5", "o"}};
    for (const auto &f : faelle)
        EXPECT_EQ(BewertungsSymbol(f.first), f.second) << f.first.toStdString();
}

// A space at the very start does not count as the end of the first part: the whole text comes
// back, not an empty name.
TEST_F(EtikettTest, ErsterTeilBisLeerzeichen)
{
    EXPECT_EQ(BisErstesLeerzeichen(QStringLiteral("EF80 Tele")), QStringLiteral("EF80"));
    EXPECT_EQ(BisErstesLeerzeichen(QStringLiteral("EF80")), QStringLiteral("EF80"));
    EXPECT_EQ(BisErstesLeerzeichen(QStringLiteral(" EF80 x")), QStringLiteral(" EF80 x"));
}

// A template without variables reaches the printer as its lines, each ended by CR LF, once
// per label; the variables are taken once, before the first.
TEST_F(EtikettTest, RohdruckZeilenMitCrLfProEtikett)
{
    const QString senke = ordner.datei(QStringLiteral("senke.prn"));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), senke);
    // The lines end in LF, in CR LF and in nothing, and all must leave with CR LF. The lone byte
    // E4 is not valid UTF-8, so it survives only if the template is handled byte for character.
    ordner.schreiben(QStringLiteral("vorlage.prn"), QByteArray("^XA\n^FDTest\xE4^FS\r\n^XZ"));
    int gefuellt = 0;
    EXPECT_TRUE(RohEtikettDrucken(ordner.datei(QStringLiteral("vorlage.prn")), QStringLiteral("Zebra"), 3,
                                  [&] { ++gefuellt; }));
    EXPECT_EQ(gefuellt, 1);
    const QByteArray eins("^XA\r\n^FDTest\xE4^FS\r\n^XZ\r\n");
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), eins + eins + eins);

    // Variables substituted the same in every label.
    QFile::remove(senke);
    ordner.schreiben(QStringLiteral("v2.prn"), QByteArray("^FDVDESIG #VID^FS\n"));
    // The fill writes into the shared label state, so it has to run before the substitution for
    // VDESIG and VID to have their values.
    EXPECT_TRUE(RohEtikettDrucken(ordner.datei(QStringLiteral("v2.prn")), QStringLiteral("Zebra"), 2, [] {
        etikett()[EV::VDESIG] = QStringLiteral("EF80");
        etikett()[EV::VID] = QStringLiteral("17");
    }));
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), QByteArray("^FDEF80 #17^FS\r\n^FDEF80 #17^FS\r\n"));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), {});
}

// A template that cannot be read: a message, nothing sent, the fill not run.
TEST_F(EtikettTest, UnlesbareVorlageSendetNichts)
{
    const QString senke = ordner.datei(QStringLiteral("senke.prn"));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), senke);
    bool gefuellt = false;
    EXPECT_FALSE(RohEtikettDrucken(ordner.datei(QStringLiteral("fehlt.prn")), QStringLiteral("Zebra"), 2,
                                   [&] { gefuellt = true; }));
    EXPECT_FALSE(gefuellt);
    // The sink file comes into being with the first output, so its absence shows that nothing was
    // sent.
    EXPECT_FALSE(QFile::exists(senke));
    // A fatal check, because first() below needs a list that is not empty.
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen().first().contains(QStringLiteral("fehlt.prn")));
    RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), {});
}

// VFIRMWARE: the firmware byte / 10 with the shared decimals, the first comma a point.
TEST_F(EtikettTest, FirmwareUndDatum)
{
    // The firmware byte is fetched through a replaceable function, so no tester is needed here: 95
    // becomes 9,50 and then "9.50".
    etikett().firmwareByte = [] { return 95; };
    EtikettAllgemeineVariablenFuellen();
    EXPECT_EQ(etikett()[EV::VFIRMWARE], QStringLiteral("9.50"));
    // A literal that has to change together with the program's version.
    EXPECT_EQ(etikett()[EV::VSOFTWARE], QStringLiteral("10.3.0.0"));
    // Date and time differ from run to run, so only their lengths are checked.
    EXPECT_EQ(etikett()[EV::VDATE].size(), 10);
    EXPECT_EQ(etikett()[EV::VTIME].size(), 8);
}
