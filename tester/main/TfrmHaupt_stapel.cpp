// The batch run "Sta&pelverarbeitung": one click tests a tube by the steps chosen in the
// batch job settings, each through the procedure its own button runs, then stores, prints,
// lists, matches and files the results; with the endless loop or a chained job it goes on
// with the next tube. The start, the end and the rules between the steps are the tests
// subsystem's (tester/pruefverfahren/stapellauf.h). The menu button beside it opens the settings,
// and the protocol import feeds stored measurements of the import folder through the run.
#include "tester/main/TfrmHaupt.h"
#include "tester/core/laufabbruch.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/ton.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/TfrmKennlinienauswahl.h"
#include "tester/curves/kennlinienaufnahme.h"
#include "tester/curves/messdatenablauf.h"
#include "tester/printing/TfrmValdrix_Drucken.h"
#include "tester/printing/etikettendruck.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmStapelEndlosschleife.h"
#include "tester/special/TfrmValdrixStabi.h"
#include "tester/special/TfrmWarten.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tester/special/spezialstart.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
#include "tester/pruefverfahren/bestandsanbindung.h"
#include "tester/pruefverfahren/durchgangstests.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/schnelltest.h"
#include "tester/pruefverfahren/statischemessung.h"
#include "tester/pruefverfahren/stapeljob.h"
#include "tester/pruefverfahren/stapellauf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>
#include <stdexcept>

namespace {

// The parameter is a copy because remove() edits the string in place; the caller's text stays as
// it was. Every ampersand goes, so "Sta&pelverarbeitung" becomes "Stapelverarbeitung" and a
// doubled one vanishes as well.
QString ohneKaufmannsUnd(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Reads the caption from the live button, so a report line carries the text the operator sees. A
// name that matches no button gives an empty string, and the caller then prints a line without a
// caption.
QString knopfText(const TfrmHaupt &h, const char *name)
{
    const auto *b = h.findChild<QPushButton *>(QString::fromLatin1(name));
    return b ? ohneKaufmannsUnd(b->text()) : QString();
}

// Looks the page up by object name among all descendants, so the name must belong to a page of
// this tab widget. An unknown name leaves the current page in front.
void seiteZeigen(QTabWidget *seiten, const char *name)
{
    if (QWidget *w = seiten->findChild<QWidget *>(QString::fromLatin1(name)))
        seiten->setCurrentWidget(w);
}

// The caption of a group of a window (as the language file has set it); none without the group.
std::optional<QString> gruppenTitel(QWidget *fenster, const char *name)
{
    // A null window is accepted, so the result of a window lookup can be passed straight in. An
    // empty result means no such group, which differs from a group whose title is empty.
    const auto *g = fenster ? fenster->findChild<QGroupBox *>(QString::fromLatin1(name)) : nullptr;
    return g ? std::optional<QString>(g->title()) : std::nullopt;
}

} // namespace

void TfrmHaupt::btnAllMenueClick()
{
    modalZeigen(QStringLiteral("TfrmValdrix_AlleTest"));
    SynchroExecute();
    // The setting is read after the menu call, so a choice changed there already counts for this
    // decision.
    if (pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen)
        naechsteMessungsnummer();
}

void TfrmHaupt::btnAllClick()
{
    stapelLaufen();
}

// Repeats stapelDurchgang() until it returns false. A refused start returns before the try block,
// so StapelLaufBeenden() is never called for a run that did not begin.
void TfrmHaupt::stapelLaufen()
{
    PruefUmgebung &u = pruefUmgebung();
    if (!StapelLaufBeginnen(u))
        return;
    // Lives outside the try block and therefore lasts until the end procedure has finished, on the
    // normal path and on the exception path alike.
    SchaltLauf lauf("Stapel");
    // The end runs on every way out, also when a step throws.
    try {
        while (stapelDurchgang()) {
        }
    } catch (...) {
        StapelLaufBeenden(u);
        throw;
    }
    // Stands outside the try block: if the end procedure itself throws, it is not run a second
    // time by the handler.
    StapelLaufBeenden(u);
}

// One pass for one tube, in fixed order. True asks stapelLaufen() for another pass, false ends the
// run, be it finished, aborted or refused by a step. An early return skips all later steps, and
// the closing work is then left to stapelLaufen().
bool TfrmHaupt::stapelDurchgang()
{
    PruefZustand &p = pruefung();
    // A reference, not a copy: settings changed while the pass runs are seen by the steps that
    // follow.
    const StapelEinstellungen &s = p.stapel;
    const VerbindungsZustand &v = verbindung();
    PruefUmgebung &u = pruefUmgebung();

    // 4. Heading of the pass.
    if (memMeldungen->document()->blockCount() > 1000)
        memMeldungen->clear();
    Meldung(QString());
    MeldungStilUeberschrift();
    Meldung(QStringLiteral("++++++") + knopfText(*this, "btnAll") + QStringLiteral("++++++"));
    if (!s.memStapelBemerkungen.isEmpty()) {
        Meldung(s.memStapelBemerkungen);
        WartenMs(1000);
    }
    Meldung(QString());
    // Cleared once per pass, before the first step, so that a code left by the tube before does
    // not count against this one.
    AbbruchSetzen(0);

    // 5.-7. New measurement, tube data, stored measured data.
    if (s.chkStapelNeu) {
        MeldungStilNormal();
        Meldung(knopfText(*this, "btnNeu"));
        neueMessung();
    }
    if (s.chkStapelLadenRoehrendaten)
        roehrenDatenLaden();
    if (s.chkStapelLadenMessdaten)
        MessdatenLaden(u, kennlinienUmgebung());

    // 8.-12. The tests.
    if (s.chkStapelFadentest) {
        // The tests share one pattern: run, then ask for an abort before the next step starts. The
        // short pause lies before the question, so a stop that arrives during it still counts.
        Fadentest(u);
        WartenMs(500);
        if (StapelAbgebrochen())
            return false;
    }
    if (s.chkStapelKurzschlusstest) {
        KurzschlusstestKalt(u);
        WartenMs(500);
        if (StapelAbgebrochen())
            return false;
    }
    // The place of this load matters: it comes after the two preliminary tests and before the
    // measurements. The second preset further down is loaded between the measurements and the
    // curve recording.
    if (s.chkStapel_AutostartPresetCHK) {
        AutoStartDateiLaden(s.labStapel_AutostartPreset);
        Meldung(Meldungstext(842) + QLatin1Char(' ') + s.labStapel_AutostartPreset);
    }
    if (s.chkStapelStatischeMessung) {
        StatischeMessung(u).ausfuehren();
        // Only raises the flag. When the state is not set, the value from before stays, whereas
        // the quick test below raises it unconditionally.
        if (v.allesAusserHeizungAus)
            p.stapelHeizungBehalten = 1;
        // Set before the abort question, so the flags describe the finished measurement even when
        // the run ends right here.
        p.stapelFolgemessung = 1;
        StapelAnodeZuruecksetzen();
        StapelSoundtestZuruecksetzen();
        if (StapelAbgebrochen())
            return false;
    }
    if (s.chkStapelSchnelltest) {
        Schnelltest(u).ausfuehren();
        p.stapelHeizungBehalten = 1;
        p.stapelFolgemessung = 1;
        StapelAnodeZuruecksetzen();
        if (StapelAbgebrochen())
            return false;
    }

    // 13. The worst system below the minimum percentage ends the run; the abort code stays.
    if (const std::optional<double> schlechteste = StapelProzentUnterschritten(s, *grdEmission, *grdRoehrenDaten)) {
        // A value is present only on this path; an empty result lets the pass go on. Leaving here
        // skips curves, storing and printing for the tube.
        Meldung(Meldungstext(661) + QLatin1Char(' ') + ZahlAllgemein(*schlechteste) + QLatin1Char('%'));
        seiteZeigen(PageControl1, "tabMeldungen");
        if (!s.edtSoundFileAbbruch.isEmpty())
            Ton::abspielen(s.edtSoundFileAbbruch);
        return false;
    }
    if (s.chkStapel_AutostartPresetCHK2) {
        AutoStartDateiLaden(s.labStapel_AutostartPreset2);
        Meldung(Meldungstext(842) + QLatin1Char(' ') + s.labStapel_AutostartPreset2);
    }

    // 15.-16. Curves, then everything off.
    if (s.chkStapelKennlinienAufnehmen) {
        // The recording choices go into the window's own check boxes before the recording object
        // is created. They keep these values after the batch.
        chkG1->setChecked(s.chkStapelG1aufnehmen != 0);
        chkAG2->setChecked(s.chkStapelAG2aufnehmen != 0);
        chkNurEineKennlinie->setChecked(s.chkStapelNurEineKennlinie != 0);
        KennlinienAufnahme(u, kennlinienUmgebung()).ausfuehren();
        // After the curves neither the heater is to be kept nor the next measurement treated as a
        // follow-on, which undoes what the measurements above set.
        p.stapelHeizungBehalten = 0;
        p.stapelFolgemessung = 0;
        StapelAnodeZuruecksetzen();
    }
    // Sent whether or not curves were recorded, and before the abort question, so a stop during
    // the recording still switches everything off.
    MidiSenden(Protokoll::kAllesAus, 0);
    if (StapelAbgebrochen())
        return false;

    // 17.-20. Special windows.
    if (s.chkStapelManuellerModus) {
        QCoreApplication::processEvents();
        // Both markers are raised before the launcher and taken back after it, so a later start by
        // the operator is not taken for one from the batch.
        p.vomStapelGeoeffnet = 1;
        spezialZustand().manuellAnforderung = 1;
        Meldung(Meldungstext(841));
        ManuellStarten(u);
        p.vomStapelGeoeffnet = 0;
        spezialZustand().manuellAnforderung = 0;
        if (StapelAbgebrochen())
            return false;
    }
    if (s.chkStapelKennlinieZeitverlauf) {
        QCoreApplication::processEvents();
        // The job's values must reach the window before its launcher runs. If the window is not
        // created, the hand-over is skipped and the launcher is called all the same.
        if (auto *z = qobject_cast<TfrmZeitverlauf *>(FensterVon(QStringLiteral("TfrmZeitverlauf"))))
            z->stapelVorgabenUebernehmen(s);
        p.vomStapelGeoeffnet = 1;
        // The window comes to the front and starts by itself when the job says so.
        spezialZustand().zeitverlaufAnforderung = 1;
        Meldung(Meldungstext(985));
        ZeitverlaufStarten(u);
        p.vomStapelGeoeffnet = 0;
        spezialZustand().zeitverlaufAnforderung = 0;
        if (StapelAbgebrochen())
            return false;
    }
    if (s.chkStapelStabiFenster) {
        p.stapelStabi = 1;
        StabiStarten(u);
        // The permission is read after the launcher has returned. Measuring and closing belong
        // together: without the permission or the start setting, neither is called here.
        if (p.stabiErlaubt && s.chkStapelStabiMessungStarten)
            if (auto *stabi = qobject_cast<TfrmValdrixStabi *>(FensterVon(QStringLiteral("TfrmValdrixStabi")))) {
                stabi->messen();
                stabi->close();
            }
        p.stapelStabi = 0;
    }
    if (s.chkStapelNixieFenster)
        NixieStarten(u);

    // 21. The operator's remarks on the tube.
    if (s.chkStapelBemerkungenZurRoehre) {
        seiteZeigen(PageControl1, "tabLinks");
        if (auto *m = findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen")))
            m->setFocus();
        grpStapelBemerkungenZurRoehre->show();
        TastenSperrenExecute();
        HauptZustand &hz = haupt();
        // Must be zero before the loop, or the answer given for the previous tube would end the
        // wait at once.
        hz.stapelBemerkungAntwort = 0;
        // Polls ten times a second: 0 means no answer yet, -1 cancels the run, any other value
        // continues. The program's end is turned into -1, since otherwise the loop would wait for
        // an answer that no longer comes.
        while (hz.stapelBemerkungAntwort == 0) {
            WartenMs(100);
            if (ProgrammEndet())
                hz.stapelBemerkungAntwort = -1;
        }
        TastenFreigebenExecute();
        grpStapelBemerkungenZurRoehre->hide();
        seiteZeigen(PageControl1, "tabMeldungen");
        if (hz.stapelBemerkungAntwort == -1) {
            MeldungStilFehler();
            Meldung(Meldungstext(126));
            return false;
        }
    }

    // 22. The stock table.
    TastenSperrenExecute();
    if (s.chkStapelBestandsdatenbankHinzufuegen) {
        BestandsdatenbankSchreiben(u);
        // A cancelled stock entry ends the run before evaluation, saving and printing.
        if (p.bestandAbbruch == 1)
            return false;
    }

    // 23.-26. The evaluation window.
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (s.chkStapel_VergleichDoppeltriode) {
        if (const std::optional<QString> titel =
                gruppenTitel(FensterVon(QStringLiteral("TfrmValdrix_AlleTest")), "grpStapel_VergleichDoppeltriode"))
            Meldung(*titel);
        // The evaluation window may be missing; the heading is then still reported, but nothing is
        // compared.
        if (a) {
            if (s.rbnStapel_VergleichUg1)
                a->systemeNachG1Vergleichen();
            else
                a->systemeNachAnodeVergleichen();
        }
    }
    if (s.chkStapelMatchen && a) {
        TastenSperrenExecute();
        // A reference into the evaluation window's model, so the count goes on from tube to tube
        // instead of restarting with each pass.
        int &zaehler = a->modell.easyMatchZaehler;
        const QString art = StapelMatchKennlinienArt(s, *grdRoehrenDaten, roehre().aktuellesSystem);
        if (auto *picker = qobject_cast<TfrmKennlinienauswahl *>(FensterVon(QStringLiteral("TfrmKennlinienauswahl"))))
            picker->FormActivate();
        // The counter makes the curve name distinct: a tube "ABC" at count 3 is added as "ABC(3)".
        a->ueberPickerHinzufuegen(art, 1, 1, QStringLiteral("Anodenstrom"), zaehler,
                                  roehre().nameZuLaden + QLatin1Char('(') + QString::number(zaehler) + QLatin1Char(')'));
        seiteZeigen(PageControl1, "tabMeldungen");
        Meldung(Meldungstext(585) + QString::number(zaehler));
        // The message above shows the number just used. After number 20 the increment gives 21, so
        // the count returns to 1 and the operator is told.
        if (++zaehler > 20) {
            zaehler = 1;
            Meldung(Meldungstext(982));
        }
        TastenFreigebenExecute();
    }
    if (s.chkStapelVizeRavor && a) {
        // Other recording parameters than the table's reference: the operator may start a
        // new table; otherwise the table refuses the row with its memo line.
        if (a->grdTabelleKennlinien->rowCount() > 3) {
            a->MessDatenFuerKennlinienaufnahmePruefenExecute();
            // The question is put only when the check reports a mismatch. Any answer but yes keeps
            // the table, and the row is handed over below in either case.
            if (a->easyMatchPasst == 0
                && Prompt::frage(QStringLiteral("vizeravor: ") + Meldungstext(651) + QStringLiteral(" - ") + Meldungstext(690),
                                 QString(), Prompt::Knoepfe::JaAbbrechen)
                       == Prompt::Antwort::Ja)
                a->tabelleKennlinienLeeren();
        }
        a->messdatenNachTabelle();
    }
    if (s.chkStapelAuswertefensterAnzeigen) {
        p.vomStapelGeoeffnet = 1;
        if (a) {
            // With both kinds of setting active the second call wins, and page 1 is the one left
            // in front.
            if (s.chkStapel_VergleichDoppeltriode || s.chkStapelMatchen)
                a->seiteZeigen(0);
            if (s.chkStapelVizeRavor)
                a->seiteZeigen(1);
        }
        auswertefensterZeigen();
    }

    // 27. Measured data saved without a dialog.
    MessdatenZustand &md = p.messdaten;
    // Cleared even when saving is off, so that no file name of an earlier tube remains.
    md.dateiname.clear();
    if (s.chkStapelSpeichernMessdaten) {
        // Reset first because it is read after the call. The automatic mode is on just for this
        // one call, so saving by hand keeps its dialog.
        md.speichernAbgebrochen = 0;
        md.autoSpeichern = 1;
        MessdatenSpeichern(u);
        md.autoSpeichern = 0;
        if (md.speichernAbgebrochen == 1)
            return false;
    }

    // 28.-29. Printing; an error of the printer does not end the run.
    const auto nichtVerfuegbar = [this] {
        MeldungStilNormal();
        Meldung(QStringLiteral("'TfrmValdrix_Drucken' ist in dieser Version noch nicht verfügbar"));
    };
    if (s.chkStapelDrucken) {
        TastenSperrenExecute();
        try {
            // False means the print window is not available, which is reported as a line. An
            // exception derived from std::exception is reported too, and the pass goes on.
            if (!DruckdialogStapelDrucken(s.edtStapel_LadeDruckjob))
                nichtVerfuegbar();
        } catch (const std::exception &) {
            Meldung(QStringLiteral("Error printing from batch - try again"));
        }
        // Events that piled up during printing are delivered while the buttons are still locked;
        // the second call follows the release.
        QCoreApplication::processEvents();
        TastenFreigebenExecute();
        QCoreApplication::processEvents();
    }
    if (s.chkStapelDruckenEtikett) {
        TastenSperrenExecute();
        EtikettenDruckenAusStapel(s.edtEtikettenanzahl);
        TastenFreigebenExecute();
        // Puts the working directory back to the program folder, on which relative paths of the
        // later steps depend. An empty folder name leaves it alone.
        if (!bibliothek().programmordner.isEmpty())
            QDir::setCurrent(bibliothek().programmordner);
    }

    // 30.-31. The list of measured tubes and the external programs.
    if (s.chkStapelExportCsv)
        gemesseneRoehreEintragen();
    if (s.chkStapelExe1 && !haupt().exe1Befehl.isEmpty()) {
        Meldung(Meldungstext(981) + QLatin1Char(' ') + haupt().exe1Befehl);
        programmStartenUndWarten(haupt().exe1Befehl);
    }
    if (s.chkStapelExe2 && !haupt().exe2Befehl.isEmpty()) {
        Meldung(Meldungstext(981) + QLatin1Char(' ') + haupt().exe2Befehl);
        programmStartenUndWarten(haupt().exe2Befehl);
    }

    // 32. The page of the results.
    if (s.chkStapelStatischeMessung || s.chkStapelSchnelltest)
        seiteZeigen(PageControl1, "tabEmission");
    else if (s.chkStapelKennlinienAufnehmen)
        seiteZeigen(PageControl1, "tabKennlinien");

    // 33. Endless loop: the next tube. A batch that was stopped, or whose run has been ended
    // for it (a tester report, the program's end), asks for none.
    if (s.chkStapelEndlosschleife) {
        if (StapelAbgebrochen() || LaufBeendet())
            return false;
        auto *prompt = qobject_cast<TfrmStapelEndlosschleife *>(FensterVon(QStringLiteral("TfrmStapelEndlosschleife")));
        // Without the window there is no answer to read, so the run ends after the call instead of
        // looping unasked.
        if (!prompt) {
            modalZeigen(QStringLiteral("TfrmStapelEndlosschleife"));
            return false;
        }
        // The dialog object is reused, so a 1 from the last tube must be wiped before it opens.
        // Only a fresh 1 leads to another pass.
        prompt->setProperty("tag", 0);
        prompt->exec();
        activateWindow();
        if (prompt->tag() != 1)
            return false;
        // Without a follow-on job the same settings run again; with one, control falls through to
        // the chaining below.
        if (s.edtStapel_StarteJob.isEmpty())
            return true;
    }

    // 34. A chained job.
    QCoreApplication::processEvents();
    // Also reached without the endless loop. If job A names B and B names none, A's pass is
    // followed by B's, and the run ends after it.
    if (!s.edtStapel_StarteJob.isEmpty() && !StapelAbgebrochen()) {
        StapelJobLaden(s.edtStapel_StarteJob);
        return true;
    }
    return false;
}

// ---- Protocol import ----

void TfrmHaupt::btnImportierenMessprotokolleClick()
{
    // Runs the batch once for every number from 0 up to and including the entered one: 2 gives
    // three runs, a negative number none. Surrounding blanks are accepted; an empty field or "12a"
    // is refused with a message before anything is touched.
    bool ok = false;
    const qint64 bis = edtImportBisID->text().trimmed().toLongLong(&ok);
    if (!ok) {
        Prompt::zeigen(QLatin1Char('\'') + edtImportBisID->text() + QStringLiteral("' ist kein gültiger Integerwert"));
        return;
    }
    HauptZustand &hz = haupt();
    MessdatenZustand &md = pruefung().messdaten;
    const QString ordner = Pfade::inOrdner(bibliothek().programmordner, QStringLiteral("import"));
    for (qint64 n = 0; n <= bis && !ProgrammEndet(); ++n) {
        labN->setText(QString::number(n));
        neueMessung();
        const QString datei = ImportDateiFinden(ordner, n);
        if (!datei.isEmpty()) {
            // File and load mode must be set before MessdatenLaden() is called, as they are not
            // passed to it as arguments.
            md.dialogDatei = QDir(ordner).filePath(datei);
            hz.ladeModus = 4;
            MessdatenLaden(pruefUmgebung(), kennlinienUmgebung());
            // Written after loading, so the number from the loop stands in the fields and in the
            // state, whatever the loading put there.
            edtID->setText(QString::number(n));
            if (QLineEdit *nummer = findChild<QLineEdit *>(QStringLiteral("edtMessungNummer")))
                nummer->setText(QString::number(n));
            hz.messungId = static_cast<qint32>(n);
            md.anlageEinschliessen = 1;
            QCoreApplication::processEvents();
            seiteZeigen(PageControl1, "tabEmission");
        } else {
            // A number without a file still goes through the batch, under this placeholder name
            // and with the inclusion flag off.
            edtRNameGesucht->setText(QStringLiteral("leer"));
            md.anlageEinschliessen = 0;
        }
        stapelLaufen();
    }
    // Taken back once after the loop; between the numbers the mode stays as the last file found
    // has set it.
    hz.ladeModus = 0;
}
