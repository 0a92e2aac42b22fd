// The identification wizard: pre-selection on the sample table, the run file, and the
// continuity and heater-pin searches against the simulated tester's pin model.
#include "common/dbase.h"
#include "common/tagdatei.h"
#include "platform/stringgrid.h"
#include "tester/identifizierung/TfrmValdrix_Zudadidavoriz.h"
#include "tester/identifizierung/identifizierung.h"
#include "tester/identifizierung/elektroden.h"
#include "tester/identifizierung/laufdatei.h"
#include "tests/fuzz/laufdatei_fuzz_koerper.h"
#include "tests/tester/pruefverfahren/programm.h"

#include "platform/uhr.h"
#include "common/warten.h"

#include <QBuffer>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include "common/texthilfen.h"
#include <QLineEdit>

using namespace Identifizierung;
using TesterSimulation::Befehl;

namespace {

// Names come back in row order. Blank cells are skipped because a grid without hits still keeps
// one empty row, so zero hits give an empty list and not a list with one empty name.
QStringList gefundeneNamen(const StringGrid &g)
{
    QStringList n;
    for (int r = 0; r < g.rowCount(); ++r)
        if (!g.cell(kName, r).isEmpty())
            n.append(g.cell(kName, r));
    return n;
}

// Changes one field of the first record named name in the program folder's tube table.
void identFeldAendern(const QString &name, int feld, const QString &wert)
{
    // A failed ASSERT in a void helper leaves only this helper; the calling test runs on with an
    // unchanged table.
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    // The record is read into the table's shared buffer, one field is changed there and the buffer
    // goes back under the same number n. The break keeps later records of the same name untouched.
    // Names are trimmed because dBASE pads its text fields with blanks.
    for (quint32 n = 0; n < dbase().inst1.anzahl; ++n)
        if (dbase_read(n) == 1 && dbase_feldtext(0).trimmed() == name) {
            dbase_trText(feld, wert);
            dbase_write(n);
            break;
        }
    dbase_close();
}

// Nine bar-separated fields stand for pins 1 to 9: S on pins 3 and 6 and the filament on pins 4
// and 5 are the two connections the tests below expect. 6.3 V / 0.3 A is 21 Ohm warm, while the
// tests expect 3 Ohm cold, a seventh of it.
TesterSimulation::Durchgang ef80Modell()
{
    return TesterSimulation::DurchgangAusDatensatz("K|G1|S|F1|F2|S|A|G2|G3", "", "", 6.3, 0.3, "indirekt", 0);
}

} // namespace

using Vorselektion_Test = ProgrammMitRoehre;

// The cases show the search rules: a text matches the start of a name whatever its case, "?"
// stands for one character, and an empty text leaves only socket, top cap and pin count to decide.
TEST_F(Vorselektion_Test, Fallliste)
{
    struct Fall {
        const char *text, *sockel, *topcap;
        int stifte;
        QStringList erwartet;
    } faelle[] = {
        {"EF8", "Noval B9A", "", 9, {"EF80", "EF86"}},
        {"ef8", "Noval B9A", "", 9, {"EF80", "EF86"}},
        {"E?C8", "Noval B9A", "", 9, {"ECC81", "ECC82", "ECC83", "ECC88"}},
        {"", "Noval B9A", "", 9,
         {"ECC81", "ECC82", "ECC83", "ECC88", "ECH81", "EF80", "EF86", "EL84", "EM84", "EZ80", "unknown tube"}},
        {"", "Noval B9A", "ja/yes", 9, {}},
        {"", "Octal", "nein/no", 8, {"6L6GC", "6V6GT", "EL34"}},
        {"300", "UX4", "", 4, {"300B"}},
    };
    for (const Fall &f : faelle) {
        // A new grid for each case, so that rows of the case before cannot pass for hits.
        MemoryGrid g(kAuswahlSpalten, kAuswahlStartZeilen, 0, 0);
        const VorselektionErgebnis e = Vorselektion(g, {QString::fromUtf8(f.text), QString::fromUtf8(f.sockel),
                                                        QString::fromUtf8(f.topcap), f.stifte});
        EXPECT_EQ(gefundeneNamen(g), f.erwartet) << f.text << " " << f.sockel;
        EXPECT_EQ(e.anzahl, f.erwartet.size()) << f.text;
        // Without a hit the grid is cut to one row, not to none; the case with a top cap on Noval
        // B9A takes this path.
        EXPECT_EQ(g.rowCount(), std::max<qsizetype>(1, f.erwartet.size())) << f.text;
    }
}

TEST_F(Vorselektion_Test, VergleichsroehreUndFehlendeVergleichsroehre)
{
    MemoryGrid g(kAuswahlSpalten, kAuswahlStartZeilen, 0, 0);
    // "12AX" finds the record 12AX7, which refers to ECC83. The row then shows the comparison tube
    // as its name and keeps the designation that led there in the reference column.
    Vorselektion(g, {QStringLiteral("12AX"), QStringLiteral("Noval B9A"), QString(), 9});
    ASSERT_EQ(gefundeneNamen(g), QStringList{QStringLiteral("ECC83")});
    EXPECT_EQ(g.cell(kVerweis, 0), QStringLiteral("12AX7"));
    // The comparison tube is gone: the chain stops at 12AX7 itself, which names itself as
    // the referring designation, instead of going on with the last record read.
    identFeldAendern(QStringLiteral("ECC83"), 0, QStringLiteral("ECC83X"));
    // The same grid is searched again, so this call also has to replace the row of the first
    // search.
    const VorselektionErgebnis e = Vorselektion(g, {QStringLiteral("12AX"), QString(), QString(), 9});
    EXPECT_EQ(e.fehlendeVergleiche, QStringList{QStringLiteral("12AX7")});
    ASSERT_EQ(gefundeneNamen(g), QStringList{QStringLiteral("12AX7")}); // the record found last, no other one
    EXPECT_EQ(g.cell(kVerweis, 0), QStringLiteral("12AX7"));
    // Even with a broken reference the row needs its record number, since the record 12AX7 itself
    // exists.
    EXPECT_EQ(g.cell(kSatz, 0).isEmpty(), false);
}

// The last three arguments are the possible top cap entries, and a single filled one is enough:
// with "ja/yes" one must be filled, with "nein/no" none may be, unless the socket itself has the
// tenth pin.
TEST(Identifizierung, ObenanschlussRegel)
{
    EXPECT_FALSE(ObenanschlussPasst(QStringLiteral("ja/yes"), 9, {}, {}, {}));
    EXPECT_TRUE(ObenanschlussPasst(QStringLiteral("ja/yes"), 9, {}, QStringLiteral("A"), {}));
    EXPECT_FALSE(ObenanschlussPasst(QStringLiteral("nein/no"), 9, QStringLiteral("G1"), {}, {}));
    // Ten pins: pin 10 is a socket pin, not a top cap.
    EXPECT_TRUE(ObenanschlussPasst(QStringLiteral("nein/no"), 10, QStringLiteral("G1"), {}, {}));
    // Without a choice by the user the entry decides nothing, and a tube with a top cap stays in.
    EXPECT_TRUE(ObenanschlussPasst(QString(), 9, QStringLiteral("G1"), {}, {}));
}

TEST(Identifizierung, HeizpinsBenennenMitMittelanzapfung)
{
    MemoryGrid h(13, 11, 1, 1);
    // Filament 4-5 of 10 Ohm with its centre tap on pin 9 (5 Ohm to each end).
    const auto paar = [&](int a, int b, const char *w) {
        // A pair is measured once but stored in both halves of the grid, so the evaluation may
        // read (a, b) or (b, a) and has to find the same value.
        h.setCell(a, b, QString::fromLatin1(w));
        h.setCell(b, a, QString::fromLatin1(w));
    };
    paar(4, 5, "10");
    paar(4, 9, "5");
    paar(5, 9, "5");
    // The return value counts the named pins. The pair with the largest resistance, 4-5 with 10
    // Ohm, gives the two ends F1 and F2; pin 9, with 5 Ohm to each of them, is left as the tap FM.
    EXPECT_EQ(HeizpinsBenennen(h, true), 3);
    EXPECT_EQ(h.cell(11, 4), QStringLiteral("F1"));
    EXPECT_EQ(h.cell(11, 5), QStringLiteral("F2"));
    EXPECT_EQ(h.cell(11, 9), QStringLiteral("FM"));
    // The cold resistance is that of the whole filament between F1 and F2, not the 5 Ohm of one
    // half.
    EXPECT_DOUBLE_EQ(Kaltwiderstand(h), 10.0);
}

TEST(Identifizierung, RunFileByteExakt)
{
    // One selection row here; the row count 1 shows up again in the header of the selection grid
    // below.
    LaufRaster r(1);
    r.d.setCell(5, 4, QStringLiteral("X"));
    r.a.setCell(0, 0, QStringLiteral("EF80"));
    Lauf &l = r.lauf;
    l.beschriftung = QStringLiteral("EF8");
    l.sockel = QStringLiteral("Noval B9A");
    l.heizart = QStringLiteral("indirekt");
    l.anzahl = QStringLiteral("1");
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    LaufSchreiben(puffer, l);
    const QByteArray b = puffer.data();
    // 'S', length 3, "EF8"; 'S', length 9, "Noval B9A"; 'S' "grdDurchgang"; the grid from (0, 0).
    EXPECT_EQ(b.left(8).toHex(), QByteArray("5303000000454638"));
    // Each offset is the sum of the items before it. A text takes 1 type byte, 4 length bytes
    // (lowest first) and its characters: "EF8" ends at 8, the socket at 8 + 14 = 22, the section
    // name at 22 + 17 = 39. The explicit sizes are needed because the literals contain zero bytes,
    // at which a plain C string would end.
    EXPECT_EQ(b.mid(8, 14), QByteArray("S\x09\0\0\0Noval B9A", 14));
    EXPECT_EQ(b.mid(22, 17), QByteArray("S\x0c\0\0\0grdDurchgang", 17));
    // A number takes 9 bytes: type byte 69, a length of 4 and the value, lowest byte first. The
    // two numbers here are the first column 0 and the column count 0d = 13, fixed cells included.
    EXPECT_EQ(b.mid(39, 18).toHex(), QByteArray("690400000000000000" "69040000000d000000"));
    // The selection is stored without fixed cells: first column 0, 9 columns, first row 0, 1 row.
    const QByteArray auswahlKopf = QByteArray("S\x10\0\0\0grdZudadidavoriz", 21)
                                   + QByteArray::fromHex("6904000000000000006904000000090000006904000000000000006904000000"
                                                         "01000000");
    // Searched for and not compared at an offset, because the cells of the grids before it have
    // texts of differing length.
    EXPECT_TRUE(b.contains(auswahlKopf));
    // Then the empty system count and the count "1".
    EXPECT_TRUE(b.endsWith(QByteArray("S\0\0\0\0" "S\x01\0\0\0" "1", 11)));

    // The target has the default number of rows, more than the file holds, so reading shows what
    // happens to surplus rows.
    LaufRaster r2;
    Lauf &m = r2.lauf;
    MemoryGrid &d2 = r2.d, &a2 = r2.a;
    QStringList abschnitte;
    // The buffer has to be closed to change its mode; opening it again for reading starts at the
    // first byte.
    puffer.close();
    puffer.open(QIODevice::ReadOnly);
    LaufLesen(puffer, m, [&](const QString &s) { abschnitte.append(s); });
    EXPECT_EQ(m.beschriftung, QStringLiteral("EF8"));
    EXPECT_EQ(m.heizart, QStringLiteral("indirekt"));
    EXPECT_EQ(d2.cell(5, 4), QStringLiteral("X"));
    EXPECT_EQ(a2.cell(0, 0), QStringLiteral("EF80"));
    EXPECT_EQ(a2.rowCount(), 5); // never shrinks
    // The callback gets one call per section of the file, which the wizard's reader can use to
    // follow the progress.
    EXPECT_EQ(abschnitte.size(), 7);
    EXPECT_EQ(m.anzahl, QStringLiteral("1"));
}

// A stored run holds record numbers that may be stale. The name decides: the number is looked up
// anew, and names no longer in the table are reported.
TEST_F(Vorselektion_Test, GeladenerLaufFolgtDenNamen)
{
    MemoryGrid g(kAuswahlSpalten, kAuswahlStartZeilen, 0, 0);
    Vorselektion(g, {QStringLiteral("EF8"), QStringLiteral("Noval B9A"), QString(), 9});
    ASSERT_EQ(gefundeneNamen(g), (QStringList{QStringLiteral("EF80"), QStringLiteral("EF86")}));
    // The table changed: EF80's number points at another record, EF86 is gone.
    g.setCell(kSatz, 0, QStringLiteral("3"));
    identFeldAendern(QStringLiteral("EF86"), 0, QStringLiteral("EF86alt"));
    const QStringList fehlend = AuswahlSaetzePruefen(g);
    EXPECT_EQ(fehlend, QStringList{QStringLiteral("EF86")});
    // The wrong number 3 has been replaced by the one found under the name: EF80 is record 0 of
    // the sample table.
    EXPECT_EQ(g.cell(kSatz, 0), QStringLiteral("0"));
    // The tidying drops the row whose tube is gone and returns the number of rows left, here EF80
    // alone.
    EXPECT_EQ(RoehrenauswahlAufraeumen(g), 1);
}

// Fixture for the wizard against the simulated tester. It starts with an EF80 in the socket and a
// heater card of version 4; tests for other cards or tubes change these settings before they press
// a button.
class Wizard_Simulator : public ProgrammAmSimulator {
protected:
    TfrmValdrix_Zudadidavoriz *w = nullptr;
    void SetUp() override
    {
        // The base has to be set up first: it provides the program windows, the settings and the
        // simulator used below.
        ProgrammAmSimulator::SetUp();
        w = qobject_cast<TfrmValdrix_Zudadidavoriz *>(FensterVon(QStringLiteral("TfrmValdrix_Zudadidavoriz")));
        ASSERT_NE(w, nullptr);
        GeraeteEinstellungen &g = geraet();
        // Version and flag belong together and select the commands for the heater voltage: here 11
        // carries it, with version 9 it is 50 and 55. The fixture for the old card sets both
        // values back together.
        g.karteVersionH = 4.0;
        g.heizkarteAbVersion4 = 1;
        sim.durchgangSetzen(ef80Modell());
    }
    std::vector<Befehl> ohneLeerlauf() const
    {
        std::vector<Befehl> b;
        for (const Befehl &x : sim.protokoll())
            b.push_back(x);
        return b;
    }
};

TEST_F(Wizard_Simulator, DurchgangstestBefehleUndGruppen)
{
    sim.protokollLeeren();
    w->btnDurchgangstest->click();
    std::vector<Befehl> soll{{63, 0}, {63, 0}, {21, 1}};
    // All pairs of ten pins with j < k, 45 in number. For pins 3 and 6 the commands are 3/16,
    // 6/32, 3/0, 6/0: connect each pin to its side, measure, release both before the next pair.
    for (int j = 1; j <= 9; ++j)
        for (int k = j + 1; k <= 10; ++k)
            soll.insert(soll.end(), {{j, 16}, {k, 32}, {j, 0}, {k, 0}});
    soll.push_back({63, 0});
    // A frame the tester may see twice when an echo came late is resent as it was: the
    // order is compared with repeats folded.
    const auto gefaltet = [](std::vector<Befehl> b) {
        // std::unique folds only neighbouring repeats, so the order still counts. The expected
        // list is folded too, because it begins with two equal all-off commands.
        b.erase(std::unique(b.begin(), b.end()), b.end());
        return b;
    };
    EXPECT_EQ(gefaltet(sim.protokoll()), gefaltet(soll));
    // A connection is marked in both halves of the grid, so it can be looked up from either pin.
    EXPECT_EQ(w->grdDurchgang->cell(6, 3), QStringLiteral("X"));
    EXPECT_EQ(w->grdDurchgang->cell(3, 6), QStringLiteral("X"));
    EXPECT_EQ(w->grdDurchgang->cell(5, 4), QStringLiteral("X"));
    EXPECT_EQ(w->grdDurchgang->cell(7, 1), QStringLiteral("-"));
    // Column 12 holds the number of the connected group, in the order of finding: pair 3-6 is
    // tested before 4-5 and so becomes group 1. Pin 1 has no partner, so its group stays empty and
    // its name is "?".
    EXPECT_EQ(w->grdDurchgang->cell(12, 3), QStringLiteral("1"));
    EXPECT_EQ(w->grdDurchgang->cell(12, 6), QStringLiteral("1"));
    EXPECT_EQ(w->grdDurchgang->cell(12, 4), QStringLiteral("2"));
    EXPECT_EQ(w->grdDurchgang->cell(12, 5), QStringLiteral("2"));
    EXPECT_EQ(w->grdDurchgang->cell(12, 1), QString());
    EXPECT_EQ(w->grdDurchgang->cell(11, 1), QStringLiteral("?"));
}

TEST_F(Wizard_Simulator, HeizpinsWiderstandUndAusschliessen)
{
    // The heater search builds on the connections in the continuity grid, so this test has to run
    // first; its commands are then cleared to make log[0] the first one of the search.
    w->btnDurchgangstest->click();
    sim.protokollLeeren();
    w->btnHeizfadenanschluessePruefen->click();
    const auto log = sim.protokoll();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], (Befehl{63, 0}));
    EXPECT_EQ(log[1], (Befehl{1, 10}));
    EXPECT_EQ(log[2], (Befehl{22, 0}));
    EXPECT_EQ(log[3], (Befehl{11, 14}));
    // The search ends by setting the heater voltage back to 0.
    EXPECT_EQ(log.back(), (Befehl{11, 0}));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), QStringLiteral("F1"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 5), QStringLiteral("F2"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 3), QStringLiteral("?"));
    // The model's 3 Ohm within one converter step of the current and voltage channels.
    EXPECT_NEAR(TextNachDouble(w->edtKaltwiderstand3->text()), 3.0, 0.1);
    EXPECT_NEAR(TextNachDouble(w->grdHeizfadenPruefen->cell(4, 5)), 3.0, 0.1);
    // Pins 3 and 6 are joined directly and read 0 Ohm. That is a plain connection and no filament,
    // hence the "?" for pin 3 above.
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(6, 3), QStringLiteral("0"));

    w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
    w->btnAuswahl1->click();
    // The same eleven Noval tubes as in the case list above; the measurement has not been applied
    // yet. The second button then narrows this list by the grids just filled.
    EXPECT_EQ(w->labAnzahl->text(), QStringLiteral("11"));
    w->btnAuswahl2->click();
    EXPECT_EQ(gefundeneNamen(*w->grdZudadidavoriz),
              (QStringList{QStringLiteral("EF80"), QStringLiteral("EL84"), QStringLiteral("EM84"), QStringLiteral("EZ80")}));
}

TEST_F(Wizard_Simulator, Heizkarte9SendetZwoelfBit)
{
    geraet().karteVersionH = 9.0;
    geraet().bereichH.aufl = 0.02;
    // With an offset of 0 the expected converter value is the voltage divided by the resolution
    // alone.
    geraet().bereichH.offsetDA = 0.0;
    w->btnDurchgangstest->click();
    sim.protokollLeeren();
    w->btnHeizfadenanschluessePruefen->click();
    const auto log = sim.protokoll();
    ASSERT_GE(log.size(), 5u);
    // The value is sent with two commands, and their order is part of the check: 50 with 0 first,
    // then 55 with the 35.
    EXPECT_EQ(log[3], (Befehl{50, 0}));
    EXPECT_EQ(log[4], (Befehl{55, 35})); // trunc(0.7 / 0.02 + 0)
}

TEST_F(Wizard_Simulator, KeinStromImPruefkreisNenntNichts)
{
    // The continuity test runs before the fault is set, so the search has connected pins to try
    // and the missing current is the only reason to give up.
    w->btnDurchgangstest->click();
    // The heater card delivers nothing: every channel of the heater current reads 0.
    sim.kanalfehlerSetzen(9, {0.0, 0.0, 0.0});
    sim.kanalfehlerSetzen(2, {0.0, 0.0, 0.0});
    prompter.protokoll.clear();
    sim.protokollLeeren();
    w->btnHeizfadenanschluessePruefen->click();
    // One message for the whole search, not one for each pair that could not be measured.
    EXPECT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen().value(0).contains(QStringLiteral("Kein Strom")));
    for (int r = 1; r <= 10; ++r) {
        EXPECT_FALSE(w->grdHeizfadenPruefen->cell(11, r).startsWith(QLatin1Char('F'))) << r;
        EXPECT_EQ(w->grdHeizfadenPruefen->cell(5, 4), QString());
    }
    const auto log = sim.protokoll();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), (Befehl{11, 0}));
    // The all-off has to occur somewhere in the log; the last command is still the heater voltage
    // going to 0.
    EXPECT_NE(std::find(log.begin(), log.end(), Befehl{63, 0}), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), Befehl{2, 8}), 0); // no pair measured
}

TEST_F(Wizard_Simulator, ParameterOhneZahlMisstNicht)
{
    w->btnDurchgangstest->click();
    // The parameters are read before the first command goes out, so a text that is no number
    // leaves the tester untouched and gives a single message.
    w->edtToleranzwiderstand->setText(QStringLiteral("abc"));
    sim.protokollLeeren();
    prompter.protokoll.clear();
    w->btnHeizfadenanschluessePruefen->click();
    EXPECT_TRUE(sim.protokoll().empty());
    EXPECT_EQ(prompter.meldungen().size(), 1);
}

TEST_F(Wizard_Simulator, SchliessenBeendetDieSucheMitAllesAus)
{
    w->show();
    // The click below returns only when the test is over, so the closing has to be queued
    // beforehand. The outer timer fires in the test's own event loop, and the 50 ms count from
    // there.
    QTimer::singleShot(0, w, [this] {
        // Closed while the continuity test runs.
        QTimer::singleShot(50, w, [this] { w->close(); });
    });
    sim.protokollLeeren();
    w->btnDurchgangstest->click();
    const auto log = sim.protokoll();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), (Befehl{63, 0}));
    // A complete run sends 3 + 45 * 4 + 1 = 184 commands; fewer prove that the closing cut it
    // short.
    EXPECT_LT(log.size(), 3u + 45u * 4u + 1u);
}

TEST_F(Wizard_Simulator, Ecc83MittelanzapfungUndVierHeizpins)
{
    // Both triode systems share the heater pins 4 and 5, and FM on pin 9 is the tap. 12.6 V / 0.15
    // A is 84 Ohm warm; the test expects a seventh of it, 12 Ohm, from end to end.
    sim.durchgangSetzen(TesterSimulation::DurchgangAusDatensatz("|||F1|F2|A|G1|K|FM", "A|G1|K|F1|F2||||", "", 12.6, 0.15,
                                                                "indirekt", 0));
    w->btnDurchgangstest->click();
    w->btnHeizfadenanschluessePruefenClick();
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), QStringLiteral("F1"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 5), QStringLiteral("F2"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 9), QStringLiteral("FM"));
    EXPECT_NEAR(TextNachDouble(w->edtKaltwiderstand3->text()), 12.0, 0.2) << w->edtKaltwiderstand3->text().toStdString()
        << " " << w->grdHeizfadenPruefen->cell(4, 5).toStdString() << " " << w->grdHeizfadenPruefen->cell(9, 4).toStdString();

    // Two filaments on four pins: no automatic naming.
    sim.durchgangSetzen(TesterSimulation::DurchgangAusDatensatz("F1|F2||||||", "||F1|F2||||||", "", 6.3, 0.3, "indirekt", 0));
    // The model has changed, so the connections have to be measured again before the heater search
    // can use them.
    w->btnDurchgangstest->click();
    prompter.protokoll.clear();
    w->btnHeizfadenanschluessePruefenClick();
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_EQ(prompter.meldungen().value(0), Meldungstext(409) + QStringLiteral("4") + Meldungstext(790));
    EXPECT_TRUE(log().contains(QStringLiteral("Rmin[Ohm]: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("Rmax[Ohm]: ")));
    // The pins are recognised as heater pins but get the plain "F", since the numbers would claim
    // an order that four pins do not settle.
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 1), QStringLiteral("F"));
}

// Fixture for the heater card before version 4, where the wizard first finds a test voltage by
// measuring the short-circuit current. The continuity test already runs in the set-up, so each
// case starts right at the heater search.
class Wizard_AlteHeizkarte : public Wizard_Simulator {
protected:
    void SetUp() override
    {
        Wizard_Simulator::SetUp();
        laden(QStringLiteral("EF80"));
        geraet().karteVersionH = 3.0;
        geraet().heizkarteAbVersion4 = 0;
        // The starting point of the calibration: the voltage moves in steps of 0.1 V from here,
        // and the factor scales the measured short-circuit current before it is compared with the
        // limits.
        w->labHeizspannung->setText(QStringLiteral("0,80"));
        w->edtFaktorKurzschlussstrom->setText(QStringLiteral("0,95"));
        w->btnDurchgangstest->click();
    }
};

TEST_F(Wizard_AlteHeizkarte, KleinerKurzschlussstromHebtDiePruefspannung)
{
    // 0.8 V through 6.8 + 31.2 Ohm: 21 mA, times 0.95 = 20 mA, below 30 mA.
    TesterSimulation::Durchgang d = ef80Modell();
    d.kreiswiderstandOhm = 31.2;
    sim.durchgangSetzen(d);
    w->btnHeizfadenanschluessePruefenClick();
    const QString l = log();
    EXPECT_TRUE(l.contains(Meldungstext(414) + QStringLiteral("0,80 V")));
    EXPECT_TRUE(l.contains(Meldungstext(415)));
    // The step to 0.9 V gives 0.9 / 38 Ohm = 23.7 mA, times 0.95 = 22.5 mA. This is still too
    // small, so the test asks only that the step was made, not that it was the last.
    EXPECT_TRUE(l.contains(Meldungstext(414) + QStringLiteral("0,90 V")));
    // The calibration suppresses the soft start for its duration; the flag must be back at 0, or
    // later heating would go without it.
    EXPECT_EQ(schaltung().softstartUnterdrueckt, 0);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

// Under a locale whose decimal separator is the point the wizard still shows its numbers
// with the comma of its form texts (one separator in the window), stores the test voltage
// so in "Zudadidavoriz.dat" and reads its own cells back right.
TEST_F(Wizard_AlteHeizkarte, ZahlenMitDemKommaDesFenstersAuchUnterPunktLocale)
{
    // The separators apply beyond this window, so the end of the test sets the comma again for the
    // tests that follow.
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    // 0.8 V through 6.8 + 0.5 Ohm: 110 mA, times 0.95 = 104 mA, above 100 mA: one step down.
    TesterSimulation::Durchgang d = ef80Modell();
    d.kreiswiderstandOhm = 0.5;
    sim.durchgangSetzen(d);
    w->btnHeizfadenanschluessePruefenClick();
    // At 0.7 V the current is 0.7 / 7.3 Ohm = 96 mA, times 0.95 = 91 mA, which lies between 30 and
    // 100 mA and ends the calibration.
    EXPECT_EQ(w->labHeizspannung->text(), QStringLiteral("0,70"));
    for (QLabel *l : {w->labMessungKurzschlusssstrom, w->labKurzschlussstrom}) {
        EXPECT_TRUE(l->text().contains(QLatin1Char(','))) << l->text().toStdString();
        EXPECT_FALSE(l->text().contains(QLatin1Char('.'))) << l->text().toStdString();
    }
    int mitKomma = 0;
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) {
            const QString z = w->grdHeizfadenPruefen->cell(c, r);
            EXPECT_FALSE(z.contains(QLatin1Char('.'))) << c << "/" << r << ": " << z.toStdString();
            mitKomma += z.contains(QLatin1Char(',')) ? 1 : 0;
        }
    // Without this count a grid of whole numbers or empty cells would pass the check for points
    // without showing a single comma.
    EXPECT_GT(mitKomma, 0);
    // The heater current of the pair read back from its cell: tens of mA, not thousands.
    const double strom = AssistentWert(w->grdHeizfadenPruefen->cell(5, 4));
    EXPECT_GT(strom, 10.0);
    EXPECT_LT(strom, 120.0);
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), QStringLiteral("F1"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 5), QStringLiteral("F2"));
    // The folder has to exist before the close handler writes the options file into it.
    QDir().mkpath(QFileInfo(OptionenDatei()).absolutePath());
    w->FormClose();
    QString heiz, faktor, ruhe;
    ASSERT_TRUE(OptionenLaden(heiz, faktor, ruhe));
    EXPECT_EQ(heiz, QStringLiteral("0,70"));
    // The warm-resistance factor of the second item reads 3,5, not 35.
    EXPECT_DOUBLE_EQ(WarmwiderstandFaktor(QStringLiteral("3,5 fach (direkt beheizte 3-4 fach)")), 3.5);
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
}

// The controls the Parts name on the heater and cathode tabs sit on their tabs, in their
// groups, with their exact texts.
TEST_F(Vorselektion_Test, HeizungsUndKathodenreiterTragenIhreTexte)
{
    auto *w = qobject_cast<TfrmValdrix_Zudadidavoriz *>(FensterVon(QStringLiteral("TfrmValdrix_Zudadidavoriz")));
    ASSERT_NE(w, nullptr);
    QWidget *tab4 = w->findChild<QWidget *>(QStringLiteral("TabSheet4"));
    QWidget *tab5 = w->findChild<QWidget *>(QStringLiteral("TabSheet5"));
    ASSERT_TRUE(tab4 && tab5);
    // findChildren searches the whole depth, so labels in nested panels count as well.
    const auto texte = [](QWidget *seite) {
        QStringList t;
        for (QLabel *l : seite->findChildren<QLabel *>())
            t << l->text();
        return t;
    };
    // The texts are compared character by character, double blanks included.
    const struct {
        const char *gruppe;
        QStringList labels;
        QList<QWidget *> steuerelemente;
    } gruppen[] = {
        {"Kaltwiderstand",
         {QStringLiteral("Kaltwiderstand (Ohm):"), QStringLiteral("Toleranz (%):"),
          QString::fromUtf8("(schließt nur unpassende Röhren aus, bei denen in der Datenbank ein  Kaltwiderstand erfasst ist)")},
         {w->edtKaltwiderstand4, w->edtToleranzKaltwiderstand, w->btnKaltwiderstand}},
        {"Warmwiderstand",
         {QStringLiteral("Toleranz (%):"), QStringLiteral("= Warmwiderstand:"), QString::fromUtf8("(geschätzt - Ohm)"),
          QString::fromUtf8("(Warmwiderstand wird aus Kaltwiderstand überschlägig ermittelt)")},
         {w->cboFaktorWarmwiderstand, w->edtToleranzWarmwiderstand, w->labWarmwiderstand, w->btnWarmwiderstand}},
        {"Heizdaten",
         {QStringLiteral("Heizspannung (V):"), QStringLiteral("Heizstrom (A):"),
          QString::fromUtf8("Heizspannung im manuellen Modus ermitteln und in obige Felder eintragen. Bei bekannter Heizspannung  "
                            "(E-Röhren) Toleranz 0% bei Spannung und Toleranzwert bei Strom einstellen. Bei bekanntem Strom "
                            "(U/P-Röhren) umgekehrt.")},
         {w->edtValdrix_Heizung_vo, w->edtValdrix_Heizung_VT, w->edtValdrix_Heizung_a, w->edtValdrix_Heizung_AT, w->Button1,
          w->Button2}},
    };
    for (const auto &g : gruppen) {
        // Only the heater tab is searched, so a group of the same title on another page does not
        // count.
        QGroupBox *box = nullptr;
        for (QGroupBox *b : tab4->findChildren<QGroupBox *>())
            if (b->title() == QString::fromUtf8(g.gruppe))
                box = b;
        ASSERT_NE(box, nullptr) << g.gruppe;
        for (const QString &l : g.labels)
            EXPECT_TRUE(texte(box).contains(l)) << g.gruppe << ": " << l.toStdString();
        for (QWidget *s : g.steuerelemente)
            EXPECT_TRUE(box->isAncestorOf(s)) << g.gruppe << ": " << s->objectName().toStdString();
    }
    // Both tolerance edits of the heater data have their label.
    auto *daten = qobject_cast<QGroupBox *>(w->edtValdrix_Heizung_VT->parentWidget());
    ASSERT_NE(daten, nullptr);
    // Counted, because a mere search for the text would be satisfied by one label for two fields.
    EXPECT_EQ(texte(daten).count(QStringLiteral("Toleranz (%):")), 2);
    for (const char *t : {"(Einstellung ist von Hardware abhängig - die Hardware sollte so kalibriert sein, daß im Ruhezustand 0  mA angezeigt wird)",
                          "Elektroden mit sehr kleinen Strömen sind gesondert zu testen", "Voreinstellungen:", "Strom <", "mA"})
        EXPECT_TRUE(texte(tab5).contains(QString::fromUtf8(t))) << t;
}

TEST_F(Wizard_AlteHeizkarte, SpringenderStromEndetMitAllesAus)
{
    // The current jumps across 30-100 mA between the steps: 20 mA at 0.8 V, 125 mA at 0.9 V.
    auto *t = new QTimer(w);
    // An interval of 0 fires on each pass of the event loop, so the model changes inside the
    // wizard's own waits between setting the voltage and reading the current.
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, w, [this] {
        TesterSimulation::Durchgang d = sim.durchgang();
        const double soll = sim.modell().dac8[0] >= 18 ? 0.0 : 31.2;
        // The model is set only when the resistance really changes, not on each pass.
        if (d.kreiswiderstandOhm != soll) {
            d.kreiswiderstandOhm = soll;
            sim.durchgangSetzen(d);
        }
    });
    t->start();
    sim.protokollLeeren();
    w->btnHeizfadenanschluessePruefenClick();
    t->stop();
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("springt")));
    // Two voltages are tried, 0.8 V and 0.9 V. Going back down would give 20 mA again and the
    // search would swing without end, so it gives up here.
    EXPECT_EQ(l.count(Meldungstext(414)), 2);
    const auto log = sim.protokoll();
    EXPECT_EQ(log.back(), (Befehl{63, 0}));
    EXPECT_EQ(std::count(log.begin(), log.end(), Befehl{4, 2}), 0); // no pair measured
    EXPECT_EQ(schaltung().softstartUnterdrueckt, 0);
}

TEST_F(Wizard_AlteHeizkarte, AbbruchcodeBeendetDieKalibrierung)
{
    TesterSimulation::Durchgang d = ef80Modell();
    d.kreiswiderstandOhm = 31.2;
    sim.durchgangSetzen(d);
    // STOP during the first measurement of the short current.
    QTimer::singleShot(1, w, [] { frmHaupt()->btnStopClick(); });
    sim.protokollLeeren();
    w->btnHeizfadenanschluessePruefenClick();
    // With 31.2 Ohm the current is too small and a second voltage would follow, so a single
    // message shows that STOP ended the calibration.
    EXPECT_EQ(log().count(Meldungstext(414)), 1);
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
}

TEST(Identifizierung, LaufdateiKorpusUndBeschaedigteDateien)
{
    // The committed corpus reads into the designed shapes; damaged copies end bounded.
    QFile f(TestHilfen::quellordner() + QStringLiteral("/tests/fuzz/korpus_laufdatei/ef80.idt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    LaufRaster r;
    Lauf &l = r.lauf;
    MemoryGrid &hz = r.h, &a = r.a;
    QBuffer puffer;
    puffer.setData(b);
    puffer.open(QIODevice::ReadOnly);
    // The undamaged file comes first: its cells prove that the corpus reaches the heater and
    // selection grids, so the damaged copies start from a meaningful run.
    LaufLesen(puffer, l);
    EXPECT_EQ(hz.cell(11, 4), QStringLiteral("F1"));
    EXPECT_EQ(a.cell(0, 1), QStringLiteral("EL84"));
    EXPECT_EQ(l.anzahl, QStringLiteral("2"));
    // Each seventh position gives two inputs: the file cut off there, beginning with an empty one,
    // and the full file with that byte set to FF. If the byte belongs to a length, the length
    // points far past the end. The results are not compared; the reader only has to return.
    for (int n = 0; n < b.size(); n += 7) {
        QByteArray kaputt = b.left(n);
        LaufdateiFuzzEingabe(kaputt.constData(), size_t(kaputt.size()));
        kaputt = b;
        kaputt[n] = char(0xFF);
        LaufdateiFuzzEingabe(kaputt.constData(), size_t(kaputt.size()));
    }
}

TEST_F(Wizard_Simulator, VomHauptfensterBisZumAusschliessen)
{
    ASSERT_TRUE(VerzeichnisseAnlegen()); // as the start-up does
    // The last page used is left open on purpose, so that the page 0 expected later shows that
    // opening the wizard resets it.
    w->PageControl1->setCurrentIndex(4);
    QString titel;
    int seite = -1;
    auto *t = new QTimer(h);
    t->setInterval(1);
    // The launcher's click blocks while the wizard is modal, so the steps have to come from a
    // timer, which waits until the wizard is the active modal window.
    QObject::connect(t, &QTimer::timeout, h, [&, t] {
        if (QApplication::activeModalWidget() != w)
            return;
        t->stop();
        t->deleteLater();
        // The steps run in the wizard's own loop. They may use the local variables by reference
        // because the click below returns only after the close at their end.
        QTimer::singleShot(0, w, [&] {
            seite = w->PageControl1->currentIndex();
            titel = w->windowTitle();
            w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
            w->btnAuswahl1->click();
            w->PageControl1->setCurrentIndex(1);
            w->btnDurchgangstest->click();
            w->PageControl1->setCurrentIndex(2);
            w->btnHeizfadenanschluessePruefen->click();
            w->btnAuswahl2->click();
            w->close();
        });
    });
    t->start();
    h->findChild<QPushButton *>(QStringLiteral("btnIdentifizieren"))->click();
    EXPECT_EQ(seite, 0);
    EXPECT_EQ(w->property("tag").toInt(), 0);
    EXPECT_TRUE(titel.endsWith(QString::fromUtf8(" - Röhrenidentifizierung")));
    EXPECT_EQ(gefundeneNamen(*w->grdZudadidavoriz),
              (QStringList{QStringLiteral("EF80"), QStringLiteral("EL84"), QStringLiteral("EM84"), QStringLiteral("EZ80")}));
    EXPECT_EQ(w->labAnzahl->text(), QStringLiteral("4"));
    // Closing wrote the three test parameters.
    QString u, f, r;
    ASSERT_TRUE(OptionenLaden(u, f, r));
    EXPECT_EQ(u, QStringLiteral("0,80"));
    EXPECT_EQ(r, QStringLiteral("0,050"));
    // The heater search was the last to send; closing an idle wizard adds no command.
    EXPECT_EQ(sim.protokoll().back(), (Befehl{11, 0}));
}

TEST_F(Wizard_Simulator, UndoSpeichernUndLaden)
{
    roehre().nameZuLaden = QStringLiteral("EF80");
    w->edtValdrix_Sockel->setCurrentText(QStringLiteral("Noval B9A"));
    w->edtBeschriftung->setText(QStringLiteral("E"));
    w->btnAuswahl1->click();
    const int vorher = w->grdZudadidavoriz->rowCount();
    // "E" leaves ten of the eleven Noval tubes: "unknown tube" drops out.
    ASSERT_EQ(w->labAnzahl->text(), QStringLiteral("10"));
    w->PageControl1->setCurrentIndex(1); // snapshot on entering tab 2
    w->btnDurchgangstest->click();
    w->PageControl1->setCurrentIndex(2);
    w->PageControl1->setCurrentIndex(2);
    w->btnHeizfadenanschluessePruefen->click();
    w->btnAuswahl2->click();
    ASSERT_EQ(w->labAnzahl->text(), QStringLiteral("4"));
    w->btnUndoClick();
    EXPECT_EQ(w->grdZudadidavoriz->rowCount(), vorher);
    EXPECT_EQ(w->labAnzahl->text(), QStringLiteral("10"));
    // Hidden columns come back too: the heater data of ECC81.
    EXPECT_EQ(w->grdZudadidavoriz->cell(kName, 0), QStringLiteral("ECC81"));
    EXPECT_EQ(w->grdZudadidavoriz->cell(kHeizspannung, 0), QStringLiteral("12,6"));
    // Narrowed again after the undo, so the file gets the four tubes while the undo grid still
    // holds the ten.
    w->btnAuswahl2->click();

    const QString datei = ordner.datei(QStringLiteral("lauf.idt"));
    // The prepared answer stands in for the file name the user would choose; the loading below
    // gets its own.
    prompter.texte = {datei};
    w->btnSpeichernAuswahl->click();
    ASSERT_TRUE(QFile::exists(datei));
    const QString heizpins = w->grdHeizfadenPruefen->cell(11, 4);
    w->btnResetClick();
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), QString());
    EXPECT_EQ(w->edtToleranzwiderstand->text(), QStringLiteral("0,2"));
    prompter.texte = {datei};
    w->btnLadenAuswahl->click();
    EXPECT_EQ(w->edtBeschriftung->text(), QStringLiteral("E"));
    EXPECT_EQ(w->grdHeizfadenPruefen->cell(11, 4), heizpins);
    EXPECT_EQ(w->grdDurchgang->cell(6, 3), QStringLiteral("X"));
    // The reset gives "0,2", so "0,50" can only have come from the file.
    EXPECT_EQ(w->edtToleranzwiderstand->text(), QStringLiteral("0,50"));
    EXPECT_EQ(gefundeneNamen(*w->grdZudadidavoriz),
              (QStringList{QStringLiteral("EF80"), QStringLiteral("EL84"), QStringLiteral("EM84"), QStringLiteral("EZ80")}));
    EXPECT_EQ(w->labAnzahl->text(), QStringLiteral("4"));
    EXPECT_EQ(gefundeneNamen(*w->grdUndo).size(), 10);
}

TEST_F(Wizard_Simulator, Firmware70WartetJePaar400ms)
{
    // Per pair the program clock between the second pin's connect and the first pin's
    // release: with firmware 70 it holds the relay settle time and the 400 ms on top. A loaded
    // machine only lengthens such a gap, never shortens it, so the bound holds under load;
    // without the extra wait the gap is the settle time plus one echo.
    const auto luecken = [&](int firmware) {
        sim.firmwareSetzen(firmware);
        // Gives the program time to take over the new firmware number; the check of firmwareByte
        // below shows that it did.
        WartenMs(100);
        Sendeprotokoll p;
        w->btnDurchgangstest->click();
        std::vector<double> l;
        const auto &b = p.befehle();
        for (auto an = b.begin(); an != b.end(); ++an) {
            // Value 32 marks the connection of the second pin, which is 2 or higher because the
            // first pin of a pair has the lower number.
            if (an->wert != 32 || an->befehl < 2 || an->befehl > 10)
                continue;
            // The first release of a lower pin closes the gap: for pins 3 and 6 the time runs from
            // 6/32 to 3/0, and 6/0 is passed over because its number is not lower.
            const auto los = std::find_if(an + 1, b.end(), [&](const GesendeterBefehl &x) {
                return x.wert == 0 && x.befehl >= 1 && x.befehl < an->befehl;
            });
            if (los != b.end())
                l.push_back(los->programmMs - an->programmMs);
        }
        return l;
    };
    const std::vector<double> alt = luecken(70);
    EXPECT_EQ(verbindung().firmwareByte, 70);
    ASSERT_EQ(alt.size(), 45u);
    const double soll = geraet().delayRelais + 400.0;
    // The shortest of the 45 gaps is checked, so a single pair without the extra wait fails the
    // test. The 1 ms allows for rounding of the clock.
    EXPECT_GE(*std::min_element(alt.begin(), alt.end()), soll - 1.0);
}
