/*
 * Drives the preset dialog through its buttons and compares the settings files, the folders below
 * "backup" and the messages shown. The fixture fills a temporary program folder with files whose
 * content names them, so a copy can be told from a later change. The scripted prompter supplies
 * the answers to queries and records the message texts, while a counter stands in for ending the
 * program. Restoring is checked in two ways: from the normal dialog, which then asks for the end,
 * and during a first installation, which only closes the dialog.
 */
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/presets.h"
#include "hilfen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// The base class is constructed first, so the prompter is installed and the folders are set before
// dlg is created. The settings files are written after that, in the constructor body.
class Voreinstellungen : public ProgrammordnerTest {
protected:
    Voreinstellungen()
    {
        // The ten settings files plus one that is not part of a preset.
        for (const QString &d : PresetDateien())
            ordner.schreiben(d, "alt:" + d.toLatin1());
        ordner.schreiben("RS232Port.dat", "port");
        // Counts the requests to end the program instead of carrying them out, so a test can
        // expect exactly one or none.
        dlg.beenden = [this] { ++beendet; };
    }
    // Names of the files directly in a folder, sorted; subfolders are left out and a folder that
    // does not exist gives an empty list.
    QStringList inhalt(const QString &unterordner) const
    {
        return QDir(ordner.datei(unterordner)).entryList(QDir::Files, QDir::Name);
    }
    TfrmValdrix_EinstellungenSichern dlg;
    int beendet = 0;
};
} // namespace

TEST_F(Voreinstellungen, SichernUndZurueckladenKopierenGenauDieZehnDateien)
{
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), bibliothek().produktname + " - Einstellungen - Datensicherung - Preset");
    dlg.editNameSicherung->setText("Werkstatt");
    QTest::mouseClick(dlg.btnEinstellungenSichern, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(719)});
    // inhalt() returns names in sorted order, so the expected list has to be sorted as well before
    // the two are compared.
    QStringList erwartet = PresetDateien();
    erwartet.sort();
    EXPECT_EQ(inhalt("backup/Werkstatt"), erwartet);
    EXPECT_EQ(LetztesPresetLesen(), "Werkstatt");
    // The list was refilled: the new preset and one empty row.
    ASSERT_EQ(dlg.grdVorhandeneSicherungen->rowCount(), 2);
    EXPECT_EQ(dlg.grdVorhandeneSicherungen->item(0, 0)->text(), "Werkstatt");

    // Change the settings, then restore.
    for (const QString &d : PresetDateien())
        ordner.schreiben(d, "neu");
    QTest::mouseClick(dlg.btnSicherungenZurueckladen, Qt::LeftButton);
    for (const QString &d : PresetDateien())
        EXPECT_EQ(ordner.lesen(d), "alt:" + d.toLatin1()) << d.toStdString();
    EXPECT_EQ(ordner.lesen("RS232Port.dat"), "port");
    EXPECT_EQ(prompter.meldungen().last(), Meldungstext(718));
    // A successful restore asks for the end of the program once; saving before it did not.
    EXPECT_EQ(beendet, 1);
}

TEST_F(Voreinstellungen, FehlendesPresetIstFehlerUndNichtsEndet)
{
    dlg.show();
    dlg.editNameSicherung->setText("Gibt es nicht");
    QTest::mouseClick(dlg.btnSicherungenZurueckladen, Qt::LeftButton);
    // The only message is the error, which starts with text 67 and names the preset. Without a
    // restored preset there is no request to end, no last_preset.dat and no changed settings file.
    ASSERT_EQ(prompter.meldungen().size(), 1);
    EXPECT_TRUE(prompter.meldungen()[0].startsWith(Meldungstext(67)));
    EXPECT_TRUE(prompter.meldungen()[0].contains("Gibt es nicht"));
    EXPECT_NE(prompter.meldungen()[0], Meldungstext(718));
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("last_preset.dat")));
    EXPECT_EQ(ordner.lesen("Valdrix.opt"), "alt:Valdrix.opt");
}

TEST_F(Voreinstellungen, FehlgeschlageneKopieWirdGemeldet)
{
    // A folder stands where one copy must go, so that copy cannot be written.
    QDir().mkpath(ordner.datei("backup/Defekt/Kurzschluss.dat"));
    dlg.show();
    dlg.editNameSicherung->setText("Defekt");
    prompter.antworten = {Prompt::Antwort::Ja}; // overwrite the existing preset
    QTest::mouseClick(dlg.btnEinstellungenSichern, Qt::LeftButton);
    // First the overwrite query, because backup/Defekt already exists, then the error naming the
    // file that failed. The success text 719 does not appear.
    ASSERT_EQ(prompter.meldungen().size(), 2);
    EXPECT_EQ(prompter.meldungen()[0], Meldungstext(736));
    EXPECT_TRUE(prompter.meldungen()[1].startsWith(Meldungstext(67)));
    EXPECT_TRUE(prompter.meldungen()[1].contains("Kurzschluss.dat"));
    // One failed copy does not keep Valdrix.opt from arriving: its content "alt:Valdrix.opt" has 4
    // + 11 = 15 bytes.
    EXPECT_EQ(QFileInfo(ordner.datei("backup/Defekt/Valdrix.opt")).size(), 15);
}

TEST_F(Voreinstellungen, UeberschreibenAbgebrochenAendertNichts)
{
    QDir().mkpath(ordner.datei("backup/Vorhanden"));
    dlg.show();
    dlg.editNameSicherung->setText("Vorhanden");
    // Cancelling the query must leave the existing folder empty and write no last_preset.dat.
    prompter.antworten = {Prompt::Antwort::Abbrechen};
    QTest::mouseClick(dlg.btnEinstellungenSichern, Qt::LeftButton);
    EXPECT_EQ(prompter.meldungen(), QStringList{Meldungstext(736)});
    EXPECT_TRUE(inhalt("backup/Vorhanden").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ordner.datei("last_preset.dat")));
}

TEST_F(Voreinstellungen, KurzerNameWirdAbgewiesen)
{
    dlg.show();
    dlg.editNameSicherung->setText("ab");
    QTest::mouseClick(dlg.btnEinstellungenSichern, Qt::LeftButton);
    QTest::mouseClick(dlg.btnSicherungenZurueckladen, Qt::LeftButton);
    // Two characters are too short for both buttons, each with its own text: 717 for saving, 786
    // for restoring. The parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(prompter.meldungen(), (QStringList{Meldungstext(717), Meldungstext(786)}));
    EXPECT_TRUE(inhalt("backup").isEmpty());
    EXPECT_EQ(beendet, 0);
}

TEST_F(Voreinstellungen, ListeWaehltDasStandardpreset)
{
    QDir().mkpath(ordner.datei("backup/A"));
    QDir().mkpath(ordner.datei("backup/Preset Valdrix V10"));
    dlg.show();
    EXPECT_EQ(dlg.labPfad->text(), ordner.datei("backup"));
    // Two preset folders and one empty row at the end, whose item is a null pointer.
    ASSERT_EQ(dlg.grdVorhandeneSicherungen->rowCount(), 3);
    EXPECT_EQ(dlg.grdVorhandeneSicherungen->item(0, 0)->text(), "A");
    EXPECT_EQ(dlg.grdVorhandeneSicherungen->item(1, 0)->text(), "Preset Valdrix V10");
    EXPECT_EQ(dlg.grdVorhandeneSicherungen->item(2, 0), nullptr);
    EXPECT_EQ(dlg.editNameSicherung->text(), "Preset Valdrix V10");
    EXPECT_EQ(dlg.grdVorhandeneSicherungen->currentRow(), 1);
    EXPECT_EQ(dlg.grdZuSicherndeDateien->item(9, 0)->text(), "Optionen2.dat");

    // A click on a row puts its name into the name field; the file list takes no keys.
    const QRect zelle = dlg.grdVorhandeneSicherungen->visualItemRect(dlg.grdVorhandeneSicherungen->item(0, 0));
    // visualItemRect() gives viewport coordinates, so the click must go to the viewport and not to
    // the table itself.
    QTest::mouseClick(dlg.grdVorhandeneSicherungen->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(dlg.editNameSicherung->text(), "A");
}

TEST_F(Voreinstellungen, ZurueckladenBeiErstinstallationSchliesstOhneEnde)
{
    ASSERT_TRUE(PresetSpeichern("Preset Valdrix V10"));
    ordner.schreiben("Valdrix.opt", "neu");
    bool panel = false, sichernVerborgen = false;
    QString text;
    // Runs while erstinstallationZeigen is still in progress. The widget states must be read
    // before the click, because the restore closes the dialog.
    QTimer::singleShot(0, &dlg, [&] {
        panel = dlg.panErstinstallation->isVisible();
        sichernVerborgen = dlg.btnEinstellungenSichern->isHidden() && dlg.editNameSicherung->isHidden();
        text = dlg.labErstinstallation->text();
        dlg.btnSicherungenZurueckladen->click();
    });
    dlg.erstinstallationZeigen("Preset waehlen");
    EXPECT_TRUE(panel);
    EXPECT_TRUE(sichernVerborgen);
    EXPECT_EQ(text, "Preset waehlen");
    EXPECT_EQ(ordner.lesen("Valdrix.opt"), "alt:Valdrix.opt");
    // Unlike the normal restore, this one shows no message and does not ask for the end.
    // Afterwards the save button is available again, so the dialog can be used normally.
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    EXPECT_EQ(beendet, 0);
    EXPECT_EQ(dlg.tag(), 0);
    EXPECT_FALSE(dlg.btnEinstellungenSichern->isHidden());
}
