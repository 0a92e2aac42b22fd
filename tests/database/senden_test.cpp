// Sending the tube table: the changed-record count, the zip file and the mail through a
// stub xdg-email on PATH.
#include "umgebung.h"

#include "database/TfrmValdrixDBDatenbankUebersenden.h"
#include "database/senden.h"
#include "tests/support/desktopfaenger.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace DatenbankTest;

namespace {

// Tests the way from the marked records to the mail program's command line. Set-up writes a small
// table into the temporary program folder and puts a stub xdg-email first on PATH; the stub stores
// its arguments in a file, which aufruf() reads back for comparison, and ends with a code the test
// chooses. The environment variables and the failure text belong to the whole process, so SetUp()
// gives them a known start and TearDown() puts the environment back.
class Senden : public Umgebung {
protected:
    void SetUp() override
    {
        Umgebung::SetUp();
        // The window looks for the table and writes the zip file in the program folder, so this
        // points at the test's own copy.
        bibliothek().programmordner = ordner.pfad();
        altPfad = qgetenv("PATH");
        QDir().mkpath(stubOrdner.pfad());
        // Writes one argument per line, so blanks inside an argument survive, but one with a line
        // break would come back as two entries. The exit code is 0 unless VALDRIX_STUB_CODE is
        // set.
        stubOrdner.schreiben(QStringLiteral("xdg-email"),
                             "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$VALDRIX_STUB_AUFRUF\"\n"
                             "exit \"${VALDRIX_STUB_CODE:-0}\"\n");
        // Without the execute right the search along PATH would pass over the stub.
        QFile::setPermissions(stubOrdner.datei(QStringLiteral("xdg-email")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Put in front rather than in place of the old PATH: the stub wins over an installed
        // xdg-email, while sh and unzip are still found.
        qputenv("PATH", stubOrdner.pfad().toLocal8Bit() + ':' + altPfad);
        qputenv("VALDRIX_STUB_AUFRUF", stubOrdner.datei(QStringLiteral("aufruf.txt")).toLocal8Bit());
        qunsetenv("VALDRIX_STUB_CODE");
        MapiFehlertext().clear();
        // Only records 0 and 2 count in the end: record 1 says "nein", record 3 is written "Ja"
        // with a capital, and record 4 is deleted below. That gives the 2 that ZaehltNurJa
        // expects.
        tabelleAnlegen({QStringLiteral("ja"), QStringLiteral("nein"), QStringLiteral("ja"), QStringLiteral("Ja"),
                        QStringLiteral("ja")});
        // The last record is deleted: it counts no more.
        ASSERT_EQ(dbase_open(datei(QStringLiteral("Valdrix.dbf"))), 1);
        // Record numbers start at 0, so 4 is the fifth and last record.
        ASSERT_EQ(dbase_delete(4), 1);
        dbase_close();
    }
    void TearDown() override
    {
        qputenv("PATH", altPfad);
        qunsetenv("VALDRIX_STUB_AUFRUF");
        qunsetenv("VALDRIX_STUB_CODE");
        Umgebung::TearDown();
    }
    // A tube table of 110 fields whose field 108 holds the marks.
    void tabelleAnlegen(const QStringList &marken)
    {
        QVector<DbaseFeldDefinition> felder;
        // Field 108 is 4 characters wide, just enough for "nein"; the other fields are mere
        // filling to reach that position.
        for (int i = 0; i < 110; ++i)
            felder.append({QStringLiteral("F%1").arg(i), 'C', i == 108 ? 4 : 6, 0});
        // Named as the program folder ships it; the window asks for "valdrix.dbf".
        ASSERT_TRUE(DbaseTabelleAnlegen(datei(QStringLiteral("Valdrix.dbf")), felder, 0));
        ASSERT_EQ(dbase_open(datei(QStringLiteral("Valdrix.dbf"))), 1);
        for (int i = 0; i < marken.size(); ++i) {
            // Clears what the previous record left in the buffer; a blank in the first byte also
            // marks a dBase record as not deleted.
            dbase().inst1.satz.fill(' ');
            dbase_trText(0, QStringLiteral("R%1").arg(i));
            dbase_trText(108, marken[i]);
            // Writing at the current record count, one past the last record, appends.
            ASSERT_EQ(dbase_write(dbase().inst1.anzahl), 1);
        }
        dbase_close();
    }
    QStringList aufruf() const
    {
        QFile f(stubOrdner.datei(QStringLiteral("aufruf.txt")));
        // No file means the stub was not called, and the result is an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The stub ends each argument with a line feed, so splitting leaves one empty entry too
        // many. Just that one is removed; an empty last argument would stay.
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    // Returns the raw bytes, since one caller compares a whole table with them.
    QByteArray aus(const QString &programm, const QStringList &argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        return p.readAllStandardOutput();
    }

    TestHilfen::TempOrdner stubOrdner;
    QByteArray altPfad;
};

TEST_F(Senden, ZaehltNurJa)
{
    EXPECT_EQ(GeaenderteSaetzeZaehlen(datei(QStringLiteral("Valdrix.dbf"))), 2);
    TfrmValdrixDBDatenbankUebersenden fenster;
    // Counting happens when the window is shown, not when it is built.
    EXPECT_EQ(fenster.labAnzahlMarkierteDatensaetze->text(), QStringLiteral("0"));
    fenster.show();
    EXPECT_EQ(fenster.labAnzahlMarkierteDatensaetze->text(), QStringLiteral("2"));
    fenster.hide();
    // A table that does not open counts 0.
    EXPECT_EQ(GeaenderteSaetzeZaehlen(datei(QStringLiteral("fehlt.dbf"))), 0);
}

TEST_F(Senden, ZipUndMailAnDieSammlung)
{
    TestHilfen::SchnelleUhr uhr;
    TfrmValdrixDBDatenbankUebersenden fenster;
    fenster.show();
    // The second round meets the zip file of the first, which must be replaced and not added to:
    // the listing still has to show a single member.
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        fenster.memMeldung->clear();
        // clear() leaves the dynamic property alone, so it is set back by hand and both rounds
        // start alike.
        fenster.memMeldung->setProperty("zeilen", 0);
        // Otherwise the call recorded in round one could satisfy the check in round two.
        QFile::remove(stubOrdner.datei(QStringLiteral("aufruf.txt")));
        fenster.btnAusfuehren->click();
        const QString zip = datei(QStringLiteral("ValdrixSend.zip"));
        ASSERT_TRUE(QFileInfo::exists(zip));
        // One member, the table as the folder names it, without a folder, its bytes unchanged.
        const QString liste = QString::fromUtf8(aus(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}));
        EXPECT_EQ(liste, QStringLiteral("Valdrix.dbf\n"));
        EXPECT_EQ(aus(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("Valdrix.dbf")}),
                  ordner.lesen(QStringLiteral("Valdrix.dbf")));
        // "Defl:X" is how unzip lists a member deflated with maximum compression.
        EXPECT_TRUE(QString::fromUtf8(aus(QStringLiteral("unzip"), {QStringLiteral("-v"), zip})).contains(QStringLiteral("Defl:X")));
        // The attachment goes out with its full path, and the recipient stands last, without an
        // option.
        EXPECT_EQ(aufruf(), QStringList({QStringLiteral("--subject"), QStringLiteral("Betreff: Valdrix - Datenbank"),
                                         QStringLiteral("--body"), Meldungstext(632), QStringLiteral("--attach"), zip,
                                         DatenbankEmpfaenger()}));
        EXPECT_EQ(fenster.memMeldung->toPlainText(),
                  Meldungstext(629) + QLatin1Char('\n') + Meldungstext(630) + QStringLiteral(" (") + ordner.pfad()
                      + QStringLiteral(")"));
    }
    fenster.hide();
}

TEST_F(Senden, MailProgrammScheitertOderFehlt)
{
    TestHilfen::SchnelleUhr uhr;
    TfrmValdrixDBDatenbankUebersenden fenster;
    fenster.show();
    qputenv("VALDRIX_STUB_CODE", "1");
    // A click on Label3 starts the sending as well, not only btnAusfuehren.
    QTest::mouseClick(fenster.Label3, Qt::LeftButton);
    EXPECT_TRUE(fenster.memMeldung->toPlainText().endsWith(Meldungstext(631)));
    // The zip file stays when the mail fails, so it can still be sent by hand.
    EXPECT_TRUE(QFileInfo::exists(datei(QStringLiteral("ValdrixSend.zip"))));
    EXPECT_EQ(MapiFehlertext(), QStringLiteral("Fehler Mapi SendEmail dialog=1"));

    // Without any mail program: false, the failure text unchanged.
    MapiFehlertext() = QStringLiteral("vorher");
    // The folder named here holds no xdg-email, so nothing can be started. That differs from a
    // program that starts and reports failure: the marker text set above must survive.
    qputenv("PATH", stubOrdner.datei(QStringLiteral("leer")).toLocal8Bit());
    const QStringList an{QStringLiteral("a@example.org")};
    EXPECT_FALSE(SendEmail(&an, nullptr, nullptr, QStringLiteral("s"), QStringLiteral("t"), nullptr, 0));
    EXPECT_EQ(MapiFehlertext(), QStringLiteral("vorher"));
    fenster.hide();
}

TEST_F(Senden, EmpfaengerKopienUndAnlagenInDerReihenfolge)
{
    const QStringList an{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")};
    const QStringList cc{QStringLiteral("c@example.org")};
    const QStringList bcc{QStringLiteral("d@example.org")};
    const QStringList anlagen{QStringLiteral("/tmp/eins.zip"), QStringLiteral("ValdrixSend.zip")};
    // The body contains shell characters and must arrive as one unaltered argument, which shows
    // that no shell expands it on the way. The test creates neither attachment; the names are
    // passed on as given.
    ASSERT_TRUE(SendEmail(&an, &cc, &bcc, QStringLiteral("Betreff"), QStringLiteral("Text; $(rm -rf x)"), &anlagen, 0));
    EXPECT_EQ(aufruf(), QStringList({QStringLiteral("--cc"), QStringLiteral("c@example.org"), QStringLiteral("--bcc"),
                                     QStringLiteral("d@example.org"), QStringLiteral("--subject"), QStringLiteral("Betreff"),
                                     QStringLiteral("--body"), QStringLiteral("Text; $(rm -rf x)"),
                                     QStringLiteral("--attach"), QStringLiteral("/tmp/eins.zip"),
                                     QStringLiteral("--attach"), QStringLiteral("ValdrixSend.zip"),
                                     QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
    // No recipients at all: the mail program asks for them.
    qputenv("VALDRIX_STUB_CODE", "2");
    // Without recipients the text says dialog=1 although the last argument is 0; with recipients
    // the same 0 gives dialog=0. The stub's exit code 2 does not show up in the text.
    EXPECT_FALSE(SendEmail(nullptr, nullptr, nullptr, QStringLiteral("s"), QStringLiteral("t"), nullptr, 0));
    EXPECT_EQ(MapiFehlertext(), QStringLiteral("Fehler Mapi SendEmail dialog=1"));
    EXPECT_FALSE(SendEmail(&an, nullptr, nullptr, QStringLiteral("s"), QStringLiteral("t"), nullptr, 0));
    EXPECT_EQ(MapiFehlertext(), QStringLiteral("Fehler Mapi SendEmail dialog=0"));
}

TEST_F(Senden, HilfedokumentNachSprache)
{
    // Has to exist before the first click, as it collects the addresses that would otherwise open
    // in the browser.
    TestHilfen::DesktopFaenger faenger;
    TfrmValdrixDBDatenbankUebersenden fenster;
    texte().sprachdatei = deutschSprachdatei();
    fenster.btnInformation->click();
    // The language is looked up at each click, so the same window leads to the other page without
    // being rebuilt.
    texte().sprachdatei = QStringLiteral("english.lng");
    fenster.btnInformation->click();
    EXPECT_EQ(faenger.urls, QList<QUrl>({QUrl(SendenInfoWebadresse()), QUrl(SendenInfoWebadresseEnglisch())}));
}

} // namespace
