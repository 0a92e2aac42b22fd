/*
 * Loads and saves the settings of a batch run as job files, and edits them in a dialog whose
 * controls are tied to the settings by object name. pruefung().stapel sits in the middle: a file
 * is read into it and then shown by Global_MaskeExecute(), and Maske_GlobalExecute() must collect
 * the controls into it before it is written. The first show after a close loads the settings file,
 * and closing writes it back; m_aktiviert marks the time between. While m_laedt is set the
 * controls are being filled, and the preset boxes open no file dialog.
 */
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "common/speicherfehler.h"
#include "common/fensterregister.h"
#include "tester/core/meldungen.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/versorgungskarte.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/pruefverfahren/stapeljob.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace {

using S = StapelEinstellungen;

const QString kDatei = QStringLiteral("ValdrixAlleTest.dat");
const QString kJobFilter = QStringLiteral("Stapel Job (*.job)");
const QString kSoundFilter = QStringLiteral("Sound-Files (*.wav)");
const QString kDruckjobFilter = QStringLiteral("print job (*.pjb)");
const QString kPresetFilter = QStringLiteral("autostart profile (*.apf)");

// Called after the file dialogs, which can leave the process in the folder the user browsed to.
// With no program folder known, the current one stays as it is.
void programmordnerWieder()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

QString gemeinsamerOrdner()
{
    return bibliothek().globaleDatenOrdner;
}

// A radio button set from a value: off also when it is the checked one of its group
// (the file may hold none of them).
void radioSetzen(QRadioButton *r, bool an)
{
    // Leaving early when nothing changes also spares a pointless switch of the exclusive mode
    // below.
    if (r->isChecked() == an)
        return;
    if (an) {
        r->setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // this one step and restored right after. Without it a stored 0 would leave the old choice
    // standing.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

} // namespace

QString StapelEinstellungsDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, kDatei);
}

// Reads a job into the shared settings and returns whether that worked. It doesn't touch the value
// controls, so a caller with the window open must run Global_MaskeExecute() afterwards; the sound
// test box is the one exception handled here.
bool StapelJobLaden(const QString &pfad)
{
    MeldungsLog *log = meldungsLog();
    const GeraeteEinstellungen &g = geraet();
    StapelEinstellungen &s = pruefung().stapel;
    // The file is read into a copy, which replaces the shared settings after a successful read. A
    // read that fails halfway therefore changes nothing, and a field the reader leaves alone keeps
    // its present value.
    StapelEinstellungen neu = s;
    if (!TagDateiLesen(pfad, [&](QIODevice &d) { StapelJobLesen(d, neu, g.karteVersionHauptplatine, g.karteVersionG1); })) {
        if (log)
            log->Meldung(QStringLiteral("'") + pfad + QStringLiteral("'") + Meldungstext(4));
        // Holds the caller for two seconds before it learns of the failure. Opening the batch
        // window with a settings file that can't be read takes that much longer too.
        WartenMs(2000);
        return false;
    }
    if (log)
        log->Meldung(QStringLiteral("'") + pfad + QStringLiteral("'") + Meldungstext(70));
    s = neu;
    // The attachment choice is also kept outside these settings, so it is passed on after a load
    // here and after collecting the controls in Maske_GlobalExecute().
    if (PruefUmgebung *u = hauptUmgebung())
        u->messdatenAlsAnlageSetzen(s.chkStapelSpMessdatenAnlage != 0);
    // The card decides now; the batch window's box follows when its controls are built.
    if (auto *f = qobject_cast<TfrmValdrix_AlleTest *>(FensterObjekt(QStringLiteral("TfrmValdrix_AlleTest")))) {
        // Taken by value into the lambda, because that may run later, once the controls exist.
        // Version 10.0 itself already counts as able.
        const bool moeglich = g.karteVersionHauptplatine >= 10.0;
        NachAufbau(f, [f, moeglich] {
            if (QCheckBox *c = f->box("chkStapelSoundtestZeitverlauf")) {
                if (!moeglich)
                    c->setChecked(false);
                c->setEnabled(moeglich);
            }
        });
    }
    return true;
}

// Writes the shared settings, not the controls: with the window open, Maske_GlobalExecute() has to
// run first or the file gets the values from before the last edits. Returns false after a failed
// write, which has then been reported to the user.
bool StapelJobSpeichern(const QString &pfad)
{
    const StapelEinstellungen &s = pruefung().stapel;
    if (TagDateiSchreiben(pfad, [&s](QIODevice &d) { StapelJobSchreiben(d, s); }))
        return true;
    // The settings window is modal: its own message box says it, not only the main log.
    if (MeldungsLog *log = meldungsLog())
        log->Meldung(SpeicherFehlerText(QFileInfo(pfad).fileName()));
    Prompt::zeigen(SpeicherFehlerText(QFileInfo(pfad).fileName()));
    return false;
}

TfrmValdrix_AlleTest::TfrmValdrix_AlleTest(QWidget *parent) : QDialog(parent)
{
    // Until fensterBauen() has run there are no controls, and box() and feld() return null.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

// The object names given here are the link to the settings: StapelFelder() lists names, and both
// transfer methods look the controls up by them. A box or text control renamed on this side alone
// is skipped without a message, and its setting is no longer shown or collected.
void TfrmValdrix_AlleTest::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_AlleTest"));
    setWindowTitle(QStringLiteral("Stapelverarbeitung"));

    // Created without a parent; the scroll area takes ownership of it in setWidget() below.
    auto *flaeche = new QWidget;
    auto *spalten = new QHBoxLayout(flaeche);
    QVBoxLayout *spalte = nullptr;
    // The helpers share spalte, g, gruppe and zeile by reference, so the order of calls is the
    // layout. A column must be started before its first group, and a group before its first
    // control, since those pointers are null until then.
    auto neueSpalte = [&] {
        spalte = new QVBoxLayout;
        spalten->addLayout(spalte);
    };
    QGridLayout *g = nullptr;
    QWidget *gruppe = nullptr;
    int zeile = 0;
    // Each group's grid: column 0 only indents the boxes that belong to the one above, the
    // captions of the edits span it and wrap, so no long caption pushes the group wide.
    auto neueGruppe = [&](const QString &titel, const char *name = nullptr) {
        auto *box = new QGroupBox(titel, flaeche);
        if (name)
            box->setObjectName(QString::fromLatin1(name));
        g = new QGridLayout(box);
        g->setColumnMinimumWidth(0, 16);
        g->setColumnStretch(1, 1);
        gruppe = box;
        // Rows count from 0 again in each group; the helpers below advance zeile themselves, and
        // controls placed by hand must do the same or the next one lands in their cell.
        zeile = 0;
        spalte->addWidget(box);
    };
    auto chk = [&](const char *name, const QString &text, int spalteIn = 0) {
        auto *c = new QCheckBox(text, gruppe);
        c->setObjectName(QString::fromLatin1(name));
        // The box runs to the right edge of the three-column grid: at column 0 it spans 3 columns,
        // indented at column 1 it spans 2.
        g->addWidget(c, zeile++, spalteIn, 1, 3 - spalteIn);
        return c;
    };
    // Takes its parent from the caller because Qt makes radio buttons exclusive among the children
    // of one parent. Two choices in the same group box therefore need a container widget each, or
    // picking in one would clear the other.
    auto rbn = [&](const char *name, const QString &text, QWidget *eltern) {
        auto *r = new QRadioButton(text, eltern);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    auto edt = [&](const char *name, const QString &label, const QString &muster = QString()) {
        // The first three letters are swapped: "edtEtikettenanzahl" gives "labEtikettenanzahl".
        // The edit's name must therefore start with a three-letter prefix.
        auto *l = new QLabel(label, gruppe);
        // The caption is named after its edit, so the language files reach it.
        l->setObjectName(QStringLiteral("lab") + QString::fromLatin1(name).mid(3));
        l->setWordWrap(true);
        auto *e = new QLineEdit(gruppe);
        e->setObjectName(QString::fromLatin1(name));
        // No pattern means free text. A validator restricts what is typed, not what setText() puts
        // in, so a value loaded from a job file can still fall outside the pattern.
        if (!muster.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), e));
        g->addWidget(l, zeile, 0, 1, 2);
        g->addWidget(e, zeile++, 2);
        return e;
    };
    // A label with no text at first, in the two columns right of the indent. Several of them hold
    // a value set at run time, such as a preset path or the job's file name.
    auto lab = [&](const char *name) {
        auto *l = new QLabel(gruppe);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, zeile++, 1, 1, 2);
        return l;
    };

    // ---- Column 1: the tube, the tests and their steps, the special windows ----
    neueSpalte();
    neueGruppe(QStringLiteral("Röhre"), "grpStapelRoehre");
    chk("chkStapelNeu", QStringLiteral("neu (Messdaten löschen) + nächste  ID"));
    chk("chkStapelLadenRoehrendaten", QStringLiteral("laden Röhrendaten + nächste ID"));
    edt("edtStapel_NextTubeData", QStringLiteral("leeres Feld = Auswahlmenü, oder Doppelklick für bestimmte Daten:"));
    chk("chkStapelSoftstartstatusBeibehalten", QStringLiteral("Softstartstatus beibehalten"));
    chk("chkStapelLadenMessdaten", QStringLiteral("laden Messdaten"));
    auto *bem = new QLabel(QStringLiteral("Bemerkung:"), gruppe);
    bem->setObjectName(QStringLiteral("labStapelBemerkungen"));
    auto *memo = new QPlainTextEdit(gruppe);
    memo->setObjectName(QStringLiteral("memStapelBemerkungen"));
    memo->setMaximumHeight(50);
    g->addWidget(bem, zeile++, 0, 1, 3);
    g->addWidget(memo, zeile++, 0, 1, 3);

    neueGruppe(QStringLiteral("Tests"), "grpStapelTests");
    chk("chkStapelFadentest", QStringLiteral("Fadentest"));
    chk("chkStapelKurzschlusstest", QStringLiteral("Kurzschlusstest"));
    chk("chkStapel_AutostartPresetCHK", QStringLiteral("Autostart: Preset laden (*.apf):"));
    // The label is where presetKlick() keeps the chosen path, so its text is data and not just
    // decoration.
    labStapel_AutostartPreset = lab("labStapel_AutostartPreset");
    chk("chkStapelStatischeMessung", QStringLiteral("statische Messungen"));
    chk("chkStapel_Stat_DAnode", QStringLiteral("Durchgriff Anode"), 1);
    chk("chkStapel_Stat_DG2", QStringLiteral("Durchgriff Schirmgitter"), 1);
    chk("chkStapel_Stat_Ri", QStringLiteral("Innenwiderstand"), 1);
    chk("chkStapel_Stat_Ig", QStringLiteral("Vakuum/Gitterstrom"), 1);
    chk("chkStapel_Stat_K", QStringLiteral("Kathodenschluss"), 1);
    chk("chkStapel_Stat_ReverseD", QStringLiteral("Reversetest Dioden"), 1);
    chk("chkStapel_Stat_Soundtest", QStringLiteral("Soundtest während aufheizen"), 1);
    // At most two digits, so 0 to 99 seconds can be typed; an empty field passes as well.
    edt("edtStapel_Stat_SoundtestDelay", QStringLiteral("anschliessende Verzögerung [s]:"), QStringLiteral("\\d{0,2}"));
    chk("chkStapel_StatischSoundtestBemerkung", QStringLiteral("Bemerkungen zu Soundtest hinzufügen"), 1);
    chk("chkStapelStatischUg1Suchen", QStringLiteral("Ug1 suchen für IaKonst"), 1);
    chk("chkStapelStatischSAusNeuemArbeitspunkt", QStringLiteral("Steilheit bei neuem Ug1 rechnen"), 1);
    chk("chkStapelSchnelltest", QStringLiteral("Schnelltest"));
    chk("chkStapelUg1Suchen", QStringLiteral("Ug1 suchen für IaKonst"), 1);
    chk("chkStapelSAusNeuemArbeitspunkt", QStringLiteral("Steilheit bei neuem Ug1 rechnen"), 1);
    chk("chkStapelAbbrechenWennNichtProzentErreicht", QStringLiteral("abbrechen, wenn nicht mindestens"));
    edt("edtStapelAbbrechenProzent", QStringLiteral("%"), QStringLiteral("\\d{0,3}"));
    edt("edtSoundFileAbbruch", QStringLiteral("Sound [wav]:"));
    chk("chkStapelBemerkungenZurRoehre", QStringLiteral("Stapelverarbeitung unterbrechen und Bemerkungen bearbeiten"));

    // The special windows.
    neueGruppe(QStringLiteral("Spezialtests"), "grpStapelSpezialtests");
    chk("chkStapelStabiFenster", QStringLiteral("Stabi/Glimmlampe"));
    chk("chkStapelStabiMessungStarten", QStringLiteral("Messung starten"), 1);
    chk("chkStapelNixieFenster", QStringLiteral("Nixie"));
    chk("chkStapelManuellerModus", QStringLiteral("manueller Modus"));
    chk("chkStapelManuellerModusSofortStarten", QStringLiteral("sofort starten"), 1);
    chk("chkStapelManuellerModusSoftstart", QStringLiteral("Softstart"), 1);
    chk("chkStapelManuellerModusSucheG1", QStringLiteral("Ug1 suchen für"), 1);
    // Takes up to four digits and, after a point or a comma, up to three more: "12,5" and "0.125"
    // both pass, "-1" does not. Whoever reads the value has to cope with both separators and with
    // an empty field.
    edt("edtStapelIaKonst", QStringLiteral("IaKonst= [mA]"), QStringLiteral("\\d{0,4}([.,]\\d{0,3})?"));
    edt("edtStapel_SoundFileManuellerModus", QStringLiteral("Sound  [wav]:"));
    edt("edtStapelMeldungText", QStringLiteral("Meldung (Text):"));
    chk("chkFensterManuellInVordergrund", QStringLiteral("Fenster in Vordergrund holen"), 1);
    chk("chkStapelManuellMagAugeSofortBeenden", QStringLiteral("Nach Test Mag.Augen sofort beenden"), 1);

    spalte->addStretch(1);

    // ---- Column 2: curves, evaluation, saving and printing, time course, endless loop, jobs ----
    neueSpalte();
    neueGruppe(QStringLiteral("Kennlinien"), "grpStapelKennlinien");
    chk("chkStapel_AutostartPresetCHK2", QStringLiteral("Autostart: Preset laden (*.apf):"));
    labStapel_AutostartPreset2 = lab("labStapel_AutostartPreset2");
    chk("chkStapelKennlinienAufnehmen", QStringLiteral("Kennlinien aufnehmen"));
    chk("chkStapelG1aufnehmen", QStringLiteral("Ug1-Kennlinien"), 1);
    chk("chkStapelAG2aufnehmen", QStringLiteral("Ua/Ug2-Kennlinien"), 1);
    chk("chkStapelNurEineKennlinie", QStringLiteral("1"), 1);
    chk("chkStapelMatchen", QStringLiteral("matchen - erste Kennlinie ins Auswertefenster (Grafik) übernehmen"));
    auto *matchArt = new QWidget(gruppe);
    auto *ml = new QHBoxLayout(matchArt);
    ml->setContentsMargins(0, 0, 0, 0);
    // A radio button in spite of its name, so box() does not find it. It is reached through this
    // member or by a search for radio buttons.
    chkStapelMatchKennlinie = rbn("chkStapelMatchKennlinie", QStringLiteral("Ug1-Kennlinien"), matchArt);
    chkAusg = rbn("chkAusg", QStringLiteral("Ua/Ug2-Kennlinien"), matchArt);
    chkAusg->setChecked(true);
    ml->addWidget(chkStapelMatchKennlinie);
    ml->addWidget(chkAusg);
    g->addWidget(matchArt, zeile++, 1, 1, 2);
    chk("chkStapelVizeRavor", QStringLiteral("matchen - in Auswertefester easy-match-Tabelle  übernehmen"));
    auto *easy = new QWidget(gruppe);
    auto *el = new QHBoxLayout(easy);
    el->setContentsMargins(0, 0, 0, 0);
    rbnMatchKennlinien = rbn("rbnMatchKennlinien", QStringLiteral("Ug1-Kennlinien"), easy);
    rbnUg2UaKennlinie = rbn("rbnUg2UaKennlinie", QStringLiteral("Ua/Ug2-Kennlinien"), easy);
    // Agrees with what easyMatchG1Kurven() answers while there is no main environment;
    // FormActivate() sets the pair again from the real state.
    rbnMatchKennlinien->setChecked(true);
    el->addWidget(rbnMatchKennlinien);
    el->addWidget(rbnUg2UaKennlinie);
    g->addWidget(easy, zeile++, 1, 1, 2);
    chk("chkStapelAuswertefensterAnzeigen", QStringLiteral("Auswertefenster anzeigen"));
    chk("chkFensterAuswertenInVordergrund", QStringLiteral("Fenster in Vordergrund holen"), 1);

    neueGruppe(QStringLiteral("System 1 und 2 vergleichen (z.B. Doppeltriode)"), "grpStapel_VergleichDoppeltriode");
    chk("chkStapel_VergleichDoppeltriode", QStringLiteral("erste Kennlinie ins Auswertefenster (Grafik) übernehmen"));
    auto *vergleich = new QWidget(gruppe);
    auto *vl = new QHBoxLayout(vergleich);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(rbn("rbnStapel_VergleichUg1", QStringLiteral("Ug1-Kennlinien"), vergleich));
    vl->addWidget(rbn("rbnStapel_VergleichUaUg2", QStringLiteral("Ua/Ug2-Kennlinien"), vergleich));
    g->addWidget(vergleich, zeile++, 1, 1, 2);

    neueGruppe(QStringLiteral("Messdaten"), "grpStapelMessdaten");
    chk("chkStapelSpeichernMessdaten", QStringLiteral("speichern Messdaten in Verzeichnis Messdaten"));
    chk("chkStapelFensterSpeichernBestaetigen", QStringLiteral("Dialog \"speichern\" zeigen"), 1);
    chk("chkStapelExportCsv", QStringLiteral("Daten->Liste"));
    chk("chkStapelDrucken", QStringLiteral("drucken Protokoll"));
    edt("edtStapel_LadeDruckjob", QStringLiteral("lade Druckjob ( .pjb) - doubleclick:"));
    chk("chkStapelDruckenEtikett", QStringLiteral("drucken Etikett"));
    edt("edtEtikettenanzahl", QStringLiteral("Etikettenanzahl:"), QStringLiteral("\\d{0,4}"));
    chk("chkStapelExe1", QString());
    chk("chkStapelExe2", QString());

    neueGruppe(QStringLiteral("Bestandsdatenbank"), "grpStapelBestandsdatenbank");
    chk("chkStapelBestandsdatenbankHinzufuegen", QStringLiteral("zur Bestandsdatenbank hinzufügen"));
    labInfoID = lab("labInfoID");
    chk("chkStapelSpMessdatenAnlage", QStringLiteral("speichern Messdaten als Anlage zum Datensatz in Bestandsdatenbank"), 1);
    chk("chkStapelFoto", QStringLiteral("Foto mit Webcam als Anlage zu Bestandsdatenbank"), 1);
    chk("chkStapelCopyFoto", QStringLiteral("Foto in Ordner 'tubepictures' kopieren falls noch nicht vorhanden"), 1);
    chk("chkStapelMaskeBVAnzeigen", QStringLiteral("Maske anzeigen"), 1);
    chk("chkStapelDatensatzMarkieren", QStringLiteral("Datensatz markieren"), 1);



    neueGruppe(QStringLiteral("Kennlinie im Zeitverlauf"), "grpStapelKennlinieZeitverlauf");
    chk("chkStapelKennlinieZeitverlauf", QStringLiteral("Kennlinie im Zeitverlauf"));
    chk("chkStapelKennlinieZeitverlaufSofortStarten", QStringLiteral("sofort starten"), 1);
    chk("chkStapelKennlinieZeitverlaufSoftstart", QStringLiteral("Softstart"), 1);
    chk("chkStapelKennlinieZeitverlaufZurueckschreiben", QStringLiteral("typ.Wert zurückschreiben"), 1);
    auto *systeme = new QWidget(gruppe);
    auto *sl = new QHBoxLayout(systeme);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(rbn("rbnStapelKennlinieZeitverlaufSystemA", QStringLiteral("System 1"), systeme));
    sl->addWidget(rbn("rbnStapelKennlinieZeitverlaufSystemB", QStringLiteral("System 2"), systeme));
    sl->addWidget(rbn("rbnStapelKennlinieZeitverlaufSystemC", QStringLiteral("System 3"), systeme));
    g->addWidget(systeme, zeile++, 1, 1, 2);
    auto *modus = new QGroupBox(QStringLiteral("Modus"), gruppe);
    modus->setObjectName(QStringLiteral("grpStapelKennlinieZeitverlaufModus"));
    modus->setProperty("vclKlasse", QStringLiteral("TRadioGroup"));
    auto *mol = new QHBoxLayout(modus);
    // The buttons carry no names, because an integer setting bound to this group stores the
    // position of the checked one: normal is 0, RUg is 1, alternierend is 2. Reordering the list
    // would change the meaning of numbers already saved in job files.
    for (const QString &t : {QStringLiteral("normal"), QStringLiteral("RUg"), QStringLiteral("alternierend")})
        mol->addWidget(new QRadioButton(t, modus));
    g->addWidget(modus, zeile++, 1, 1, 2);
    // The caption is the value itself: the click handler works out the next one from the text
    // shown, and a text setting bound to a button is read from its caption.
    btnStapelKennlinieZeitverlaufRUg = new QPushButton(QStringLiteral("1200 KOhm"), gruppe);
    btnStapelKennlinieZeitverlaufRUg->setObjectName(QStringLiteral("btnStapelKennlinieZeitverlaufRUg"));
    // Buttons in a QDialog are auto-default, so Enter in an edit field could press this one and
    // change the resistance unnoticed.
    btnStapelKennlinieZeitverlaufRUg->setAutoDefault(false);
    g->addWidget(btnStapelKennlinieZeitverlaufRUg, zeile++, 1);
    edt("edtStapelKennlinieZeitverlaufIntervall", QStringLiteral("Messung alle [s]: "), QStringLiteral("\\d{0,5}"));
    edt("edtStapelKennlinieZeitverlaufAnzahlMessungen", QStringLiteral("Anzahl Messwerte:"), QStringLiteral("\\d{0,6}"));
    chk("chkStapelSoundtestZeitverlauf", QStringLiteral("mit Soundtest"), 1);

    neueGruppe(QStringLiteral("Endlosschleife"), "grpStapelEndlosschleife");
    chk("chkStapelEndlosschleife", QStringLiteral("Endlosschleife "));
    chk("chkStapelBeep", QStringLiteral("Piepton"), 1);
    chk("chkStapelAutoErkennung", QStringLiteral("Autoerkennung"), 1);
    chk("chkFensterEndlosschleifeInVordergrund", QStringLiteral("Fenster in Vordergrund holen"), 1);
    edt("edtStapel_SoundFile", QStringLiteral("Sound fertig [wav]:"));
    edt("edtStapel_SoundFile2", QStringLiteral("Sound weiter [wav]:"));

    neueGruppe(QStringLiteral("Stapeljobs"), "grpStapelJobs");
    edt("edtStapel_StarteJob", QStringLiteral("starte Stapeljob:"));
    edt("edtStapel_BeiAbbruchDiesenJob", QStringLiteral("bei Abbruch diesen Job laden:"));
    btnJobSpeichern = new QPushButton(QStringLiteral("speichere Job"), gruppe);
    btnJobSpeichern->setObjectName(QStringLiteral("btnJobSpeichern"));
    btnJobLaden = new QPushButton(QStringLiteral("lade Job"), gruppe);
    btnJobLaden->setObjectName(QStringLiteral("btnJobLaden"));
    auto *jobKnoepfe = new QHBoxLayout;
    jobKnoepfe->addWidget(btnJobSpeichern);
    jobKnoepfe->addWidget(btnJobLaden);
    jobKnoepfe->addStretch();
    g->addLayout(jobKnoepfe, zeile++, 0, 1, 3);
    labFileName = lab("labFileName");
    spalte->addStretch(1);

    // The columns are taller than many screens, so they scroll, while the buttons of the bottom
    // row stay outside the scroll area and remain in reach.
    auto *rollen = new QScrollArea(this);
    rollen->setWidgetResizable(true);
    rollen->setWidget(flaeche);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(rollen, 1);
    auto *knoepfe = new QHBoxLayout;
    btnGemesseneRoehren = new QPushButton(QStringLiteral("Liste der gemessenen Röhren ansehen"), this);
    btnGemesseneRoehren->setObjectName(QStringLiteral("btnGemesseneRoehren"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    knoepfe->addWidget(btnGemesseneRoehren);
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    haupt->addLayout(knoepfe);
    // Enter in a field must not open a file dialog or the tube list; with these switched off it
    // goes to OK.
    for (QPushButton *b : {btnJobSpeichern, btnJobLaden, btnGemesseneRoehren})
        b->setAutoDefault(false);

    // The Ug1-search boxes need a G1 card that sets small steps; they show from version 9.
    for (const char *n : {"chkStapelUg1Suchen", "chkStapelStatischUg1Suchen", "chkStapelSAusNeuemArbeitspunkt",
                          "chkStapelStatischSAusNeuemArbeitspunkt"})
        box(n)->hide();

    // Handlers. Changing a box from code runs them as a click would, so the boxes stay
    // consistent whichever way they change.
    auto bei = [this](const char *name, void (TfrmValdrix_AlleTest::*h)()) {
        // toggled is emitted when the state really changes, not on a repeated setChecked() with
        // the same value. That is what ends the chains between boxes that set each other.
        connect(box(name), &QCheckBox::toggled, this, h);
    };
    bei("chkStapelStatischeMessung", &TfrmValdrix_AlleTest::chkStapelStatischeMessungClick);
    bei("chkStapelSchnelltest", &TfrmValdrix_AlleTest::chkStapelSchnelltestClick);
    bei("chkStapel_Stat_DAnode", &TfrmValdrix_AlleTest::chkStapel_Stat_DAnodeClick);
    bei("chkStapel_Stat_Soundtest", &TfrmValdrix_AlleTest::chkStapel_Stat_DAnodeClick);
    bei("chkStapel_Stat_Ri", &TfrmValdrix_AlleTest::chkStapel_Stat_RiClick);
    bei("chkStapel_StatischSoundtestBemerkung", &TfrmValdrix_AlleTest::chkStapel_Stat_RiClick);
    bei("chkStapelBestandsdatenbankHinzufuegen", &TfrmValdrix_AlleTest::chkStapelBestandsdatenbankHinzufuegenClick);
    bei("chkStapelSpMessdatenAnlage", &TfrmValdrix_AlleTest::chkStapelSpMessdatenAnlageClick);
    bei("chkStapelFoto", &TfrmValdrix_AlleTest::chkStapelFotoClick);
    bei("chkStapelCopyFoto", &TfrmValdrix_AlleTest::chkStapelCopyFotoClick);
    bei("chkStapelG1aufnehmen", &TfrmValdrix_AlleTest::chkStapelG1aufnehmenClick);
    bei("chkStapelAG2aufnehmen", &TfrmValdrix_AlleTest::chkStapelAG2aufnehmenClick);
    bei("chkStapel_AutostartPresetCHK", &TfrmValdrix_AlleTest::chkStapel_AutostartPresetCHKClick);
    bei("chkStapel_AutostartPresetCHK2", &TfrmValdrix_AlleTest::chkStapel_AutostartPresetCHK2Click);
    // These two use clicked, which setChecked() does not emit. Setting the pair from code, at
    // activation or after a refused question, therefore does not ask the user again.
    connect(rbnMatchKennlinien, &QRadioButton::clicked, this, &TfrmValdrix_AlleTest::rbnEasyMatchClick);
    connect(rbnUg2UaKennlinie, &QRadioButton::clicked, this, &TfrmValdrix_AlleTest::rbnEasyMatchClick);
    connect(btnStapelKennlinieZeitverlaufRUg, &QPushButton::clicked, this,
            &TfrmValdrix_AlleTest::btnStapelKennlinieZeitverlaufRUgClick);
    connect(feld("edtEtikettenanzahl"), &QLineEdit::editingFinished, this, &TfrmValdrix_AlleTest::edtEtikettenanzahlExit);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrix_AlleTest::btnOKClick);
    connect(btnJobSpeichern, &QPushButton::clicked, this, &TfrmValdrix_AlleTest::btnJobSpeichernClick);
    connect(btnJobLaden, &QPushButton::clicked, this, &TfrmValdrix_AlleTest::btnJobLadenClick);
    connect(btnGemesseneRoehren, &QPushButton::clicked, this, &TfrmValdrix_AlleTest::btnGemesseneRoehrenClick);
    // These fields react to a double click through eventFilter(). A name added here also needs a
    // look at feldDoppelklick(), where a field without a branch of its own gets the choice of a
    // sound file.
    for (const char *n : {"edtStapel_SoundFile", "edtStapel_SoundFile2", "edtStapel_SoundFileManuellerModus",
                          "edtSoundFileAbbruch", "edtStapelMeldungText", "edtStapel_StarteJob",
                          "edtStapel_BeiAbbruchDiesenJob", "edtStapel_LadeDruckjob", "edtStapel_NextTubeData"})
        feld(n)->installEventFilter(this);

    resize(1000, 700);
    FensterKonvention(this, QStringLiteral("Valdrix_AlleTest"), Beschriftung::MitTrenner);
}

// Searches at any depth and returns null for an unknown name or a control of another type. Most
// callers use the result unchecked, so the name must be that of a check box made in
// fensterBauen().
QCheckBox *TfrmValdrix_AlleTest::box(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

QLineEdit *TfrmValdrix_AlleTest::feld(const char *name) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// ---- Values and controls --------------------------------------------------------------------

void TfrmValdrix_AlleTest::Maske_GlobalExecute()
{
    // Controls to settings. Each table entry holds a name and a pointer to a member of the
    // settings, and the type of that member decides which kind of control is looked for.
    StapelEinstellungen &s = pruefung().stapel;
    for (const StapelFeld &f : StapelFelder()) {
        const QString name = QString::fromLatin1(f.name);
        // QAbstractButton covers check boxes and radio buttons alike; both end up as 1 or 0. With
        // no such control the setting keeps its value.
        if (auto *m = std::get_if<unsigned char S::*>(&f.wert)) {
            if (auto *b = findChild<QAbstractButton *>(name))
                s.*(*m) = b->isChecked() ? 1 : 0;
        } else if (auto *m = std::get_if<QString S::*>(&f.wert)) {
            if (auto *e = findChild<QLineEdit *>(name))
                s.*(*m) = e->text();
            else if (auto *p = findChild<QPlainTextEdit *>(name))
                s.*(*m) = p->toPlainText();
            else if (auto *l = findChild<QLabel *>(name))
                s.*(*m) = l->text();
            else if (auto *k = findChild<QPushButton *>(name))
                s.*(*m) = k->text();
        } else if (auto *m = std::get_if<qint32 S::*>(&f.wert)) {
            // An integer setting stands for a group of radio buttons, and its name must be that of
            // an existing group box, as the result is used directly. findChildren() yields the
            // buttons in the order they were created.
            const QList<QRadioButton *> knoepfe = findChild<QGroupBox *>(name)->findChildren<QRadioButton *>();
            // -1 remains when no button is checked. Global_MaskeExecute() turns it back into a
            // group with none checked, since no index equals it.
            s.*(*m) = -1;
            for (int i = 0; i < knoepfe.size(); ++i)
                if (knoepfe[i]->isChecked())
                    s.*(*m) = i;
        }
    }
    if (PruefUmgebung *u = hauptUmgebung())
        u->messdatenAlsAnlageSetzen(s.chkStapelSpMessdatenAnlage != 0);
}

// Settings to controls, the mirror of Maske_GlobalExecute(). Each changed box fires its handler
// while the loop runs, so callers set m_laedt around the call; otherwise a ticked preset box would
// open a file dialog, and a cleared one would wipe its label.
void TfrmValdrix_AlleTest::Global_MaskeExecute()
{
    const StapelEinstellungen &s = pruefung().stapel;
    for (const StapelFeld &f : StapelFelder()) {
        const QString name = QString::fromLatin1(f.name);
        if (auto *m = std::get_if<unsigned char S::*>(&f.wert)) {
            // Radio buttons are tried first, because they need radioSetzen(): setChecked(false)
            // alone would not turn off the checked one of a group.
            if (auto *r = findChild<QRadioButton *>(name))
                radioSetzen(r, s.*(*m) != 0);
            else if (auto *c = findChild<QCheckBox *>(name))
                c->setChecked(s.*(*m) != 0);
        } else if (auto *m = std::get_if<QString S::*>(&f.wert)) {
            if (auto *e = findChild<QLineEdit *>(name))
                e->setText(s.*(*m));
            else if (auto *p = findChild<QPlainTextEdit *>(name))
                p->setPlainText(s.*(*m));
            else if (auto *l = findChild<QLabel *>(name))
                l->setText(s.*(*m));
            else if (auto *k = findChild<QPushButton *>(name))
                k->setText(s.*(*m));
        } else if (auto *m = std::get_if<qint32 S::*>(&f.wert)) {
            const QList<QRadioButton *> knoepfe = findChild<QGroupBox *>(name)->findChildren<QRadioButton *>();
            for (int i = 0; i < knoepfe.size(); ++i)
                radioSetzen(knoepfe[i], i == s.*(*m));
        }
    }
    // The second button of this pair is derived from the first. With a stored 0 the loop can leave
    // both off, and this line then turns chkAusg on; with 1 it turns it off.
    radioSetzen(chkAusg, s.chkStapelMatchKennlinie == 0);
    // Needed even if no box changed, as the handlers that refresh this line run on a change alone.
    InfoIDExecute();
}

// Puts the wording for the next ID in line with the inventory box, here and in the main
// environment if there is one. It reads the box, not the setting, so the text follows a click
// before anything is collected.
void TfrmValdrix_AlleTest::InfoIDExecute()
{
    const bool synchron = box("chkStapelBestandsdatenbankHinzufuegen")->isChecked();
    labInfoID->setText(Meldungstext(synchron ? 668 : 669));
    if (PruefUmgebung *u = hauptUmgebung())
        u->naechsteIdBeschriften(synchron);
}

// ---- Showing and closing ------------------------------------------------------------------

namespace {

// The evaluation window's easy-match kind (G1 curves as it starts while there is none).
bool easyMatchG1Kurven()
{
    PruefUmgebung *u = hauptUmgebung();
    return u ? u->easyMatchG1Kurven() : true;
}

} // namespace

// Qt can send more than one show event while the window is in use; FormActivate() does its work on
// the first one after a close and ignores the rest.
void TfrmValdrix_AlleTest::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmValdrix_AlleTest::FormActivate()
{
    // Loading again while the window is in use would overwrite edits not yet collected.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    m_laedt = true;
    // The result doesn't matter here: after a failed read the shared settings are unchanged, and
    // the controls show those.
    StapelJobLaden(StapelEinstellungsDatei());
    Global_MaskeExecute();
    m_laedt = false;
    // The easy-match kind is the evaluation window's; the file does not hold it.
    const bool g1 = easyMatchG1Kurven();
    // Both calls are needed. If g1 is false, the first cannot uncheck the active button of an
    // exclusive pair, and it is the second that switches over; if g1 is true, the first does it
    // and the second changes nothing.
    rbnMatchKennlinien->setChecked(g1);
    rbnUg2UaKennlinie->setChecked(!g1);
    const GeraeteEinstellungen &g = geraet();
    QCheckBox *sound = box("chkStapelSoundtestZeitverlauf");
    // Has to follow Global_MaskeExecute(), which may just have ticked the box from the loaded
    // settings. Disabling alone would not do, because Maske_GlobalExecute() reads disabled boxes
    // too.
    if (g.karteVersionHauptplatine < 10.0)
        sound->setChecked(false);
    sound->setEnabled(g.karteVersionHauptplatine >= 10.0);
    btnStapelKennlinieZeitverlaufRUg->setEnabled(g.karteVersionG1 >= 11.0);
    for (const char *n : {"chkStapelUg1Suchen", "chkStapelStatischUg1Suchen"})
        box(n)->setToolTip(Meldungstext(726));
    // fensterBauen() hides these four, and nothing here hides them again. Hidden or not, they take
    // part in loading and saving.
    if (Versorgungskarte::IstZwoelfBit(g.karteVersionG1))
        for (const char *n : {"chkStapelUg1Suchen", "chkStapelStatischUg1Suchen", "chkStapelSAusNeuemArbeitspunkt",
                              "chkStapelStatischSAusNeuemArbeitspunkt"})
            box(n)->show();
}

// QDialog sends accept(), reject() and closing by the title bar through done(), so Esc stores the
// settings just as OK does. No way of closing discards the edits.
void TfrmValdrix_AlleTest::done(int ergebnis)
{
    FormClose();
    QDialog::done(ergebnis);
}

void TfrmValdrix_AlleTest::FormClose()
{
    // Without a preceding activation the controls were never filled, and collecting them would
    // overwrite the settings file with their initial states.
    if (!m_aktiviert)
        return;
    // Collect first, then write, since StapelJobSpeichern() knows nothing of the controls. A
    // failed write is reported but does not keep the window open.
    Maske_GlobalExecute();
    StapelJobSpeichern(StapelEinstellungsDatei());
    m_aktiviert = false;
}

void TfrmValdrix_AlleTest::btnOKClick()
{
    accept();
}

// ---- Jobs --------------------------------------------------------------------------------

QString TfrmValdrix_AlleTest::jobDialogOrdner() const
{
    // The first dialog starts in the shared folder with the pattern "*.job"; later ones start at
    // the job last saved or chosen.
    return m_letzterJob.isEmpty() ? Pfade::inOrdner(gemeinsamerOrdner(), QStringLiteral("*.job")) : m_letzterJob;
}

void TfrmValdrix_AlleTest::btnJobSpeichernClick()
{
    // Done before the dialog opens, so the shared settings take over the controls even if the user
    // then cancels.
    Maske_GlobalExecute();
    QString pfad = Prompt::aktuell().dateiSpeichern(QStringLiteral("speichere Job"), jobDialogOrdner(), kJobFilter);
    if (!pfad.isEmpty()) {
        // "Serie" becomes "Serie.job", while a name that already has an extension, such as
        // "Serie.txt", is kept.
        if (QFileInfo(pfad).suffix().isEmpty())
            pfad += QStringLiteral(".job");
        // The name shown and remembered is that of a file that was written.
        if (StapelJobSpeichern(pfad)) {
            labFileName->setText(QFileInfo(pfad).fileName());
            m_letzterJob = pfad;
        }
    }
    programmordnerWieder();
}

void TfrmValdrix_AlleTest::btnJobLadenClick()
{
    // Stays set until the controls are filled, so that ticking a preset box from the job does not
    // ask for another file.
    m_laedt = true;
    const QString pfad = Prompt::aktuell().dateiOeffnen(QStringLiteral("lade Job"), jobDialogOrdner(), kJobFilter);
    if (!pfad.isEmpty()) {
        labFileName->setText(QFileInfo(pfad).fileName());
        StapelJobLaden(pfad);
        m_letzterJob = pfad;
    }
    // Runs after a cancelled dialog or a failed load as well; the controls then show the shared
    // settings as they were.
    Global_MaskeExecute();
    m_laedt = false;
    programmordnerWieder();
}

void TfrmValdrix_AlleTest::btnGemesseneRoehrenClick()
{
    PruefUmgebung *u = hauptUmgebung();
    if (!u)
        return;
    u->gemesseneRoehrenZeigen();
    // The list belongs to this modal window while it is open, so it takes the clicks.
    if (QWidget *liste = FensterVon(QStringLiteral("TfrmGemesseneRoehren")); liste && liste->isVisible()) {
        // winId() forces the native window into being; until then windowHandle() may be null and
        // there would be nothing to attach. The list has to be visible already, which is why it is
        // opened first.
        liste->winId();
        if (liste->windowHandle() && windowHandle())
            liste->windowHandle()->setTransientParent(windowHandle());
    }
}

// ---- Fields -------------------------------------------------------------------------------

bool TfrmValdrix_AlleTest::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto *f = qobject_cast<QLineEdit *>(o)) {
            feldDoppelklick(f);
            // Reporting the event as handled keeps the edit from also selecting the word under the
            // mouse.
            return true;
        }
    return QDialog::eventFilter(o, e);
}

// Picks the file or tube that belongs to the field. The starting values, sound filter, no folder
// and the field itself as target, serve the sound fields; the branches change what differs.
void TfrmValdrix_AlleTest::feldDoppelklick(QLineEdit *f)
{
    const QString name = f->objectName();
    if (name == QLatin1String("edtStapel_NextTubeData")) {
        // The quick search of the tube table, from the loaded tube on.
        programmordnerWieder();
        RoehrenDaten &d = roehre();
        d.kurzsucheParameter[0] = QStringLiteral("NAME");
        // With no tube loaded the search starts at EF80.
        d.kurzsucheParameter[1] = d.nameZuLaden.isEmpty() ? QStringLiteral("EF80") : d.nameZuLaden;
        d.kurzsucheParameter[2] = QStringLiteral("SIEHEVERGL");
        // Cleared so that leaving the search without a choice is not mistaken for the result of an
        // earlier one; an empty result leaves the field alone.
        d.kurzsucheErgebnis.clear();
        dbase_open(QStringLiteral("Valdrix.dbf"));
        KurzabfrageZeigen();
        dbase_close();
        if (!d.kurzsucheErgebnis.isEmpty())
            f->setText(d.kurzsucheErgebnis);
        return;
    }
    QString filter = kSoundFilter;
    QString ordner;
    QLineEdit *ziel = f;
    if (name == QLatin1String("edtStapel_StarteJob") || name == QLatin1String("edtStapel_BeiAbbruchDiesenJob")) {
        filter = kJobFilter;
        ordner = gemeinsamerOrdner();
    } else if (name == QLatin1String("edtStapel_LadeDruckjob")) {
        filter = kDruckjobFilter;
        ordner = gemeinsamerOrdner();
    } else if (name == QLatin1String("edtStapelMeldungText")) {
        // The message field's double click chooses the sound of manual mode.
        ziel = feld("edtStapel_SoundFileManuellerModus");
    }
    const QString pfad = Prompt::aktuell().dateiOeffnen(QString(), ordner, filter);
    // A cancelled dialog returns an empty path, and the field keeps its text.
    if (!pfad.isEmpty()) {
        ziel->setText(pfad);
        PruefUmgebung *u = hauptUmgebung();
        // The print job is also announced to the main environment, by file name without the
        // folder; the field keeps the full path.
        if (u && name == QLatin1String("edtStapel_LadeDruckjob"))
            u->druckjobAnzeigen(QFileInfo(pfad).fileName());
    }
    programmordnerWieder();
}

// Runs when the edit is left or Enter is pressed. A count that reads as zero, such as "0" or
// "000", becomes "1", while "12" stays.
void TfrmValdrix_AlleTest::edtEtikettenanzahlExit()
{
    QLineEdit *f = feld("edtEtikettenanzahl");
    if (TextNachDouble(f->text()) == 0.0)
        f->setText(QStringLiteral("1"));
}

// Passes the present caption in and shows the one returned, so the button needs no separate state.
// The version of the G1 card takes part in the choice.
void TfrmValdrix_AlleTest::btnStapelKennlinieZeitverlaufRUgClick()
{
    btnStapelKennlinieZeitverlaufRUg->setText(
        StapelRUgUmschalten(btnStapelKennlinieZeitverlaufRUg->text(), geraet().karteVersionG1));
}

// Shared by both preset boxes. Ticking asks for a profile and puts its path in the label, clearing
// the box empties the label. After a cancelled dialog the box stays ticked and the label as it
// was.
void TfrmValdrix_AlleTest::presetKlick(QCheckBox *b, QLabel *label)
{
    // While settings are being loaded the label gets its path from them, and this handler must not
    // interfere.
    if (m_laedt)
        return;
    if (!b->isChecked()) {
        label->clear();
        return;
    }
    const QString pfad = Prompt::aktuell().dateiOeffnen(QString(), gemeinsamerOrdner(), kPresetFilter);
    if (!pfad.isEmpty())
        label->setText(pfad);
    programmordnerWieder();
}

void TfrmValdrix_AlleTest::chkStapel_AutostartPresetCHKClick()
{
    presetKlick(box("chkStapel_AutostartPresetCHK"), labStapel_AutostartPreset);
}

void TfrmValdrix_AlleTest::chkStapel_AutostartPresetCHK2Click()
{
    presetKlick(box("chkStapel_AutostartPresetCHK2"), labStapel_AutostartPreset2);
}

// ---- Dependencies between boxes -----------------------------------------------------------

void TfrmValdrix_AlleTest::chkStapelStatischeMessungClick()
{
    // Static measurements and the quick test exclude each other, but both may be off. Only
    // switching on acts: clearing the other box fires its handler, which finds it off and does
    // nothing, so the two don't chase each other.
    if (box("chkStapelStatischeMessung")->isChecked())
        box("chkStapelSchnelltest")->setChecked(false);
}

void TfrmValdrix_AlleTest::chkStapelSchnelltestClick()
{
    if (box("chkStapelSchnelltest")->isChecked())
        box("chkStapelStatischeMessung")->setChecked(false);
}

// The internal resistance test depends on the anode one, so it goes when that goes;
// chkStapel_Stat_RiClick() enforces the same rule from the other side.
void TfrmValdrix_AlleTest::chkStapel_Stat_DAnodeClick()
{
    if (!box("chkStapel_Stat_DAnode")->isChecked())
        box("chkStapel_Stat_Ri")->setChecked(false);
}

void TfrmValdrix_AlleTest::chkStapel_Stat_RiClick()
{
    if (box("chkStapel_Stat_Ri")->isChecked())
        box("chkStapel_Stat_DAnode")->setChecked(true);
}

// The inventory box is the master of the attachment and photo boxes. Clearing it clears them;
// ticking it leaves them alone.
void TfrmValdrix_AlleTest::chkStapelBestandsdatenbankHinzufuegenClick()
{
    const bool an = box("chkStapelBestandsdatenbankHinzufuegen")->isChecked();
    if (!an)
        for (const char *n : {"chkStapelSpMessdatenAnlage", "chkStapelFoto", "chkStapelCopyFoto"})
            box(n)->setChecked(false);
    InfoIDExecute();
    // The main environment is told at once, not when the window closes, so its own view of the
    // inventory link follows the click.
    if (PruefUmgebung *u = hauptUmgebung())
        u->bestandSynchronisierenSetzen(an);
}

void TfrmValdrix_AlleTest::chkStapelSpMessdatenAnlageClick()
{
    // An attachment needs a record to hang on, so ticking this brings the inventory box with it.
    // Clearing it leaves the inventory box ticked.
    if (box("chkStapelSpMessdatenAnlage")->isChecked())
        box("chkStapelBestandsdatenbankHinzufuegen")->setChecked(true);
    InfoIDExecute();
}

// The photo stands in the middle of a chain: it needs the inventory box, and the copy needs the
// photo. Ticking it therefore acts upwards, clearing it downwards.
void TfrmValdrix_AlleTest::chkStapelFotoClick()
{
    if (box("chkStapelFoto")->isChecked())
        box("chkStapelBestandsdatenbankHinzufuegen")->setChecked(true);
    else
        box("chkStapelCopyFoto")->setChecked(false);
    InfoIDExecute();
}

void TfrmValdrix_AlleTest::chkStapelCopyFotoClick()
{
    if (box("chkStapelCopyFoto")->isChecked()) {
        // If the photo box was off, this already runs chkStapelFotoClick(), which ticks the
        // inventory box too. The next line then finds it ticked and triggers nothing.
        box("chkStapelFoto")->setChecked(true);
        box("chkStapelBestandsdatenbankHinzufuegen")->setChecked(true);
    }
}

// The easy-match table cannot be filled without curves of its kind. If it works on G1 curves and
// their recording is switched off, its box goes as well; the next method does the same for the
// Ua/Ug2 kind.
void TfrmValdrix_AlleTest::chkStapelG1aufnehmenClick()
{
    if (!box("chkStapelG1aufnehmen")->isChecked() && easyMatchG1Kurven())
        box("chkStapelVizeRavor")->setChecked(false);
}

void TfrmValdrix_AlleTest::chkStapelAG2aufnehmenClick()
{
    // Asks the evaluation window, not the radio buttons. While there is no main environment the
    // kind counts as G1, so this branch does nothing then.
    if (!box("chkStapelAG2aufnehmen")->isChecked() && !easyMatchG1Kurven())
        box("chkStapelVizeRavor")->setChecked(false);
}

void TfrmValdrix_AlleTest::rbnEasyMatchClick()
{
    // The evaluation window holds the valid kind; the buttons have already switched when this
    // runs. Clicking the kind in use makes both agree and ends here without a question.
    const bool g1 = easyMatchG1Kurven();
    if (rbnMatchKennlinien->isChecked() == g1)
        return;
    if (Prompt::frage(QStringLiteral("vizeravor: ") + Meldungstext(690), QString(), Prompt::Knoepfe::JaAbbrechen)
        == Prompt::Antwort::Ja) {
        // The new kind is passed on after the user agrees, as the easy match starts afresh with
        // it.
        if (PruefUmgebung *u = hauptUmgebung())
            u->easyMatchNeuBeginnen(rbnMatchKennlinien->isChecked());
        return;
    }
    // On refusal the buttons go back to the valid kind. With g1 true and Ua/Ug2 clicked, the first
    // line checks the G1 button again, and the exclusive pair clears the other.
    rbnMatchKennlinien->setChecked(g1);
    rbnUg2UaKennlinie->setChecked(!g1);
}
