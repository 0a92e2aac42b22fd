// The measured-data file through the main window's buttons in test mode: save after a
// static measurement, clear, load back byte for byte, the start argument and the F3
// hand-over, other locales, files of older programs, failed saves and damaged files.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/tagdatei.h"
#include "common/version.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kurvensatz.h"
#include "tester/main/startende.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QBuffer>
#include <QLineEdit>
#include <QtEndian>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Fixture for the file tests: each test starts with EF80 loaded, the curves cleared and test mode
// on. Dialogs are answered from prompter.texte, and prompter.protokoll records what was asked or
// reported, so a test queues its answer first, clicks, and then reads the record.
class MessdatenTestmodus : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        laden(QStringLiteral("EF80"));
        // The curve set as the start-up leaves it (cleared), which a loaded file's redraw
        // keeps as it stands.
        h->KennliniendatenLoeschenExecute();
        testmodus();
    }
    // A fixed path without the ID. The dialog's own proposal carries it ("EF80_#100.rmd"), so a
    // test that looks for the saved file has to use this name.
    QString messdatenDatei() const { return ordner.datei(QStringLiteral("Messdaten/EF80.rmd")); }
    // The result of findChild is used unchecked, so the name must be the object name of an
    // existing QPushButton.
    void klicken(const char *name) { h->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    QString memo(const char *name) const { return h->findChild<QPlainTextEdit *>(QString::fromLatin1(name))->toPlainText(); }
    QString nummer() const { return h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(); }
    // A measurement run and saved under the name the dialog proposes.
    void messenUndSpeichern()
    {
        statischeMessungKlicken();
        h->edtID->setText(QStringLiteral("100"));
        h->findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen"))->setPlainText(QStringLiteral("Zeile A\nZeile B"));
        // The answer has to be queued before the click, because the dialog opens and closes within
        // it. With nothing queued the dialog counts as cancelled.
        prompter.texte.append(messdatenDatei());
        klicken("btnMessdatenSpeichern");
    }
    void ladenVon(const QString &pfad)
    {
        prompter.texte.append(pfad);
        klicken("btnMessdatenLaden");
    }
};

} // namespace

TEST_F(MessdatenTestmodus, SpeichernLeerenLadenStelltAllesWiederHer)
{
    messenUndSpeichern();
    ASSERT_TRUE(QFileInfo::exists(messdatenDatei())) << qPrintable(log());
    EXPECT_TRUE(log().contains(QStringLiteral("Meßdaten gespeichert: ") + messdatenDatei()));
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabMeldungen"));
    // The dialog proposed the measured-data folder and the name of the name rule (tube
    // name and, by default, "_#" and the ID).
    ASSERT_FALSE(prompter.protokoll.isEmpty());
    // The save dialog is the last entry, so the successful save brought up no message box after
    // it.
    EXPECT_EQ(prompter.protokoll.last().art, QStringLiteral("speichern"));
    EXPECT_EQ(prompter.protokoll.last().text, ordner.datei(QStringLiteral("Messdaten/EF80_#100.rmd")));

    const QByteArray bytes = ordner.lesen(QStringLiteral("Messdaten/EF80.rmd"));
    Messdaten m;
    ASSERT_TRUE(MessdatenLesen(bytes, m));
    EXPECT_EQ(m.version, QStringLiteral("10.3.0.0"));
    EXPECT_EQ(m.roehrenDaten.rowCount(), 67);
    EXPECT_EQ(m.emission.rowCount(), 21);
    // A copy, not a reference: btnNeuClick below resets the live results, and the loaded values
    // are compared with these.
    const StatischeErgebnisse vorher = pruefung().ergebnisse;
    EXPECT_EQ(m.heizstrom, vorher.heizstrom);
    // The file counts the heating-up texts from 0 and the results count them from 1, so entry 0 of
    // the file belongs to entry 1 of the results.
    EXPECT_EQ(m.aufheizText[0], vorher.aufheizText[1]);
    const QString emission = zelle(1, 4), fadentest = memo("memFadentest"), vakuum = memo("memVakum");
    const QString daten23 = h->grdRoehrenDaten->cell(1, 23);

    // Without this clearing the checks after the load would also pass on values left over from the
    // run. The three expectations that follow prove that the window really was empty.
    h->btnNeuClick();
    EXPECT_TRUE(zelle(1, 4).isEmpty());
    EXPECT_EQ(pruefung().ergebnisse.heizstrom, 0.0);
    EXPECT_EQ(pruefung().messdatenVorhanden, 0);
    ladenVon(messdatenDatei());

    EXPECT_EQ(zelle(1, 4), emission);
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 23), daten23);
    EXPECT_EQ(memo("memFadentest"), fadentest);
    EXPECT_EQ(memo("memVakum"), vakuum);
    EXPECT_EQ(memo("memDruckbemerkungen"), QStringLiteral("Zeile A\nZeile B"));
    EXPECT_EQ(h->edtID->text(), QStringLiteral("100"));
    EXPECT_EQ(nummer(), QStringLiteral("100"));
    // The ID comes back in three places: as the text "100" in both edit fields and as the number
    // 100 in the main state.
    EXPECT_EQ(haupt().messungId, 100);
    EXPECT_EQ(pruefung().ergebnisse.heizstrom, vorher.heizstrom);
    EXPECT_EQ(pruefung().ergebnisse.aufheizzeit, vorher.aufheizzeit);
    EXPECT_EQ(pruefung().ergebnisse.aufheizText[1], vorher.aufheizText[1]);
    EXPECT_EQ(haupt().tastenGesperrt, 0);

    // The loaded state gives the same file again, byte for byte.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // Captures the window's state afresh and compares it with the bytes of the first save, so a
    // field that loading drops or reformats shows up here even if no expectation above names it.
    MessdatenSchreiben(b, MessdatenErfassen(h->pruefUmgebung()));
    EXPECT_EQ(b.data(), bytes);

    // A loaded measurement counts as not measured.
    prompter.protokoll.clear();
    // No answer is queued, and the whole message list must equal text 706 alone.
    klicken("btnMessdatenSpeichern");
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(706)});
}

TEST_F(MessdatenTestmodus, LadenLeertDieWertetabelleDerKurvenauswahl)
{
    messenUndSpeichern();
    auto *auswahl = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl")));
    ASSERT_TRUE(auswahl);
    // The marks are set after the run and the save, so only the load that follows can replace
    // them. Cells are addressed column first: columns 1 to 41, rows 1 and 2, with values that
    // differ from the expected "0".
    for (int c = 1; c <= 41; ++c) {
        auswahl->grdWertetabelle->setCell(c, 1, QStringLiteral("12,5"));
        auswahl->grdWertetabelle->setCell(c, 2, QStringLiteral("-99"));
    }
    ladenVon(messdatenDatei());
    for (int c = 1; c <= 41; ++c) {
        ASSERT_EQ(auswahl->grdWertetabelle->cell(c, 1), QStringLiteral("0")) << c;
        ASSERT_EQ(auswahl->grdWertetabelle->cell(c, 2), QStringLiteral("0")) << c;
    }
}

TEST_F(MessdatenTestmodus, DeutschGespeichertEnglischGeladen)
{
    messenUndSpeichern();
    // Without a comma in the saved text the comparison after the load would prove nothing about
    // the decimal separator.
    ASSERT_TRUE(zelle(1, 5).contains(QLatin1Char(','))) << qPrintable(zelle(1, 5));
    const QString komma = zelle(1, 5);
    int datenZeile = -1;
    // Takes the first row from 2 on whose value has a comma. If there is none, datenZeile stays -1
    // and the assertion below stops the test.
    for (int r = 2; r < h->grdRoehrenDaten->rowCount() && datenZeile < 0; ++r)
        if (h->grdRoehrenDaten->cell(1, r).contains(QLatin1Char(',')))
            datenZeile = r;
    ASSERT_GT(datenZeile, 0);
    const QString datenKomma = h->grdRoehrenDaten->cell(1, datenZeile);
    // The separators change between saving and loading, so the file still comes from the comma
    // setting while the window must show points, for example "12.5" for "12,5".
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    ladenVon(messdatenDatei());
    // replace() changes the string it is called on, hence a copy of the constant original.
    QString punkt = komma;
    EXPECT_EQ(zelle(1, 5), punkt.replace(QLatin1Char(','), QLatin1Char('.')));
    QString datenPunkt = datenKomma;
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, datenZeile), datenPunkt.replace(QLatin1Char(','), QLatin1Char('.')));
}

TEST_F(MessdatenTestmodus, DateiEinesAelterenProgrammsMitAlterKurvenart)
{
    // No measurement is run: the captured state only serves as a frame, and the fields that matter
    // are set by hand.
    Messdaten m = MessdatenErfassen(h->pruefUmgebung());
    m.roehreAngefragt = QStringLiteral("EF80");
    m.version = QStringLiteral("10.2.7.9");
    m.roehrenDaten.setCell(1, 51, QStringLiteral("UA-Kennl."));
    m.aufheizText[0] = QStringLiteral("17");
    m.heizstrom = 300.0;
    ASSERT_TRUE(TagDateiSchreiben(ordner.datei(QStringLiteral("alt.rmd")), [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    pruefung().ergebnisse.aufheizText[1] = QStringLiteral("alt");
    ladenVon(ordner.datei(QStringLiteral("alt.rmd")));
    EXPECT_EQ(h->grdRoehrenDaten->cell(1, 51), QStringLiteral("UA/IA"));
    EXPECT_TRUE(pruefung().ergebnisse.aufheizText[1].isEmpty());
    EXPECT_EQ(pruefung().ergebnisse.heizstrom, 0.0);
}

TEST_F(MessdatenTestmodus, StartargumentUndUebergabeLadenDieDatei)
{
    messenUndSpeichern();
    // The upper-case extension checks that both ways of opening accept ".RMD" as well.
    ASSERT_TRUE(QFile::rename(messdatenDatei(), ordner.datei(QStringLiteral("Messdaten/EF80.RMD"))));
    const QString gross = ordner.datei(QStringLiteral("Messdaten/EF80.RMD"));
    h->btnNeuClick();
    haupt().kommandozeile = QStringList{gross};
    h->startDateiOeffnen();
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
    EXPECT_FALSE(zelle(1, 4).isEmpty());
    EXPECT_EQ(haupt().ladeModus, 0);

    // Cleared again, so that the cells checked next can only come from the F3 hand-over and not
    // from the start argument.
    h->btnNeuClick();
    Uebergabe u;
    u.art = QStringLiteral("rmd");
    u.pfad = gross;
    ASSERT_TRUE(UebergabeSchreiben(ordner.datei(QStringLiteral("uebergabe.dat")), u));
    h->FormKeyDown(Qt::Key_F3);
    EXPECT_EQ(zelle(1, 1), QStringLiteral("Pentode"));
    EXPECT_FALSE(zelle(1, 4).isEmpty());
    EXPECT_EQ(haupt().ladeModus, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei(QStringLiteral("uebergabe.dat"))));

    // A missing file: text 22, " - " and the path; the window stays cleared.
    prompter.protokoll.clear();
    const QString fehlt = ordner.datei(QStringLiteral("Messdaten/fehlt.rmd"));
    u.pfad = fehlt;
    // The F3 before this consumed the hand-over file, so it is written anew; u.art is still "rmd".
    // The window is not cleared by hand here: cell (1, 4) was filled a moment ago, so finding it
    // empty afterwards shows that the failed load itself cleared it.
    ASSERT_TRUE(UebergabeSchreiben(ordner.datei(QStringLiteral("uebergabe.dat")), u));
    h->FormKeyDown(Qt::Key_F3);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(22) + QStringLiteral(" - ") + fehlt});
    EXPECT_TRUE(zelle(1, 4).isEmpty());
}

TEST_F(MessdatenTestmodus, SpeichernInGesperrtenOrdnerMeldetDenFehler)
{
    messenUndSpeichern();
    const QByteArray vorher = ordner.lesen(QStringLiteral("Messdaten/EF80.rmd"));
    statischeMessungKlicken();
    // Log, prompter record and flag are reset so that the checks below see only the attempt on the
    // locked folder and not the successful save before it.
    h->memMeldungen->clear();
    prompter.protokoll.clear();
    pruefung().messdaten.speichernAbgebrochen = 0;
    {
        // The lock lasts for this block only and is gone before the old file is read back for
        // comparison.
        TestHilfen::SchreibSperre sperre(ordner.datei(QStringLiteral("Messdaten")));
        // The file on disk was saved with ID 100, so an overwrite with 101 would show in the byte
        // comparison.
        h->edtID->setText(QStringLiteral("101"));
        prompter.texte.append(messdatenDatei());
        klicken("btnMessdatenSpeichern");
    }
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(930) + QLatin1Char(' ') + messdatenDatei()});
    EXPECT_FALSE(log().contains(Meldungstext(253)));
    EXPECT_EQ(pruefung().messdaten.speichernAbgebrochen, 1);
    EXPECT_EQ(ordner.lesen(QStringLiteral("Messdaten/EF80.rmd")), vorher);
    EXPECT_EQ(haupt().tastenGesperrt, 0);

    // A cancelled dialog: text 643 in the log, the flag set, nothing written.
    pruefung().messdaten.speichernAbgebrochen = 0;
    // Nothing is queued this time, which makes the dialog count as cancelled.
    klicken("btnMessdatenSpeichern");
    EXPECT_TRUE(log().contains(Meldungstext(643)));
    EXPECT_EQ(pruefung().messdaten.speichernAbgebrochen, 1);
}

TEST_F(MessdatenTestmodus, BeschaedigteDateiLaesstDasFensterGeleert)
{
    messenUndSpeichern();
    const QByteArray gut = ordner.lesen(QStringLiteral("Messdaten/EF80.rmd"));
    const qsizetype satz2 = 5 + 4;
    QByteArray zaehler = gut;
    // Puts the 32-bit value 1000 at byte 9 + 9 + 5 = 23, and the next line does the same at byte 9
    // + 27 + 5 = 41. The length of the file stays unchanged.
    qToLittleEndian<qint32>(1000, zaehler.data() + satz2 + 9 + 5);
    qToLittleEndian<qint32>(1000, zaehler.data() + satz2 + 27 + 5);
    // The explicit size 5 is needed because the pattern contains zero bytes; without it the
    // QByteArray would end after "\x08".
    const qsizetype satz7 = gut.indexOf(QByteArray("d\x08\x00\x00\x00", 5));
    // Keeps 500 * 13 + 4 = 6504 bytes from the match on. left() returns the whole array when asked
    // for more than there is, so the saved file must be longer than this for the copy to be cut at
    // all.
    QByteArray kurz = gut.left(satz7 + 500 * 13 + 4);
    QByteArray typ = gut;
    // Changes only the leading letter of the match; the four bytes after it stay as they were.
    typ[satz7] = 'S';
    for (const QByteArray &d : {zaehler, kurz, typ}) {
        ordner.schreiben(QStringLiteral("kaputt.rmd"), d);
        // Emptied for each copy, so the list must hold exactly one message per damaged file.
        prompter.protokoll.clear();
        ladenVon(ordner.datei(QStringLiteral("kaputt.rmd")));
        EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Messdaten-Datei beschädigt: ") + ordner.datei(QStringLiteral("kaputt.rmd"))});
        // The grids keep their usual size, 4 columns with 67 and 21 rows, so the 1000 from the
        // first copy has not become a grid dimension.
        EXPECT_EQ(h->grdRoehrenDaten->colCount(), 4);
        EXPECT_EQ(h->grdRoehrenDaten->rowCount(), 67);
        EXPECT_EQ(h->grdEmission->colCount(), 4);
        EXPECT_EQ(h->grdEmission->rowCount(), 21);
        EXPECT_TRUE(zelle(1, 4).isEmpty());
        // Before the first copy the field still held "100" from the save, so the load must have
        // emptied it even though it failed.
        EXPECT_TRUE(h->edtID->text().isEmpty());
        EXPECT_EQ(haupt().tastenGesperrt, 0);
    }
}

TEST_F(MessdatenTestmodus, NeuLeertKurvenUndAnlageHaken)
{
    kurvensatz().ia[Kurven::index(1, 1, 1, 0)] = 5.0;
    pruefung().messdatenVorhanden = 1;
    h->btnNeuClick();
    // -99 marks a curve point without a value; the 5.0 set above must not survive.
    EXPECT_EQ(kurvensatz().ia[Kurven::index(1, 1, 1, 0)], -99.0);
    EXPECT_EQ(pruefung().messdatenVorhanden, 0);
    ASSERT_NE(h->chkInclMessdaten, nullptr);
    EXPECT_EQ(h->chkInclMessdaten->text(), QStringLiteral("Messdaten als Anlage"));
    // The box starts unticked: the first click sets the flag to 1 and the second takes it back to
    // 0.
    h->chkInclMessdaten->click();
    EXPECT_EQ(pruefung().messdaten.anlageEinschliessen, 1);
    h->chkInclMessdaten->click();
    EXPECT_EQ(pruefung().messdaten.anlageEinschliessen, 0);
}
