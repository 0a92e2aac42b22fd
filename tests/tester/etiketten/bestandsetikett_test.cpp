// The stock label print: settings, automatic count, stabiliser file, raw or graphic by the
// standard file, the reduced substitution of the database program, the stock editor's buttons.
#include "tests/tester/etiketten/etikettumgebung.h"

#include "common/tagdatei.h"
#include "platform/gridwidget.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"
#include "tester/etiketten/TfrmValdrix_LabelEditor.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class BestandsEtikettTest : public EtikettTest {
protected:
    void SetUp() override
    {
        EtikettTest::SetUp();
        RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), senke());
        fenster = std::make_unique<TfrmValdrixDBEttikettDrucken>();
        TubestockSatz &s = roehrenDb().tubestock.satz;
        s.id = 17;
        s.bezeichnung = QStringLiteral("EF80 Telefunken");
        s.hersteller = QStringLiteral("TFK");
        s.typ[0] = QStringLiteral("P");
        s.system[0] = 87;
        s.anzahl = 12;
    }
    void TearDown() override
    {
        fenster.reset();
        RohDruck::setzeDateiSenke(QStringLiteral("Zebra"), {});
        EtikettTest::TearDown();
    }
    QString senke() const { return ordner.datei(QStringLiteral("senke.prn")); }
    void einstellungen(const QString &datei, const QString &anzahl, int autoAnzahl, const QString &stabi)
    {
        ASSERT_TRUE(TagDateiSchreiben(DBEtikettEinstellungenDatei(), [&](QIODevice &d) {
            TextSpeichern(QStringLiteral("Zebra"), d);
            TextSpeichern(datei, d);
            TextSpeichern(anzahl, d);
            IntSpeichern(autoAnzahl, d);
            TextSpeichern(stabi, d);
        }));
    }
    std::unique_ptr<TfrmValdrixDBEttikettDrucken> fenster;
};

// Automatic count with a quantity of 12: twelve labels, although one digit can be typed.
TEST_F(BestandsEtikettTest, AutomatischeAnzahlMengeZwoelf)
{
    ordner.schreiben(QStringLiteral("std.prn"), "VDESIG#VID VP1 VB1\n");
    einstellungen(ordner.datei(QStringLiteral("std.prn")), QStringLiteral("1"), 1, QStringLiteral("---"));
    fenster->FormActivate();
    EXPECT_EQ(fenster->edtEttikettenanzahl->text(), QStringLiteral("12"));
    EXPECT_TRUE(fenster->rbnZPL->isChecked());
    fenster->btnPrintLabelClick();
    QByteArray soll;
    for (int i = 0; i < 12; ++i)
        soll += "EF80#17 87 ++\r\n";
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), soll);
}

// System type 1 exactly "S" prints the stabiliser file; "s" and "S " do not.
TEST_F(BestandsEtikettTest, StabiNurBeiGrossS)
{
    ordner.schreiben(QStringLiteral("std.prn"), "STANDARD\n");
    ordner.schreiben(QStringLiteral("stabi.prn"), "STABI VIS\n");
    einstellungen(ordner.datei(QStringLiteral("std.prn")), QStringLiteral("1"), 0, ordner.datei(QStringLiteral("stabi.prn")));
    fenster->FormActivate();
    for (const auto &f : QList<QPair<QString, QByteArray>>{{"S", "STABI 87\r\n"}, {"s", "STANDARD\r\n"}, {"S ", "STANDARD\r\n"}}) {
        QFile::remove(senke());
        roehrenDb().tubestock.satz.typ[0] = f.first;
        fenster->btnPrintLabelClick();
        EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), f.second) << f.first.toStdString();
    }
}

// The mode follows the standard file: ".lab" prints graphic although ZPL is chosen, and the
// window's settings are written back on close.
TEST_F(BestandsEtikettTest, ModusFolgtDerDateiUndEinstellungenGespeichert)
{
    TfrmValdrix_LabelEditor editor;
    Drucker::setzeTestdrucker({{QStringLiteral("Etiketten"), ordner.datei(QStringLiteral("e.pdf"))}});
    const QString lab = ordner.datei(QStringLiteral("etikett.LAB"));
    editor.grdTextfelder->setCell(0, 1, QStringLiteral("VDESIG"));
    ASSERT_TRUE(editor.EtikettDateiSpeichern(lab));
    einstellungen(lab, QStringLiteral("2"), 0, QStringLiteral("---"));
    fenster->FormActivate();
    EXPECT_TRUE(fenster->rbnWin->isChecked());
    EXPECT_FALSE(fenster->btnLadenEttikett->isVisibleTo(fenster.get()));
    EXPECT_TRUE(fenster->btnLabeleditor->isVisibleTo(fenster.get()));
    fenster->rbnZPL->setChecked(true);
    fenster->btnPrintLabelClick();
    EXPECT_FALSE(QFile::exists(senke()));
    ASSERT_TRUE(QFile::exists(ordner.datei(QStringLiteral("e.pdf"))));
    EXPECT_TRUE(text(ordner.datei(QStringLiteral("e.pdf"))).contains(QStringLiteral("EF80")));
    EXPECT_EQ(etikett().etikettDatei, lab);

    // Count 0 typed and left: 1. Closing writes the five values.
    fenster->show();
    fenster->edtEttikettenanzahl->setText(QStringLiteral("0"));
    fenster->chkAutoanzahl->setChecked(true);
    fenster->btnAbbrechen->click();
    QString werte[5];
    int autoAnzahl = -1;
    ASSERT_TRUE(TagDateiLesen(DBEtikettEinstellungenDatei(), [&](QIODevice &d) {
        werte[0] = TextLaden(d);
        werte[1] = TextLaden(d);
        werte[2] = TextLaden(d);
        autoAnzahl = IntLaden(d);
        werte[4] = TextLaden(d);
    }));
    EXPECT_EQ(werte[0], QStringLiteral("Zebra"));
    EXPECT_EQ(werte[1], lab);
    EXPECT_EQ(werte[2], QStringLiteral("1"));
    EXPECT_EQ(autoAnzahl, 1);
    EXPECT_EQ(werte[4], QStringLiteral("---"));
}

// No settings file: the design state stays (count 1, ZPL, "---").
TEST_F(BestandsEtikettTest, OhneEinstellungsdatei)
{
    fenster->FormActivate();
    EXPECT_EQ(fenster->labBarcodeDrucker->text(), QStringLiteral("---"));
    EXPECT_EQ(fenster->edtEttikettenanzahl->text(), QStringLiteral("1"));
    EXPECT_TRUE(fenster->rbnZPL->isChecked());
    EXPECT_FALSE(fenster->chkAutoanzahl->isChecked());
}

// The database program's edition keeps "VMu1" and "<VIg1>"; the tester program replaces
// them with the print dialog's last values.
TEST_F(BestandsEtikettTest, DatenbankEditionLaesstTesterwerte)
{
    ordner.schreiben(QStringLiteral("std.prn"), "VMu1 <VIg1> VDESIGNATION\n");
    einstellungen(ordner.datei(QStringLiteral("std.prn")), QStringLiteral("1"), 0, QStringLiteral("---"));
    etikett()[EV::VMu1] = QStringLiteral("21");
    etikett()[EV::VIg1] = QStringLiteral("0,1");
    fenster->FormActivate();
    etikett().datenbankEdition = true;
    fenster->btnPrintLabelClick();
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), QByteArray("VMu1 <VIg1> EF80 Telefunken\r\n"));
    QFile::remove(senke());
    etikett().datenbankEdition = false;
    fenster->btnPrintLabelClick();
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), QByteArray("21 Ig=0,1 uA EF80 Telefunken\r\n"));
}

// The stock editor's "&drucken" takes its fields over and prints without showing the window.
TEST_F(BestandsEtikettTest, EditorDruckknopf)
{
    ordner.schreiben(QStringLiteral("std.prn"), "VDESIG #VID VIS\n");
    einstellungen(ordner.datei(QStringLiteral("std.prn")), QStringLiteral("3"), 0, QStringLiteral("---"));
    Tfrmtubestock_Maske maske;
    maske.edttubestock_Id->setText(QStringLiteral("5"));
    maske.edttubestock_Designatio->setText(QStringLiteral("ECC83"));
    maske.edttubestock_System[0]->setText(QStringLiteral("77"));
    QTest::mouseClick(maske.btnEtikettDrucken, Qt::LeftButton);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(ordner.lesen(QStringLiteral("senke.prn")), QByteArray("ECC83 #5 77\r\nECC83 #5 77\r\nECC83 #5 77\r\n"));
}

// The printer button: the label printer's choice is loaded, set up, saved to
// "printer_label.dat" and shown; the printer in force before comes back.
TEST_F(BestandsEtikettTest, DruckerknopfSpeichertEtikettendrucker)
{
    Drucker::setzeTestdrucker({{QStringLiteral("Laser"), ordner.datei(QStringLiteral("l.pdf"))},
                               {QStringLiteral("Etiketten"), ordner.datei(QStringLiteral("e.pdf"))}});
    XPrint1().setzeDruckerIndex(0);
    // The set-up dialog: the scripted answer confirms; the choice made there is "Etiketten".
    struct Waehlen : Prompt::SkriptPrompter {
        bool drucker(QPrinter &) override
        {
            XPrint1().setzeDruckerIndex(1);
            return true;
        }
    } waehlen;
    Prompt::setzen(&waehlen);
    QTest::mouseClick(fenster->btnDruckerauswahl, Qt::LeftButton);
    Prompt::setzen(&prompter);
    EXPECT_EQ(fenster->labBarcodeDrucker->text(), QStringLiteral("Etiketten"));
    EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Laser"));
    XPrint1().setzeDruckerIndex(0);
    EXPECT_EQ(DruckerauswahlLaden(ordner.datei(QStringLiteral("printer_label.dat"))), 0);
    EXPECT_EQ(XPrint1().druckerName(), QStringLiteral("Etiketten"));
    XPrint1().setzeDruckerIndex(-1);
}

// The label editor button: the editor shows the standard label file; the file the operator
// saves there becomes the window's label file.
TEST_F(BestandsEtikettTest, EtiketteneditorKnopf)
{
    TfrmValdrix_LabelEditor editor;
    const QString alt = ordner.datei(QStringLiteral("alt.lab"));
    editor.grdTextfelder->setCell(0, 1, QStringLiteral("aus der Datei"));
    ASSERT_TRUE(editor.EtikettDateiSpeichern(alt));
    editor.grdTextfelder->setCell(0, 1, QString());
    fenster->labZPLFile->setText(alt);
    fenster->rbnWin->setChecked(true);
    fenster->rbnZPLClick();
    const QString neu = ordner.datei(QStringLiteral("neu.lab"));
    prompter.texte << neu;
    QString gezeigt;
    QObject::connect(&editor, &TfrmValdrix_LabelEditor::aktiviert, &editor, [&] {
        QTimer::singleShot(0, &editor, [&] {
            gezeigt = editor.grdTextfelder->cell(0, 1);
            editor.btnSpeichern->click();
            editor.btnOK->click();
        });
    });
    QTest::mouseClick(fenster->btnLabeleditor, Qt::LeftButton);
    EXPECT_EQ(gezeigt, QStringLiteral("aus der Datei"));
    EXPECT_EQ(fenster->labZPLFile->text(), neu);
    EXPECT_TRUE(QFile::exists(neu));
}
