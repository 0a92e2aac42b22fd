/*
 * Checks how the five configurable folders are resolved, stored and edited. The texts are kept as
 * the user typed them, in Verzeichnisse_paths.dat and in the shared state; PfadAufloesen turns
 * them into usable paths that end in a slash. Loading fills both forms in the shared state, and
 * the dialog edits the texts, then on OK creates the folders and writes the file. The order of the
 * five texts is fixed: measurement data, local settings, shared settings, local data, shared data.
 */
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "common/tagdatei.h"
#include "hilfen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using Ordnereinstellungen = ProgrammordnerTest;

TEST_F(Ordnereinstellungen, PfadAufloesenTabelle)
{
    const QString p = ordner.pfad();
    const struct {
        QString text;
        QString erwartet;
    } faelle[] = {
        {"", p + "/"},
        {"\\Messdaten", p + "/Messdaten/"},
        {".\\Messdaten\\", p + "/Messdaten/"},
        {".\\a.b\\", p + "/a.b/"},                          // only the first dot goes
        {"Messdaten", "Messdaten/"},                         // relative to the current folder
        {"/srv/valdrix/daten", "/srv/valdrix/daten/"},       // absolute, gets its separator
        {"/srv/valdrix/daten/", "/srv/valdrix/daten/"},
        {"\\\\server\\share\\Daten", "//server/share/Daten/"}, // network path stays absolute
        {"C:\\Daten\\Valdrix", "/Daten/Valdrix/"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(PfadAufloesen(f.text), f.erwartet) << f.text.toStdString();
}

TEST_F(Ordnereinstellungen, DateiHaeltFuenfTexteUndWirdUebernommen)
{
    const QStringList texte = {".\\M\\", "", "\\\\nas\\gemeinsam\\", "/var/lokal", ".\\G\\"};
    // Saving returns 1 on success and -1 on failure; loading returns 1 when the file was read and
    // 0 when there is none.
    ASSERT_EQ(VerzeichnissePfadeSpeichern(texte), 1);

    // Five text records, exactly as configured.
    QFile f(ordner.datei("Verzeichnisse_paths.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString &t : texte) {
        // The records are read in the order of the list, and atEnd() below shows that nothing
        // follows the fifth.
        EXPECT_EQ(TextLaden(f), t);
    }
    EXPECT_TRUE(f.atEnd());
    f.close();

    ASSERT_EQ(VerzeichnissePfadeLaden(), 1);
    const BibliothekZustand &z = bibliothek();
    EXPECT_EQ(z.messdatenOrdner, ordner.pfad() + "/M/");
    EXPECT_EQ(z.einstellungenOrdner, ordner.pfad() + "/");
    EXPECT_EQ(z.einstellungenGlobalOrdner, "//nas/gemeinsam/");
    EXPECT_EQ(z.lokaleDatenOrdner, "/var/lokal/");
    EXPECT_EQ(z.globaleDatenOrdner, ordner.pfad() + "/G/");
    // The unresolved texts are kept beside the resolved folders, so they can be shown and saved
    // again unchanged.
    EXPECT_EQ(z.verzeichnisTexte, texte);
}

// A file of integer records (another settings file under this name) gives no folders made
// of the integers' bytes: the records are refused and every folder is the program folder.
TEST_F(Ordnereinstellungen, DateiAusZahlensaetzenGibtKeineOrdner)
{
    QFile f(ordner.datei("Verzeichnisse_paths.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int k = 0; k < 5; ++k)
        IntSpeichern(128 + k, f); // 0x80 is "€" when read as a text
    f.close();
    // The file still counts as loaded, although its records are refused and act like empty texts.
    ASSERT_EQ(VerzeichnissePfadeLaden(), 1);
    for (const QString &o : Verzeichnisse())
        EXPECT_EQ(o, ordner.pfad() + "/");
    EXPECT_EQ(bibliothek().einstellungenOrdner, ordner.pfad() + "/");
}

TEST_F(Ordnereinstellungen, OhneDateiBleibenDieStartwerte)
{
    // A missing file is no error: the folders keep the values they had, and no message appears.
    EXPECT_EQ(VerzeichnissePfadeLaden(), 0);
    EXPECT_EQ(bibliothek().messdatenOrdner, ordner.pfad() + "/Messdaten/");
    EXPECT_EQ(bibliothek().einstellungenGlobalOrdner, ordner.pfad() + "/common_data_and_settings/");
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Ordnereinstellungen, NichtSchreibbarMeldet875)
{
    // The program folder is gone: nothing can be written there.
    bibliothek().programmordner = ordner.pfad() + "/fehlt/noch/tiefer";
    // The missing parent folders are not created for the file, so saving fails and reports the
    // error itself, with a single message.
    EXPECT_EQ(VerzeichnissePfadeSpeichern({"", "", "", "", ""}), -1);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(875)});
}

TEST_F(Ordnereinstellungen, DateilistenWieVorgesehen)
{
    EXPECT_EQ(VerzeichnisDateiliste(Ordnerklasse::LokaleEinstellungen).size(), 35);
    EXPECT_EQ(VerzeichnisDateiliste(Ordnerklasse::GemeinsameEinstellungen).size(), 3);
    EXPECT_EQ(VerzeichnisDateiliste(Ordnerklasse::LokaleDaten).size(), 2);
    EXPECT_EQ(VerzeichnisDateiliste(Ordnerklasse::GemeinsameDaten).size(), 10);
}

TEST_F(Ordnereinstellungen, DialogOkLegtOrdnerAnUndSchreibtDatei)
{
    TfrmValdrix_Verzeichnisse dlg;
    EXPECT_EQ(dlg.windowTitle(), bibliothek().produktname + " - Verzeichnisse/Ordner");
    dlg.show();
    EXPECT_EQ(dlg.labProgrammPfad->text(), ordner.pfad());
    // Designed texts without a folder settings file.
    EXPECT_EQ(dlg.edtMessdatenVerzeichnis->text(), ".\\Messdaten\\");
    EXPECT_EQ(dlg.edtEinstellungenPfad->text(), "");

    dlg.edtMessdatenVerzeichnis->setText("\\Daten\\Mess");
    // setText() does not emit editingFinished, so the test does. The handler puts a point before a
    // single leading backslash, which marks the path as relative to the program folder, but leaves
    // a double one alone.
    emit dlg.edtMessdatenVerzeichnis->editingFinished();
    EXPECT_EQ(dlg.edtMessdatenVerzeichnis->text(), ".\\Daten\\Mess");
    dlg.edtLokaleDatenPfad->setText("\\\\server\\share");
    emit dlg.edtLokaleDatenPfad->editingFinished();
    EXPECT_EQ(dlg.edtLokaleDatenPfad->text(), "\\\\server\\share"); // a network path stays
    dlg.edtLokaleDatenPfad->setText(".\\lokal");
    // An absolute path inside the test folder, with two levels that do not exist yet; OK has to
    // create both.
    dlg.edtGlobaleDatenPfad->setText(ordner.pfad() + "/gemeinsam/daten");

    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(ordner.datei("Daten/Mess")).isDir());
    // This folder comes from the preset text of a field the test did not touch; OK creates it as
    // well.
    EXPECT_TRUE(QFileInfo(ordner.datei("common_data_and_settings")).isDir());
    EXPECT_TRUE(QFileInfo(ordner.datei("lokal")).isDir());
    EXPECT_TRUE(QFileInfo(ordner.datei("gemeinsam/daten")).isDir());
    EXPECT_EQ(bibliothek().messdatenOrdner, ordner.pfad() + "/Daten/Mess/");

    QStringList gelesen;
    ASSERT_EQ(VerzeichnissePfadeLesen(gelesen), 1);
    // The file holds the texts as shown in the fields, not the resolved paths. The third is the
    // untouched preset, and an empty field is stored as an empty text.
    EXPECT_EQ(gelesen, (QStringList{".\\Daten\\Mess", "", ".\\common_data_and_settings\\", ".\\lokal",
                                    ordner.pfad() + "/gemeinsam/daten"}));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
}

TEST_F(Ordnereinstellungen, DialogAbbrechenSchreibtNichts)
{
    TfrmValdrix_Verzeichnisse dlg;
    dlg.show();
    dlg.edtMessdatenVerzeichnis->setText(".\\anders\\");
    QTest::mouseClick(dlg.btnAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("Verzeichnisse_paths.dat")));
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("anders")));
    // Cancelling leaves the folders in the shared state alone too, not just the disk.
    EXPECT_EQ(bibliothek().messdatenOrdner, ordner.pfad() + "/Messdaten/");
}

TEST_F(Ordnereinstellungen, DialogLaedtDateiBeimZeigenNeu)
{
    ASSERT_EQ(VerzeichnissePfadeSpeichern({".\\X\\", "", "", "", ""}), 1);
    TfrmValdrix_Verzeichnisse dlg;
    dlg.show();
    EXPECT_EQ(dlg.edtMessdatenVerzeichnis->text(), ".\\X\\");
    dlg.edtMessdatenVerzeichnis->setText("verworfen");
    QTest::mouseClick(dlg.btnAbbrechen, Qt::LeftButton);
    // The same dialog object is shown again. The fields are filled from the file each time, so the
    // discarded text is gone.
    dlg.show();
    EXPECT_EQ(dlg.edtMessdatenVerzeichnis->text(), ".\\X\\");
}

TEST_F(Ordnereinstellungen, MessdatenordnerNichtAnlegbarMeldet613)
{
    // A file stands where the measurement data folder should be.
    ordner.schreiben("blockiert", "x");
    TfrmValdrix_Verzeichnisse dlg;
    dlg.show();
    // A folder cannot be created below a plain file, so creating this one fails.
    dlg.edtMessdatenVerzeichnis->setText(".\\blockiert\\unten\\");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(613)});
    // The failure does not stop OK: the dialog closes, the settings file is written and the other
    // folders are created.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(QFileInfo::exists(ordner.datei("Verzeichnisse_paths.dat")));
    EXPECT_TRUE(QFileInfo(ordner.datei("common_data_and_settings")).isDir());
}

TEST_F(Ordnereinstellungen, DateienKnoepfeSchaltenDieListe)
{
    TfrmValdrix_Verzeichnisse dlg;
    dlg.show();
    EXPECT_FALSE(dlg.grdDateien->isVisible());
    QTest::mouseClick(dlg.btnEinstellungenPfad, Qt::LeftButton);
    ASSERT_TRUE(dlg.grdDateien->isVisible());
    // The same 35 entries that VerzeichnisDateiliste gives for the local settings.
    EXPECT_EQ(dlg.grdDateien->rowCount(), 35);
    EXPECT_EQ(dlg.grdDateien->item(0, 0)->text(), "Valdrix.opt");
    EXPECT_EQ(dlg.grdDateien->item(0, 1)->text(), Meldungstext(887));
    EXPECT_EQ(dlg.grdDateien->item(34, 0)->text(), "ManualMainWindowHeight.txt");
    // Another list while one is shown: refilled and hidden.
    QTest::mouseClick(dlg.btnEinstellungenpfadGlobal, Qt::LeftButton);
    // A click toggles the visibility whichever list is shown, so changing lists takes two clicks:
    // the first refills and hides the table, the second shows it.
    EXPECT_FALSE(dlg.grdDateien->isVisible());
    EXPECT_EQ(dlg.grdDateien->rowCount(), 3);
    EXPECT_EQ(dlg.grdDateien->item(0, 1)->text(), Meldungstext(884));
    QTest::mouseClick(dlg.btnEinstellungenpfadGlobal, Qt::LeftButton);
    EXPECT_TRUE(dlg.grdDateien->isVisible());
    // A click on the bare dialog surface near its corner, outside the buttons, also hides the
    // list.
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(dlg.grdDateien->isVisible());
}
