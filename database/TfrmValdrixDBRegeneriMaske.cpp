/*
 * Edits one regeneration mode by moving its values between the widgets and the shared record
 * referenz().regeneri: FormNachGlobal collects them, GlobalNachForm shows them, and the overrides
 * give ReferenzMaske the reading and saving of this table. New and Duplicate both save the current
 * record first and then propose a number; only New empties the fields. The csv buttons exchange
 * the grid with a file and leave the shared record alone, so imported values reach it only with
 * the next FormNachGlobal.
 */
#include "database/TfrmValdrixDBRegeneriMaske.h"

#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "common/dbase.h"
#include "common/meldungstexte.h"
#include "common/regeneriertabelle.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One heading for each grid column, with the stage number in column 0. If kRegeneriSpalten grows
// without a new text here, the missing entries are null and fromUtf8 makes empty headings of them.
const char *const kKoepfe[kRegeneriSpalten] = {"Stufe",      "Bezeichnung Stufe", "Zeit [s]", "Uh [%]",
                                               "Uh [V]",     "Ua,Ug2 [V]",        "Ug1 [V]",  "Gitter",
                                               "wenn Ia>",   "dann",              "...",      "max Ig"};
}

TfrmValdrixDBRegeneriMaske::TfrmValdrixDBRegeneriMaske(QWidget *parent) : ReferenzMaske(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBRegeneriMaske"));
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    auto *haupt = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtRegeneri_nrverfahre = new QLineEdit(this);
    edtRegeneri_nrverfahre->setObjectName(QStringLiteral("edtRegeneri_nrverfahre"));
    // The operator cannot type a number, yet the field is more than a display: FormNachGlobal
    // reads the record number back from its text.
    edtRegeneri_nrverfahre->setReadOnly(true);
    edtRegeneri_nrverfahre->setMaximumWidth(80);
    auto *nrZeile = new QHBoxLayout;
    nrZeile->addWidget(edtRegeneri_nrverfahre);
    auto *labAutomatisch = new QLabel(QStringLiteral("(wird automatisch vergeben)"), this);
    labAutomatisch->setObjectName(QStringLiteral("labAutomatisch"));
    nrZeile->addWidget(labAutomatisch);
    nrZeile->addStretch();
    edtRegeneri_nameverfah = new QLineEdit(this);
    edtRegeneri_nameverfah->setObjectName(QStringLiteral("edtRegeneri_nameverfah"));
    edtRegeneri_nameverfah->setMaxLength(80);
    memRegeneri_Bemerkung = new QPlainTextEdit(this);
    memRegeneri_Bemerkung->setObjectName(QStringLiteral("memRegeneri_Bemerkung"));
    memRegeneri_Bemerkung->setMaximumHeight(60);
    auto *labNr = new QLabel(QStringLiteral("Nr Verfahren:"), this);
    labNr->setObjectName(QStringLiteral("labNrVerfahren"));
    auto *labName = new QLabel(QStringLiteral("Benennung des Regenerierverfahrens:"), this);
    labName->setObjectName(QStringLiteral("labNameVerfahren"));
    auto *labBem = new QLabel(QStringLiteral("Bemerkungen:"), this);
    labBem->setObjectName(QStringLiteral("labBemerkung"));
    form->addRow(labNr, nrZeile);
    form->addRow(labName, edtRegeneri_nameverfah);
    form->addRow(labBem, memRegeneri_Bemerkung);
    haupt->addLayout(form);

    // The stage values reach the grid from the record or through "from csv"; no editing.
    grdRegenerieren = new GridWidget(this, kRegeneriSpalten, kRegeneriZeilen, 1, 1);
    grdRegenerieren->setObjectName(QStringLiteral("grdRegenerieren"));
    grdRegenerieren->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cells are addressed column first, then row; row 0 holds the headings and the stages start at
    // row 1.
    for (int c = 0; c < kRegeneriSpalten; ++c)
        grdRegenerieren->setCell(c, 0, QString::fromUtf8(kKoepfe[c]));
    grdRegenerieren->setColumnWidth(1, 140);
    haupt->addWidget(grdRegenerieren, 1);
    auto *labHinweis = new QLabel(
        QStringLiteral("*) G=verbunden mit Spannung, 0=verbunden mit Masse, ' ' = nicht verbunden"), this);
    labHinweis->setObjectName(QStringLiteral("labGitterHinweis"));
    auto *csv = new QHBoxLayout;
    csv->addWidget(labHinweis);
    csv->addStretch();
    btnToCSV = new QPushButton(QStringLiteral("to csv"), this);
    btnToCSV->setObjectName(QStringLiteral("btnToCSV"));
    btnFormCSV = new QPushButton(QStringLiteral("from csv"), this);
    btnFormCSV->setObjectName(QStringLiteral("btnFormCSV"));
    for (QPushButton *b : {btnToCSV, btnFormCSV}) {
        // Enter in the name field must not start an export or an import, as it could with an
        // auto-default button of a dialog.
        b->setAutoDefault(false);
        csv->addWidget(b);
    }
    haupt->addLayout(csv);
    labWarnung = new QLabel(QString::fromUtf8("Vorsicht: Keine Datensätze löschen, solange diese in der Röhrendatenbank "
                                              "'Valdrix.dbf'  verwendet werden (fehlende Regenerierverfahren  produzieren "
                                              "Fehlerhinweise im Hauptprogramm Valdrix.exe)"),
                            this);
    labWarnung->setObjectName(QStringLiteral("labWarnung"));
    labWarnung->setWordWrap(true);
    labWarnung->setStyleSheet(QStringLiteral("color: red"));
    haupt->addWidget(labWarnung);
    haupt->addWidget(knopfLeiste());
    resize(900, 700);

    connect(btnNeuer, &QPushButton::clicked, this, &TfrmValdrixDBRegeneriMaske::btnNeuerClick);
    connect(btnDublizieren, &QPushButton::clicked, this, &TfrmValdrixDBRegeneriMaske::btnDublizierenClick);
    connect(btnToCSV, &QPushButton::clicked, this, &TfrmValdrixDBRegeneriMaske::btnToCSVClick);
    connect(btnFormCSV, &QPushButton::clicked, this, &TfrmValdrixDBRegeneriMaske::btnFormCSVClick);
    OnCreateMeldung(QStringLiteral("ValdrixDBRegeneriMaske"));
    DBFensterSkalieren(this);
    // The list shows the editor through the program-wide entry.
    QPointer<TfrmValdrixDBRegeneriMaske> ich(this);
    // The entry can outlive this window, so it captures a guarded pointer: once the window is
    // deleted, a call does nothing. A later instance of the editor replaces the entry with its
    // own.
    referenz().regeneriEditor = [ich] {
        if (ich)
            ich->exec();
    };
}

// The stage numbers are not part of the record: FormNachGlobal and GlobalNachForm both start at
// column 1. They are in place before the base class handles the show.
void TfrmValdrixDBRegeneriMaske::showEvent(QShowEvent *e)
{
    // The stage numbers, at every activation.
    for (int s = 1; s < kRegeneriZeilen; ++s)
        grdRegenerieren->setCell(0, s, QString::number(s));
    ReferenzMaske::showEvent(e);
}

void TfrmValdrixDBRegeneriMaske::FormNachGlobal()
{
    RegeneriWerte &w = referenz().regeneri;
    w.nummer = AtolWert(edtRegeneri_nrverfahre->text());
    w.name = edtRegeneri_nameverfah->text();
    w.bemerkung = memRegeneri_Bemerkung->toPlainText();
    // Grid and array share their indices: zellen[3][5] is column 3 of stage 5. Index 0 is left out
    // in both directions.
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s)
            w.zellen[c][s] = grdRegenerieren->cell(c, s);
}

// The mirror of FormNachGlobal. A field added to one of the two needs its counterpart in the
// other, or it is shown without being stored, or stored without being shown.
void TfrmValdrixDBRegeneriMaske::GlobalNachForm()
{
    const RegeneriWerte &w = referenz().regeneri;
    edtRegeneri_nrverfahre->setText(QString::number(w.nummer));
    edtRegeneri_nameverfah->setText(w.name);
    memRegeneri_Bemerkung->setPlainText(w.bemerkung);
    for (int c = 1; c < kRegeneriSpalten; ++c)
        for (int s = 1; s < kRegeneriZeilen; ++s)
            grdRegenerieren->setCell(c, s, w.zellen[c][s]);
}

// Shared by New, Duplicate and the activation with a new record. The only form field written here
// is the number, which lets Duplicate keep the other values.
void TfrmValdrixDBRegeneriMaske::neueNummer()
{
    neuerSatzBeginnen();
    referenz().regeneriNeuFlag = true;
    // One above the current record number: with 12 there, the field shows 13. This is a proposal
    // that the save may still replace (see nachSpeichern).
    edtRegeneri_nrverfahre->setText(QString::number(roehrenDb().aktuellerDatensatz + 1));
}

// The order matters: the shared record is emptied, then shown, and the number comes last, because
// GlobalNachForm would overwrite it with the number of the emptied record.
void TfrmValdrixDBRegeneriMaske::neuBeiAktivierung()
{
    RegeneriLeeren();
    GlobalNachForm();
    neueNummer();
    edtRegeneri_nameverfah->setFocus();
}

void TfrmValdrixDBRegeneriMaske::nachSpeichern()
{
    // A new mode whose proposed number was taken got the next free one.
    edtRegeneri_nrverfahre->setText(QString::number(referenz().regeneri.nummer));
}

void TfrmValdrixDBRegeneriMaske::btnNeuerClick()
{
    actSpeichern();
    // Clears what saving the previous record may have left in this shared value before the next
    // record begins.
    dbase().sperreVerweigert = 0;
    RegeneriLeeren();
    GlobalNachForm();
    neueNummer();
}

void TfrmValdrixDBRegeneriMaske::btnDublizierenClick()
{
    actSpeichern();
    dbase().sperreVerweigert = 0;
    // The fields are not emptied, so name, remark and stages stay in the form and go with the new
    // number.
    neueNummer();
}

void TfrmValdrixDBRegeneriMaske::btnToCSVClick()
{
    // Export and import build the path with the same call, so an import reads the file that an
    // export wrote.
    const QString pfad = Regeneriertabelle::pfad(AnbindungProgrammordner());
    QString fehler;
    // The grid is exported as it stands, including values not yet saved to the table.
    if (!Regeneriertabelle::speichern(pfad, *grdRegenerieren, &fehler)) {
        Prompt::zeigen(QStringLiteral("Cannot Create file ") + QDir::toNativeSeparators(pfad) + QStringLiteral(". ")
                       + fehler);
        return;
    }
    Prompt::zeigen(Meldungstext(663) + QStringLiteral(" ") + QDir::toNativeSeparators(pfad));
}

void TfrmValdrixDBRegeneriMaske::btnFormCSVClick()
{
    const Regeneriertabelle::Inhalt inhalt = Regeneriertabelle::laden(Regeneriertabelle::pfad(AnbindungProgrammordner()));
    if (!inhalt.ok) {
        // A damaged file is refused before a cell changes; no file, nothing happens.
        if (!inhalt.fehler.isEmpty())
            Prompt::zeigen(inhalt.fehler);
        return;
    }
    Regeneriertabelle::inGrid(inhalt, *grdRegenerieren);
}
