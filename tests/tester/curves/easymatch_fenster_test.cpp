// Easy-match in the evaluation window with the program around it (EF80 loaded): adding
// measurements and the reference check, drawing and removing table curves by mouse,
// Auto-Match through its button, the table file through its buttons and at a failing
// disk, the loading of many files, the barcode input, and the curve-run guard.
#include "tests/tester/curves/auswertefenster.h"

#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/easymatch.h"
#include "tester/curves/kurvensatz.h"
#include "common/dbase.h"
#include "tester/database/TfrmTubestock_Liste.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

namespace {

class EasyMatchFenster : public AuswerteFensterTest {
protected:
    void SetUp() override
    {
        AuswerteFensterTest::SetUp();
        uhr = std::make_unique<TestHilfen::SchnelleUhr>(1000.0);
        // The curve set as the start-up leaves it: every current empty.
        h->KennliniendatenLoeschenExecute();
        a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabEasyMatch")));
        QCoreApplication::processEvents();
    }
    GridWidget &tabelle() const { return *a->grdTabelleKennlinien; }
    QString memo() const { return a->memMeldung->toPlainText(); }
    // A measurement in the curve set: G1 curve 1 of system 1, currents scaled by faktor
    // (points 0-3 empty), and its ID.
    void messung(const QString &id, double faktor)
    {
        Kurvensatz &k = kurvensatz();
        for (int i = 0; i <= 40; ++i) {
            k.uWert(Kurven::kG1, 1, 1, i) = -20.0 + 0.5 * i;
            k.iaWert(Kurven::kG1, 1, 1, i) = i < 4 ? -99.0 : faktor * (i - 3);
        }
        h->edtID->setText(id);
    }
    void hinzufuegen(const QString &id, double faktor)
    {
        messung(id, faktor);
        a->btnMessdatenNachTabelle->click();
    }
    // The measurement now in the main window as a file of the measured-data folder.
    QString speichern(const QString &name)
    {
        const QString pfad = bibliothek().messdatenOrdner + name;
        const Messdaten m = MessdatenErfassen(h->pruefUmgebung());
        EXPECT_TRUE(TagDateiSchreiben(pfad, [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
        return pfad;
    }
    void zelleKlicken(int zeile, int spalte, Qt::MouseButton taste = Qt::LeftButton)
    {
        const QRect r = tabelle().visualRect(tabelle().model()->index(zeile, spalte));
        ASSERT_TRUE(r.isValid()) << zeile << "/" << spalte;
        QTest::mouseClick(tabelle().viewport(), taste, {}, r.center());
    }
};

} // namespace

TEST_F(EasyMatchFenster, ErsteMessungWirdReferenzAndereMessgrundlagenWerdenAbgelehnt)
{
    EXPECT_EQ(tabelle().rowCount(), 3);
    EXPECT_EQ(tabelle().columnCount(), 131);
    EXPECT_EQ(tabelle().columnWidth(60), 40);
    EXPECT_EQ(tabelle().cell(4, 1), QStringLiteral("Ug1/UA/UG2"));
    EXPECT_EQ(tabelle().cell(8, 0), QStringLiteral("0"));
    EXPECT_EQ(tabelle().cell(130, 0), QStringLiteral("40"));

    hinzufuegen(QStringLiteral("100"), 0.2);
    ASSERT_EQ(tabelle().rowCount(), 4);
    EXPECT_EQ(tabelle().cell(0, 2), QStringLiteral("<-"));
    EXPECT_EQ(tabelle().cell(3, 2), QStringLiteral("1"));
    EXPECT_EQ(tabelle().cell(4, 2), QStringLiteral("EF80 #100"));
    // A tube of one system: systems 2 and 3 are marked and hold the curve set's values.
    EXPECT_EQ(tabelle().cell(4, 1), QStringLiteral("Ug1 | - | -"));
    EXPECT_EQ(tabelle().cell(49, 2), QStringLiteral("-99"));
    EXPECT_EQ(tabelle().cell(130, 2), QStringLiteral("-99"));
    EXPECT_EQ(tabelle().cell(8, 2), QStringLiteral("-99"));
    EXPECT_DOUBLE_EQ(TextNachDouble(tabelle().cell(48, 2)), 0.2 * 37);
    EXPECT_EQ(TextNachDouble(tabelle().cell(48, 1)), 0.0);
    EXPECT_EQ(TextNachDouble(tabelle().cell(8, 1)), -20.0);
    EXPECT_EQ(memo(), QStringLiteral("EF80 #100"));
    // The reference: the 14 G1-curve parameter rows of the tube data.
    for (int z = 0; z < 14; ++z)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a->grdMessdaten->cell(c, 1 + z), h->grdRoehrenDaten->cell(c, 37 + z));
    EXPECT_EQ(a->grdMessdaten->cell(1, 1), QStringLiteral("UG1/IA"));
    EXPECT_FALSE(a->rbnMatchKennlinien->isEnabled());
    EXPECT_FALSE(a->rbnUg2UaKennlinie->isEnabled());

    // Another anode voltage in one parameter row: refused with the file's name.
    pruefung().messdaten.geladen = bibliothek().messdatenOrdner + QStringLiteral("EF80_#101.rmd");
    h->grdRoehrenDaten->setCell(1, 38, QStringLiteral("199"));
    hinzufuegen(QStringLiteral("101"), 0.3);
    EXPECT_EQ(tabelle().rowCount(), 4);
    EXPECT_EQ(a->easyMatchPasst, 0);
    EXPECT_TRUE(memo().endsWith(QStringLiteral("EF80_#101.rmd - Fehler: Andere Messgrundlagen"))) << qPrintable(memo());

    // The same parameters again: the second row.
    h->grdRoehrenDaten->setCell(1, 38, a->grdMessdaten->cell(1, 2));
    hinzufuegen(QStringLiteral("102"), 0.3);
    ASSERT_EQ(tabelle().rowCount(), 5);
    EXPECT_EQ(tabelle().cell(3, 3), QStringLiteral("2"));
    EXPECT_EQ(tabelle().cell(4, 3), QStringLiteral("EF80 #102"));

    // "löschen Tabelle": the empty table, the reference and memo cleared, the modes free.
    a->btnLoeschenTabelleKennlinien->click();
    EXPECT_EQ(tabelle().rowCount(), 3);
    EXPECT_EQ(tabelle().cell(4, 1), QStringLiteral("Ug1/UA/UG2"));
    EXPECT_EQ(tabelle().cell(3, 2), QString());
    EXPECT_EQ(a->grdMessdaten->cell(1, 1), QString());
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_TRUE(a->rbnUg2UaKennlinie->isEnabled());

    // Output curves: the labels follow the curve choice of row 51.
    a->rbnUg2UaKennlinie->click();
    hinzufuegen(QStringLiteral("103"), 0.3);
    EXPECT_EQ(tabelle().cell(4, 1), h->grdRoehrenDaten->cell(1, 51) == QLatin1String("UA/IA") ? QStringLiteral("Ua | - | -")
                                                                                             : QStringLiteral("UG2 | - | -"));
    EXPECT_EQ(a->grdMessdaten->cell(1, 1), h->grdRoehrenDaten->cell(1, 51));
}

TEST_F(EasyMatchFenster, KlickZeichnetTabellenkurvenRechtsklickNimmtDieLetzteWeg)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    hinzufuegen(QStringLiteral("101"), 0.3);
    auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    ASSERT_TRUE(picker);
    picker->UpDownLinienbreite->setValue(2);
    EXPECT_EQ(a->modell.easyMatchZaehler, 1);

    zelleKlicken(3, 0);
    const AuswerteSerie &s1 = *a->modell.serie(1);
    EXPECT_EQ(s1.titel, QStringLiteral("2/EF80 #101/1"));
    EXPECT_TRUE(s1.inLegende);
    EXPECT_EQ(s1.breite, 2);
    ASSERT_EQ(s1.punkte.size(), 37);
    EXPECT_EQ(s1.punkte.first(), QPointF(-18.0, 0.3));
    EXPECT_EQ(a->modell.serie1Kopie[0], QPointF(-20.0, -99.0));
    EXPECT_EQ(a->modell.easyMatchZaehler, 2);
    EXPECT_EQ(kurvensatz().serieIa, a->kurvenSerie(1));
    // Auto scale stays on; the current axis reaches the largest current drawn.
    EXPECT_TRUE(a->chkAutoscale->isChecked());

    // The voltage row, the empty last row and the columns past 2 draw nothing.
    zelleKlicken(1, 0);
    zelleKlicken(4, 0);
    zelleKlicken(2, 5);
    EXPECT_EQ(a->modell.easyMatchZaehler, 2);

    // The system 2 cell of a one-system tube: a titled series without points.
    zelleKlicken(2, 1);
    EXPECT_EQ(a->modell.serie(2)->titel, QStringLiteral("1/EF80 #100/2"));
    EXPECT_TRUE(a->modell.serie(2)->punkte.isEmpty());
    EXPECT_EQ(a->modell.easyMatchZaehler, 3);

    zelleKlicken(2, 0, Qt::RightButton);
    EXPECT_EQ(a->modell.easyMatchZaehler, 2);
    EXPECT_EQ(a->modell.serie(2)->titel, QStringLiteral(" "));
    EXPECT_FALSE(a->modell.serie(2)->inLegende);
    EXPECT_EQ(a->modell.serie(1)->punkte.size(), 37);

    // Twenty curves, then series 1 again; at 1 a right click empties series 20.
    for (int n = 0; n < 19; ++n)
        zelleKlicken(2, 0);
    EXPECT_EQ(a->modell.easyMatchZaehler, 1);
    EXPECT_EQ(a->modell.serie(20)->titel, QStringLiteral("1/EF80 #100/1"));
    zelleKlicken(2, 0, Qt::RightButton);
    EXPECT_EQ(a->modell.easyMatchZaehler, 20);
    EXPECT_TRUE(a->modell.serie(20)->punkte.isEmpty());
    EXPECT_EQ(a->modell.serie(1)->titel, QStringLiteral("2/EF80 #101/1"));
}

TEST_F(EasyMatchFenster, AutoMatchSortiertNurDieMessungenUndDieNaechsteZeileUeberschreibtKeine)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    hinzufuegen(QStringLiteral("101"), 0.3);
    // The third measurement's end point (point 37 of the reference's range) is empty.
    messung(QStringLiteral("102"), 0.4);
    kurvensatz().iaWert(Kurven::kG1, 1, 1, 37) = -99.0;
    a->btnMessdatenNachTabelle->click();
    ASSERT_EQ(tabelle().rowCount(), 6);
    a->PageControl1->setCurrentIndex(0);

    a->btnAutoMatch->click();
    EXPECT_EQ(a->PageControl1->currentWidget()->objectName(), QStringLiteral("tabEasyMatch"));
    EXPECT_EQ(tabelle().cell(4, 2), QStringLiteral("EF80 #101"));
    EXPECT_EQ(tabelle().cell(4, 3), QStringLiteral("EF80 #100"));
    EXPECT_EQ(tabelle().cell(4, 4), QStringLiteral("EF80 #102"));
    EXPECT_LT(TextNachDouble(tabelle().cell(6, 4)), 0.0);
    for (int c = 0; c < 131; ++c)
        ASSERT_TRUE(tabelle().cell(c, 5).isEmpty()) << c;

    // The next measurement goes into the empty row; none is overwritten.
    hinzufuegen(QStringLiteral("103"), 0.1);
    ASSERT_EQ(tabelle().rowCount(), 7);
    EXPECT_EQ(tabelle().cell(4, 4), QStringLiteral("EF80 #102"));
    EXPECT_EQ(tabelle().cell(4, 5), QStringLiteral("EF80 #103"));
    EXPECT_EQ(tabelle().cell(3, 5), QStringLiteral("4"));
    // A click on the -99 measurement draws it (it is a data row, not past the end).
    zelleKlicken(4, 0);
    EXPECT_EQ(a->modell.serie(1)->titel, QStringLiteral("3/EF80 #102/1"));

    // A reference with valid points over fewer than 12 points: message 990, nothing sorted.
    a->btnLoeschenTabelleKennlinien->click();
    messung(QStringLiteral("1"), 0.2);
    for (int i = 15; i <= 40; ++i)
        kurvensatz().iaWert(Kurven::kG1, 1, 1, i) = -99.0; // valid 4..14: 11 points
    a->btnMessdatenNachTabelle->click();
    hinzufuegen(QStringLiteral("2"), 0.5);
    a->btnAutoMatch->click();
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(990));
    EXPECT_EQ(tabelle().cell(6, 2), QString());
    EXPECT_EQ(tabelle().cell(4, 2), QStringLiteral("EF80 #1"));
}

TEST_F(EasyMatchFenster, TabelleSpeichernUndLadenUeberDieKnoepfe)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    hinzufuegen(QStringLiteral("101"), 0.3);
    const QString datei = ordner.datei(QStringLiteral("Messdaten/paar.ema"));
    prompter.texte.append(datei);
    a->btnTabelleSpeichern->click();
    ASSERT_TRUE(QFileInfo::exists(datei));
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("speichern"));
    EXPECT_EQ(prompter.protokoll.last().text, bibliothek().messdatenOrdner);
    EXPECT_EQ(QDir::currentPath(), QDir(ordner.pfad()).absolutePath());
    QStringList vorher;
    for (int z = 1; z < tabelle().rowCount(); ++z)
        for (int c = 0; c < 131; ++c)
            vorher << tabelle().cell(c, z);
    const QString referenz = a->grdMessdaten->cell(1, 3);

    a->btnLoeschenTabelleKennlinien->click();
    prompter.texte.append(datei);
    a->btnTabelleLaden->click();
    ASSERT_EQ(tabelle().rowCount(), 5);
    QStringList nachher;
    for (int z = 1; z < tabelle().rowCount(); ++z)
        for (int c = 0; c < 131; ++c)
            nachher << tabelle().cell(c, z);
    EXPECT_EQ(nachher, vorher);
    EXPECT_EQ(a->grdMessdaten->cell(1, 3), referenz);
    EXPECT_FALSE(a->rbnMatchKennlinien->isEnabled());
    EXPECT_EQ(a->easyMatchDatei, datei);

    // A file cut in the table part: both grids empty, the memo names the file.
    QByteArray bytes = ordner.lesen(QStringLiteral("Messdaten/paar.ema"));
    ordner.schreiben(QStringLiteral("Messdaten/kurz.ema"), bytes.left(bytes.size() - 1000));
    prompter.texte.append(ordner.datei(QStringLiteral("Messdaten/kurz.ema")));
    a->btnTabelleLaden->click();
    EXPECT_EQ(tabelle().rowCount(), 3);
    EXPECT_EQ(tabelle().cell(4, 2), QString());
    EXPECT_EQ(a->grdMessdaten->cell(1, 3), QString());
    EXPECT_TRUE(memo().contains(ordner.datei(QStringLiteral("Messdaten/kurz.ema")))) << qPrintable(memo());
    EXPECT_TRUE(a->rbnMatchKennlinien->isEnabled());

    // A file that announces 10^9 rows is refused before anything is made of it.
    qToLittleEndian<qint32>(1000000000, bytes.data() + bytes.indexOf(QByteArray("i\x04\x00\x00\x00\x05\x00\x00\x00", 9)) + 5);
    ordner.schreiben(QStringLiteral("Messdaten/riesig.ema"), bytes);
    prompter.texte.append(ordner.datei(QStringLiteral("Messdaten/riesig.ema")));
    a->btnTabelleLaden->click();
    EXPECT_EQ(tabelle().rowCount(), 3);
    EXPECT_TRUE(memo().contains(QStringLiteral("riesig.ema")));
}

// The table is written whole or not at all: a disk that fills up keeps the old file.
TEST_F(EasyMatchFenster, VolleFestplatteBehaeltDieAlteTabelle)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    a->easyMatchDatei = ordner.datei(QStringLiteral("LastVizeRavorTable.ema"));
    ASSERT_TRUE(a->VizeRavorTableSpeichernExecute());
    const QByteArray alt = ordner.lesen(QStringLiteral("LastVizeRavorTable.ema"));
    for (int n = 0; n < 5; ++n)
        hinzufuegen(QString::number(101 + n), 0.3);
    {
        TestHilfen::DateigroessenGrenze grenze(alt.size() + 100);
        EXPECT_FALSE(a->VizeRavorTableSpeichernExecute());
    }
    EXPECT_EQ(ordner.lesen(QStringLiteral("LastVizeRavorTable.ema")), alt);
    EXPECT_TRUE(log().contains(QStringLiteral("error: cannot save file '") + a->easyMatchDatei
                               + QStringLiteral("', write protected?")));
}

// "Tabelle speichern" into a folder that takes nothing: the box of the evaluation window
// says so, and the table file in use stays the one that was written.
TEST_F(EasyMatchFenster, TabelleSpeichernMisslingtMitMeldungImFenster)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    const QString gut = ordner.datei(QStringLiteral("Messdaten/gut.ema"));
    prompter.texte.append(gut);
    a->btnTabelleSpeichern->click();
    ASSERT_EQ(a->easyMatchDatei, gut);
    QDir().mkpath(ordner.datei(QStringLiteral("gesperrt")));
    const QString neu = ordner.datei(QStringLiteral("gesperrt/neu.ema"));
    prompter.protokoll.clear();
    {
        TestHilfen::SchreibSperre sperre(ordner.datei(QStringLiteral("gesperrt")));
        prompter.texte.append(neu);
        a->btnTabelleSpeichern->click();
    }
    const QString text = QStringLiteral("error: cannot save file '") + neu + QStringLiteral("', write protected?");
    EXPECT_EQ(prompter.meldungen(), QStringList{text});
    EXPECT_FALSE(QFileInfo::exists(neu));
    EXPECT_EQ(a->easyMatchDatei, gut);
}

TEST_F(EasyMatchFenster, MehrereDateienNachBezeichnungUndIdBereich)
{
    for (const int id : {99, 100, 200, 201}) {
        messung(QString::number(id), 0.001 * id);
        speichern(QStringLiteral("EF80_#%1.rmd").arg(id));
    }
    ordner.schreiben(QStringLiteral("Messdaten/EF80_kaputt.rmd"), QByteArray("S\x05\x00\x00\x00" "EF", 7));
    messung(QStringLiteral("150"), 0.5);
    speichern(QStringLiteral("EL84_#150.rmd"));

    // An empty designation: message 656 and nothing else.
    a->btnMultiLoad->click();
    EXPECT_EQ(memo(), Meldungstext(656));

    a->edtMultiLoadName->setText(QStringLiteral("ef80"));
    a->edtMultiLoadAb->setText(QStringLiteral("100"));
    a->edtMultiLoadBis->setText(QStringLiteral("200"));
    a->PageControl1->setCurrentIndex(0);
    a->btnMultiLoad->click();
    ASSERT_EQ(tabelle().rowCount(), 5) << qPrintable(memo());
    QStringList namen = {tabelle().cell(4, 2), tabelle().cell(4, 3)};
    namen.sort();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("EF80 #100"), QStringLiteral("EF80 #200")}));
    const QStringList zeilen = memo().split(QLatin1Char('\n'));
    EXPECT_EQ(zeilen.first(), Meldungstext(654));
    EXPECT_EQ(zeilen.last(), Meldungstext(652));
    EXPECT_EQ(memo().count(Meldungstext(653)), 2);
    EXPECT_TRUE(memo().contains(QStringLiteral("EF80_#99.rmd - nicht im ID#-Bereich")));
    EXPECT_TRUE(memo().contains(QStringLiteral("EF80_#201.rmd - nicht im ID#-Bereich")));
    // The damaged file: one line, no box, the run went on.
    EXPECT_EQ(memo().count(QStringLiteral("EF80_kaputt.rmd")), 1);
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << qPrintable(prompter.meldungen().join(QLatin1Char('|')));
    EXPECT_EQ(a->PageControl1->currentWidget()->objectName(), QStringLiteral("tabEasyMatch"));
    EXPECT_EQ(pruefung().messdaten.mehrfachLaden, 0);
    EXPECT_EQ(a->modell.messdatenLaden, 0);
    EXPECT_TRUE(pruefung().messdaten.pfad.isEmpty());
    EXPECT_EQ(haupt().ladeModus, 0);
    // The loader kept the tube data (it did not reload the tube type per file).
    EXPECT_EQ(roehre().nameZuLaden, QStringLiteral("EF80"));

    // A designation is no path.
    const int vorher = tabelle().rowCount();
    a->edtMultiLoadName->setText(QStringLiteral("../Messdaten/EF80"));
    a->btnMultiLoad->click();
    EXPECT_EQ(tabelle().rowCount(), vorher);
    EXPECT_EQ(memo(), Meldungstext(654) + QLatin1Char('\n') + Meldungstext(652));
}

TEST_F(EasyMatchFenster, BarcodeLaedtDieErsteMessungDesBestandsdatensatzes)
{
    const QString anlagen = ordner.datei(QStringLiteral("tubestock_docs/42"));
    QDir().mkpath(anlagen);
    messung(QStringLiteral("42"), 0.2);
    const Messdaten m = MessdatenErfassen(h->pruefUmgebung());
    ASSERT_TRUE(TagDateiSchreiben(anlagen + QStringLiteral("/EF80_#42.rmd"), [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    h->edtID->clear();
    // A slower clock: the second Enter must arrive during the first one's 350 ms wait.
    uhr.reset();
    uhr = std::make_unique<TestHilfen::SchnelleUhr>(10.0);
    a->PageControl1->setCurrentWidget(a->findChild<QWidget *>(QStringLiteral("tabEasyMatch2")));
    a->memBarcodereader->setFocus();

    // A second Enter while the first one waits for the rest of the code is ignored.
    QTest::keyClicks(a->memBarcodereader, QStringLiteral("ABC#00042"));
    QTimer::singleShot(0, a, [this] { QTest::keyClick(a->memBarcodereader, Qt::Key_Return); });
    QTest::keyClick(a->memBarcodereader, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(tabelle().rowCount(), 4) << qPrintable(memo());
    EXPECT_EQ(tabelle().cell(4, 2), QStringLiteral("EF80 #42"));
    EXPECT_EQ(log().count(Meldungstext(686)), 1);
    EXPECT_TRUE(a->memBarcodereader->toPlainText().isEmpty());
    EXPECT_EQ(roehrenDb().tubestockId, 42);
    EXPECT_EQ(haupt().ladeModus, 0);

    // Without "#" the code is read from its start.
    QTest::keyClicks(a->memBarcodereader, QStringLiteral("42"));
    QTest::keyClick(a->memBarcodereader, Qt::Key_Return);
    EXPECT_EQ(tabelle().rowCount(), 5);

    // An ID without measured data: message 687 in the log and the memo.
    QFile::remove(anlagen + QStringLiteral("/EF80_#42.rmd"));
    QTest::keyClicks(a->memBarcodereader, QStringLiteral("#42"));
    QTest::keyClick(a->memBarcodereader, Qt::Key_Return);
    EXPECT_EQ(tabelle().rowCount(), 5);
    const QString zeile = Meldungstext(687) + QStringLiteral(" (#42)");
    EXPECT_TRUE(log().contains(zeile));
    EXPECT_TRUE(memo().contains(zeile));

    // Esc closes the window.
    QTest::keyClick(a->memBarcodereader, Qt::Key_Escape);
    EXPECT_FALSE(a->isVisible());
}

TEST_F(EasyMatchFenster, AnlagenDerTrefferDerBestandsliste)
{
    // Records 3 and 7 hold measurements (7 two of them), 5 none.
    for (const int id : {3, 7, 77}) {
        const QString anlagen = ordner.datei(QStringLiteral("tubestock_docs/%1").arg(id == 77 ? 7 : id));
        QDir().mkpath(anlagen);
        messung(QString::number(id), 0.01 * id);
        const Messdaten m = MessdatenErfassen(h->pruefUmgebung());
        ASSERT_TRUE(TagDateiSchreiben(anlagen + QStringLiteral("/EF80_#%1.rmd").arg(id),
                                      [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    }
    QDir().mkpath(ordner.datei(QStringLiteral("tubestock_docs/5")));
    // The list's last query found 3, 5, 7 and a row that is no stock ID.
    MemoryGrid treffer(3, 5, 0, 0);
    const QStringList ids = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("../3")};
    for (int r = 0; r < ids.size(); ++r)
        treffer.setCell(0, r, ids[r]);
    StringGrid *vorher = dbase().ergebnisGrid;
    imModalenDialog<TfrmTubestock_Liste>([&treffer, &ids](TfrmTubestock_Liste *l) {
        EXPECT_EQ(haupt().ladeModus, 3);
        EXPECT_EQ(roehrenDb().tubestock.bestandsmodus, 3);
        dbase().ergebnisGrid = &treffer;
        dbase().trefferanzahl = static_cast<int>(ids.size());
        l->reject();
    });
    a->btnVizeRavorVonBDLadenMehrere->click();
    dbase().ergebnisGrid = vorher;
    ASSERT_EQ(tabelle().rowCount(), 5) << qPrintable(memo());
    EXPECT_EQ(tabelle().cell(4, 2), QStringLiteral("EF80 #3"));
    EXPECT_TRUE(tabelle().cell(4, 3) == QLatin1String("EF80 #7") || tabelle().cell(4, 3) == QLatin1String("EF80 #77"));
    EXPECT_TRUE(memo().startsWith(Meldungstext(654)));
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_EQ(roehrenDb().tubestock.bestandsmodus, 0);
    EXPECT_EQ(pruefung().messdaten.mehrfachLaden, 0);
    EXPECT_EQ(QDir::currentPath(), QDir(ordner.pfad()).absolutePath());
}

TEST_F(EasyMatchFenster, WaehrendDerKennlinienaufnahmeGesperrt)
{
    hinzufuegen(QStringLiteral("100"), 0.2);
    ueberwachung().kennlinieLaeuft = 1;
    hinzufuegen(QStringLiteral("101"), 0.3);
    zelleKlicken(2, 0);
    a->btnAutoMatch->click();
    a->btnLoeschenTabelleKennlinien->click();
    const int dialoge = prompter.protokoll.size();
    a->btnTabelleLaden->click();
    a->edtMultiLoadName->setText(QStringLiteral("EF80"));
    a->btnMultiLoad->click();
    QTest::keyClicks(a->memBarcodereader, QStringLiteral("#1"));
    QTest::keyClick(a->memBarcodereader, Qt::Key_Return);
    ueberwachung().kennlinieLaeuft = 0;
    EXPECT_EQ(tabelle().rowCount(), 4);
    EXPECT_EQ(tabelle().cell(6, 2), QString());
    EXPECT_EQ(a->modell.easyMatchZaehler, 1);
    EXPECT_EQ(prompter.protokoll.size(), dialoge);
    EXPECT_FALSE(memo().contains(Meldungstext(654)));
    EXPECT_GE(log().count(QStringLiteral("ist während der Kennlinienaufnahme nicht möglich")), 7);
}

TEST_F(EasyMatchFenster, SchliessenBeendetDieElektrodentausche)
{
    a->chkPentodeMinus->setChecked(true);
    a->chkSwapG1G3->setChecked(true);
    a->close();
    EXPECT_FALSE(a->chkSwapG1G3->isChecked());
    EXPECT_FALSE(a->chkPentodeMinus->isChecked());
    EXPECT_EQ(a->modell.ersteAktivierung, 0);
}
