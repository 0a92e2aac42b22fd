// The three reference record editors of the database program on copies of the sample
// tables: key filters, flags, new, duplicate, name and number checks, socket pictures, the
// stage grid with "Regeneriertabelle.csv", record locks in the common data folder, and the
// check and write of a new record under the table lock against a second process.
#include "referenz_umgebung.h"

#include "common/dbase_memo.h"
#include "common/dbase_sperre.h"
#include "common/regeneriertabelle.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtEndian>

#include <unistd.h>

namespace {

// Turns one field of a table read as JSON into text, so that flags, numbers and strings can be
// compared alike. A missing field or a record number outside the array gives an empty string, not
// an error; a flag that is absent therefore differs from "false".
QString feld(const QJsonArray &t, int satz, const char *name)
{
    const QJsonValue v = t.at(satz).toObject().value(QLatin1String(name));
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toInt());
    return v.toString();
}

} // namespace

// ---- Tube types ----

class ZelArtTest : public ReferenzTest {
protected:
    // The table is opened before the editor is built, and the base class has to prepare the
    // temporary folder before either.
    void SetUp() override
    {
        ReferenzTest::SetUp();
        tabelleOeffnen(QStringLiteral("ZelArt.dbf"));
        maske = std::make_unique<TfrmValdrixDBZelArtMaske>();
    }
    // The editor goes first, while the state and the folder that the base class clears away still
    // exist.
    void TearDown() override
    {
        maske.reset();
        ReferenzTest::TearDown();
    }
    std::unique_ptr<TfrmValdrixDBZelArtMaske> maske;
};

TEST_F(ZelArtTest, TastenfilterDerMussKannUndSchienenfelder)
{
    zeigen(*maske, 0, [&] {
        // Fields 1 and 68 take a lower-case m or k; a capital M is dropped, not converted. Field
        // 18 takes 0 and 5 but not 6. A refused key leaves the field empty.
        struct Fall {
            int feld;
            const char *tasten;
            const char *ergebnis;
        } faelle[] = {{1, "x", ""},  {1, "m", "m"},  {1, "k", "k"},  {1, "M", ""},  {17, "5", ""},  {68, "k", "k"},
                      {18, "6", ""}, {18, "0", "0"}, {18, "5", "5"}, {34, "a", ""}, {73, "3", "3"}, {73, "m", ""}};
        for (const Fall &f : faelle) {
            QLineEdit *e = maske->edit(f.feld);
            // Fields 1 and 18 occur several times in the table. Without clearing, the accepted "m"
            // would still stand there when "k" is typed.
            e->clear();
            e->setFocus();
            QTest::keyClicks(e, QLatin1String(f.tasten));
            EXPECT_EQ(e->text(), QLatin1String(f.ergebnis)) << f.feld << " " << f.tasten;
        }
        // Backspace passes.
        QLineEdit *e = maske->edit(18);
        e->setText(QStringLiteral("3"));
        e->setFocus();
        // Backspace deletes what lies before the cursor, so the cursor has to stand behind the 3.
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QString());
    });
}

TEST_F(ZelArtTest, NurJaZaehltUndNeuerTypWirdMitAllenWertenGeschrieben)
{
    // A flag holding "Ja" (the engine writes 'T' for it) shows ticked only when it reads "ja".
    dbase().multiUser = true;
    ASSERT_EQ(dbase_read(0), 1);
    const QString name0 = dbase_feldtext(0);
    zeigen(*maske, 0, [&] {
        EXPECT_EQ(maske->edtroehrenart->text(), name0);
        // The value is set in the shared state and carried to the form and back by hand. "Ja" with
        // a capital leaves the box unticked, and the way back then stores "nein"; the save below
        // brings that into the table as false.
        referenz().zelArt[41] = QStringLiteral("Ja");
        maske->GlobalNachForm();
        EXPECT_FALSE(maske->box(41)->isChecked());
        maske->FormNachGlobal();
        EXPECT_EQ(referenz().zelArt[41], QStringLiteral("nein"));
        // Lock of the record in the common data folder while it is shown.
        EXPECT_TRUE(QFile::exists(ordner.datei("gemeinsam/zelart_0.dsp")));
        // The save closes the editor and must also remove the lock file, or the record would stay
        // locked for other stations.
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
        EXPECT_FALSE(QFile::exists(ordner.datei("gemeinsam/zelart_0.dsp")));
    });
    EXPECT_EQ(feld(lebend("ZelArt.dbf"), 0, "TFADEN"), QStringLiteral("false"));

    // A new type: the boxes of 41-50, 52-54, 59, 60, 62, 63 cleared, the others kept.
    const qint32 anzahl = static_cast<qint32>(dbase().inst1.anzahl);
    zeigen(*maske, 0, [&] {
        // Not each number from 41 to 64 needs to have a box; box(f) may be null, hence the test in
        // these loops.
        for (int f = 41; f <= 64; ++f)
            if (maske->box(f))
                maske->box(f)->setChecked(true);
        // After this button all the boxes are empty, unlike the activation for a new record
        // further down, which clears just those that NeuLeert names.
        QTest::mouseClick(maske->btnNeuer, Qt::LeftButton);
        EXPECT_EQ(maske->edtroehrenart->text(), QString());
        for (int f = 41; f <= 64; ++f)
            if (maske->box(f))
                EXPECT_FALSE(maske->box(f)->isChecked()) << f;
    });
    zeigen(*maske, -1, [&] {
        // Record numbers start at 0, so the number of a new record equals the old count. As the
        // record does not exist yet, no lock file is made for it.
        EXPECT_EQ(roehrenDb().aktuellerDatensatz, anzahl);
        EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("gemeinsam/zelart_%1.dsp").arg(anzahl))));
        for (int f = 41; f <= 64; ++f)
            if (maske->box(f))
                maske->box(f)->setChecked(true);
        // The activation is called by hand with the request flag set, after all boxes were ticked.
        // Only so can the test tell the boxes that are cleared from those that keep their tick.
        roehrenDb().neuerDatensatzAngefordert = true;
        maske->FormActivate();
        for (int f = 41; f <= 64; ++f)
            if (maske->box(f))
                EXPECT_EQ(maske->box(f)->isChecked(), !ZelArt::NeuLeert(f)) << f;
        tippen(maske->edtroehrenart, QStringLiteral("Testart"));
        tippen(maske->edit(1), QStringLiteral("m"));
        tippen(maske->edit(2), QStringLiteral("k"));
        tippen(maske->edit(18), QStringLiteral("2"));
        tippen(maske->edit(35), QString::fromUtf8("Masse Ä"));
        tippen(maske->edit(65), QStringLiteral("Q1"));
        tippen(maske->edit(68), QStringLiteral("m"));
        tippen(maske->edit(71), QStringLiteral("4"));
        // Box 41 has just been cleared by the activation. Ticking it again makes TFADEN true
        // below, while TEMISSION, left alone, must be stored as false.
        maske->box(41)->setChecked(true);
        maske->membemerkung->setPlainText(QString::fromUtf8("Glimmt grün, Gefäß ä"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    // The remarks memo: one byte per letter in the memo file, read back by the editor.
    EXPECT_TRUE(ordner.lesen(QStringLiteral("ZelArt.dbt")).contains(QByteArray("Glimmt gr\xfcn, Gef\xe4\xdf \xe4")));
    // The old count is now the number of an existing record, so this opens the type just saved.
    zeigen(*maske, anzahl, [&] {
        EXPECT_EQ(maske->membemerkung->toPlainText(), QString::fromUtf8("Glimmt grün, Gefäß ä"));
        EXPECT_EQ(maske->edtroehrenart->text(), QStringLiteral("Testart"));
    });
    const QJsonArray t = lebend("ZelArt.dbf");
    ASSERT_EQ(t.size(), anzahl + 1);
    const int n = anzahl;
    EXPECT_EQ(feld(t, n, "NAME"), QStringLiteral("Testart"));
    EXPECT_EQ(feld(t, n, "M_A"), QStringLiteral("m"));
    EXPECT_EQ(feld(t, n, "M_K"), QStringLiteral("k"));
    EXPECT_EQ(feld(t, n, "R_A"), QStringLiteral("2"));
    EXPECT_EQ(feld(t, n, "SCHIENE0"), QString::fromUtf8("Masse Ä"));
    EXPECT_EQ(feld(t, n, "X1NAME"), QStringLiteral("Q1"));
    EXPECT_EQ(feld(t, n, "X1"), QStringLiteral("m"));
    EXPECT_EQ(feld(t, n, "X1SCHIENE"), QStringLiteral("4"));
    EXPECT_EQ(feld(t, n, "TFADEN"), QStringLiteral("true"));
    EXPECT_EQ(feld(t, n, "TEMISSION"), QStringLiteral("false"));
    EXPECT_EQ(feld(t, n, "TMANUELL"), QStringLiteral("true")); // kept from before
    EXPECT_EQ(feld(t, n, "BEMERKUNG"), QString::fromUtf8("Glimmt grün, Gefäß ä"));
    // A stored new name can change the order of the list, and the save leaves this mark for the
    // sorting.
    EXPECT_EQ(roehrenDb().neuSortierenNoetig, 1);
}

TEST_F(ZelArtTest, DoppelterNameWirdAbgelehntAuchNachDuplizierenMit20Zeichen)
{
    // A type whose name has 20 characters: its duplicate keeps the same name and is refused.
    ASSERT_EQ(dbase_read(1), 1);
    dbase_trText(0, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    ASSERT_EQ(dbase_write(1), 1);
    // The count is fetched again from the table before it is remembered, because the arithmetic at
    // the end of the test builds on it.
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    zeigen(*maske, 1, [&] {
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        EXPECT_EQ(maske->edtroehrenart->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Fehler: ABCDEFGHIJKLMNOPQRST bereits in Datenbank vorhanden"));
        // The refusal is kept in the shared state. While it stands, the button for the next hit
        // leaves the position as it is, so the operator cannot leave the refused record that way.
        EXPECT_EQ(roehrenDb().speichernAbgelehnt, 1);
        // Back and forward do nothing more.
        const int treffer = roehrenDb().aktuellerTreffer;
        QTest::mouseClick(maske->btnVor, Qt::LeftButton);
        EXPECT_EQ(roehrenDb().aktuellerTreffer, treffer);
        // A shorter name gets "_dup" and saves.
        tippen(maske->edtroehrenart, QStringLiteral("Kurz"));
        // Duplicating first saves what the form shows. "Kurz" is thereby written as a record of
        // its own before the form changes to "Kurz_dup".
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        EXPECT_EQ(maske->edtroehrenart->text(), QStringLiteral("Kurz_dup"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    dbase_anzahlholen();
    // Two records were added: "Kurz" at the old count and "Kurz_dup" behind it. The refused name
    // of 20 characters added none.
    EXPECT_EQ(dbase().inst1.anzahl, anzahl + 2);
    const QJsonArray t = lebend("ZelArt.dbf");
    EXPECT_EQ(feld(t, static_cast<int>(anzahl), "NAME"), QStringLiteral("Kurz"));
    EXPECT_EQ(feld(t, static_cast<int>(anzahl) + 1, "NAME"), QStringLiteral("Kurz_dup"));
}

TEST_F(ZelArtTest, UebersetzterNameNurBeiFremdsprache)
{
    WortpaarSetzen(0, QStringLiteral("Triode"), QStringLiteral("triode (en)"));
    // A word pair is present from the start, so the empty label below is due to the German
    // language file and not to a missing translation.
    texte().sprachdatei = deutschSprachdatei();
    zeigen(*maske, 0, [&] {
        tippen(maske->edtroehrenart, QStringLiteral("Triode"));
        EXPECT_EQ(maske->labRoehrenartTranslation->text(), QString());
        texte().sprachdatei = QStringLiteral("english.lng");
        // The name is typed once more because the switch of the language file alone is not
        // expected to refresh the label.
        tippen(maske->edtroehrenart, QStringLiteral("Triode"));
        EXPECT_EQ(maske->labRoehrenartTranslation->text(), QStringLiteral("triode (en)"));
    });
}

TEST_F(ZelArtTest, GesperrterSatzWirdNichtGespeichertUndDoppeltGeoeffneterSchliesst)
{
    dbase().multiUser = true;
    // Another operator's lock of today: message 923 at the save, nothing written.
    ASSERT_EQ(MultiUserDatensatzSperren(roehrenDb().sperrPfad, 2, QStringLiteral("Andere")), 0);
    ASSERT_EQ(dbase_read(2), 1);
    // The name is remembered before the editor opens, to show afterwards that the table still
    // holds it.
    const QString vorher = dbase_feldtext(0);
    zeigen(*maske, 2, [&] {
        tippen(maske->edtroehrenart, QStringLiteral("Geaendert"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen().last(), Meldungstext(923));
    });
    EXPECT_EQ(feld(lebend("ZelArt.dbf"), 2, "NAME"), vorher);
    // The other operator's lock file must outlive the refused save and the closing of this editor,
    // otherwise a third station could take the record.
    EXPECT_TRUE(QFile::exists(SperrdateiName(roehrenDb().sperrPfad, 2)));
    // This operator's own lock: the editor closes by its timer.
    dbase().sperreVerweigert = 0;
    ASSERT_EQ(MultiUserDatensatzSperren(roehrenDb().sperrPfad, 3, QStringLiteral("Meier")), 0);
    // The record is chosen directly in the shared state here, because the test runs the editor
    // itself and leaves the closing to the timer.
    roehrenDb().aktuellerDatensatz = 3;
    roehrenDb().neuerDatensatzAngefordert = false;
    bool gesehen = false;
    // The check is hooked to the activation, since exec() blocks and nothing after it runs while
    // the editor is open.
    beiAktivierung(maske.get(), [&] {
        gesehen = true;
        EXPECT_TRUE(maske->tmrSchliesseForm->isActive());
    });
    // Nobody presses a button here; exec() returns because the timer closes the editor. The flag
    // then proves that the hooked check really ran.
    maske->exec();
    EXPECT_TRUE(gesehen);
}

// The disk is full when a tube type's remark grows and must move to new blocks: the save
// fails with a message and the editor stays open with what was typed, also when "neu" saves
// first; the record keeps its old remark, which stays whole. A new type is not appended.
TEST_F(ZelArtTest, VolleplatteBeimSpeichernDerBemerkung)
{
    // A negative result means that the name was not found; without this record the rest of the
    // test has no basis.
    const qint64 n = SchluesselSatzSuchen(QStringLiteral("Pentode"), -1);
    ASSERT_GE(n, 0);
    const QString alt = QStringLiteral("Schirmgitter an Schiene 4");
    // A short remark is saved first under normal conditions, so that the record owns a memo whose
    // survival can be checked later.
    zeigen(*maske, qint32(n), [&] {
        maske->membemerkung->setPlainText(alt);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    ASSERT_EQ(dbase_read(quint32(n)), 1);
    // The raw text of the memo field is the block number, not the remark. If it is unchanged at
    // the end, the record still points to its old memo.
    const QString block = dbase_feldtext(ZelArt::kMemo).trimmed();
    // Memos of other types fill the memo file up to a 4 KiB boundary above the table's size.
    QByteArray d = ordner.lesen(QStringLiteral("ZelArt.dbt"));
    // The filling needs room: a memo file already beyond 8192 bytes would make the length passed
    // to QByteArray negative.
    ASSERT_LT(d.size(), 8192);
    d.append(QByteArray(8192 - d.size(), 'x'));
    // The first four bytes of a dBase memo file hold the next free block, low byte first. With
    // blocks of 512 bytes, 16 * 512 = 8192, so the next memo would start exactly at the end of the
    // file.
    qToLittleEndian<quint32>(16, d.data());
    ordner.schreiben(QStringLiteral("ZelArt.dbt"), d);
    dbase_anzahlholen();
    const quint32 anzahl = dbase().inst1.anzahl;
    // The table must stay below the limit even with two more records. Then a failed save can only
    // come from the memo file.
    ASSERT_LT(QFileInfo(ordner.datei("ZelArt.dbf")).size() + 2 * dbase().inst1.satzlaenge, 8192);
    // 750 letters do not fit into one block of 512 bytes, so the remark cannot be rewritten in its
    // old place and needs new blocks.
    const QString lang = QString(750, QLatin1Char('r'));
    {
        // While this object lives, no file may grow beyond 8192 bytes, which acts like a full
        // disk. The braces end the limit before the checks and the last save.
        TestHilfen::DateigroessenGrenze platte(8192);
        zeigen(*maske, qint32(n), [&] {
            maske->membemerkung->setPlainText(lang);
            // The log is emptied before each click, so the comparison covers the messages of that
            // click alone and would show a second or repeated one.
            prompter.protokoll.clear();
            QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            EXPECT_TRUE(maske->isVisible());
            const QString meldung = QStringLiteral("Fehler: Datensatz %1 (Pentode) wurde nicht gespeichert").arg(n);
            EXPECT_EQ(prompter.meldungen(), QStringList(meldung));
            prompter.protokoll.clear();
            // "neu" has to save the form before it can empty it. As that fails, the form must not
            // change, or the typed remark would be lost.
            QTest::mouseClick(maske->btnNeuer, Qt::LeftButton);
            EXPECT_EQ(prompter.meldungen(), QStringList(meldung));
            EXPECT_EQ(maske->edtroehrenart->text(), QStringLiteral("Pentode"));
            EXPECT_EQ(maske->membemerkung->toPlainText(), lang);
        });
        // The same failure for a new record: the message names the old count, the number the
        // record would have had.
        zeigen(*maske, -1, [&] {
            tippen(maske->edtroehrenart, QStringLiteral("Neue Art"));
            maske->membemerkung->setPlainText(lang);
            prompter.protokoll.clear();
            QTest::mouseClick(maske->btnOK, Qt::LeftButton);
            EXPECT_TRUE(maske->isVisible());
            EXPECT_EQ(prompter.meldungen(),
                      QStringList(QStringLiteral("Fehler: Datensatz %1 (Neue Art) wurde nicht gespeichert").arg(anzahl)));
        });
    }
    // The memo file has not grown by a single byte and the record count is the old one, so the
    // failed saves left no half-written memo and no record without its remark.
    EXPECT_EQ(ordner.lesen(QStringLiteral("ZelArt.dbt")).size(), 8192);
    dbase_anzahlholen();
    EXPECT_EQ(dbase().inst1.anzahl, anzahl);
    ASSERT_EQ(dbase_read(quint32(n)), 1);
    EXPECT_EQ(dbase_feldtext(ZelArt::kMemo).trimmed(), block);
    EXPECT_EQ(dbase_dbtreadmemo(ZelArt::kMemo), alt);
    QJsonArray t = lebend("ZelArt.dbf");
    EXPECT_EQ(t.size(), qsizetype(anzahl));
    EXPECT_EQ(feld(t, int(n), "BEMERKUNG"), alt);
    // With room on the disk the same edit is saved.
    zeigen(*maske, qint32(n), [&] {
        // The same long remark is the counter-check: it shows that the limit caused the failures
        // above and that they left the table fit for writing.
        maske->membemerkung->setPlainText(lang);
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    t = lebend("ZelArt.dbf");
    EXPECT_EQ(feld(t, int(n), "BEMERKUNG"), lang);
}

// Another workstation appends a type while this one edits a new type: the new type goes
// behind it, and the other's record stays (the record the memo write appended is the one
// written again, not the number the editor held).
TEST_F(ZelArtTest, NeueArtMitBemerkungNachFremdemAnhaengen)
{
    const quint32 anzahl = dbase().inst1.anzahl;
    zeigen(*maske, -1, [&] {
        // The foreign record is appended while the editor is already open and holds the old count
        // as its number. With 10 records the foreign type becomes number 10, and the own one must
        // move to 11 instead of overwriting it.
        anhaengen(QStringLiteral("ZelArt.dbf"), {QStringLiteral("Fremde Art")});
        tippen(maske->edtroehrenart, QStringLiteral("Eigene Art"));
        maske->membemerkung->setPlainText(QStringLiteral("mit Bemerkung"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    // The shared state must follow the move, since later steps address the record by this number.
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, qint32(anzahl + 1));
    const QJsonArray t = lebend("ZelArt.dbf");
    ASSERT_EQ(t.size(), qsizetype(anzahl + 2));
    EXPECT_EQ(feld(t, int(anzahl), "NAME"), QStringLiteral("Fremde Art"));
    EXPECT_EQ(feld(t, int(anzahl + 1), "NAME"), QStringLiteral("Eigene Art"));
    EXPECT_EQ(feld(t, int(anzahl + 1), "BEMERKUNG"), QStringLiteral("mit Bemerkung"));
}

// Another workstation holds the table lock (and hangs): the save of a new type waits with a
// window the operator may end; then the lock's error names the table, the save reports
// that nothing was stored, the editor stays open, and the table is as it was.
TEST_F(ZelArtTest, FremdeTabellensperreBeimSpeichernLaesstSichAbbrechen)
{
    const QString tabelle = ordner.datei("ZelArt.dbf");
    QProcess andere;
    // The test program starts itself again, restricted to the helper test below. The two variables
    // tell it its role and the table, so both processes work on the same file.
    TestHilfen::selbstStarten(andere, QStringLiteral("ReferenzHelfer.Platz"),
                              {{QStringLiteral("VALDRIX_REF_HELFER"), QStringLiteral("halten")},
                               {QStringLiteral("VALDRIX_REF_TABELLE"), tabelle}});
    // The helper reports ready from inside the lock. Going on earlier could let the save through
    // before the lock is held.
    ASSERT_TRUE(TestHilfen::bereit(andere));
    const QByteArray vorher = ordner.lesen(QStringLiteral("ZelArt.dbf"));
    const QByteArray memoVorher = ordner.lesen(QStringLiteral("ZelArt.dbt"));
    const quint32 anzahl = dbase().inst1.anzahl;
    // Stands in for the operator at the waiting window: steps 0 and 1 let the wait go on, step 2
    // returns false and ends it. Without an answer of false the wait would depend on the helper,
    // which holds its lock until the test sends a byte.
    prompter.warteSchritt = [](int schritt, const QString &) { return schritt < 2; };
    zeigen(*maske, -1, [&] {
        tippen(maske->edtroehrenart, QStringLiteral("Neue Art"));
        maske->membemerkung->setPlainText(QStringLiteral("Bemerkung"));
        prompter.protokoll.clear();
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        // The order counts: first the reason with the table's name, then the result for the
        // record. Both files are compared byte for byte below.
        EXPECT_EQ(prompter.meldungen(),
                  QStringList({QStringLiteral("Fehler: die Datei ") + tabelle
                                   + QStringLiteral(" ist von einer anderen Station gesperrt - es wurde nichts gespeichert"),
                               QStringLiteral("Fehler: Datensatz %1 (Neue Art) wurde nicht gespeichert").arg(anzahl)}));
        // The log also records the waiting window, and it must come before the messages. The list
        // has to be checked for content first, because first() on an empty list is not allowed.
        ASSERT_FALSE(prompter.protokoll.isEmpty());
        EXPECT_EQ(prompter.protokoll.first().art, QStringLiteral("warten"));
        EXPECT_TRUE(prompter.protokoll.first().text.contains(tabelle));
    });
    prompter.warteSchritt = nullptr;
    EXPECT_EQ(ordner.lesen(QStringLiteral("ZelArt.dbf")), vorher);
    EXPECT_EQ(ordner.lesen(QStringLiteral("ZelArt.dbt")), memoVorher);
    // Any byte ends the helper's blocking read; it then releases the lock, closes the table and
    // exits with 10.
    andere.write("x");
    EXPECT_TRUE(andere.waitForFinished(TestHilfen::kHaengtMs));
    EXPECT_EQ(andere.exitCode(), 10);
}

// ---- Sockets ----

class ZelSockelTest : public ReferenzTest {
protected:
    void SetUp() override
    {
        ReferenzTest::SetUp();
        tabelleOeffnen(QStringLiteral("ZelSockel.dbf"));
        maske = std::make_unique<TfrmValdrixDBZelSockelMaske>();
    }
    void TearDown() override
    {
        maske.reset();
        ReferenzTest::TearDown();
    }
    // Writes a real, loadable picture, since the tests also look at the pixmap and not just at the
    // path. The format follows from the file's ending, and missing folders are created first.
    void bild(const QString &rel)
    {
        QDir(ordner.pfad()).mkpath(QFileInfo(ordner.datei(rel)).path());
        QImage i(8, 8, QImage::Format_RGB32);
        i.fill(Qt::red);
        ASSERT_TRUE(i.save(ordner.datei(rel)));
    }
    std::unique_ptr<TfrmValdrixDBZelSockelMaske> maske;
};

TEST_F(ZelSockelTest, BilderNachNameUndOrdnern)
{
    bild(QStringLiteral("Sockel_PinNr/B9A.bmp"));
    // The two names differ only in the case of the ending, so the test counts on a file system
    // that keeps them apart.
    bild(QStringLiteral("Sockel_PinNr/B9A.BMP"));
    bild(QStringLiteral("Fassungen/B9A.jpg"));
    bild(QStringLiteral("Sockel/B9A.jpg"));
    // Pictures whose names the folder spells in another case than the table.
    bild(QStringLiteral("Sockel_PinNr/loktal.BMP"));
    bild(QStringLiteral("Fassungen/LOKTAL.jpg"));
    bild(QStringLiteral("Sockel/loktal.JPG"));
    roehrenDb().fassungsbilderVorhanden = true;
    roehrenDb().sockelfotosVorhanden = true;
    // With the ending in capitals the pin picture is found, but no drawing and no photo are
    // expected, although B9A.jpg lies in both folders. Loktal.bmp finds files whose names are
    // spelled in another case, and the paths must carry the folder's spelling.
    struct Fall {
        const char *name;
        bool pin;
        const char *fassung, *foto; // empty: none
    } faelle[] = {{"B9A.bmp", true, "Fassungen/B9A.jpg", "Sockel/B9A.jpg"},
                  {"B9A.BMP", true, "", ""},
                  {"fehlt.bmp", false, "", ""},
                  {"Loktal.bmp", true, "Fassungen/LOKTAL.jpg", "Sockel/loktal.JPG"}};
    zeigen(*maske, 0, [&] {
        for (const Fall &f : faelle) {
            // The name is set in the shared state and loaded into the form, so the cases need no
            // records of their own in the table.
            referenz().sockel.bild = QLatin1String(f.name);
            maske->GlobalNachForm();
            EXPECT_EQ(!maske->sockelbildDatei.isEmpty(), f.pin) << f.name;
            EXPECT_EQ(maske->fassungsbildDatei, *f.fassung ? ordner.datei(QLatin1String(f.fassung)) : QString()) << f.name;
            EXPECT_EQ(maske->sockelfotoDatei, *f.foto ? ordner.datei(QLatin1String(f.foto)) : QString()) << f.name;
            // A case without a drawing must also empty the image, otherwise the picture of the
            // previous socket would stay on screen.
            EXPECT_EQ(maske->imgFassungBild->pixmap().isNull(), !*f.fassung);
        }
        // Without the folder flags no drawing and no photo.
        roehrenDb().fassungsbilderVorhanden = false;
        roehrenDb().sockelfotosVorhanden = false;
        referenz().sockel.bild = QStringLiteral("B9A.bmp");
        maske->GlobalNachForm();
        EXPECT_TRUE(maske->fassungsbildDatei.isEmpty());
        EXPECT_TRUE(maske->sockelfotoDatei.isEmpty());
        // A chosen file anywhere: only its name is kept.
        prompter.texte << QStringLiteral("C:\\irgendwo\\Bilder\\B9A.bmp");
        // The file dialog is answered from the prepared texts. The answer is a Windows path with
        // backslashes, and its last part has to be found on other systems too.
        QTest::mouseClick(maske->btnSockelbildWaehlen, Qt::LeftButton);
        EXPECT_EQ(maske->edtsockelbild->text(), QStringLiteral("B9A.bmp"));
        EXPECT_EQ(maske->sockelbildDatei, ordner.datei("Sockel_PinNr/B9A.bmp"));
    });
}

TEST_F(ZelSockelTest, ZahlenWieAtolUndDuplikatOhneBatchAutostart)
{
    // Record 0 with batch autostart "ja".
    ASSERT_EQ(dbase_read(0), 1);
    // Field 7 is the column read as BATCHAUTO at the end of the test.
    dbase_trText(7, QStringLiteral("ja"));
    ASSERT_EQ(dbase_write(0), 1);
    const int anzahl = static_cast<int>(dbase().inst1.anzahl);
    zeigen(*maske, 0, [&] {
        EXPECT_TRUE(maske->chkSockel_BatchAutostart->isChecked());
        EXPECT_FALSE(maske->chkSockel_BatchAutostart->isEnabled());
        // Numbers are read up to the first character that does not belong: "12x" gives 12, and an
        // empty field gives 0 without an error message.
        maske->edtWehrmacht_LGNR->setText(QStringLiteral("12x"));
        maske->edtSockel_AnzPins->setText(QString());
        // Duplicating saves record 0 with the typed numbers first, then offers the copy. That is
        // why 12 and 0 are expected in record 0, and 12 again in the copy.
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        EXPECT_EQ(maske->edtsockel->text(), QStringLiteral("Noval B9A_dup"));
        // The copy must not inherit the batch autostart, while record 0 keeps it. The box is
        // disabled, so the operator could not clear it by hand.
        EXPECT_FALSE(maske->chkSockel_BatchAutostart->isChecked());
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    const QJsonArray t = lebend("ZelSockel.dbf");
    ASSERT_EQ(t.size(), anzahl + 1);
    EXPECT_EQ(feld(t, 0, "WEHRMLGNR"), QStringLiteral("12"));
    EXPECT_EQ(feld(t, 0, "ANZPINS"), QStringLiteral("0"));
    EXPECT_EQ(feld(t, 0, "BATCHAUTO"), QStringLiteral("true"));
    EXPECT_EQ(feld(t, anzahl, "SOCKEL"), QStringLiteral("Noval B9A_dup"));
    EXPECT_EQ(feld(t, anzahl, "BATCHAUTO"), QStringLiteral("false"));
    EXPECT_EQ(feld(t, anzahl, "WEHRMLGNR"), QStringLiteral("12"));
}

TEST_F(ZelSockelTest, NeuerSatzNimmtDenErstenGeloeschtenPlatzUndDoppelterNameWirdAbgelehnt)
{
    ASSERT_EQ(dbase_delete(2), 1);
    ASSERT_EQ(dbase_delete(4), 1);
    // With the search position at 0 both deleted places lie ahead, and the editor must take 2, the
    // lower one.
    dbase().freiPosition = 0;
    const int anzahl = static_cast<int>(dbase().inst1.anzahl);
    zeigen(*maske, -1, [&] {
        EXPECT_EQ(roehrenDb().aktuellerDatensatz, 2);
        tippen(maske->edtsockel, QStringLiteral("Octal"));
        // The refusal must leave the editor open on the same free place, so that a corrected name
        // still goes to record 2.
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Fehler: Octal bereits in Datenbank vorhanden"));
        tippen(maske->edtsockel, QStringLiteral("Loktal"));
        maske->edtSockel_AnzPins->setText(QStringLiteral("8"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    EXPECT_EQ(roehrenDb().aktuellerDatensatz, 2);
    const QJsonArray t = lebend("ZelSockel.dbf");
    // The array holds the records that are not deleted: two were deleted and one place was filled
    // again, which gives the count less one.
    ASSERT_EQ(t.size(), anzahl - 1); // no record appended, record 4 still deleted
    EXPECT_EQ(geloeschte("ZelSockel.dbf"), 1);
    EXPECT_EQ(feld(t, 2, "SOCKEL"), QStringLiteral("Loktal"));
    EXPECT_EQ(feld(t, 2, "ANZPINS"), QStringLiteral("8"));
    // The reused place must not show anything of the record deleted there; a field left empty in
    // the form is empty in the table.
    EXPECT_EQ(feld(t, 2, "SOCKELTYP"), QString());
}

// ---- Regeneration modes ----

class RegeneriTest : public ReferenzTest {
protected:
    // The nine modes are appended before the table is opened, so the engine counts all twelve from
    // the start.
    void SetUp() override
    {
        ReferenzTest::SetUp();
        // Twelve modes numbered 1 to 12.
        QStringList mehr;
        for (int i = 4; i <= 12; ++i)
            mehr << QString::number(i);
        anhaengen(QStringLiteral("Regeneri.dbf"), mehr);
        tabelleOeffnen(QStringLiteral("Regeneri.dbf"));
        maske = std::make_unique<TfrmValdrixDBRegeneriMaske>();
    }
    void TearDown() override
    {
        maske.reset();
        ReferenzTest::TearDown();
    }
    std::unique_ptr<TfrmValdrixDBRegeneriMaske> maske;
};

TEST_F(RegeneriTest, NeuSchlaegt13VorUndDuplikatVon5SpeichertAlle220Zellen)
{
    ASSERT_EQ(dbase().inst1.anzahl, 12u);
    zeigen(*maske, -1, [&] {
        EXPECT_EQ(maske->edtRegeneri_nrverfahre->text(), QStringLiteral("13"));
        EXPECT_EQ(maske->grdRegenerieren->cell(0, 20), QStringLiteral("20"));
    });
    // Mode 5 with every stage cell filled.
    ASSERT_EQ(dbase_read(4), 1);
    // Row 0 and column 0 are headings, which leaves 11 columns by 20 stages, or 220 cells. Each
    // cell gets its own text, column 3 at stage 7 for instance "3.7", so that exchanged cells
    // would show.
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s)
            dbase_trText(RegeneriZellenFeld(c, s), QStringLiteral("%1.%2").arg(c).arg(s));
    ASSERT_EQ(dbase_write(4), 1);
    roehrenDb().aktuellerTreffer = 0;
    zeigen(*maske, 4, [&] {
        EXPECT_EQ(maske->edtRegeneri_nrverfahre->text(), QStringLiteral("5"));
        EXPECT_EQ(maske->grdRegenerieren->cell(3, 7), QStringLiteral("3.7"));
        QTest::mouseClick(maske->btnDublizieren, Qt::LeftButton);
        // The copy does not keep number 5 but takes the highest number plus one, 12 + 1 = 13, and
        // is therefore not refused as a duplicate.
        EXPECT_EQ(maske->edtRegeneri_nrverfahre->text(), QStringLiteral("13"));
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
    });
    const QJsonArray t = lebend("Regeneri.dbf");
    ASSERT_EQ(t.size(), 13);
    EXPECT_EQ(feld(t, 12, "NRVERFAHRE"), QStringLiteral("13"));
    EXPECT_EQ(feld(t, 12, "NAMEVERFAH"), feld(t, 4, "NAMEVERFAH"));
    // Every one of the 220 cells is stored (cut to its field's width by the engine).
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s) {
            // Builds the field name with two digits for each part: column 3 and stage 7 give
            // "K03S07".
            const QByteArray n = QStringLiteral("K%1S%2").arg(c, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')).toLatin1();
            // feld() returns an empty text for a missing field too. Without this check two missing
            // fields would count as equal.
            EXPECT_FALSE(feld(t, 12, n.constData()).isEmpty()) << n.constData();
            EXPECT_EQ(feld(t, 12, n.constData()), feld(t, 4, n.constData())) << n.constData();
        }
    EXPECT_EQ(feld(t, 12, "K01S20"), QStringLiteral("1.20"));
    EXPECT_EQ(feld(t, 12, "K10S13"), QStringLiteral("10.13"));
}

TEST_F(RegeneriTest, CsvHinUndZurueckUndOhneDateiNichts)
{
    roehrenDb().aktuellerTreffer = 0;
    zeigen(*maske, 1, [&] {
        GridWidget *g = maske->grdRegenerieren;
        // Without the file nothing happens.
        const QString vorher = g->cell(1, 1);
        QTest::mouseClick(maske->btnFormCSV, Qt::LeftButton);
        EXPECT_EQ(g->cell(1, 1), vorher);
        EXPECT_TRUE(prompter.meldungen().isEmpty());
        // A comma inside a cell forces the writer to quote it; unquoted it would split the cell
        // and give this row one column too many.
        g->setCell(1, 2, QStringLiteral("mit, Komma"));
        QList<QStringList> zellen;
        // The copy includes the headings in row 0 and column 0, because the loop further down
        // overwrites them as well.
        for (int r = 0; r < kRegeneriZeilen; ++r) {
            QStringList z;
            for (int c = 0; c < kRegeneriSpalten; ++c)
                z << g->cell(c, r);
            zellen << z;
        }
        QTest::mouseClick(maske->btnToCSV, Qt::LeftButton);
        EXPECT_EQ(prompter.meldungen().last(),
                  QStringLiteral("gespeichert unter: ") + QDir::toNativeSeparators(ordner.datei("Regeneriertabelle.csv")));
        // Every cell is spoiled before reading back, so that a cell the file does not restore is
        // noticed.
        for (int r = 0; r < kRegeneriZeilen; ++r)
            for (int c = 0; c < kRegeneriSpalten; ++c)
                g->setCell(c, r, QStringLiteral("x"));
        QTest::mouseClick(maske->btnFormCSV, Qt::LeftButton);
        for (int r = 0; r < kRegeneriZeilen; ++r)
            for (int c = 0; c < kRegeneriSpalten; ++c)
                EXPECT_EQ(g->cell(c, r), zellen.at(r).at(c)) << r << "," << c;
    });
    // Python's csv module reads the file as a second opinion, in code page 1252. The set of row
    // lengths has a single member when all 21 rows have 12 columns.
    const QString csv = python3(QStringLiteral(R"(
import csv, sys
z = list(csv.reader(open(sys.argv[1], newline='', encoding='cp1252')))
print(len(z), set(len(r) for r in z))
)"),
                               {ordner.datei("Regeneriertabelle.csv")});
    EXPECT_EQ(csv, QStringLiteral("21 {12}"));
}

TEST_F(RegeneriTest, VergebeneNummerEinesNeuenVerfahrensWirdDieHoechstePlusEins)
{
    // A deleted record at position 2 makes "neu" propose 3, which mode 3 still... is not:
    // its record is gone. Mode 7 renumbered to 3 takes the proposal's number.
    ASSERT_EQ(dbase_delete(2), 1);
    // Mode 7 lies at record 6, since the numbers start at 1 and the records at 0.
    ASSERT_EQ(dbase_read(6), 1);
    dbase_trText(0, QStringLiteral("3"));
    ASSERT_EQ(dbase_write(6), 1);
    dbase().freiPosition = 0;
    zeigen(*maske, -1, [&] {
        // The proposal is the position plus one: the free place 2 gives 3, which record 6 now
        // holds.
        EXPECT_EQ(maske->edtRegeneri_nrverfahre->text(), QStringLiteral("3"));
        tippen(maske->edtRegeneri_nameverfah, QStringLiteral("Neu"));
        // A new mode with a taken number is not refused: the save replaces 3 by the highest number
        // plus one, 12 + 1 = 13, and shows it in the form without a message.
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_FALSE(maske->isVisible());
        EXPECT_EQ(maske->edtRegeneri_nrverfahre->text(), QStringLiteral("13"));
    });
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join('\n').toStdString();
    const QJsonArray t = lebend("Regeneri.dbf");
    // Eleven records were left after the deletion, and the new mode took the free place, which
    // makes twelve again.
    ASSERT_EQ(t.size(), 12);
    EXPECT_EQ(feld(t, 2, "NRVERFAHRE"), QStringLiteral("13"));
    EXPECT_EQ(feld(t, 2, "NAMEVERFAH"), QStringLiteral("Neu"));
    // An existing mode keeps its number and the check: mode 12 renumbered to 4 elsewhere.
    ASSERT_EQ(dbase_read(11), 1);
    dbase_trText(0, QStringLiteral("4"));
    ASSERT_EQ(dbase_write(11), 1);
    // Record 3 is mode 4, and record 11 now bears the same number. Saving the existing mode must
    // report the clash and not hand out a new number, even though nothing was typed.
    zeigen(*maske, 3, [&] {
        QTest::mouseClick(maske->btnOK, Qt::LeftButton);
        EXPECT_TRUE(maske->isVisible());
        EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Fehler: 4 bereits in Datenbank vorhanden"));
    });
}

// ---- Two workstations save a new record at the same moment ----

namespace {
// Writes straight to descriptor 1, past the buffer of stdout. On a pipe a buffered line could stay
// in this process while the parent waits for it. The newlines in the texts set them apart from the
// test framework's output.
void zeile(const char *text)
{
    (void)!::write(1, text, std::strlen(text));
}
} // namespace

// Not a test of its own: the other workstation of the test below. It saves a new mode (or
// socket) with the logic the editor uses, says when it waits for the table lock and when
// its check has passed, and then waits for a byte on standard input before it writes.
TEST(ReferenzHelfer, Platz)
{
    // In a normal run the variable is empty and the test is skipped; otherwise it would wait for a
    // byte nobody sends.
    const QString art = qEnvironmentVariable("VALDRIX_REF_HELFER");
    if (art.isEmpty())
        GTEST_SKIP() << "only run as the other workstation";
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const QString tabelle = qEnvironmentVariable("VALDRIX_REF_TABELLE");
    if (dbase_open(tabelle) != 1)
        std::_Exit(1);
    if (art == QLatin1String("halten")) {
        // A workstation that holds the table lock and hangs until it gets a byte.
        dbase_unterTabellensperre([] {
            // The report comes from inside the lock, so the parent may count on the lock being
            // held once it has read the line.
            zeile("\nVALDRIX_BEREIT\n");
            char los;
            (void)!::read(0, &los, 1);
        });
        dbase_close();
        std::fflush(nullptr);
        // Ends the process at once, without the framework's summary or exit code. _Exit does not
        // flush the streams, hence the call before it.
        std::_Exit(10);
    }
    dbase().tabellensperreWartet = [] { zeile("\nWARTET\n"); };
    // Stops the save between the passed check and the write. If the lock did not cover both steps,
    // the other process could slip a record in here.
    referenz().nachDerPruefung = [] {
        zeile("\nGEPRUEFT\n");
        char los;
        (void)!::read(0, &los, 1);
    };
    RoehrenDbZustand &z = roehrenDb();
    // The free place is fetched before the lock is taken. The other process has not written yet,
    // so both start with the same number, and the save has to correct this one under the lock.
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    referenz().ungespeichert = true;
    ReferenzSpeichern e;
    if (art == QLatin1String("regeneri")) {
        referenz().regeneriNeuFlag = true;
        referenz().regeneri.nummer = z.aktuellerDatensatz + 1;
        referenz().regeneri.name = QStringLiteral("von B");
        e = RegeneriSpeichern();
    } else {
        referenz().sockel.sockel = QStringLiteral("Neu");
        e = ZelSockelSpeichern();
    }
    dbase_close();
    std::fflush(nullptr);
    // The result of the save travels in the exit code, shifted by 10 so that it cannot be mistaken
    // for the 1 of a table that failed to open.
    std::_Exit(10 + static_cast<int>(e));
}

class WettlaufTest : public ReferenzTest {
protected:
    // Saves a new record in the editor; right after its check has passed under the table
    // lock the other workstation starts its save, and this one writes once the other
    // either waits for the lock or has passed its own check.
    template <typename Maske>
    int wettlauf(Maske &maske, const QString &tabelle, const QString &art, const std::function<void()> &eingeben)
    {
        QProcess p;
        bool gestartet = false;
        // The hook runs inside the editor's save, after its check and before its write, which is
        // the moment at which a second station could do harm.
        referenz().nachDerPruefung = [&] {
            if (gestartet)
                return;
            // The mark is set before the start, so a further call of the hook during the same test
            // starts no second helper.
            gestartet = true;
            TestHilfen::selbstStarten(p, QStringLiteral("ReferenzHelfer.Platz"),
                                      {{QStringLiteral("VALDRIX_REF_HELFER"), art},
                                       {QStringLiteral("VALDRIX_REF_TABELLE"), ordner.datei(tabelle)}});
            QByteArray aus;
            // Output may arrive in pieces, so it is collected until one of the two words is
            // complete. A timeout ends the loop too, and the check after it then fails.
            while (!aus.contains("WARTET") && !aus.contains("GEPRUEFT") && p.waitForReadyRead(TestHilfen::kHaengtMs))
                aus += p.readAllStandardOutput();
            EXPECT_TRUE(aus.contains("WARTET") || aus.contains("GEPRUEFT"));
        };
        zeigen(maske, -1, [&] {
            eingeben();
            QTest::mouseClick(maske.btnOK, Qt::LeftButton);
            EXPECT_FALSE(maske.isVisible());
        });
        EXPECT_TRUE(gestartet);
        // The byte is sent only after the editor has written. If the helper has not reached its
        // read yet, the byte waits in the pipe; if its check refuses the record, it is never read.
        p.write("x");
        EXPECT_TRUE(p.waitForFinished(TestHilfen::kHaengtMs));
        // Takes the shift of 10 off again and gives the helper's ReferenzSpeichern value. A helper
        // that could not open the table yields 1 - 10 = -9, which matches no expected result.
        return p.exitCode() - 10;
    }
};

TEST_F(WettlaufTest, ZweiProzesseSpeichernNeueVerfahrenMitVerschiedenenNummern)
{
    tabelleOeffnen(QStringLiteral("Regeneri.dbf"));
    TfrmValdrixDBRegeneriMaske maske;
    const int andere = wettlauf(maske, QStringLiteral("Regeneri.dbf"), QStringLiteral("regeneri"),
                                [&] { tippen(maske.edtRegeneri_nameverfah, QStringLiteral("von A")); });
    EXPECT_EQ(andere, static_cast<int>(ReferenzSpeichern::Gespeichert));
    const QJsonArray t = lebend("Regeneri.dbf");
    ASSERT_EQ(t.size(), 5);
    // A set drops equal numbers, so five members for five records mean that no number was given
    // twice.
    QSet<QString> nummern;
    for (const QJsonValue &v : t)
        nummern.insert(QString::number(v.toObject().value(QStringLiteral("NRVERFAHRE")).toInt()));
    EXPECT_EQ(nummern.size(), 5) << QJsonDocument(t).toJson().toStdString();
    EXPECT_EQ(feld(t, 3, "NAMEVERFAH"), QStringLiteral("von A"));
    EXPECT_EQ(feld(t, 3, "NRVERFAHRE"), QStringLiteral("4"));
    EXPECT_EQ(feld(t, 4, "NAMEVERFAH"), QStringLiteral("von B"));
    // Both stations began with the proposal 4. This editor wrote it first; the helper made its
    // check under the lock afterwards and had to move on to 5 and to the next record.
    EXPECT_EQ(feld(t, 4, "NRVERFAHRE"), QStringLiteral("5"));
}

TEST_F(WettlaufTest, ZweiProzesseSpeichernDenselbenNeuenSockelnamenNurEinmal)
{
    tabelleOeffnen(QStringLiteral("ZelSockel.dbf"));
    TfrmValdrixDBZelSockelMaske maske;
    const int andere = wettlauf(maske, QStringLiteral("ZelSockel.dbf"), QStringLiteral("sockel"),
                                [&] { tippen(maske.edtsockel, QStringLiteral("Neu")); });
    // A taken name cannot be replaced as a mode's number can, so the helper's save has to end as a
    // duplicate.
    EXPECT_EQ(andere, static_cast<int>(ReferenzSpeichern::Doppelt));
    int neu = 0;
    for (const QJsonValue &v : lebend("ZelSockel.dbf"))
        neu += v.toObject().value(QStringLiteral("SOCKEL")).toString() == QLatin1String("Neu") ? 1 : 0;
    EXPECT_EQ(neu, 1);
}
