// The batch run through its button: a whole pass in test mode (heater, short and static
// tests, the file saved without a dialog, a list row), a pass that only lists against the
// simulated tester, the minimum percentage, the remarks pause, the endless loop with its
// on-abort job, the settings menu and the protocol import.
#include "tests/tester/pruefverfahren/programm.h"

#include "common/tagdatei.h"
#include "platform/gridansicht.h"
#include "common/dbase.h"
#include "platform/programmtakt.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/special/TfrmManuell.h"
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/core/verbindung_intern.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <csignal>

using TesterSimulation::Befehl;

namespace {

TfrmGemesseneRoehren *liste()
{
    return qobject_cast<TfrmGemesseneRoehren *>(FensterVon(QStringLiteral("TfrmGemesseneRoehren")));
}

// Finds a button by its object name and gives null for an unknown one. The callers use the result
// at once, so a renamed button ends the test program instead of failing one check.
QPushButton *knopf(TfrmHaupt *h, const char *name)
{
    return h->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The batch settings as the run reads them: written into the settings file.
void einstellungenSchreiben(const std::function<void(StapelEinstellungen &)> &setzen)
{
    // Starts from default settings each time, so a test names just the options it wants and
    // inherits none from an earlier call.
    StapelEinstellungen s;
    // Every job gets a valid interval and count for the time course. A test that wants it only has
    // to turn on its switches.
    s.edtStapelKennlinieZeitverlaufIntervall = QStringLiteral("1");
    s.edtStapelKennlinieZeitverlaufAnzahlMessungen = QStringLiteral("500");
    setzen(s);
    // The save function takes nothing but a path and writes the settings held in the global state,
    // so they have to be put there first.
    pruefung().stapel = s;
    // A failed ASSERT leaves only this function. The calling test carries on and would run with
    // the old file.
    ASSERT_TRUE(StapelJobSpeichern(StapelEinstellungsDatei()));
}

// Batch runs in test mode, with a loaded EF80 and no tester. The settings folder is the test's own
// folder, where the jobs written by the helper above belong.
class Stapel : public ProgrammMitRoehre {
protected:
    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        bibliothek().einstellungenOrdner = ordner.pfad();
        laden(QStringLiteral("EF80"));
        testmodus();
    }
    // The filled rows of the list (an empty list shows one empty row).
    int zeilen() const
    {
        // The row count can't tell an empty list from one with a single entry, as both have a
        // header and one more row. So the rows with a tube name in column 1 are counted.
        const GridAnsicht *g = liste()->grdGemesseneRoehren;
        int n = 0;
        for (int r = 1; r < g->rowCount(); ++r)
            n += g->cell(1, r).isEmpty() ? 0 : 1;
        return n;
    }
    // Returns when the batch run is over. Anything that has to act during the run, such as a
    // dialog handler or a timer, must be set up before this call.
    void klicken() { knopf(h, "btnAll")->click(); }
};

// The same folder set-up for runs whose commands matter. The tube is plugged into the simulated
// tester here instead of only being loaded.
class StapelAmSimulator : public ProgrammAmSimulator {
protected:
    void SetUp() override
    {
        ProgrammAmSimulator::SetUp();
        bibliothek().einstellungenOrdner = ordner.pfad();
        einsetzen(QStringLiteral("EF80"));
    }
};

} // namespace

TEST_F(Stapel, GanzerDurchgangImTestmodus)
{
    einstellungenSchreiben([](StapelEinstellungen &s) {
        s.chkStapelFadentest = 1;
        s.chkStapelKurzschlusstest = 1;
        s.chkStapelStatischeMessung = 1;
        s.chkStapelSpeichernMessdaten = 1;
        s.chkStapelExportCsv = 1;
    });
    haupt().messungId = 41;
    klicken();
    EXPECT_TRUE(log().contains(QStringLiteral("++++++Stapelverarbeitung++++++")));
    EXPECT_TRUE(log().contains(Meldungstext(253))) << qPrintable(log());
    EXPECT_FALSE(zelle(1, 4).isEmpty());
    const QString datei = ordner.datei(QStringLiteral("Messdaten/EF80_#%1.rmd").arg(h->edtID->text()));
    // The path above is built from this field. If the field were empty, a file without a number
    // could still pass the next check.
    EXPECT_FALSE(h->edtID->text().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(datei)) << qPrintable(datei);
    // The run must save under its own file name, so no save dialog may appear among the recorded
    // prompts.
    for (const Prompt::SkriptPrompter::Eintrag &e : prompter.protokoll)
        EXPECT_NE(e.art, QStringLiteral("speichern"));
    EXPECT_EQ(zeilen(), 1);
    EXPECT_EQ(roehre().stapelLauf, 0);
    EXPECT_EQ(haupt().tastenGesperrt, 0);
    EXPECT_TRUE(knopf(h, "btnAll")->isEnabled());
    EXPECT_TRUE(knopf(h, "btnStatischeMessung")->isEnabled());
    // These marks are global and outlive the click. One left at 1 would carry over into the next
    // measurement, so each must read 0 after the run.
    EXPECT_EQ(pruefung().messdaten.autoSpeichern, 0);
    EXPECT_EQ(pruefung().stapelHeizungBehalten, 0);
    EXPECT_EQ(pruefung().stapelFolgemessung, 0);
    EXPECT_EQ(h->PageControl1->currentWidget()->objectName(), QStringLiteral("tabEmission"));
}

// The windows the batch opens read its requests: manual mode and the time course come up
// and start by themselves (their autostart options), the evaluation window takes the
// opened-from-batch flag; no click inside those windows is needed. The time course's stop
// leaves the abort code of an ended run, so a pass ends after it.
TEST_F(Stapel, GeoeffneteFensterStartenVonSelbst)
{
    einstellungenSchreiben([](StapelEinstellungen &s) {
        s.chkStapelManuellerModus = 1;
        s.chkStapelManuellerModusSofortStarten = 1;
        s.chkStapelAuswertefensterAnzeigen = 1;
    });
    bool manuellLief = false, zeitverlaufLief = false;
    imModalenDialog<TfrmManuell>([&](TfrmManuell *m) {
        // Waits for the window to run without a start click, up to 60000 in program time. The
        // batch is held up by the modal window, so the handler must then stop it and close it.
        manuellLief = TestHilfen::warteBisProgrammzeit([m] { return m->laeuft(); }, 60000);
        m->btnStopClick();
        m->btnOKClick();
    });
    klicken();
    EXPECT_TRUE(manuellLief);
    EXPECT_TRUE(log().contains(Meldungstext(841)));
    TfrmKennlinienAuswerten *a = Auswertefenster();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isHidden());
    // Already 0 although the evaluation window is still open: the request is used up when it is
    // taken, not when the window closes.
    EXPECT_EQ(pruefung().vomStapelGeoeffnet, 0);
    EXPECT_EQ(spezialZustand().manuellAnforderung, 0);
    EXPECT_EQ(roehre().stapelLauf, 0);
    // A second pass finds the evaluation window open: it still takes the request.
    einstellungenSchreiben([](StapelEinstellungen &s) { s.chkStapelAuswertefensterAnzeigen = 1; });
    klicken();
    EXPECT_EQ(pruefung().vomStapelGeoeffnet, 0);
    a->close();

    einstellungenSchreiben([](StapelEinstellungen &s) {
        s.chkStapelKennlinieZeitverlauf = 1;
        s.chkStapelKennlinieZeitverlaufSofortStarten = 1;
        s.rbnStapelKennlinieZeitverlaufSystemA = 1;
    });
    imModalenDialog<TfrmZeitverlauf>([&](TfrmZeitverlauf *z) {
        // The window has taken the request before this handler gets to see it, so a later start by
        // hand won't find it still set.
        EXPECT_EQ(spezialZustand().zeitverlaufAnforderung, 0);
        zeitverlaufLief = TestHilfen::warteBisProgrammzeit([z] { return z->laeuft(); }, 60000);
        z->btnZurueck->click();
    });
    klicken();
    EXPECT_TRUE(zeitverlaufLief);
    EXPECT_TRUE(log().contains(Meldungstext(985)));
    EXPECT_EQ(spezialZustand().zeitverlaufAnforderung, 0);
    EXPECT_EQ(roehre().stapelLauf, 0);
}

namespace {

// A batch pass that takes the next measurement number ("neu") and saves its file.
void neuMessenSpeichern()
{
    einstellungenSchreiben([](StapelEinstellungen &s) {
        s.chkStapelNeu = 1;
        s.chkStapelStatischeMessung = 1;
        s.chkStapelSpeichernMessdaten = 1;
    });
}

} // namespace

// Not a test of its own: the program of the test below, run as a child process on the
// folder of that test. It starts with the number kept there, runs one batch pass and is
// killed then, without its shut-down.
TEST_F(Stapel, HelferLaufOhneProgrammende)
{
    // Set only by the parent test below. In an ordinary run it is missing and the test skips
    // itself.
    const QString geteilt = qEnvironmentVariable("VALDRIX_STAPEL_ORDNER");
    if (geteilt.isEmpty())
        GTEST_SKIP() << "only run as the child process";
    // Points the settings and the measured data to the parent's folder. This has to come before
    // messungIdStart(), which reads the number kept there.
    bibliothek().einstellungenOrdner = geteilt;
    bibliothek().messdatenOrdner = geteilt + QStringLiteral("/Messdaten/");
    h->messungIdStart();
    neuMessenSpeichern();
    klicken();
    const bool gespeichert = QFileInfo::exists(geteilt + QStringLiteral("/Messdaten/EF80_#") + h->edtID->text() + QStringLiteral(".rmd"));
    // Neither way out below runs destructors, so the child's own temporary folder has to be
    // removed by hand.
    QDir(ordner.pfad()).removeRecursively();
    // An ordinary exit with code 2 isn't a crash for the parent, so a missing file fails its
    // CrashExit check instead of passing for the intended kill.
    if (!gespeichert)
        std::_Exit(2);
    // SIGKILL can't be caught, so nothing is written at shut-down. Only what was saved when the
    // number was taken survives.
    std::raise(SIGKILL);
}

TEST_F(Stapel, NummerNachAbsturzNichtNochEinmal)
{
    QProcess kind;
    // The helper is chosen by its test name as a string. Renaming it there means changing it here
    // as well.
    TestHilfen::selbstStarten(kind, QStringLiteral("Stapel.HelferLaufOhneProgrammende"),
                              {{QStringLiteral("VALDRIX_STAPEL_ORDNER"), ordner.pfad()}});
    ASSERT_TRUE(kind.waitForFinished(TestHilfen::kHaengtMs));
    // A crash is the success case: it proves that the child reached the kill. A skipped helper or
    // one without a saved file ends normally.
    ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit) << kind.readAllStandardError().toStdString();
    const QString erste = ordner.datei(QStringLiteral("Messdaten/EF80_#1.rmd"));
    ASSERT_TRUE(QFileInfo::exists(erste));
    // Keeps the content of the first file for the comparison at the end, which shows that the
    // second pass didn't write over it.
    const QByteArray ersteDatei = ordner.lesen(QStringLiteral("Messdaten/EF80_#1.rmd"));

    // The restart: the number kept when it was taken, the next pass takes the one after it
    // and saves without a "Save As".
    h->messungIdStart();
    EXPECT_EQ(h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(), QStringLiteral("1"));
    neuMessenSpeichern();
    klicken();
    EXPECT_EQ(h->edtID->text(), QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo::exists(ordner.datei(QStringLiteral("Messdaten/EF80_#2.rmd"))));
    EXPECT_EQ(ordner.lesen(QStringLiteral("Messdaten/EF80_#1.rmd")), ersteDatei);
    for (const Prompt::SkriptPrompter::Eintrag &e : prompter.protokoll)
        EXPECT_NE(e.art, QStringLiteral("speichern"));
}

TEST_F(StapelAmSimulator, NurListeSchaltetNichts)
{
    einstellungenSchreiben([](StapelEinstellungen &s) { s.chkStapelExportCsv = 1; });
    sim.protokollLeeren();
    // The counter runs on over the whole connection, so only the difference from this value
    // belongs to the pass. That many repeated commands are taken out of the log before comparing.
    const long vorher = verbindung().wiederholungenGesamt;
    knopf(h, "btnAll")->click();
    EXPECT_EQ(liste()->grdGemesseneRoehren->rowCount(), 2);
    std::vector<std::pair<int, int>> log;
    for (const Befehl &b : sim.protokoll())
        log.emplace_back(b.befehl, b.wert);
    // The all-off command twice and nothing else: a pass that only lists must not switch the
    // heater, a voltage or a relay.
    EXPECT_EQ(OhneWiederholungen(log, verbindung().wiederholungenGesamt - vorher),
              (std::vector<std::pair<int, int>>{{63, 0}, {63, 0}}));
    EXPECT_EQ(roehre().stapelLauf, 0);
}

TEST_F(Stapel, MindestprozentUndLeereZeile)
{
    struct Fall {
        QString minimum, s1, s2;
        bool stoppt;
    };
    // The limit itself passes: with a minimum of 50, the values 49 and 49,9 stop the run and 50
    // does not. A dash in system 1 isn't taken as a low value, so the last case goes through with
    // 80 in system 2.
    const Fall faelle[] = {
        {"50", "49", "", true},
        {"50", "49,9", "", true},
        {"50", "50", "", false},
        {"", "49", "", false},  // no minimum: never
        {"50", "", "", false},  // no static values in this pass: no stop
        {"50", "-", "80", false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(qPrintable(f.minimum + "|" + f.s1));
        // The static test stays off, so the run measures nothing and judges the values written
        // into the grid below.
        einstellungenSchreiben([&](StapelEinstellungen &s) {
            s.chkStapelAbbrechenWennNichtProzentErreicht = 1;
            s.edtStapelAbbrechenProzent = f.minimum;
            s.chkStapelExportCsv = 1;
        });
        h->grdRoehrenDaten->setCell(2, 1, QStringLiteral("Triode"));
        h->grdEmission->setCell(1, 4, f.s1);
        h->grdEmission->setCell(2, 4, f.s2);
        // The list keeps growing from case to case, so only the change is checked: one more row
        // for a finished pass, none for a stopped one.
        const int vorher = zeilen();
        verbindungIntern().abbruchcode = 0;
        klicken();
        // For s1 = 49 the expected line ends in " 49%". The cases that go on look for the same
        // line and must not find it.
        const QString zeile = Meldungstext(661) + QLatin1Char(' ') + f.s1 + QLatin1Char('%');
        EXPECT_EQ(log().contains(zeile), f.stoppt);
        EXPECT_EQ(zeilen(), vorher + (f.stoppt ? 0 : 1));
        // Holds for the stopped cases too: falling short of the minimum ends the pass but leaves
        // no abort code behind.
        EXPECT_EQ(verbindung().abbruchcode, 0);
        EXPECT_EQ(roehre().stapelLauf, 0);
    }
}

TEST_F(Stapel, BemerkungenAbbrechenUndWeiter)
{
    for (const char *taste : {"btnStapelBemerkungZurRoehreWeiter", "btnStapelBemerkungZurRoehreAbbrechen"}) {
        einstellungenSchreiben([](StapelEinstellungen &s) {
            s.chkStapelBemerkungenZurRoehre = 1;
            s.chkStapelExportCsv = 1;
        });
        const int vorher = zeilen();
        bool gesehen = false;
        // The pause is a group box on the main window and not a dialog, so the dialog helper can't
        // catch it. A timer looks for it while the batch click below is still waiting.
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [&, t, taste] {
            if (h->grpStapelBemerkungenZurRoehre->isHidden())
                return;
            // Stopped before the button is clicked, as the run goes on from that click and another
            // tick could press it a second time.
            t->stop();
            t->deleteLater();
            gesehen = h->PageControl1->currentWidget()->objectName() == QLatin1String("tabLinks")
                      && !knopf(h, "btnAll")->isEnabled();
            knopf(h, taste)->click();
        });
        t->start();
        klicken();
        EXPECT_TRUE(gesehen);
        EXPECT_TRUE(h->grpStapelBemerkungenZurRoehre->isHidden());
        const bool abbruch = QByteArray(taste).endsWith("Abbrechen");
        EXPECT_EQ(log().contains(Meldungstext(126)), abbruch);
        // Cancelling logs its message and ends the pass without a list row, while continuing adds
        // one.
        EXPECT_EQ(zeilen(), vorher + (abbruch ? 0 : 1));
        EXPECT_TRUE(knopf(h, "btnAll")->isEnabled());
    }
}

TEST_F(Stapel, MenueZeigtEinstellungenUndNimmtNaechsteId)
{
    // A number for the menu to replace: afterwards the field must show the one taken from the
    // stock table.
    haupt().messungId = 9;
    imModalenDialog<TfrmValdrix_AlleTest>([](TfrmValdrix_AlleTest *d) {
        d->box("chkStapelBestandsdatenbankHinzufuegen")->setChecked(true);
        d->accept();
    });
    knopf(h, "btnAllMenue")->click();
    EXPECT_EQ(pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen, 1);
    EXPECT_TRUE(h->chkSynchronisierenTubestock->isChecked());
    // The next ID of the stock table (the sample table's record count).
    ASSERT_EQ(dbase_open(ordner.datei("tubestock.dbf")), 1);
    const quint32 anzahl = dbase().inst1.anzahl;
    dbase_close();
    EXPECT_EQ(h->findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"))->text(), QString::number(anzahl));
}

TEST_F(StapelAmSimulator, EndlosschleifeUndAbbruchjob)
{
    // The on-abort job marks itself by its remarks text.
    StapelEinstellungen abbruchJob;
    abbruchJob.memStapelBemerkungen = QStringLiteral("Abbruchjob");
    // Used only to save the job. The call of einstellungenSchreiben() below replaces these
    // settings, so finding the remarks text again at the end proves that the job was loaded after
    // the abort.
    pruefung().stapel = abbruchJob;
    const QString job = ordner.datei("abbruch.job");
    ASSERT_TRUE(StapelJobSpeichern(job));
    einstellungenSchreiben([&](StapelEinstellungen &s) {
        s.chkStapelEndlosschleife = 1;
        s.chkStapelAutoErkennung = 1;
        s.chkStapelExportCsv = 1;
        s.edtStapel_BeiAbbruchDiesenJob = job;
    });
    // The socket allows automatic detection.
    ASSERT_EQ(dbase_open(QStringLiteral("ZelSockel.dbf")), 1);
    // Record numbers start at 0. Each record is read into the buffer, and only the matching socket
    // is changed and written back to the same number.
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        dbase_read(i);
        if (dbase_feldtext(0) == QLatin1String("Noval B9A")) {
            dbase_trText(7, QStringLiteral("ja"));
            dbase_write(i);
        }
    }
    dbase_close();
    // The set-up loaded the tube before the socket table was changed, so it is loaded again to
    // pick up the new entry.
    laden(QStringLiteral("EF80"));

    // First prompt: the tube is pulled and another plugged; second prompt: Esc.
    int prompts = 0;
    auto *prompt = qobject_cast<TfrmStapelEndlosschleife *>(FensterVon(QStringLiteral("TfrmStapelEndlosschleife")));
    // The same window object serves both prompts. Clearing the mark when it closes lets the timer
    // count the next opening as a new prompt.
    QObject::connect(prompt, &QDialog::finished, h, [prompt] { prompt->setProperty("gesehen", false); });
    auto *t = new QTimer(h);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, h, [&, t] {
        auto *p = qobject_cast<TfrmStapelEndlosschleife *>(QApplication::activeModalWidget());
        if (!p || !p->isVisible() || p->property("gesehen").toBool())
            return;
        // Set before anything waits. schalten() below lets events run, and without the mark
        // another tick would enter this handler for the same prompt.
        p->setProperty("gesehen", true);
        ++prompts;
        // The window's own timer is halted and its ticks are called by hand, so the number of
        // detection steps doesn't depend on the clock.
        p->tmrRoehreErkennen->stop();
        // Changes the simulated contacts and waits until the program has received the matching
        // byte: 0 for a pulled tube, 1 for a plugged one. Without the wait the next ticks would
        // still judge the old state.
        auto schalten = [this](const char *zeile) {
            TesterSimulation::Durchgang d = sim.durchgang();
            TesterSimulation::DurchgangSchalten(d, zeile);
            sim.durchgangSetzen(d);
            const int erwartet = QByteArray(zeile) == "pull" ? 0 : 1;
            TestHilfen::warteBis([erwartet] { return verbindung().durchgangsbyte == erwartet; });
        };
        if (prompts == 1) {
            schalten("pull");
            for (int i = 0; i < 5; ++i)
                p->tmrRoehreErkennenTimer();
            schalten("plug");
            // Ends early once the window has recognised the tube and closed itself, so no tick
            // goes to a closed prompt.
            for (int i = 0; i < 11 && p->isVisible(); ++i)
                p->tmrRoehreErkennenTimer();
        } else {
            // The second prompt is the last one, so the timer goes before Esc ends the loop.
            t->stop();
            t->deleteLater();
            QTest::keyClick(p, Qt::Key_Escape);
        }
    });
    t->start();
    knopf(h, "btnAll")->click();
    EXPECT_EQ(prompts, 2);
    // The header and one row for each pass. The second pass ran because of the replugged tube, and
    // Esc prevented a third.
    EXPECT_EQ(liste()->grdGemesseneRoehren->rowCount(), 3); // two passes
    EXPECT_EQ(verbindung().abbruchcode, -1);
    EXPECT_EQ(pruefung().stapel.memStapelBemerkungen, QStringLiteral("Abbruchjob"));
    EXPECT_EQ(sim.protokoll().back(), (Befehl{63, 0}));
    EXPECT_EQ(roehre().stapelLauf, 0);
}

TEST_F(Stapel, ProtokollImport)
{
    // Three stored measurements of three tubes in the import folder.
    const QString import = ordner.datei("import");
    QDir().mkpath(import);
    // The number after "#" decides what is imported. With an upper limit of 2, 0 and 2 are inside
    // and 120 is outside. As 120 begins with 1, it would also show up if the gap at number 1 were
    // filled by comparing only the start.
    const std::pair<const char *, const char *> dateien[] = {
        {"EF80", "EF80_#0_a.rmd"}, {"ECC83", "ECC83_#2_b.rmd"}, {"EL84", "EL84_#120_x.rmd"}};
    // Inside the loop the name roehre means the file's tube and hides the function that returns
    // the tube state.
    for (const auto &[roehre, name] : dateien) {
        laden(QString::fromLatin1(roehre));
        const Messdaten m = h->messdatenErfassen();
        ASSERT_TRUE(TagDateiSchreiben(import + QLatin1Char('/') + QLatin1String(name),
                                      [&m](QIODevice &d) { MessdatenSchreiben(d, m); }));
    }
    einstellungenSchreiben([](StapelEinstellungen &s) { s.chkStapelExportCsv = 1; });
    QStringList namen;
    // The field shows only the latest name, so every change is collected to check afterwards which
    // names the import went through.
    QObject::connect(h->edtRNameGesucht, &QLineEdit::textChanged, h, [&](const QString &t) { namen.append(t); });

    // A text that is no whole number: the conversion message, nothing runs.
    h->edtImportBisID->setText(QStringLiteral("zwei"));
    // Calls the handler directly. The refused text must leave the list empty, so the rows counted
    // later all come from the second attempt.
    h->btnImportierenMessprotokolleClick();
    EXPECT_TRUE(prompter.meldungen().last().contains(QStringLiteral("zwei")));
    EXPECT_EQ(zeilen(), 0);

    h->edtImportBisID->setText(QStringLiteral("2"));
    QPushButton *b = h->findChild<QPushButton *>(QStringLiteral("btnImportierenMessprotokolle"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("btnImportierenMessprotokolle"));
    b->click();
    // One row for each number from 0 to 2, although only two files match. Number 1 has no file and
    // still takes a row, with "leer" passing through the name field.
    ASSERT_EQ(zeilen(), 3);
    GridAnsicht *g = liste()->grdGemesseneRoehren;
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("0"));
    EXPECT_EQ(g->cell(1, 1), QStringLiteral("EF80"));
    EXPECT_EQ(g->cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(g->cell(1, 3), QStringLiteral("ECC83"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_NE(g->cell(1, r), QStringLiteral("EL84"));
    EXPECT_TRUE(namen.contains(QStringLiteral("leer")));
    EXPECT_EQ(h->labN->text(), QStringLiteral("2"));
    EXPECT_EQ(haupt().ladeModus, 0);
}
