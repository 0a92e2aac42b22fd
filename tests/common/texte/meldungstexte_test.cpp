// The message text table with its German defaults and the word replacement table.
#include "common/meldungstexte.h"
#include "platform/codepage.h"
#include "tests/support/testhilfen.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test begins and ends with texteZuruecksetzen() because the message table, the word pairs
// and the settings reached through texte() outlive a single test. Without the reset a changed tips
// address or a table cut to the client size would carry over into the next test.
class Meldungstexte : public ::testing::Test {
protected:
    void SetUp() override { texteZuruecksetzen(); }
    void TearDown() override { texteZuruecksetzen(); }
};

// The list of defaults as written down, parsed here on its own (not by the generator).
QMap<int, QString> listeLesen()
{
    // The map is keyed by number, so a number absent from the list stays absent and contains() can
    // tell it from an entry listed as empty.
    QMap<int, QString> liste;
    // The environment of ctest may not carry the source folder; the test library knows it.
    QString quellen = TestHilfen::quellordner();
    if (quellen.isEmpty())
        quellen = QStringLiteral(QT_TESTCASE_SOURCEDIR "/..");
    QFile f(quellen + QStringLiteral("/tests/common/texte/standardtexte.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    // Group 1 is the number and group 2 the rest of the line. The dot matches no line break, so
    // the file is split into lines first.
    static const QRegularExpression zeile(QStringLiteral("^- (\\d+): (.*)$"));
    for (const QString &z : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = zeile.match(z);
        EXPECT_TRUE(m.hasMatch()) << qPrintable(z);
        const int nr = m.captured(1).toInt();
        // An ordinary text is wrapped in one mark character at each end, which mid(1, size - 2)
        // strips; blanks inside the marks survive, as in " nicht gefunden". The unwrapped phrase
        // for an empty text has to be tested before that, or it would lose its first and last
        // letters.
        QString rest = m.captured(2);
        if (rest == QLatin1String("the empty text"))
            liste[nr] = QString();
        else if (nr == 872)
            liste[nr] = QStringLiteral("Online Hilfe ") + texte().tippsAdresse;
        else
            liste[nr] = rest.mid(1, rest.size() - 2);
    }
    return liste;
}

TEST_F(Meldungstexte, AmStartLeerDannDieGanzeListe)
{
    // ASSERT stops at the first filled entry, since the comparison below means something only if
    // the texts come from StandardTexteSetzen().
    for (int n = 0; n < kMeldungstexteAnzahl; ++n)
        ASSERT_TRUE(Meldungstext(n).isEmpty()) << n;
    StandardTexteSetzen();
    const QMap<int, QString> liste = listeLesen();
    // The numbers 0 to 1019 without 928 make 1019 entries.
    ASSERT_EQ(liste.size(), 1019);
    // The texts this system adds after the list: a serial port refused for lack of rights.
    QMap<int, QString> eigene;
    eigene[1020] = QStringLiteral("Schnittstelle vorhanden, aber kein Zugriffsrecht; sie gehört der Gruppe");
    eigene[1021] = QStringLiteral("Abhilfe: als root");
    eigene[1022] = QStringLiteral("ausführen, dann neu anmelden");
    for (int n = 0; n < kMeldungstexteAnzahl; ++n) {
        // For a number in neither map, value() gives a null QString, which compares equal to an
        // empty one. The loop therefore also demands that unlisted entries are empty.
        const QString erwartet = eigene.contains(n) ? eigene.value(n) : liste.value(n);
        EXPECT_EQ(Meldungstext(n), erwartet) << "Eintrag " << n;
        if (n == 928 || n >= 1020)
            EXPECT_FALSE(liste.contains(n)) << n;
    }
}

TEST_F(Meldungstexte, Stichproben)
{
    StandardTexteSetzen();
    // These expectations are written out here, so they do not depend on the list file or its
    // parsing. Entries 18 and 19 show why blanks and quotes at the ends matter: one opens a
    // quotation that the other closes.
    const struct {
        int nr;
        const char *text;
    } faelle[] = {
        {4, " nicht gefunden"},
        {25, "Kennlinienparameter für diese Röhre gespeichert : "},
        {99, "S y s t e m :"},
        {18, "Fehler: Systemart '"},
        {19, "' nicht in Datei 'ZelArt.dbf' gefunden - Systemart falsch oder in ZelArt.dbf anlegen!"},
        {311, "Drucken läuft  ...  bitte warten"},
        {544, "  -  Prüfprotokoll"},
        {680, ".jpg' nach ..\\Röhrenbilder\\ kopiert"},
        {598, ""}, {952, ""}, {954, ""}, {956, ""}, {958, ""},
        {928, ""}, {1023, ""}, {1199, ""},
        {872, "Online Hilfe https://www.valdrix.de/Tipps"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Meldungstext(f.nr), QString::fromUtf8(f.text)) << f.nr;
    // Numbers just outside either end of the table read as an empty text.
    EXPECT_TRUE(Meldungstext(-1).isEmpty());
    EXPECT_TRUE(Meldungstext(kMeldungstexteAnzahl).isEmpty());
}

TEST_F(Meldungstexte, JederStandardtextPasstInWindows1252)
{
    StandardTexteSetzen();
    // A character that Windows-1252 lacks would not survive the way to bytes and back, so the
    // comparison would name its entry.
    for (int n = 0; n < kMeldungstexteAnzahl; ++n)
        EXPECT_EQ(CodePage::vonAnsi(CodePage::nachAnsi(Meldungstext(n))), Meldungstext(n)) << n;
    // The round trip alone would also hold for a multi-byte encoding; this pins the single byte.
    EXPECT_TRUE(CodePage::nachAnsi(Meldungstext(25)).contains('\xFC')); // ü as one byte
}

TEST_F(Meldungstexte, TippsAdresseIstEineEinstellung)
{
    // The address is set before the defaults are filled in, because entry 872 is made up of a
    // fixed beginning and this setting.
    texte().tippsAdresse = QStringLiteral("http://beispiel.test/Tipps");
    StandardTexteSetzen();
    EXPECT_EQ(Meldungstext(872), QStringLiteral("Online Hilfe http://beispiel.test/Tipps"));
}

TEST_F(Meldungstexte, ErneutesSetzenStelltDeutschHerUndLaesstDieUebrigen)
{
    StandardTexteSetzen();
    // Entry 4 has a default and must return to it. Entries 928 and 1100 have none, so a text put
    // there must survive the second call.
    MeldungstextSetzen(4, QStringLiteral(" not found"));
    MeldungstextSetzen(928, QStringLiteral("x"));
    MeldungstextSetzen(1100, QStringLiteral("y"));
    MeldungstextSetzen(1200, QStringLiteral("ignoriert"));
    MeldungstextSetzen(-1, QStringLiteral("ignoriert"));
    StandardTexteSetzen();
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
    EXPECT_EQ(Meldungstext(928), QStringLiteral("x"));
    EXPECT_EQ(Meldungstext(1100), QStringLiteral("y"));
}

TEST_F(Meldungstexte, ClientTabelleHatTausendEintraegeUndDefaultsBis963)
{
    // The client setup comes first so that the defaults are filled into the smaller table.
    texteFuerClientEinrichten();
    StandardTexteSetzen();
    EXPECT_EQ(texte().meldungstexte.size(), kMeldungstexteAnzahlClient);
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" nicht gefunden"));
    EXPECT_FALSE(Meldungstext(963).isEmpty());
    EXPECT_TRUE(Meldungstext(964).isEmpty());
    EXPECT_TRUE(Meldungstext(928).isEmpty());
    // 1000 is the first number past a table of a thousand entries, so the text is dropped; the
    // full table takes even 1100.
    MeldungstextSetzen(1000, QStringLiteral("x"));
    EXPECT_TRUE(Meldungstext(1000).isEmpty());
}

// ---- word replacement ----

struct Paare {
    // The position in this list becomes the pair number, and thereby the order of replacement.
    QList<QPair<QString, QString>> paare;
    const char *text;
    const char *erwartet;
};

// A case sets as many pairs as it lists, so pairs left from a longer case would still be applied
// without the reset.
class Wortpaare : public ::testing::TestWithParam<Paare> {
protected:
    void SetUp() override { texteZuruecksetzen(); }
    void TearDown() override { texteZuruecksetzen(); }
};

TEST_P(Wortpaare, ErsetztDerReiheNach)
{
    const Paare &f = GetParam();
    for (int p = 0; p < f.paare.size(); ++p)
        WortpaarSetzen(p, f.paare[p].first, f.paare[p].second);
    EXPECT_EQ(TexteUebersetzen(QString::fromUtf8(f.text)), QString::fromUtf8(f.erwartet));
}

QPair<QString, QString> paar(const char *a, const char *b)
{
    return {QString::fromUtf8(a), QString::fromUtf8(b)};
}

// Each pair works on the result of the one before: with A to B and then B to A, "A B" becomes "B
// B" and then "A A". Within one pair the search runs from the left and does not look at inserted
// text again, so "aaa" gives "ba" and "a" grows just once to "aa". Case counts, and a pair with an
// empty search word is passed over.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Wortpaare,
    ::testing::Values(
        Paare{{}, "Doppeltriode", "Doppeltriode"},
        Paare{{paar("Triode", "triode")}, "Doppeltriode, Triode", "Doppeltriode, triode"},
        Paare{{paar("A", "B"), paar("B", "A")}, "A B", "A A"},
        Paare{{paar("B", "A"), paar("A", "B")}, "A B", "B B"},
        Paare{{paar("ab", "x")}, "abab", "xx"},
        Paare{{paar("aa", "b")}, "aaa", "ba"},
        Paare{{paar("a", "aa")}, "a", "aa"},
        Paare{{paar("röhre", "tube")}, "Röhre röhre", "Röhre tube"},
        Paare{{paar("", "x"), paar("Pentode", "pentode")}, "Pentode", "pentode"}));

TEST(WortpaareGrenzen, NurPaare0Bis199)
{
    // This test has no fixture, so it resets the shared state itself, here and at its end.
    texteZuruecksetzen();
    WortpaarSetzen(199, QStringLiteral("x"), QStringLiteral("y"));
    // If pair 200 were accepted, "xy" would go on from "yy" to "zz"; if pair -1 ran first, the
    // result would be "yz".
    WortpaarSetzen(200, QStringLiteral("y"), QStringLiteral("z"));
    WortpaarSetzen(-1, QStringLiteral("y"), QStringLiteral("z"));
    EXPECT_EQ(TexteUebersetzen(QStringLiteral("xy")), QStringLiteral("yy"));
    texte().sprachdatei = deutschSprachdatei();
    EXPECT_FALSE(FremdspracheGewaehlt());
    // The answer depends on the stored name; no file called english.lng is needed here.
    texte().sprachdatei = QStringLiteral("english.lng");
    EXPECT_TRUE(FremdspracheGewaehlt());
    texteZuruecksetzen();
}

} // namespace
