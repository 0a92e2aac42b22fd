// The table list base on the tube-data list: activation with the shipped layouts and saved
// query, paging by keys and wheel, the header quick search, barcode and comparison
// searches, deleting with its attachment folder and record lock, the shipped layout files,
// and the list prints (index list and stock summary) through the printer component.
#include "umgebung.h"

#include "common/dbase_abfrage.h"
#include "common/dbase_sperre.h"
#include "common/drucklayout.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "platform/drucker.h"
#include "platform/programmtakt.h"
#include "platform/uhr.h"
#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmDbaseIndexPrint.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/TfrmTubestockZusammenstellung.h"
#include "tester/database/TfrmValdrixDBValdrixListe.h"
#include "tester/database/indexdruck.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tabellenliste.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

namespace {

// The field numbers of the tube table the tests name.
int feldNr(const char *name)
{
    // The name is looked up in the table open at that moment, so the tests open the tube table or
    // activate the list before they ask.
    return dbase_feldbyname(QLatin1String(name));
}

} // namespace

// Fixture for the list tests: a test folder with the layouts and the saved query, the helper
// forms, and the list itself, which is built but not activated. A test adds records first and then
// calls aktivieren(), so that the list's first query already finds them.
class ListeTest : public Datenbank7Test {
protected:
    // The files must be in the folder before a test activates the list, and the query, Cyrillic
    // and print forms stand before the list that works with them.
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        // One layout file for each of the ten tabs, Valdrix0.grd to Valdrix9.grd.
        for (int i = 0; i < 10; ++i)
            QFile::copy(quelle(QStringLiteral("data/programm/Valdrix%1.grd").arg(i)),
                        ordner.datei(QStringLiteral("Valdrix%1.grd").arg(i)));
        QFile::copy(quelle(QStringLiteral("data/programm/Valdrix alle.dba")), ordner.datei("Valdrix alle.dba"));
        // The print state is shared by the whole process, so it is reset before and after each
        // test to keep one test's printer target out of the next.
        druckZustandZuruecksetzen();
        abfrage = std::make_unique<TfrmDbaseAbfrage>();
        kyrillisch = std::make_unique<TfrmKyrillisch>();
        druckfenster = std::make_unique<TfrmDbaseIndexPrint>();
        liste = std::make_unique<TfrmValdrixDBValdrixListe>();
    }
    // Takes things down in the reverse order of SetUp: the list goes while the helper forms still
    // exist, and the table is closed before the base class clears up. A test that stops halfway
    // with the list open is tidied here as well.
    void TearDown() override
    {
        liste.reset();
        druckfenster.reset();
        kyrillisch.reset();
        abfrage.reset();
        dbase_close();
        druckZustandZuruecksetzen();
        Datenbank7Test::TearDown();
    }

    // Appends records with the given designations (and comparison tubes) to the tube table.
    void anhaengen(const QStringList &namen, const QString &vergleich = {})
    {
        // A failed ASSERT in this helper ends only the helper. The test goes on and shows the
        // failure again in its own counts.
        ASSERT_EQ(dbase_open(ordner.datei("Valdrix.dbf")), 1);
        const int siehe = feldNr("SIEHEVERGL");
        for (const QString &n : namen) {
            DbaseInstanz &t = dbase().inst1;
            // The record buffer keeps its last content, so it is blanked first. Otherwise fields
            // not set here would carry over values from the record before.
            t.satz.fill(' ');
            dbase_trText(0, n);
            if (!vergleich.isEmpty())
                dbase_trText(siehe, vergleich);
            // Record numbers count from 0, so writing to number "anzahl" is one past the last
            // record and appends.
            ASSERT_EQ(dbase_write(t.anzahl), 1);
        }
        // Engine instance 1 is given back, because the list opens the table in it when it is
        // activated.
        dbase_close();
    }
    // Live records of the tube table (read in engine instance 2: the list keeps instance 1).
    int lebende()
    {
        // EXPECT instead of ASSERT, since ASSERT needs a function that returns void. The same
        // holds for the other helpers with a result.
        EXPECT_EQ(dbase2_open(ordner.datei("Valdrix.dbf")), 1);
        int n = 0;
        // The loop runs over all records of the file, and those whose read does not give 1 are
        // left out. The result can therefore be smaller than "anzahl".
        for (quint32 r = 0; r < dbase().inst2.anzahl; ++r)
            n += dbase2_read(r) == 1 ? 1 : 0;
        dbase2_close();
        return n;
    }
    // Appends "ZZnnn" records until the table holds that many live records.
    void lebendeAuf(int anzahl)
    {
        QStringList namen;
        // Numbering starts at the present live count: with the 22 shipped tubes and a target of 30
        // the names are ZZ022 to ZZ029. Growing the table again in the same test continues the
        // numbers without a duplicate. If the target is already reached, nothing is added.
        for (int i = lebende(); i < anzahl; ++i)
            namen << QStringLiteral("ZZ%1").arg(i, 3, 10, QLatin1Char('0'));
        anhaengen(namen);
    }
    // Calls the activation handler directly, so most tests need no visible window and no event
    // loop.
    void aktivieren() { liste->FormActivate(); }
    QString zelle(int spalte, int zeile) const { return liste->grdAusgabe->cell(spalte, zeile); }
    // Searches only the rows now in the grid, starting below the header row 0. A hit outside the
    // shown page gives -1 just like a name that is not in the table, so a test may have to scroll
    // or query again first.
    int zeileVon(const QString &name) const
    {
        for (int r = 1; r < liste->grdAusgabe->rowCount(); ++r)
            if (zelle(1, r) == name)
                return r;
        return -1;
    }
    // Mind the order of arguments: Qt's setCurrentCell takes the row first, while the grid's
    // cell() and zelle() take the column first.
    void waehlen(int zeile) { liste->grdAusgabe->setCurrentCell(zeile, 1); }
    // The criterion row 1 of the search the query form ran last (saved as "LetzteAbfrage.dba").
    QString letzteSuche()
    {
        // Loading the file overwrites the engine's current query texts. The hits and the grid are
        // checked separately by the callers.
        EXPECT_EQ(dbase_abfrageladen(ordner.datei("LetzteAbfrage.dba")), 0);
        return dbase().abfrageTexte[1] + QLatin1Char(' ') + dbase().abfrageTexte[3];
    }
    // Double-clicks the header cell of a column. The header is row 0 of the grid itself, not a
    // QHeaderView, so the clicks go to the viewport at the centre of that cell.
    void kopfDoppelklick(int spalte)
    {
        QTableWidget *g = liste->grdAusgabe;
        const QPoint p = g->visualRect(g->model()->index(0, spalte)).center();
        // A Qt item view accepts a double click only on the item that was pressed just before,
        // hence the single click at the same point first.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }

    // Held by pointer so that the forms can be built after the test folder is filled and destroyed
    // before the table is closed, both at a fixed point instead of with the fixture object.
    std::unique_ptr<TfrmDbaseAbfrage> abfrage;
    std::unique_ptr<TfrmKyrillisch> kyrillisch;
    std::unique_ptr<TfrmDbaseIndexPrint> druckfenster;
    std::unique_ptr<TfrmValdrixDBValdrixListe> liste;
};

// Follows one opening of the list from activation to close: the open table, the counters, the
// choice of saved queries, the first layout, the rows, then a tab change and the state after
// closing.
TEST_F(ListeTest, AktivierungZeigtAlleLebendenSaetzeMitDemErstenLayout)
{
    // A saved query of another table is not listed.
    const int live = lebende();
    ASSERT_EQ(dbase_open(QStringLiteral("ZelArt.dbf")), 1);
    // Saved while ZelArt.dbf is the open table, which makes it a query of that table. The list
    // must leave it out of its choice although it lies in the same folder.
    ASSERT_EQ(dbase_abfragespeichern(ordner.datei("Arten.dba")), 0);
    dbase_close();
    aktivieren();
    EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("1"));
    EXPECT_EQ(dbase().trefferanzahl, live);
    // The two counters differ in meaning: this one shows the hits, the next one the record count
    // of the file, which includes records that are no longer live.
    EXPECT_EQ(liste->labnumberofindex->text(), QString::number(live));
    EXPECT_EQ(liste->labNumberofrecords->text(), QString::number(dbase().inst1.anzahl));
    EXPECT_EQ(liste->labDatenbank->text(), QStringLiteral("Valdrix.dbf"));
    EXPECT_EQ(liste->cboAusgabe->findText(QStringLiteral("Valdrix alle.dba")) >= 0, true);
    EXPECT_EQ(liste->cboAusgabe->findText(QStringLiteral("Arten.dba")), -1);
    EXPECT_EQ(liste->cboAusgabe->currentText(), QStringLiteral("Valdrix alle.dba"));
    // Layout "Valdrix0.grd": 8 columns, NAME in column 1, SIEHEVERGL in column 3.
    EXPECT_EQ(liste->grdAusgabe->colCount(), 8);
    EXPECT_EQ(liste->grdAusgabe->spaltenCode(1), 0);
    EXPECT_EQ(liste->grdAusgabe->spaltenCode(3), feldNr("SIEHEVERGL"));
    // Column 0 holds the hit number counted from 0, so row 1 shows hit 0 and row r shows the first
    // shown hit plus r - 1.
    EXPECT_EQ(zelle(0, 1), QStringLiteral("0"));
    EXPECT_EQ(zelle(1, 1), QStringLiteral("0A2")); // sorted by NAME
    EXPECT_EQ(zelle(3, zeileVon(QStringLiteral("12AX7"))), QStringLiteral("ECC83"));
    // The page has 23 rows and the sample table 22 tubes, so one row is left over. A row without a
    // hit carries -1 in column 0.
    EXPECT_EQ(zelle(0, live + 1), QStringLiteral("-1"));
    EXPECT_EQ(liste->grdAusgabe->toolTip(), Meldungstext(605));
    // A tab change applies its layout and fills the page again.
    liste->PageControl1->setCurrentIndex(1);
    // Row 0 of the grid holds the column captions, so this checks the layout, and the next but one
    // line checks that the rows were filled to match it.
    EXPECT_EQ(liste->grdAusgabe->cell(2, 0), QStringLiteral("Uf [V]"));
    EXPECT_EQ(liste->grdAusgabe->spaltenCode(2), feldNr("HEIZUNG_VO"));
    EXPECT_EQ(zelle(2, zeileVon(QStringLiteral("EF80"))), QStringLiteral("6,3"));
    liste->FormClose();
    EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("0"));
    EXPECT_FALSE(dbase().inst1.istOffen());
}

// The list opened with a saved query sorted by two fields (socket, then designation) shows
// the shipped tubes in that order, an empty socket last, and the page's texts of each hit.
TEST_F(ListeTest, OeffnetSortiertNachZweiFeldern)
{
    ASSERT_EQ(dbase_open(ordner.datei("Valdrix.dbf")), 1);
    // The query texts belong to the engine and outlive a query, so leftovers from an earlier one
    // would be saved with this one.
    for (QString &t : dbase().abfrageTexte)
        t.clear();
    // Texts 25 and 26 are the first and second sort field. The criteria before them stay empty, so
    // every live record is a hit.
    dbase().abfrageTexte[25] = QStringLiteral("SOCKEL");
    dbase().abfrageTexte[26] = QStringLiteral("NAME");
    // Replaces the shipped query under its own name, because that is the one the list runs on
    // activation.
    ASSERT_EQ(dbase_abfragespeichern(ordner.datei("Valdrix alle.dba")), 0);
    dbase_close();
    aktivieren();
    // The socket ranks before the name, so the whole is not alphabetical: "unknown tube" stands
    // before "6L6GC". Only tubes with the same socket are ordered by name.
    const QStringList namen = {"0A2",   "1N4740A", "GC10B", "NIXIE-BI", "ZM1020", "ECC81",        "ECC82", "ECC83",
                               "ECC88", "ECH81",   "EF80",  "EF86",     "EL84",   "EM84",         "EZ80",  "unknown tube",
                               "6L6GC", "6V6GT",   "EL34",  "H card compensation", "300B", "12AX7"};
    ASSERT_EQ(dbase().trefferanzahl, namen.size());
    QStringList gezeigt;
    // Compares three things for each row: the hit number in column 0, the record that the hit
    // leads to, and the name shown. A sort that moved the names without their record numbers would
    // fail here.
    for (int r = 1; r <= namen.size(); ++r) {
        gezeigt << zelle(1, r);
        EXPECT_EQ(zelle(0, r), QString::number(r - 1));
        // The hit's record holds the name its row shows.
        ASSERT_EQ(dbase_read(quint32(dbase_trefferdatensatz(r - 1))), 1);
        EXPECT_EQ(dbase_feldtext(0), zelle(1, r));
    }
    EXPECT_EQ(gezeigt, namen);
    EXPECT_EQ(zelle(0, namen.size() + 1), QStringLiteral("-1"));
    EXPECT_EQ(liste->labnumberofindex->text(), QString::number(namen.size()));
}

// A query without hits must leave a list that shows -1 in every row and whose buttons find no
// record to work on.
TEST_F(ListeTest, AbfrageOhneTrefferZeigtMinusEins)
{
    const int live = lebende();
    aktivieren();
    liste->memBarcodereader->setPlainText(QStringLiteral("GIBTESNICHT"));
    // Return in the barcode field starts the search; typing alone does not.
    QTest::keyClick(liste->memBarcodereader, Qt::Key_Return);
    EXPECT_EQ(dbase().trefferanzahl, 0);
    EXPECT_EQ(liste->labnumberofindex->text(), QStringLiteral("0"));
    EXPECT_EQ(liste->labNumberofrecords->text(), QString::number(dbase().inst1.anzahl));
    // The earlier page was nearly full, so this also shows that its old rows were cleared.
    for (int r = 1; r < kListenZeilen; ++r) {
        EXPECT_EQ(zelle(0, r), QStringLiteral("-1"));
        EXPECT_TRUE(zelle(1, r).isEmpty());
    }
    // Edit and delete on such a row do nothing.
    waehlen(1);
    const quint32 anzahl = dbase().inst1.anzahl;
    bool editor = false;
    // Stands in for the editor window. The flag would tell if the button opened the editor for a
    // row without a hit.
    roehrenDb().roehrenEditorFenster = [&] { editor = true; };
    liste->btnBearbeiten->click();
    // The Ja is queued so that a delete that got as far as its question would really be carried
    // out and change the counts below.
    prompter.antworten << Prompt::Antwort::Ja;
    liste->btnLoeschen->click();
    EXPECT_FALSE(editor);
    EXPECT_EQ(lebende(), live);
    EXPECT_EQ(dbase().inst1.anzahl, anzahl);
}

// Keys move the selection inside the page first. Only on the first or last row do they scroll the
// hits, and then the selected row stays where it is.
TEST_F(ListeTest, BlaetternMitTasten)
{
    // 30 hits; (start row, first shown hit, key) -> first hit shown, selected row.
    struct Fall {
        int zeile, erster, taste, ersterDanach, zeileDanach;
    };
    // With 30 hits the first shown hit runs from 0 to 29 and a page moves it by 22. From 0 Page
    // Down leads to 22, from 22 to 44, which is held at 29; Page Up from 25 leads to 3, and from 3
    // to 0. Page Down on row 10 only goes to row 23 and leaves the hits alone.
    const Fall faelle[] = {
        {23, 0, Qt::Key_Down, 1, 23},       {5, 0, Qt::Key_Down, 0, 6},
        {1, 5, Qt::Key_Up, 4, 1},           {1, 0, Qt::Key_Up, 0, 1},
        {23, 0, Qt::Key_PageDown, 22, 23},  {23, 22, Qt::Key_PageDown, 29, 23},
        {1, 25, Qt::Key_PageUp, 3, 1},      {1, 3, Qt::Key_PageUp, 0, 1},
        {10, 0, Qt::Key_PageDown, 0, 23},
    };
    lebendeAuf(30);
    aktivieren();
    ASSERT_EQ(dbase().trefferanzahl, 30);
    // The maximum is 30 - 1, so even the last hit can be brought to the first row. The page step
    // is one less than the 23 rows, so one hit stays in view when paging.
    EXPECT_EQ(liste->scrAusgabe->maximum(), 29);
    EXPECT_EQ(liste->scrAusgabe->pageStep(), 22);
    for (const Fall &f : faelle) {
        // The scroll bar is set first to fill the page, and the row is selected afterwards as the
        // starting point for the key.
        liste->scrAusgabe->setValue(f.erster);
        waehlen(f.zeile);
        liste->grdAusgabe->setFocus();
        QTest::keyClick(liste->grdAusgabe, static_cast<Qt::Key>(f.taste));
        EXPECT_EQ(zelle(0, 1), QString::number(f.ersterDanach)) << f.zeile << " " << f.erster << " " << f.taste;
        EXPECT_EQ(liste->grdAusgabe->currentRow(), f.zeileDanach) << f.zeile << " " << f.erster << " " << f.taste;
        // The engine's first shown hit must follow the grid, as other parts read the position from
        // there.
        EXPECT_EQ(dbase().ersterTreffer, f.ersterDanach);
    }
    // Page Down twice from the first page: hits 22..29, then only 29.
    liste->scrAusgabe->setValue(0);
    waehlen(23);
    QTest::keyClick(liste->grdAusgabe, Qt::Key_PageDown);
    // With hit 22 in row 1, row 8 shows 22 + 7 = 29, the last hit, and the rows from 9 on are
    // empty.
    EXPECT_EQ(zelle(0, 8), QStringLiteral("29"));
    EXPECT_EQ(zelle(0, 9), QStringLiteral("-1"));
    // The selection is still on row 23, a row without a hit, and the key pages on from there all
    // the same, up to the bound.
    QTest::keyClick(liste->grdAusgabe, Qt::Key_PageDown);
    EXPECT_EQ(liste->scrAusgabe->value(), 29);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("29"));
    EXPECT_EQ(zelle(0, 2), QStringLiteral("-1"));
    // The idle display shows the selected row's hit number.
    waehlen(1);
    // Called directly instead of waiting for the timer. The handler must also stop the timer,
    // which is checked at the end.
    liste->tmrIdleTimer();
    EXPECT_EQ(liste->labDsNr->text(), QStringLiteral("29"));
    EXPECT_FALSE(liste->tmrIdle->isActive());
}

// A saved query can carry the tab it was made for. The list follows it only if the program has set
// abfrageReiterAnzeigen; otherwise the tab stays as it was.
TEST_F(ListeTest, ReiterDerAbfrageNurWennDasProgrammEsWill)
{
    // A saved query carrying tab number 3: the database program shows "Systeme".
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    ASSERT_EQ(dbase_abfrageladen(ordner.datei("Valdrix alle.dba")), 0);
    // Tab numbers in a query count from 1, those of the tab control from 0, so 3 means index 2
    // below.
    dbase().tabNummer = 3;
    ASSERT_EQ(dbase_abfragespeichern(ordner.datei("Systeme.dba")), 0);
    dbase_close();
    for (bool anzeigen : {false, true}) {
        // The saved setting is tried with false first: the tab is then still the first one, and
        // the second round shows that the same query can change it.
        roehrenDb().abfrageReiterAnzeigen = anzeigen;
        aktivieren();
        const int i = liste->cboAusgabe->findText(QStringLiteral("Systeme.dba"));
        ASSERT_GE(i, 0);
        liste->cboAusgabe->setCurrentIndex(i);
        // Runs the query that is now selected in the box, the same handler the tests use to repeat
        // a query.
        liste->cboAusgabeChange();
        EXPECT_EQ(liste->PageControl1->currentIndex(), anzeigen ? 2 : 0);
        // The caption of column 3 proves that the layout was changed along with the tab and not
        // just the tab index.
        EXPECT_EQ(liste->grdAusgabe->cell(3, 0), anzeigen ? QStringLiteral("System 1") : QStringLiteral("Vergleich"));
        // Closes the table so that the next round starts with a full activation.
        liste->FormClose();
    }
}

// Without a button the wheel acts like the Up and Down keys; with the right button held it moves a
// whole page of hits and leaves the selected row alone.
TEST_F(ListeTest, MausradMitUndOhneRechteTaste)
{
    lebendeAuf(30);
    aktivieren();
    auto rad = [&](bool hoch, Qt::MouseButtons knoepfe) {
        QWidget *v = liste->grdAusgabe->viewport();
        const QPointF p(v->width() / 2.0, v->height() / 2.0);
        // Built by hand because the event has to carry the held mouse buttons. An angle of 120 is
        // one notch of a usual wheel, and a negative value turns it towards the user.
        QWheelEvent e(p, v->mapToGlobal(p), QPoint(), QPoint(0, hoch ? 120 : -120), knoepfe, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the checks can follow directly without running the event
        // loop.
        QCoreApplication::sendEvent(v, &e);
    };
    waehlen(22);
    rad(false, Qt::NoButton); // selection one row down
    EXPECT_EQ(liste->grdAusgabe->currentRow(), 23);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("0"));
    rad(false, Qt::NoButton); // on the last row: one hit on
    EXPECT_EQ(liste->grdAusgabe->currentRow(), 23);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("1"));
    rad(false, Qt::RightButton); // a page on, the selection keeps its row
    // 1 + 22 = 23. The step back afterwards leads from 23 to 1 again, so paging with the wheel
    // uses the same step as the page keys.
    EXPECT_EQ(zelle(0, 1), QStringLiteral("23"));
    EXPECT_EQ(liste->grdAusgabe->currentRow(), 23);
    rad(true, Qt::RightButton);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("1"));
    waehlen(1);
    // On the first row with hit 1 on top, the notch scrolls one hit back, from 1 to 0, and the
    // selection stays on row 1.
    rad(true, Qt::NoButton);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("0"));
    EXPECT_EQ(liste->grdAusgabe->currentRow(), 1);
}

// Double-clicking a header asks for a value and searches the field of that column. The path runs
// from the header through the prompt and the saved last query to the hits in the grid.
TEST_F(ListeTest, SchnellsucheUeberDenSpaltenkopf)
{
    aktivieren();
    // Text column NAME: "*" appended.
    prompter.texte << QStringLiteral("EL8");
    kopfDoppelklick(1);
    // The file with the last query shows what was really asked, before the hits are looked at.
    EXPECT_EQ(letzteSuche(), QStringLiteral("NAME EL8*"));
    // Of the shipped tubes only EL84 begins with EL8, so the appended "*" must have been used as a
    // wildcard.
    EXPECT_EQ(dbase().trefferanzahl, 1);
    EXPECT_EQ(zelle(1, 1), QStringLiteral("EL84"));
    EXPECT_EQ(liste->cboAusgabe->currentText(), QStringLiteral("LetzteAbfrage.dba"));
    ASSERT_FALSE(prompter.protokoll.isEmpty());
    // The log also holds other entries than the input, so the matching one is searched for, and
    // the flag makes sure that there was one.
    bool eingabe = false;
    for (const auto &e : prompter.protokoll)
        if (e.art == QLatin1String("eingabe")) {
            eingabe = true;
            EXPECT_EQ(e.titel, QStringLiteral("Schnellsuche"));
            EXPECT_EQ(e.text, QStringLiteral("NAME = "));
        }
    EXPECT_TRUE(eingabe);
    // Numeric column: the answer as it stands.
    liste->PageControl1->setCurrentIndex(1);
    prompter.texte << QStringLiteral("6,3");
    kopfDoppelklick(2);
    // The decimal comma of the input is kept, and no "*" is added: a wildcard makes sense only for
    // text.
    EXPECT_EQ(letzteSuche(), QStringLiteral("HEIZUNG_VO 6,3"));
    EXPECT_GT(dbase().trefferanzahl, 1);
    for (int r = 1; r <= dbase().trefferanzahl; ++r)
        EXPECT_EQ(zelle(2, r), QStringLiteral("6,3")) << r;
    // Codes of linked tables and pictures: the message, no query.
    for (int code : {999, 1000, 12002}) {
        // The code is put straight into the column, so the column's own caption and content do not
        // matter for this check.
        liste->grdAusgabe->setzeSpaltenCode(3, code);
        const int vorher = dbase().trefferanzahl;
        // The searches above left this file behind. With it removed, its absence at the end proves
        // that no new query was run.
        QFile::remove(ordner.datei("LetzteAbfrage.dba"));
        prompter.protokoll.clear();
        kopfDoppelklick(3);
        ASSERT_EQ(prompter.meldungen(), QStringList{QStringLiteral("suchen in Feldern verknüpfter Datenbanken ist nicht möglich")}) << code;
        // Refusing must come before the question: the operator is not asked for a value that
        // cannot be used.
        for (const auto &e : prompter.protokoll)
            EXPECT_NE(e.art, QStringLiteral("eingabe"));
        EXPECT_EQ(dbase().trefferanzahl, vorher);
        EXPECT_FALSE(QFile::exists(ordner.datei("LetzteAbfrage.dba")));
    }
}

TEST_F(ListeTest, BarcodeUndKyrillischeSuche)
{
    aktivieren();
    struct Fall {
        const char *eingabe, *suchwert;
    };
    // The text before "#" is the designation, so "EL84#4711" searches EL84. With nothing before
    // the "#", as in "#4711", the whole text is searched. Text without "#" is taken as it is.
    for (const Fall &f : {Fall{"EL84#4711", "EL84"}, Fall{"#4711", "#4711"}, Fall{"ECC83", "ECC83"}}) {
        liste->memBarcodereader->setFocus();
        QTest::keyClicks(liste->memBarcodereader, QString::fromUtf8(f.eingabe));
        QTest::keyClick(liste->memBarcodereader, Qt::Key_Return);
        EXPECT_EQ(letzteSuche(), QStringLiteral("NAME ") + QString::fromUtf8(f.suchwert));
        // The field is emptied after each scan, so the next code does not get attached to the last
        // one.
        EXPECT_TRUE(liste->memBarcodereader->toPlainText().isEmpty());
    }
    // From the last case: a barcode search has no "*", so ECC83 finds just the one tube.
    EXPECT_EQ(dbase().trefferanzahl, 1);
    EXPECT_EQ(zelle(1, 1), QStringLiteral("ECC83"));
    // "K": the Latin text of the Cyrillic table with "*".
    roehrenDb().kyrillischFenster = [] { roehrenDb().kyrillischLatein = QStringLiteral("EL3"); };
    liste->btnKyrillisch->click();
    EXPECT_EQ(letzteSuche(), QStringLiteral("NAME EL3*"));
    // Unlike a scanned code, the text taken over from the Cyrillic table stays in the field.
    EXPECT_EQ(liste->memBarcodereader->toPlainText(), QStringLiteral("EL3"));
    EXPECT_EQ(zelle(1, 1), QStringLiteral("EL34"));
}

// The search links tubes through SIEHEVERGL in both directions. The added 7025 names ECC83 just as
// 12AX7 does, so the three form one group that must be found from any side.
TEST_F(ListeTest, VergleichsroehrenSuche)
{
    anhaengen({QStringLiteral("7025")}, QStringLiteral("ECC83"));
    aktivieren();
    auto namen = [&] {
        QStringList l;
        for (int r = 1; r <= dbase().trefferanzahl; ++r)
            l << zelle(1, r);
        return l;
    };
    // A tube with a comparison tube: that tube and every tube naming it or the tube itself.
    waehlen(zeileVon(QStringLiteral("12AX7")));
    liste->Button1->click();
    // 12AX7 names ECC83, so the search covers 12AX7 itself, ECC83, and 7025, which names ECC83
    // too. The hits come sorted by name.
    EXPECT_EQ(namen(), (QStringList{QStringLiteral("12AX7"), QStringLiteral("7025"), QStringLiteral("ECC83")}));
    // This search is not saved as a query of its own: the box keeps its entry, which is why the
    // saved query can be run again further down.
    EXPECT_EQ(liste->cboAusgabe->currentText(), QStringLiteral("Valdrix alle.dba"));
    // Without one: the tube and the tubes that refer to it.
    waehlen(zeileVon(QStringLiteral("ECC83")));
    // Starts from the three hits of the search before, with ECC83 among them.
    liste->Button1->click();
    EXPECT_EQ(namen(), (QStringList{QStringLiteral("12AX7"), QStringLiteral("7025"), QStringLiteral("ECC83")}));
    // Needed because EL84 is not among the three hits now shown, and zeileVon() would not find it.
    liste->cboAusgabeChange(); // the saved query again: every tube
    waehlen(zeileVon(QStringLiteral("EL84")));
    liste->Button1->click();
    EXPECT_EQ(namen(), QStringList{QStringLiteral("EL84")});
}

// The editor window is replaced by functions that do what the editor would do to the shared state.
// The list must hand over the right record, and afterwards take over the position and the wish to
// sort again.
TEST_F(ListeTest, BearbeitenUndNeuRufenDenEditor)
{
    aktivieren();
    const int z = zeileVon(QStringLiteral("EL34"));
    waehlen(z);
    int aufrufe = 0;
    qint32 satz = -1;
    roehrenDb().roehrenEditorFenster = [&] {
        ++aufrufe;
        // The record number is kept and read only after the editor has returned, to compare the
        // record with the row that was selected.
        satz = roehrenDb().aktuellerDatensatz;
        EXPECT_FALSE(roehrenDb().neuerDatensatzAngefordert);
        // The editor can move on to other hits. The list must then select the row of the hit it
        // ended on, here one below the start.
        roehrenDb().aktuellerTreffer += 1; // forward once
    };
    liste->btnBearbeiten->click();
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(dbase_read(static_cast<quint32>(satz)), 1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("EL34"));
    EXPECT_EQ(liste->grdAusgabe->currentRow(), z + 1);
    // New: the editor adds a record; the list re-sorts and shows it.
    roehrenDb().roehrenEditorFenster = [&] {
        EXPECT_TRUE(roehrenDb().neuerDatensatzAngefordert);
        // The editor takes the request and resets it.
        roehrenDb().neuerDatensatzAngefordert = false;
        DbaseInstanz &t = dbase().inst1;
        t.satz.fill(' ');
        // "0000" sorts before "0A2", the first tube so far, so the new record must appear in row 1
        // after sorting.
        dbase_trText(0, QStringLiteral("0000"));
        dbase_write(t.anzahl);
        // Tells the list that its hits are out of date. The list runs its query again and sets the
        // value back to 0, as checked at the end.
        roehrenDb().neuSortierenNoetig = 1;
    };
    const int vorher = dbase().trefferanzahl;
    liste->btnNeuerDatensatz->click();
    EXPECT_EQ(dbase().trefferanzahl, vorher + 1);
    EXPECT_EQ(zelle(1, 1), QStringLiteral("0000"));
    EXPECT_EQ(roehrenDb().neuSortierenNoetig, 0);
}

TEST_F(ListeTest, ModalGezeigtVersteckenUndWiederzeigenUmDenEditor)
{
    // As the database program shows it: modal; the editor hides the list and the list's
    // own loop goes on after it.
    bool versteckt = false;
    // Notes from inside the editor call whether the list was hidden at that time.
    roehrenDb().roehrenEditorFenster = [&] { versteckt = !liste->isVisible(); };
    int aktivierungen = 0;
    // Counts real openings. Being shown again after the editor must not count, or the list would
    // open its table and run its first query a second time.
    QObject::connect(liste.get(), &TabellenListe::aktiviert, liste.get(), [&] { ++aktivierungen; });
    beiAktivierung(liste.get(), [&] {
        waehlen(zeileVon(QStringLiteral("EF80")));
        // The click returns only when the editor call is over, so the lines after it see the list
        // shown again.
        liste->btnBearbeiten->click();
        EXPECT_TRUE(versteckt);
        EXPECT_TRUE(liste->isVisible());
        EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("1"));
        // Queued with a delay of 0 so that OK is pressed after this function has returned to the
        // list's own loop, which then ends exec().
        QTimer::singleShot(0, liste->btnOK, &QPushButton::click);
    });
    EXPECT_EQ(liste->exec(), QDialog::Accepted);
    EXPECT_EQ(aktivierungen, 1); // coming back from the editor is no new opening
    EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("0"));
    EXPECT_FALSE(dbase().inst1.istOffen());
}

// Fixture with attachment folders for deleting. It holds the folder of the test tube with a file,
// a hidden file and a sub-folder, and around it other folders and loose files that must survive.
class ListeLoeschenTest : public ListeTest {
protected:
    void SetUp() override
    {
        ListeTest::SetUp();
        QDir d(ordner.pfad());
        // The folder of the tube "6SN7GT/VT231": the slash cannot stand in a folder name and is
        // replaced by an underscore.
        d.mkpath(QStringLiteral("Dokumente/6SN7GT_VT231/unter"));
        d.mkpath(QStringLiteral("Dokumente/A_B"));
        d.mkpath(QStringLiteral("Dokumente/EL84"));
        ordner.schreiben(QStringLiteral("Dokumente/6SN7GT_VT231/blatt.pdf"), "pdf");
        ordner.schreiben(QStringLiteral("Dokumente/6SN7GT_VT231/.versteckt"), "x");
        ordner.schreiben(QStringLiteral("Dokumente/A_B/a.txt"), "a");
        ordner.schreiben(QStringLiteral("Dokumente/EL84/b.txt"), "b");
        // A file directly in Dokumente and one beside it in the program folder show whether a
        // delete reached too high.
        ordner.schreiben(QStringLiteral("Dokumente/lose.txt"), "c");
        ordner.schreiben(QStringLiteral("programm.txt"), "d");
    }
    // Selects the row of the name and presses delete with Ja as the answer. The result true only
    // means that the button was pressed; whether the record went is for the test to check, as some
    // deletes have to be refused.
    bool loeschen(const QString &name)
    {
        const int z = zeileVon(name);
        EXPECT_GT(z, 0) << name.toStdString();
        if (z <= 0)
            return false;
        waehlen(z);
        // The answer must be queued before the click, since the question is asked inside it.
        prompter.antworten << Prompt::Antwort::Ja;
        liste->btnLoeschen->click();
        return true;
    }
    bool da(const QString &rel) const { return QFileInfo::exists(ordner.datei(rel)); }
};

// Deleting takes the record, the files in its attachment folder and the hit from the list, and
// leaves everything else in place.
TEST_F(ListeLoeschenTest, LoeschtSatzUndNurSeinenAnlagenordner)
{
    anhaengen({QStringLiteral("6SN7GT/VT231")});
    aktivieren();
    const int vorher = lebende();
    // Closing the confirmation without Ja deletes nothing.
    waehlen(zeileVon(QStringLiteral("6SN7GT/VT231")));
    prompter.antworten << Prompt::Antwort::Abbrechen;
    liste->btnLoeschen->click();
    EXPECT_EQ(lebende(), vorher);
    ASSERT_TRUE(loeschen(QStringLiteral("6SN7GT/VT231")));
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(681));
    // The hit list is made anew after the delete, so the hit count falls along with the live
    // records.
    EXPECT_EQ(dbase().trefferanzahl, vorher - 1);
    EXPECT_EQ(zeileVon(QStringLiteral("6SN7GT/VT231")), -1);
    // Its files went; the sub-folder keeps the folder.
    EXPECT_FALSE(da("Dokumente/6SN7GT_VT231/blatt.pdf"));
    EXPECT_FALSE(da("Dokumente/6SN7GT_VT231/.versteckt"));
    // Only files directly in the folder are deleted. A sub-folder is not entered, and as the
    // folder is then not empty it stays.
    EXPECT_TRUE(da("Dokumente/6SN7GT_VT231/unter"));
    for (const char *n : {"Dokumente/A_B/a.txt", "Dokumente/EL84/b.txt", "Dokumente/lose.txt", "programm.txt", "Valdrix.dbf"})
        EXPECT_TRUE(da(QLatin1String(n))) << n;
    EXPECT_EQ(lebende(), vorher - 1);
    // The program uses paths relative to the working folder, so a delete must not leave it
    // changed.
    EXPECT_EQ(QDir::currentPath(), QDir(ordner.pfad()).canonicalPath());
}

TEST_F(ListeLoeschenTest, LeererFolderWirdEntfernt)
{
    // Without the sub-folder nothing is left once the files are gone, and the folder itself can
    // go.
    QDir(ordner.datei("Dokumente/6SN7GT_VT231/unter")).removeRecursively();
    anhaengen({QStringLiteral("6SN7GT/VT231")});
    aktivieren();
    ASSERT_TRUE(loeschen(QStringLiteral("6SN7GT/VT231")));
    EXPECT_FALSE(da("Dokumente/6SN7GT_VT231"));
    EXPECT_TRUE(da("Dokumente"));
}

// The record is deleted in each of these cases, but no file may be. ".." would lead from Dokumente
// to the program folder, "." and the empty name to Dokumente itself, and "A/B" to the folder A_B
// that the record "A_B" also uses.
TEST_F(ListeLoeschenTest, NamenDieKeinEinzelnerOrdnerSindEntfernenNichts)
{
    // An empty name, "..", "." and a name that another live record shares as a folder.
    anhaengen({QStringLiteral(".."), QStringLiteral("."), QStringLiteral("A/B"), QStringLiteral("A_B")});
    // Added by a call of its own, with a record in which every field is blank.
    anhaengen({QString()});
    aktivieren();
    const int vorher = lebende();
    ASSERT_TRUE(loeschen(QStringLiteral("..")));
    ASSERT_TRUE(loeschen(QStringLiteral(".")));
    ASSERT_TRUE(loeschen(QStringLiteral("A/B")));
    // The empty name sorts last: scrolled to the last hit (whatever the sample table holds),
    // it stands in the first row.
    liste->scrAusgabe->setValue(static_cast<int>(dbase().trefferanzahl) - 1);
    waehlen(1);
    // Makes sure that the row is the last hit and has no name before the delete is pressed, so no
    // other record is hit by mistake.
    ASSERT_EQ(zelle(0, 1), QString::number(dbase().trefferanzahl - 1));
    ASSERT_TRUE(zelle(1, 1).isEmpty());
    prompter.antworten << Prompt::Antwort::Ja;
    liste->btnLoeschen->click();
    // Four records went: "..", ".", "A/B" and the one without a name. "A_B" stays and with it the
    // right to the folder.
    EXPECT_EQ(lebende(), vorher - 4);
    for (const char *n : {"Dokumente/A_B/a.txt", "Dokumente/EL84/b.txt", "Dokumente/lose.txt", "programm.txt",
                          "Dokumente/6SN7GT_VT231/blatt.pdf", "Valdrix.dbf", "Valdrix0.grd"})
        EXPECT_TRUE(da(QLatin1String(n))) << n;
}

// Between query and delete the record behind a hit can change. The list must compare the record
// with what the row shows, and refuse if they differ.
TEST_F(ListeLoeschenTest, VeralteterTrefferWirdNichtGeloescht)
{
    anhaengen({QStringLiteral("6SN7GT/VT231")});
    aktivieren();
    const int z = zeileVon(QStringLiteral("6SN7GT/VT231"));
    // Another workstation renamed the record since the query ran.
    const int satz = dbase_trefferdatensatz(zelle(0, z).toInt());
    // The record is read first so that only the name changes and the other fields are written back
    // as they were.
    ASSERT_EQ(dbase_read(static_cast<quint32>(satz)), 1);
    dbase_trText(0, QStringLiteral("6SN7"));
    ASSERT_EQ(dbase_write(static_cast<quint32>(satz)), 1);
    const int vorher = lebende();
    // The grid was not filled again, so it still shows the old name and the row is found.
    ASSERT_TRUE(loeschen(QStringLiteral("6SN7GT/VT231")));
    EXPECT_EQ(lebende(), vorher);
    EXPECT_TRUE(da("Dokumente/6SN7GT_VT231/blatt.pdf"));
    EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("nicht gelöscht")));
}

// Not a test of its own: the other workstation that holds a record's lock.
TEST(ListeHelfer, SperreHalten)
{
    const QString tabelle = qEnvironmentVariable("VALDRIX_LISTE_TABELLE");
    // In a normal run of all tests the variable is not set and this is skipped. The lock test
    // starts the program again with both variables filled.
    if (tabelle.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    dbase().multiUser = true;
    const int satz = qEnvironmentVariableIntValue("VALDRIX_LISTE_SATZ");
    // Ends the process at once with the lock still held, so its lock file stays behind. The 10 is
    // added to tell the result from the test program's own exit codes 0 and 1: 10 means that the
    // lock was taken.
    std::exit(MultiUserDatensatzSperren(tabelle, satz, QStringLiteral("Andere")) + 10);
}

// Needs a second process, since the lock has to belong to another user than the list. The list
// must refuse the delete, name the holder and leave the foreign lock file alone.
TEST_F(ListeLoeschenTest, FremdeSperreVerhindertDasLoeschen)
{
    anhaengen({QStringLiteral("6SN7GT/VT231")});
    roehrenDb().multiUserAktiv = true;
    aktivieren();
    const int z = zeileVon(QStringLiteral("6SN7GT/VT231"));
    // The record number comes from the hit, so the other process locks exactly the record the list
    // will try to delete.
    const int satz = dbase_trefferdatensatz(zelle(0, z).toInt());
    QProcess p;
    TestHilfen::selbstStarten(p, QStringLiteral("ListeHelfer.SperreHalten"),
                              {{QStringLiteral("VALDRIX_LISTE_TABELLE"), roehrenDb().sperrPfad},
                               {QStringLiteral("VALDRIX_LISTE_SATZ"), QString::number(satz)}});
    ASSERT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
    // The lock must really be there, or the refusal below would prove nothing.
    ASSERT_EQ(p.exitCode(), 10) << p.readAllStandardError().toStdString();
    const int vorher = lebende();
    ASSERT_TRUE(loeschen(QStringLiteral("6SN7GT/VT231")));
    EXPECT_EQ(lebende(), vorher);
    EXPECT_TRUE(da("Dokumente/6SN7GT_VT231/blatt.pdf"));
    EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("'Andere'")));
    // A refused delete must not remove the lock file, as it belongs to the other workstation.
    EXPECT_TRUE(QFile::exists(SperrdateiName(roehrenDb().sperrPfad, satz)));
    // Without the other's lock the delete takes and releases its own.
    QFile::remove(SperrdateiName(roehrenDb().sperrPfad, satz));
    ASSERT_TRUE(loeschen(QStringLiteral("6SN7GT/VT231")));
    EXPECT_EQ(lebende(), vorher - 1);
    EXPECT_FALSE(QFile::exists(SperrdateiName(roehrenDb().sperrPfad, satz)));
}

// Checks the shipped files themselves against the table, so a field added or removed there without
// a matching layout is noticed.
TEST_F(ListeTest, AusgelieferteLayoutsUndAbfrage)
{
    // The table must be open for the field count and for the check of the query.
    ASSERT_EQ(dbase_open(QStringLiteral("Valdrix.dbf")), 1);
    const QStringList reiter = {QStringLiteral("Vergleichsliste"), QStringLiteral("Heizung"), QStringLiteral("Systeme"),
                                QStringLiteral("typ.Werte Syst.1"), QStringLiteral("typ.Werte Syst.2"),
                                QStringLiteral("typ.Werte Syst.3"), QStringLiteral("Grenzwerte System 1"),
                                QStringLiteral("Grenzwerte System 2"), QStringLiteral("Grenzwerte System 3"),
                                QStringLiteral("Erfasser")};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(liste->PageControl1->tabText(i), reiter.at(i));
        const auto l = SpaltenlayoutLaden(ordner.datei(ValdrixListenLayoutDatei(i)));
        ASSERT_TRUE(l.has_value()) << i;
        EXPECT_GE(l->anzahl, 4);
        // Column 1 must be the designation, field 0, on every tab: the search for a row and the
        // header search rely on it.
        EXPECT_EQ(l->codes.value(1), 0) << i;
        // Starts at 1 because column 0 holds the hit number and no field.
        for (int c = 1; c < l->anzahl; ++c)
            EXPECT_LT(l->codes.at(c), dbase().inst1.anzahlFelder) << i << " " << c;
    }
    EXPECT_EQ(SpaltenlayoutLaden(ordner.datei("Valdrix0.grd"))->codes.value(3), feldNr("SIEHEVERGL"));
    ASSERT_EQ(dbase_abfrageladen(ordner.datei("Valdrix alle.dba")), 0);
    // The shipped query has no criterion and only a sort field, so it finds all tubes in order of
    // their names.
    for (int i = 1; i <= 24; ++i)
        EXPECT_TRUE(dbase().abfrageTexte[i].isEmpty()) << i;
    EXPECT_EQ(dbase().abfrageTexte[25], QStringLiteral("NAME"));
    EXPECT_EQ(dbase_kriterienpruefen(), 1);
}

// A layout file is either taken whole or not at all: with any damage the load gives false and the
// columns and captions stay as they were.
TEST_F(ListeTest, BeschaedigtesLayoutLaesstDieSpalten)
{
    aktivieren();
    const QByteArray gut = ordner.lesen(QStringLiteral("Valdrix1.grd"));
    auto spalten = [&] { return liste->grdAusgabe->colCount(); };
    const int vorher = spalten();
    // Cut short, a count above the bound, a count of 0, a code that is no number.
    QByteArray zuViele = gut;
    // Byte 5 is where the column count stands, here one more than the list allows.
    zuViele[5] = static_cast<char>(kListenSpaltenGrenze + 1);
    QByteArray null = gut;
    null[5] = 0;
    QByteArray keinCode = gut;
    // The literal is split before the "1" because a hex escape takes in all hex digits that
    // follow; "x" is none and needs no split. The length 6 is given because the text contains zero
    // bytes, at which a C string would end.
    keinCode.replace(QByteArray("S\x01\x00\x00\x00" "1", 6), QByteArray("S\x01\x00\x00\x00x", 6));
    // The empty array at the end stands for a file without any content.
    for (const QByteArray &b : {gut.left(gut.size() - 3), gut.left(30), zuViele, null, keinCode, QByteArray()}) {
        ordner.schreiben(QStringLiteral("kaputt.grd"), b);
        EXPECT_FALSE(liste->actEinstellungenLadenExecute(ordner.datei("kaputt.grd")));
        EXPECT_EQ(spalten(), vorher);
        EXPECT_EQ(liste->grdAusgabe->cell(1, 0), QString::fromUtf8("Röhre"));
    }
    EXPECT_FALSE(liste->actEinstellungenLadenExecute(ordner.datei("fehlt.grd")));
    // Written by the program's writer, read back whole.
    Spaltenlayout l;
    // Exactly the bound, the largest count that must still load.
    l.anzahl = kListenSpaltenGrenze;
    for (int i = 0; i < l.anzahl; ++i) {
        l.codes << i;
        l.kopf << QStringLiteral("K%1").arg(i);
        // Each width is 40 plus the column number, so column 20 is 60 wide and a shift by one
        // column would show.
        l.breiten << 40 + i;
    }
    // The red part is in the lowest byte, so this is red and not blue as in the usual web
    // notation. Colouring begins at column 3, so column 2 stays white.
    l.farbe = 0x0000FF;
    l.ersteFarbige = 3;
    ASSERT_TRUE(SpaltenlayoutSpeichern(ordner.datei("voll.grd"), l));
    EXPECT_TRUE(liste->actEinstellungenLadenExecute(ordner.datei("voll.grd")));
    EXPECT_EQ(spalten(), kListenSpaltenGrenze);
    EXPECT_EQ(liste->grdAusgabe->cell(20, 0), QStringLiteral("K20"));
    EXPECT_EQ(liste->grdAusgabe->columnWidth(20), 60);
    EXPECT_EQ(liste->grdAusgabe->cellColor(2, 1), QColor(Qt::white));
    EXPECT_EQ(liste->grdAusgabe->cellColor(3, 1), QColor(Qt::red));
}

// ---- Prints ----

class ListenDruckTest : public ListeTest {
protected:
    // The page header prints the date, so the clock is held at a fixed day and the printed text
    // can be compared.
    void SetUp() override
    {
        ListeTest::SetUp();
        Uhr::datumZeitFesthalten(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The clock is released before the base class runs, so that later tests do not get the
        // fixed date.
        Uhr::datumZeitFesthalten({});
        ListeTest::TearDown();
    }
    // Prints the list of the tab to a PDF file; its page count and text.
    QPair<int, QString> pdfDrucken(int reiter, const QPageSize &papier = QPageSize(QPageSize::A4), int *ergebnis = nullptr)
    {
        Drucker &d = druckerKomponente();
        const QString pdf = ordner.datei("liste.pdf");
        // A file left from the last print would be read again if this print failed, and hide the
        // failure.
        QFile::remove(pdf);
        d.setzeZiel(Drucker::Ziel::PdfDatei, pdf);
        d.papier = papier;
        // The tab decides the columns of the print, and the title is asked for only after the
        // change.
        liste->PageControl1->setCurrentIndex(reiter);
        prompter.druckerOk << true;
        const int e = IndexListeDrucken(*liste->grdAusgabe, liste->druckTitel());
        if (ergebnis)
            *ergebnis = e;
        QProcess i;
        // Needs the tools pdfinfo and pdftotext. If one is missing, its output is empty, which
        // gives 0 pages or no text, and the test fails.
        i.start(QStringLiteral("pdfinfo"), {pdf});
        i.waitForFinished(TestHilfen::kHaengtMs);
        const QString info = QString::fromUtf8(i.readAllStandardOutput());
        int seiten = 0;
        for (const QString &z : info.split(QLatin1Char('\n')))
            if (z.startsWith(QLatin1String("Pages:")))
                seiten = z.mid(6).trimmed().toInt();
        QProcess p;
        // "-layout" keeps the columns of a line together, and the last "-" sends the text to
        // standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(TestHilfen::kHaengtMs);
        return {seiten, QString::fromUtf8(p.readAllStandardOutput())};
    }
};

TEST_F(ListenDruckTest, IndexlisteSeitenA4UndLetter)
{
    struct Fall {
        int saetze;
        QPageSize::PageSizeId papier;
        int seiten;
    };
    // Each paper is tried at its limit and one above: a Letter page takes 55 tubes and an A4 page
    // 59. The numbers rise, as lebendeAuf() can only add records.
    const Fall faelle[] = {{55, QPageSize::Letter, 1}, {56, QPageSize::Letter, 2}, {59, QPageSize::A4, 1},
                           {60, QPageSize::A4, 2}};
    for (const Fall &f : faelle) {
        lebendeAuf(f.saetze);
        aktivieren();
        ASSERT_EQ(dbase().trefferanzahl, f.saetze);
        int ergebnis = 0;
        const auto [seiten, text] = pdfDrucken(1, QPageSize(f.papier), &ergebnis);
        EXPECT_EQ(ergebnis, 1);
        EXPECT_EQ(seiten, f.seiten) << f.saetze;
        EXPECT_TRUE(text.contains(QString::fromUtf8("Röhrendaten - Heizung"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("07.03.2026, Seite: 1")));
        // True for both outcomes: the header of page 2 must be there with two pages and must be
        // missing with one.
        EXPECT_EQ(text.contains(QStringLiteral(", Seite: 2")), f.seiten == 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Uf [V]")));
        // Closes the table, because the next round appends records through the same engine
        // instance.
        liste->FormClose();
    }
}

TEST_F(ListenDruckTest, BesetzterDruckerUndAbbruch)
{
    aktivieren();
    Drucker &d = druckerKomponente();
    // Cancelled set-up: -1, nothing printed.
    d.setzeZiel(Drucker::Ziel::Aufzeichnung);
    prompter.druckerOk << false;
    EXPECT_EQ(IndexListeDrucken(*liste->grdAusgabe, QStringLiteral("T")), -1);
    // The component prints another document: 0, and the operator is told.
    ASSERT_TRUE(d.beginDoc());
    // Emptied after the other document has begun, so whatever is recorded from here on would come
    // from a print that should have been refused.
    d.aufzeichnungLeeren();
    prompter.druckerOk << true;
    prompter.protokoll.clear();
    EXPECT_EQ(IndexListeDrucken(*liste->grdAusgabe, QStringLiteral("T")), 0);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(948)});
    EXPECT_TRUE(d.aufzeichnung().isEmpty());
    // The stock summary uses the same printer and must be refused in the same way.
    Zusammenstellung s;
    s.zeilen.append({QStringLiteral("EL34"), 2});
    prompter.druckerOk << true;
    EXPECT_EQ(ZusammenstellungDrucken(s), 0);
    // The log was not emptied in between, so the second message is the one for the summary.
    EXPECT_EQ(prompter.meldungen().size(), 2);
    EXPECT_TRUE(d.aufzeichnung().isEmpty());
    // Ends the other document. The next print must then work, which shows that the refused ones
    // left nothing behind.
    d.endDoc();
    // The print grid: the list's columns without column 0.
    prompter.druckerOk << true;
    EXPECT_EQ(IndexListeDrucken(*liste->grdAusgabe, QStringLiteral("T")), 1);
    // Column 0 with the hit numbers is left out, so each column moves one to the left and the
    // designation becomes column 0.
    EXPECT_EQ(druckfenster->grdDbaseIndexPrint->colCount(), liste->grdAusgabe->colCount() - 1);
    EXPECT_EQ(druckfenster->grdDbaseIndexPrint->cell(0, 0), QString::fromUtf8("Röhre"));
}

// The summary reads its data from the engine's hit list, so this fixture puts a small table and a
// hit list in place directly, without a query.
class ZusammenstellungTest : public ListeTest {
protected:
    // A stock-like table (designation field 1, quantity field 21) as the hit list in order.
    void bestand(const QVector<QPair<QString, QString>> &saetze)
    {
        // 22 fields, so that the numbers 1 and 21 exist. Field 21 is the only numeric one.
        QVector<DbaseFeldDefinition> felder;
        for (int i = 0; i < 22; ++i)
            felder.append({QStringLiteral("F%1").arg(i), i == 21 ? 'N' : 'C', i == 21 ? 4 : 12, 0});
        ASSERT_TRUE(DbaseTabelleAnlegen(ordner.datei("bestand.dbf"), felder, 0));
        ASSERT_EQ(dbase_open(ordner.datei("bestand.dbf")), 1);
        // At least one row even without records; how many hits there are is told by trefferanzahl
        // alone.
        treffer.setRowCount(std::max(1, static_cast<int>(saetze.size())));
        for (int i = 0; i < saetze.size(); ++i) {
            dbase().inst1.satz.fill(' ');
            dbase_trText(1, saetze.at(i).first);
            dbase_trText(21, saetze.at(i).second);
            ASSERT_EQ(dbase_write(static_cast<quint32>(i)), 1);
            // Hit i leads to record i, so the hits come in the order in which the records were
            // given.
            treffer.setCell(0, i, QString::number(i));
        }
        // The engine keeps only a pointer, so the grid is a member of the fixture and lasts as
        // long as the test.
        dbase().ergebnisGrid = &treffer;
        dbase().trefferanzahl = static_cast<int>(saetze.size());
    }
    MemoryGrid treffer{3, 1, 0, 0};
};

// Only neighbouring hits of the same type are added up, so the sum depends on the order of the
// list. A type that comes again later gets a new row.
TEST_F(ZusammenstellungTest, FolgeGleicherTypenWirdSummiert)
{
    // The first two give 2 + 3 = 5. ECC83 ends that run, so the next EL34 starts a new one with 4,
    // and "el34" counts as another type. The total is 5 + 1 + 4 + 0 = 10 in 4 rows.
    bestand({{QStringLiteral("EL34"), QStringLiteral("2")}, {QStringLiteral("EL34"), QStringLiteral("3")},
             {QStringLiteral("ECC83"), QStringLiteral("1")}, {QStringLiteral("EL34"), QStringLiteral("4")},
             {QStringLiteral("el34"), QString()}});
    TfrmTubestockZusammenstellung f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" - Zusammenstellung"));
    f.show();
    auto zeile = [&](int r) { return f.grdZusammenstellung->cell(0, r) + QLatin1Char(' ') + f.grdZusammenstellung->cell(1, r); };
    EXPECT_EQ(zeile(1), QStringLiteral("EL34 5"));
    EXPECT_EQ(zeile(2), QStringLiteral("ECC83 1"));
    EXPECT_EQ(zeile(3), QStringLiteral("EL34 4"));
    EXPECT_EQ(zeile(4), QStringLiteral("el34 0")); // case counts; an empty quantity counts 0
    EXPECT_EQ(f.grdZusammenstellung->rowCount(), 6);
    EXPECT_EQ(f.labCount->text(), QStringLiteral("10"));
    // Counts the rows of the summary and not the different names: EL34 is in it twice.
    EXPECT_EQ(f.labAnzahlRoehrenTypen->text(), QStringLiteral("4"));
    // Once per opening: a second activation does not count anew.
    dbase().trefferanzahl = 1;
    // The hit count has been lowered to 1, so a new count would show 2 here instead of 10.
    f.FormActivate();
    EXPECT_EQ(f.labCount->text(), QStringLiteral("10"));
    // Closing ends the opening, and the next show() counts again: only the first record is left,
    // with the quantity 2.
    f.reject();
    f.show();
    EXPECT_EQ(f.labCount->text(), QStringLiteral("2"));
    EXPECT_EQ(f.labAnzahlRoehrenTypen->text(), QStringLiteral("1"));
    f.reject();
    // Without hits both totals are 0, although the grid still has a row.
    dbase().trefferanzahl = 0;
    f.show();
    EXPECT_EQ(f.labCount->text(), QStringLiteral("0"));
    EXPECT_EQ(f.labAnzahlRoehrenTypen->text(), QStringLiteral("0"));
    f.reject();
}

// The summary is printed in four blocks side by side. Both numbers of types are chosen around the
// point at which a second page is needed.
TEST_F(ZusammenstellungTest, DruckInBloeckenZuViert)
{
    Drucker &d = druckerKomponente();
    d.setzeZiel(Drucker::Ziel::Aufzeichnung);
    // 236 = 4 x 59 just fills the four blocks of one page; the 237th type needs a second page.
    for (int typen : {236, 237}) {
        QVector<QPair<QString, QString>> saetze;
        // Each name is different and has five characters, T0000 and so on, so each gets its own
        // row and can be recognised in the recording.
        for (int i = 0; i < typen; ++i)
            saetze.append({QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("1")});
        bestand(saetze);
        TfrmTubestockZusammenstellung f;
        f.show();
        d.aufzeichnungLeeren();
        prompter.druckerOk << true;
        // An arbitrary row count, different from what the print needs, to see whether it is put
        // back afterwards.
        druckfenster->grdDbaseIndexPrint->setRowCount(33);
        f.btnDrucken->click();
        f.reject();
        int seiten = 1;
        QStringList zaehlzeilen;
        QSet<QString> typenGedruckt;
        // Gathers from the recording the highest page number, the lines with the totals, and the
        // printed types. The set drops repeats, so its size counts different types.
        for (const auto &e : d.aufzeichnung()) {
            seiten = std::max(seiten, e.seite);
            if (e.text.contains(Meldungstext(560)))
                zaehlzeilen << QString::number(e.seite) + QLatin1Char(':') + e.text;
            if (e.text.startsWith(QLatin1Char('T')) && e.text.size() == 5)
                typenGedruckt.insert(e.text);
        }
        EXPECT_EQ(seiten, typen == 236 ? 1 : 2) << typen;
        EXPECT_EQ(typenGedruckt.size(), typen);
        ASSERT_EQ(zaehlzeilen.size(), 1) << zaehlzeilen.join(QLatin1Char('|')).toStdString();
        // The totals are printed once, on page 1, even if the types run on to a second page.
        EXPECT_TRUE(zaehlzeilen.first().startsWith(QStringLiteral("1:")));
        EXPECT_TRUE(zaehlzeilen.first().contains(QString::number(typen))) << zaehlzeilen.first().toStdString();
        // The row count the grid had is restored.
        EXPECT_EQ(druckfenster->grdDbaseIndexPrint->rowCount(), 33);
        // Closed so that the next round can create the same table file again.
        dbase_close();
    }
}
