/*
 * Takes the update options on a round trip between the fields of bibliothek(), the file
 * UpdateOptionen.dat in the fixture's temporary folder and the dialog TfrmUpdate. The expected
 * file content is built field by field with TextSpeichern and IntSpeichern, and one test also pins
 * raw bytes. The dialog tests enter values through the widgets and then look at both the shared
 * state and the file.
 */
#include "common/TfrmUpdate.h"
#include "common/tagdatei.h"
#include "common/updateoptionen.h"
#include "hilfen.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Benutzeroptionen = ProgrammordnerTest;

namespace {
// Builds the expected file in memory as text, int, text. Comparing the whole array also catches a
// changed field order or extra bytes at the end.
QByteArray datei(const QString &name, qint32 flag, const QString &zusatz)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    TextSpeichern(name, b);
    IntSpeichern(flag, b);
    TextSpeichern(zusatz, b);
    return b.data();
}
} // namespace

TEST_F(Benutzeroptionen, DateiHinUndZurueck)
{
    BibliothekZustand &z = bibliothek();
    z.datenerfasser = QStringLiteral("Müller");
    z.updatePruefen = 0;
    z.protokollzusatz = QStringLiteral("Prüflabor Süd");
    ASSERT_TRUE(UpdateOptionenSpeichern(UpdateOptionenDatei()));
    // Text, int of length 4, text; Windows-1252 bytes.
    EXPECT_EQ(ordner.lesen("UpdateOptionen.dat"), datei(z.datenerfasser, 0, z.protokollzusatz));
    // Pins the bytes without the helpers: 'S', the length 6 as four little-endian bytes, then six
    // characters with ü as the single byte FC, so 1 + 4 + 6 = 11. The explicit 11 is needed
    // because the literal contains zero bytes.
    EXPECT_EQ(ordner.lesen("UpdateOptionen.dat").mid(0, 11), QByteArray("S\x06\x00\x00\x00M\xFCller", 11));

    // Back to the start values, so that what is compared below can only come from the file.
    bibliothekZuruecksetzen();
    VerzeichnisseStartwerte(ordner.pfad());
    ASSERT_TRUE(UpdateOptionenLaden(UpdateOptionenDatei()));
    EXPECT_EQ(bibliothek().datenerfasser, "Müller");
    EXPECT_EQ(bibliothek().updatePruefen, 0);
    EXPECT_EQ(bibliothek().protokollzusatz, "Prüflabor Süd");
}

TEST_F(Benutzeroptionen, GespeicherteSiebenLiestSichAlsEins)
{
    ordner.schreiben("UpdateOptionen.dat", datei("AB", 7, ""));
    // The start value is 1; with 0 set first, the 1 expected below must come from the stored 7.
    bibliothek().updatePruefen = 0;
    ASSERT_TRUE(UpdateOptionenLaden(UpdateOptionenDatei()));
    EXPECT_EQ(bibliothek().updatePruefen, 1);
    EXPECT_EQ(bibliothek().datenerfasser, "AB");
}

TEST_F(Benutzeroptionen, FehlendeDateiLaesstStartwerte)
{
    EXPECT_FALSE(UpdateOptionenLaden(UpdateOptionenDatei()));
    EXPECT_EQ(bibliothek().updatePruefen, 1);
    EXPECT_TRUE(bibliothek().datenerfasser.isEmpty());
}

TEST_F(Benutzeroptionen, DialogZeigtUndSpeichertBeimSchliessen)
{
    bibliothek().datenerfasser = "XY";
    bibliothek().updatePruefen = 1;
    TfrmUpdate dlg;
    EXPECT_EQ(dlg.windowTitle(), bibliothek().produktname + " - Optionen - update");
    dlg.show();
    EXPECT_EQ(dlg.edtErfasser->text(), "XY");
    EXPECT_TRUE(dlg.chkUpdateCheck->isChecked());
    EXPECT_EQ(dlg.labErstinstallation->text(), Meldungstext(871));

    dlg.edtErfasser->clear();
    QTest::keyClicks(dlg.edtErfasser, "Ab");
    dlg.chkUpdateCheck->setChecked(false);
    dlg.edtProtokollzusatz->setText("Zusatz");
    // Enter in the name field acts as O.K.: the dialog closes and saves.
    QTest::keyClick(dlg.edtErfasser, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(bibliothek().datenerfasser, "Ab");
    EXPECT_EQ(ordner.lesen("UpdateOptionen.dat"), datei("Ab", 0, "Zusatz"));

    // Closing through the window's close button saves as well.
    dlg.show();
    dlg.edtErfasser->setText("Cd");
    dlg.close();
    EXPECT_EQ(ordner.lesen("UpdateOptionen.dat"), datei("Cd", 0, "Zusatz"));
}

TEST_F(Benutzeroptionen, ErstinstallationZeigtPanelUndVerbirgtEsDanach)
{
    TfrmUpdate dlg;
    bool panelSichtbar = false;
    QString text;
    // Has to be queued before erstinstallationZeigen: the function runs while that call is still
    // in progress and ends it by clicking O.K.
    QTimer::singleShot(0, &dlg, [&] {
        panelSichtbar = dlg.panErstinstallation->isVisible();
        text = dlg.labErstinstallation->text();
        dlg.edtErfasser->setText("Neu");
        dlg.btnOK->click();
    });
    dlg.erstinstallationZeigen(QStringLiteral("Bitte Namen eingeben"));
    EXPECT_TRUE(panelSichtbar);
    EXPECT_EQ(text, "Bitte Namen eingeben");
    // isHidden() is asked because isVisible() would be false for any child of the closed dialog.
    EXPECT_TRUE(dlg.panErstinstallation->isHidden());
    EXPECT_EQ(bibliothek().datenerfasser, "Neu");
    EXPECT_TRUE(QFile::exists(ordner.datei("UpdateOptionen.dat")));
}
