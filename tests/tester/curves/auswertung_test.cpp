// The evaluation window with the program around it (test mode): the hand-over of a
// system's curves through the copy selection and the picker, the guard while curves are
// recorded, the curve CSV export and re-import (byte-stable round trip, python's reading),
// the F3 hand-over of a curve file, the ".KPA" file, shifted mappings, the chart's
// cached series layer, and value table files taken only whole.
#include "tests/tester/curves/auswertefenster.h"

#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/kurvenauswahl.h"
#include "tester/curves/kurvencsv.h"
#include "tester/curves/kurvenzuordnung.h"
#include "tester/curves/kurvensatz.h"
#include "tester/curves/kpadatei.h"
#include "tester/main/startende.h"
#include "tester/core/ueberwachung.h"
#include "tests/fuzz/kpa_fuzz_koerper.h"
#include "tests/tester/curves/kurvenhilfen.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Fixture for the window tests. g1Kurven fills the program's shared curve set, a hand-over or an
// export then carries those values into the window's model or a file, and the tests compare
// against mitStrom, which reads the same curve set. Answers queued in prompter and handlers passed
// to imModalenDialog must be in place before the click that needs them.
class Auswertung : public AuswerteFensterTest {
protected:
    // Known G1 curves of system 1: 41 points, some without current (-99) or at 0.
    void g1Kurven()
    {
        // Fills curves 1 to 3 in the set the program itself reads. The steps 0.125 and 0.25 are
        // exact in binary, so later tests can compare with EXPECT_EQ. Point 10 of curve 2, for
        // example, holds -3.75 V and 7 * 0.25 * 2 = 3.5.
        Kurvensatz &k = kurvensatz();
        for (int c = 1; c <= 3; ++c)
            for (int p = 0; p < 41; ++p) {
                k.uWert(0, 1, c, p) = -5.0 + p * 0.125;
                // Points 0 to 2 carry the no-current mark -99 and point 3 carries 0, so a
                // hand-over has four points to drop per curve and 37 to keep.
                double ia = p < 3 ? -99.0 : p == 3 ? 0.0 : (p - 3) * 0.25 * c;
                k.iaWert(0, 1, c, p) = ia;
                // A quarter of the anode current keeps the sign, so the screen-grid curve has its
                // valid points at the same 37 places.
                k.ig2Wert(0, 1, c, p) = ia / 4.0;
            }
    }
    // Finds the button by its object name, at any depth below the window. The ASSERT leaves just
    // this helper: with a wrong name the test is marked failed but runs on.
    void klick(QWidget *fenster, const char *name)
    {
        auto *b = fenster->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // Drives the window's own save button: format index 2 is the curve CSV, target index 0 the
    // file whose path the prompter answers. The path comes back whether or not a file was written,
    // so a caller that depends on the file has to check for it.
    QString exportieren(const QString &name)
    {
        const QString pfad = ordner.datei(name);
        prompter.texte.append(pfad);
        TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 2);
        TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
        a->btnBildSpeichern->click();
        return pfad;
    }
};

// The points a hand-over is expected to keep from curve c: those with a current above 0. For curve
// 1 the list runs from (-4.5, 0.25) at point 4 to (0, 9.25) at point 40.
QList<QPointF> mitStrom(int c)
{
    QList<QPointF> p;
    for (int i = 0; i < 41; ++i) {
        const double ia = kurvensatz().iaWert(0, 1, c, i);
        if (ia > 0.0)
            p.append(QPointF(kurvensatz().uWert(0, 1, c, i), ia));
    }
    return p;
}

} // namespace

TEST_F(Auswertung, UebergabeEingangskennlinieA)
{
    g1Kurven();
    roehre().hatG2 = 1; // the tube check's flag: the EF80 has a screen grid
    // The handler is set up before the double click because the copy selection is modal: the call
    // in the next line does not return until the dialog has been closed.
    imModalenDialog<TfrmKennlinienKopieAuswahl>([this](TfrmKennlinienKopieAuswahl *d) { klick(d, "btnOK"); });
    h->crtEingangskennlinieADblClick();
    // Curve c of the tube lands in series c, which the model keeps at index c - 1.
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(a->modell.serien[c - 1].punkte, mitStrom(c)) << c;
    EXPECT_EQ(a->memBemerkungAuswertung->toPlainText(), QStringLiteral("f(Ug1)"));
    EXPECT_EQ(a->modell.serien[0].titel, QStringLiteral("Ia:250V"));
    EXPECT_TRUE(a->modell.serien[0].inLegende);
    EXPECT_EQ(a->edtUeberschrift->text(), QStringLiteral("EF80"));
    // The chart shows what the model holds.
    EXPECT_EQ(a->serien[0]->points(), a->modell.serien[0].punkte);
    // G2 currents of an EF80 (it has a screen grid) went to series 4-6.
    EXPECT_EQ(a->modell.serien[3].punkte.size(), mitStrom(1).size());
    EXPECT_TRUE(a->isVisible());
}

TEST_F(Auswertung, AbgebrocheneUebergabeKopiertNichts)
{
    g1Kurven();
    // The same way in as a normal hand-over, but left with the cancel button; every series has to
    // stay empty although the curve set is full.
    imModalenDialog<TfrmKennlinienKopieAuswahl>([this](TfrmKennlinienKopieAuswahl *d) { klick(d, "btnAbbrechen"); });
    h->crtEingangskennlinieADblClick();
    for (const AuswerteSerie &s : a->modell.serien)
        EXPECT_TRUE(s.punkte.isEmpty());
}

TEST_F(Auswertung, WaehrendDerAufnahmeNurEineLogzeile)
{
    g1Kurven();
    ueberwachung().kennlinieLaeuft = 1;
    // One point in series 5 as a witness: if the delete click below got through, the point would
    // be gone.
    a->modell.serien[4].punkte = {QPointF(1, 1)};
    h->crtEingangskennlinieADblClick();  // no dialog opens: the test would hang otherwise
    a->btnLoeschen->click();
    a->btnCSVZurueckladen->click();
    a->btnLadenMessdaten->click();
    // A valid hand-over file is laid out, so F3 has something to take and a refusal can only come
    // from the running recording.
    Uebergabe u;
    u.art = QStringLiteral("Valdrix.csv");
    u.pfad = ordner.datei(QStringLiteral("x_Valdrix.csv"));
    const QString datei = bibliothek().einstellungenOrdner + QStringLiteral("uebergabe.dat");
    ASSERT_TRUE(UebergabeSchreiben(datei, u));
    h->FormKeyDown(Qt::Key_F3);
    // The refused F3 must leave the hand-over file in place, so that it can still be taken once
    // the recording is over.
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(a->modell.serien[4].punkte.size(), 1);
    EXPECT_TRUE(a->modell.serien[0].punkte.isEmpty());
    // Five actions were tried: the double click, the three buttons and F3. Each has to leave its
    // line in the log.
    EXPECT_GE(log().count(QStringLiteral("während der Kennlinienaufnahme nicht möglich")), 5);
    // Nothing was asked or shown through the prompter, so the refusal comes before the file
    // prompts.
    EXPECT_TRUE(prompter.protokoll.isEmpty());
    // The run's own calls pass.
    a->btnLoeschenClick();
    // The guard sits on the button's click, not in btnLoeschenClick: the same deletion called
    // directly goes through while the recording flag is still set.
    EXPECT_TRUE(a->modell.serien[4].punkte.isEmpty());
    ueberwachung().kennlinieLaeuft = 0;
}

TEST_F(Auswertung, ExportUndReimportGebenDieselbeDatei)
{
    g1Kurven();
    imModalenDialog<TfrmKennlinienKopieAuswahl>([this](TfrmKennlinienKopieAuswahl *d) { klick(d, "btnOK"); });
    h->crtEingangskennlinieADblClick();
    a->chkAutoscale->click();
    // The line break and the semicolon are there on purpose: the remark must come through writing
    // and reading without being split.
    a->memBemerkungAuswertung->setPlainText(QStringLiteral("Zeile 1\nZeile; 2"));
    a->edtMessungNummer->setText(QStringLiteral("12"));
    a->modell.aktuelleMarkierung = 0;
    // A marker with negative, fractional and zero values gives the round trip more than curve
    // points to carry.
    a->modell.markierungen[0] = {-2, 3.5, 7.4, 0, 100, 200};
    // As a click on a curve does: the marker's pixels hold at the plot size of now.
    a->modell.referenzBreite = a->plotFlaeche().width();
    a->modell.referenzHoehe = a->plotFlaeche().height();
    const QString erste = exportieren(QStringLiteral("a_Valdrix.csv"));
    ASSERT_TRUE(QFile::exists(erste));

    // Python's csv reader finds 25 blocks with the chart's points and the same checksum.
    const auto py = PythonZeilen(QStringLiteral("tests/tester/curves/kurvencsv.py"), {erste});
    if (!py.empty()) {
        // One row with the number of blocks, 25 rows for the curves and a last row with the two
        // checksums to compare make 27.
        ASSERT_EQ(py.size(), 27u);
        EXPECT_EQ(py[0][0], 25);
        for (int k = 1; k <= 25; ++k) {
            EXPECT_EQ(py[k][0], k);
            EXPECT_EQ(py[k][1], a->modell.serien[k - 1].punkte.size());
            EXPECT_EQ(py[k][2], 1);
        }
        EXPECT_EQ(py[26][0], py[26][1]);
    }

    // The model is emptied first, so the points found after the import can only have come from the
    // file.
    a->btnLoeschenClick();
    ASSERT_TRUE(a->modell.serien[0].punkte.isEmpty());
    prompter.texte.append(erste);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    imModalenDialog<TfrmKennlinienCsvZurueckladen>([this](TfrmKennlinienCsvZurueckladen *d) { klick(d, "btnImportieren"); });
    a->btnCSVZurueckladen->click();
    EXPECT_EQ(a->modell.serien[0].punkte, mitStrom(1));
    EXPECT_TRUE(a->memMeldung->toPlainText().contains(QStringLiteral("Valdrix.csv wurde geladen")));
    const QString zweite = exportieren(QStringLiteral("b_Valdrix.csv"));
    // The first line and the checksum line are taken out before comparing; the remaining lines
    // must agree byte for byte and in the same order.
    auto ohneKopfUndSumme = [](const QString &pfad) {
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        QList<QByteArray> z = f.readAll().split('\n');
        // split returns at least one element even for empty content, so removing the first line is
        // valid in that case too.
        z.removeFirst();
        z.removeIf([](const QByteArray &l) { return l.startsWith("checksum:"); });
        return z;
    };
    EXPECT_EQ(ohneKopfUndSumme(erste), ohneKopfUndSumme(zweite));
}

// A file the checksum refuses and a re-import cancelled with "abbrechen" load nothing, so
// the memo never says that the file was loaded; an import says it once.
TEST_F(Auswertung, NurEinImportMeldetGeladen)
{
    g1Kurven();
    imModalenDialog<TfrmKennlinienKopieAuswahl>([this](TfrmKennlinienKopieAuswahl *d) { klick(d, "btnOK"); });
    h->crtEingangskennlinieADblClick();
    a->edtUeberschrift->setText(QStringLiteral("Messung 1"));
    const QString datei = exportieren(QStringLiteral("a_Valdrix.csv"));
    const QByteArray ganz = ordner.lesen(QStringLiteral("a_Valdrix.csv"));
    ASSERT_TRUE(ganz.contains("Messung 1"));
    QByteArray veraendert = ganz;
    // The text is changed at equal length while the stored checksum stays as it was, so the file
    // keeps its form and fails on the checksum alone.
    veraendert.replace("Messung 1", "Messung 2");
    ordner.schreiben(QStringLiteral("b_Valdrix.csv"), veraendert);
    // The exact wording of the "loaded" message, taken from the text table so that the count below
    // follows a change of the text.
    const QString geladen = Meldungstext(848);
    struct Fall {
        const char *name;
        QString datei;
        const char *knopf; // in the re-import dialog; none: it closes by itself
        bool importiert;
    } const faelle[] = {
        {"checksum", ordner.datei(QStringLiteral("b_Valdrix.csv")), nullptr, false},
        {"abbrechen", datei, "btnAbbrechen", false},
        {"importieren", datei, "btnImportieren", true},
    };
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Curves, memo and prompter record are cleared for each case; otherwise the counts below
        // would include what the case before left behind.
        a->btnLoeschenClick();
        a->memMeldung->clear();
        prompter.protokoll.clear();
        prompter.texte.append(f.datei);
        imModalenDialog<TfrmKennlinienCsvZurueckladen>([this, &f](TfrmKennlinienCsvZurueckladen *d) {
            if (f.knopf)
                klick(d, f.knopf);
            else
                d->tmrClose->setInterval(0);
        });
        a->btnCSVZurueckladen->click();
        // The refused file brings one message box; cancelling and importing bring none.
        EXPECT_EQ(prompter.meldungen().size(), f.knopf ? 0 : 1);
        EXPECT_EQ(a->modell.serien[0].punkte.isEmpty(), !f.importiert);
        EXPECT_EQ(a->memMeldung->toPlainText().count(geladen), f.importiert ? 1 : 0) << qPrintable(a->memMeldung->toPlainText());
    }
}

TEST_F(Auswertung, ExportInsWurzelverzeichnisUndAnlageOhneNummerAbgelehnt)
{
    // A path directly in the root directory is refused with text 845. The method is called
    // directly here because its return value is checked.
    prompter.texte.append(QStringLiteral("/x_Valdrix.csv"));
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 2);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    EXPECT_FALSE(a->BildSpeichernCSVExecute());
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(845)));
    // A stock attachment needs a plain number: "5/../.." would leave tubestock_docs.
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 1);
    // The tube name is filled in so that the measurement number is what the refusal rests on.
    a->labSynchroTubeStockRName->setText(QStringLiteral("EF80"));
    a->edtMessungNummer->setText(QStringLiteral("5/../.."));
    EXPECT_FALSE(a->BildSpeichernCSVExecute());
    EXPECT_TRUE(prompter.meldungen().contains(Meldungstext(846)));
    // The refusal has to come before any folder is made: tubestock_docs must not exist afterwards.
    EXPECT_FALSE(QDir(ordner.pfad()).exists(QStringLiteral("tubestock_docs")));
}

TEST_F(Auswertung, F3UebergabeImportiertOhneDialog)
{
    g1Kurven();
    imModalenDialog<TfrmKennlinienKopieAuswahl>([this](TfrmKennlinienKopieAuswahl *d) { klick(d, "btnOK"); });
    h->crtEingangskennlinieADblClick();
    const QString datei = exportieren(QStringLiteral("EF80_Valdrix.csv"));
    a->btnLoeschenClick();
    // The dialog is fetched once as the program's existing window. On this path it is shown
    // without blocking, so FormKeyDown returns and the test can look at the open dialog.
    auto *dialog = qobject_cast<TfrmKennlinienCsvZurueckladen *>(FensterVon(QStringLiteral("TfrmKennlinienCsvZurueckladen")));
    const QString uebergabe = bibliothek().einstellungenOrdner + QStringLiteral("uebergabe.dat");
    // Flag 0 imports at once and lets the dialog close by its timer; flag 1 opens the dialog and
    // waits for the user with nothing imported.
    for (int flag : {0, 1}) {
        a->btnLoeschenClick();
        Uebergabe u;
        u.art = QStringLiteral("Valdrix.csv");
        u.pfad = datei;
        u.bezeichnung = QStringLiteral("EF80");
        u.importFlag = flag;
        ASSERT_TRUE(UebergabeSchreiben(uebergabe, u));
        h->FormKeyDown(Qt::Key_F3);
        // In both cases the hand-over counts as taken: the file is gone and the load mode is back
        // at 0, so a second F3 would not repeat it.
        EXPECT_FALSE(QFile::exists(uebergabe));
        EXPECT_EQ(haupt().ladeModus, 0);
        if (flag == 0) {
            EXPECT_EQ(a->modell.serien[0].punkte, mitStrom(1));
            EXPECT_TRUE(dialog->tmrClose->isActive());
            // Changing the interval of a running timer restarts it with the new value; the next
            // line then runs the event loop until the dialog has gone.
            dialog->tmrClose->setInterval(0);
            QTRY_VERIFY(!dialog->isVisible());
        } else {
            EXPECT_TRUE(a->modell.serien[0].punkte.isEmpty());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_FALSE(dialog->tmrClose->isActive());
            // With flag 1 no timer is running, so the test closes the dialog itself.
            dialog->close();
        }
    }
}

TEST_F(Auswertung, VerschobeneZuordnungUeber25WirdUebersprungen)
{
    KurvenCsvInhalt in;
    // Each curve's title carries its own number, so after the shifted import the title alone tells
    // which curve arrived in which series.
    for (int k = 0; k < 25; ++k) {
        in.kurven[k].titel = QStringLiteral("K%1").arg(k + 1);
        in.kurven[k].punkte = {QPointF(k, 1), QPointF(k + 1, 2)};
    }
    in.zeichnen = {QStringList(8, QString()), QStringList(8, QString())};
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(KurvenCsvSchreiben(in, buf));
    const QString datei = ordner.datei(QStringLiteral("v_Valdrix.csv"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    prompter.texte.append(datei);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernFormat, 2);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->radGrafikSpeichernZiel, 0);
    imModalenDialog<TfrmKennlinienCsvZurueckladen>([this](TfrmKennlinienCsvZurueckladen *d) {
        // The argument is the series that curve 1 moves to, so curve n goes to n + 19: curve 6
        // reaches 25, the last series, and curve 7 would need a series 26.
        d->actPfeileVerschiebenExecute(20);
        EXPECT_EQ(d->zuordnung.zeile(6).nachNr, 25);
        EXPECT_EQ(d->zuordnung.zeile(7).nachNr, 26);
        klick(d, "btnImportieren");
    });
    a->btnCSVZurueckladen->click();
    // Index 24 is series 25 and holds curve 6; index 19 is series 20 and holds curve 1.
    EXPECT_EQ(a->modell.serien[24].titel, QStringLiteral("K6"));
    EXPECT_EQ(a->modell.serien[19].titel, QStringLiteral("K1"));
    const QString meldung = a->memMeldung->toPlainText();
    // The first and the last skipped curve are both named in the memo: 7 + 19 = 26 and 25 + 19 =
    // 44.
    EXPECT_TRUE(meldung.contains(QStringLiteral("Kurve 7 -> Kennl.Nr. 26")));
    EXPECT_TRUE(meldung.contains(QStringLiteral("Kurve 25 -> Kennl.Nr. 44")));
}

TEST_F(Auswertung, KpaLaedtZurueckUndSchreibschutzMeldetFehler)
{
    // Two answers are queued, one for each of the two saves below.
    prompter.antworten = {Prompt::Antwort::Ja, Prompt::Antwort::Ja};
    ASSERT_TRUE(QDir().mkpath(bibliothek().globaleDatenOrdner));
    // Row 40 lies within the rows 36 to 63 that the parameter file stores.
    h->grdRoehrenDaten->setCell(1, 40, QStringLiteral("-7,5"));
    h->btnKennlinienParameterSpeichernClick();
    const QString datei = TfrmHaupt::KennlinienParameterDatei();
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(log().contains(QStringLiteral("Kennlinienparameter für diese Röhre gespeichert : ") + datei));
    // Loading the tube again fills the grid anew, so the changed value can only return through the
    // parameter file.
    laden(QStringLiteral("EF80"));
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 40), QStringLiteral("-7,5"));
    // ordner.lesen takes a path relative to the temporary folder, so the folder's path and the
    // separator after it (+ 1) are cut off.
    const QByteArray vorher = ordner.lesen(QFileInfo(datei).absoluteFilePath().mid(ordner.pfad().size() + 1));
    {
        // The lock lasts for this block; the file is read again after it has ended.
        TestHilfen::SchreibSperre sperre(QFileInfo(datei).absolutePath());
        h->grdRoehrenDaten->setCell(1, 40, QStringLiteral("-9"));
        // The log is cleared because the first save already left a "gespeichert :" line, which
        // would make the check for its absence fail.
        h->memMeldungen->clear();
        h->btnKennlinienParameterSpeichernClick();
    }
    EXPECT_TRUE(log().contains(QStringLiteral("error: cannot save file '") + datei + QStringLiteral("', write protected?")));
    EXPECT_FALSE(log().contains(QStringLiteral("gespeichert :")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed save must not have touched the old file, neither shortened nor emptied it.
    EXPECT_EQ(f.readAll(), vorher);
}

// The curve parameter file in both forms: with its version records (row 64 after the grid
// texts) and the early form without them; then a bounded fuzz run of the reader.
TEST(KpaDatei, BeideFormenUndBegrenzterFuzzlauf)
{
    KpaDatei k;
    k.version = QStringLiteral("10.3.0.0");
    // Every cell holds its own column and row, from "0/36" to "3/63", so a swapped or shifted cell
    // shows in the comparison.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < KpaDatei::kZeilen; ++r)
            k.zellen[c][r] = QStringLiteral("%1/%2").arg(c).arg(r + KpaDatei::kErsteZeile);
    k.zeile64[0] = QStringLiteral("7,5");
    QByteArray b;
    QBuffer aus(&b);
    aus.open(QIODevice::WriteOnly);
    KpaDateiSchreiben(aus, k);
    aus.close();
    // Opening the buffer again starts reading at position 0; after the writing it stood at the
    // end.
    aus.open(QIODevice::ReadOnly);
    KpaDatei gelesen;
    KpaDateiLesen(aus, gelesen);
    EXPECT_TRUE(KpaGleich(gelesen, k));
    // Without the version records the grid texts start at the beginning.
    QByteArray alt = b.mid(b.indexOf("0/36") - 5);
    QBuffer altEin(&alt);
    altEin.open(QIODevice::ReadOnly);
    KpaDateiLesen(altEin, gelesen);
    // gelesen still held the version of the first read, so an empty version also shows that the
    // reader clears old content.
    EXPECT_TRUE(gelesen.version.isEmpty());
    EXPECT_EQ(gelesen.zellen[0][0], QStringLiteral("0/36"));
    EXPECT_EQ(gelesen.zellen[3][KpaDatei::kZeilen - 1], QStringLiteral("3/63"));
    TestHilfen::korpusMutationen(QStringLiteral("korpus_kpa"), 6002, 400, [](const QByteArray &d) {
        KpaFuzzEingabe(d.constData(), size_t(d.size()));
    });
}

TEST_F(Auswertung, MausbewegungZeichnetDieSerienNichtNeu)
{
    a->modell.serien[0].punkte = {QPointF(0, 0), QPointF(100, 5)};
    a->chartAktualisieren(1);
    // The chart is drawn twice with the pending events handled in between, so that the series
    // layer has settled before its counter is noted.
    a->crtKennlinie->grab();
    QCoreApplication::processEvents();
    a->crtKennlinie->grab();
    const int vorher = a->crtKennlinie->serienZeichnungen();
    const QRectF p = a->plotFlaeche();
    // Four moves to four different places, each followed by a grab that forces the chart to paint;
    // without the grab no drawing would be certain and the counter would prove nothing.
    for (int i = 1; i < 5; ++i) {
        const QPointF stelle = p.center() + QPointF(i * 3, i);
        QMouseEvent e(QEvent::MouseMove, stelle, a->crtKennlinie->viewport()->mapToGlobal(stelle), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a->crtKennlinie->viewport(), &e);
        a->crtKennlinie->grab();
    }
    EXPECT_EQ(a->crtKennlinie->serienZeichnungen(), vorher);
    // The crosshair has a position, so the moves did arrive; an unchanged counter alone could also
    // mean that they were ignored.
    EXPECT_GT(a->modell.kreuzX, 0);
    EXPECT_EQ(a->modell.kurvenAchsenArt, 1);
    // The counter-check: once the data has changed, the cached layer must be drawn again, or the
    // chart would keep showing the old curve.
    a->modell.serien[0].punktEinfuegen(50, 2);
    a->chartAktualisieren(1);
    a->crtKennlinie->grab();
    EXPECT_GT(a->crtKennlinie->serienZeichnungen(), vorher);
}

TEST_F(Auswertung, PickerZielAusserhalbUndKeineZahl)
{
    auto *p = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    ASSERT_TRUE(p);
    // System 2 is set beforehand so that the unreadable system text below can be seen to leave it
    // alone.
    roehre().aktuellesSystem = 2;
    // One past the last series, one below the first, no number and no whole number.
    for (const char *text : {"26", "0", "x", "1,5"}) {
        p->cboWohin->setCurrentText(QString::fromLatin1(text));
        EXPECT_FALSE(p->cboWohinChange()) << text;
    }
    // The target is valid now, so the refusal must come from the system text.
    p->cboWohin->setCurrentText(QStringLiteral("3"));
    p->cboSystem->setCurrentText(QStringLiteral("zwei"));
    EXPECT_FALSE(p->cboWohinChange());
    EXPECT_EQ(roehre().aktuellesSystem, 2);
    // Four refused targets and one refused system, with one message for each.
    EXPECT_EQ(prompter.meldungen().size(), 5);
}

// A value table file is taken only whole: every cut of a saved table (at any byte) is
// refused with the file named, and the table keeps what it held.
TEST_F(Auswertung, WertetabelleNurGanzGeladen)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    auto *p = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    ASSERT_TRUE(p);
    StringGrid &t = *p->grdWertetabelle;
    KurvenAuswahl::tabelleLeeren(t);
    // Columns 1 to 41 get two rows of numbers with a decimal comma, such as 10 and 1 in column 4,
    // and 102,5 and 10,25 in column 41.
    for (int c = 1; c < KurvenAuswahl::kSpalten; ++c) {
        t.setCell(c, 1, QString::number(c * 2.5).replace(QLatin1Char('.'), QLatin1Char(',')));
        t.setCell(c, 2, QString::number(c * 0.25).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    const QString gespeichert = ordner.datei(QStringLiteral("ganz.rkl"));
    prompter.texte.append(gespeichert);
    klick(p, "btnWertetabelleSpeichern");
    const QByteArray ganz = ordner.lesen(QStringLiteral("ganz.rkl"));
    // Makes sure the loop below has a real file to cut; with an almost empty one it would pass
    // without testing much.
    ASSERT_GT(ganz.size(), 400);
    // The file ends in a line end, so the longest cut lacks just the final "\n" and still has to
    // be refused.
    ASSERT_TRUE(ganz.endsWith("\r\n"));

    // Another table in the window; each cut file leaves it as it is.
    MemoryGrid vorher(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    KurvenAuswahl::tabelleLeeren(t);
    t.setCell(5, 1, QStringLiteral("7,5"));
    // The table is copied whole, headings included, so that even one changed cell is noticed.
    for (int r = 0; r < KurvenAuswahl::kZeilen; ++r)
        for (int c = 0; c < KurvenAuswahl::kSpalten; ++c)
            vorher.setCell(c, r, t.cell(c, r));
    const QString geschnitten = ordner.datei(QStringLiteral("geschnitten.rkl"));
    int angenommen = 0;
    // Runs from the empty file to the file without its last byte; the full length is tested
    // separately after the loop.
    for (qsizetype laenge = 0; laenge < ganz.size(); ++laenge) {
        ordner.schreiben(QStringLiteral("geschnitten.rkl"), ganz.left(laenge));
        prompter.protokoll.clear();
        prompter.texte.append(geschnitten);
        klick(p, "btnWertetabelleLaden");
        const QStringList m = prompter.meldungen();
        // Refused means exactly one message, with the path of the file in it; anything else counts
        // as accepted.
        if (m.size() != 1 || !m[0].contains(geschnitten)) {
            ++angenommen;
            ADD_FAILURE() << "cut at byte " << laenge << " taken";
        }
        bool gleich = true;
        for (int r = 0; r < KurvenAuswahl::kZeilen; ++r)
            for (int c = 0; c < KurvenAuswahl::kSpalten; ++c)
                gleich = gleich && t.cell(c, r) == vorher.cell(c, r);
        EXPECT_TRUE(gleich) << "cut at byte " << laenge;
        // Ends the loop at the first changed table or the fourth accepted cut, because further
        // cuts would repeat the same failure hundreds of times.
        if (!gleich || angenommen > 3)
            break;
    }
    // The whole file loads.
    prompter.protokoll.clear();
    prompter.texte.append(gespeichert);
    klick(p, "btnWertetabelleLaden");
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    EXPECT_EQ(t.cell(4, 1), QStringLiteral("10"));
    EXPECT_EQ(t.cell(41, 2), QStringLiteral("10,25"));
}

TEST(KurvenAuswahlLogik, SteilheitUndInnenwiderstand)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    Kurvensatz k;
    for (int p = 0; p < 41; ++p) {
        // Curve with I = 0.02 * p * p over steps of 0.1 V: its slope grows from point to point, so
        // a slope taken over the wrong points gives a wrong number.
        k.uWert(0, 1, 1, p) = -4.0 + p * 0.1;
        k.iaWert(0, 1, 1, p) = 0.02 * p * p;
        k.uWert(1, 1, 1, p) = 10.0 * p;
        k.iaWert(1, 1, 1, p) = p < 20 ? 0.3 * p : 6.0; // flat from point 20 on
    }
    MemoryGrid t(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    KurvenAuswahl::Wahl w;
    w.art = QStringLiteral("G1-Kennlinie als Steilheit");
    QString praefix;
    KurvenAuswahl::laden(t, k, 0, w, &praefix);
    EXPECT_EQ(praefix, QStringLiteral("S:"));
    // Point p stands in column p + 1, as column 0 holds the row labels.
    auto zahl = [&t](int punkt, int zeile) { return TextNachDouble(t.cell(punkt + 1, zeile)); };
    // The first points have no full interval behind them yet; they hold the first voltage and
    // slope 0.
    for (int p = 0; p <= 4; ++p) {
        EXPECT_DOUBLE_EQ(zahl(p, 1), -4.0);
        EXPECT_DOUBLE_EQ(zahl(p, 2), 0.0);
    }
    for (int p = 5; p <= 40; ++p) {
        // The slope is formed over three points and held for the next two. For p = 7, k2 = 7 - 8 %
        // 3 = 5 and j = 2: the voltage is (-3.5 - 3.8) / 2 = -3.65 and the slope (0.5 - 0.08) /
        // 0.3 = 1.4.
        const int k2 = p - (p + 1) % 3, j = k2 - 3;
        const double u2 = -4.0 + k2 * 0.1, uj = -4.0 + j * 0.1;
        EXPECT_NEAR(zahl(p, 1), (u2 + uj) / 2, 1e-12) << p;
        EXPECT_NEAR(zahl(p, 2), (0.02 * k2 * k2 - 0.02 * j * j) / (u2 - uj), 1e-9) << p;
    }
    w.art = QStringLiteral("A-Kennlinie als innerer Widerstand");
    // The inner resistance is formed from one point to the next. Point 5 gives (50 - 40) / (1.5 -
    // 1.2) = 10 / 0.3 at the middle voltage 45.
    KurvenAuswahl::laden(t, k, 1, w, &praefix);
    EXPECT_EQ(praefix, QStringLiteral("Ri:"));
    // Point 0 has no point before it, so it gets the mark -99 instead of a value.
    EXPECT_EQ(t.cell(1, 2), QStringLiteral("-99"));
    EXPECT_DOUBLE_EQ(zahl(5, 2), Runden1(10.0 / 0.3));
    EXPECT_DOUBLE_EQ(zahl(5, 1), 45.0);
    // Column 22 is point 21, where the current stays at 6.0: the difference is 0, and the mark
    // stands in place of a division by it.
    EXPECT_EQ(t.cell(22, 2), QStringLiteral("-99")); // flat step
    // "Kennlinie hinzufuegen" leaves out -99, "0" and negative texts; "0,5" is taken.
    t.setCell(2, 2, QStringLiteral("0"));
    t.setCell(3, 2, QStringLiteral("0,5"));
    const QList<QPointF> p = KurvenAuswahl::gueltigePunkte(t);
    // Column 1 holds -99 and column 2 now "0", so the first point taken comes from column 3.
    EXPECT_EQ(p.first(), QPointF(TextNachDouble(t.cell(3, 1)), 0.5));
    EXPECT_EQ(p.size(), 19); // points 1-20 rise, point 1 reads "0" now
}

TEST(KurvenAuswahlLogik, EinfuegenEntfernenUndRkl)
{
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    MemoryGrid t(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    KurvenAuswahl::tabelleLeeren(t);
    t.setCell(0, 1, QStringLiteral("gesendet:"));
    for (int c = 1; c < 42; ++c)
        t.setCell(c, 1, QString::number(c) + QStringLiteral(",5"));
    // Inserting moves the columns from 2 on to the right; the new one gets 0 and -99, and the old
    // last value "41,5" drops out of the table.
    KurvenAuswahl::einfuegen(t, 2);
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(t.cell(2, 2), QStringLiteral("-99"));
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("2,5"));
    EXPECT_EQ(t.cell(41, 1), QStringLiteral("40,5"));
    // Removing moves the columns back to the left. The value lost at the end does not return:
    // column 41 is filled with "0".
    KurvenAuswahl::entfernen(t, 2);
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("2,5"));
    EXPECT_EQ(t.cell(41, 1), QStringLiteral("0"));
    const QByteArray rkl = KurvenAuswahl::rklText(t);
    // The comma separates the cells, so a number with a decimal comma is put in quotation marks;
    // unquoted, "1,5" would read back as two cells.
    EXPECT_TRUE(rkl.contains("\r\ngesendet:,\"1,5\",\"2,5\","));
    EXPECT_TRUE(rkl.endsWith("\r\n"));
    MemoryGrid zurueck(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    ASSERT_TRUE(KurvenAuswahl::rklLesen(rkl, zurueck));
    for (int c = 0; c < 42; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(zurueck.cell(c, r), t.cell(c, r));
    // A line with too few cells is refused and not filled up.
    EXPECT_FALSE(KurvenAuswahl::rklLesen("1,2,3\r\n", zurueck));
    // The clipboard's tab-separated form reads back.
    MemoryGrid ablage(KurvenAuswahl::kSpalten, KurvenAuswahl::kZeilen, 1, 1);
    KurvenAuswahl::zwischenablageEinfuegen(KurvenAuswahl::zwischenablageText(t), ablage, 0, 0);
    EXPECT_EQ(ablage.cell(5, 1), t.cell(5, 1));
}

TEST(KurvenZuordnungLogik, NaechsteFreiePositionUndPfeile)
{
    KurvenZuordnung z(25, 25);
    // The anchors stand in for the dialog's layout and give the arrow ends in pixels, one row
    // every 21 pixels.
    z.zielAnker = [](int t) { return QPoint(300, 10 + 21 * t); };
    z.quellAnker = [](int n) { return QPoint(200, 10 + 21 * n); };
    z.standard();
    QStringList legenden = {QStringLiteral("Legende")};
    for (int t = 1; t <= 25; ++t)
        legenden.append(t <= 5 ? QStringLiteral("K") : QStringLiteral(" "));
    // Series 1 to 5 have a legend text and a single blank counts as free, so curve 1 goes to
    // series 6 and curve 7 to 12. Index 0 of the list is the heading, not a series.
    z.naechsteFreiePosition(legenden);
    EXPECT_EQ(z.zeile(1).nachNr, 6);
    EXPECT_EQ(z.zeile(7).nachNr, 12);
    z.standard();
    z.aufwaerts();
    EXPECT_EQ(z.zeile(1).nachNr, 1);
    z.abwaerts();
    EXPECT_EQ(z.zeile(1).nachNr, 2);
    EXPECT_EQ(z.ziel(25, 25), 0); // 26: past the last series
    z.quelleWaehlen(3);
    EXPECT_TRUE(z.auswahlOffen());
    // While a source is chosen and its target still open, its arrow has no end point; nachX 0
    // stands for that.
    EXPECT_EQ(z.zeile(3).nachX, 0);
    EXPECT_TRUE(z.zielWaehlen(9));
    EXPECT_EQ(z.zeile(3).nachNr, 9);
    // Choosing a target moves curve 3 alone; curve 4 keeps the series 5 it got from the step down.
    EXPECT_EQ(z.zeile(4).nachNr, 5);
}

TEST_F(Auswertung, LadenMessdatenLaeuftUeberDasHauptfenster)
{
    // A measured-data file with known curves, saved by the main window.
    g1Kurven();
    // Marks measured data as present, since the curves were written straight into the set and no
    // measurement ran.
    pruefung().messdatenVorhanden = 1;
    const QString datei = ordner.datei(QStringLiteral("kurven.rmd"));
    prompter.texte.append(datei);
    h->findChild<QPushButton *>(QStringLiteral("btnMessdatenSpeichern"))->click();
    ASSERT_TRUE(QFileInfo::exists(datei)) << qPrintable(log());
    h->KennliniendatenLoeschenExecute();
    // Shows that the deletion took effect; otherwise the value found after loading could be the
    // old one.
    ASSERT_NE(kurvensatz().iaWert(0, 1, 2, 10), 7 * 0.25 * 2);

    // The evaluation window's button asks for the file through the main window's loader.
    prompter.texte.append(datei);
    a->btnLadenMessdaten->click();
    // Point 10 of curve 2 is back with 3.5, and point 8 of curve 3 with -5 + 8 * 0.125 = -4 V.
    EXPECT_EQ(kurvensatz().iaWert(0, 1, 2, 10), 7 * 0.25 * 2);
    EXPECT_EQ(kurvensatz().uWert(0, 1, 3, 8), -4.0);
    // The window's load flag has to be back at 0 once the main window's loader has finished.
    EXPECT_EQ(a->modell.messdatenLaden, 0);
}
