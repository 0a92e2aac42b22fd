// The batch job settings: the 90-record file byte by byte (also through an independent
// python3 reader), the reading rules that repair short and damaged files, the missing
// file and the failed write, and the settings window: loading once per showing, writing
// when it closes, the job files and the boxes that depend on each other.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/dbase.h"
#include "common/tagdatei.h"
#include "tester/main/startende.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
#include "tester/pruefverfahren/stapeljob.h"

#include <QBuffer>
#include <QtEndian>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>

namespace {

// The records of a file as (kind, length, value text), read by hand.
struct Satz {
    // 'S' marks a text record and 'i' a whole number, as the layout test below checks.
    char art;
    qint32 laenge;
    QByteArray daten;
};
QList<Satz> saetze(const QByteArray &b)
{
    // Each record is one kind byte, a four-byte little-endian length and then the data, so its
    // header takes 5 bytes. An integer record therefore fills 5 + 4 = 9 bytes. Fewer than 5 bytes
    // left at the end are dropped. The helper expects whole records, as StapelJobSchreiben writes
    // them, and does not check the length it reads.
    QList<Satz> s;
    qsizetype i = 0;
    while (i + 5 <= b.size()) {
        Satz x;
        x.art = b[i];
        x.laenge = qFromLittleEndian<qint32>(b.constData() + i + 1);
        x.daten = b.mid(i + 5, x.laenge);
        s.append(x);
        i += 5 + x.laenge;
    }
    return s;
}

// The items (1-based) the file holds as texts.
const QList<int> kTextPositionen = {23, 24, 26, 36, 44, 45, 46, 58, 59, 60, 62, 64, 65, 66, 71, 77, 86, 87, 89};

// The first n records of a file written from s.
QByteArray ersteSaetze(const StapelEinstellungen &s, int n)
{
    // All 90 records are written first, then the lengths of the first n are added up to find the
    // cut, so the cut falls exactly between two records. Items 1 and 2 are integers, so n = 2
    // gives ende = 9 + 9 = 18 bytes. n must not exceed the number of records written, because the
    // loop does not compare ende with the size of b.
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    StapelJobSchreiben(puffer, s);
    qsizetype ende = 0;
    for (int k = 0; k < n; ++k)
        ende += 5 + qFromLittleEndian<qint32>(b.constData() + ende + 1);
    return b.left(ende);
}

// Runs the bytes through the real reader with the given versions of the main board and the G1
// card. The default 0.0 lies below the versions that permit the card-dependent settings, so a
// caller that omits them gets those settings reset.
StapelEinstellungen gelesen(const QByteArray &bytes, double hauptplatine = 0.0, double g1 = 0.0)
{
    // QBuffer takes a pointer to a changeable QByteArray, hence the copy of the const argument.
    QByteArray b = bytes;
    QBuffer puffer(&b);
    puffer.open(QIODevice::ReadOnly);
    StapelEinstellungen s;
    StapelJobLesen(puffer, s, hauptplatine, g1);
    return s;
}

// Fixture for the tests that need the running program with its main window and the settings
// window. The tests of the bare file format above them use plain TEST and go without it.
class StapelJob : public ProgrammMitRoehre {
protected:
    TfrmValdrix_AlleTest *fenster() const
    {
        // The cast gives null if the window found is of another class; box() and zeigen() use the
        // result without a check.
        return qobject_cast<TfrmValdrix_AlleTest *>(FensterVon(QStringLiteral("TfrmValdrix_AlleTest")));
    }
    QString datei() const { return StapelEinstellungsDatei(); }
    QCheckBox *box(const char *name) const { return fenster()->box(name); }
    // Shows the window (not modal: the test clicks in it) with its activation done.
    TfrmValdrix_AlleTest *zeigen()
    {
        TfrmValdrix_AlleTest *f = fenster();
        f->show();
        // EXPECT rather than ASSERT, because ASSERT_TRUE leaves the function with a plain return
        // and so compiles only in functions returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
};

} // namespace

// Records carry no name or number, so a setting is known purely by its place in the file. Moving,
// inserting or removing one shifts the meaning of those after it, and kTextPositionen has to move
// along with it.
TEST(StapelJobDatei, NeunzigSaetzeInTabellenfolge)
{
    StapelEinstellungen s;
    s.chkStapelFadentest = 1;
    s.chkStapelEndlosschleife = 1;
    s.grpStapelKennlinieZeitverlaufModus = 2;
    s.edtStapel_SoundFile = QStringLiteral("fertig.wav");
    s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("200 KOhm");
    s.memStapelBemerkungen = QStringLiteral("Röhre");
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    StapelJobSchreiben(puffer, s);
    const QList<Satz> liste = saetze(b);
    ASSERT_EQ(liste.size(), 90);
    for (int k = 0; k < 90; ++k) {
        // Items count from 1 and the list from 0, hence k + 1 here and liste[84] for item 85
        // further down.
        const bool text = kTextPositionen.contains(k + 1);
        EXPECT_EQ(liste[k].art, text ? 'S' : 'i') << k + 1;
        if (!text)
            EXPECT_EQ(liste[k].laenge, 4) << k + 1;
    }
    // Exact bytes of a few records: item 1 on, item 85 the index 2, a Windows-1252 text.
    EXPECT_EQ(b.left(9), TestHilfen::bytes(QStringLiteral("69 04 00 00 00 01 00 00 00")));
    EXPECT_EQ(liste[84].daten, TestHilfen::bytes(QStringLiteral("02 00 00 00")));
    // Windows-1252 stores the umlaut as the single byte F6, so the word takes 5 bytes, where UTF-8
    // would need 6. The escape in the literal ends before the 'h', which is no hex digit.
    EXPECT_EQ(liste[35].daten, QByteArray("R\xf6hre"));
    EXPECT_EQ(liste[88].daten, QByteArray("200 KOhm"));
    // Read back unchanged (G1 card 11 keeps "200 KOhm"; the main board 10 "mit Soundtest").
    const StapelEinstellungen r = gelesen(b, 10.0, 11.0);
    // The settings read back are written out again and compared as bytes, which covers all 90
    // records without naming each field.
    QByteArray wieder;
    QBuffer p2(&wieder);
    p2.open(QIODevice::WriteOnly);
    // Reading fills in what s left open: with no system ticked system A is chosen, an empty
    // interval becomes "1" and an empty number of measurements "500". The expected settings need
    // the same three values, or the bytes would differ.
    StapelEinstellungen vollstaendig = s;
    vollstaendig.rbnStapelKennlinieZeitverlaufSystemA = 1;
    vollstaendig.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("1");
    vollstaendig.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("500");
    StapelJobSchreiben(p2, r);
    QByteArray erwartet;
    QBuffer p3(&erwartet);
    p3.open(QIODevice::WriteOnly);
    StapelJobSchreiben(p3, vollstaendig);
    EXPECT_EQ(wieder, erwartet);
}

TEST(StapelJobDatei, LeseregelnReparieren)
{
    // Values that differ from the repaired ones, so that the checks below can tell a lost record
    // from one that was read: system C against A, interval "7" against "1".
    StapelEinstellungen voll;
    voll.rbnStapelKennlinieZeitverlaufSystemC = 1;
    voll.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("7");
    voll.chkStapelSoundtestZeitverlauf = 1;
    voll.chkStapelFadentest = 1;
    // Cut after record 60: the later settings off, the time course repaired.
    StapelEinstellungen k = gelesen(ersteSaetze(voll, 60), 12.0, 12.0);
    // Item 1 lies before the cut and must survive it.
    EXPECT_EQ(k.chkStapelFadentest, 1);
    EXPECT_EQ(k.rbnStapelKennlinieZeitverlaufSystemA, 1);
    EXPECT_EQ(k.rbnStapelKennlinieZeitverlaufSystemC, 0);
    EXPECT_EQ(k.edtStapelKennlinieZeitverlaufIntervall, QStringLiteral("1"));
    EXPECT_EQ(k.edtStapelKennlinieZeitverlaufAnzahlMessungen, QStringLiteral("500"));
    EXPECT_EQ(k.btnStapelKennlinieZeitverlaufRUg, QStringLiteral("1200 KOhm"));
    // Board version 12.0 would allow the sound test, as the "main board 10" case below shows, so
    // the 0 comes from the cut and not from the version rule.
    EXPECT_EQ(k.chkStapelSoundtestZeitverlauf, 0);

    // Each case changes a few settings, names the two card versions and states what must be left
    // after writing and reading. Two limits are tested from both sides: the sound test is cleared
    // at main board 9 and kept at 10, and "200 KOhm" falls back to "1200 KOhm" at G1 card 10.9 but
    // stays at 11.
    struct Fall {
        const char *was;
        std::function<void(StapelEinstellungen &)> setzen;
        double hauptplatine, g1;
        std::function<bool(const StapelEinstellungen &)> erwartet;
    } faelle[] = {
        {"preset 1 on, empty path", [](auto &s) { s.chkStapel_AutostartPresetCHK = 1; }, 12, 12,
         [](auto &s) { return s.chkStapel_AutostartPresetCHK == 0; }},
        {"preset 2 off with a path", [](auto &s) { s.labStapel_AutostartPreset2 = QStringLiteral("x.apf"); }, 12, 12,
         [](auto &s) { return s.labStapel_AutostartPreset2.isEmpty(); }},
        {"preset with its path stays",
         [](auto &s) {
             // Tick and path survive as a pair. The two cases before this one show the halves: a
             // tick without a path is cleared, and so is a path without a tick.
             s.chkStapel_AutostartPresetCHK = 1;
             s.labStapel_AutostartPreset = QStringLiteral("a.apf");
         },
         12, 12, [](auto &s) { return s.chkStapel_AutostartPresetCHK == 1 && s.labStapel_AutostartPreset == "a.apf"; }},
        {"49 off, 51 on", [](auto &s) { s.chkStapel_Stat_Ri = 1; }, 12, 12,
         [](auto &s) { return s.chkStapel_Stat_Ri == 0 && s.chkStapel_Stat_DAnode == 0; }},
        {"49 on, 51 on", [](auto &s) { s.chkStapel_Stat_Ri = s.chkStapel_Stat_DAnode = 1; }, 12, 12,
         [](auto &s) { return s.chkStapel_Stat_Ri == 1; }},
        {"main board 9", [](auto &s) { s.chkStapelSoundtestZeitverlauf = 1; }, 9, 12,
         [](auto &s) { return s.chkStapelSoundtestZeitverlauf == 0; }},
        {"main board 10", [](auto &s) { s.chkStapelSoundtestZeitverlauf = 1; }, 10, 12,
         [](auto &s) { return s.chkStapelSoundtestZeitverlauf == 1; }},
        {"300 KOhm", [](auto &s) { s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("300 KOhm"); }, 12, 12,
         [](auto &s) { return s.btnStapelKennlinieZeitverlaufRUg == "1200 KOhm"; }},
        {"200 KOhm, G1 card 11", [](auto &s) { s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("200 KOhm"); }, 12,
         11, [](auto &s) { return s.btnStapelKennlinieZeitverlaufRUg == "200 KOhm"; }},
        {"200 KOhm, G1 card 10", [](auto &s) { s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("200 KOhm"); }, 12,
         10.9, [](auto &s) { return s.btnStapelKennlinieZeitverlaufRUg == "1200 KOhm"; }},
        {"system 2 kept", [](auto &s) { s.rbnStapelKennlinieZeitverlaufSystemB = 1; }, 12, 12,
         [](auto &s) { return s.rbnStapelKennlinieZeitverlaufSystemB == 1 && s.rbnStapelKennlinieZeitverlaufSystemA == 0; }},
    };
    for (const Fall &f : faelle) {
        // Fresh settings for every case, so one case cannot influence the next. All 90 records are
        // written, which leaves the reading rules as the cause of any change.
        StapelEinstellungen s;
        f.setzen(s);
        EXPECT_TRUE(f.erwartet(gelesen(ersteSaetze(s, 90), f.hauptplatine, f.g1))) << f.was;
    }
}

TEST(StapelJobDatei, BeschaedigteDateienEndenInReparierten)
{
    // Random bytes, cut files and wrong record kinds: never a crash, always the repairs.
    QRandomGenerator zufall(35);
    // The fixed seed gives the same sequence of damage on every run, so a failure can be repeated.
    StapelEinstellungen voll;
    voll.memStapelBemerkungen = QStringLiteral("abc");
    const QByteArray gut = ersteSaetze(voll, 90);
    for (int n = 0; n < 300; ++n) {
        // bounded() excludes its upper limit; the + 1 lets the cut range from an empty file up to
        // the full length.
        QByteArray b = gut.left(zufall.bounded(gut.size() + 1));
        // Overwrites 0 to 7 bytes, which may hit a kind, a length or the data. The isEmpty() test
        // is needed because an empty array has no position to pick.
        for (int k = zufall.bounded(8); k > 0 && !b.isEmpty(); --k)
            b[zufall.bounded(b.size())] = static_cast<char>(zufall.bounded(256));
        // With the default card versions 0.0 the reader cannot keep "200 KOhm", so the exact text
        // "1200 KOhm" can be demanded below whatever the damage did. Interval and count may still
        // hold altered text, so those are merely required not to be empty.
        const StapelEinstellungen s = gelesen(b);
        EXPECT_FALSE(s.edtStapelKennlinieZeitverlaufIntervall.isEmpty());
        EXPECT_FALSE(s.edtStapelKennlinieZeitverlaufAnzahlMessungen.isEmpty());
        EXPECT_EQ(s.btnStapelKennlinieZeitverlaufRUg, QStringLiteral("1200 KOhm"));
        // At least one system must be ticked; damaged records may leave more than one set, which
        // this check accepts.
        EXPECT_TRUE(s.rbnStapelKennlinieZeitverlaufSystemA || s.rbnStapelKennlinieZeitverlaufSystemB
                    || s.rbnStapelKennlinieZeitverlaufSystemC);
    }
}

TEST(StapelJobDatei, RUgUmschalten)
{
    // The switch goes back and forth between two values on G1 card 11; on card 10 "1200 KOhm"
    // stays as it is. These are the same limits the file reader applies.
    EXPECT_EQ(StapelRUgUmschalten(QStringLiteral("1200 KOhm"), 11.0), QStringLiteral("200 KOhm"));
    EXPECT_EQ(StapelRUgUmschalten(QStringLiteral("200 KOhm"), 11.0), QStringLiteral("1200 KOhm"));
    EXPECT_EQ(StapelRUgUmschalten(QStringLiteral("1200 KOhm"), 10.0), QStringLiteral("1200 KOhm"));
}

TEST_F(StapelJob, FehlendeDateiBehaeltWerte)
{
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(1000.0);
    // Set before the load as a marker: a failed load must leave the program's current settings
    // alone instead of resetting them.
    pruefung().stapel.chkStapelFadentest = 1;
    const QString pfad = ordner.datei(QStringLiteral("fehlt.job"));
    EXPECT_FALSE(StapelJobLaden(pfad));
    EXPECT_TRUE(log().contains(QStringLiteral("'") + pfad + QStringLiteral("' nicht gefunden"))) << qPrintable(log());
    EXPECT_EQ(pruefung().stapel.chkStapelFadentest, 1);
}

TEST_F(StapelJob, StartLiestDatei)
{
    // The start-up reads the file through its table; item 31 reaches "Messdaten als Anlage".
    StapelEinstellungen s;
    s.chkStapelSpMessdatenAnlage = 1;
    // Ticked together with the attachment because in the window clearing this box also clears the
    // attachment box, as KaestchenAbhaengigkeiten shows.
    s.chkStapelBestandsdatenbankHinzufuegen = 1;
    s.edtStapel_NextTubeData = QStringLiteral("ECC83");
    ASSERT_TRUE(TagDateiSchreiben(datei(), [&](QIODevice &d) { StapelJobSchreiben(d, s); }));
    // Goes through the program's own start-up table instead of calling the reader directly. If the
    // entry for this file were missing or renamed, nothing would be loaded and the checks below
    // would fail.
    for (const StartLeser &l : StartEinstellungsLeser())
        if (QLatin1String(l.datei) == QLatin1String("ValdrixAlleTest.dat"))
            l.lesen(datei());
    EXPECT_EQ(pruefung().stapel.edtStapel_NextTubeData, QStringLiteral("ECC83"));
    // Loading has to reach further than the batch settings: the box in the main window and the
    // measurement data's own flag must both follow.
    EXPECT_TRUE(h->chkInclMessdaten->isChecked());
    EXPECT_EQ(pruefung().messdaten.anlageEinschliessen, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("'") + datei() + QStringLiteral("'' geladen")));
}

TEST_F(StapelJob, AusgelieferteDateiSindDieStartwerte)
{
    // The delivered file must equal the defaults of StapelEinstellungen byte for byte. Whoever
    // changes a default, or adds or reorders a record, has to renew the file in data/programm as
    // well.
    ASSERT_TRUE(TagDateiSchreiben(ordner.datei(QStringLiteral("neu.dat")),
                                  [](QIODevice &d) { StapelJobSchreiben(d, StapelEinstellungen{}); }));
    QFile f(TestHilfen::quellordner() + QStringLiteral("/data/programm/ValdrixAlleTest.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ordner.lesen(QStringLiteral("neu.dat")));
}

TEST_F(StapelJob, SchliessenSchreibtDatei)
{
    TfrmValdrix_AlleTest *f = zeigen();
    for (const char *n : {"chkStapelFadentest", "chkStapelStatischeMessung", "chkStapelEndlosschleife",
                          "chkStapelAutoErkennung"})
        box(n)->setChecked(true);
    f->feld("edtStapel_SoundFile")->setText(QStringLiteral("fertig.wav"));
    // Closing carries the boxes and fields into the program's settings and writes them to the
    // file; the check after it looks at the settings, the python3 reader at the file.
    f->close();
    EXPECT_EQ(pruefung().stapel.chkStapelEndlosschleife, 1);
    // An independent reader finds the records and the ticked values.
    QProcess py;
    py.start(QStringLiteral("python3"),
             {TestHilfen::quellordner() + QStringLiteral("/tests/tester/pruefverfahren/stapeljob.py"), datei()});
    // -1 waits without a time limit. The call also returns false if python3 could not be started,
    // and the test then stops here instead of examining empty output.
    ASSERT_TRUE(py.waitForFinished(-1));
    // The output ends in a line break, which would otherwise yield an empty 91st entry.
    const QStringList zeilen = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 90);
    int ints = 0;
    QList<int> texte;
    for (int k = 0; k < 90; ++k) {
        if (zeilen[k].startsWith(QLatin1String("i 4 ")))
            ++ints;
        else if (zeilen[k].startsWith(QLatin1String("S ")))
            texte.append(k + 1);
    }
    // 90 records less the 19 text positions leave 71 integers.
    EXPECT_EQ(ints, 71);
    EXPECT_EQ(texte, kTextPositionen);
    for (int item : {1, 3, 20, 22})
        EXPECT_EQ(zeilen[item - 1], QStringLiteral("i 4 1")) << item;
    // Item 2 was not ticked and guards against a reader or writer that is off by one between items
    // 1 and 3.
    EXPECT_EQ(zeilen[1], QStringLiteral("i 4 0"));
    // Kind, length and value: "fertig.wav" has 10 characters.
    EXPECT_EQ(zeilen[22], QStringLiteral("S 10 fertig.wav"));
}

TEST_F(StapelJob, JobSpeichernUndLadenAendertNichts)
{
    TfrmValdrix_AlleTest *f = zeigen();
    box("chkStapelSchnelltest")->setChecked(true);
    box("chkStapelCopyFoto")->setChecked(true);
    f->feld("edtStapelIaKonst")->setText(QStringLiteral("5,5"));
    f->btnStapelKennlinieZeitverlaufRUg->click();
    const QString job = ordner.datei(QStringLiteral("eins"));
    // The name is given without an ending; the window must append ".job" to the file, to the label
    // and to the remembered path.
    prompter.texte = {job};
    f->btnJobSpeichern->click();
    EXPECT_EQ(f->labFileName->text(), QStringLiteral("eins.job"));
    EXPECT_EQ(f->letzterJob(), job + QStringLiteral(".job"));
    EXPECT_EQ(prompter.protokoll.last().text, QDir(bibliothek().globaleDatenOrdner).filePath(QStringLiteral("*.job")));
    // The bytes of the saved job are the reference for the comparison at the end.
    const QByteArray vorher = ordner.lesen(QStringLiteral("eins.job"));
    const StapelEinstellungen gespeichert = pruefung().stapel;

    // Changed in the window, then the job loaded again: the saved state is back.
    box("chkStapelSchnelltest")->setChecked(false);
    f->feld("edtStapelIaKonst")->clear();
    prompter.texte = {job + QStringLiteral(".job")};
    f->btnJobLaden->click();
    EXPECT_TRUE(box("chkStapelSchnelltest")->isChecked());
    EXPECT_EQ(f->feld("edtStapelIaKonst")->text(), QStringLiteral("5,5"));
    f->Maske_GlobalExecute();
    QByteArray nachher;
    QBuffer p(&nachher);
    p.open(QIODevice::WriteOnly);
    // Comparing the whole file also catches settings other than the two checked by name above,
    // such as the resistor button or the photo box.
    StapelJobSchreiben(p, pruefung().stapel);
    EXPECT_EQ(nachher, vorher);
    f->close();
}

TEST_F(StapelJob, SchreibgeschuetzterOrdner)
{
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(1000.0);
    TfrmValdrix_AlleTest *f = zeigen();
    // The first closing creates a good settings file, which the failed write must later leave
    // untouched.
    f->close();
    const QByteArray alt = ordner.lesen(QStringLiteral("ValdrixAlleTest.dat"));
    ASSERT_FALSE(alt.isEmpty());
    zeigen();
    // Changes a setting, so that a write slipping through the lock would show up as different
    // bytes.
    box("chkStapelNixieFenster")->setChecked(true);
    {
        // The lock covers the whole block, so both writes fall under it: the job file on the
        // button and the settings file on closing.
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        // The job name shown and remembered stays that of the last good write.
        prompter.texte = {ordner.datei(QStringLiteral("zwei.job"))};
        f->btnJobSpeichern->click();
        EXPECT_TRUE(f->labFileName->text().isEmpty());
        EXPECT_TRUE(f->letzterJob().isEmpty());
        f->close();
    }
    EXPECT_TRUE(log().contains(QStringLiteral("error: cannot save file 'zwei.job', write protected?")));
    EXPECT_TRUE(log().contains(QStringLiteral("error: cannot save file 'ValdrixAlleTest.dat', write protected?")));
    // A failed write must neither empty nor shorten the old file, nor leave a new job file behind.
    EXPECT_EQ(ordner.lesen(QStringLiteral("ValdrixAlleTest.dat")), alt);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("zwei.job"))));
}

TEST_F(StapelJob, KaestchenAbhaengigkeiten)
{
    TfrmValdrix_AlleTest *f = zeigen();
    // Without a position QTest clicks the middle of the widget, which on a wide check box can lie
    // beyond its text, where Qt ignores the click. Five pixels from the left at half height hits
    // the box itself. A real click also emits clicked(), which setChecked() does not.
    auto klick = [&](const char *n) { QTest::mouseClick(box(n), Qt::LeftButton, {}, QPoint(5, box(n)->height() / 2)); };
    klick("chkStapelSchnelltest");
    // The quick test and the static measurement exclude each other, and the one clicked last wins.
    klick("chkStapelStatischeMessung");
    EXPECT_TRUE(box("chkStapelStatischeMessung")->isChecked());
    EXPECT_FALSE(box("chkStapelSchnelltest")->isChecked());
    klick("chkStapelSchnelltest");
    EXPECT_FALSE(box("chkStapelStatischeMessung")->isChecked());

    // Copying the photo needs the photo and the stock database, so one click pulls in both, and
    // the main window's stock box and button caption follow.
    klick("chkStapelCopyFoto");
    EXPECT_TRUE(box("chkStapelFoto")->isChecked());
    EXPECT_TRUE(box("chkStapelBestandsdatenbankHinzufuegen")->isChecked());
    EXPECT_TRUE(h->chkSynchronisierenTubestock->isChecked());
    EXPECT_EQ(f->labInfoID->text(), Meldungstext(668));
    EXPECT_EQ(h->findChild<QPushButton *>(QStringLiteral("btnNaechsteID"))->text(), QStringLiteral("+(s)"));
    klick("chkStapelSpMessdatenAnlage");
    // The opposite direction: without the stock database the attachment, the photo and its copy
    // lose their ground and are cleared together.
    klick("chkStapelBestandsdatenbankHinzufuegen");
    for (const char *n : {"chkStapelSpMessdatenAnlage", "chkStapelFoto", "chkStapelCopyFoto"})
        EXPECT_FALSE(box(n)->isChecked()) << n;
    EXPECT_FALSE(h->chkSynchronisierenTubestock->isChecked());
    EXPECT_EQ(f->labInfoID->text(), Meldungstext(669));
    EXPECT_EQ(h->findChild<QPushButton *>(QStringLiteral("btnNaechsteID"))->text(), QStringLiteral("+"));

    klick("chkStapel_Stat_Ri");
    // The file reader keeps Ri only together with DAnode. The window holds to the same pair but
    // resolves it differently: ticking Ri adds DAnode, while the reader drops a lone Ri.
    EXPECT_TRUE(box("chkStapel_Stat_DAnode")->isChecked());
    klick("chkStapel_Stat_DAnode");
    EXPECT_FALSE(box("chkStapel_Stat_Ri")->isChecked());

    // Easy-match: unticking the G1 curves while the table takes G1 curves unticks it.
    klick("chkStapelVizeRavor");
    // Of two clicks in a row one unticks the box, whatever state it was in before.
    klick("chkStapelG1aufnehmen");
    klick("chkStapelG1aufnehmen");
    EXPECT_FALSE(box("chkStapelVizeRavor")->isChecked());
    f->close();
}

TEST_F(StapelJob, PresetLabelUndFelder)
{
    TfrmValdrix_AlleTest *f = zeigen();
    // Cancelled: the box stays ticked, the label unchanged.
    f->labStapel_AutostartPreset->setText(QStringLiteral("alt.apf"));
    // A null string as the answer stands for a cancelled file dialog.
    prompter.texte = {QString()};
    box("chkStapel_AutostartPresetCHK")->click();
    EXPECT_TRUE(box("chkStapel_AutostartPresetCHK")->isChecked());
    EXPECT_EQ(f->labStapel_AutostartPreset->text(), QStringLiteral("alt.apf"));
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("oeffnen"));
    // Unticking empties the label without a question, so no answer is queued for it.
    box("chkStapel_AutostartPresetCHK")->click();
    EXPECT_TRUE(f->labStapel_AutostartPreset->text().isEmpty());
    prompter.texte = {QStringLiteral("/x/neu.apf")};
    box("chkStapel_AutostartPresetCHK2")->click();
    EXPECT_EQ(f->labStapel_AutostartPreset2->text(), QStringLiteral("/x/neu.apf"));

    // Label count 0 becomes "1".
    QLineEdit *anzahl = f->feld("edtEtikettenanzahl");
    anzahl->setText(QStringLiteral("0"));
    anzahl->setFocus();
    // setText() does not emit editingFinished(), so the field is given the focus and then left
    // with Tab, as a user would, for the correction to take place.
    QTest::keyClick(anzahl, Qt::Key_Tab);
    EXPECT_EQ(anzahl->text(), QStringLiteral("1"));

    // Double clicks: a sound file; the message field fills the manual-mode sound.
    prompter.texte = {QStringLiteral("/s/fertig.wav"), QStringLiteral("/s/man.wav")};
    QTest::mouseDClick(f->feld("edtStapel_SoundFile"), Qt::LeftButton);
    EXPECT_EQ(f->feld("edtStapel_SoundFile")->text(), QStringLiteral("/s/fertig.wav"));
    QTest::mouseDClick(f->feld("edtStapelMeldungText"), Qt::LeftButton);
    EXPECT_EQ(f->feld("edtStapel_SoundFileManuellerModus")->text(), QStringLiteral("/s/man.wav"));
    EXPECT_TRUE(f->feld("edtStapelMeldungText")->text().isEmpty());

    // The batch tube name from the quick search, which starts at the loaded tube.
    laden(QStringLiteral("ECC83"));
    QString gefragt;
    // Stands in for the search window: it notes the three search parameters, supplies a tube as
    // the result and returns 1, upon which the window takes over the name. It holds a reference to
    // the local gefragt, so it has to be removed before the test ends.
    dbase().kurzabfrageFenster = [&gefragt] {
        gefragt = roehre().kurzsucheParameter[0] + "|" + roehre().kurzsucheParameter[1] + "|" + roehre().kurzsucheParameter[2];
        roehre().kurzsucheErgebnis = QStringLiteral("EL84");
        return 1;
    };
    QTest::mouseDClick(f->feld("edtStapel_NextTubeData"), Qt::LeftButton);
    EXPECT_EQ(gefragt, QStringLiteral("NAME|ECC83|SIEHEVERGL"));
    EXPECT_EQ(f->feld("edtStapel_NextTubeData")->text(), QStringLiteral("EL84"));
    dbase().kurzabfrageFenster = nullptr;
    f->close();
}

TEST_F(StapelJob, KartenversionenImFenster)
{
    GeraeteEinstellungen &g = geraet();
    // Below 10 the main board rules out the sound test, while G1 card 11 still permits "200 KOhm".
    // One file thus shows a setting that is dropped and one that is kept.
    g.karteVersionHauptplatine = 9.0;
    g.karteVersionG1 = 11.0;
    StapelEinstellungen s;
    s.chkStapelSoundtestZeitverlauf = 1;
    s.btnStapelKennlinieZeitverlaufRUg = QStringLiteral("200 KOhm");
    // Written before the window is shown, since the window reads the file on showing.
    ASSERT_TRUE(TagDateiSchreiben(datei(), [&](QIODevice &d) { StapelJobSchreiben(d, s); }));
    TfrmValdrix_AlleTest *f = zeigen();
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - Stapelverarbeitung"))) << qPrintable(f->windowTitle());
    EXPECT_FALSE(box("chkStapelSoundtestZeitverlauf")->isChecked());
    EXPECT_FALSE(box("chkStapelSoundtestZeitverlauf")->isEnabled());
    EXPECT_TRUE(box("chkStapelUg1Suchen")->isVisible());
    EXPECT_EQ(box("chkStapelUg1Suchen")->toolTip(), Meldungstext(726));
    EXPECT_EQ(f->btnStapelKennlinieZeitverlaufRUg->text(), QStringLiteral("200 KOhm"));
    f->btnStapelKennlinieZeitverlaufRUg->click();
    EXPECT_EQ(f->btnStapelKennlinieZeitverlaufRUg->text(), QStringLiteral("1200 KOhm"));
    f->btnStapelKennlinieZeitverlaufRUg->click();
    EXPECT_EQ(f->btnStapelKennlinieZeitverlaufRUg->text(), QStringLiteral("200 KOhm"));
    f->close();
    // The window closed with "200 KOhm" in the file. Lowering the card version before the next
    // showing proves that the versions are applied anew each time: the value falls back to "1200
    // KOhm" and the button is locked.
    g.karteVersionG1 = 8.0;
    zeigen();
    EXPECT_FALSE(f->btnStapelKennlinieZeitverlaufRUg->isEnabled());
    EXPECT_EQ(f->btnStapelKennlinieZeitverlaufRUg->text(), QStringLiteral("1200 KOhm"));
    f->close();
}

TEST_F(StapelJob, EasyMatchFrage)
{
    TfrmValdrix_AlleTest *f = zeigen();
    EXPECT_TRUE(f->rbnMatchKennlinien->isChecked());
    // Declining must also put the radio button back, although the click has already moved it.
    prompter.antworten = {Prompt::Antwort::Abbrechen};
    f->rbnUg2UaKennlinie->click();
    ASSERT_FALSE(prompter.meldungen().isEmpty());
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("vizeravor: Easy-Match-Tabelle löschen='ja'"));
    EXPECT_TRUE(f->rbnMatchKennlinien->isChecked());

    // Yes: the evaluation window starts a new table of output curves, and the boxes of this
    // window follow its kind from then on.
    TfrmKennlinienAuswerten *a = Auswertefenster();
    ASSERT_TRUE(a);
    // Gives the table more rows and some content, so that the three rows and the empty cell
    // checked below can only come from starting it anew.
    a->grdTabelleKennlinien->setRowCount(5);
    a->grdTabelleKennlinien->setCell(4, 2, QStringLiteral("EF80 #1"));
    prompter.antworten = {Prompt::Antwort::Ja};
    f->rbnUg2UaKennlinie->click();
    EXPECT_TRUE(f->rbnUg2UaKennlinie->isChecked());
    EXPECT_TRUE(a->rbnUg2UaKennlinie->isChecked());
    EXPECT_FALSE(a->easyMatchG1Kurven());
    EXPECT_EQ(a->grdTabelleKennlinien->rowCount(), 3);
    EXPECT_EQ(a->grdTabelleKennlinien->cell(4, 2), QString());
    // setChecked() prepares both boxes without emitting clicked(); the click() that follows then
    // unticks the second one. After the change of kind it plays the part the G1 curves box has in
    // KaestchenAbhaengigkeiten.
    box("chkStapelVizeRavor")->setChecked(true);
    box("chkStapelAG2aufnehmen")->setChecked(true);
    box("chkStapelAG2aufnehmen")->click();
    EXPECT_FALSE(box("chkStapelVizeRavor")->isChecked());
    f->close();
}

TEST_F(StapelJob, MenueKnopfZeigtFenster)
{
    auto *menue = h->findChild<QPushButton *>(QStringLiteral("btnAllMenue"));
    ASSERT_NE(menue, nullptr);
    // The click on the menu button does not return until the modal window is closed, so the
    // closing has to be queued beforehand. The timer fires in the event loop of that window and
    // waits until a modal window is active.
    QTimer::singleShot(0, h, [this] {
        TestHilfen::warteBis([] { return QApplication::activeModalWidget() != nullptr; });
        if (auto *f = qobject_cast<TfrmValdrix_AlleTest *>(QApplication::activeModalWidget()))
            f->btnOK->click();
    });
    menue->click();
    // Leaving through the OK button must write the file just as closing the window does.
    EXPECT_TRUE(QFileInfo::exists(datei()));
    EXPECT_FALSE(log().contains(QStringLiteral("noch nicht verfügbar")));
}

// The settings window's list button shows the main window's list of measured tubes, which
// belongs to the settings window while it is open.
TEST_F(StapelJob, ListeDerGemessenenRoehren)
{
    TfrmValdrix_AlleTest *f = zeigen();
    QWidget *liste = FensterVon(QStringLiteral("TfrmGemesseneRoehren"));
    ASSERT_NE(liste, nullptr);
    // Hidden first, so that being visible afterwards is the work of the button.
    liste->hide();
    f->btnGemesseneRoehren->click();
    EXPECT_TRUE(liste->isVisible());
    // A widget has no window handle until its native window is created, so this is checked before
    // the handle is used.
    ASSERT_NE(liste->windowHandle(), nullptr);
    EXPECT_EQ(liste->windowHandle()->transientParent(), f->windowHandle());
    liste->hide();
    f->close();
}
