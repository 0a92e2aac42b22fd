// The tube record editor: form and record, change marks, saving with the duplicate check,
// navigation, new and duplicate records, locks, the presentation per kind and the input
// aids.
#include "editor_umgebung.h"

#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "platform/dateiliste.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "tester/database/kyrillisch.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace F = RoehrenFeld;

// Reads the record before and after an untouched save and compares the two, which shows any value
// that is lost or rounded on the way from the table into the form and back.
TEST_F(EditorTest, FormulargefuelltUndUnveraendertGespeichertBleibtDerSatz)
{
    const qint32 ef80 = satzVon(QStringLiteral("EF80"));
    // A negative number means the designation was not found. The test has to stop here, because
    // the cast to quint32 below would turn -1 into a huge record number.
    ASSERT_GE(ef80, 0);
    // The record as the tube record reads it before.
    RoehrenDatensatz vorher;
    DatensatzLesen(vorher, static_cast<quint32>(ef80));
    zeigen(ef80, [&] {
        EXPECT_EQ(maske->windowTitle(), bibliothek().produktname + QString::fromUtf8(" - Röhrendaten"));
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("EF80"));
        // The number of decimals belongs to the field: the heater voltage shows two, the heater
        // current three, and the limit Ag2maxv further down none.
        EXPECT_EQ(edit(F::Heizung_vo)->text(), QStringLiteral("6,30"));
        EXPECT_EQ(edit(F::Heizung_a)->text(), QStringLiteral("0,300"));
        EXPECT_EQ(maske->edtValdrix_Sockel->currentText(), QStringLiteral("Noval B9A"));
        // The pin edits are addressed by offset from the first one, so this relies on the pin
        // fields having consecutive numbers: Sa1 + 6 is the seventh.
        EXPECT_EQ(edit(F::Sa1 + 6)->text(), QStringLiteral("A"));
        EXPECT_EQ(maske->edtValdrix_Saart->currentText(), QStringLiteral("Pentode"));
        EXPECT_EQ(edit(F::Ag1mess)->text(), QStringLiteral("-2,00"));
        EXPECT_EQ(edit(F::Ag2maxv)->text(), QStringLiteral("300"));
        EXPECT_TRUE(maske->chkValdrix_Getestet->isChecked());
        EXPECT_FALSE(maske->chkValdrix_DatenGeaendert->isChecked());
        EXPECT_TRUE(maske->rbnSpannungsregelung->isChecked());
        EXPECT_EQ(maske->edtValdrix_manufact->text(), QStringLiteral("PH"));
        EXPECT_EQ(maske->labHersteller->text(), QStringLiteral("Philips"));
        EXPECT_EQ(maske->liste(F::Heizart)->currentText(), QStringLiteral("indirekt"));
        EXPECT_EQ(static_cast<QPlainTextEdit *>(maske->feld(F::Bemerkunge))->toPlainText(), QStringLiteral("Breitband-HF-Pentode"));
        EXPECT_EQ(maske->liste(F::Regenerier)->currentText(), QStringLiteral("1   sanft"));
        // The help grid lists the kinds (sorted, '~' kinds left out) and shows the record's.
        EXPECT_EQ(maske->grdInfo->cell(1, 0), QStringLiteral("S2  +1"));
        EXPECT_GT(maske->grdInfo->rowCount(), 10);
        EXPECT_EQ(maske->grdInfo->cell(0, maske->grdInfo->currentRow()), QStringLiteral("Pentode"));
        // cell takes the column first and then the row. Row 0 is the heading, so the kinds start
        // at row 1.
        for (int r = 1; r < maske->grdInfo->rowCount(); ++r)
            EXPECT_FALSE(maske->grdInfo->cell(0, r).startsWith(QLatin1Char('~')));
        // Filling the form marks nothing.
        EXPECT_EQ(roehrenDb().nameGeaendert, 0);
        // A successful OK saves and closes the window; a refused save would leave it open, so the
        // visibility check below also proves that the save went through.
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    // The same values; position 39 written 0.
    RoehrenDatensatz nachher;
    DatensatzLesen(nachher, static_cast<quint32>(ef80));
    // The three arrays share one field index, so a single loop covers texts, numbers and whole
    // numbers. Numbers are compared for exact equality, since nothing was edited and no rounding
    // is allowed to creep in.
    for (int f = 0; f < kRoehrenFelder; ++f) {
        EXPECT_EQ(nachher.texte[f].toStdString(), vorher.texte[f].toStdString()) << f;
        EXPECT_EQ(nachher.zahlen[f], vorher.zahlen[f]) << f;
        EXPECT_EQ(nachher.ganze[f], vorher.ganze[f]) << f;
    }
    EXPECT_EQ(feldText(ef80, F::Unbenutzt), QStringLiteral("0"));
    EXPECT_EQ(feldText(ef80, F::Heizung_vo), QStringLiteral("6,30"));
}

// Two states work together here: nameGeaendert remembers that the designation was edited, and
// while it is 1 a change to another field does not set the change mark. The order of the edits
// therefore decides the result.
TEST_F(EditorTest, AenderungsmarkeNurFuerDatenNichtFuerDenNamen)
{
    const qint32 ef80 = satzVon(QStringLiteral("EF80"));
    // Editing only the designation marks nothing; a change after it neither.
    zeigen(ef80, [&] {
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EF80X"));
        EXPECT_EQ(roehrenDb().nameGeaendert, 1);
        EXPECT_FALSE(maske->chkValdrix_DatenGeaendert->isChecked());
        tippen(edit(F::Heizung_a), QStringLiteral("0,31"));
        EXPECT_FALSE(maske->chkValdrix_DatenGeaendert->isChecked());
        EXPECT_TRUE(maske->edtValdrix_DatenGeaendertDurch->text().isEmpty());
    });
    // Any other field first: the record is marked with the data collector.
    zeigen(ef80, [&] {
        // The flag must start again at 0 with each opening. If the 1 from the opening before were
        // kept, the edit below would leave the record unmarked.
        EXPECT_EQ(roehrenDb().nameGeaendert, 0);
        tippen(edit(F::Heizung_a), QStringLiteral("0,31"));
        EXPECT_TRUE(maske->chkValdrix_DatenGeaendert->isChecked());
        EXPECT_EQ(maske->edtValdrix_DatenGeaendertDurch->text(), QStringLiteral("Erfasser"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    // Typed as 0,31 and read back with the three decimals of the field.
    EXPECT_EQ(feldText(ef80, F::Heizung_a), QStringLiteral("0,310"));
    EXPECT_EQ(feldText(ef80, F::DatenGeaendert), QStringLiteral("ja"));
    // Field 109 is given by its number; it holds the name that the form showed in
    // edtValdrix_DatenGeaendertDurch before the save.
    EXPECT_EQ(feldText(ef80, 109), QStringLiteral("Erfasser"));
    // A click on the checked flag counts as a change too.
    zeigen(ef80, [&] {
        // The save above left the record marked, so the mark and the name are taken away first;
        // otherwise the check after the click would hold without the click doing anything.
        // setChecked emits no clicked signal, so it does not stand in for a user's click.
        maske->chkValdrix_DatenGeaendert->setChecked(false);
        maske->edtValdrix_DatenGeaendertDurch->clear();
        QTest::mouseClick(maske->chkValdrix_Getestet, Qt::LeftButton);
        EXPECT_TRUE(maske->chkValdrix_DatenGeaendert->isChecked());
    });
}

TEST_F(EditorTest, DoppelteBezeichnungWirdAbgewiesen)
{
    const qint32 ef80 = satzVon(QStringLiteral("EF80"));
    // The raw bytes of the table, compared at the end to prove that the accepted save really wrote
    // to the file.
    const QByteArray vorher = ordner.lesen("Valdrix.dbf");
    zeigen(ef80, [&] {
        // The table holds this designation as EF86, so the refusal also shows that the duplicate
        // check ignores case. The message repeats the text as it was typed.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("ef86"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        // A refused save leaves the window open and this flag at 1. The later successful save has
        // to set it back to 0, which is checked after the window has closed.
        EXPECT_EQ(roehrenDb().speichernAbgelehnt, 1);
        EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: ef86 bereits in Datenbank vorhanden")));
        // Its own designation in another case is no duplicate.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("ef80"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_EQ(roehrenDb().speichernAbgelehnt, 0);
    // Field 0 is the designation. It is stored with the new case, so a change of case alone is
    // written and not dropped as unchanged.
    EXPECT_EQ(feldText(ef80, 0), QStringLiteral("ef80"));
    EXPECT_NE(ordner.lesen("Valdrix.dbf"), vorher);
}

// The editor moves through the hit list by index, not by record number: aktuellerTreffer is the
// row, and column 0 of that row holds the record number as text. Each move saves the current
// record first.
TEST_F(EditorTest, NavigationDurchDieTreffer)
{
    // A hit list of three records.
    const qint32 saetze[3] = {satzVon(QStringLiteral("ECC81")), satzVon(QStringLiteral("ECC82")), satzVon(QStringLiteral("ECC83"))};
    MemoryGrid treffer(3, 3, 0, 0);
    for (int r = 0; r < 3; ++r)
        treffer.setCell(0, r, QString::number(saetze[r]));
    // The editor gets a pointer to a grid that lives on this test's stack. It has to be taken back
    // at the end of the test, before the grid is destroyed, or later tests would reach a dead
    // object.
    dbase().ergebnisGrid = &treffer;
    dbase().trefferanzahl = 3;
    // Rows count from 0, so 1 is the middle hit and there is one step free in either direction.
    roehrenDb().aktuellerTreffer = 1;
    zeigen(saetze[1], [&] {
        EXPECT_TRUE(maske->btnVor->isVisible());
        EXPECT_TRUE(maske->btnNeuer->isVisible());
        QTest::mouseClick(maske->btnVor, Qt::LeftButton);
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("ECC83"));
        EXPECT_EQ(roehrenDb().aktuellerTreffer, 2);
        // At the end the record is saved and shown again.
        tippen(edit(F::Heizung_a), QStringLiteral("0,16"));
        // There is no row 3, so the index stays at 2. The edit typed as 0,16 now reads 0,160, the
        // form it takes when the stored record is shown again.
        QTest::mouseClick(maske->btnVor, Qt::LeftButton);
        EXPECT_EQ(roehrenDb().aktuellerTreffer, 2);
        EXPECT_EQ(edit(F::Heizung_a)->text(), QStringLiteral("0,160"));
        // Three clicks for two possible steps: the index goes from 2 to 1 to 0, and the third
        // click has to stay at the first hit.
        QTest::mouseClick(maske->btnZurueck, Qt::LeftButton);
        QTest::mouseClick(maske->btnZurueck, Qt::LeftButton);
        QTest::mouseClick(maske->btnZurueck, Qt::LeftButton);
        EXPECT_EQ(roehrenDb().aktuellerTreffer, 0);
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("ECC81"));
        EXPECT_EQ(roehrenDb().aktuellerDatensatz, saetze[0]);
        // A refused save does not move.
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("ECC82"));
        // The second hit already holds ECC82, so the save before the move is refused. Had the move
        // gone ahead, the index would be 1 and the typed designation would be gone from the form.
        QTest::mouseClick(maske->btnVor, Qt::LeftButton);
        EXPECT_EQ(roehrenDb().aktuellerTreffer, 0);
    });
    // Confirms in the table itself that moving on stored the edit, without OK having been clicked
    // for this record.
    EXPECT_EQ(feldText(saetze[2], F::Heizung_a), QStringLiteral("0,160"));
    dbase().ergebnisGrid = nullptr;
}

TEST_F(EditorTest, NeuerUndDuplizierterSatz)
{
    // The count is fetched fresh because the expected record numbers derive from it. Records count
    // from 0, so with a count of 20 the first new record gets number 20 and the duplicate after it
    // 21.
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    const qint32 el84 = satzVon(QStringLiteral("EL84"));
    // -1 asks for a new record in place of an existing one. The request flag is already taken back
    // while the form is open, and the sort flag is set because a new designation is about to join
    // the table.
    zeigen(-1, [&] {
        EXPECT_FALSE(roehrenDb().neuerDatensatzAngefordert);
        EXPECT_EQ(roehrenDb().neuSortierenNoetig, 1);
        EXPECT_TRUE(maske->edtValdrix_Roehrenname->text().isEmpty());
        EXPECT_EQ(edit(F::Datenerfas)->text(), QStringLiteral("Erfasser"));
        EXPECT_TRUE(maske->rbnSpannungsregelung->isChecked());
        // A new record starts out marked as changed, although nobody has typed anything yet.
        EXPECT_TRUE(maske->chkValdrix_DatenGeaendert->isChecked());
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EC92"));
        tippen(edit(F::Heizung_vo), QStringLiteral("6,3"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(satzVon(QStringLiteral("EC92")), qint32(anzahl));
    EXPECT_EQ(feldText(qint32(anzahl), F::Getestet), QStringLiteral("nein"));
    EXPECT_EQ(feldText(qint32(anzahl), F::Heizung_vo), QStringLiteral("6,30"));
    // The request was taken: the next opening shows a record again.
    EXPECT_FALSE(roehrenDb().neuerDatensatzAngefordert);

    // Set back by hand, because the new record above left it at 1 and the check after duplicating
    // would prove nothing.
    roehrenDb().neuSortierenNoetig = 0;
    zeigen(el84, [&] {
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        // The suffix starts with two blanks, and the search for the duplicate below has to spell
        // them the same way.
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("EL84  _dup"));
        EXPECT_FALSE(maske->chkValdrix_Getestet->isChecked());
        EXPECT_TRUE(maske->chkValdrix_DatenGeaendert->isChecked());
        // Unlike a mark set by an edit, the mark of a duplicate comes without a name.
        EXPECT_TRUE(maske->edtValdrix_DatenGeaendertDurch->text().isEmpty());
        EXPECT_FALSE(maske->FileListBoxEx1->isEnabled());
        EXPECT_EQ(roehrenDb().neuSortierenNoetig, 1);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    const qint32 dup = satzVon(QStringLiteral("EL84  _dup"));
    // The duplicate is appended behind the new record saved above; the original keeps its number
    // and its designation.
    EXPECT_EQ(dup, qint32(anzahl) + 1);
    EXPECT_EQ(feldText(dup, F::Sockel), feldText(el84, F::Sockel));
    EXPECT_EQ(feldText(el84, 0), QStringLiteral("EL84"));

    // A designation of the full width gives itself again and is refused at the save.
    zeigen(el84, [&] {
        // 30 characters fill the designation completely. This renames the EL84 record itself, so
        // the search for the long name below finds that record and el84 no longer stands for an
        // EL84.
        tippen(maske->edtValdrix_Roehrenname, QString(30, QLatin1Char('Z')));
        QTest::mouseClick(maske->btnNeuer, Qt::LeftButton); // saves the long name first
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("NEU1"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
    });
    const qint32 lang = satzVon(QString(30, QLatin1Char('Z')));
    ASSERT_GE(lang, 0);
    // Emptied so that the comparison below can expect exactly one message.
    prompter.protokoll.clear();
    zeigen(lang, [&] {
        // No room is left for the suffix, so the duplicate carries the very designation of its
        // original. That is why the following OK meets the duplicate check.
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QString(30, QLatin1Char('Z')));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
    });
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: ") + QString(30, QLatin1Char('Z'))
                                                + QStringLiteral(" bereits in Datenbank vorhanden")));
}

TEST_F(EditorTest, SchreibfehlerLaesstDasFensterOffen)
{
    zeigen(-1, [&] {
        tippen(maske->edtValdrix_Roehrenname, QStringLiteral("EC92"));
        {
            // The write lock lasts for this block only. Its destructor has to run before the
            // second OK, which is expected to succeed with the same form contents.
            TestHilfen::SchreibSperre sperre(ordner.pfad());
            QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        }
        EXPECT_TRUE(maske->isVisible());
        EXPECT_EQ(roehrenDb().speichernAbgelehnt, 1);
        // Guards the access to the first message below. Inside the lambda an ASSERT leaves the
        // lambda only, and the rest of the test still runs.
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen()[0].contains(QStringLiteral("nicht gespeichert")));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    // The record was refused once and saved once; finding it shows that the failed attempt did not
    // spoil the second.
    EXPECT_GE(satzVon(QStringLiteral("EC92")), 0);
}

// Goes through the cases of a record lock in turn: free, held by another operator, held under the
// editor's own operator name, and locking switched off. The lock is a file, so its existence tells
// who took or released it at each step.
TEST_F(EditorTest, SperrenFremdAbgewiesenEigenSchliesstUndFreigabe)
{
    dbase().multiUser = true;
    const qint32 ef80 = satzVon(QStringLiteral("EF80"));
    // The name is made from the table and the record number, so the same path serves for all the
    // cases below.
    const QString sperre = SperrdateiName(QStringLiteral("Valdrix.dbf"), ef80);
    // Opened: the record is locked for the operator, closed: released.
    zeigen(ef80, [&] {
        EXPECT_TRUE(QFileInfo::exists(sperre));
        QTest::mouseClick(maske->btnAbbrechen, Qt::LeftButton);
    });
    EXPECT_FALSE(QFileInfo::exists(sperre));

    // Another operator's lock of today: shown, every save refused with message 923.
    dbase().multiUser = true;
    // Returns 0 when the lock was taken. It is placed before the editor opens, so that the editor
    // finds the record held by Huber.
    ASSERT_EQ(MultiUserDatensatzSperren(QStringLiteral("Valdrix.dbf"), ef80, QStringLiteral("Huber")), 0);
    const QByteArray tabelle = ordner.lesen("Valdrix.dbf");
    zeigen(ef80, [&] {
        // The holder's name stands between two message texts. value() returns an empty string if
        // no message came, so a missing message fails the check instead of reading past the end of
        // the list.
        EXPECT_EQ(prompter.meldungen().value(0), Meldungstext(924) + QStringLiteral("Huber") + Meldungstext(925));
        tippen(edit(F::Heizung_a), QStringLiteral("0,5"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen().value(1), Meldungstext(923));
    });
    // Byte for byte the same table, so the refused save left not even a partial change.
    EXPECT_EQ(ordner.lesen("Valdrix.dbf"), tabelle);
    EXPECT_TRUE(QFileInfo::exists(sperre)); // Huber's lock stays
    // The editor does not release a lock it was refused, so the test removes the file itself to
    // free the record for the next case.
    QFile::remove(sperre);

    // An own lock of today (a second opening): message 926, the editor closes itself 300 ms later.
    prompter.protokoll.clear();
    ASSERT_EQ(MultiUserDatensatzSperren(QStringLiteral("Valdrix.dbf"), ef80, QStringLiteral("Meier")), 0);
    bool zu = false;
    zeigen(ef80, [&] {
        EXPECT_EQ(prompter.meldungen(), QStringList(Meldungstext(926)));
        EXPECT_TRUE(maske->tmrSchliesseForm->isActive());
        // The closing is done by a timer, which can fire only while events are processed. The loop
        // keeps them running until the window is gone, and zu then shows that the wait really came
        // to its end.
        while (maske->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        zu = true;
    }, false, false);
    EXPECT_TRUE(zu);
    EXPECT_TRUE(QFileInfo::exists(sperre)); // a refused lock is not released
    QFile::remove(sperre);

    // Without multi-user locking nothing is written.
    dbase().multiUser = false;
    zeigen(ef80, [&] { EXPECT_FALSE(QFileInfo::exists(sperre)); });
}

TEST_F(EditorTest, DarstellungJeSystemart)
{
    // What the form must show for one kind. The flags say "shown", so the checks compare
    // isHidden() with their negation. gross tells whether pins are turned to upper case.
    struct Fall {
        const char *art;
        const char *ua, *ug2, *ia, *s, *grenzUa;
        bool dekatronLabels;
        bool system2, system3;     // typical values columns shown
        bool stifteB, stifteC;     // pin columns of systems 2 and 3 shown
        bool stifte17, nixieLegende, stiftzuordnung;
        bool gross;
    };
    // Neighbouring rows differ on purpose: Dekatron expects the texts of Nixie but has its own
    // labels and upper-case pins, and Nixie bi shows the columns of system 2 while those of system
    // 3 stay hidden.
    const Fall faelle[] = {
        {"Stabi", "Ustab [V]:", "Uhelp [V]:", "Ik [mA]:", "S [mA/V]:", "Uignition [V]:", false, true, true, true, true, false, false, false, true},
        {"Nixie", "UA / L [V]", "Betriebsspannung [V]:", "min.IK [mA]:", "Uzünd [V]:", "U A [V]:", false, false, false, false, true, true, true, false, false},
        {"VFD Anzeige", "UA / L [V]", "Betriebsspannung [V]:", "min.IK [mA]:", "Uzünd [V]:", "U A [V]:", false, false, false, false, true, true, true, false, false},
        {"Dekatron", "UA / L [V]", "Betriebsspannung [V]:", "min.IK [mA]:", "Uzünd [V]:", "U A [V]:", true, false, false, false, true, true, true, false, true},
        {"Nixie bi", "UA / L [V]", "Betriebsspannung [V]:", "min.IK [mA]:", "Uzünd [V]:", "U A [V]:", false, true, false, true, false, false, true, false, false},
        {"Pentode", "UA / L [V]", "UG2/An/Stn [V]", "IA/L Soll [mA]", "S [mA/V]:", "U A [V]:", false, true, true, true, true, false, false, true, true},
    };
    zeigen(satzVon(QStringLiteral("EF80")), [&] {
        auto label = [&](const char *name) { return maske->findChild<QLabel *>(QString::fromLatin1(name)); };
        // The kinds are set one after another in the same open form, so each row also checks that
        // the kind before it left nothing behind: Dekatron hides labUA, and Nixie bi right after
        // it has to bring it back.
        for (const Fall &f : faelle) {
            SCOPED_TRACE(f.art);
            // Sets the text directly, so the presentation must follow the text of the box and not
            // depend on a row being picked from its list.
            maske->edtValdrix_Saart->setEditText(QString::fromUtf8(f.art));
            EXPECT_EQ(label("labUA")->text(), QString::fromUtf8(f.ua));
            EXPECT_EQ(label("labUG2")->text(), QString::fromUtf8(f.ug2));
            EXPECT_EQ(label("labIA")->text(), QString::fromUtf8(f.ia));
            EXPECT_EQ(label("labS")->text(), QString::fromUtf8(f.s));
            EXPECT_EQ(label("labGrenzUA")->text(), QString::fromUtf8(f.grenzUa));
            // isHidden() and not isVisible(): a widget on a tab page that is not in front is
            // invisible without having been hidden itself.
            EXPECT_EQ(label("labUguidesPlus")->isHidden(), !f.dekatronLabels);
            EXPECT_EQ(label("labSteps")->isHidden(), !f.dekatronLabels);
            EXPECT_EQ(label("labUA")->isHidden(), f.dekatronLabels);
            EXPECT_EQ(edit(F::Aamess + 1)->isHidden(), !f.system2);
            EXPECT_EQ(edit(F::Aamess + 2)->isHidden(), !f.system3);
            EXPECT_EQ(edit(F::Sb1)->isHidden(), !f.stifteB);
            EXPECT_EQ(edit(F::Sc1)->isHidden(), !f.stifteC);
            EXPECT_EQ(label("labStift11")->isHidden(), !f.stifte17);
            EXPECT_EQ(label("labLegendeNixie1")->isHidden(), !f.nixieLegende);
            EXPECT_EQ(label("labStiftzuordnung")->isHidden(), !f.stiftzuordnung);
            // Pins typed in upper case or as typed.
            tippen(edit(F::Sa1), QStringLiteral("st1"));
            // The same typed st1 becomes ST1 for a tube kind such as Pentode and stays st1 for the
            // Nixie kinds and the VFD.
            EXPECT_EQ(edit(F::Sa1)->text(), f.gross ? QStringLiteral("ST1") : QStringLiteral("st1"));
        }
        // Dekatron: system 1's UG1 with one decimal, UG3 without; a fill sets them back.
        maske->edtValdrix_Saart->setEditText(QStringLiteral("Dekatron"));
        // The value stays -2 throughout; the number of decimals alone changes, from one under
        // Dekatron to two after the refill.
        EXPECT_EQ(edit(F::Ag1mess)->text(), QStringLiteral("-2,0"));
        EXPECT_EQ(edit(F::Ag3mess)->text(), QStringLiteral("0"));
        maske->GlobalNachFormExecute();
        EXPECT_EQ(edit(F::Ag1mess)->text(), QStringLiteral("-2,00"));
        EXPECT_EQ(edit(F::Ag3mess)->text(), QStringLiteral("0,0"));
    });
}

TEST_F(EditorTest, EingabehilfenListenHerstellerKyrillischLaengeG1)
{
    zeigen(satzVon(QStringLiteral("EF80")), [&] {
        // Lists take only listed values; the heater kind takes typed text.
        QComboBox *art = maske->edtValdrix_Saart;
        // Key events are sent through the box as a user's typing would be, because setEditText
        // goes around the filter that is tested here.
        art->setFocus();
        QTest::keyClicks(art, QStringLiteral("xyz"));
        EXPECT_EQ(art->currentText(), QStringLiteral("Pentode"));
        QTest::keyClicks(maske->edtValdrix_Sockel, QStringLiteral("q"));
        EXPECT_EQ(maske->edtValdrix_Sockel->currentText(), QStringLiteral("Noval B9A"));
        // Emptied first, so that the typed text stands alone and is not added to the entry of the
        // record.
        maske->liste(F::Heizart)->lineEdit()->clear();
        QTest::keyClicks(maske->liste(F::Heizart), QStringLiteral("halb"));
        EXPECT_EQ(maske->liste(F::Heizart)->currentText(), QStringLiteral("halb"));
        // Numbers: digits and the decimal separator only; a typed '.' becomes ','.
        tippen(edit(F::Heizung_a), QStringLiteral("a0.3x5"));
        // The letters a and x are dropped and the point becomes a comma, which leaves 0,35.
        EXPECT_EQ(edit(F::Heizung_a)->text(), QStringLiteral("0,35"));
        tippen(edit(F::Heizung_vo), QStringLiteral("-12345,678"));
        // The minus sign is refused in this field, the fifth digit before the comma is dropped and
        // so is the third after it: 1234,67 remains. The grid voltage below does accept a minus.
        EXPECT_EQ(edit(F::Heizung_vo)->text(), QStringLiteral("1234,67"));
        tippen(edit(F::Ag1mess), QStringLiteral("-1,5"));
        EXPECT_EQ(edit(F::Ag1mess)->text(), QStringLiteral("-1,5"));
        tippen(edit(F::Ag2maxv), QStringLiteral("25,5"));
        // This field has no decimals, so the comma is swallowed and the digits close up to 255.
        EXPECT_EQ(edit(F::Ag2maxv)->text(), QStringLiteral("255"));
        // Leaving a number edit shows its decimals.
        maske->edtValdrix_Roehrenname->setFocus();
        EXPECT_EQ(edit(F::Ag1mess)->text(), QStringLiteral("-1,50"));

        // Manufacturer code: cut to 4, spelt as the list spells it, name shown.
        tippen(maske->edtValdrix_manufact, QStringLiteral("tfk"));
        EXPECT_EQ(maske->edtValdrix_manufact->text(), QStringLiteral("TFK"));
        EXPECT_EQ(maske->labHersteller->text(), QStringLiteral("Telefunken"));
        maske->edtValdrix_manufact->setText(QStringLiteral("ABCDEF"));
        // The cut happens with text set by the program too. ABCD is not in the list, so the name
        // beside it is emptied and does not go on showing the maker before.
        EXPECT_EQ(maske->edtValdrix_manufact->text(), QStringLiteral("ABCD"));
        EXPECT_TRUE(maske->labHersteller->text().isEmpty());
        // Double click: the list window; a row taken, or nothing emptied.
        beiAktivierung(hersteller.get(), [&] { doppelklick(hersteller->grdHersteller, 1); });
        // The action for the list window has to be registered before the double click, because the
        // window opens during that click and the chosen code is read right after it.
        QTest::mouseDClick(maske->edtValdrix_manufact, Qt::LeftButton);
        EXPECT_EQ(maske->edtValdrix_manufact->text(), QStringLiteral("PH"));
        EXPECT_EQ(maske->labHersteller->text(), QStringLiteral("Philips"));
        // Closing the list without a choice empties the code. It does not bring back the old one,
        // so PH from the step before must be gone.
        beiAktivierung(hersteller.get(), [&] { hersteller->reject(); });
        QTest::mouseDClick(maske->edtValdrix_manufact, Qt::LeftButton);
        EXPECT_TRUE(maske->edtValdrix_manufact->text().isEmpty());
        EXPECT_TRUE(maske->labHersteller->text().isEmpty());

        // Cyrillic: the Latin text of the table with " russ".
        beiAktivierung(kyrillisch.get(), [&] {
            QTest::keyClicks(kyrillisch->edtLatein, QStringLiteral("6n2p"));
            QTest::keyClick(kyrillisch->edtLatein, Qt::Key_Return);
        });
        // The table window takes the Latin text with Return. The designation gets that text plus
        // the suffix, while the label beside it shows the Cyrillic spelling.
        QTest::mouseClick(maske->btnKyrillisch, Qt::LeftButton);
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("6n2p russ"));
        EXPECT_EQ(maske->findChild<QLabel *>(QStringLiteral("labKyrillisch"))->text(), KyrillischAusLatein(QStringLiteral("6n2p")));
        beiAktivierung(kyrillisch.get(), [&] { kyrillisch->reject(); });
        // Here a cancelled window leaves the designation as it was, unlike the manufacturer list
        // above.
        QTest::mouseClick(maske->btnKyrillisch, Qt::LeftButton);
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QStringLiteral("6n2p russ"));

        // Too long a designation: message 983 and cut when the edit is left.
        maske->activateWindow(); // back from the Cyrillic table
        // The length check runs when the edit loses the focus, and focus changes reach widgets
        // only in the active window. Without this wait the message could fail to appear.
        ASSERT_TRUE(QTest::qWaitForWindowActive(maske.get()));
        prompter.protokoll.clear();
        maske->edtValdrix_Roehrenname->setFocus();
        // setText brings in 35 characters, five more than the designation may have. They stay
        // until the edit is left, and then the first 30 are kept.
        maske->edtValdrix_Roehrenname->setText(QString(35, QLatin1Char('X')));
        QTest::keyClicks(maske->edtValdrix_Roehrenname, QStringLiteral("Y")); // typing cannot lengthen it
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text().size(), 35);
        edit(F::Heizung_vo)->setFocus();
        EXPECT_EQ(prompter.meldungen(), QStringList(Meldungstext(983)));
        EXPECT_EQ(maske->edtValdrix_Roehrenname->text(), QString(30, QLatin1Char('X')));
        // G1 curve start above 0: message 469, the value stays.
        prompter.protokoll.clear();
        // 2 lies above the allowed 0. The message is a warning: the value is not corrected, and
        // leaving the edit still gives it its two decimals.
        tippen(edit(F::G1kennlini), QStringLiteral("2"));
        edit(F::Heizung_vo)->setFocus();
        EXPECT_EQ(prompter.meldungen(), QStringList(Meldungstext(469)));
        EXPECT_EQ(edit(F::G1kennlini)->text(), QStringLiteral("2,00"));
    });
}
