// The traffic-light thresholds: the window "Optionen - auswerten Röhre", the file
// "options_evaluate_tube.dat" (checked by a python3 struct reading), the start-up reader,
// and the judging of cells that hold no number.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/tagdatei.h"
#include "platform/uhr.h"
#include "tester/main/startende.h"
#include "tester/ampel/TfrmOptionen_AuswertenRoehre.h"
#include "tester/ampel/ampel.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Each test starts from the running program of ProgrammMitRoehre and works on the threshold window
// itself. The tests type into its edits, click its buttons and then compare three places: the
// shared model behind ampelSchwellen(), the file on disk and the messages caught by the prompter.
class Schwellen : public ProgrammMitRoehre {
protected:
    TfrmOptionen_AuswertenRoehre *f = nullptr;

    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        f = qobject_cast<TfrmOptionen_AuswertenRoehre *>(FensterVon(QStringLiteral("TfrmOptionen_AuswertenRoehre")));
        // A wrong or missing window fails here, and a fatal failure in SetUp keeps the test body
        // from running with a null f.
        ASSERT_NE(f, nullptr);
        // OK writes into this folder, so it has to exist; SchreibfehlerWirdGemeldet shows what
        // happens when it does not.
        QDir().mkpath(bibliothek().globaleDatenOrdner);
    }
    // The folder and the name are joined without a separator, so globaleDatenOrdner must end in a
    // slash. The path is built on each call and follows a changed folder.
    QString datei() const { return bibliothek().globaleDatenOrdner + QStringLiteral("options_evaluate_tube.dat"); }
};

// The file as python's struct module reads it: six 'd' records, then four 'i' records.
QString pythonLesen(const QString &pfad)
{
    // Only /usr/bin is searched. Without python3 the result is empty, which the caller turns into
    // a skip.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        return {};
    // A record is one tag byte, a little-endian 32-bit length and the value; "<" switches off
    // struct's padding. That makes 6 * (5 + 8) + 4 * (5 + 4) = 114 bytes, and the script prints
    // the length after the values.
    const char *skript = R"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
werte, pos = [], 0
for typ in 'dddddd' + 'iiii':
    tag, laenge = struct.unpack_from('<ci', b, pos)
    assert tag == typ.encode() and laenge == (8 if typ == 'd' else 4)
    werte.append(struct.unpack_from('<' + typ, b, pos + 5)[0])
    pos += 5 + laenge
assert pos == len(b)
print(' '.join(repr(w) for w in werte), len(b))
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(skript), pfad});
    p.waitForFinished(TestHilfen::kHaengtMs);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(Schwellen, OkSchreibtDieDatei)
{
    f->show();
    EXPECT_EQ(f->edtIaProzentBrauchbar->text(), QStringLiteral("40"));
    EXPECT_EQ(f->edtVakuumFraglich->text(), QStringLiteral("0,200"));
    f->edtIaProzentBrauchbar->setText(QStringLiteral("45"));
    f->edtIaProzentGut->setText(QStringLiteral("65"));
    f->edtSProzentBrauchbar->setText(QStringLiteral("35"));
    f->edtSProzentGut->setText(QStringLiteral("55"));
    f->edtVakuumFraglich->setText(QStringLiteral("0,3"));
    f->edtVakuumSchlecht->setText(QStringLiteral("1,5"));
    f->chkVakuumProzentanzeigen->setChecked(false);
    // No edit is set for this switch here, so the 1 goes straight into the model and must come
    // back as the last flag in the file.
    ampelSchwellen().vierterSchalter = 1; // kept as it is
    f->btnOK->click();
    EXPECT_FALSE(f->isVisible());
    const AmpelSchwellen &s = ampelSchwellen();
    EXPECT_EQ(s.iaBrauchbar, 45.0);
    EXPECT_EQ(s.igSchlecht, 1.5);
    EXPECT_EQ(s.igBewerten, 0);
    ASSERT_TRUE(QFile::exists(datei()));
    const QString gelesen = pythonLesen(datei());
    if (gelesen.isEmpty())
        GTEST_SKIP() << "python3 is needed";
    // Python prints the shortest text that gives the same double, so "0.3" proves the typed "0,3"
    // arrived unrounded. The single 0 among the flags is igBewerten, switched off by the check
    // box.
    EXPECT_EQ(gelesen, QStringLiteral("45.0 65.0 35.0 55.0 0.3 1.5 1 1 0 1 114"));
}

TEST_F(Schwellen, KeineZahlWirdMitFeldnamenAbgelehnt)
{
    f->show();
    // The letter o makes this no number. The next edit gets a valid 50, to show that one bad field
    // holds back the good ones too.
    f->edtSProzentGut->setText(QStringLiteral("6o"));
    f->edtIaProzentBrauchbar->setText(QStringLiteral("50"));
    f->btnOK->click();
    ASSERT_FALSE(prompter.meldungen().isEmpty());
    EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("S [%] grün ab"))) << qPrintable(prompter.meldungen().last());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ampelSchwellen().iaBrauchbar, 40.0); // nothing applied
    EXPECT_FALSE(QFile::exists(datei()));
    // "&abbrechen" closes without applying.
    f->btnAbbrechen->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ampelSchwellen().iaBrauchbar, 40.0);
}

TEST_F(Schwellen, StandardwerteErstMitOk)
{
    // Set before show(), because the window fills its controls from the model when it appears.
    ampelSchwellen().iaBrauchbar = 10.0;
    ampelSchwellen().sBewerten = 0;
    f->show();
    EXPECT_EQ(f->edtIaProzentBrauchbar->text(), QStringLiteral("10"));
    EXPECT_FALSE(f->chkSProzentAnzeigen->isChecked());
    f->btnStandardwerte->click();
    EXPECT_EQ(f->edtIaProzentBrauchbar->text(), QStringLiteral("40"));
    EXPECT_EQ(f->edtVakuumSchlecht->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(f->chkSProzentAnzeigen->isChecked());
    // The button changed the controls only; the model still holds the 10 until OK.
    EXPECT_EQ(ampelSchwellen().iaBrauchbar, 10.0);
    f->btnOK->click();
    EXPECT_EQ(ampelSchwellen().iaBrauchbar, 40.0);
    EXPECT_EQ(ampelSchwellen().sBewerten, 1);
}

TEST_F(Schwellen, SchreibfehlerWirdGemeldet)
{
    // This folder is never created, so opening the file for writing fails.
    bibliothek().globaleDatenOrdner = ordner.datei(QStringLiteral("fehlt/"));
    f->show();
    f->btnOK->click();
    const QString text = QStringLiteral("error: cannot save file 'options_evaluate_tube.dat', write protected?");
    EXPECT_TRUE(log().endsWith(text));
    // The window that saved says so itself, in front of the main window's log.
    EXPECT_EQ(prompter.meldungen(), QStringList{text});
    EXPECT_FALSE(f->isVisible()); // the thresholds apply until the program ends
}

TEST_F(Schwellen, KurzeDateiBehaeltDieStandardwerte)
{
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        AmpelSchwellen s;
        s.iaBrauchbar = 30;
        s.iaGut = 50;
        s.sBrauchbar = 20;
        s.sGut = 33;
        AuswertenRoehreSchreiben(b, s);
    }
    ASSERT_EQ(bytes.size(), 114);
    // Three records of 13 bytes are 39 bytes: the cut falls exactly after sBrauchbar, and the 33
    // for sGut is lost.
    ordner.schreiben(QStringLiteral("kurz.dat"), bytes.left(3 * 13));
    AuswertenRoehreLaden(ordner.datei(QStringLiteral("kurz.dat")));
    const AmpelSchwellen &s = ampelSchwellen();
    EXPECT_EQ(s.iaBrauchbar, 30.0);
    EXPECT_EQ(s.iaGut, 50.0);
    EXPECT_EQ(s.sBrauchbar, 20.0);
    // The first missing record keeps its default of 60, and so do the values after it.
    EXPECT_EQ(s.sGut, 60.0);
    EXPECT_EQ(s.igFraglich, 0.2);
    EXPECT_EQ(s.igSchlecht, 1.0);
    EXPECT_EQ(s.iaBewerten, 1);
    EXPECT_EQ(s.sBewerten, 1);
    EXPECT_EQ(s.igBewerten, 1);

    // The start-up reads the file of the common data folder through its table entry.
    ampelSchwellenZuruecksetzen();
    // Now the whole file, at the path that datei() names.
    ordner.schreiben(QStringLiteral("common_data_and_settings/options_evaluate_tube.dat"), bytes);
    const StartLeser &leser = StartEinstellungsLeser().first();
    EXPECT_EQ(QString::fromLatin1(leser.datei), QStringLiteral("options_evaluate_tube.dat"));
    ASSERT_NE(leser.lesen, nullptr);
    leser.lesen(datei());
    // Neither the defaults nor the short file could give 33, so the value must come from this
    // read.
    EXPECT_EQ(ampelSchwellen().sGut, 33.0);
}

TEST(Ampel, ZellenOhneZahlBleibenWeiss)
{
    // There is no fixture here, so the test sets the separators itself; "-0,5" and "1.000" are
    // judged with them.
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    ampelSchwellenZuruecksetzen();
    struct Fall {
        const char *text;
        bool zahl;
    } faelle[] = {
        {"12", true},   {"-0,5", true}, {" 60 ", true}, {"1.000", true}, {"1e-05", true}, {"", false},
        {"Ug1(Ia)=", false}, {"Ug1=-1,5V", false}, {"12abc", false}, {"inf", false}, {"nan", false}, {"0x10", false},
    };
    // "inf", "nan" and "0x10" are texts that C's strtod would accept, yet they must not count as
    // numbers.
    for (const Fall &f : faelle)
        EXPECT_EQ(TextIstZahl(QString::fromUtf8(f.text)), f.zahl) << f.text;
    // The batch Ug1 search leaves a text in row 4 and a voltage text in row 20.
    MemoryGrid emission(4, 21, 1, 2), daten(4, 30);
    emission.setCell(2, 4, QStringLiteral("Ug1(Ia)="));
    emission.setCell(3, 20, QStringLiteral("Ug1=-1,5V"));
    // The counter-check: 39 lies just under the default iaBrauchbar of 40 and must turn red, so
    // the white cells are not white merely because nothing is judged.
    emission.setCell(1, 4, QStringLiteral("39"));
    QMap<std::pair<int, int>, Ampel> farben;
    // The callback receives column, row and colour, the same order as setCell, so the map can be
    // asked with the same pairs.
    StatischeErgebnisseFaerben(emission, daten, [&](int s, int z, Ampel a) { farben[{s, z}] = a; });
    EXPECT_EQ(farben[std::make_pair(2, 4)], Ampel::Weiss);
    EXPECT_EQ(farben[std::make_pair(3, 20)], Ampel::Weiss);
    EXPECT_EQ(farben[std::make_pair(1, 4)], Ampel::Rot);
}
