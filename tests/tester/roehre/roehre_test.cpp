// Tube record, sample tables, start-up tables, loading and checking a tube type, the
// per-tube parameter files and the main window's tube actions.
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tests/support/testhilfen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextEdit>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QTest>
#include <QtEndian>
#include "tests/tester/zustand.h"

#include <gtest/gtest.h>

// Runs the tube loading and display code on a main window that works on temporary copies of the
// shipped tables. A test puts a name into the global tube state and starts the window's load
// action; what came of it is then read back from that state, from the grid cells, from the log
// lines and from the messages the scripted prompter recorded. Because tube, link, text, number
// format and table states are global, they are reset around each test. Some tests write their own
// tube table before loading, and those that need other windows replace the single main window with
// the full set.
bool RoehrenDatenZahlGueltig(const QString &text);

namespace {

QString quelle(const QString &rel) { return QDir(TestHilfen::quellordner()).filePath(rel); }

// Builds the column layout of the tube table from a text file with one field per line: name, type
// letter and two numbers, separated by semicolons. Each data line must have these four parts, as
// they are indexed without a check. The open is checked with EXPECT because a gtest ASSERT can
// only stand in a function that returns void; if it fails, the list stays empty.
QVector<DbaseFeldDefinition> roehrenFelder()
{
    QVector<DbaseFeldDefinition> f;
    QFile d(quelle(QStringLiteral("data/tabellen/Valdrix.felder.csv")));
    EXPECT_TRUE(d.open(QIODevice::ReadOnly));
    for (const QByteArray &z : d.readAll().split('\n')) {
        // Only a # in the very first column marks a comment line, since this test looks at the
        // untrimmed line.
        if (z.trimmed().isEmpty() || z.startsWith('#'))
            continue;
        const QList<QByteArray> t = z.trimmed().split(';');
        f.append({QString::fromLatin1(t[0]), t[1].at(0), t[2].toInt(), t[3].toInt()});
    }
    return f;
}

class Roehre : public ::testing::Test {
protected:
    // The order counts: the global states are reset first, then the tables are copied and the
    // folders set, and only then is the window built and told to fill its start-up tables from
    // them. The decimal comma set here is why later tests expect texts such as "2,5".
    void SetUp() override
    {
        TesterZustandZuruecksetzen();
        dbaseZuruecksetzen();
        StandardTexteSetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        vorher = QDir::currentPath();
        // The tests work on copies because some of them overwrite these files, by tabelle() or by
        // damaging their headers. The .dbt file belongs to ZelArt.dbf and holds its memo texts.
        for (const char *n : {"Valdrix.dbf", "ZelArt.dbf", "ZelArt.dbt", "ZelSockel.dbf", "Regeneri.dbf"})
            QFile::copy(quelle(QStringLiteral("data/programm/") + QLatin1String(n)), ordner.datei(QLatin1String(n)));
        haupt().programmordner = ordner.pfad();
        // This folder carries its trailing slash, programmordner above does not.
        bibliothek().globaleDatenOrdner = ordner.pfad() + QLatin1Char('/');
        haupt().einmalFlag = 1;
        QDir::setCurrent(ordner.pfad());
        fenster = std::make_unique<TfrmHaupt>();
        fenster->StarttabellenFuellen();
        // The cast gives null when another kind of prompter is installed, so each use of the
        // pointer checks it first. Clearing the record here keeps messages from the window's
        // construction and table filling out of the test's own checks.
        prompter = dynamic_cast<Prompt::SkriptPrompter *>(&Prompt::aktuell());
        if (prompter)
            prompter->protokoll.clear();
    }
    // Takes things down from the window outwards: the fixture's window goes first, then the
    // windows a test made with FensterAlleErzeugen, then the states they used. gtest also runs
    // this after a failed ASSERT, so a test that stops halfway leaves nothing behind for the next.
    // The working directory is put back before the member ordner is destroyed.
    void TearDown() override
    {
        fenster.reset();
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        texteZuruecksetzen();
        dbaseZuruecksetzen();
        QDir::setCurrent(vorher);
        TesterZustandZuruecksetzen();
    }
    // Gives one entry per text block of the log. Calling contains() on this list therefore asks
    // for a whole line, while the tests that join the list first look for a piece of text anywhere
    // in the log.
    QStringList zeilen() const
    {
        QStringList z;
        for (QTextBlock b = fenster->memMeldungen->document()->begin(); b.isValid(); b = b.next())
            z.append(b.text());
        return z;
    }
    QStringList meldungen() const { return prompter ? prompter->meldungen() : QStringList(); }
    // Column first, then row: column 0 holds the titles and columns 1 to 3 the systems A to C. The
    // colour callback and the model's index() take the row first.
    QString zelle(int c, int r) const { return fenster->grdRoehrenDaten->cell(c, r); }
    // Loads through the same global name the window reads. The outcome is left in roehre(), with
    // ladeStatus 0 for a clean load, 1 for a load with complaints and 3 when no tube was found,
    // and in the window's grid and log. It needs the fixture's own window, so it cannot be used
    // after fenster.reset().
    void laden(const QString &name)
    {
        roehre().nameZuLaden = name;
        fenster->RoehrendatenLadenExecute();
    }
    // A tube table of our own with the given records (name, comparison tube, remarks,
    // heater kind, pins of system 1, type, Ua, Ia).
    struct Satz {
        // The tests fill this struct by position, so the order of the members is part of its use:
        // a new member belongs at the end, or existing initialisers would shift into the wrong
        // fields.
        QString name, verweis, bemerkung, heizart = QStringLiteral("indirekt");
        QStringList pins = {QStringLiteral("K"), QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("F1"),
                            QStringLiteral("F2")};
        QString art = QStringLiteral("Triode");
        double ua = 100, ia = 5, ug1 = -2;
    };
    // Replaces the copied tube table by one with just these records, so call it before loading. A
    // failed ASSERT only leaves this helper, and the calling test runs on.
    void tabelle(const QList<Satz> &saetze)
    {
        const QString pfad = ordner.datei(QStringLiteral("Valdrix.dbf"));
        ASSERT_TRUE(DbaseTabelleAnlegen(pfad, roehrenFelder(), 0));
        ASSERT_EQ(dbase_open(pfad), 1);
        for (const Satz &s : saetze) {
            RoehrenDatensatz d;
            // Fields not set below, such as the pins of systems B and C, go into the table as this
            // call leaves them.
            DatensatzLeeren(d);
            d.texte[RoehrenFeld::Roehrenname] = s.name;
            d.texte[RoehrenFeld::Siehevergl] = s.verweis;
            d.texte[RoehrenFeld::Bemerkunge] = s.bemerkung;
            d.texte[RoehrenFeld::Heizart] = s.heizart;
            d.texte[RoehrenFeld::Sockel] = QStringLiteral("Noval B9A");
            d.texte[RoehrenFeld::Saart] = s.art;
            d.texte[RoehrenFeld::Sbart] = QStringLiteral("-");
            d.texte[RoehrenFeld::Scart] = QStringLiteral("-");
            d.texte[RoehrenFeld::Getestet] = QStringLiteral("ja");
            // Pins go into consecutive fields from Sa1 on, so the first entry is pin 1. With the
            // default list, K lands on pin 1 and F2 on pin 5.
            for (int i = 0; i < s.pins.size(); ++i)
                d.texte[RoehrenFeld::Sa1 + i] = s.pins[i];
            d.zahlen[RoehrenFeld::Heizung_vo] = 6.3;
            d.zahlen[RoehrenFeld::Heizung_a] = 0.3;
            d.zahlen[RoehrenFeld::Aamess] = s.ua;
            d.zahlen[RoehrenFeld::Aasoll] = s.ia;
            d.zahlen[RoehrenFeld::Ag1mess] = s.ug1;
            // The current record count is used as the record number. Numbers start at 0, so this
            // is the place just behind the last record: the first tube becomes record 0, the
            // second record 1.
            ASSERT_EQ(DatensatzSchreiben(d, dbase().inst1.anzahl), 1);
        }
        dbase_close();
    }

    TestHilfen::TempOrdner ordner;
    QString vorher;
    std::unique_ptr<TfrmHaupt> fenster;
    Prompt::SkriptPrompter *prompter = nullptr;
};

} // namespace

TEST_F(Roehre, FrischerProgrammordnerLaedtEF80)
{
    laden(QStringLiteral("ef80"));
    EXPECT_EQ(roehre().ladeStatus, 0) << zeilen().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("EF80"));
    // The search is not bound to upper or lower case: the loaded name appears as EF80, while the
    // search field keeps what was typed.
    EXPECT_EQ(fenster->labRName->text(), QStringLiteral("EF80"));
    EXPECT_EQ(fenster->edtRNameGesucht->text(), QStringLiteral("ef80"));
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
    EXPECT_EQ(zelle(2, 1), QStringLiteral("-"));
    EXPECT_EQ(zelle(1, 4), QStringLiteral("K"));
    EXPECT_EQ(zelle(1, 23), QStringLiteral("170"));
    EXPECT_EQ(zelle(1, 24), QStringLiteral("-2"));
    EXPECT_EQ(zelle(0, 1), QStringLiteral("Röhrenart"));
    EXPECT_EQ(zelle(1, 37), QStringLiteral("UG1/IA"));
    EXPECT_EQ(zelle(1, 51), QStringLiteral("UA/IA"));
    EXPECT_DOUBLE_EQ(roehre().uh, 6.3);
    const QString log = zeilen().join(QLatin1Char('\n'));
    // Message 63 begins the log line for a followed comparison tube. EF80 has its own data, so the
    // line must be missing.
    EXPECT_FALSE(log.contains(Meldungstext(63)));
    EXPECT_TRUE(log.contains(QStringLiteral("1: o.k.")));
    EXPECT_EQ(roehre().aktuellesSystem, 4);
    EXPECT_TRUE(meldungen().isEmpty()) << meldungen().join(QLatin1Char('|')).toStdString();
}

TEST_F(Roehre, JedeMusterroehreLaedtOhneFehlendeSystemart)
{
    // 12AX7 has to stay last in this list. Each load starts the log afresh, and the check after
    // the loop looks for the line that this tube's load wrote.
    for (const char *n : {"EF86", "ECC81", "ECC82", "ECC83", "ECC88", "EL84", "EL34", "6L6GC", "6V6GT", "EZ80", "EM84",
                          "0A2", "300B", "ECH81", "ZM1020", "12AX7"}) {
        if (prompter)
            prompter->protokoll.clear();
        laden(QString::fromLatin1(n));
        // Only "not found" is refused here; a tube that loads with complaints, status 1, still
        // passes.
        EXPECT_NE(roehre().ladeStatus, 3) << n;
        EXPECT_TRUE(meldungen().isEmpty()) << n << ": " << meldungen().join(QLatin1Char('|')).toStdString();
    }
    // The link 12AX7 -> ECC83 is logged with the name asked for.
    EXPECT_TRUE(zeilen().join(QLatin1Char('\n')).contains(Meldungstext(63) + QStringLiteral("12AX7 = ECC83")));
}

TEST_F(Roehre, VergleichsroehrenKetten)
{
    struct Fall {
        int verweise;
        bool ring;
        bool laedt;
    };
    // The cases stand on both sides of the limit. With 5 links, T0 to T4 each point to the next
    // and T5 has the data, which still loads; with 6 links the data would be in T6, and the search
    // gives up. The third case is a record that names itself, which must end as an error and not
    // loop.
    for (const Fall f : {Fall{5, false, true}, Fall{6, false, false}, Fall{0, true, false}}) {
        QList<Satz> s;
        if (f.ring) {
            s.append({QStringLiteral("SELBST"), QStringLiteral("selbst")});
        } else {
            for (int i = 0; i < f.verweise; ++i)
                s.append({QStringLiteral("T%1").arg(i), QStringLiteral("T%1").arg(i + 1)});
            s.append({QStringLiteral("T%1").arg(f.verweise)});
        }
        tabelle(s);
        if (prompter)
            prompter->protokoll.clear();
        const QString start = f.ring ? QStringLiteral("SELBST") : QStringLiteral("T0");
        laden(start);
        if (f.laedt) {
            EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("T5"));
            EXPECT_EQ(roehre().ladeStatus, 0);
            // The log names the tube asked for and the one finally used, without the steps between
            // them.
            EXPECT_TRUE(zeilen().join(QLatin1Char('\n')).contains(Meldungstext(63) + QStringLiteral("T0 = T5")));
        } else {
            EXPECT_TRUE(meldungen().contains(Meldungstext(5))) << f.verweise;
            EXPECT_EQ(roehre().ladeStatus, 3);
            EXPECT_TRUE(roehre().nameAngefragt.isEmpty());
            // The name asked for stays the name to load.
            EXPECT_EQ(roehre().nameZuLaden, start);
        }
    }
}

TEST_F(Roehre, BemerkungenUndPruefungen)
{
    // All records share the same base data, so each differs from a sound tube in one respect: the
    // remark, the heater kind or the anode current. HEISS and KUEHL spell out heater, pins and
    // type only to reach the voltage and current behind them.
    tabelle({{QStringLiteral("A1"), {}, QStringLiteral("Note I:info")},
             {QStringLiteral("A2"), {}, QStringLiteral("Note I:")},
             {QStringLiteral("DIREKT"), {}, QString(), QStringLiteral("direkt")},
             {QStringLiteral("HEISS"), {}, QString(), QStringLiteral("indirekt"),
              {QStringLiteral("K"), QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("F1"), QStringLiteral("F2")},
              QStringLiteral("Triode"), 250, 130},
             {QStringLiteral("KUEHL"), {}, QString(), QStringLiteral("indirekt"),
              {QStringLiteral("K"), QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("F1"), QStringLiteral("F2")},
              QStringLiteral("Triode"), 250, 120}});
    laden(QStringLiteral("A1"));
    QStringList z = zeilen();
    ASSERT_GE(z.size(), 2);
    // The remark is split in front of "I:", and the space before it stays at the end of the first
    // line.
    EXPECT_EQ(z[0], QStringLiteral("Note "));
    EXPECT_EQ(z[1], QStringLiteral("I:info"));
    laden(QStringLiteral("A2"));
    // With nothing behind "I:", the whole remark is left out. The check also relies on the load
    // having dropped the lines of A1, which contained the same word.
    EXPECT_FALSE(zeilen().join(QLatin1Char('\n')).contains(QStringLiteral("Note")));
    laden(QStringLiteral("DIREKT"));
    EXPECT_TRUE(zeilen().contains(Meldungstext(203)));
    // The leading 1 is the number of the system complained about. Only the heater kind was
    // changed, so the pins still name a K of their own. The tube loads all the same, with status
    // 1.
    EXPECT_TRUE(zeilen().contains(QStringLiteral("1") + Meldungstext(222)));
    EXPECT_EQ(roehre().ladeStatus, 1);
    laden(QStringLiteral("HEISS"));
    // At 250 V, 130 mA makes 32.5 W and brings the message; the 120 mA of KUEHL makes 30 W and
    // must not.
    EXPECT_TRUE(zeilen().contains(Meldungstext(658)));
    laden(QStringLiteral("KUEHL"));
    EXPECT_FALSE(zeilen().contains(Meldungstext(658)));
    EXPECT_TRUE(zeilen().contains(QStringLiteral("1: o.k.")));
}

TEST_F(Roehre, KpaDateiNachVersion)
{
    struct Fall {
        const char *version; // nullptr: no "Version" record
        bool zeile64;
    };
    for (const Fall f : {Fall{"9.1.0.0", true}, Fall{"11.0.1.0", true}, Fall{"8.5.0.0", false}, Fall{nullptr, false}}) {
        QFile k(ordner.datei(QStringLiteral("EF80.KPA")));
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        if (f.version) {
            TextSpeichern(QStringLiteral("Version"), k);
            TextSpeichern(QString::fromLatin1(f.version), k);
        }
        // The file runs column by column: 28 rows for each of four columns, with the titles in
        // column 0, and then three separate texts for row 64. The three are written in every case,
        // so an old file proves that they are skipped and not that they are absent.
        for (int c = 0; c <= 3; ++c)
            for (int r = 36; r <= 63; ++r)
                TextSpeichern(c == 0 ? QStringLiteral("T%1").arg(r) : QStringLiteral("2.5"), k);
        for (int c = 1; c <= 3; ++c)
            TextSpeichern(QStringLiteral("64"), k);
        k.close();
        laden(QStringLiteral("EF80"));
        // The file holds the number with a point; the grid shows it with the current decimal
        // comma.
        EXPECT_EQ(zelle(1, 38), QStringLiteral("2,5")) << f.version;
        EXPECT_EQ(zelle(0, 40), QStringLiteral("T40"));
        EXPECT_EQ(zelle(1, 64) == QStringLiteral("64"), f.zeile64) << (f.version ? f.version : "none");
        EXPECT_TRUE(zeilen().join(QLatin1Char('\n')).contains(Meldungstext(69)));
    }
    EXPECT_LT(VersionVergleichen(QString(), QStringLiteral("9.0.0.0")), 0);
    EXPECT_EQ(VersionVergleichen(QStringLiteral("9"), QStringLiteral("9.0.0.0")), 0);
}

TEST_F(Roehre, WebLinksNurHttpUndKodiert)
{
    EXPECT_EQ(RoehrenWebLink(QStringLiteral("ECC 83/12AX7")), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_ecc%20.html"));
    EXPECT_EQ(RoehrenWebLink(QStringLiteral("6SN7-GT")), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_6sn7gt.html"));
    // Unencoded, # would start a fragment and ? a query, and the rest of the tube name would be
    // lost from the path.
    EXPECT_EQ(RoehrenWebLink(QStringLiteral("A#B?C")), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_a%23b%3Fc.html"));
    QStringList geoeffnet;
    // Takes the place of the call to the desktop, so nothing is opened and the links can be
    // counted. The lambda refers to a local list and stays in the window after the test body, so
    // nothing may call it during the tear-down.
    fenster->shellOeffnen = [&](const QString &z) {
        geoeffnet << z;
        return true;
    };
    struct Fall {
        const char *link;
        bool oeffnet;
    };
    // The label's text goes to an opener that would also take program paths and files. Only texts
    // starting with http or https may get there; a plain text such as "IA" is just a label.
    for (const Fall f : {Fall{"https://example.org/ef80", true}, Fall{"http://example.org", true},
                         Fall{"/usr/bin/xterm", false}, Fall{"file:///etc/passwd", false},
                         Fall{"mailto:a@b.c", false}, Fall{"IA", false}}) {
        geoeffnet.clear();
        fenster->labInternetA->setText(QString::fromLatin1(f.link));
        QTest::mouseClick(fenster->labInternetA, Qt::LeftButton);
        EXPECT_EQ(geoeffnet.size(), f.oeffnet ? 1 : 0) << f.link;
    }
    laden(QStringLiteral("EF80"));
    EXPECT_EQ(fenster->labInternetB->text(), RoehrenWebseiteBasis() + QStringLiteral("/tubes/tube_ef80.html"));
}

TEST_F(Roehre, GridEditorNimmtNurZahlenDesFormats)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_FALSE(RoehrenDatenZahlGueltig(QStringLiteral("1.5")));
    EXPECT_TRUE(RoehrenDatenZahlGueltig(QStringLiteral("1,5")));
    EXPECT_TRUE(RoehrenDatenZahlGueltig(QStringLiteral("-2")));
    // The thousands separator is refused even where it is the right one for the format, so a point
    // cannot be mistaken for a decimal sign.
    EXPECT_FALSE(RoehrenDatenZahlGueltig(QStringLiteral("1.000,5")));
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_TRUE(RoehrenDatenZahlGueltig(QStringLiteral("1.5")));
    EXPECT_FALSE(RoehrenDatenZahlGueltig(QStringLiteral("1,5")));
}

TEST_F(Roehre, DatensatzSchreibenUndLesen)
{
    tabelle({{QStringLiteral("X1")}, {QStringLiteral("X2")}});
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("Valdrix.dbf"))), 1);
    RoehrenDatensatz d;
    ASSERT_EQ(DatensatzLesen(d, 0), 1);
    EXPECT_EQ(d.texte[0], QStringLiteral("X1"));
    // tabelle() does not set this field or the next one: their values are defaults supplied by the
    // record functions.
    EXPECT_EQ(d.texte[RoehrenFeld::Regelung], QStringLiteral("Spannung"));
    EXPECT_EQ(d.texte[RoehrenFeld::DatenGeaendert], QStringLiteral("ja"));
    EXPECT_EQ(d.texte[RoehrenFeld::Getestet], QStringLiteral("ja"));
    // 6.3 is stored with two decimals and a point, and read back under both separators.
    QFile f(ordner.datei(QStringLiteral("Valdrix.dbf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("   6.30"));
    for (QChar dez : {QLatin1Char(','), QLatin1Char('.')}) {
        // The other sign becomes the thousands separator, so the two are never the same. The
        // record must give the same numbers in both rounds, as the file does not follow the
        // display format.
        formatEinstellungenSetzen(dez, dez == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
        ASSERT_EQ(DatensatzLesen(d, 0), 1);
        EXPECT_DOUBLE_EQ(d.zahlen[RoehrenFeld::Heizung_vo], 6.3);
        EXPECT_DOUBLE_EQ(d.zahlen[RoehrenFeld::Ag1mess], -2.0);
    }
    // A deleted record reads blank.
    ASSERT_EQ(dbase_delete(1), 1);
    // d still holds the data of X1 from the reads above. The next checks therefore show that a
    // refused read clears the record and does not leave the old tube in it.
    EXPECT_EQ(DatensatzLesen(d, 1), -3);
    EXPECT_TRUE(d.texte[0].isEmpty());
    EXPECT_EQ(d.zahlen[RoehrenFeld::Heizung_vo], 0.0);
    dbase_close();
}

TEST_F(Roehre, StarttabellenAusDenMustertabellen)
{
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("ZelArt.dbf"))), 1);
    const int arten = static_cast<int>(dbase().inst1.anzahl);
    dbase_close();
    auto *pin = fenster->findChild<GridWidget *>(QStringLiteral("grdPinCheck"));
    auto *test = fenster->findChild<GridWidget *>(QStringLiteral("grdTest"));
    ASSERT_TRUE(pin && test);
    // One row for the headings, one per type and an empty one at the end; record 0 stands in row
    // 1.
    EXPECT_EQ(pin->rowCount(), arten + 2);
    EXPECT_EQ(pin->cell(0, 1), QStringLiteral("Triode"));
    EXPECT_EQ(pin->cell(1, 1), QStringLiteral("m"));
    EXPECT_TRUE(pin->cell(0, arten + 1).isEmpty());
    EXPECT_EQ(test->cell(8, 1), QStringLiteral("ja"));
    bool tilde = false;
    for (int r = 1; r <= arten; ++r)
        tilde = tilde || pin->cell(0, r) == QStringLiteral("~Triode");
    EXPECT_TRUE(tilde);
    // Types marked with a tilde stay in the grid but are not offered in the list of system types.
    EXPECT_FALSE(startListen().systemarten.contains(QStringLiteral("~Triode")));
    EXPECT_TRUE(startListen().systemarten.contains(QStringLiteral("Pentode")));
    ASSERT_FALSE(startListen().regenerierModi.isEmpty());
    // The empty first entry stands for no choice, which puts the first real mode at index 1.
    EXPECT_TRUE(startListen().regenerierModi.first().isEmpty());
    EXPECT_EQ(startListen().regenerierModi.value(1), QStringLiteral("1   sanft"));
    EXPECT_TRUE(startListen().sockel.contains(QStringLiteral("Noval B9A")));
    EXPECT_EQ(zelle(0, 44), QStringLiteral("2: UG2 [V]   "));
    // The series name is put together from the system's letter, 2 giving B, then "Eing" for 0 or
    // "Ausg" for 1, and the number of the curve.
    EXPECT_EQ(KennlinienSerie(2, 1, 3), QStringLiteral("LineSeriesBAusg3"));
    EXPECT_EQ(KennlinienSerieG2(3, 0, 1), QStringLiteral("LineSeriesG2CEing1"));
    EXPECT_EQ(KennlinienParameterZeile(0, 2), 42);
}

// The type tables keep a text per cell for the whole run: each holds its own length, not the
// field reader's buffer (255 characters for each of about 1,600 cells at start).
TEST_F(Roehre, StarttabellenHaltenJedenTextInSeinerLaenge)
{
    qsizetype zellen = 0;
    for (const char *name : {"grdPinCheck", "grdPinSchiene", "grdNameSchiene", "grdTest", "grdFreiePins"}) {
        SCOPED_TRACE(name);
        const auto *g = fenster->findChild<GridWidget *>(QLatin1String(name));
        ASSERT_TRUE(g);
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 0; c < g->colCount(); ++c) {
                const QString text = g->cell(c, r);
                if (text.isEmpty())
                    continue;
                ++zellen;
                // Copies of a QString share their buffer, so the copy shows the capacity of the
                // text it came from.
                ASSERT_LT(text.capacity(), kPufferGroesse - 1) << c << "," << r << " " << text.toStdString();
            }
    }
    // Empty cells are passed over above, so without this count a set of empty grids would pass the
    // test.
    EXPECT_GT(zellen, 500);
}

// Damaged record counts in the tube and type tables (0x7FFFFFFF): the start-up tables
// hold the real types and a search for a tube that is not there ends.
TEST_F(Roehre, FalscheSatzzahlenImKopf)
{
    ASSERT_EQ(dbase_open(ordner.datei(QStringLiteral("ZelArt.dbf"))), 1);
    const int arten = static_cast<int>(dbase().inst1.anzahl);
    dbase_close();
    for (const char *n : {"Valdrix.dbf", "ZelArt.dbf", "ZelSockel.dbf"}) {
        QByteArray b = ordner.lesen(QLatin1String(n));
        // In a dBase header the record count stands in bytes 4 to 7, low byte first. Only the
        // count is changed; the file keeps its real length, from which the true end can be told.
        qToLittleEndian<quint32>(0x7FFFFFFFu, b.data() + 4);
        ordner.schreiben(QLatin1String(n), b);
    }
    // SetUp filled the tables from the intact files, so they must be filled again to meet the
    // damaged count.
    fenster->StarttabellenFuellen();
    auto *pin = fenster->findChild<GridWidget *>(QStringLiteral("grdPinCheck"));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->rowCount(), arten + 2);
    EXPECT_TRUE(startListen().systemarten.contains(QStringLiteral("Pentode")));
    // A name that does not exist forces the search through the whole table, where trusting the
    // count would mean some two billion records.
    laden(QStringLiteral("gibt es nicht"));
    EXPECT_EQ(roehre().ladeStatus, 3);
    laden(QStringLiteral("EF80"));
    EXPECT_EQ(roehre().ladeStatus, 0);
}

// Every shipped table reads in dbfread with the values our engine reads.
TEST_F(Roehre, MustertabellenStimmenMitDbfreadUeberein)
{
    // A missing interpreter also gives a value other than 0, so both cases skip the test.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread is needed";
    const char *skript = R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
rows = []
for r in t:
    rows.append([('ja' if v else 'nein') if isinstance(v, bool) else ('' if v is None else v) for v in r.values()])
print(json.dumps(rows))
)";
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    for (const char *n : {"Valdrix.dbf", "ZelArt.dbf", "ZelSockel.dbf", "Regeneri.dbf"}) {
        const QString pfad = quelle(QStringLiteral("data/programm/") + QLatin1String(n));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(skript), pfad});
        ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        const QJsonArray zeilen = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        DbaseInstanz t(1);
        ASSERT_EQ(t.open(pfad), 1) << n;
        // dbfread leaves out deleted records while the header counts them, so this holds only as
        // long as the shipped tables contain none.
        ASSERT_EQ(static_cast<qsizetype>(t.anzahl), zeilen.size()) << n;
        for (quint32 r = 0; r < t.anzahl; ++r) {
            ASSERT_EQ(t.read(r), 1);
            const QJsonArray werte = zeilen.at(r).toArray();
            ASSERT_EQ(werte.size(), t.anzahlFelder);
            for (int i = 0; i < t.anzahlFelder; ++i) {
                const QString e = t.feldtext(i);
                const QJsonValue v = werte.at(i);
                // Memo fields are left out of the comparison.
                if (t.felder[i].typ == 'M')
                    continue;
                if (v.isDouble())
                    EXPECT_DOUBLE_EQ(e.toDouble(), v.toDouble()) << n << " " << r << " " << i;
                else
                    EXPECT_EQ(e, v.toString()) << n << " " << r << " " << i;
            }
        }
    }
}

namespace {
// Centre of a cell of the tube-data grid in its viewport, scrolled into view.
QPoint zellenMitte(GridWidget *g, int c, int r)
{
    const QModelIndex i = g->model()->index(r, c);
    g->scrollTo(i);
    return g->visualRect(i).center();
}

// Hands the event straight to the widget, and its handlers have run when this returns. The real
// mouse pointer does not move.
void mausBewegen(QWidget *w, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST_F(Roehre, GridFarbenUndUeberschriften)
{
    verbindungIntern().empfangsSperreStart = false;
    struct Fall {
        int zeile, spalte;
        QColor farbe; // invalid: the default stays
        bool fett, unterstrichen;
    };
    const QColor gelb(243, 241, 160), rot(253, 219, 215), gruen(174, 247, 153), blau(163, 169, 250);
    const QColor vorgabe(Qt::white);
    // Row first, then column. The cases sit on the edges of the bands: 14 is still yellow and 15
    // already red, 21 red and 22 green, 34 green and 35 plain. Headings are bold across the row
    // but underlined only in column 0.
    for (const Fall f : {Fall{0, 1, {}, false, false}, Fall{1, 0, {}, true, true}, Fall{1, 2, {}, true, false},
                         Fall{2, 1, gelb, false, false}, Fall{3, 0, gelb, true, true}, Fall{14, 3, gelb, false, false},
                         Fall{15, 0, rot, true, true}, Fall{21, 1, rot, false, false}, Fall{22, 2, gruen, true, false},
                         Fall{34, 1, gruen, false, false}, Fall{35, 1, {}, false, false}, Fall{36, 0, {}, true, true},
                         Fall{51, 1, {}, false, false}, Fall{65, 2, blau, false, false}, Fall{66, 1, {}, false, false}}) {
        // A fresh brush and font for each case: the callback changes only what it wants to differ,
        // so white and a plain font show that it left the cell alone.
        QBrush b(vorgabe);
        QFont schrift;
        fenster->grdRoehrenDatenGetCellColor(f.zeile, f.spalte, b, schrift);
        EXPECT_EQ(b.color(), f.farbe.isValid() ? f.farbe : vorgabe) << f.zeile << "/" << f.spalte;
        EXPECT_EQ(schrift.bold(), f.fett) << f.zeile;
        EXPECT_EQ(schrift.underline(), f.unterstrichen) << f.zeile << "/" << f.spalte;
    }
    // While the start-up or the end blocks reception the grid keeps its own look.
    for (bool start : {true, false}) {
        verbindungIntern().empfangsSperreStart = start;
        // Exactly one of the two locks is on in each round. Row 3, column 0 would otherwise be
        // yellow and bold, so either lock alone must be enough.
        verbindungIntern().empfangsSperreEnde = !start;
        QBrush b(vorgabe);
        QFont schrift;
        fenster->grdRoehrenDatenGetCellColor(3, 0, b, schrift);
        EXPECT_EQ(b.color(), vorgabe);
        EXPECT_FALSE(schrift.bold());
    }
    // The second round has already switched the start lock off; this one is still on and would
    // keep the colours out of the drawing below.
    verbindungIntern().empfangsSperreEnde = false;

    // The grid is drawn in these colours.
    laden(QStringLiteral("EF80"));
    fenster->resize(1280, 1024);
    fenster->show();
    GridWidget *g = fenster->grdRoehrenDaten;
    struct Pixel {
        int zeile;
        QColor farbe;
    };
    for (const Pixel p : {Pixel{5, gelb}, Pixel{18, rot}, Pixel{30, gruen}, Pixel{65, blau}}) {
        const QModelIndex i = g->model()->index(p.zeile, 2);
        g->scrollTo(i);
        const QRect r = g->visualRect(i);
        // Taken after scrolling, so that the picture and the cell's rectangle belong to the same
        // scroll position.
        const QImage bild = g->viewport()->grab().toImage();
        EXPECT_EQ(QColor(bild.pixel(r.right() - 3, r.center().y())), p.farbe) << p.zeile;
    }
    fenster->hide();
}

TEST_F(Roehre, GridHinweiseDerKoepfeUndSystemarten)
{
    laden(QStringLiteral("EF80"));
    fenster->resize(1280, 1024);
    fenster->show();
    GridWidget *g = fenster->grdRoehrenDaten;
    g->setCell(2, 1, QStringLiteral("Triode"));
    QWidget *v = g->viewport();
    // With the German file, a type is shown by its name alone, without a translation behind it.
    texte().sprachdatei = deutschSprachdatei();
    // The first move into a cell clears the hint, the next one shows the cell's.
    mausBewegen(v, zellenMitte(g, 1, 0));
    EXPECT_TRUE(g->toolTip().isEmpty());
    mausBewegen(v, zellenMitte(g, 1, 0) + QPoint(1, 0));
    EXPECT_EQ(g->toolTip(), Meldungstext(984));
    mausBewegen(v, zellenMitte(g, 1, 1));
    EXPECT_TRUE(g->toolTip().isEmpty());
    mausBewegen(v, zellenMitte(g, 1, 1));
    EXPECT_EQ(g->toolTip(), QStringLiteral("Pentode"));
    mausBewegen(v, zellenMitte(g, 2, 1));
    EXPECT_TRUE(g->toolTip().isEmpty());
    mausBewegen(v, zellenMitte(g, 2, 1));
    EXPECT_EQ(g->toolTip(), QStringLiteral("Triode"));
    // Title column and value rows have no hint of their own.
    mausBewegen(v, zellenMitte(g, 0, 1));
    mausBewegen(v, zellenMitte(g, 0, 1));
    EXPECT_TRUE(g->toolTip().isEmpty());
    // Another language shows the type with its translation.
    texte().sprachdatei = QStringLiteral("english.lng");
    WortpaarSetzen(0, QStringLiteral("Triode"), QStringLiteral("triode"));
    mausBewegen(v, zellenMitte(g, 2, 1));
    mausBewegen(v, zellenMitte(g, 2, 1));
    EXPECT_EQ(g->toolTip(), QStringLiteral("Triode - triode"));
    // The check boxes sit in the heading cells and give the heading's hint.
    auto *chk = g->findChild<QCheckBox *>(QStringLiteral("chkSystemB"));
    ASSERT_TRUE(chk);
    // The box's geometry is relative to its parent, and indexAt() expects viewport coordinates;
    // hitting column 2 of row 0 shows that both agree.
    EXPECT_EQ(g->indexAt(chk->geometry().center()), g->model()->index(0, 2));
    // The box follows the rule of the cells, so the first move clears and the second one sets the
    // hint. The name fields below need only one move.
    mausBewegen(chk, QPoint(2, 2));
    mausBewegen(chk, QPoint(3, 2));
    EXPECT_EQ(g->toolTip(), Meldungstext(984));
    // The name fields show their own text as hint.
    fenster->edtRNameGesucht->setText(QStringLiteral("ef80"));
    mausBewegen(fenster->edtRNameGesucht, QPoint(2, 2));
    EXPECT_EQ(fenster->edtRNameGesucht->toolTip(), QStringLiteral("ef80"));
    mausBewegen(fenster->labRName, QPoint(2, 2));
    EXPECT_EQ(fenster->labRName->toolTip(), QStringLiteral("EF80"));
    fenster->hide();
}

TEST_F(Roehre, KennlinienArtPerKlick)
{
    struct Fall {
        const char *zelle;
        int wahl;
    };
    for (const Fall f : {Fall{"UA/IA", 0}, Fall{"UG2/IA", 1}, Fall{"UA+UG2/IA", 2}, Fall{"", 2}, Fall{"ua/ia", 2}}) {
        // Only the exact spelling counts. An empty or lower-case text falls back to choice 2, the
        // combined curve.
        EXPECT_EQ(KennlinienArtVorwahl(QString::fromLatin1(f.zelle)), f.wahl) << f.zelle;
        // Several texts lead to choice 2, so the way back from the number is checked only for the
        // one it really stands for.
        if (f.wahl != 2 || QByteArray(f.zelle) == "UA+UG2/IA")
            EXPECT_EQ(KennlinienArtText(f.wahl), QString::fromLatin1(f.zelle));
    }
    // The offer follows the test grid's "Kennl. A" and "Kennl. G2" columns of the type.
    laden(QStringLiteral("EF80"));
    const StringGrid *test = fenster->roehrenLogik().t.test;
    ASSERT_TRUE(test);
    EXPECT_EQ(test->cell(8, 0), QStringLiteral("Kennl. A"));
    EXPECT_EQ(test->cell(9, 0), QStringLiteral("Kennl. G2"));
    fenster->grdRoehrenDaten->setCell(2, 1, QStringLiteral("Pentode G2"));
    struct Angebot {
        int spalte;
        const char *art;
        bool anode, g2;
    };
    for (const Angebot a : {Angebot{1, "Pentode", true, false}, Angebot{2, "Pentode G2", false, true}}) {
        // Asking for the offer also stores the column's type and its row in the test grid in
        // roehre(), which the next two checks read.
        const RoehrenLogik::KennlinienArtAngebot o = fenster->roehrenLogik().KennlinienArtAngebotFuer(a.spalte);
        EXPECT_EQ(roehre().systemart, QString::fromLatin1(a.art));
        EXPECT_EQ(test->cell(0, roehre().systemartZeile), QString::fromLatin1(a.art));
        EXPECT_EQ(o.anode, a.anode) << a.art;
        EXPECT_EQ(o.schirmgitter, a.g2) << a.art;
    }

    // A click on the kind's row of a system column opens the choice dialog beside the main
    // window with the kinds the type allows; closing it without a choice keeps the kind.
    fenster.reset();
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    ASSERT_TRUE(h);
    h->StarttabellenFuellen();
    roehre().nameZuLaden = QStringLiteral("EF80");
    h->RoehrendatenLadenExecute();
    h->resize(1280, 1024);
    h->show();
    h->move(40, 30);
    GridWidget *g = h->grdRoehrenDaten;
    auto klick = [&](int c, int r) { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, zellenMitte(g, c, r)); };
    int geoeffnet = 0;
    QPoint ort;
    // The start values are the opposite of what is expected, so a dialog that never opens cannot
    // pass.
    bool anodeFrei = true, g2Frei = false, g2Gewaehlt = false;
    QTimer schliessen;
    schliessen.setInterval(1);
    // The dialog is modal, so the click that opens it returns only after it is closed. The timer
    // must be running before the click: it fires inside the dialog's own event loop, notes the
    // state and closes the dialog.
    QObject::connect(&schliessen, &QTimer::timeout, [&] {
        if (QWidget *d = QApplication::activeModalWidget(); d && d->objectName() == QStringLiteral("TfrmAG2Kennl")) {
            ++geoeffnet;
            ort = d->pos();
            anodeFrei = d->findChild<QWidget *>(QStringLiteral("rbnA"))->isEnabled();
            g2Frei = d->findChild<QWidget *>(QStringLiteral("rbnG2"))->isEnabled();
            g2Gewaehlt = d->findChild<QAbstractButton *>(QStringLiteral("rbnG2"))->isChecked();
            d->close();
        }
    });
    schliessen.start();
    roehre().aktuellesSystem = 4;
    // Column is x and row is y. The title column and the rows just above and below 51 must not
    // open the dialog.
    for (const QPoint p : {QPoint(0, 51), QPoint(1, 52), QPoint(1, 50)})
        klick(p.x(), p.y());
    EXPECT_EQ(geoeffnet, 0);
    g->setCell(2, 1, QStringLiteral("Pentode G2"));
    g->setCell(2, 51, QStringLiteral("UG2/IA"));
    klick(2, 51);
    schliessen.stop();
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_FALSE(anodeFrei);
    EXPECT_TRUE(g2Frei);
    EXPECT_TRUE(g2Gewaehlt);
    // With the window moved to 40, 30 the dialog is expected at 140, 430.
    EXPECT_EQ(ort, h->pos() + QPoint(100, 400));
    EXPECT_EQ(g->cell(2, 51), QStringLiteral("UG2/IA"));
    EXPECT_EQ(roehre().systemart, QStringLiteral("Pentode G2"));
    // The click took the type from column 2 but must leave the chosen system, set to 4 above, as
    // it was.
    EXPECT_EQ(roehre().aktuellesSystem, 4);
    QWidget *dialog = FensterVon(QStringLiteral("TfrmAG2Kennl"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("tag").toInt(), 1);
    h->hide();
}

TEST_F(Roehre, ErweiterteAnzeigeNenntDoppeltriodenAnoden)
{
    tabelle({{QStringLiteral("DT"), {}, {}, QStringLiteral("indirekt"),
              {QStringLiteral("K"), QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("F1"), QStringLiteral("F2")},
              QStringLiteral("Triode(double)")},
             {QStringLiteral("T1")}});
    fenster.reset();
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    ASSERT_TRUE(h);
    h->StarttabellenFuellen();
    TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige();
    ASSERT_TRUE(e);
    struct Fall {
        const char *roehre, *pa, *pg2;
    };
    // The double triode comes first, so the second case also shows that the usual captions return
    // after it.
    for (const Fall f : {Fall{"DT", "Pa1", "Pa2"}, Fall{"T1", "Pa", "Pg2"}}) {
        roehre().nameZuLaden = QString::fromLatin1(f.roehre);
        h->RoehrendatenLadenExecute();
        EXPECT_EQ(e->vrmPa->caption(), QString::fromLatin1(f.pa)) << f.roehre;
        EXPECT_EQ(e->vrmPg2->caption(), QString::fromLatin1(f.pg2)) << f.roehre;
    }
    // With pictures switched on, the loader shows the picture window.
    geraet().bilderAnzeigen = 1;
    roehre().nameZuLaden = QStringLiteral("T1");
    h->RoehrendatenLadenExecute();
    QWidget *bilder = FensterVon(QStringLiteral("TfrmValdrixBilder"));
    ASSERT_TRUE(bilder);
    EXPECT_TRUE(bilder->isVisible());
    EXPECT_FALSE(h->memMeldungen->toPlainText().contains(QStringLiteral("ist in dieser Version noch nicht verfügbar")));
    bilder->hide();
}
