// Options 2: "Optionen2.dat" as 18 typed records, the window height file beside the
// program, and the window driven offscreen (closing writes, the height check on a screen
// pinned to 1080 pixels, the external-program buttons of the main window).
#include "common/tagdatei.h"
#include "tester/device/TfrmOptionen2.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/optionen.h"
#include "tester/device/optionen2.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tests/tester/device/geraetfixtur.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

class Optionen2 : public GeraetFixtur {
protected:
    std::unique_ptr<TfrmOptionen2> dlg;

    // The new window is built before the assignment destroys the previous one, so both exist for a
    // moment. The last window of a test lives until the fixture is destroyed, which is after
    // TearDown.
    void oeffnen()
    {
        dlg = std::make_unique<TfrmOptionen2>();
        dlg->show();
        QCoreApplication::processEvents();
    }
    QString datei() const { return ordner.datei(QStringLiteral("Optionen2.dat")); }
};

// The tag expected for each record, by position: four texts, then fourteen whole numbers.
const char kTypen[] = "SSSSiiiiiiiiiiiiii";

// True in the child process that FensterhoeheUeberDemBildschirmWirdAbgelehnt starts; an empty
// variable counts as unset.
bool imKindprozess() { return !qEnvironmentVariableIsEmpty("VALDRIX_KIND_OPTIONEN2"); }

} // namespace

TEST_F(Optionen2, DateiHat18TypisierteSaetze)
{
    // The order in the file is not symmetrical: name and command for the first program, but
    // command and name for the second.
    haupt().exe1Name = QStringLiteral("Oszi");
    haupt().exe1Befehl = QStringLiteral("/usr/bin/oszi --an");
    haupt().exe2Befehl = QStringLiteral("/usr/bin/zwei");
    haupt().exe2Name = QStringLiteral("Zwei");
    haupt().exe2Warten = 1;
    geraet().spezialNixie = 0;
    // Distinct values show their place in the file: counted from 0, record 7 is spezialNixie, 12
    // the delay, 13 remarksX with its sign and 16 remarksH.
    geraet().remarksVerzoegerung = 5;
    geraet().remarksX = -20;
    geraet().remarksH = 700;
    ASSERT_TRUE(Optionen2Speichern(datei()));
    const QStringList saetze = TagDateiPython(datei());
    ASSERT_EQ(saetze.size(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(saetze[i].at(0), QLatin1Char(kTypen[i])) << i;
    const QStringList erwartet = {"S Oszi", "S /usr/bin/oszi --an", "S /usr/bin/zwei", "S Zwei", "i 0", "i 1",
                                  "i 1", "i 0", "i 1", "i 1", "i 1", "i 1", "i 5", "i -20", "i 0", "i 0", "i 700", "i 0"};
    EXPECT_EQ(saetze, erwartet);

    TesterZustandZuruecksetzen();
    ASSERT_TRUE(Optionen2Laden(datei()));
    EXPECT_EQ(haupt().exe1Befehl, QStringLiteral("/usr/bin/oszi --an"));
    EXPECT_EQ(haupt().exe2Name, QStringLiteral("Zwei"));
    EXPECT_EQ(haupt().exe2Warten, 1);
    EXPECT_EQ(geraet().spezialNixie, 0);
    EXPECT_EQ(geraet().remarksX, -20);
    EXPECT_EQ(geraet().remarksH, 700);
}

TEST_F(Optionen2, FehlendeOderKurzeDatei)
{
    // Missing and short files differ. A missing one gives false and a box, and the start values 1
    // and 2 stay. A short one counts as read, and what lies past its end becomes empty or 0, so
    // spezialStabi goes from 1 to 0.
    EXPECT_FALSE(Optionen2Laden(datei()));
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("Fehler: OptionenLaden 2")});
    EXPECT_EQ(geraet().spezialStabi, 1);
    EXPECT_EQ(geraet().remarksVerzoegerung, 2);

    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    TextSpeichern(QStringLiteral("Eins"), b);
    b.close();
    ordner.schreiben(QStringLiteral("Optionen2.dat"), bytes);
    ASSERT_TRUE(Optionen2Laden(datei()));
    EXPECT_EQ(haupt().exe1Name, QStringLiteral("Eins"));
    EXPECT_TRUE(haupt().exe1Befehl.isEmpty());
    EXPECT_EQ(geraet().spezialStabi, 0);
    EXPECT_EQ(geraet().remarksVerzoegerung, 0);
}

TEST_F(Optionen2, SchliessenOhneAenderungSchreibtAuto)
{
    oeffnen();
    EXPECT_EQ(dlg->windowTitle(), bibliothek().produktname + QStringLiteral(" - Optionen 2"));
    EXPECT_EQ(dlg->cboFenstergroesse->currentText(), QStringLiteral("auto"));
    EXPECT_EQ(dlg->edtRemarksZeit->text(), QStringLiteral("2"));
    EXPECT_TRUE(dlg->chkSpezialThyratron->isChecked());
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_EQ(ordner.lesen(QStringLiteral("ManualMainWindowHeight.txt")), QByteArray("auto\r\n"));
    EXPECT_EQ(TagDateiPython(datei()).size(), 18);
    // The window has made the program folder current. The path is compared in canonical form
    // because the temporary folder may lie behind a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(ordner.pfad()).canonicalPath());

    // The file's line comes back into the box; the close box writes as well.
    ordner.schreiben(QStringLiteral("ManualMainWindowHeight.txt"), "900\r\n");
    oeffnen();
    EXPECT_EQ(dlg->cboFenstergroesse->currentText(), QStringLiteral("900"));
    // The comma is the decimal sign the fixture sets; 3,9 is cut to 3, not rounded to 4.
    dlg->edtRemarksZeit->setText(QStringLiteral("3,9"));
    dlg->edtRemarksXWide->setText(QStringLiteral("x"));
    dlg->chkSpezialNixie->setChecked(false);
    dlg->close();
    EXPECT_EQ(ordner.lesen(QStringLiteral("ManualMainWindowHeight.txt")), QByteArray("900\r\n"));
    EXPECT_EQ(geraet().remarksVerzoegerung, 3); // whole numbers, no number is 0
    EXPECT_EQ(geraet().remarksW, 0);
    EXPECT_EQ(geraet().spezialNixie, 0);
    EXPECT_EQ(TagDateiPython(datei()).value(7), QStringLiteral("i 0"));
}

TEST_F(Optionen2, SchreibfehlerWirdGemeldet)
{
    ordner.schreiben(QStringLiteral("ManualMainWindowHeight.txt"), "800\r\n");
    oeffnen();
    // Differs from the 800 in the file, so a write that got through would show below.
    dlg->cboFenstergroesse->setCurrentText(QStringLiteral("auto"));
    {
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        dlg->close();
    }
    // Each file that could not be written is said once in a box; the height file keeps its line.
    EXPECT_EQ(prompter.meldungen(), (QStringList{QStringLiteral("Fehler: OptionenSpeichern 2"),
                                                 SpeicherFehlerText(FensterhoeheDatei())}));
    EXPECT_FALSE(QFile::exists(datei()));
    EXPECT_EQ(ordner.lesen(QStringLiteral("ManualMainWindowHeight.txt")), QByteArray("800\r\n"));
}

TEST_F(Optionen2, LeereBeschriftungenVerbergenDieProgrammknoepfe)
{
    haupt().einmalFlag = 1;
    // The underscore keeps the name apart from the function haupt(), which a local of the same
    // name would hide in the lines below.
    TfrmHaupt haupt_;
    haupt().exe1Name = QStringLiteral("Oszi");
    haupt().exe2Name = QStringLiteral("Zwei");
    haupt_.ExeButtonTestenExecute();
    // isHidden asks for the button's own state. The main window is not shown here, so isVisible
    // would be false in either case.
    EXPECT_TRUE(!haupt_.btnExe1->isHidden());
    oeffnen();
    EXPECT_EQ(dlg->edtExe1ButtonCaption->text(), QStringLiteral("Oszi"));
    dlg->edtExe1ButtonCaption->clear();
    dlg->edtExe2ButtonCaption->clear();
    // Closing the options window has to bring the main window's buttons up to date by itself: the
    // test calls ExeButtonTestenExecute only once, above.
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(!haupt_.btnExe1->isHidden());
    EXPECT_FALSE(!haupt_.btnExe2->isHidden());
    oeffnen();
    dlg->edtExe2ButtonCaption->setText(QStringLiteral("Neu"));
    dlg->close();
    EXPECT_TRUE(!haupt_.btnExe2->isHidden());
    EXPECT_EQ(haupt_.btnExe2->text(), QStringLiteral("Neu"));
}

TEST_F(Optionen2, ProgrammWaehlen)
{
    oeffnen();
    const QString anderer = QDir::tempPath();
    // Answers in the order of the clicks: a path for the first button, a null string as a
    // cancelled prompt for the second.
    prompter.texte = {QStringLiteral("/opt/eins"), QString()};
    // Moved away from the program folder after opening, so the check below shows that choosing a
    // program comes back to it.
    QDir::setCurrent(anderer);
    QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dlg->edtExe1Kommandozeile->text(), QStringLiteral("/opt/eins"));
    EXPECT_EQ(QDir::currentPath(), QDir(ordner.pfad()).canonicalPath());
    dlg->edtExe2Kommandozeile->setText(QStringLiteral("alt"));
    QTest::mouseClick(dlg->BitBtn2, Qt::LeftButton); // cancelled: unchanged
    EXPECT_EQ(dlg->edtExe2Kommandozeile->text(), QStringLiteral("alt"));
    dlg->close();
}

// On a screen pinned to 1080 pixels, "1500" is refused with "max. 1080" and the box goes
// back to "auto"; "1000" is taken. Runs in a child process with the pinned screen.
TEST_F(Optionen2, FensterhoeheUeberDemBildschirmWirdAbgelehnt)
{
    // Keeps a child from starting a child of its own.
    if (imKindprozess())
        GTEST_SKIP();
    // The screen is set up when the application object loads its platform plugin, so a pinned size
    // takes a new process with the variable set beforehand.
    const QString konfig = ordner.datei(QStringLiteral("bildschirm.json"));
    ordner.schreiben(QStringLiteral("bildschirm.json"),
                     R"({"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]})");
    QProcess kind;
    TestHilfen::selbstStarten(kind, QStringLiteral("Optionen2Kind.*"),
                              {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + konfig},
                               {QStringLiteral("VALDRIX_KIND_OPTIONEN2"), QStringLiteral("1")}});
    ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs));
    const QByteArray ausgabe = kind.readAllStandardOutput();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    // An exit code of 0 is not enough: a run whose test was skipped or matched no filter also ends
    // with 0, but does not report one passed test.
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
}

// A suite name of its own lets the filter above pick just the child's test while it still uses the
// same fixture.
class Optionen2Kind : public Optionen2 {};

// The prefix keeps googletest from running it in a normal run; the guard skips it as well when
// disabled tests are switched on outside the child.
TEST_F(Optionen2Kind, DISABLED_Fensterhoehe)
{
    if (!imKindprozess())
        GTEST_SKIP();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().height(), 1080);
    oeffnen();
    QLineEdit *text = dlg->cboFenstergroesse->lineEdit();
    text->setFocus();
    text->selectAll();
    // The keys arrive one by one: 1, 15 and 150 pass without a box, 1500 is over 1080, so exactly
    // one message is expected.
    QTest::keyClicks(text, QStringLiteral("1500"));
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("max. 1080")});
    EXPECT_EQ(dlg->cboFenstergroesse->currentText(), QStringLiteral("auto"));
    // Chosen from the list.
    prompter.protokoll.clear();
    dlg->cboFenstergroesse->textActivated(QStringLiteral("1000"));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    const int i1100 = dlg->cboFenstergroesse->findText(QStringLiteral("1100"));
    // setCurrentIndex does not emit textActivated, which Qt sends for a user's choice, so the
    // signal is emitted by hand.
    dlg->cboFenstergroesse->setCurrentIndex(i1100);
    emit dlg->cboFenstergroesse->textActivated(QStringLiteral("1100"));
    EXPECT_EQ(prompter.meldungen(), QStringList{QStringLiteral("max. 1080")});
    EXPECT_EQ(dlg->cboFenstergroesse->currentText(), QStringLiteral("auto"));
    dlg->cboFenstergroesse->setCurrentIndex(dlg->cboFenstergroesse->findText(QStringLiteral("1000")));
    dlg->close();
    EXPECT_EQ(ordner.lesen(QStringLiteral("ManualMainWindowHeight.txt")), QByteArray("1000\r\n"));
}

TEST_F(Optionen2, AusgelieferteEinstellungenSindDieStartwerte)
{
    // The sample program folder ships the options files as the writers write the start
    // values, so that a fresh install starts without an error box.
    const QString muster = TestHilfen::quellordner() + QStringLiteral("/data/programm/");
    ASSERT_TRUE(OptionenSpeichern(ordner.datei(QStringLiteral("Valdrix.opt"))));
    ASSERT_TRUE(Optionen2Speichern(datei()));
    for (const char *name : {"Valdrix.opt", "Optionen2.dat"}) {
        QFile f(muster + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // Compared byte for byte, so a change to a start value or to the record layout needs new
        // files in data/programm as well.
        EXPECT_EQ(f.readAll(), ordner.lesen(QString::fromLatin1(name))) << name;
    }
}
