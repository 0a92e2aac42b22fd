// The stock list over the shipped list definition: the chooser and its "#ID" barcode,
// tabs and columns, the percentage colours, a new record with the page it lands on,
// marking every hit (not a record another operator holds, not one deleted meanwhile) and
// deleting with the record lock and the attachment folder.
#include "bestand_umgebung.h"

#include "tester/database/TfrmDbaseAbfrage.h"
#include "tester/database/TfrmTubestockHersteller.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/Tfrmtubestock_Maske.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <memory>

namespace {

// SetUp builds the four windows but opens no table, as the list does that when it is shown. The
// list runs modally, so each test queues its checks with beiAktivierung before calling exec(), and
// the queued code has to end the dialog itself, by reject() or by choosing a record, or exec()
// would not return.
class BestandListeTest : public BestandTest {
protected:
    void SetUp() override
    {
        BestandTest::SetUp();
        ASSERT_TRUE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
        abfrage = std::make_unique<TfrmDbaseAbfrage>();
        hersteller = std::make_unique<TfrmTubestockHersteller>();
        maske = std::make_unique<Tfrmtubestock_Maske>();
        liste = std::make_unique<TfrmTubestock_Liste>();
    }
    void TearDown() override
    {
        // Windows go in the reverse of the order they were made, and the table is closed only once
        // no window is left that could still read it.
        liste.reset();
        maske.reset();
        hersteller.reset();
        abfrage.reset();
        dbase_close();
        BestandTest::TearDown();
    }
    // Appends "ZZnn" records until the table holds that many records.
    void aufAnzahl(int anzahl)
    {
        ASSERT_EQ(dbase_open(ordner.datei("tubestock.dbf")), 1);
        QStringList namen;
        // Counting starts at the present record count, so the number in a name is also the
        // record's position: from the 12 shipped records, aufAnzahl(80) adds ZZ012 to ZZ079. The
        // zero padding makes text order agree with number order.
        for (int i = int(dbase().inst1.anzahl); i < anzahl; ++i)
            namen << QStringLiteral("ZZ%1").arg(i, 3, 10, QLatin1Char('0'));
        anhaengen(namen);
        // Closed again so that the list under test opens the table itself.
        dbase_close();
    }
    // The argument order is column, then row, the reverse of setCurrentCell() used further down.
    QString zelle(int spalte, int zeile) const { return liste->grdAusgabe->cell(spalte, zeile); }
    // The page row that shows the record with this ID (column 1), 0 when none does.
    int zeileVonId(int id) const
    {
        // Row 0 holds the captions, which is why 0 can stand for "not found". Only the rows now in
        // the grid are searched, so a record scrolled off the page gives 0 as well.
        for (int r = 1; r < liste->grdAusgabe->rowCount(); ++r)
            if (zelle(1, r).trimmed() == QString::number(id))
                return r;
        return 0;
    }
    std::unique_ptr<TfrmDbaseAbfrage> abfrage;
    std::unique_ptr<TfrmTubestockHersteller> hersteller;
    std::unique_ptr<Tfrmtubestock_Maske> maske;
    std::unique_ptr<TfrmTubestock_Liste> liste;
};

} // namespace

TEST_F(BestandListeTest, WaehlerSchliesstMitDemGescanntenSatz)
{
    roehrenDb().tubestock.bestandsmodus = 3;
    liste->TesterModusSetzen();
    // No record has this number, so the 5 expected at the end can only come from the scan.
    roehrenDb().aktuellerDatensatz = -7;
    beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
        EXPECT_EQ(liste->windowTitle(), QString::fromUtf8("Valdrix - Röhrenbestand"));
        EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("2"));
        EXPECT_FALSE(liste->btnNeuerDatensatz->isVisible());
        EXPECT_FALSE(liste->btnZusammenstellung->isVisible());
        EXPECT_FALSE(liste->btnDrucken->isEnabled());
        EXPECT_EQ(dbase().trefferanzahl, 12);
        // There is no reject() here: the Return after "#5" has to close the list with Accepted,
        // which exec() hands back below.
        QTest::keyClicks(liste->memBarcodereader, QStringLiteral("#5"));
        QTest::keyClick(liste->memBarcodereader, Qt::Key_Return);
    });
    EXPECT_EQ(liste->exec(), QDialog::Accepted);
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, 5);
    EXPECT_EQ(roehrenDb().offeneListe, QStringLiteral("0"));
    // In this form the list only hands back the record number and does not go on to the editor.
    EXPECT_FALSE(maske->isVisible());
}

TEST_F(BestandListeTest, ReiterSpaltenUndProzentfarben)
{
    beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
        EXPECT_EQ(liste->PageControl1->tabText(0), QStringLiteral("Bestand"));
        EXPECT_TRUE(liste->PageControl1->isTabVisible(2));
        EXPECT_FALSE(liste->PageControl1->isTabVisible(3));
        EXPECT_EQ(liste->grdAusgabe->colCount(), 21);
        EXPECT_EQ(zelle(2, 0), QString::fromUtf8("Röhre"));
        EXPECT_EQ(liste->grdAusgabe->spaltenCode(6), 5);
        const QColor rot(255, 85, 81), gruen(164, 254, 73), gelb(Qt::yellow), weiss(Qt::white);
        // ID 8: 12 % red; ID 4: 55 % yellow; ID 0: 95 % green, its system 2 (0) white.
        EXPECT_EQ(liste->grdAusgabe->cellColor(6, zeileVonId(8)), rot);
        EXPECT_EQ(liste->grdAusgabe->cellColor(6, zeileVonId(4)), gelb);
        EXPECT_EQ(liste->grdAusgabe->cellColor(6, zeileVonId(0)), gruen);
        EXPECT_EQ(liste->grdAusgabe->cellColor(8, zeileVonId(0)), weiss);
        // The tube name shares its row with a green percentage, yet stays white: colour belongs to
        // the single percentage cell, not to the row.
        EXPECT_EQ(liste->grdAusgabe->cellColor(2, zeileVonId(0)), weiss);
        liste->chkFarbe->setChecked(false);
        // The cell is read straight after the box is cleared, so the change must reach the rows
        // already shown without a new query.
        EXPECT_EQ(liste->grdAusgabe->cellColor(6, zeileVonId(8)), weiss);
        // Another tab, its own columns.
        liste->PageControl1->setCurrentIndex(1);
        EXPECT_EQ(liste->grdAusgabe->colCount(), 6);
        EXPECT_EQ(zelle(3, 0), QStringLiteral("Lagerort"));
        liste->reject();
    });
    liste->exec();
}

TEST_F(BestandListeTest, BeschaedigteListendefinitionEineMeldungUndDieStandardliste)
{
    // The first use in this run: no definition read before.
    roehrenDb().tubestock.definition = ListenDefinition();
    // SetUp has already loaded the intact file, so the stored definition is emptied first;
    // otherwise the list could simply go on using it.
    const QByteArray gut = ordner.lesen(QStringLiteral("tubestock.dbm"));
    ordner.schreiben(QStringLiteral("tubestock.dbm"), gut.left(gut.size() / 2));
    prompter.protokoll.clear();
    // Loading reports failure but still leaves a usable definition behind, which is what the list
    // below is opened with.
    EXPECT_FALSE(DatenbankDbmLaden(QStringLiteral("tubestock.dbm")));
    // Shows that the queued checks ran at all; without it, a list that never became active would
    // skip them unnoticed.
    bool offen = false;
    beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
        offen = true;
        // The list as shipped: its table, tabs and columns.
        EXPECT_EQ(liste->windowTitle(), QString::fromUtf8("Valdrix - Röhrenbestand"));
        EXPECT_EQ(dbase().trefferanzahl, 12);
        EXPECT_EQ(liste->PageControl1->tabText(0), QStringLiteral("Bestand"));
        EXPECT_EQ(liste->grdAusgabe->colCount(), 21);
        EXPECT_FALSE(zelle(2, 1).isEmpty());
        liste->reject();
    });
    // Without a definition the list would wait in its query form for the operator.
    ASSERT_EQ(roehrenDb().tubestock.definition.tabellenname, QStringLiteral("tubestock.dbf"));
    liste->exec();
    EXPECT_TRUE(offen);
    // One message, with the file and what is wrong in it.
    ASSERT_EQ(prompter.meldungen().size(), 1) << prompter.meldungen().join('\n').toStdString();
    const QString m = prompter.meldungen().first();
    EXPECT_TRUE(m.contains(QDir::toNativeSeparators(QFileInfo(ordner.datei("tubestock.dbm")).absoluteFilePath()))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("ist beschädigt: die Datei endet"))) << m.toStdString();
}

TEST_F(BestandListeTest, NeuerSatzWirdAufSeinerSeiteGewaehlt)
{
    aufAnzahl(80);
    // The table is shared by both rounds: the second one starts with 81 records, as the first has
    // added its own.
    const struct {
        const char *name;
        bool aufDerSeite;
    } faelle[] = {{"6L6GD", false}, {"ZZ050A", true}};
    for (const auto &f : faelle) {
        beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
            liste->scrAusgabe->setValue(40);
            ASSERT_EQ(dbase().ersterTreffer, 40);
            // Queued before the click, because the click opens the editor modally and comes back
            // only after the save has closed it.
            beiAktivierung(maske.get(), [&] {
                maske->edttubestock_Designatio->setText(QLatin1String(f.name));
                QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            });
            QTest::mouseClick(liste->btnNeuerDatensatz, Qt::LeftButton);
            const int neu = roehrenDb().aktuellerDatensatz;
            // Hits have their own order, so the new record's place is found by searching for its
            // record number; -1 would mean the query does not show it.
            int v = -1;
            for (int i = 0; i < dbase().trefferanzahl; ++i)
                if (dbase_trefferdatensatz(i) == neu)
                    v = i;
            ASSERT_GE(v, 0);
            const int zeile = liste->ausgewaehlteZeile();
            EXPECT_EQ(zelle(0, zeile), QString::number(v)) << f.name;
            EXPECT_EQ(zelle(2, zeile).trimmed(), QLatin1String(f.name));
            if (f.aufDerSeite) {
                EXPECT_EQ(dbase().ersterTreffer, 40);
                // Hits count from 0 and page rows from 1: with the page starting at hit 40, hit 52
                // would stand in row 52 - 40 + 1 = 13.
                EXPECT_EQ(zeile, v - 40 + 1);
            } else {
                // A record outside the visible page moves the page so that it becomes the first
                // row.
                EXPECT_EQ(dbase().ersterTreffer, v);
                EXPECT_EQ(zeile, 1);
            }
            liste->reject();
        });
        liste->exec();
    }
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
}

TEST_F(BestandListeTest, AlleMarkierenUebergehtGesperrteUndGeloeschteSaetze)
{
    aufAnzahl(250);
    roehrenDb().sperrBediener = QStringLiteral("Ich");
    beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
        ASSERT_EQ(dbase().trefferanzahl, 250);
        // Another workstation holds record 40 and has deleted record 41 since the query ran.
        fremdSperren(roehrenDb().sperrPfad, 40);
        // A second instance plays the other workstation, so the list's own open table and its 250
        // hits stay as they were, record 41 among them.
        DbaseInstanz andere(2);
        ASSERT_EQ(andere.open(ordner.datei("tubestock.dbf")), 1);
        ASSERT_EQ(andere.loeschen(41), 1);
        andere.close();
        prompter.protokoll.clear();
        QTest::mouseClick(liste->btnMarkieren, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen().size(), 1);
        // Two records are passed over but the message starts with 1, so the deleted one is not
        // counted in it.
        EXPECT_TRUE(prompter.meldungen().value(0).startsWith(QStringLiteral("1 ")));
        liste->reject();
    });
    liste->exec();
    const QJsonArray t = roh(); // live records only
    // 250 less the deleted record leaves 249; of these 248 carry the mark "T" in field 14, and the
    // only one without it must be record 40.
    ASSERT_EQ(t.size(), 249);
    int markiert = 0;
    for (const QJsonValue &s : t) {
        const QJsonArray a = s.toArray();
        if (a.at(14).toString() == QLatin1String("T"))
            ++markiert;
        else
            EXPECT_EQ(a.at(0).toString(), QStringLiteral("40"));
    }
    EXPECT_EQ(markiert, 248);
    // Record 41 stays deleted.
    ASSERT_EQ(dbase_open(ordner.datei("tubestock.dbf")), 1);
    // Marking writes to each record, and such a write must not bring a deleted one back.
    EXPECT_NE(dbase_read(41), 1);
    dbase_close();
}

TEST_F(BestandListeTest, LoeschenNimmtDieSperreUndDenAnlagenordner)
{
    ordner.schreiben(QStringLiteral("tubestock_docs/5/foto.jpg"), "x");
    roehrenDb().sperrBediener = QStringLiteral("Ich");
    beiAktivierung(static_cast<TabellenListe *>(liste.get()), [&] {
        const int z = zeileVonId(5);
        // Row 0 would be the caption row, so the test stops here rather than click delete with no
        // record chosen.
        ASSERT_GT(z, 0);
        // Held by another operator: nothing is deleted.
        fremdSperren(roehrenDb().sperrPfad, 5);
        liste->grdAusgabe->setCurrentCell(z, 1);
        prompter.antworten = {Prompt::Antwort::Ja};
        QTest::mouseClick(liste->btnLoeschen, Qt::LeftButton);
        EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("'Andere'")));
        EXPECT_EQ(dbase().trefferanzahl, 12);
        EXPECT_TRUE(QFile::exists(ordner.datei("tubestock_docs/5/foto.jpg")));
        // Without it the record goes with its folder.
        QFile::remove(SperrdateiName(roehrenDb().sperrPfad, 5));
        liste->grdAusgabe->setCurrentCell(zeileVonId(5), 1);
        // The answers are set anew, not appended, so one left over from the refused attempt cannot
        // serve this one.
        prompter.antworten = {Prompt::Antwort::Ja};
        QTest::mouseClick(liste->btnLoeschen, Qt::LeftButton);
        EXPECT_EQ(dbase().trefferanzahl, 11);
        // This also shows that later records keep their IDs: had record 6 moved up to 5, a row
        // would be found.
        EXPECT_EQ(zeileVonId(5), 0);
        liste->reject();
    });
    liste->exec();
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("tubestock_docs/5")));
    // The other operator's lock was removed by hand above, so this checks that deleting leaves no
    // lock of its own behind.
    EXPECT_FALSE(QFile::exists(SperrdateiName(roehrenDb().sperrPfad, 5)));
}
