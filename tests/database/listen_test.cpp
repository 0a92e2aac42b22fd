// The database program's three reference lists: columns and headers, the default saved
// queries, the box emptied after a selection, deleting after "Datensatz wirklich löschen?",
// the quick search on a picture column, the type list's hints and header byte, and the
// socket list's print with pictures on A4 and Letter paper.
#include "referenz_umgebung.h"

#include "common/dbase_abfrage.h"
#include "platform/drucker.h"
#include "platform/programmtakt.h"
#include "platform/uhr.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Drives the three lists against copies of the sample tables and reads the outcome from their
// grids, from the shared engine and tube database state, and from the scripted prompter. The
// fixture keeps a query form and a print window alive around each test, between the base class's
// set-up and clean-up. Lists are opened either by FormActivate() and ended by FormClose(), or by
// show() and reject(). Answers for the message box and the printer set-up must be queued before
// the click or call that asks for them.
class ListenTest : public ReferenzTest {
protected:
    void SetUp() override
    {
        // The base comes first because it fills the temporary folder and resets the shared
        // database and print state before the two windows are built.
        ReferenzTest::SetUp();
        abfrage = std::make_unique<TfrmDbaseAbfrage>();
        druckfenster = std::make_unique<TfrmDbaseIndexPrint>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: both windows are gone before the base closes the table and
        // resets the state.
        druckfenster.reset();
        abfrage.reset();
        ReferenzTest::TearDown();
    }
    static QStringList kopf(const TabellenListe &l)
    {
        QStringList k;
        // cell() takes the column first and the row second; row 0 of the grid holds the headings.
        for (int c = 0; c < l.grdAusgabe->colCount(); ++c)
            k << l.grdAusgabe->cell(c, 0);
        return k;
    }
    std::unique_ptr<TfrmDbaseAbfrage> abfrage;
    std::unique_ptr<TfrmDbaseIndexPrint> druckfenster;
};

TEST_F(ListenTest, SpaltenKoepfeUndStandardabfragen)
{
    TfrmValdrixDBZelArtListe arten;
    arten.FormActivate();
    EXPECT_EQ(arten.labDatenbank->text(), QStringLiteral("ZelArt.dbf"));
    EXPECT_EQ(arten.grdAusgabe->colCount(), 19);
    // The heading row counts too, so this is row 0 and 23 rows for data.
    EXPECT_EQ(arten.grdAusgabe->rowCount(), 24);
    const QStringList k = kopf(arten);
    EXPECT_EQ(k.at(0), QStringLiteral("index"));
    EXPECT_EQ(k.at(1), QStringLiteral("NAME"));
    EXPECT_EQ(k.at(18), QStringLiteral("M_ST2"));
    // Column 0 holds the hit index, so in this list the column code is one less than the grid
    // column: 18 gives 17.
    EXPECT_EQ(arten.grdAusgabe->spaltenCode(18), 17);
    EXPECT_GT(dbase().trefferanzahl, 5);
    // The default query ran; the box is empty afterwards so a re-sort asks the operator.
    EXPECT_EQ(arten.cboAusgabe->currentText(), QString());
    EXPECT_GE(arten.cboAusgabe->findText(QStringLiteral("ZelArt alle.dba")), 0);
    EXPECT_LT(arten.cboAusgabe->findText(QStringLiteral("ZelSockel alle.dba")), 0);
    EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("0"));
    EXPECT_TRUE(arten.grdAusgabe->toolTip().isEmpty());
    // labC: the table's header byte 15.
    arten.tmrIdle->start();
    // The handler is called directly, so the test need not wait for the timer to fire.
    arten.tmrIdleTimerArt();
    EXPECT_EQ(arten.labC->text(), QString::number(dbase().inst1.stufe));
    arten.FormClose();

    TfrmValdrixDBZelSockelListe sockel;
    sockel.show();
    // Not one row per record: the sample table has 7 sockets, while the grid has its heading row
    // and 6 data rows. Further hits lie beyond the first page.
    EXPECT_EQ(sockel.grdAusgabe->rowCount(), 7);
    EXPECT_EQ(sockel.grdAusgabe->rowHeight(1), 71);
    EXPECT_EQ(kopf(sockel).mid(0, 5), QStringList({QStringLiteral("index"), QStringLiteral("Sockelname"),
                                                   QStringLiteral("Bild"), QStringLiteral("code"), QStringLiteral("LGNr")}));
    const int codes[] = {0, 2, 4, 5, 12002, 21002, 31002, 3};
    // Here the codes do not simply follow the column number. Index i belongs to grid column i + 1,
    // since column 0 is the hit index; column 5, for example, has code 12002.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sockel.grdAusgabe->spaltenCode(i + 1), codes[i]);
    EXPECT_TRUE(sockel.tmrIdle->isActive());
    EXPECT_TRUE(dbase().memoUnterdrueckt);
    EXPECT_EQ(sockel.grdAusgabe->cell(1, 1), QStringLiteral("Compactron"));
    EXPECT_EQ(sockel.cboAusgabe->currentText(), QString());
    sockel.reject();
    // Closing has to undo both the timer and the engine-wide memo flag, or the flag would still be
    // set for whatever uses the engine next.
    EXPECT_FALSE(sockel.tmrIdle->isActive());
    EXPECT_FALSE(dbase().memoUnterdrueckt);

    TfrmValdrixDBRegeneriListe modi;
    modi.FormActivate();
    EXPECT_EQ(kopf(modi), QStringList({QStringLiteral("index"), QStringLiteral("Nr."), QStringLiteral("Regenerierverfahren")}));
    EXPECT_EQ(modi.grdAusgabe->cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(modi.grdAusgabe->cell(2, 2), QStringLiteral("intensiv"));
    // This list keeps its box.
    EXPECT_EQ(modi.cboAusgabe->currentText(), QStringLiteral("Regeneri alle.dba"));
    modi.FormClose();
}

// A table that does not open (here a header cut short): the engine's message is the only
// one; the list runs no query over it and closes.
TEST_F(ListenTest, TabelleDieNichtAufgehtGibtEineMeldungUndSchliesstDieListe)
{
    // The fixed part of a dBase header is 32 bytes, so 20 bytes cannot describe a table.
    ordner.schreiben(QStringLiteral("ZelArt.dbf"), ordner.lesen(QStringLiteral("ZelArt.dbf")).left(20));
    TfrmValdrixDBZelArtListe arten;
    prompter.protokoll.clear();
    bool aktiviert = false;
    QObject::connect(&arten, &TabellenListe::aktiviert, &arten, [&] { aktiviert = true; });
    arten.show();
    // The activation signal and the close may arrive as queued events, so the loop runs a few
    // times before the checks.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The signal is still sent when the table fails to open, so code waiting for it is not left
    // hanging.
    EXPECT_TRUE(aktiviert);
    EXPECT_FALSE(arten.isVisible());
    EXPECT_EQ(prompter.meldungen(), QStringList(QString::fromUtf8("Fehler: öffnen Datei ") + ordner.datei(QStringLiteral("ZelArt.dbf"))));
    EXPECT_FALSE(dbase().inst1.istOffen());
}

TEST_F(ListenTest, LoeschenNachJaUndDanachDasAbfrageformular)
{
    TfrmValdrixDBZelArtListe arten;
    arten.FormActivate();
    const QString name = arten.grdAusgabe->cell(1, 2);
    // Column 0 of a row gives the hit number, which the engine maps to the record number. It is
    // read before the deletion and only serves the failure output below.
    const int satz = dbase_trefferdatensatz(arten.grdAusgabe->cell(0, 2).toInt());
    // Row first, then column, the opposite of cell(): this selects row 2, the row whose name was
    // read above.
    arten.grdAusgabe->setCurrentCell(2, 1);
    // Abbrechen: nothing.
    prompter.antworten << Prompt::Antwort::Abbrechen;
    QTest::mouseClick(arten.btnLoeschen, Qt::LeftButton);
    EXPECT_EQ(prompter.protokoll.last().text, QStringLiteral("Datensatz wirklich löschen?"));
    EXPECT_EQ(prompter.protokoll.last().knoepfe, Prompt::Knoepfe::JaAbbrechen);
    EXPECT_EQ(arten.grdAusgabe->cell(1, 2), name);
    // Ja: the record is marked deleted, and the re-sort with the empty box opens the form.
    // Without a request pending the form waits for the operator, who closes it.
    int formular = 0;
    const auto vorher = dbase().abfrageFenster;
    // The same hook serves automatic query loads and searches. Those carry a file or a search
    // field and go on to the real form; a call with both empty is counted and answered with 0, so
    // no modal window blocks the test.
    dbase().abfrageFenster = [&] {
        if (!roehrenDb().abfrageLadenDatei.isEmpty() || !roehrenDb().abfrageSuchfeld.isEmpty())
            return vorher();
        ++formular;
        return 0;
    };
    prompter.antworten << Prompt::Antwort::Ja;
    QTest::mouseClick(arten.btnLoeschen, Qt::LeftButton);
    EXPECT_EQ(formular, 1);
    // The replacement refers to local variables, so it must be taken out before the test function
    // returns.
    dbase().abfrageFenster = vorher;
    arten.FormClose();
    // Read back from the file by dbfread, independently of the engine. A dBase deletion only marks
    // the record, so it is still there to be counted.
    EXPECT_EQ(geloeschte("ZelArt.dbf"), 1);
    for (const QJsonValue &v : lebend("ZelArt.dbf"))
        EXPECT_NE(v.toObject().value(QStringLiteral("NAME")).toString(), name) << satz;
}

TEST_F(ListenTest, SchnellsucheAufBildspalteUndHinweisDerTypliste)
{
    TfrmValdrixDBZelSockelListe sockel;
    sockel.show();
    // visualRect() gives viewport coordinates, which is why the mouse events go to the viewport.
    // Row 0 is the heading row and column 5 the one with code 12002.
    const QPoint p = sockel.grdAusgabe->visualRect(sockel.grdAusgabe->model()->index(0, 5)).center();
    QTest::mouseClick(sockel.grdAusgabe->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(sockel.grdAusgabe->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(prompter.meldungen(), QStringList(QString::fromUtf8("suchen in Feldern verknüpfter Datenbanken ist nicht möglich")));
    sockel.reject();

    TfrmValdrixDBZelArtListe arten;
    WortpaarSetzen(0, QStringLiteral("Triode"), QStringLiteral("triode (en)"));
    texte().sprachdatei = deutschSprachdatei();
    arten.FormActivate();
    int zeile = 0;
    // Zero means not found, which works because row 0 is the heading; the loop ends at the first
    // match.
    for (int r = 1; r < arten.grdAusgabe->rowCount() && !zeile; ++r)
        if (arten.grdAusgabe->cell(1, r) == QLatin1String("Triode"))
            zeile = r;
    ASSERT_GT(zeile, 0);
    EXPECT_EQ(arten.grdAusgabeGridHint(1, zeile), QString());
    // The hint is worked out on each call from the current language file, so the open list follows
    // the change at once.
    texte().sprachdatei = QStringLiteral("english.lng");
    EXPECT_EQ(arten.grdAusgabeGridHint(1, zeile), QStringLiteral("triode (en)"));
    EXPECT_EQ(arten.grdAusgabeGridHint(2, zeile), QString());
    // The tooltips stored in the cells are written when the page is filled, so it is filled again
    // after the language change.
    arten.seiteFuellen();
    EXPECT_EQ(arten.grdAusgabe->item(zeile, 1)->toolTip(), QStringLiteral("triode (en)"));
    arten.FormClose();
}

TEST_F(ListenTest, DruckMitBildernA4UndLetter)
{
    // The printed pages carry the date, which the script below looks for as 07.03.2026.
    Uhr::datumZeitFesthalten(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    // 13 sockets.
    QStringList mehr;
    // Six names, "Sockel 08" to "Sockel 13", join the 7 sample sockets. They are appended before
    // the list opens, so that its query finds them.
    for (int i = 8; i <= 13; ++i)
        mehr << QStringLiteral("Sockel %1").arg(i, 2, 10, QLatin1Char('0'));
    anhaengen(QStringLiteral("ZelSockel.dbf"), mehr);
    struct Fall {
        QPageSize::PageSizeId papier;
        // Each row adds up to the 13 records; the shorter Letter page takes 5 sockets where A4
        // takes 6.
        QList<int> proSeite;
    } faelle[] = {{QPageSize::A4, {6, 6, 1}}, {QPageSize::Letter, {5, 5, 3}}};
    TfrmValdrixDBZelSockelListe sockel;
    sockel.show();
    ASSERT_EQ(dbase().trefferanzahl, 13);
    for (const Fall &f : faelle) {
        Drucker &d = druckerKomponente();
        const QString pdf = ordner.datei("sockel.pdf");
        // Without this, the A4 file could pass for the Letter print if the second run wrote
        // nothing.
        QFile::remove(pdf);
        d.setzeZiel(Drucker::Ziel::PdfDatei, pdf);
        d.papier = QPageSize(f.papier);
        // One answer per run: each print asks for the printer set-up once.
        prompter.druckerOk << true;
        EXPECT_EQ(sockel.btnLangListeClick(), 1);
        EXPECT_FALSE(sockel.ProgressBar1->isVisible());
        // For each page the script gives page number, socket count, and whether page number, title
        // and date are all present. Sockets are counted by how their lines begin; the blank in
        // 'Sockel ' keeps the heading "Sockelname" out of the count.
        const QString text = python3(QStringLiteral(R"(
import subprocess, sys
seiten = []
n = int([z for z in subprocess.run(['pdfinfo', sys.argv[1]], capture_output=True, text=True).stdout.splitlines() if z.startswith('Pages:')][0].split()[1])
for s in range(1, n + 1):
    t = subprocess.run(['pdftotext', '-f', str(s), '-l', str(s), '-layout', sys.argv[1], '-'], capture_output=True, text=True).stdout
    anzahl = sum(1 for z in t.splitlines() if z.strip().startswith(('Noval', 'Octal', 'Rimlock', 'Miniatur', 'Sockel ', 'UX4', 'Compactron', 'Nixie')))
    seiten.append('%d:%d:%s' % (s, anzahl, 'Seite: %d' % s in t and 'Valdrix - Röhrensockel/Röhrenfassungen' in t and '07.03.2026' in t))
print(' '.join(seiten))
)"),
                                   {pdf});
        QStringList erwartet;
        // For A4 this builds "1:6:True 2:6:True 3:1:True".
        for (int s = 0; s < f.proSeite.size(); ++s)
            erwartet << QStringLiteral("%1:%2:True").arg(s + 1).arg(f.proSeite.at(s));
        EXPECT_EQ(text, erwartet.join(QLatin1Char(' '))) << int(f.papier);
    }
    // Cancelled set-up: nothing.
    prompter.druckerOk << false;
    // A cancelled set-up returns -1, a finished print 1.
    EXPECT_EQ(sockel.btnLangListeClick(), -1);
    sockel.reject();
    // The fixed time is shared by the whole process and must not carry over into later tests.
    Uhr::datumZeitFesthalten({});
}
