// The stock record: reading, writing (field 0 is the position written, prices with two
// decimals, the remarks file), clearing with the held values; the list definition file;
// the type list; the colours of the percentages.
#include "bestand_umgebung.h"

#include "platform/rtf.h"
#include "platform/stringgrid.h"
#include "platform/uhr.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QTextCursor>

namespace {

// Runs the stock functions on copies of the shipped files in a test folder. The record tests share
// one buffer, roehrenDb().tubestock.satz: a read or a clear fills it, the test alters it, the
// writer stores it, and roh() lets a separate Python reader show what reached the table. They need
// the table open and a document lent for the remarks, which this fixture sets up. The tests on the
// plain BestandTest fixture cover the list definition, the type list and the colours, and open no
// table themselves.
class BestandSatzTest : public BestandTest {
protected:
    void SetUp() override
    {
        // The base set-up copies the shipped tubestock.dbf into the test folder, so it has to run
        // before the table is opened.
        BestandTest::SetUp();
        ASSERT_EQ(dbase_open(QStringLiteral("tubestock.dbf")), 1);
        roehrenDb().tubestock.bemerkung = &bemerkung;
    }
    void TearDown() override
    {
        // The document is a member of this fixture, while the record state is reached through
        // roehrenDb() from anywhere. The pointer is taken back here so that it does not dangle
        // once the fixture is destroyed.
        roehrenDb().tubestock.bemerkung = nullptr;
        dbase_close();
        BestandTest::TearDown();
    }
    QString unrtf(const QString &datei)
    {
        QProcess p;
        p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), QStringLiteral("--nopict"), datei});
        // This helper returns a value, and the ASSERT macros work only in void functions. A
        // failure is therefore recorded and the function goes on to return whatever text it got.
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Its text output (8-bit Latin-1) begins with a few comment lines of its own.
        QStringList zeilen;
        // The filter goes by the start of the line, so a remark line beginning with "###" or
        // "-----" would vanish as well. Test texts must avoid such lines, and also blank lines at
        // either end, which trimmed() removes.
        for (const QString &z : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!z.startsWith(QLatin1String("###")) && !z.startsWith(QLatin1String("-----")))
                zeilen << z;
        return zeilen.join(QLatin1Char('\n')).trimmed();
    }
    QTextDocument bemerkung;
};

} // namespace

TEST_F(BestandSatzTest, LesenGibtDieFelderDesSatzes)
{
    TubestockDatensatzLesen(7);
    const TubestockSatz &s = roehrenDb().tubestock.satz;
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.bezeichnung, QStringLiteral("0A2"));
    EXPECT_EQ(s.datum, QStringLiteral("20.08.2024"));
    EXPECT_EQ(s.hersteller, QStringLiteral("RCA"));
    EXPECT_EQ(s.system[0], 30);
    EXPECT_EQ(s.system[1], 150);
    EXPECT_EQ(s.system[2], 185);
    EXPECT_DOUBLE_EQ(s.kaufpreis, 5.0);
    EXPECT_DOUBLE_EQ(s.verkaufspreis, 11.0);
    EXPECT_EQ(s.typ[0], QStringLiteral("S"));
    EXPECT_EQ(s.markiert, QStringLiteral("nein"));
    EXPECT_EQ(s.anzahl, 3);
    // Past the end: the blank buffer's values.
    TubestockDatensatzLesen(500);
    EXPECT_EQ(roehrenDb().tubestock.satz.id, 0);
    EXPECT_TRUE(roehrenDb().tubestock.satz.bezeichnung.isEmpty());
}

TEST_F(BestandSatzTest, SchreibenSpeichertDieNummerDesSatzesUndPreiseMitZweiStellen)
{
    QStringList namen;
    // The shipped table holds 12 records, at positions 0 to 11. The 46 names ZZ12 to ZZ57 bring it
    // to 58, so the number in each name is also its position and 57 is the last record.
    for (int i = 12; i < 58; ++i)
        namen << QStringLiteral("ZZ%1").arg(i);
    // Appending clears and refills the shared buffer for each name, so the record under test is
    // read only afterwards. A failed ASSERT in the helper leaves just the helper; the size check
    // below is what stops this test.
    anhaengen(namen);
    TubestockDatensatzLesen(57);
    TubestockSatz &s = roehrenDb().tubestock.satz;
    // A wrong number on purpose: field 0 must come out as 57, the position written, and not as the
    // 99 in the buffer.
    s.id = 99;
    s.kaufpreis = 12.5;
    // 1234.125 is exact in binary and so a true tie between two cents. The expected 1234.13 fixes
    // rounding away from zero; rounding half to even would give 1234.12.
    s.verkaufspreis = 1234.125;
    EXPECT_EQ(TubestockDatensatzSchreiben(57), 57);
    // roh() returns only records not marked deleted, so an index in the array equals the record
    // number only while no record is deleted.
    const QJsonArray t = roh();
    ASSERT_EQ(t.size(), 58);
    EXPECT_EQ(t.at(57).toArray().at(0).toString(), QStringLiteral("57"));
    EXPECT_EQ(t.at(57).toArray().at(9).toString(), QStringLiteral("12.50"));
    EXPECT_EQ(t.at(57).toArray().at(10).toString(), QStringLiteral("1234.13"));
    for (int r = 0; r < t.size(); ++r)
        EXPECT_EQ(t.at(r).toArray().at(0).toString(), QString::number(r)) << r;
    // Read back under the German locale: the decimal comma.
    TubestockDatensatzLesen(57);
    // s refers to the shared buffer, so it now shows the value read from the table and no longer
    // the one assigned above.
    EXPECT_DOUBLE_EQ(s.kaufpreis, 12.5);
    EXPECT_TRUE(roehrenDb().dateianlagenpfad.endsWith(QStringLiteral("tubestock_docs/57")));
}

TEST_F(BestandSatzTest, EineNummerHinterDemEndeFolgtDemGeschriebenenPlatz)
{
    TubestockDatensatzLesen(0);
    bemerkung.setPlainText(QStringLiteral("hinten angehängt"));
    // The table holds 12 records: number 20 goes to position 12, and so do field 0, the
    // folder and the answer.
    EXPECT_EQ(TubestockDatensatzSchreiben(20), 12);
    const QJsonArray t = roh();
    ASSERT_EQ(t.size(), 13);
    EXPECT_EQ(t.at(12).toArray().at(0).toString(), QStringLiteral("12"));
    EXPECT_TRUE(roehrenDb().dateianlagenpfad.endsWith(QStringLiteral("tubestock_docs/12")));
    EXPECT_TRUE(QFile::exists(ordner.datei("tubestock_docs/12/remarks.rtf")));
    // The folder must follow the position actually written. Remarks filed under the requested
    // number 20 would belong to no record here.
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/20")));
}

TEST_F(BestandSatzTest, EinVergebenerFreierPlatzGehtMitSeinerNummerAnsEnde)
{
    // The free number is only a forecast, the first position behind records 0 to 11. It is settled
    // by the write: the other engine takes 12 below, so this record lands at 13.
    const quint32 frei = dbase_freiersatz();
    ASSERT_EQ(frei, 12u);
    // Another workstation's engine appends there first.
    DbaseInstanz andere(2);
    ASSERT_EQ(andere.open(ordner.datei("tubestock.dbf")), 1);
    andere.satz.fill(' ');
    // This instance appends at its own record count, 12. The blank record counts as a live one for
    // roh(), hence 12 + 1 + 1 = 14 records at the end.
    ASSERT_EQ(andere.write(andere.anzahl), 1);
    andere.close();
    // Clearing empties both the buffer and the remarks, so the designation and the remarks text
    // have to be set after it.
    TubestockDatensatzLeeren();
    roehrenDb().tubestock.satz.bezeichnung = QStringLiteral("EL95");
    bemerkung.setPlainText(QStringLiteral("x"));
    EXPECT_EQ(TubestockDatensatzSchreiben(int(frei)), 13);
    const QJsonArray t = roh();
    ASSERT_EQ(t.size(), 14);
    EXPECT_EQ(t.at(13).toArray().at(0).toString(), QStringLiteral("13"));
    EXPECT_EQ(t.at(13).toArray().at(1).toString(), QStringLiteral("EL95"));
    EXPECT_TRUE(QFile::exists(ordner.datei("tubestock_docs/13/remarks.rtf")));
}

TEST_F(BestandSatzTest, BemerkungenWerdenGeschriebenOderEntfernt)
{
    TubestockDatensatzLesen(3);
    // Empty remarks: no folder is made.
    EXPECT_EQ(TubestockDatensatzSchreiben(3), 3);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/3")));
    // Remarks create the folder on demand; another RTF reader reads the same text.
    const QString text = QString::fromUtf8("Geprüft am Röhrenprüfer, Heizung ok\nzweite Zeile: 5 {Klammern} \\ Ende");
    bemerkung.setPlainText(text);
    // Making the first word bold gives the document more than one format, so the text must survive
    // being split into differently formatted pieces.
    QTextCursor c(&bemerkung);
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    c.mergeCharFormat(fett);
    EXPECT_EQ(TubestockDatensatzSchreiben(3), 3);
    const QString datei = ordner.datei("tubestock_docs/3/remarks.rtf");
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_EQ(unrtf(datei), text);
    // Read back into the box.
    bemerkung.clear();
    BemerkungsfeldLaden(ordner.datei("tubestock_docs/3"));
    EXPECT_EQ(bemerkung.toPlainText(), text);
    // Empty again: the file goes.
    bemerkung.clear();
    EXPECT_EQ(TubestockDatensatzSchreiben(3), 3);
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(BestandSatzTest, LeerenGibtEinenNeuenSatzMitDenGehaltenenWerten)
{
    // A new record takes its date from the clock. Holding the clock at 3 February 2025 makes the
    // expected "03.02.2025" independent of the day of the run.
    Uhr::datumZeitFesthalten(QDateTime(QDate(2025, 2, 3), QTime(10, 0)));
    TubestockZustand &b = roehrenDb().tubestock;
    bemerkung.setPlainText(QStringLiteral("alt"));
    TubestockDatensatzLesen(1);
    // Held values are filled in while no hold is switched on yet. The first clear must ignore
    // them: the date is today's and not 01.01.2020, and the designation stays empty.
    b.gehalten = {QStringLiteral("ECC83"), QStringLiteral("01.01.2020"), QStringLiteral("MUL"), {QStringLiteral("T"), QStringLiteral("T"), QString(), QString()},
                  QStringLiteral("n"), QStringLiteral("v"), QStringLiteral("12,5"), QStringLiteral("20"), QStringLiteral("Händler"), QStringLiteral("A-1")};
    TubestockDatensatzLeeren();
    const TubestockSatz &s = b.satz;
    EXPECT_EQ(s.id, 0);
    EXPECT_TRUE(s.bezeichnung.isEmpty());
    EXPECT_EQ(s.datum, QStringLiteral("03.02.2025"));
    EXPECT_EQ(s.anzahl, 1);
    EXPECT_EQ(s.hatBild, QStringLiteral("nein"));
    EXPECT_EQ(s.hatMessung, QStringLiteral("nein"));
    EXPECT_TRUE(s.markiert.isEmpty());
    EXPECT_EQ(s.system[0], 0);
    EXPECT_TRUE(bemerkung.isEmpty());
    // The system hold keeps the four letters but not the percentages; the prices come
    // from their held texts.
    b.halten[kHaltSystem] = true;
    b.halten[kHaltKaufpreis] = true;
    b.halten[kHaltRoehrenname] = true;
    TubestockDatensatzLeeren();
    EXPECT_EQ(s.typ[0], QStringLiteral("T"));
    EXPECT_EQ(s.typ[1], QStringLiteral("T"));
    EXPECT_EQ(s.system[0], 0);
    // The held text "12,5" is read with the decimal comma. The selling price has no hold set and
    // stays 0.
    EXPECT_DOUBLE_EQ(s.kaufpreis, 12.5);
    EXPECT_DOUBLE_EQ(s.verkaufspreis, 0.0);
    EXPECT_EQ(s.bezeichnung, QStringLiteral("ECC83"));
    EXPECT_TRUE(s.hersteller.isEmpty());
    Uhr::datumZeitFesthalten(QDateTime());
}

TEST_F(BestandTest, ListendefinitionWirdGelesenUndAngewandt)
{
    bibliothek().globaleDatenOrdner = ordner.pfad() + QStringLiteral("/gemeinsam/");
    ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
    const ListenDefinition &d = roehrenDb().tubestock.definition;
    EXPECT_EQ(d.maskenname, QStringLiteral("tubestock.dbm"));
    EXPECT_EQ(d.tabellenname, QStringLiteral("tubestock.dbf"));
    EXPECT_EQ(d.standardAbfrage, QStringLiteral("tubestock alle.dba"));
    EXPECT_EQ(d.doppeltPruefen, 1);
    EXPECT_EQ(d.reiter[0], QStringLiteral("Bestand"));
    EXPECT_TRUE(d.reiter[3].isEmpty());
    EXPECT_EQ(d.spaltenAnzahl[0], 21);
    EXPECT_EQ(d.spalten[0].at(0).code, 0);
    EXPECT_EQ(d.spalten[0].at(1).code, 1);
    // The percentages stand in grid columns 6, 8, 10 and 12.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(d.spalten[0].at(5 + 2 * k).code, 5 + k);
    EXPECT_EQ(roehrenDb().sperrordner, bibliothek().globaleDatenOrdner);
    EXPECT_EQ(roehrenDb().tabellenname, QStringLiteral("tubestock.dbf"));
    EXPECT_TRUE(roehrenDb().multiUserAktiv);
    EXPECT_EQ(dbase().grossKlein, 0);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(BestandTest, BeschaedigteListendefinitionLaesstDieVorherige)
{
    // A good definition is loaded first, so that there is one to keep when the damaged files are
    // refused.
    ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
    const QByteArray gut = ordner.lesen(QStringLiteral("tubestock.dbm"));
    QByteArray falscheArt = gut;
    // A text record is a type byte, a four-byte length and then the characters, so the type byte
    // stands five bytes before the text.
    falscheArt[gut.indexOf("tubestock alle.dba") - 5] = 'i'; // value 4 an integer record
    const struct {
        QByteArray inhalt;
        const char *grund;
    } faelle[] = {
        {gut.left(gut.size() - 3), "die Datei endet mitten in Wert 1032 (Reserve)"},
        {gut.left(gut.size() - 9), "die Datei endet vor Wert 1032 (Reserve)"},
        {gut.left(40), "die Datei endet mitten in Wert 3 (Tabellenname)"},
        {QByteArray("x"), "die Datei endet mitten in Wert 1 (Maskenname)"},
        {QByteArray(), "die Datei endet vor Wert 1 (Maskenname)"},
        {falscheArt, "Wert 4 (Standardabfrage) ist kein lesbarer Text"},
    };
    const QString pfad = QDir::toNativeSeparators(ordner.datei("kaputt.dbm"));
    for (const auto &f : faelle) {
        ordner.schreiben(QStringLiteral("kaputt.dbm"), f.inhalt);
        // Each case compares the complete list of messages, so those of the case before have to
        // go.
        prompter.protokoll.clear();
        EXPECT_FALSE(DatenbankDbmLaden(QStringLiteral("kaputt.dbm")));
        // Any other list than the stock list keeps the definition it had.
        EXPECT_EQ(prompter.meldungen(), QStringList(QString::fromUtf8("Fehler: DatenbankDbmLaden: die Listendefinition '") + pfad
                                                    + QString::fromUtf8("' ist beschädigt: ") + QLatin1String(f.grund)))
            << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(roehrenDb().tubestock.definition.tabellenname, QStringLiteral("tubestock.dbf"));
        EXPECT_EQ(roehrenDb().tubestock.definition.spaltenAnzahl[0], 21);
    }
    prompter.protokoll.clear();
    EXPECT_FALSE(DatenbankDbmLaden(QStringLiteral("fehlt.dbm")));
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: DatenbankDbmLaden finde fehlt.dbm nicht!")));
    // A column count above 21 is taken as 21.
    ListenDefinition l = roehrenDb().tubestock.definition;
    l.spaltenAnzahl[1] = 500;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ListenDefinitionSchreiben(b, l);
    ordner.schreiben(QStringLiteral("breit.dbm"), b.data());
    ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("breit.dbm")));
    EXPECT_EQ(roehrenDb().tubestock.definition.spaltenAnzahl[1], 21);
}

TEST_F(BestandTest, StandardListendefinitionIstDieAusgelieferte)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ListenDefinitionSchreiben(b, TubestockListenDefinitionStandard());
    // Compared byte for byte, this ties the writer's format and the built-in definition to the
    // shipped file. A change to one of them needs the matching change in the others.
    EXPECT_EQ(b.data(), ordner.lesen(QStringLiteral("tubestock.dbm")));
}

TEST_F(BestandTest, RoehrenartListeGibtDenBuchstabenDerErstenPassendenArt)
{
    MemoryGrid g(3, 1, 0, 0);
    ASSERT_TRUE(RoehrenartLaden(g, ordner.datei("Roehrenart.csv")));
    EXPECT_GE(g.rowCount(), 15);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("S"));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("Stabi"));
    // Several names contain another one: "Z-Diode" contains "Diode", and "Pentode G2" contains
    // "Pentode". Since the first fitting row decides, the order of rows in the file matters.
    // "~Pentode" still gives P, while "-" and an empty name give no letter.
    const struct {
        const char *art;
        const char *buchstabe;
    } faelle[] = {{"Stabi", "S"}, {"Z-Diode", "Z"}, {"Diode", "A"}, {"Triode", "T"}, {"Triode(double)", "D"},
                  {"Pentode G2", "G"}, {"Pentode", "P"}, {"~Pentode", "P"}, {"Nixie bi", "B"}, {"-", ""}, {"", ""}};
    for (const auto &f : faelle)
        EXPECT_EQ(RoehrenartBuchstabe(g, QLatin1String(f.art)), QLatin1String(f.buchstabe)) << f.art;
    EXPECT_FALSE(RoehrenartLaden(g, ordner.datei("fehlt.csv")));
}

TEST_F(BestandTest, ProzentfarbenFolgenDenSchwellenDerErgebnisbewertung)
{
    const QColor rot(255, 85, 81), gruen(164, 254, 73), gelb(Qt::yellow), weiss(Qt::white);
    const struct {
        double v;
        QColor farbe;
    } faelle[] = {{50, gelb}, {75, gruen}, {12.5, rot}, {0, weiss}, {40, gelb}, {60, gruen}, {-5, weiss}};
    for (const auto &f : faelle)
        EXPECT_EQ(TubestockListenFarbe(f.v), f.farbe) << f.v;
    // The editor leaves a negative value's colour alone.
    EXPECT_FALSE(TubestockProzentFarbe(-5).isValid());
    // Other thresholds of the program.
    programmAnbindung().iaSchwellen = [] { return IaSchwellen{20, 90}; };
    // With limits 20 and 90, 19 falls just below the lower one and is red, while 50 stays yellow.
    // The base TearDown resets the program binding, so these limits do not reach other tests.
    EXPECT_EQ(TubestockListenFarbe(50), gelb);
    EXPECT_EQ(TubestockListenFarbe(19), rot);
    EXPECT_EQ(TubestockListenFarbe(95), gruen);
}
