/*
 * Copies a set of options between shared program state and the controls of one dialog, and writes
 * them to disk when the dialog closes. Showing the window runs showEvent, then FormActivate, which
 * fills the controls from haupt() and geraet() and the height box from its own file. Closing runs
 * the other way: done calls FormClose, which copies the controls back, saves both files and has
 * the main window set up its program buttons again. Between those two moments the shared state is
 * untouched, and edits live in the controls alone. The height never enters the shared state here;
 * it passes directly between the combo box and its file.
 */
#include "tester/device/TfrmOptionen2.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/optionen2.h"
#include "tester/core/hauptzustand.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A number edit as a whole number: TextNachDouble, the fraction cut off.
int ganzeZahl(const QLineEdit *e)
{
    return GanzzahlBegrenzt(TextNachDouble(e->text()));
}

// Puts the working directory of the whole process back to the program folder, so relative paths
// resolve there again. With no program folder known, the current directory stays as it is.
void programmordnerAktuell()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

} // namespace

TfrmOptionen2::TfrmOptionen2(QWidget *parent) : QDialog(parent)
{
    // The builder is handed over as a callback, so the control pointers stay null until it has
    // run. The load and save methods use them unchecked and need a built window.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmOptionen2::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmOptionen2"));
    setWindowTitle(QStringLiteral("Optionen 2"));
    auto *spalte = new QVBoxLayout(this);

    auto *exe = Benannt(new QGroupBox(QStringLiteral("externe Anwendung  starten mit Button:"), this), "grpExe");
    auto *e = new QGridLayout(exe);
    e->addWidget(BenanntesLabel(exe, "labBezeichnungButton", "Bezeichnung Button:"), 0, 0);
    e->addWidget(BenanntesLabel(exe, "labKommandozeile", "Kommandozeile für Start der Anwendung:"), 0, 1);
    edtExe1ButtonCaption = Benannt(new QLineEdit(exe), "edtExe1ButtonCaption");
    edtExe1Kommandozeile = Benannt(new QLineEdit(exe), "edtExe1Kommandozeile");
    edtExe2ButtonCaption = Benannt(new QLineEdit(exe), "edtExe2ButtonCaption");
    edtExe2Kommandozeile = Benannt(new QLineEdit(exe), "edtExe2Kommandozeile");
    BitBtn1 = Benannt(new QPushButton(QStringLiteral("..."), exe), "BitBtn1");
    BitBtn2 = Benannt(new QPushButton(QStringLiteral("..."), exe), "BitBtn2");
    chkExe1Warten = Benannt(new QCheckBox(QStringLiteral("warten bis fertig"), exe), "chkExe1Warten");
    chkExe2Warten = Benannt(new QCheckBox(QStringLiteral("warten bis fertig"), exe), "chkExe2Warten");
    // Qt makes push buttons in a dialog auto-default. Left that way, Enter in one of the edits
    // could press a "..." button and open the file selection.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    // Stored only.
    chkExe1Warten->setVisible(false);
    chkExe2Warten->setVisible(false);
    e->addWidget(edtExe1ButtonCaption, 1, 0);
    e->addWidget(edtExe1Kommandozeile, 1, 1);
    e->addWidget(BitBtn1, 1, 2);
    e->addWidget(chkExe1Warten, 1, 3);
    e->addWidget(edtExe2ButtonCaption, 2, 0);
    e->addWidget(edtExe2Kommandozeile, 2, 1);
    e->addWidget(BitBtn2, 2, 2);
    e->addWidget(chkExe2Warten, 2, 3);
    // The command line column takes the spare width; captions, buttons and tick boxes keep their
    // natural size.
    e->setColumnStretch(1, 1);
    spalte->addWidget(exe);

    auto *spezial = Benannt(new QGroupBox(QStringLiteral("Spezialröhren - nach laden der Röhrendaten direkt  ins Prüffenster gehen"), this), "grpSpezial");
    auto *sp = new QHBoxLayout(spezial);
    chkSpezialStabi = Benannt(new QCheckBox(QStringLiteral("Stabi"), spezial), "chkSpezialStabi");
    chkSpezialNixie = Benannt(new QCheckBox(QStringLiteral("Nixie"), spezial), "chkSpezialNixie");
    chkSpezialMagAuge = Benannt(new QCheckBox(QStringLiteral("Mag.Auge"), spezial), "chkSpezialMagAuge");
    chkSpezialZaehlroehre = Benannt(new QCheckBox(QStringLiteral("Dekatron / E1T"), spezial), "chkSpezialZaehlroehre");
    chkSpezialThyratron = Benannt(new QCheckBox(QStringLiteral("Thyratron"), spezial), "chkSpezialThyratron");
    for (QCheckBox *c : {chkSpezialStabi, chkSpezialNixie, chkSpezialMagAuge, chkSpezialZaehlroehre, chkSpezialThyratron})
        sp->addWidget(c);
    spalte->addWidget(spezial);

    auto *remarks = Benannt(new QGroupBox(QStringLiteral("remarks.pdf"), this), "grpRemarks");
    auto *r = new QGridLayout(remarks);
    chkRemarksLaden = Benannt(new QCheckBox(QStringLiteral("remarks.pdf laden bei Laden der Röhrendaten"), remarks), "chkRemarksLaden");
    r->addWidget(chkRemarksLaden, 0, 0, 1, 5);
    // Builds one narrow number edit, already owned by the group box, and returns it so that the
    // grid rows below can place it. Nothing restricts the input while typing; the text is turned
    // into a number when the dialog is saved.
    auto zahl = [remarks](const char *name) {
        auto *z = Benannt(new QLineEdit(remarks), name);
        z->setMaximumWidth(60);
        return z;
    };
    edtRemarksZeit = zahl("edtRemarksZeit");
    edtRemarksX = zahl("edtRemarksX");
    edtRemarksY = zahl("edtRemarksY");
    edtRemarksXWide = zahl("edtRemarksXWide");
    edtRemarksYWide = zahl("edtRemarksYWide");
    r->addWidget(BenanntesLabel(remarks, "labRemarksZeit", "Position und Größe setzen nach"), 1, 0);
    r->addWidget(edtRemarksZeit, 1, 2);
    r->addWidget(BenanntesLabel(remarks, "labRemarksZeitS", "s"), 1, 3);
    r->addWidget(BenanntesLabel(remarks, "labRemarksPosition", "Position"), 2, 0);
    r->addWidget(BenanntesLabel(remarks, "labRemarksX", "X"), 2, 1);
    r->addWidget(edtRemarksX, 2, 2);
    r->addWidget(BenanntesLabel(remarks, "labRemarksY", "Y"), 2, 3);
    r->addWidget(edtRemarksY, 2, 4);
    r->addWidget(BenanntesLabel(remarks, "labRemarksGroesse", "Größe"), 3, 0);
    r->addWidget(BenanntesLabel(remarks, "labRemarksFenstergroesse", "Fenstergröße [Pixel]"), 3, 1);
    r->addWidget(edtRemarksXWide, 3, 2);
    r->addWidget(edtRemarksYWide, 3, 4);
    chkRemarks_ValdrixInVordergrund = Benannt(new QCheckBox(QStringLiteral("valdrix.exe in Vordergrund holen"), remarks), "chkRemarks_ValdrixInVordergrund");
    r->addWidget(chkRemarks_ValdrixInVordergrund, 4, 0, 1, 5);
    // Column 5 holds no control. It soaks up the spare width, so labels and edits in columns 0 to
    // 4 stay together on the left.
    r->setColumnStretch(5, 1);
    spalte->addWidget(remarks);

    auto *hoehe = Benannt(new QGroupBox(QStringLiteral("Fenstergröße einstellen"), this), "grpFenstergroesse");
    auto *h = new QGridLayout(hoehe);
    h->addWidget(BenanntesLabel(hoehe, "labFenstergroesse", "Fensterhöhe Hauptbildschirm [Pixel]:"), 0, 0);
    cboFenstergroesse = Benannt(new QComboBox(hoehe), "cboFenstergroesse");
    // Has to come before the connections below: a combo box has a line edit only once it is
    // editable, and lineEdit() would return null otherwise.
    cboFenstergroesse->setEditable(true);
    cboFenstergroesse->addItems({QStringLiteral("auto"), QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("700"),
                                 QStringLiteral("800"), QStringLiteral("900"), QStringLiteral("950"), QStringLiteral("1000"),
                                 QStringLiteral("1100"), QStringLiteral("1200"), QStringLiteral("1300"), QStringLiteral("1400"),
                                 QStringLiteral("1500")});
    // Entry 0, "auto", is the starting text and also what cboFenstergroesseChange falls back to,
    // so it must stay first in the list.
    cboFenstergroesse->setCurrentIndex(0);
    h->addWidget(cboFenstergroesse, 0, 1);
    const char *hinweise[] = {"Eine Änderung der Fenstergröße wird beim nächsten Programmstart aktiv.",
                              "Die Einstellung wird gespeichert in der Datei 'ManualMainWindowHeight.txt'.",
                              "Diese Datei kann gelöscht werden um die automatische Einstellung wieder herzustellen."};
    // Serves as both name suffix and grid row. Row 0 holds the combo box, so the hints start at 1;
    // the increment sits in the last use, after the name has been set, which gives hint 1 in row 1
    // through hint 3 in row 3.
    int n = 1;
    for (const char *t : hinweise) {
        auto *l = new QLabel(QString::fromUtf8(t), hoehe);
        l->setObjectName(QStringLiteral("labFenstergroesseHinweis%1").arg(n));
        h->addWidget(l, n++, 0, 1, 2);
    }
    spalte->addWidget(hoehe);

    btnOK = Benannt(new QPushButton(QStringLiteral("&OK"), this), "btnOK");
    // The "..." buttons are off as well, so Enter in an edit does not close the dialog through
    // Qt's auto-default rule.
    btnOK->setAutoDefault(false);
    spalte->addWidget(btnOK, 0, Qt::AlignRight);

    connect(btnOK, &QPushButton::clicked, this, &TfrmOptionen2::btnOKClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmOptionen2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmOptionen2::BitBtn2Click);
    // The operator's choice or typing; filling the box from the file is no change.
    connect(cboFenstergroesse, &QComboBox::textActivated, this, &TfrmOptionen2::cboFenstergroesseChange);
    // Fires per keystroke, so the check also sees unfinished numbers. On a screen 1080 high,
    // typing 1500 passes at 1, 15 and 150 and is refused at the last digit.
    connect(cboFenstergroesse->lineEdit(), &QLineEdit::textEdited, this, &TfrmOptionen2::cboFenstergroesseChange);

    FensterKonvention(this, QStringLiteral("Optionen2"), Beschriftung::MitTrenner);
}

// Loads the controls from the shared state and overwrites whatever they held. The height box is
// left out, because FormActivate fills it from its file.
void TfrmOptionen2::GlobalFormularExecute()
{
    const HauptZustand &hz = haupt();
    const GeraeteEinstellungen &g = geraet();
    edtExe1ButtonCaption->setText(hz.exe1Name);
    edtExe1Kommandozeile->setText(hz.exe1Befehl);
    edtExe2Kommandozeile->setText(hz.exe2Befehl);
    edtExe2ButtonCaption->setText(hz.exe2Name);
    // Any nonzero flag shows as ticked, and saving writes back 1, so a stored 2 becomes 1 after
    // one visit. The two wait boxes are hidden but still loaded and saved, which keeps their
    // stored values alive.
    chkExe1Warten->setChecked(hz.exe1Warten != 0);
    chkExe2Warten->setChecked(hz.exe2Warten != 0);
    chkSpezialStabi->setChecked(g.spezialStabi != 0);
    chkSpezialNixie->setChecked(g.spezialNixie != 0);
    chkSpezialMagAuge->setChecked(g.spezialMagAuge != 0);
    chkSpezialZaehlroehre->setChecked(g.spezialZaehlroehre != 0);
    chkSpezialThyratron->setChecked(g.spezialThyratron != 0);
    chkRemarksLaden->setChecked(g.remarksLaden != 0);
    edtRemarksZeit->setText(QString::number(g.remarksVerzoegerung));
    edtRemarksX->setText(QString::number(g.remarksX));
    edtRemarksY->setText(QString::number(g.remarksY));
    edtRemarksXWide->setText(QString::number(g.remarksW));
    edtRemarksYWide->setText(QString::number(g.remarksH));
    chkRemarks_ValdrixInVordergrund->setChecked(g.remarksNachVorne != 0);
}

// The counterpart of GlobalFormularExecute, field for field; an option added to one needs its line
// in the other, or it is lost or reset on closing. This changes memory only, and FormClose does
// the writing.
void TfrmOptionen2::FormularGlobalExecute()
{
    HauptZustand &hz = haupt();
    GeraeteEinstellungen &g = geraet();
    hz.exe1Name = edtExe1ButtonCaption->text();
    hz.exe1Befehl = edtExe1Kommandozeile->text();
    hz.exe2Befehl = edtExe2Kommandozeile->text();
    hz.exe2Name = edtExe2ButtonCaption->text();
    hz.exe1Warten = chkExe1Warten->isChecked() ? 1 : 0;
    hz.exe2Warten = chkExe2Warten->isChecked() ? 1 : 0;
    g.spezialStabi = chkSpezialStabi->isChecked() ? 1 : 0;
    g.spezialNixie = chkSpezialNixie->isChecked() ? 1 : 0;
    g.spezialMagAuge = chkSpezialMagAuge->isChecked() ? 1 : 0;
    g.spezialZaehlroehre = chkSpezialZaehlroehre->isChecked() ? 1 : 0;
    g.spezialThyratron = chkSpezialThyratron->isChecked() ? 1 : 0;
    g.remarksLaden = chkRemarksLaden->isChecked() ? 1 : 0;
    // The five numbers pass through ganzeZahl, so the text shown at the next opening is the stored
    // whole number and not necessarily what was typed.
    g.remarksVerzoegerung = ganzeZahl(edtRemarksZeit);
    g.remarksX = ganzeZahl(edtRemarksX);
    g.remarksY = ganzeZahl(edtRemarksY);
    g.remarksW = ganzeZahl(edtRemarksXWide);
    g.remarksH = ganzeZahl(edtRemarksYWide);
    g.remarksNachVorne = chkRemarks_ValdrixInVordergrund->isChecked() ? 1 : 0;
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Loading on those would replace unsaved edits with the stored values, so only a show
// requested by the program loads.
void TfrmOptionen2::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TfrmOptionen2::FormActivate()
{
    GlobalFormularExecute();
    // If the height file cannot be read, the box keeps the text it has: "auto" on a newly built
    // window, otherwise whatever it showed last.
    QString zeile;
    if (FensterhoeheLesen(FensterhoeheDatei(), zeile))
        cboFenstergroesse->setCurrentText(zeile);
}

// The order matters. Optionen2Speichern gets only a file name, so the controls must be in the
// shared state before it runs, and the main window's buttons are set up after the new captions are
// there. A failed write does not stop the later steps or the closing.
void TfrmOptionen2::FormClose()
{
    FormularGlobalExecute();
    // A failed write is said by the writer's own box.
    Optionen2Speichern(Optionen2Datei());
    programmordnerAktuell();
    if (PruefUmgebung *hf = hauptUmgebung())
        hf->programmKnoepfeEinrichten();
    // A height that cannot be written is said; the next start keeps the old one.
    if (!FensterhoeheSchreiben(FensterhoeheDatei(), cboFenstergroesse->currentText()))
        Prompt::zeigen(SpeicherFehlerText(FensterhoeheDatei()));
}

// Accepting and rejecting both end here, and r is passed on without being looked at, so the result
// code has no influence on saving. Saving comes before the base call, which hides the dialog and
// emits its finished signals; whoever reacts to them finds the new settings in place.
void TfrmOptionen2::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// Saves nothing itself: accept() leads to done(), which does.
void TfrmOptionen2::btnOKClick()
{
    accept();
}

// Shared by both "..." buttons. The callers take an empty result as nothing chosen.
QString TfrmOptionen2::programmWaehlen()
{
    // Programs carry no ".exe" here: the first filter keeps its caption and matches any file.
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), QString(), QStringLiteral("Anwendung (*);;alle Dateien (*)"));
    return datei;
}

// A chosen file replaces the whole command line, including arguments typed behind the old program;
// an empty result leaves it alone. The working directory is reset in both cases, because a file
// dialog can change it even when cancelled.
void TfrmOptionen2::BitBtn1Click()
{
    const QString datei = programmWaehlen();
    if (!datei.isEmpty())
        edtExe1Kommandozeile->setText(datei);
    programmordnerAktuell();
}

// Same sequence as BitBtn1Click, for the second program.
void TfrmOptionen2::BitBtn2Click()
{
    const QString datei = programmWaehlen();
    if (!datei.isEmpty())
        edtExe2Kommandozeile->setText(datei);
    programmordnerAktuell();
}

// Compares the entered height with the full height of the screen the dialog is on, then the
// primary screen, then 768 if there is no screen at all. An equal height passes: at 1080, 1000 and
// 1080 are accepted, while 1100 brings "max. 1080" and the box returns to "auto".
void TfrmOptionen2::cboFenstergroesseChange()
{
    const QScreen *schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hoehe = schirm ? schirm->geometry().height() : 768;
    // The text goes through a shared buffer that PufferNachInt reads without an argument, so
    // nothing that uses the buffer may come between the two calls.
    TextNachPuffer(cboFenstergroesse->currentText());
    if (hoehe < PufferNachInt()) {
        Prompt::zeigen(QStringLiteral("max. ") + QString::number(hoehe));
        // Typing does not move the index, which may already be 0 here, so the visible text is set
        // by a call of its own. Neither call emits textActivated or textEdited, so this handler is
        // not entered again.
        cboFenstergroesse->setCurrentIndex(0);
        cboFenstergroesse->setEditText(cboFenstergroesse->itemText(0));
    }
}
