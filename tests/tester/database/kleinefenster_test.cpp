// The manufacturer list, the overwrite prompt, the stock ID search and the attachment
// window's add action.
#include "umgebung.h"

#include "platform/gridwidget.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmIDSucheInTubestock.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"
#include "tester/database/dokumente.h"
#include "tester/database/hersteller.h"
#include "tester/database/roehrendbzustand.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace {

// A close request as the window system sends it (the title bar's close box).
void schliessfeld(QWidget *fenster)
{
    QCloseEvent e;
    QCoreApplication::sendEvent(fenster->windowHandle(), &e);
}

// Types into the current cell as the keyboard does: the first key opens the cell's editor,
// the others go to it, Return ends the input.
void tippen(QTableWidget *grid, const QString &text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
    QTest::keyClicks(grid, text.left(1));
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate takes the input over from its queue
}

QStringList spalte(const StringGrid &g, int c)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r)
        l << g.cell(c, r);
    return l;
}

class Hersteller : public Datenbank7Test {
protected:
    void SetUp() override
    {
        Datenbank7Test::SetUp();
        QFile::copy(quelle(QStringLiteral("data/programm/Manufacturer.csv")), ordner.datei("Manufacturer.csv"));
        fenster = std::make_unique<TfrmTubestockHersteller>();
        HerstellerListeLaden(ordner.pfad());
    }
    void TearDown() override
    {
        fenster.reset();
        Datenbank7Test::TearDown();
    }
    std::unique_ptr<TfrmTubestockHersteller> fenster;
};

} // namespace

TEST_F(Hersteller, StartLaedtDieListeUndDasFensterSortiertSuchtUndAntwortet)
{
    GridWidget *g = fenster->grdHersteller;
    EXPECT_EQ(roehrenDb().herstellerGrid, g);
    ASSERT_EQ(g->rowCount(), 8);
    EXPECT_EQ(g->colCount(), 3);
    EXPECT_EQ(spalte(*g, 0), (QStringList{"MUL", "PH", "RCA", "SIE", "TFK", "TES", "TUN", "VAL"}));
    EXPECT_EQ(g->cell(1, 4), QStringLiteral("Telefunken"));
    EXPECT_EQ(g->columnWidth(0), 64);
    EXPECT_EQ(g->columnWidth(1), 400);
    EXPECT_TRUE(g->isColumnHidden(2));

    // Shown: sorted by name, the search finds by the beginning of the name in any case; a
    // double click answers the row.
    int antwort = -1;
    beiAktivierung(fenster.get(), [&] {
        EXPECT_EQ(fenster->tag, kHerstellerKeinerGewaehlt);
        EXPECT_TRUE(fenster->rbnSortCol1->isChecked());
        EXPECT_EQ(g->cell(2, 0), QStringLiteral("mullard"));
        fenster->edtSuche->setText(QStringLiteral("te"));
        EXPECT_EQ(g->currentRow(), 4);
        fenster->edtSuche->setText(QStringLiteral("TES"));
        EXPECT_EQ(g->currentRow(), 5);
        fenster->edtSuche->setText(QStringLiteral("m"));
        EXPECT_EQ(g->currentRow(), 0); // the first row counts too
        const int vorher = g->currentRow();
        fenster->edtSuche->clear();
        EXPECT_EQ(g->currentRow(), vorher); // an empty text selects nothing
        // Sort by code, then the search looks at the codes.
        QTest::mouseClick(fenster->rbnSortCol0, Qt::LeftButton);
        EXPECT_EQ(spalte(*g, 0), (QStringList{"MUL", "PH", "RCA", "SIE", "TES", "TFK", "TUN", "VAL"}));
        fenster->edtSuche->setText(QStringLiteral("tf"));
        EXPECT_EQ(g->currentRow(), 5);
        doppelklick(g, 5);
    });
    antwort = roehrenDb().herstellerFenster();
    EXPECT_EQ(antwort, 5);
    EXPECT_EQ(g->cell(0, antwort), QStringLiteral("TFK"));
    // Closed by the close box: no row.
    beiAktivierung(fenster.get(), [&] { schliessfeld(fenster.get()); });
    EXPECT_EQ(roehrenDb().herstellerFenster(), kHerstellerKeinerGewaehlt);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Hersteller, NeueLeereZeileVerschwindetBeimSpeichernUndDieDateiBleibtGleich)
{
    // Saved once (sort keys filled), the file is in its saved form.
    fenster->show();
    QTest::mouseClick(fenster->btnSpeichern, Qt::LeftButton);
    const QByteArray gespeichert = ordner.lesen("Manufacturer.csv");
    EXPECT_TRUE(gespeichert.startsWith("MUL,Mullard,mullard\r\nPH,Philips,philips\r\n")) << gespeichert.toStdString();
    QTest::mouseClick(fenster->btnNeueZeile, Qt::LeftButton);
    EXPECT_EQ(fenster->grdHersteller->rowCount(), 9);
    EXPECT_EQ(fenster->grdHersteller->currentRow(), 8);
    EXPECT_EQ(fenster->grdHersteller->currentColumn(), 0);
    QTest::mouseClick(fenster->btnSpeichern, Qt::LeftButton);
    EXPECT_EQ(fenster->grdHersteller->rowCount(), 8);
    EXPECT_EQ(ordner.lesen("Manufacturer.csv"), gespeichert);

    // A new row filled in by typing is sorted in and saved; a name with a comma is quoted.
    QTest::mouseClick(fenster->btnNeueZeile, Qt::LeftButton);
    tippen(fenster->grdHersteller, QStringLiteral("BRI"));
    fenster->grdHersteller->setCurrentCell(8, 1);
    tippen(fenster->grdHersteller, QStringLiteral("Brimar, UK"));
    QTest::mouseClick(fenster->btnSpeichern, Qt::LeftButton);
    EXPECT_TRUE(ordner.lesen("Manufacturer.csv").startsWith("BRI,\"Brimar, UK\",\"brimar, uk\"\r\nMUL,"))
        << ordner.lesen("Manufacturer.csv").toStdString();
    fenster->hide();
    EXPECT_TRUE(prompter.meldungen().isEmpty());

    // Rows that all lack a code: the removal stops at the first row.
    MemoryGrid leer(3, 3, 0, 0);
    ASSERT_TRUE(HerstellerSpeichern(leer, false, ordner.datei("leer.csv")));
    EXPECT_EQ(ordner.lesen("leer.csv"), QByteArray(",,\r\n"));
    // A folder that cannot be written: reported, the old file stays.
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        EXPECT_FALSE(HerstellerSpeichern(*fenster->grdHersteller, false, ordner.datei("Manufacturer.csv")));
    }
    EXPECT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(ordner.lesen("Manufacturer.csv").startsWith("BRI,"));
}

TEST_F(Hersteller, BeschaedigteDateiUebergehtZeilenMitMeldung)
{
    QByteArray b = "PH,Philips,\r\n" + QByteArray(70000, 'x') + "\r\nTFK,Telefunken,\r\n\"offen,x\r\n";
    ordner.schreiben("Manufacturer.csv", b);
    HerstellerListeLaden(ordner.pfad());
    EXPECT_EQ(spalte(*fenster->grdHersteller, 0), (QStringList{"PH", "TFK"}));
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8("Zeile 2: länger als 65536 Bytes")));
    EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8("Zeile 4: Anführungszeichen nicht geschlossen")));
    // Too many rows: bounded.
    QByteArray viele;
    for (int i = 0; i < kHerstellerZeilenGrenze + 10; ++i)
        viele += "C" + QByteArray::number(i) + ",N\r\n";
    ordner.schreiben("Manufacturer.csv", viele);
    HerstellerListeLaden(ordner.pfad());
    EXPECT_EQ(fenster->grdHersteller->rowCount(), kHerstellerZeilenGrenze);
    // A missing file leaves the list as it is, without a message.
    QFile::remove(ordner.datei("Manufacturer.csv"));
    prompter.protokoll.clear();
    HerstellerListeLaden(ordner.pfad());
    EXPECT_EQ(fenster->grdHersteller->rowCount(), kHerstellerZeilenGrenze);
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Datenbank7Test, UeberschreibenFrageAntwortetJeKnopfUndSchliessfeldHeisstNichtSpeichern)
{
    TfrmValdrix_FrageUeberschreiben f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Datensatz existiert bereits - Überschreiben?"));
    const std::pair<QPushButton *, int> knoepfe[] = {{f.btnUeberschreiben, 0}, {f.btnNaechsteFreieID, 1},
                                                     {f.btnNichtSpeichern, 2}, {f.btnStapelverarbeitungAbbrechen, 3}};
    for (const auto &[knopf, antwort] : knoepfe) {
        roehrenDb().ueberschreibenAntwort = 0;
        beiAktivierung(&f, [&, knopf = knopf] {
            EXPECT_EQ(roehrenDb().ueberschreibenAntwort, 2);
            QTest::mouseClick(knopf, Qt::LeftButton);
        });
        f.exec();
        EXPECT_EQ(roehrenDb().ueberschreibenAntwort, antwort) << knopf->text().toStdString();
    }
    for (const bool escape : {false, true}) {
        roehrenDb().ueberschreibenAntwort = 0;
        beiAktivierung(&f, [&] {
            if (escape)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                schliessfeld(&f);
        });
        f.exec();
        EXPECT_EQ(roehrenDb().ueberschreibenAntwort, 2);
    }
}

TEST_F(Datenbank7Test, IdSucheLiestScannerUndTastatur)
{
    struct Fall {
        const char *eingabe;
        int taste; // Qt key ending the input
        int id;
    };
    const Fall faelle[] = {
        {"#123", Qt::Key_Return, 123}, {"45", Qt::Key_Enter, 45},  {"", Qt::Key_Return, -1},
        {"#", Qt::Key_Return, -1},     {"abc", Qt::Key_Return, -1}, {"0", Qt::Key_Return, 0},
        {"#0", Qt::Key_Return, 0},     {"x#77y", Qt::Key_J, 77},    {"12", Qt::Key_Escape, -1},
    };
    TfrmIDSucheInTubestock f;
    for (const Fall &fall : faelle) {
        roehrenDb().tubestockId = 999;
        beiAktivierung(&f, [&] {
            EXPECT_EQ(roehrenDb().tubestockId, -1);
            QTest::keyClicks(f.memBarcodereader, QString::fromLatin1(fall.eingabe));
            if (fall.taste == Qt::Key_J) {
                // A line feed (Ctrl+J, or a scanner that ends its code with one).
                QKeyEvent lf(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
                QCoreApplication::sendEvent(f.memBarcodereader, &lf);
            } else
                QTest::keyClick(f.memBarcodereader, static_cast<Qt::Key>(fall.taste));
        });
        f.exec();
        EXPECT_EQ(roehrenDb().tubestockId, fall.id) << fall.eingabe;
        EXPECT_TRUE(f.memBarcodereader->toPlainText().isEmpty() || fall.taste == Qt::Key_Escape);
        f.memBarcodereader->clear();
    }
    EXPECT_EQ(TubestockIdAusZeile(QStringLiteral("#12\n99")), 12);
    EXPECT_EQ(TubestockIdAusZeile(QStringLiteral(" 7 8")), 7);
}

TEST_F(Datenbank7Test, DokumenteFuegtDieGewaehlteDateiHinzu)
{
    TfrmDokumente dok;
    ordner.schreiben("quelle/blatt.pdf", "%PDF");
    roehrenDb().dateianlagenpfad = RoehrenDateianlagenpfad(ordner.pfad(), QStringLiteral("ECC83/6922"));
    EXPECT_EQ(roehrenDb().dateianlagenpfad, ordner.datei("Dokumente/ECC83_6922"));
    prompter.texte << QString() << ordner.datei("quelle/blatt.pdf");
    EXPECT_FALSE(TfrmDokumente::actDokHinzufuegenExecute());
    EXPECT_TRUE(QFileInfo(ordner.datei("Dokumente/ECC83_6922")).isDir()); // made before the dialog
    EXPECT_TRUE(TfrmDokumente::actDokHinzufuegenExecute());
    EXPECT_EQ(ordner.lesen("Dokumente/ECC83_6922/blatt.pdf"), QByteArray("%PDF"));
    EXPECT_EQ(prompter.protokoll.value(0).art, QStringLiteral("oeffnen"));
    // The folder of every designation lies inside "Dokumente".
    EXPECT_EQ(RoehrenDateianlagenpfad(ordner.pfad(), QString()), ordner.datei("Dokumente"));
    EXPECT_EQ(RoehrenDateianlagenpfad(ordner.pfad(), QStringLiteral("..")), ordner.datei("Dokumente/__"));
    EXPECT_EQ(RoehrenDateianlagenpfad(ordner.pfad(), QStringLiteral("../x")), ordner.datei("Dokumente/.._x"));
    EXPECT_TRUE(DokumentenordnerVorhanden(ordner.datei("Dokumente")));
    EXPECT_FALSE(DokumentenordnerVorhanden(ordner.datei("Dokumente/fehlt")));
}
