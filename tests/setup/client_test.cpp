// The client set-up tool through its window: the start-up check of the program folder and
// the installation of a workstation with its shared dialogs, moves, shortcuts and file type.
#include "common/programmaufruf.h"
#include "setuphilfen.h"

#include "common/TfrmUebersetzung.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "common/tagdatei.h"
#include "common/verzeichnisse.h"
#include "platform/ton.h"
#include "setup/client/TfrmValdrix_makeclient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// The stamp follows the file name with no separator, so a backup of Standard.job is expected as
// "Standard.job18.06.2021, 14_03_22". Nothing in this class sets a time, so the value has to agree
// with the time the tool sees under the base fixture.
const QString kStempel = QStringLiteral("18.06.2021, 14_03_22");

// Fixture for one workstation set-up. The constructor makes the program folder "netz/valdrix"
// below the test's own folder, installiertAnlegen() fills it as an installed program, and
// starten() opens the window on it. The order matters: the check of the program folder runs during
// starten(), so files written later come too late for it. The window works with four dialogs that
// the fixture owns and hands over as plain pointers.
class Client : public SetupTest::Grundlage {
protected:
    Client()
    {
        // Tones are noted as "frequency/duration", for example "200/500", instead of being judged
        // by ear. The listener holds this fixture's address, so it must not outlive the fixture.
        Ton::lauscherSetzen([this](int hz, int ms) { toene << QStringLiteral("%1/%2").arg(hz).arg(ms); });
        programm = o.datei(QStringLiteral("netz/valdrix"));
        QDir().mkpath(programm);
    }
    ~Client() override
    {
        // The listener sits outside the fixture and would otherwise go on writing to toene after
        // that list is destroyed.
        Ton::lauscherSetzen({});
        // Members are destroyed in reverse order of declaration, which would take the dialogs
        // before the window. Resetting the window here lets it go while the dialogs it points to
        // still exist.
        fenster.reset();
    }

    // Call this before starten(). An ASSERT that fails in here leaves this helper but not the test
    // that called it; the test then goes on and fails at its own checks.
    void installiertAnlegen()
    {
        // The start-up check depends on this file: the test that leaves it out sees the tool
        // abort. It is written as a tag file with one text value, not as plain text.
        ASSERT_TRUE(TagDateiSchreiben(programm + QStringLiteral("/sprache.spr"),
                                      [](QIODevice &d) { TextSpeichern(QStringLiteral("deutsch.lng"), d); }));
        // Each file contains "neu:" and its own name, for example "neu:Rolle.lab". After the move
        // the content therefore shows which file arrived and that it came from the program folder,
        // not from an older copy.
        for (const char *d : {"Zudadidavoriz.dat", "TubestockMaske.dat", "Standard.job", "Etikett.prn", "Rolle.lab",
                              "options_evaluate_tube.dat", "Protokoll.pfo"})
            o.schreiben(QStringLiteral("netz/valdrix/") + QLatin1String(d), QByteArray("neu:") + d);
        o.schreiben(QStringLiteral("netz/valdrix/Optionen2.dat"), "optionen2");
        o.schreiben(QStringLiteral("netz/valdrix/ValdrixTV1.ico"), "icon");
        o.schreiben(QStringLiteral("netz/valdrix/Valdrix"), "#!/bin/sh\n");
        // A workstation set up before left its copy of a job in the common folder.
        o.schreiben(QStringLiteral("netz/valdrix/common_data_and_settings/Standard.job"), "operator-job");
    }

    // The dialogs and the replaced actions are set before show(), because the start-up run begins
    // once the window is shown and events are processed. The fixture keeps ownership of the window
    // it returns.
    TfrmValdrix_makeclient *starten()
    {
        fenster = std::make_unique<TfrmValdrix_makeclient>();
        sprache = std::make_unique<TfrmUebersetzung>(nullptr, true);
        verzeichnisse = std::make_unique<TfrmValdrix_Verzeichnisse>();
        benutzer = std::make_unique<TfrmUpdate>();
        presets = std::make_unique<TfrmValdrix_EinstellungenSichern>();
        fenster->dialogeSetzen({sprache.get(), verzeichnisse.get(), benutzer.get(), presets.get()});
        // The fixture creates no file of this name. The tests rely on the folder part: the window
        // is expected to show that folder as its program path.
        fenster->programmdatei = programm + QStringLiteral("/Kelvara");
        // Quitting is only counted, so the test process goes on and can look at the window after
        // an abort.
        fenster->beenden = [this] { ++beendet; };
        fenster->show();
        // An event may post further ones, so one pass may not finish the start-up. The fixed
        // number of passes also ends if something keeps posting events.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return fenster.get();
    }

    // Empty lines stay in the list as empty strings. The comparison of the log's beginning relies
    // on this, since its second entry is an empty line.
    QStringList log() const { return fenster->memMeldung->toPlainText().split(QLatin1Char('\n')); }

    QString programm;
    QStringList toene;
    int beendet = 0;
    std::unique_ptr<TfrmValdrix_makeclient> fenster;
    std::unique_ptr<TfrmUebersetzung> sprache;
    std::unique_ptr<TfrmValdrix_Verzeichnisse> verzeichnisse;
    std::unique_ptr<TfrmUpdate> benutzer;
    std::unique_ptr<TfrmValdrix_EinstellungenSichern> presets;
};

// The program folder holds a job file but no sprache.spr. The tool must then give one message and
// two tones, ask to quit once, and leave the folder, the application entries and the local
// settings folder untouched.
TEST_F(Client, OhneSpracheSprAbbruchOhneSpuren)
{
    o.schreiben(QStringLiteral("netz/valdrix/Standard.job"), "job");
    // The exit status is kept outside the fixture. It is reset before the run, so that an earlier
    // test cannot supply the 1 expected below, and again afterwards, so that this abort does not
    // reach later tests.
    Programmaufruf::zuruecksetzen();
    TfrmValdrix_makeclient *f = starten();
    EXPECT_EQ(prompter.meldungen(), QStringList({QStringLiteral(
                                        "Abort: Please install software first with 'setup.exe' on a network folder. Allow clients full access to this folder. Then goto clients and run 'Kelvara.exe' from this network folder!")}));
    EXPECT_EQ(toene, QStringList({QStringLiteral("200/500"), QStringLiteral("200/500")}));
    EXPECT_EQ(beendet, 1);
    // It could not run: its exit status says so.
    EXPECT_EQ(Programmaufruf::endstatus(0), 1);
    Programmaufruf::zuruecksetzen();
    // Hidden entries are listed too, so a left-over dot file would fail the test as well.
    EXPECT_EQ(QDir(programm).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({QStringLiteral("Standard.job")}));
    EXPECT_FALSE(QFileInfo::exists(xdg.daten() + QStringLiteral("/applications")));
    EXPECT_FALSE(QFileInfo::exists(LokalerStandardordner()));
    EXPECT_EQ(f->labProgrammPfad->text(), QStringLiteral("---"));
}

TEST_F(Client, ArbeitsplatzEinrichten)
{
    SETUP_WERKZEUGE_NOETIG();
    installiertAnlegen();
    // An earlier folder settings file with a network folder for measured data.
    bibliothek().programmordner = programm;
    // The five folders are told apart by position alone. After the installation entry 0 must still
    // be the server folder, entries 1 and 3 the local folder, and entries 2 and 4 the common
    // folder.
    ASSERT_EQ(VerzeichnissePfadeSpeichern({QStringLiteral("\\\\server\\messdaten\\"), QStringLiteral(".\\"), QStringLiteral(".\\"),
                                           QStringLiteral(".\\"), QStringLiteral(".\\")}),
              1);
    TestHilfen::SchnelleUhr schnell;

    TfrmValdrix_makeclient *f = starten();
    ASSERT_EQ(beendet, 0);
    EXPECT_EQ(f->labProgrammPfad->text(), programm);
    EXPECT_EQ(f->edtMakeclient_localpfad->text(), xdg.daten() + QStringLiteral("/valdrix_local_data_and_settings/"));
    EXPECT_EQ(f->edtMakeclient_globalpfad->text(), QStringLiteral(".\\common_data_and_settings\\"));
    // A language file may have translated the step headings: the log follows the captions.
    f->Label6->setText(QStringLiteral("- Ordner anlegen (übersetzt)"));

    // The two modal dialogs of the installation are answered as they come up.
    QStringList dialoge;
    QTimer antworten;
    // click() returns only when the installation is over, and each modal dialog runs an event loop
    // of its own inside it. A timer with interval 0 fires in that inner loop and can answer the
    // dialog. While no dialog is open, activeModalWidget() is null and the tick does nothing.
    QObject::connect(&antworten, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            QString text;
            // isVisibleTo() asks whether the label would show within its dialog, whatever the
            // state of the dialog itself. A hidden label is noted as "<hidden>", so the comparison
            // below also proves that the hint was displayed.
            if (auto *l = d->findChild<QLabel *>(QStringLiteral("labErstinstallation")))
                text = l->isVisibleTo(d) ? l->text() : QStringLiteral("<hidden>");
            dialoge << d->objectName() + QStringLiteral(": ") + text;
            if (d == benutzer.get())
                benutzer->edtErfasser->setText(QStringLiteral("Platz 3"));
            // This ends the dialog's inner loop, and the installation goes on. Without it click()
            // would not return.
            d->reject();
        }
    });
    antworten.start(0);
    f->btnInstallClient->click();
    antworten.stop();
    EXPECT_EQ(dialoge, QStringList({QStringLiteral("TfrmUpdate: ") + Meldungstext(633),
                                    QStringLiteral("TfrmValdrix_EinstellungenSichern: ") + Meldungstext(689)}));
    EXPECT_EQ(presets->tag(), 0);

    const QString lokal = xdg.daten() + QStringLiteral("/valdrix_local_data_and_settings/");
    const QString gemeinsam = programm + QStringLiteral("/common_data_and_settings/");
    // The folder settings: the measured-data folder kept, the two folders of the window.
    QStringList texte;
    ASSERT_EQ(VerzeichnissePfadeLesen(texte), 1);
    // The file keeps the common folder in its relative form with backslashes, while the library's
    // folder checked next is the same one resolved against the program folder.
    EXPECT_EQ(texte, QStringList({QStringLiteral("\\\\server\\messdaten\\"), lokal, QStringLiteral(".\\common_data_and_settings\\"), lokal,
                                  QStringLiteral(".\\common_data_and_settings\\")}));
    EXPECT_EQ(bibliothek().einstellungenOrdner, lokal);
    EXPECT_EQ(bibliothek().einstellungenGlobalOrdner, gemeinsam);
    EXPECT_TRUE(QFileInfo(lokal).isDir());

    // The shared files moved; the common folder's older job backed up first.
    for (const char *d : {"Zudadidavoriz.dat", "TubestockMaske.dat", "Standard.job", "Etikett.prn", "Rolle.lab",
                          "options_evaluate_tube.dat", "Protokoll.pfo"}) {
        EXPECT_FALSE(QFileInfo::exists(programm + QLatin1Char('/') + QLatin1String(d))) << d;
        QFile g(gemeinsam + QLatin1String(d));
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << d;
        EXPECT_EQ(g.readAll(), QByteArray("neu:") + d);
    }
    // The older copy in the common folder had the same name as the file moved there. Its content
    // must survive in the backup, while the common folder now holds the new job.
    EXPECT_EQ(o.lesen(QStringLiteral("netz/valdrix/backup/Standard.job") + kStempel), QByteArray("operator-job"));
    // The workstation's files copied into its local folder.
    QFile optionen(lokal + QStringLiteral("Optionen2.dat")), icon(lokal + QStringLiteral("ValdrixTV1.ico"));
    ASSERT_TRUE(optionen.open(QIODevice::ReadOnly) && icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(optionen.readAll(), QByteArray("optionen2"));
    EXPECT_TRUE(QFileInfo::exists(programm + QStringLiteral("/Optionen2.dat")));
    EXPECT_TRUE(QFileInfo::exists(lokal + QStringLiteral("UpdateOptionen.dat")));

    const QStringList l = log();
    const QStringList erwartet = {Meldungstext(927), QString(), f->Label11->text(), QStringLiteral("- Ordner anlegen (übersetzt)"),
                                  f->Label7->text(), QStringLiteral("move ") + programm + QStringLiteral("/Zudadidavoriz.dat"),
                                  QStringLiteral("move ") + programm + QStringLiteral("/TubestockMaske.dat"),
                                  QStringLiteral("move ") + programm + QStringLiteral("/*.prn"), QStringLiteral("move ") + programm + QStringLiteral("/*.lab")};
    // Only the first nine lines are compared in their exact order. The later ones are looked up
    // one by one, and the final message is checked as the last line.
    EXPECT_EQ(l.mid(0, erwartet.size()), erwartet);
    for (const QString &z : {QStringLiteral("move ") + programm + QStringLiteral("/*.apf"), QStringLiteral("move ") + programm + QStringLiteral("/*.job"),
                             QStringLiteral("move ") + programm + QStringLiteral("/options_evaluate_tube.dat"),
                             QStringLiteral("Sicherung 'Standard.job' nach ") + programm + QStringLiteral("/backup/Standard.job") + kStempel,
                             f->Label9->text(), QStringLiteral("copy ") + programm + QStringLiteral("/Optionen2.dat"),
                             QStringLiteral("copy ") + programm + QStringLiteral("/*.ico"), f->Label8->text(), f->Label10->text()})
        EXPECT_TRUE(l.contains(z)) << z.toStdString();
    EXPECT_EQ(l.last(), Meldungstext(387));
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Valdrix_Links.dat")));

    // Shortcuts with the local icon copy, and the file type of measured data.
    const QString eintrag = xdg.desktop() + QStringLiteral("/valdrix-Valdrix-professionaltubetestingsystemn.desktop");
    QFile e(eintrag);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(e.readAll());
    // The line breaks on both sides make the whole entry line match, so a longer path that merely
    // begins or ends alike would not pass.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + lokal + QStringLiteral("ValdrixTV1.ico\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nCategories=Science;Electronics;\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=") + programm + QStringLiteral("/\n")));
    EXPECT_TRUE(QFileInfo(xdg.desktop() + QStringLiteral("/valdrix-Valdrixdatabasen.desktop")).isFile());
    EXPECT_EQ(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                                               QStringLiteral("application/x-valdrix-rmd")}),
              QStringLiteral("valdrix-ValdrixMessdaten.desktop"));
    // The content is plain text, so the answer expected below can come only from the registered
    // file name extension.
    o.schreiben(QStringLiteral("x.rmd"), "messung");
    EXPECT_EQ(TestHilfen::XdgUmgebung::ausfuehren(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"),
                                                                               o.datei(QStringLiteral("x.rmd"))}),
              QStringLiteral("application/x-valdrix-rmd"));
    EXPECT_TRUE(l.filter(QStringLiteral("Fehler")).isEmpty()) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompter.meldungen().isEmpty()) << prompter.meldungen().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->btnInstallClient->isEnabled());
}

// With no earlier folder settings file there is no measured-data folder to keep, so the first
// entry must become the default ".\Messdaten\". The local folder typed into the window has to be
// used for both the settings and the copied icon.
TEST_F(Client, OhneOrdnerdateiMessdatenStandard)
{
    SETUP_WERKZEUGE_NOETIG();
    installiertAnlegen();
    TestHilfen::SchnelleUhr schnell;
    TfrmValdrix_makeclient *f = starten();
    // This comes after starten(), because the start-up fills in the field with its own suggestion.
    f->edtMakeclient_localpfad->setText(o.datei(QStringLiteral("lokal/")));
    QTimer antworten;
    QObject::connect(&antworten, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    antworten.start(0);
    f->btnInstallClient->click();
    antworten.stop();
    QStringList texte;
    ASSERT_EQ(VerzeichnissePfadeLesen(texte), 1);
    EXPECT_EQ(texte[0], QStringLiteral(".\\Messdaten\\"));
    EXPECT_EQ(texte[1], o.datei(QStringLiteral("lokal/")));
    EXPECT_TRUE(QFileInfo(o.datei(QStringLiteral("lokal/ValdrixTV1.ico"))).isFile());
}

} // namespace
