// The installer through its window: start-up (unpacking the archive appended to the
// installer, or an unpacked delivery folder), the installation run with its backups,
// protected files, shortcuts, file type, stock migration and shared settings.
#include "setuphilfen.h"

#include "common/dbase.h"
#include "common/tagdatei.h"
#include "platform/ziparchiv.h"
#include "setup/installer/TForm1.h"
#include "setup/installer/installation.h"
#include "setup/installer/setupopt.h"
#include "tests/support/zipbau.h"
#include "tools/lieferung/lieferung.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// It is appended directly to the whole file name, extension included: "Valdrix.opt18.06.2021,
// 14_03_22". The tests set no time themselves, so the value has to match the time the installer
// sees under the base fixture.
const QString kInstallerStempel = QStringLiteral("18.06.2021, 14_03_22");

// Fixture for one installer window. lieferungAnlegen() lays out a delivery folder, starten() opens
// the window and lets its start-up run, installieren() enters a target and presses the button, and
// log() gives the result. The state behind installer() lies outside this class, so tests that
// start several independent windows reset it between them.
class Installer : public SetupTest::Grundlage {
protected:
    // An unpacked delivery in "quelle": its program files and its Setup.opt.
    void lieferungAnlegen(SetupOptionen opt = {})
    {
        // An empty program name means the caller passed no options, and the defaults below are
        // used. Options with a name are written to Setup.opt as they are, so such a caller brings
        // its own lists.
        if (opt.programmname().isEmpty()) {
            opt = LieferungsOptionen(o.datei(QStringLiteral("ziel")));
            // The entries cover different cases: a name that differs from the delivered file in
            // its capital letter, a file the target may lack, a folder, and the stock table. In
            // the backup list, nichtda.dbf exists neither in the delivery nor in the target.
            opt.nichtUeberschreiben() = SetupOptListe({QStringLiteral("valdrix.opt"), QStringLiteral("fehlt.dat"),
                                                       QStringLiteral("Messdaten"), QStringLiteral("tubestock.dbf")});
            opt.sicherungsliste() = SetupOptListe({QStringLiteral("Valdrix.opt"), QStringLiteral("Valdrix.dbf"),
                                                   QStringLiteral("nichtda.dbf")});
        }
        o.schreiben(QStringLiteral("quelle/Valdrix"), "#!/bin/sh\n");
        // The start program has to be executable, since StartprogrammPfad() gives an empty path
        // for a plain file such as daten.txt.
        chmod(QFile::encodeName(o.datei(QStringLiteral("quelle/Valdrix"))).constData(), 0755);
        o.schreiben(QStringLiteral("quelle/ValdrixDatenbank"), "#!/bin/sh\n");
        o.schreiben(QStringLiteral("quelle/Valdrix.opt"), "neu-opt");
        o.schreiben(QStringLiteral("quelle/Valdrix.dbf"), "neue-tabelle");
        o.schreiben(QStringLiteral("quelle/fehlt.dat"), "geliefert");
        o.schreiben(QStringLiteral("quelle/logo.bmp"), "logo");
        o.schreiben(QStringLiteral("quelle/temp.bmp"), "arbeitsbild");
        o.schreiben(QStringLiteral("quelle/Messdaten/muster.rmd"), "muster");
        o.schreiben(QStringLiteral("quelle/Zudadidavoriz.dat"), "zu-neu");
        o.schreiben(QStringLiteral("quelle/Standard.job"), "job-neu");
        ASSERT_TRUE(SetupOptSchreiben(o.datei(QStringLiteral("quelle/Setup.opt")), opt));
    }

    // The window as the program shows it, its start-up run, in folder (or the current one).
    TForm1 *starten(const QString &ordner, const QString &eigeneDatei = {})
    {
        // Without an appended archive the installer takes its delivery from the current folder.
        // The current folder belongs to the whole process, so each start sets it anew.
        QDir::setCurrent(ordner);
        fenster = std::make_unique<TForm1>();
        fenster->eigeneDatei = eigeneDatei.isEmpty() ? o.datei(QStringLiteral("ohne-archiv")) : eigeneDatei;
        // The 4096 equal bytes contain no ZIP structure, so the start-up finds no archive in its
        // "own" file and turns to the current folder. The file is written before show(), hence
        // before the start-up reads it.
        if (eigeneDatei.isEmpty())
            o.schreiben(QStringLiteral("ohne-archiv"), QByteArray(4096, 'p'));
        // The hook adjusts the installation run before it works. The start of the installed
        // program is replaced by a note of its path and reported as successful, so no test
        // launches anything.
        fenster->laufVorbereiten = [this](Installation &l) {
            l.starter = [this](const QString &p, const QString &) {
                gestartet << p;
                return true;
            };
            // With the default -1 the run keeps its own measurement of the disk. From 0 upwards
            // the run sees this number, whatever the real disk holds.
            if (freierPlatz >= 0)
                l.freierPlatz = [this](const QString &) { return freierPlatz; };
        };
        fenster->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return fenster.get();
    }

    // Needs a window from starten(). The target replaces the one that Setup.opt suggested, and the
    // event passes afterwards let a posted close of the window take effect before the test looks
    // at it.
    void installieren(const QString &ziel)
    {
        fenster->edtZielverzeichnis->setText(ziel);
        fenster->btnInstallieren->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QStringList log() const { return fenster->labMeldungen->toPlainText().split(QLatin1Char('\n')); }

    // The end of a run that could not install everything.
    void misslungenPruefen(TForm1 *f)
    {
        // Shared by the tests whose run must end as failed. The failure line has to be there, and
        // the two lines of a successful end must be absent, so a run that reports both outcomes
        // does not pass either.
        const QStringList l = log();
        EXPECT_TRUE(l.contains(QStringLiteral("Installation fehlgeschlagen - installation failed")));
        EXPECT_FALSE(l.contains(QStringLiteral("Installation ist beendet - installation finished")));
        EXPECT_FALSE(l.contains(QStringLiteral("starte Anwendung - launching software")));
        // Some callers leave chkStarten as the window sets it, and with that setting a successful
        // run does start the program. The empty list therefore shows that the failure held the
        // start back.
        EXPECT_TRUE(gestartet.isEmpty());
        EXPECT_EQ(prompter.meldungen(), QStringList({QStringLiteral("Installation fehlgeschlagen, die Meldungen nennen die "
                                                                    "Gründe - installation failed, the messages give the reasons")}));
        // The window stays with its log, whatever chkSetupBeenden says; only closing is left.
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->btnInstallieren->isEnabled());
        EXPECT_TRUE(f->btnAbbrechen->isEnabled());
    }

    std::unique_ptr<TForm1> fenster;
    QStringList gestartet;
    // Set this before the installation begins; the hook installed by starten() reads it when a run
    // is prepared and again when the run asks for the free space.
    qint64 freierPlatz = -1; // >= 0: what the run sees as free
};

// Builds a Setup.opt by hand: ten good values, a damaged eleventh and a good twelfth, with nothing
// after it. The reader must return each value at its own position and fill up the rest with empty
// texts.
TEST_F(Installer, SetupOptLesenMitFehlendenWerten)
{
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        // The position decides the meaning, so the empty texts are needed as placeholders. The
        // name is value 1, the start program value 4, and the tenth value is a whole list, with
        // its entries separated by line breaks and none after the last.
        for (const char *t : {"Name", "/opt/x", "", "Valdrix", "", "", "", "", "", "a.dat\r\nb.dat\r\nc"})
            TextSpeichern(QString::fromLatin1(t), b);
        // The size is given explicitly. The twelfth value can be found only if the reader gets
        // past exactly these five bytes, which the check of dateitypName() proves.
        b.write(QByteArray("S\xff\xff\xff\xff", 5)); // damaged value 11: read as empty, the reading goes on
        TextSpeichern(QStringLiteral("Valdrix Messdaten"), b);
    }
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    SetupOptionen opt = SetupOptLesen(b);
    EXPECT_EQ(opt.programmname(), QStringLiteral("Name"));
    EXPECT_EQ(opt.startprogramm(), QStringLiteral("Valdrix"));
    EXPECT_EQ(SetupOptZeilen(opt.nichtUeberschreiben()), QStringList({"a.dat", "b.dat", "c"}));
    EXPECT_EQ(opt.dateitypErweiterung(), QString());
    EXPECT_EQ(opt.dateitypName(), QStringLiteral("Valdrix Messdaten"));
    // Index 11 is the twelfth and last value written. From index 12 on the input has ended, and
    // the values must exist as empty texts.
    for (int i = 12; i < kSetupOptWerte; ++i)
        EXPECT_EQ(opt.werte[i], QString()) << i;
    // An empty value gives an empty list, not a list with one empty entry, as plain splitting of
    // the text would.
    EXPECT_EQ(SetupOptZeilen(QString()), QStringList());
}

// Started inside an unpacked delivery, the window must show the values of its Setup.opt and create
// no temporary folder. The log then holds just an empty line and the request to press the button.
TEST_F(Installer, StartInLieferordnerPacktNichtsAus)
{
    lieferungAnlegen();
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->labProgrammname->text(), QStringLiteral("Valdrix - professional tube testing system"));
    EXPECT_EQ(f->edtZielverzeichnis->text(), o.datei(QStringLiteral("ziel")));
    EXPECT_EQ(f->memNichtUeberschreiben->toPlainText(), QStringLiteral("valdrix.opt\nfehlt.dat\nMessdaten\ntubestock.dbf"));
    EXPECT_EQ(f->memSicherungskopie->toPlainText(), QStringLiteral("Valdrix.opt\nValdrix.dbf\nnichtda.dbf"));
    EXPECT_EQ(log(), QStringList({QString(), QString::fromUtf8("Zur Installation bitte den Button <Programm &installieren (install)> drücken / for installation please press button <Programm &installieren (install)>")}));
    EXPECT_TRUE(installer().SetupOptionenGelesen);
    EXPECT_TRUE(installer().Entpackordner.isEmpty());
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    // Activations later do not repeat the start-up.
    f->FormActivate();
    EXPECT_EQ(log().size(), 2);
}

// Neither an archive nor a Setup.opt is available. The installer must say so once, close its
// window and leave no temporary folder behind; a later activation must not bring the message
// again.
TEST_F(Installer, OhneArchivUndSetupOptEineMeldungUndEnde)
{
    QDir().mkpath(o.datei(QStringLiteral("leer")));
    TForm1 *f = starten(o.datei(QStringLiteral("leer")));
    EXPECT_EQ(prompter.meldungen(), QStringList({SetupOptFehltText()}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(installer().eigeneOrdner.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installer().Entpackordner));
    EXPECT_FALSE(QFileInfo::exists(installer().Zipordner));
    f->FormActivate();
    EXPECT_EQ(prompter.meldungen().size(), 1);
}

// The complete path of a delivery: build the archive behind the real installer, start from an
// empty folder, unpack, install, register shortcuts and file type, remove the temporary folders
// and start the program. Each stage uses what the one before it produced.
TEST_F(Installer, SelbstentpackenUndInstallieren)
{
    SETUP_WERKZEUGE_NOETIG();
    // The delivery as the tool builds it, from a small program folder (two built programs:
    // any ELF library will do), small sample data with the program icons, and the real
    // installer.
    QDir().mkpath(o.datei(QStringLiteral("programm")));
    for (const char *name : {"Valdrix", "ValdrixDatenbank"}) {
        const QString pfad = o.datei(QStringLiteral("programm/") + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/libValdrixMedien.so"), pfad));
        // The later check for mode 0755 in the target shows that a program is executable again
        // after its way through the archive.
        chmod(QFile::encodeName(pfad).constData(), 0755);
    }
    o.schreiben(QStringLiteral("daten/Valdrix.dbf"), "tabelle");
    o.schreiben(QStringLiteral("daten/Sockel/EF80.jpg"), "bild");
    for (const char *icon : {"ValdrixTV1.ico", "ValdrixDBV1.ico"})
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QLatin1Char('/') + QLatin1String(icon),
                                o.datei(QStringLiteral("daten/") + QLatin1String(icon))));
    QString fehler;
    LieferQuellen q;
    q.programmordner = o.datei(QStringLiteral("programm"));
    q.datenordner = o.datei(QStringLiteral("daten"));
    q.setup = TestHilfen::programmordner() + QStringLiteral("/Setup");
    // The stored target "/opt/valdrix" serves only to show that the field is filled from the
    // archive's options. It is replaced before the installation, so the test does not write there.
    ASSERT_TRUE(LieferungBauen(q, o.datei(QStringLiteral("Valdrix-Setup")), LieferungsOptionen(QStringLiteral("/opt/valdrix")), {}, &fehler))
        << fehler.toStdString();

    // The start folder stays empty, so Setup.opt and the files can come only from the appended
    // archive.
    QDir().mkpath(o.datei(QStringLiteral("start")));
    TForm1 *f = starten(o.datei(QStringLiteral("start")), o.datei(QStringLiteral("Valdrix-Setup")));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
    const QString entpackt = installer().Entpackordner;
    ASSERT_FALSE(entpackt.isEmpty());
    EXPECT_TRUE(entpackt.startsWith(QDir::tempPath() + QStringLiteral("/tempvaldrix-")));
    // The mask drops the file type bits and leaves the permissions. 0700 means that other accounts
    // can neither list nor enter the folder while the delivery lies in it.
    EXPECT_EQ(SetupTest::modus(entpackt) & 0777, 0700u);
    EXPECT_EQ(SetupTest::modus(installer().Zipordner) & 0777, 0700u);
    // After unpacking, the process works in the unpack folder, just as if it had been started
    // inside a delivery. Both paths are made canonical because the temporary path may contain
    // symbolic links.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(entpackt).canonicalFilePath());
    EXPECT_TRUE(log().contains(QStringLiteral("Datei auspacken - extracting file: Sockel/EF80.jpg")));
    EXPECT_TRUE(log().contains(QStringLiteral("Installationsdatei: ") + o.datei(QStringLiteral("Valdrix-Setup"))));
    EXPECT_EQ(f->edtZielverzeichnis->text(), QStringLiteral("/opt/valdrix"));
    EXPECT_TRUE(f->btnInstallieren->isVisibleTo(f));
    EXPECT_TRUE(f->labWarten->isHidden());

    installieren(o.datei(QStringLiteral("ziel")));
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Sockel/EF80.jpg")), QByteArray("bild"));
    EXPECT_EQ(SetupTest::modus(ziel + QStringLiteral("Valdrix")) & 0777, 0755u);
    EXPECT_TRUE(QFileInfo(ziel + QStringLiteral("Setup.opt")).isFile());
    EXPECT_TRUE(log().contains(QStringLiteral("Icon auf Desktop erstellt")));
    EXPECT_TRUE(log().contains(QStringLiteral("Dateierweiterung .rmd verknüpft mit ") + ziel + QStringLiteral("Valdrix : Valdrix Messdaten : ") + ziel + QStringLiteral("ValdrixTV1.ico")));
    EXPECT_TRUE(QFileInfo(xdg.desktop() + QStringLiteral("/valdrix-Valdrix-professionaltubetestingsystem.desktop")).isFile());
    EXPECT_TRUE(QFileInfo(xdg.desktop() + QStringLiteral("/valdrix-Valdrixdatabase.desktop")).isFile());
    EXPECT_TRUE(QFileInfo(xdg.menue() + QStringLiteral("/valdrix-Valdrix-professionaltubetestingsystem.desktop")).isFile());
    // Each entry shows its program's icon and is filed under a menu category.
    const struct {
        // Pairs each shortcut with its icon. Both entries are checked on the desktop and in the
        // menu, four files in all, so one icon used for both programs would be noticed.
        const char *eintrag, *icon;
    } eintraege[] = {{"/valdrix-Valdrix-professionaltubetestingsystem.desktop", "ValdrixTV1.ico"},
                     {"/valdrix-Valdrixdatabase.desktop", "ValdrixDBV1.ico"}};
    for (const auto &e : eintraege) {
        for (const QString &ort : {xdg.desktop(), xdg.menue()}) {
            QFile d(ort + QLatin1String(e.eintrag));
            ASSERT_TRUE(d.open(QIODevice::ReadOnly)) << d.fileName().toStdString();
            const QString text = QString::fromUtf8(d.readAll());
            EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + ziel + QLatin1String(e.icon) + QLatin1Char('\n'))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("\nCategories=Science;Electronics;\n"))) << text.toStdString();
        }
    }
    // The file holds plain text, so the type expected below must come from the newly registered
    // extension.
    o.schreiben(QStringLiteral("x.rmd"), "messung");
    EXPECT_EQ(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"),
                                                                               o.datei(QStringLiteral("x.rmd"))}),
              QStringLiteral("application/x-valdrix-rmd"));
    EXPECT_EQ(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                                               QStringLiteral("application/x-valdrix-rmd")}),
              QStringLiteral("valdrix-ValdrixMessdaten.desktop"));
    // The temporary folders went, the program was started from the target, the window closed.
    EXPECT_TRUE(log().contains(QString::fromUtf8("lösche TempPfad/remove temp path: ") + entpackt));
    // entpackt was noted after the start, so the check does not depend on what installer() holds
    // after the run.
    EXPECT_FALSE(QFileInfo::exists(entpackt));
    EXPECT_FALSE(QFileInfo::exists(installer().Zipordner));
    // The recorded path lies in the target. A start from the unpack folder would name a folder
    // that is deleted at the end of the run.
    EXPECT_EQ(gestartet, QStringList({ziel + QStringLiteral("Valdrix")}));
    EXPECT_FALSE(f->isVisible());
}

// Four archives, each with one entry name the installer must refuse: a path leading upwards, an
// absolute path, a name with a line break and one with other control characters. The good entries
// come first, so this also shows that they are not installed when a later one is refused.
TEST_F(Installer, VerbotenesArchivInstalliertNichts)
{
    QDir().mkpath(o.datei(QStringLiteral("start")));
    struct Fall {
        const char *boese;
        // The name as the message must show it. Control characters appear as visible codes: a line
        // break becomes "\x0a" and a tab "\x09", so a name can neither start a new line nor steer
        // a terminal.
        const char *gezeigt;
    };
    for (const Fall &fall : {Fall{"../../ausserhalb.txt", "../../ausserhalb.txt"}, Fall{"/tmp/valdrix-absolut.txt", "/tmp/valdrix-absolut.txt"},
                             Fall{"Valdrix\nDatei auspacken - extracting file: gefaelscht", "Valdrix\\x0aDatei auspacken - extracting file: gefaelscht"},
                             Fall{"\x1b[2J\x07\tbild.jpg", "\\x1b[2J\\x07\\x09bild.jpg"}}) {
        const char *boese = fall.boese;
        SCOPED_TRACE(fall.gezeigt);
        // Made by hand: libzip writes no names with control characters.
        o.schreiben(QStringLiteral("a.zip"), TestHilfen::zipBauen({TestHilfen::datenMitglied("Valdrix", "x"),
                                                                   TestHilfen::datenMitglied("Setup.opt", SetupOptBytes(LieferungsOptionen(QStringLiteral("/opt/v")))),
                                                                   TestHilfen::datenMitglied(boese, "boese")}));
        QFile::remove(o.datei(QStringLiteral("Valdrix-Setup")));
        QFile stub(TestHilfen::programmordner() + QStringLiteral("/Setup")), zip(o.datei(QStringLiteral("a.zip"))),
            aus(o.datei(QStringLiteral("Valdrix-Setup")));
        ASSERT_TRUE(stub.open(QIODevice::ReadOnly) && zip.open(QIODevice::ReadOnly) && aus.open(QIODevice::WriteOnly));
        // The archive is simply appended to the program. The format permits this, because a ZIP
        // file is read from the directory at its end.
        aus.write(stub.readAll() + zip.readAll());
        // Closing writes out buffered bytes before the window opens the same file for reading.
        aus.close();

        // The four cases share one prompter, so without this the count of exactly one message
        // would include those of earlier cases.
        prompter.protokoll.clear();
        TForm1 *f = starten(o.datei(QStringLiteral("start")), o.datei(QStringLiteral("Valdrix-Setup")));
        ASSERT_EQ(prompter.meldungen().size(), 1);
        EXPECT_TRUE(prompter.meldungen().first().contains(QString::fromUtf8("unzulässigen Eintrag '") + QString::fromLatin1(fall.gezeigt) + QLatin1Char('\'')))
            << prompter.meldungen().first().toStdString();
        // The third name contains text that looks like a line of the installer's own log. It may
        // appear in the message in its coded form, but not in the log.
        EXPECT_FALSE(log().join(QLatin1Char('\n')).contains(QStringLiteral("gefaelscht")));
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(installer().SetupOptionenGelesen);
        EXPECT_TRUE(installer().eigeneOrdner.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(installer().Entpackordner));
        EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/ausserhalb.txt")));
        QFile absolut(QStringLiteral("/tmp/valdrix-absolut.txt"));
        // A file of this name may already exist for another reason. The check fails only if it
        // holds the content of the refused entry.
        EXPECT_FALSE(absolut.open(QIODevice::ReadOnly) && absolut.readAll() == "boese");
        // The next case needs a new window and fresh installer data; otherwise the checks of
        // eigeneOrdner and Entpackordner could see values from this one.
        fenster.reset();
        installerZuruecksetzen();
    }
}

// An update over an earlier installation. It follows single files through the rules that decide
// their fate: backup, protection, replacement, removal of working pictures, and clearing of the
// write protection. The end of the log is compared as a whole.
TEST_F(Installer, SicherungenSchutzBilderUndLog)
{
    SETUP_WERKZEUGE_NOETIG();
    lieferungAnlegen();
    // An earlier installation in the target.
    o.schreiben(QStringLiteral("ziel/Valdrix.opt"), "operator-opt");
    o.schreiben(QStringLiteral("ziel/Valdrix.dbf"), "alte-tabelle");
    o.schreiben(QStringLiteral("ziel/barcode.BMP"), "b");
    o.schreiben(QStringLiteral("ziel/Messdaten/eigene.rmd"), "eigene");
    o.schreiben(QStringLiteral("ziel/schreibgeschuetzt.dat"), "r");
    // The delivery has no file of this name, so the permission must change without the file being
    // replaced.
    chmod(QFile::encodeName(o.datei(QStringLiteral("ziel/schreibgeschuetzt.dat"))).constData(), 0444);

    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    // With the box off the window must stay open after a successful run. In the self-extracting
    // test the box is left alone, and the window closes.
    f->chkSetupBeenden->setChecked(false);
    installieren(o.datei(QStringLiteral("ziel")));
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    const QStringList l = log();
    // The target was entered without a slash at the end; the run adds it and shows the result in
    // the field.
    EXPECT_EQ(f->edtZielverzeichnis->text(), ziel);
    EXPECT_TRUE(l.contains(QString::fromUtf8("Prüfe ob Verzeichnis bereits existiert. ")));
    EXPECT_TRUE(l.contains(QStringLiteral("Verzeichnis ist bereits vorhanden. ")));
    EXPECT_TRUE(l.contains(QStringLiteral("entferne readonly/remove readonly: ") + ziel + QStringLiteral("schreibgeschuetzt.dat")));
    EXPECT_TRUE(SetupTest::modus(ziel + QStringLiteral("schreibgeschuetzt.dat")) & S_IWUSR);

    // Backups with the stamp after the whole name; listed files the target lacks: no line.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/backup/Valdrix.opt") + kInstallerStempel), QByteArray("operator-opt"));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/backup/Valdrix.dbf") + kInstallerStempel), QByteArray("alte-tabelle"));
    EXPECT_TRUE(l.contains(QStringLiteral("Backup 'Valdrix.opt' nach ") + ziel + QStringLiteral("backup/Valdrix.opt") + kInstallerStempel));
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("nichtda.dbf")));

    // "valdrix.opt" protects Valdrix.opt; a listed name the target lacks is copied; a
    // listed folder protects nothing.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix.opt")), QByteArray("operator-opt"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("  + + + + + überspringe Datei - skip file: Valdrix.opt")));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/fehlt.dat")), QByteArray("geliefert"));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix.dbf")), QByteArray("neue-tabelle"));
    // "Messdaten" is on the protection list, yet the delivered sample arrives in it. The
    // operator's own file stays because copying a folder adds to the existing one and does not
    // replace it as a whole.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Messdaten/muster.rmd")), QByteArray("muster"));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Messdaten/eigene.rmd")), QByteArray("eigene"));
    EXPECT_TRUE(l.contains(QStringLiteral("kopiere Verzeichnis - copy folder: Messdaten")));
    EXPECT_TRUE(l.contains(QStringLiteral("kopiere Datei - copy file: Valdrix")));

    // Only the working pictures go.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/logo.bmp")), QByteArray("logo"));
    // temp.bmp comes with the delivery and barcode.BMP lay in the target before, and both must be
    // gone. The second also shows that the capital extension makes no difference, while logo.bmp
    // stays.
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral("temp.bmp")));
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral("barcode.BMP")));
    EXPECT_TRUE(l.contains(QString::fromUtf8("lösche Datei/delete file: ") + ziel + QStringLiteral("barcode.BMP")));

    // Installed from the folder: no temporary folder to remove; started, window stays.
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("TempPfad")));
    const qsizetype ende = l.indexOf(QStringLiteral("Installation ist beendet - installation finished"));
    // The next check begins one line earlier, so the position must be greater than 0. The part
    // from there to the end must be exactly four lines, so nothing may be logged after the start
    // of the program.
    ASSERT_GT(ende, 0);
    EXPECT_EQ(l.mid(ende - 1), QStringList({QString(), QStringLiteral("Installation ist beendet - installation finished"), QString(),
                                           QStringLiteral("starte Anwendung - launching software")}));
    EXPECT_EQ(gestartet, QStringList({ziel + QStringLiteral("Valdrix")}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->btnInstallieren->isEnabled());
    EXPECT_TRUE(f->btnAbbrechen->isEnabled());
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

// A file that has to be backed up but cannot be is treated as protected: the old table stays and
// is reported as skipped. Unlike a file on the protection list, it makes the whole run end as
// failed.
TEST_F(Installer, FehlgeschlageneSicherungSchuetztDieDatei)
{
    SETUP_WERKZEUGE_NOETIG();
    lieferungAnlegen();
    o.schreiben(QStringLiteral("ziel/Valdrix.dbf"), "alte-tabelle");
    // A file where the backup folder should be: no backup can be made.
    o.schreiben(QStringLiteral("ziel/backup"), "kein ordner");
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    f->chkStarten->setChecked(false);
    installieren(o.datei(QStringLiteral("ziel/")));
    const QStringList l = log();
    EXPECT_TRUE(l.contains(QString::fromUtf8("Sicherung fehlgeschlagen, Datei wird nicht überschrieben - backup failed, file is not overwritten: Valdrix.dbf")));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix.dbf")), QByteArray("alte-tabelle"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("  + + + + + überspringe Datei - skip file: Valdrix.dbf")));
    EXPECT_EQ(l.count(QStringLiteral("Backup-Verzeichnis kann nicht erstellt werden - cannot create backup folder: ") + o.datei(QStringLiteral("ziel/backup"))), 1);
    // The rest is installed, but the run does not end as if everything were.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix.opt")), QByteArray("neu-opt"));
    EXPECT_TRUE(l.contains(QStringLiteral("nicht installiert - not installed: Valdrix.dbf")));
    misslungenPruefen(f);
}

// The target already has folder settings that name a common settings folder. The installer must
// bring the shared files there and back up the copies it replaces. Three spellings of the folder
// are tried, each with a new target and a new window.
TEST_F(Installer, GemeinsameEinstellungenMitSicherung)
{
    SETUP_WERKZEUGE_NOETIG();
    struct Fall {
        QString c;         // common settings folder as stored
        QString erwartet;  // where the shared files go
    };
    // The first two entries are relative and are resolved against the target, so "gemeinsam\"
    // becomes "ziel/gemeinsam/". The third is an absolute path outside the target and is used as
    // it stands.
    const Fall faelle[] = {{QStringLiteral(".\\common_data_and_settings\\"), o.datei(QStringLiteral("ziel/common_data_and_settings/"))},
                           {QStringLiteral("gemeinsam\\"), o.datei(QStringLiteral("ziel/gemeinsam/"))},
                           {o.datei(QStringLiteral("netz/")), o.datei(QStringLiteral("netz/"))}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.c.toStdString());
        // The cases share one test folder. What an earlier case moved or backed up would otherwise
        // satisfy the checks of the next.
        QDir(o.datei(QStringLiteral("ziel"))).removeRecursively();
        QDir(o.datei(QStringLiteral("netz"))).removeRecursively();
        installerZuruecksetzen();
        lieferungAnlegen();
        QDir().mkpath(o.datei(QStringLiteral("ziel")));
        // This makes the target look like an installation whose folders were already chosen. Of
        // the five values, the third and the fifth name the common folder; the empty ones are
        // needed to keep those positions.
        ASSERT_TRUE(TagDateiSchreiben(o.datei(QStringLiteral("ziel/Verzeichnisse_paths.dat")), [&](QIODevice &d) {
            for (const QString &t : {QStringLiteral(".\\Messdaten\\"), QString(), f.c, QString(), f.c})
                TextSpeichern(t, d);
        }));
        // The delivery does not contain this file. It shows that a file already lying in the
        // target is also brought to the common folder.
        o.schreiben(QStringLiteral("ziel/Valdrix_Links.dat"), "links-alt");
        QDir().mkpath(f.erwartet);
        QFile::remove(f.erwartet + QStringLiteral("Standard.job"));
        QFile g(f.erwartet + QStringLiteral("Standard.job"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("job-operator");
        // The operator's job must be complete on disk before the installer makes its backup of it.
        g.close();

        TForm1 *fe = starten(o.datei(QStringLiteral("quelle")));
        fe->chkStarten->setChecked(false);
        installieren(o.datei(QStringLiteral("ziel")));
        QFile neu(f.erwartet + QStringLiteral("Standard.job")), zu(f.erwartet + QStringLiteral("Zudadidavoriz.dat")),
            links(f.erwartet + QStringLiteral("Valdrix_Links.dat"));
        ASSERT_TRUE(neu.open(QIODevice::ReadOnly) && zu.open(QIODevice::ReadOnly) && links.open(QIODevice::ReadOnly));
        EXPECT_EQ(neu.readAll(), QByteArray("job-neu"));
        EXPECT_EQ(zu.readAll(), QByteArray("zu-neu"));
        EXPECT_EQ(links.readAll(), QByteArray("links-alt"));
        // The shared files are moved, not copied, so the target's main folder must not keep a
        // second version beside the one in use.
        EXPECT_FALSE(QFileInfo::exists(o.datei(QStringLiteral("ziel/Standard.job"))));
        EXPECT_FALSE(QFileInfo::exists(o.datei(QStringLiteral("ziel/Zudadidavoriz.dat"))));
        // The operator's copy that was replaced is in the backup folder.
        EXPECT_EQ(o.lesen(QStringLiteral("ziel/backup/Standard.job") + kInstallerStempel), QByteArray("job-operator"));
        EXPECT_TRUE(log().contains(QStringLiteral("Backup 'Standard.job' nach ") + o.datei(QStringLiteral("ziel/backup/Standard.job")) + kInstallerStempel));
        // Nothing went to the current folder, the unpacked delivery.
        EXPECT_FALSE(QFileInfo::exists(o.datei(QStringLiteral("quelle/gemeinsam"))));
        fenster.reset();
    }
}

// Targets the installer must refuse before it changes anything, each in a new window with the
// message that belongs to it. The last part covers a target that passes these checks but cannot be
// created.
TEST_F(Installer, ZielPruefungen)
{
    lieferungAnlegen();
    struct Fall {
        QString ziel;
        QString meldung;
    };
    const QString ungueltig = QString::fromUtf8("Zielverzeichnisname nicht gültig, Abbruch - destinantion directory not valid, abort");
    // Refused as names are a relative path, a path with a drive letter, and the root folder
    // itself. The fourth path has a valid form, but its first part does not exist, and the message
    // names just that part.
    const Fall faelle[] = {{QStringLiteral("valdrix"), ungueltig},
                           {QStringLiteral("C:\\Valdrix"), ungueltig},
                           {QStringLiteral("/"), ungueltig},
                           {QStringLiteral("/gibt-es-nicht-42/valdrix"), QStringLiteral("Ziellaufwerk '/gibt-es-nicht-42' existiert nicht, Abbruch - destination drive not available, abort")}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ziel.toStdString());
        // Each case expects exactly one message, so those of the case before must not be counted.
        prompter.protokoll.clear();
        TForm1 *fe = starten(o.datei(QStringLiteral("quelle")));
        installieren(f.ziel);
        EXPECT_EQ(prompter.meldungen(), QStringList({f.meldung}));
        EXPECT_FALSE(fe->btnInstallieren->isEnabled());
        EXPECT_FALSE(fe->btnAbbrechen->isEnabled());
        EXPECT_TRUE(fe->isVisible());
        fenster.reset();
    }
    // A target that cannot be made ends the run after its log line.
    prompter.protokoll.clear();
    starten(o.datei(QStringLiteral("quelle")));
    // "/proc" exists and so passes the check of the first path part, but the kernel lets nobody
    // create a folder there, not even root. That makes creating the folder fail under any account.
    installieren(QStringLiteral("/proc/valdrix-ziel"));
    EXPECT_TRUE(log().contains(QStringLiteral("Kann Verzeichnis nicht erstellen: /proc/valdrix-ziel/")));
    ASSERT_EQ(prompter.meldungen().size(), 1);
    // The heading of the copy step is absent, so the run ended before it reached the files.
    EXPECT_FALSE(log().contains(QStringLiteral("Dateien kopieren - copy files")));
}

// An update on a disk that fills up: the installed program stays whole, the log names the
// file and the reason, and the run ends as failed.
TEST_F(Installer, VolleFestplatteLaesstDasInstallierteProgrammGanz)
{
    SETUP_WERKZEUGE_NOETIG();
    lieferungAnlegen();
    // The program is 2 MiB, twice the limit set below. The other delivered files are far smaller,
    // so it is the one whose copy fails.
    o.schreiben(QStringLiteral("quelle/Valdrix"), QByteArray(2 << 20, 'n'));
    const QByteArray alt("#!/bin/sh\necho alt\n");
    o.schreiben(QStringLiteral("ziel/Valdrix"), alt);
    chmod(QFile::encodeName(o.datei(QStringLiteral("ziel/Valdrix"))).constData(), 0755);
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    {
        // The limit holds for this block only. It covers the installation, while the checks
        // afterwards and the clean-up run without it.
        TestHilfen::DateigroessenGrenze voll(1 << 20);
        installieren(ziel);
    }
    // The old program must be unchanged byte for byte. That rules out writing the new content
    // directly over it, since the write breaks off halfway.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix")), alt);
    EXPECT_EQ(SetupTest::modus(ziel + QStringLiteral("Valdrix")) & 0777, 0755u);
    // No half copy left beside it.
    EXPECT_EQ(QDir(ziel).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    const QStringList l = log();
    // The log gives an error in two lines: first the file, then, indented by four spaces, the full
    // path with the system's reason. value() returns an empty text if the second line is absent,
    // so the check fails without reading past the end of the list.
    const qsizetype i = l.indexOf(QStringLiteral("Fehler - error +++++++++++++ : Valdrix"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.value(i + 1), QStringLiteral("    ") + ziel + QStringLiteral("Valdrix: File too large"));
    EXPECT_TRUE(l.contains(QStringLiteral("nicht installiert - not installed: Valdrix")));
    // Nothing is registered on top of an incomplete copy.
    EXPECT_FALSE(l.contains(QStringLiteral("Icon auf Desktop erstellt")));
    misslungenPruefen(f);
}

// The check of the free space comes after the backups and before the first copied file. If the
// space is too small, the run must stop there and end as failed.
TEST_F(Installer, ZuWenigPlatzKopiertNichts)
{
    lieferungAnlegen();
    o.schreiben(QStringLiteral("ziel/Valdrix.opt"), "operator-opt");
    // Counted in bytes. The delivery with its Setup.opt needs more than this, though also far less
    // than a megabyte, and the log therefore shows both amounts rounded up to 1 MB.
    freierPlatz = 100;
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    installieren(o.datei(QStringLiteral("ziel")));
    const QStringList l = log();
    EXPECT_TRUE(l.contains(QString::fromUtf8("Nicht genug freier Speicher im Zielverzeichnis: 1 MB benötigt, 1 MB frei - not "
                                             "enough free space in the destination folder: 1 MB needed, 1 MB free")))
        << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("kopiere Datei")).isEmpty());
    // The backups come before the copy; nothing else was written.
    EXPECT_EQ(QDir(o.datei(QStringLiteral("ziel"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("backup"), QStringLiteral("Valdrix.opt")}));
    misslungenPruefen(f);
}

// A read-only target: one clear line and the failure, not a line per file.
TEST_F(Installer, SchreibgeschuetztesZiel)
{
    lieferungAnlegen();
    o.schreiben(QStringLiteral("ziel/Valdrix"), "alt");
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    {
        // The folder is locked for the installation alone. The lock ends with the block, so the
        // later clean-up of the test folder is not hindered.
        TestHilfen::SchreibSperre sperre(o.datei(QStringLiteral("ziel")));
        installieren(ziel);
    }
    const QStringList l = log();
    // The text is matched up to the opening bracket, since the reason inside it comes from the
    // system. Exactly one such line may appear, however many files the delivery has.
    EXPECT_EQ(l.filter(QStringLiteral("Zielverzeichnis nicht beschreibbar - destination folder not writable: ") + ziel + QStringLiteral(" (")).size(), 1)
        << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("Fehler - error")).isEmpty());
    EXPECT_TRUE(l.filter(QStringLiteral("kopiere")).isEmpty());
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/Valdrix")), QByteArray("alt"));
    misslungenPruefen(f);
}

// Folders copied whole keep the operator's files of the protection list: the common
// settings an earlier client set-up moved there.
TEST_F(Installer, GeschuetzteDateienInKopiertenOrdnern)
{
    SETUP_WERKZEUGE_NOETIG();
    // Four delivered files, of which the target already has the first three in an edited form. The
    // fourth shows what happens to a protected name the target lacks, and liesmich.txt what
    // happens to a file that is not on the list.
    const char *const gemeinsam[] = {"ValdrixDBKartonGroesse.csv", "default.pjb", "Protokoll_A4.pfo", "Kurzprotokoll_halbA4.pfo"};
    for (const char *d : gemeinsam)
        o.schreiben(QStringLiteral("quelle/common_data_and_settings/") + QLatin1String(d), "geliefert");
    o.schreiben(QStringLiteral("quelle/common_data_and_settings/liesmich.txt"), "neu");
    for (const char *d : {"ValdrixDBKartonGroesse.csv", "default.pjb", "Protokoll_A4.pfo"})
        o.schreiben(QStringLiteral("ziel/common_data_and_settings/") + QLatin1String(d), "bearbeitet");
    o.schreiben(QStringLiteral("ziel/common_data_and_settings/liesmich.txt"), "alt");
    // These options carry a program name, so lieferungAnlegen() writes them unchanged. The
    // protection tested here therefore comes from the list that LieferungsOptionen() supplies, not
    // from the fixture's own.
    lieferungAnlegen(LieferungsOptionen(o.datei(QStringLiteral("ziel")), o.datei(QStringLiteral("quelle"))));

    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    f->chkStarten->setChecked(false);
    installieren(o.datei(QStringLiteral("ziel")));
    const QStringList l = log();
    for (const char *d : {"ValdrixDBKartonGroesse.csv", "default.pjb", "Protokoll_A4.pfo"}) {
        // The protection has to hold for each file inside a folder that is copied as a whole. The
        // log names such a file with its path from the delivery folder, so equal names in
        // different folders can be told apart.
        EXPECT_EQ(o.lesen(QStringLiteral("ziel/common_data_and_settings/") + QLatin1String(d)), QByteArray("bearbeitet")) << d;
        EXPECT_TRUE(l.contains(QString::fromUtf8("  + + + + + überspringe Datei - skip file: common_data_and_settings/") + QLatin1String(d))) << d;
    }
    // What the target lacks arrives; what is not listed is replaced.
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/common_data_and_settings/Kurzprotokoll_halbA4.pfo")), QByteArray("geliefert"));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/common_data_and_settings/liesmich.txt")), QByteArray("neu"));
    EXPECT_TRUE(l.contains(QStringLiteral("Installation ist beendet - installation finished")));
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

// A small archive that inflates to gigabytes is refused before anything is unpacked.
TEST_F(Installer, ZuGrossesArchivWirdNichtAusgepackt)
{
    // The entries consist of zeros and compress to very little: 1 MB and 2048 MB unpacked. The
    // size of the archive file itself therefore says nothing about the space it needs.
    o.schreiben(QStringLiteral("bombe.zip"), TestHilfen::zipBauen({TestHilfen::nullenMitglied("Valdrix", 1),
                                                                   TestHilfen::nullenMitglied("daten.dat", 2048)}));
    QFile stub(TestHilfen::programmordner() + QStringLiteral("/Setup"));
    ASSERT_TRUE(stub.open(QIODevice::ReadOnly));
    o.schreiben(QStringLiteral("Valdrix-Setup"), stub.readAll() + o.lesen(QStringLiteral("bombe.zip")));
    QDir().mkpath(o.datei(QStringLiteral("start")));
    // Declared outside the block because the window is still examined after the file size limit
    // has ended.
    TForm1 *f = nullptr;
    {
        // Without the check nothing past this may land on the disk.
        TestHilfen::DateigroessenGrenze grenze(64 << 20);
        f = starten(o.datei(QStringLiteral("start")), o.datei(QStringLiteral("Valdrix-Setup")));
    }
    ASSERT_EQ(prompter.meldungen().size(), 1);
    // The limit applies to the sum of the entries, 1 + 2048 = 2049 MB against 1024 MB allowed.
    EXPECT_TRUE(prompter.meldungen().first().startsWith(QString::fromUtf8("Fehler: Archiv zu groß zum Auspacken (ausgepackt 2049 MB, erlaubt 1024 MB")))
        << prompter.meldungen().first().toStdString();
    // No entry may have been started, not even the small first one that would fit by itself.
    EXPECT_TRUE(log().filter(QStringLiteral("Datei auspacken - extracting file")).isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(installer().eigeneOrdner.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installer().Entpackordner));
    EXPECT_FALSE(QFileInfo::exists(installer().Zipordner));
}

// StartprogrammPfad() gives a path only for an executable file that really lies in the target
// folder. In the other cases it returns an empty text, so the caller has nothing to start.
TEST_F(Installer, StartprogrammNurImZiel)
{
    o.schreiben(QStringLiteral("ziel/Valdrix"), "#!/bin/sh\n");
    o.schreiben(QStringLiteral("ziel/daten.txt"), "x");
    o.schreiben(QStringLiteral("aussen/boese"), "#!/bin/sh\n");
    chmod(QFile::encodeName(o.datei(QStringLiteral("ziel/Valdrix"))).constData(), 0755);
    chmod(QFile::encodeName(o.datei(QStringLiteral("aussen/boese"))).constData(), 0755);
    // One link leads to a program outside, the other to the folder containing it. Both paths look
    // as if they lay in the target, so comparing the text of the path is not enough; the links
    // have to be followed.
    QFile::link(o.datei(QStringLiteral("aussen/boese")), o.datei(QStringLiteral("ziel/verweis")));
    QFile::link(o.datei(QStringLiteral("aussen")), o.datei(QStringLiteral("ziel/ordnerverweis")));
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    EXPECT_EQ(StartprogrammPfad(ziel, QStringLiteral("Valdrix")), ziel + QStringLiteral("Valdrix"));
    // In order: no name, a path leading upwards, an absolute path, a linked file, a file reached
    // through a linked folder, a file without execute permission, and a name that does not exist.
    for (const char *s : {"", "../aussen/boese", "/bin/sh", "verweis", "ordnerverweis/boese", "daten.txt", "fehlt"})
        EXPECT_EQ(StartprogrammPfad(ziel, QString::fromLatin1(s)), QString()) << s;
}

// The stock table of the target through the installation, checked with dbfread.
class Bestand : public Installer {
protected:
    void SetUp() override
    {
        lieferungAnlegen();
        // The delivery's table holds records (the program folder's sample stock): none of
        // them may join the operator's stock.
        ASSERT_TRUE(QFile::copy(TestHilfen::programmordner() + QStringLiteral("/tubestock.dbf"), o.datei(QStringLiteral("quelle/tubestock.dbf"))));
        // These checks secure the premise of the tests: if the delivered table were empty, records
        // wrongly taken over from it could not show up. The table is closed before the next is
        // opened, because dbase() stands for one shared state.
        ASSERT_EQ(dbase_open(o.datei(QStringLiteral("quelle/tubestock.dbf"))), 1);
        ASSERT_GT(dbase().inst1.anzahl, 0u);
        ASSERT_EQ(dbase().inst1.anzahlFelder, 22);
        dbase_close();
        QDir().mkpath(o.datei(QStringLiteral("ziel")));
        // The operator's table has the old layout with 21 fields and three records.
        SetupTest::tabelleAnlegen(o.datei(QStringLiteral("ziel/tubestock.dbf")), QStringLiteral("tubestock21.felder.csv"),
                                  QStringLiteral("tubestock21.csv"));
        ASSERT_EQ(dbase_open(o.datei(QStringLiteral("ziel/tubestock.dbf"))), 1);
        // Records count from 0, so this marks the middle one as deleted. The conversion then has
        // to keep a gap between two live records.
        ASSERT_EQ(dbase_delete(1), 1);
        dbase_close();
        // Read after the deletion and the close, so it is the exact state before an installation.
        // The tests compare the kept table with it byte by byte.
        alt = o.lesen(QStringLiteral("ziel/tubestock.dbf"));
    }

    // dbfread's view: field count, live records as values, and the deleted records.
    QJsonObject dbfread(const QString &pfad)
    {
        // The script turns values into simple JSON types. It tests for bool before numbers,
        // because bool is a kind of int in Python and True would otherwise become 1.0 instead of
        // 'ja'. Deleted records are read raw, and geloeschtLeer is true if their bytes are all
        // spaces (code 32). It is also true with no deleted record, so the number of them has to
        // be checked as well.
        const char *const skript = R"(
import sys, json, datetime, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252')
def form(v):
    if v is None: return None
    if isinstance(v, bool): return 'ja' if v else 'nein'
    if isinstance(v, datetime.date): return v.strftime('%d.%m.%Y')
    if isinstance(v, (int, float)): return float(v)
    return v
r = [[form(v) for v in s.values()] for s in t]
d = dbfread.DBF(sys.argv[1], encoding='cp1252', raw=True)
g = list(d.deleted)
leer = all(set(v) <= {32} for s in g for v in s.values())
print(json.dumps({'felder': [f.name for f in t.fields], 'saetze': r, 'geloescht': len(g), 'geloeschtLeer': leer}))
)";
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(skript), pfad});
        p.waitForFinished(TestHilfen::kHaengtMs);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // If the script fails, its output is not valid JSON and the object is empty. The field and
        // record counts the callers check then fail too.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QByteArray alt;
};

// A full installation over a table with 21 fields. The old table must survive unchanged under its
// new name, and the new one must hold the operator's records in the 22 fields of the delivery,
// with none of the delivery's own records among them.
TEST_F(Bestand, EinundzwanzigFelderWerdenUmgewandelt)
{
    SETUP_WERKZEUGE_NOETIG();
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread is needed (scripts/setup.sh)";
    TForm1 *f = starten(o.datei(QStringLiteral("quelle")));
    f->chkStarten->setChecked(false);
    installieren(o.datei(QStringLiteral("ziel")));
    EXPECT_TRUE(log().contains(QStringLiteral("importiere Daten in neue 'tubestock.dbf'  /  import data to new 'tubestock.dbf'")));
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestockalt.dbf")), alt);

    const QJsonObject t = dbfread(o.datei(QStringLiteral("ziel/tubestock.dbf")));
    // The added field is the last, at index 21. The old table has no value for it, and each
    // converted record is expected to get 1.
    ASSERT_EQ(t[QStringLiteral("felder")].toArray().size(), 22);
    EXPECT_EQ(t[QStringLiteral("felder")].toArray()[21].toString(), QStringLiteral("QUANTITIES"));
    const QJsonArray saetze = t[QStringLiteral("saetze")].toArray();
    // dbfread lists live records only, so three records with one deleted give two here. The first
    // field still shows the original places, 0 and 2.
    ASSERT_EQ(saetze.size(), 2);
    const QJsonArray erster = saetze[0].toArray();
    EXPECT_EQ(erster[0].toDouble(), 0.0);
    EXPECT_EQ(erster[1].toString(), QStringLiteral("EF80"));
    EXPECT_EQ(erster[2].toString(), QStringLiteral("18.06.2019"));
    EXPECT_EQ(erster[5].toDouble(), 95.0);
    EXPECT_EQ(erster[9].toDouble(), 12.5);
    EXPECT_EQ(erster[11].toString(), QStringLiteral("Flohmarkt"));
    EXPECT_EQ(erster[14].toString(), QStringLiteral("ja"));
    EXPECT_EQ(erster[15].toString(), QStringLiteral("nein"));
    EXPECT_EQ(erster[17].toString(), QStringLiteral("P"));
    EXPECT_EQ(erster[21].toDouble(), 1.0);
    const QJsonArray dritter = saetze[1].toArray();
    EXPECT_EQ(dritter[0].toDouble(), 2.0);
    EXPECT_EQ(dritter[1].toString(), QStringLiteral("EL84"));
    EXPECT_EQ(dritter[10].toDouble(), 15.0);
    EXPECT_EQ(dritter[21].toDouble(), 1.0);
    // The deleted record keeps its place but not its content: its fields are expected to be blank.
    EXPECT_EQ(t[QStringLiteral("geloescht")].toInt(), 1);
    EXPECT_TRUE(t[QStringLiteral("geloeschtLeer")].toBool());
    // The deleted record keeps its position: record 1 of the new table.
    ASSERT_EQ(dbase_open(o.datei(QStringLiteral("ziel/tubestock.dbf"))), 1);
    // Two live records and the deleted one. The return value tells them apart: -3 for the deleted
    // record and 1 for one that was read. The field text asked for afterwards belongs to the
    // record read last.
    EXPECT_EQ(dbase().inst1.anzahl, 3u);
    EXPECT_EQ(dbase_read(1), -3);
    EXPECT_EQ(dbase_read(2), 1);
    EXPECT_EQ(dbase_feldtext(1), QStringLiteral("EL84"));
    dbase_close();
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

// Not a test of its own: the installer's conversion in a process of its own, for the tests
// below. With VALDRIX_UMWANDELN_HALT=k it ends itself right after its k-th write to a table,
// as a kill would end it there. Exit code 10 + the conversion's result (9, 10, 11).
TEST(BestandHelfer, Umwandeln)
{
    // The variable is set only by umwandelnImProzess(). In an ordinary run of the test program it
    // is empty, and the test skips itself.
    const QString ziel = qEnvironmentVariable("VALDRIX_UMWANDELN_ZIEL");
    if (ziel.isEmpty())
        GTEST_SKIP() << "only run as the other process";
    // There is no fixture here, so this prompter takes its place: it collects messages, which
    // would otherwise wait for an answer in a process without a user.
    Prompt::SkriptPrompter still;
    Prompt::Installiert inst(still);
    const int halt = qEnvironmentVariableIntValue("VALDRIX_UMWANDELN_HALT");
    int geschrieben = 0;
    // With 0, or with the variable unset, the hook is not installed and the conversion runs to its
    // end.
    if (halt > 0)
        dbase().nachDemSchreiben = [&] {
            // _Exit() runs no destructors and writes out no buffers, so nothing can be tidied up,
            // much as with a kill. The code 20 cannot be confused with the results 9 to 11.
            if (++geschrieben == halt)
                std::_Exit(20);
        };
    QStringList zeilen;
    const int r = TubestockMigrieren(ziel, qEnvironmentVariable("VALDRIX_UMWANDELN_QUELLE"), [&](const QString &z) { zeilen << z; });
    // The two markers let the calling process cut this text out of the test framework's own
    // output. Messages come before log lines, so a message would show up at the front.
    const QByteArray gezeigt = "\nVALDRIX_ANFANG\n" + (still.meldungen() + zeilen).join(QLatin1Char('\n')).toUtf8() + "\nVALDRIX_ENDE\n";
    (void)!::write(1, gezeigt.constData(), size_t(gezeigt.size()));
    // _Exit() does not write out the buffers of the C streams, so this is done by hand.
    std::fflush(nullptr);
    // An exit code cannot be negative, and 0 and 1 are what the test framework itself returns.
    // Adding 10 turns -1, 0 and 1 into 9, 10 and 11.
    std::_Exit(10 + r);
}

namespace {
// Runs the conversion in a process of its own (as the account 'nobody' with alsNobody);
// its exit code and what it logged and showed.
int umwandelnImProzess(const QString &ziel, const QString &quelle, int halt, QString *gezeigt = nullptr, bool alsNobody = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALDRIX_UMWANDELN_ZIEL"), ziel);
    env.insert(QStringLiteral("VALDRIX_UMWANDELN_QUELLE"), quelle);
    env.insert(QStringLiteral("VALDRIX_UMWANDELN_HALT"), QString::number(halt));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (alsNobody) {
        // The other account needs a home folder it can write to, and the target belongs to it in
        // the test that uses this. The caller's runtime folder is removed from the environment
        // because it belongs to a different account.
        env.insert(QStringLiteral("HOME"), ziel);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    p.setProcessEnvironment(env);
    // The same test program is started again, limited to the helper test above.
    const QStringList args = {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=BestandHelfer.Umwandeln")};
    if (alsNobody)
        p.start(QStringLiteral("setpriv"), QStringList({QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                        QStringLiteral("--clear-groups")}) + args);
    else
        p.start(args.first(), args.mid(1));
    // -100 lies outside the codes the helper returns, so a process that hangs cannot pass for a
    // result. Destroying the QProcess then ends the child.
    if (!p.waitForFinished(TestHilfen::kHaengtMs))
        return -100;
    // The first cut takes what follows the opening marker, the second what stands before the
    // closing one.
    if (gezeigt)
        *gezeigt = QString::fromUtf8(p.readAllStandardOutput()).section(QStringLiteral("VALDRIX_ANFANG\n"), 1).section(QStringLiteral("\nVALDRIX_ENDE"), 0, 0);
    return p.exitCode();
}
} // namespace

// The conversion killed after any of its writes leaves "tubestock.dbf" as it was (old
// layout, every record, read by dbfread); the next run converts it whole. A target that an
// earlier installer left half done ("tubestockalt.dbf" with the records, "tubestock.dbf" in
// the new layout and empty) is finished from "tubestockalt.dbf".
TEST_F(Bestand, UnterbrocheneUmwandlungWirdBeimNaechstenLaufFertig)
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")}) != 0)
        GTEST_SKIP() << "python3-dbfread is needed (scripts/setup.sh)";
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    const QString quelle = o.datei(QStringLiteral("quelle"));
    // The state any finished conversion must reach, whether it ran through at once, after a kill,
    // or from a half-done target. An ASSERT in here leaves only the lambda, not the test.
    auto umgewandelt = [&] {
        const QJsonObject t = dbfread(o.datei(QStringLiteral("ziel/tubestock.dbf")));
        EXPECT_EQ(t[QStringLiteral("felder")].toArray().size(), 22);
        const QJsonArray saetze = t[QStringLiteral("saetze")].toArray();
        ASSERT_EQ(saetze.size(), 2);
        EXPECT_EQ(saetze[0].toArray()[1].toString(), QStringLiteral("EF80"));
        EXPECT_EQ(saetze[1].toArray()[1].toString(), QStringLiteral("EL84"));
        EXPECT_EQ(t[QStringLiteral("geloescht")].toInt(), 1);
        EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestockalt.dbf")), alt);
    };
    bool fertig = false;
    // The process is stopped after its first write, then after its second, and so on. Once halt is
    // greater than the number of writes the conversion makes, it ends by itself with 11, and every
    // point of interruption has been tried.
    for (int halt = 1; !fertig; ++halt) {
        SCOPED_TRACE(halt);
        // The bound ends the loop even if the conversion never came to its end by itself.
        ASSERT_LT(halt, 40);
        const int ende = umwandelnImProzess(ziel, quelle, halt);
        ASSERT_TRUE(ende == 20 || ende == 11) << ende;
        fertig = ende == 11;
        if (fertig)
            break;
        EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestock.dbf")), alt);
        EXPECT_EQ(dbfread(o.datei(QStringLiteral("ziel/tubestock.dbf")))[QStringLiteral("felder")].toArray().size(), 21);
        // The next run, to its end.
        std::vector<QString> zeilen;
        // This run takes place in the test's own process, where no hook stops it. The result 1
        // means that it converted, despite whatever the stopped run had left in the folder.
        EXPECT_EQ(TubestockMigrieren(ziel, quelle, [&](const QString &z) { zeilen.push_back(z); }), 1);
        umgewandelt();
        // The two files are the new table and the kept old one.
        EXPECT_EQ(QDir(ziel).entryList(QDir::Files).size(), 2); // no temporary file is left
        // Back to the old table for the next kill.
        QFile::remove(o.datei(QStringLiteral("ziel/tubestockalt.dbf")));
        o.schreiben(QStringLiteral("ziel/tubestock.dbf"), alt);
    }
    // The loop is left before its own check, so the run that went through without interruption is
    // examined here.
    umgewandelt();

    // What the earlier installer left when it was killed at its first record write.
    QFile::remove(o.datei(QStringLiteral("ziel/tubestock.dbf")));
    // No record file is given, so the table has the new layout and no records. The old records are
    // still in tubestockalt.dbf from the last conversion. The new layout alone must therefore not
    // count as finished.
    SetupTest::tabelleAnlegen(o.datei(QStringLiteral("ziel/tubestock.dbf")), QStringLiteral("tubestock22.felder.csv"));
    std::vector<QString> zeilen;
    EXPECT_EQ(TubestockMigrieren(ziel, quelle, [&](const QString &z) { zeilen.push_back(z); }), 1);
    umgewandelt();
    ASSERT_FALSE(zeilen.empty());
    EXPECT_TRUE(zeilen.front().contains(QStringLiteral("tubestockalt.dbf")));
    // Finished, a further run leaves it alone.
    const QByteArray fertigeTabelle = o.lesen(QStringLiteral("ziel/tubestock.dbf"));
    // The result 0 means there was nothing to do. Here tubestockalt.dbf still exists, but the
    // table already holds records and must not be built again.
    EXPECT_EQ(TubestockMigrieren(ziel, quelle, [&](const QString &z) { zeilen.push_back(z); }), 0);
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestock.dbf")), fertigeTabelle);
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

// A delivery on a medium or share this account may only read (here: files of another
// account, mode 0644): the conversion only reads its table and converts the stock with no
// message.
TEST_F(Bestand, LieferungNurLesbarWirdNurGelesen)
{
    // Changing the account requires root. The trial call with "true" also finds out whether
    // setpriv exists and may switch to that account here.
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and setpriv to run the conversion as 'nobody'";
    // The other account has to pass through the test's folder to reach the tables below it. The
    // last line of the test sets the mode back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(o.pfad()).constData(), 0755), 0);
    const QString ziel = o.datei(QStringLiteral("ziel/"));
    const QString quelle = o.datei(QStringLiteral("quelle"));
    ASSERT_EQ(::chmod(QFile::encodeName(quelle).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(quelle + QStringLiteral("/tubestock.dbf")).constData(), 0644), 0);
    // The target belongs to the account that installs.
    for (const QString &p : {ziel, ziel + QStringLiteral("tubestock.dbf")})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
    const QByteArray lieferung = o.lesen(QStringLiteral("quelle/tubestock.dbf"));
    QString gezeigt;
    EXPECT_EQ(umwandelnImProzess(ziel, quelle, 0, &gezeigt, true), 11) << gezeigt.toStdString();
    // The equality leaves room for the one log line alone. A message about the read-only table
    // would appear before it and fail the check.
    EXPECT_EQ(gezeigt, QStringLiteral("importiere Daten in neue 'tubestock.dbf'  /  import data to new 'tubestock.dbf'"));
    EXPECT_EQ(o.lesen(QStringLiteral("quelle/tubestock.dbf")), lieferung);
    EXPECT_EQ(dbfread(o.datei(QStringLiteral("ziel/tubestock.dbf")))[QStringLiteral("felder")].toArray().size(), 22);
    ASSERT_EQ(::chmod(QFile::encodeName(o.pfad()).constData(), 0700), 0);
}

// Cases in which the conversion cannot or need not take place. With -1 it was needed but not
// possible, and the operator's table must remain byte for byte. With 0 there was nothing to
// convert, and the log stays empty.
TEST_F(Bestand, OhneUmbenennenOderNeueTabelleBleibtDerBestand)
{
    std::vector<QString> logZeilen;
    auto log = [&](const QString &z) { logZeilen.push_back(z); };
    const QString ziel = o.datei(QStringLiteral("ziel/"));

    // The rename fails: a folder of the old table's new name is in the way.
    o.schreiben(QStringLiteral("ziel/tubestockalt.dbf/inhalt"), "x");
    // The folder has a file in it, so the old table cannot take its name.
    EXPECT_EQ(TubestockMigrieren(ziel, o.datei(QStringLiteral("quelle")), log), -1);
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestock.dbf")), alt);
    ASSERT_FALSE(logZeilen.empty());
    EXPECT_TRUE(logZeilen.back().startsWith(QStringLiteral("Bestand nicht umgewandelt, alte 'tubestock.dbf' bleibt")));
    QDir(o.datei(QStringLiteral("ziel/tubestockalt.dbf"))).removeRecursively();

    // The delivery has no table, or one in the old layout.
    QFile::remove(o.datei(QStringLiteral("quelle/tubestock.dbf")));
    EXPECT_EQ(TubestockMigrieren(ziel, o.datei(QStringLiteral("quelle")), log), -1);
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestock.dbf")), alt);
    // The operator's table, with its 21 fields, now stands in for the delivered one. It cannot
    // serve as the model for the new layout, so the result is -1 again.
    QFile::copy(o.datei(QStringLiteral("ziel/tubestock.dbf")), o.datei(QStringLiteral("quelle/tubestock.dbf")));
    EXPECT_EQ(TubestockMigrieren(ziel, o.datei(QStringLiteral("quelle")), log), -1);
    EXPECT_EQ(o.lesen(QStringLiteral("ziel/tubestock.dbf")), alt);
    // After both refusals the old table must not be left under its second name, where the program
    // would no longer find its stock.
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral("tubestockalt.dbf")));

    // A table in the new layout is left alone, without a line; no table: nothing to do.
    logZeilen.clear();
    QFile::remove(o.datei(QStringLiteral("quelle/tubestock.dbf")));
    // From here on the delivery has a table in the new layout again, so the result 0 below depends
    // on the target and not on the delivery.
    SetupTest::tabelleAnlegen(o.datei(QStringLiteral("quelle/tubestock.dbf")), QStringLiteral("tubestock22.felder.csv"));
    QDir().mkpath(o.datei(QStringLiteral("neu22")));
    QFile::copy(o.datei(QStringLiteral("quelle/tubestock.dbf")), o.datei(QStringLiteral("neu22/tubestock.dbf")));
    const QByteArray neu = o.lesen(QStringLiteral("neu22/tubestock.dbf"));
    EXPECT_EQ(TubestockMigrieren(o.datei(QStringLiteral("neu22")), o.datei(QStringLiteral("quelle")), log), 0);
    EXPECT_EQ(o.lesen(QStringLiteral("neu22/tubestock.dbf")), neu);
    QDir().mkpath(o.datei(QStringLiteral("leer")));
    // A folder without a stock table, as in a first installation, is not an error.
    EXPECT_EQ(TubestockMigrieren(o.datei(QStringLiteral("leer")), o.datei(QStringLiteral("quelle")), log), 0);
    EXPECT_TRUE(logZeilen.empty());
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
}

} // namespace
