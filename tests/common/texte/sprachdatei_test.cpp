// Language files: stored form, reading, applying records, list runs, damaged files.
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"
#include "common/sprachfenster.h"
#include "platform/codepage.h"
#include "platform/prompt.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Turns the readable text form into the bytes of a language file. A line has five fields separated
// by tabs: window, component, kind, number and text. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value.
QByteArray lng(const QString &textform)
{
    QString fehler;
    const QList<SprachEintrag> e = SprachTextformLesen(textform, &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_EQ(SprachdateiSchreiben(e, b), 0);
    return b.data();
}

// Records what reaches the windows.
class Aufzeichner : public SprachZiel {
public:
    // Windows that count as present. A test can feed records for another window, such as
    // frmDBHaupt, to see them passed over.
    QStringList fenster = {QStringLiteral("frmHaupt")};
    // One line per call, with the fields joined by bars. The last field is "leeren" when the list
    // is to be emptied first, and otherwise nothing, so such a line ends in a bar.
    QStringList protokoll;
    bool fensterVorhanden(const QString &form) override { return fenster.contains(form, Qt::CaseInsensitive); }
    void anwenden(const QString &form, const QString &komponente, const QString &art, const QString &text,
                  bool leeren) override
    {
        protokoll.append(QStringList{form, komponente, art, text, leeren ? QStringLiteral("leeren") : QString()}
                             .join(QLatin1Char('|')));
    }
};

void anwenden(const QByteArray &daten, SprachZiel &ziel)
{
    // QBuffer wants a pointer to an array it may change, so it gets a copy, which is declared
    // first and thus outlives it.
    QByteArray kopie = daten;
    QBuffer b(&kopie);
    b.open(QIODevice::ReadOnly);
    SprachdateiAnwenden(b, ziel);
}

// The German defaults are loaded before each test, so a record that is skipped shows up as an
// unchanged German text. The scripted prompter collects messages in its protokoll, which lets
// tests demand that none came.
class Sprachdatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        texteZuruecksetzen();
        StandardTexteSetzen();
    }
    void TearDown() override { texteZuruecksetzen(); }
    Prompt::SkriptPrompter prompter;
    // Declared after prompter because it holds on to it: members are built in this order and
    // destroyed in reverse.
    Prompt::Installiert installiert{prompter};
};

TEST_F(Sprachdatei, VerschiebenHinUndZurueck)
{
    EXPECT_EQ(SonderzeichenVerschieben(QString()), QString());
    // All byte values from 1 to 255 as characters, so that the round trip covers the values that
    // wrap as well.
    const QString alle = [] {
        QString s;
        for (int b = 1; b < 256; ++b)
            s += CodePage::ansiNachZeichen(static_cast<unsigned char>(b));
        return s;
    }();
    EXPECT_EQ(SonderzeichenVerschieben(SonderzeichenVorschieben(alle)), alle);
    // Two functions that changed nothing would also pass the round trip; this rules that out.
    EXPECT_NE(SonderzeichenVorschieben(QStringLiteral("TForm")), QStringLiteral("TForm"));
    // Bytes wrap within 8 bits.
    const QByteArray verschoben = CodePage::nachAnsi(SonderzeichenVorschieben(QStringLiteral("ÿ")));
    // ÿ is 0xFF in Windows-1252, so a shift upwards overflows the byte. A shift of 2, for
    // instance, would give 0x101 and leave 0x01.
    EXPECT_EQ(static_cast<unsigned char>(verschoben[0]), (0xFF + kSprachVerschiebung) & 0xFF);
}

TEST_F(Sprachdatei, GespeicherteFormEinesSatzes)
{
    const QByteArray d = lng(QStringLiteral("TV2\tRöhre\tTextvariable\t10003\tTube\n"));
    // Builds a stored text: the letter S, the length in four bytes, then the characters without a
    // terminator. "Tube" becomes 53 04 00 00 00 54 75 62 65.
    auto text = [](const QByteArray &b) {
        QByteArray kopf(1, 'S');
        const qint32 n = b.size();
        kopf.append(reinterpret_cast<const char *>(&n), 4); // little-endian host in our builds
        return kopf + b;
    };
    // Of the four texts in a record, the window and the kind are stored shifted, while the
    // component and the translated text stay as they are.
    QByteArray form = "TV2";
    for (char &c : form)
        c = static_cast<char>(c + kSprachVerschiebung);
    QByteArray art = "Textvariable";
    for (char &c : art)
        c = static_cast<char>(c + kSprachVerschiebung);
    // The number 10003 is 0x2713, so with the low byte first it is stored as 13 27 00 00, after
    // its own length of 4.
    const QByteArray erwartet = text(form) + text(QByteArray("R\xF6hre")) + text(art)
                                + TestHilfen::bytes(QStringLiteral("69 04 00 00 00 13 27 00 00")) + text("Tube");
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(TestHilfen::hex(d), TestHilfen::hex(erwartet));
}

TEST_F(Sprachdatei, TextvariablenUndWortpaare)
{
    // The number decides where a "Textvariable" record goes. Numbers within the message table
    // replace that message; 10000 to 10199 set word pair number minus 10000, with the component as
    // the search word and the text as its replacement, so 10199 is pair 199. 9999 and 10200 lie
    // just outside and set nothing.
    const QByteArray d = lng(QStringLiteral("x\t-\tTextvariable\t4\t not found\n"
                                            "x\t-\tTextvariable\t5\t\n"                 // empty: passed over
                                            "x\t-\tTextvariable\t1100\tspare\n"
                                            "x\t-\tTextvariable\t1200\toutside\n"
                                            "x\t-\tTextvariable\t-1\toutside\n"
                                            "x\t-\tTextvariable\t6\tfirst\n"
                                            "x\t-\tTextvariable\t6\tsecond\n"
                                            "TV2\tDoppeltriode\tTextvariable\t10000\tdouble triode\n"
                                            "TV2\tz\tTextvariable\t10199\tZ\n"
                                            "TV2\tPentode\tTextvariable\t9999\tno\n"
                                            "TV2\tTriode\tTextvariable\t10200\tno\n"));
    Aufzeichner z;
    anwenden(d, z);
    EXPECT_EQ(Meldungstext(4), QStringLiteral(" not found"));
    // The record with the empty text must leave the German default standing.
    EXPECT_EQ(Meldungstext(5), QStringLiteral("Ladefehler: Verweise auf Vergleichsröhren zu verschachtelt - Daten bereinigen!"));
    EXPECT_EQ(Meldungstext(1100), QStringLiteral("spare"));
    // Of two records for the same number the later one wins.
    EXPECT_EQ(Meldungstext(6), QStringLiteral("second"));
    // "Pentode" and "Triode" stay because their records had numbers outside the pair range; the z
    // of "xyz" changes through pair 199.
    EXPECT_EQ(TexteUebersetzen(QStringLiteral("Doppeltriode xyz Pentode Triode")),
              QStringLiteral("double triode xyZ Pentode Triode"));
    EXPECT_TRUE(z.protokoll.isEmpty());
    EXPECT_TRUE(prompter.protokoll.isEmpty());
}

TEST_F(Sprachdatei, ListenlaeufeUndFremdeFenster)
{
    // Records that follow each other for the same list form a run: the first one empties the list
    // and the others append. A record for another component or kind ends the run, even one whose
    // kind is unknown. Records for an absent window and records with an empty text do not, so
    // "drei" and "zehn" are appended while "vier" and "neun" empty the list again.
    const QByteArray d = lng(QStringLiteral("frmHaupt\tlstA\tLB\t0\teins\n"
                                            "frmHaupt\tlstA\tLB\t0\tzwei\n"
                                            "frmDBHaupt\tlstA\tTLabel\t0\tanderes Programm\n" // leaves the run alone
                                            "frmHaupt\tlstA\tLB\t0\tdrei\n"
                                            "frmHaupt\tlstA\tTLabel\t0\tx\n"                 // breaks the run
                                            "frmHaupt\tlstA\tLB\t0\tvier\n"
                                            "frmHaupt\tlstB\tLB\t0\tfünf\n"                  // other component
                                            "frmHaupt\tcboX\tCB\t0\tsechs\n"
                                            "frmHaupt\tlstB\tLB\t0\tsieben\n"
                                            "frmHaupt\tlstB\tUnbekannt\t0\tacht\n"           // ends runs, sets nothing
                                            "frmHaupt\tlstB\tLB\t0\tneun\n"
                                            "frmHaupt\tlstB\tLB\t0\t\n"                      // empty: passed over
                                            "frmHaupt\tlstB\tLB\t0\tzehn\n"));
    Aufzeichner z;
    anwenden(d, z);
    const QStringList erwartet = {
        "frmHaupt|lstA|LB|eins|leeren", "frmHaupt|lstA|LB|zwei|",     "frmHaupt|lstA|LB|drei|",
        "frmHaupt|lstA|TLabel|x|",      "frmHaupt|lstA|LB|vier|leeren", "frmHaupt|lstB|LB|fünf|leeren",
        "frmHaupt|cboX|CB|sechs|leeren", "frmHaupt|lstB|LB|sieben|leeren", "frmHaupt|lstB|LB|neun|leeren",
        "frmHaupt|lstB|LB|zehn|",
    };
    EXPECT_EQ(z.protokoll, erwartet);
}

TEST_F(Sprachdatei, BeschaedigteDateienWerdenSauberUebergangen)
{
    // Each damaged file starts with this complete record. It must still take effect, whatever
    // follows it.
    const QByteArray gut = lng(QStringLiteral("x\t-\tTextvariable\t7\tgut\n"));
    const QByteArray zweiter = lng(QStringLiteral("x\t-\tTextvariable\t8\tauch gut\n"));
    // The first case announces eight characters for "auch gut" but holds five, so that record must
    // be dropped whole. In the last one the bytes after the first S are read as a length as well:
    // 0x53535353, about 1.4 billion.
    const QList<QByteArray> faelle = {
        gut + zweiter.left(zweiter.size() - 3),                     // cut short
        gut + TestHilfen::bytes(QStringLiteral("53 FF FF FF 7F 41")), // absurd length
        gut + TestHilfen::bytes(QStringLiteral("53 FE FF FF FF")),    // negative length
        gut + QByteArray(3, '\0'),                                    // stray bytes
        gut + QByteArray(1000, 'S'),
    };
    for (const QByteArray &f : faelle) {
        // Drops the defaults from SetUp and entry 7 of the previous round, so that both checks
        // below speak for this file alone.
        texteZuruecksetzen();
        Aufzeichner z;
        anwenden(f, z);
        EXPECT_EQ(Meldungstext(7), QStringLiteral("gut"));
        EXPECT_TRUE(Meldungstext(8).isEmpty());
        EXPECT_TRUE(prompter.protokoll.isEmpty());
    }
}

TEST_F(Sprachdatei, TextformHinUndZurueck)
{
    // A tab, a line break and a backslash inside a field are written as \t, \n and \\, because the
    // real characters separate fields and lines. The blank after "Ende" must survive, so fields
    // may not be trimmed.
    const QString form = QStringLiteral("frmHaupt\tlab\\tA\tTLabel\t0\tZeile 1\\nZeile 2 \\\\ Ende \n"
                                        "TV2\tRöhre\tTextvariable\t10001\tTube\n");
    const QList<SprachEintrag> e = SprachTextformLesen(form);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].komponente, QStringLiteral("lab\tA"));
    EXPECT_EQ(e[0].text, QStringLiteral("Zeile 1\nZeile 2 \\ Ende "));
    QByteArray d = lng(form);
    QBuffer b(&d);
    b.open(QIODevice::ReadOnly);
    // The way through the stored form must bring back equal records, number and special characters
    // included.
    EXPECT_EQ(SprachdateiLesen(b), e);
    EXPECT_EQ(SprachTextformSchreiben(e), form);

    QString fehler;
    SprachTextformLesen(QStringLiteral("# Kommentar\n\na\tb\tc\n"), &fehler);
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Zeile 3"))) << qPrintable(fehler);
    fehler.clear();
    // Here the number of fields is right, but "x" is not a number.
    SprachTextformLesen(QStringLiteral("a\tb\tc\tx\ttext\n"), &fehler);
    EXPECT_FALSE(fehler.isEmpty());
}

// Feeds mutated language files to the loader with real windows as targets: whatever the
// bytes, it must end without a crash and without a message box.
TEST_F(Sprachdatei, MutierteDateienOhneAbsturz)
{
    QWidget fenster;
    // The window's objectName has a leading T that the records leave out: "frmHaupt" addresses
    // "TfrmHaupt".
    fenster.setObjectName(QStringLiteral("TfrmHaupt"));
    auto *l = new QVBoxLayout(&fenster);
    for (auto *w : {static_cast<QWidget *>(new QListWidget), static_cast<QWidget *>(new QComboBox),
                    static_cast<QWidget *>(new QTableWidget(2, 3)), static_cast<QWidget *>(new QLabel)})
        l->addWidget(w);
    fenster.findChildren<QListWidget *>()[0]->setObjectName(QStringLiteral("lst"));
    fenster.findChildren<QComboBox *>()[0]->setObjectName(QStringLiteral("cbo"));
    fenster.findChildren<QTableWidget *>()[0]->setObjectName(QStringLiteral("grd"));
    fenster.findChildren<QLabel *>()[0]->setObjectName(QStringLiteral("lab"));
    // Covers list items, column and row headings, combo items, a label, the window title, a word
    // pair and a message, so that changed bytes can reach each of these paths.
    const QByteArray vorlage = lng(QStringLiteral("frmHaupt\tlst\tLB\t0\ta\n"
                                                  "frmHaupt\tlst\tLB\t0\tb\n"
                                                  "frmHaupt\tgrd\tCH\t0\tc\n"
                                                  "frmHaupt\tgrd\tRH\t0\td\n"
                                                  "frmHaupt\tcbo\tCB\t0\te\n"
                                                  "frmHaupt\tlab\tTLabel\t0\tf\n"
                                                  "frmHaupt\t-\tTForm\t0\tg\n"
                                                  "TV2\tq\tTextvariable\t10001\th\n"
                                                  "x\t-\tTextvariable\t4\ti\n"));
    // A fixed seed gives the same sequence of changes in each run, so a failure can be repeated.
    QRandomGenerator zufall(4711);
    FensterSprachZiel ziel;
    for (int runde = 0; runde < 3000; ++runde) {
        // Changes start from the intact template in each round, while the windows and text tables
        // keep what earlier rounds left in them.
        QByteArray d = vorlage;
        // bounded(8) gives 0 to 7, hence one to eight changes.
        const int aenderungen = 1 + zufall.bounded(8);
        for (int i = 0; i < aenderungen; ++i) {
            const int stelle = zufall.bounded(d.size());
            // Overwrites a byte, removes one to six, inserts one, or cuts the file off at the
            // chosen place. remove() stops at the end of the data by itself.
            switch (zufall.bounded(4)) {
            case 0: d[stelle] = static_cast<char>(zufall.bounded(256)); break;
            case 1: d.remove(stelle, 1 + zufall.bounded(6)); break;
            case 2: d.insert(stelle, static_cast<char>(zufall.bounded(256))); break;
            default: d.truncate(stelle); break;
            }
            // With no bytes left there is no position to draw for the next change. The empty file
            // still goes to the loader.
            if (d.isEmpty())
                break;
        }
        anwenden(d, ziel);
    }
    EXPECT_TRUE(prompter.protokoll.isEmpty());
}

} // namespace
