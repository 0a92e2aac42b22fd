/*
 * Builds the folders dialog in code and moves five configured paths between the folder settings
 * and the line edits. Showing the dialog reloads the edits through FormActivate, leaving an edit
 * completes a short path, and OK collects the texts again and hands them on. The five paths travel
 * as plain lists, so edits(), the captions, the buttons and the stored texts must keep the same
 * order. A single grid below the edits serves all file lists; it is refilled at each button click
 * and hidden by several events.
 */
#include "common/TfrmValdrix_Verzeichnisse.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmValdrix_Verzeichnisse::TfrmValdrix_Verzeichnisse(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrix_Verzeichnisse"));
    setWindowTitle(QStringLiteral("Verzeichnisse/Ordner"));
    // The builder is handed over as a function and may run later than this constructor, at the
    // first show. Until then the widget pointers are not set, apart from grdDateien, which starts
    // as null.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_Verzeichnisse::fensterBauen()
{
    auto *haupt = new QVBoxLayout(this);
    auto *raster = new QGridLayout;
    haupt->addLayout(raster);
    // Running row of the grid layout: row 0 is the program folder, the fixed folders follow and
    // the editable ones come last. It also numbers the labFest captions.
    int zeile = 0;
    // Captions are named so that a language file reaches them (the folder names are not
    // texts to translate).
    const auto beschriftung = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    raster->addWidget(beschriftung(QStringLiteral("labProgramm"), QStringLiteral("Programm-/Installationsverzeichnis/Datenbanken:")),
                      zeile, 0);
    labProgrammPfad = new QLabel(this);
    labProgrammPfad->setObjectName(QStringLiteral("labProgrammPfad"));
    raster->addWidget(labProgrammPfad, zeile++, 1, 1, 2);

    const QList<QPair<QString, QString>> fest = {
        {QStringLiteral("Röhrenfassungen (.jpg):"), QStringLiteral(".\\Fassungen\\")},
        {QStringLiteral("Röhrensockel (.jpg):"), QStringLiteral(".\\Sockel\\")},
        {QStringLiteral("Sockel-Schema (.bmp):"), QStringLiteral(".\\Sockel_PinNr\\")},
        {QStringLiteral("Röhrenbilder (.jpg):"), QStringLiteral(".\\tubepictures\\")},
        {QStringLiteral("sonst. Bildobjekte:"), QStringLiteral(".\\pictures\\")},
        {QStringLiteral("Dateianlagen Röhrendatenbank:"), QStringLiteral(".\\Dokumente\\")},
        {QStringLiteral("Dateianlagen Bestandsdatenbank:"), QStringLiteral(".\\tubestock_docs\\")},
        {QStringLiteral("Sicherung Einstellungen:"), QStringLiteral(".\\backup\\")},
    };
    // The object names use the row number, so they run from labFest1 to labFest8. Adding or moving
    // an entry renumbers the names after it, and with them what a language file addresses.
    for (const auto &[titel, ordner] : fest) {
        raster->addWidget(beschriftung(QStringLiteral("labFest%1").arg(zeile), titel), zeile, 0);
        raster->addWidget(new QLabel(ordner, this), zeile++, 1, 1, 2);
    }

    // Each edit gets the same check on leaving it. The lambda captures the pointer, and the
    // connection ends with the dialog or the edit.
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::editingFinished, this, [this, e] { editVerlassen(e); });
        return e;
    };
    // The folder class is captured as an int and cast back in dateienZeigen, so the header needs
    // no definition of the enum.
    const auto knopf = [this](const char *name, int klasse) {
        auto *b = new QPushButton(QStringLiteral("Dateien"), this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, klasse] { dateienZeigen(klasse); });
        return b;
    };
    edtMessdatenVerzeichnis = edit("edtMessdatenVerzeichnis");
    edtEinstellungenPfad = edit("edtEinstellungenPfad");
    edtEinstellungenPfadGlobal = edit("edtEinstellungenPfadGlobal");
    edtLokaleDatenPfad = edit("edtLokaleDatenPfad");
    edtGlobaleDatenPfad = edit("edtGlobaleDatenPfad");
    btnEinstellungenPfad = knopf("btnEinstellungenPfad", int(Ordnerklasse::LokaleEinstellungen));
    btnEinstellungenpfadGlobal = knopf("btnEinstellungenpfadGlobal", int(Ordnerklasse::GemeinsameEinstellungen));
    btnLokaleDatenPfad = knopf("btnLokaleDatenPfad", int(Ordnerklasse::LokaleDaten));
    btnGobaleDatenPfad = knopf("btnGobaleDatenPfad", int(Ordnerklasse::GemeinsameDaten));

    const QStringList titel = {QStringLiteral("Messdaten:"), QStringLiteral("lokale Einstellungen:"),
                               QStringLiteral("gemeinsame Einstellungen:"), QStringLiteral("lokale Daten:"),
                               QStringLiteral("gemeinsame Daten:")};
    // Runs parallel to titel and edits(): index 0, the measurement data, has no file list and
    // therefore a null entry, which the loop below tests before adding a button.
    const QList<QPushButton *> knoepfe = {nullptr, btnEinstellungenPfad, btnEinstellungenpfadGlobal, btnLokaleDatenPfad,
                                          btnGobaleDatenPfad};
    const QList<QLineEdit *> e = edits();
    // The edits start with their designed texts (the configured texts as the program
    // holds them); each activation reloads them from the file when it exists.
    const QStringList texte = bibliothek().verzeichnisTexte;
    // Index k picks caption, text, edit and button together, while the object names count from 1:
    // k = 0 gives labOrdner1. value(k) yields an empty text when the stored list is shorter.
    for (int k = 0; k < kVerzeichnisAnzahl; ++k) {
        raster->addWidget(beschriftung(QStringLiteral("labOrdner%1").arg(k + 1), titel[k]), zeile, 0);
        e[k]->setText(texte.value(k));
        raster->addWidget(e[k], zeile, 1);
        if (knoepfe[k])
            raster->addWidget(knoepfe[k], zeile, 2);
        ++zeile;
    }

    int hinweisNr = 0;
    for (const char *hinweis :
         {"Achtung: Werden Pfade geändert, müssen die zugehörigen Dateien manuell in das neue Verzeichnis verschoben werden!",
          "*) falls leer, dann wird ins Programmverzeichnis gespeichert. ",
          "Falls Pfad mit .\\ beginnt, dann ist Pfad relativ zum Programmpfad", "ansonsten ist die Pfadangabe absolut"})
        haupt->addWidget(beschriftung(QStringLiteral("labHinweis%1").arg(++hinweisNr), QString::fromUtf8(hinweis)));

    grdDateien = new QTableWidget(1, 2, this);
    grdDateien->setObjectName(QStringLiteral("grdDateien"));
    grdDateien->horizontalHeader()->hide();
    grdDateien->verticalHeader()->hide();
    grdDateien->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDateien->setColumnWidth(0, 220);
    grdDateien->setColumnWidth(1, 420);
    grdDateien->hide();
    // A click on any cell closes the list again; the grid is for reading only.
    connect(grdDateien, &QTableWidget::cellClicked, grdDateien, &QWidget::hide);
    haupt->addWidget(grdDateien);

    auto *unten = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAbbrechen = new QPushButton(QStringLiteral("&abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    // QDialog makes its push buttons auto-default, which would let Enter press OK or abbrechen
    // while a path is still being typed.
    btnOK->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);
    unten->addStretch();
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrix_Verzeichnisse::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    resize(760, 620);
    FensterKonvention(this, QStringLiteral("Verzeichnisse"), Beschriftung::MitTrenner);
}

QList<QLineEdit *> TfrmValdrix_Verzeichnisse::edits() const
{
    return {edtMessdatenVerzeichnis, edtEinstellungenPfad, edtEinstellungenPfadGlobal, edtLokaleDatenPfad,
            edtGlobaleDatenPfad};
}

void TfrmValdrix_Verzeichnisse::FormActivate()
{
    QStringList texte;
    // Only a result of 1 counts as paths read. The texts then go to the edits and to the program's
    // configuration as well, so both show the state of the file. With another result the edits
    // keep what they had.
    if (VerzeichnissePfadeLesen(texte) == 1) {
        const QList<QLineEdit *> e = edits();
        for (int k = 0; k < kVerzeichnisAnzahl; ++k)
            e[k]->setText(texte[k]);
        VerzeichnissePfadeUebernehmen(texte);
    }
    // Set at each activation, also when no paths were read.
    labProgrammPfad->setText(bibliothek().programmordner);
}

void TfrmValdrix_Verzeichnisse::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmValdrix_Verzeichnisse::hideEvent(QHideEvent *e)
{
    // Hiding the grid here makes the next show start without an old file list.
    if (grdDateien) // not built while it waits for its first show
        grdDateien->hide();
    QDialog::hideEvent(e);
}

void TfrmValdrix_Verzeichnisse::mousePressEvent(QMouseEvent *e)
{
    grdDateien->hide();
    QDialog::mousePressEvent(e);
}

// Fills the grid with name and description of each file of one folder class. The texts are looked
// up at each click, so they follow the current message texts.
void TfrmValdrix_Verzeichnisse::dateienZeigen(int klasse)
{
    const QList<VerzeichnisDatei> liste = VerzeichnisDateiliste(static_cast<Ordnerklasse>(klasse));
    grdDateien->clearContents();
    grdDateien->setRowCount(static_cast<int>(liste.size()));
    for (int r = 0; r < liste.size(); ++r) {
        grdDateien->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(liste[r].name)));
        grdDateien->setItem(r, 1, new QTableWidgetItem(Meldungstext(liste[r].text)));
    }
    grdDateien->setCurrentCell(0, 0);
    // Works as a toggle: a hidden grid appears, a visible one disappears, whichever of the four
    // buttons was clicked.
    grdDateien->setVisible(grdDateien->isHidden());
}

// Turns "\Daten" into ".\Daten", while "\\server\x", "C:\x" and an empty text stay as typed.
void TfrmValdrix_Verzeichnisse::editVerlassen(QLineEdit *edit)
{
    // A single leading "\" means the program folder; a network path ("\\") stays.
    const QString t = edit->text();
    if (t.startsWith(QLatin1Char('\\')) && !t.startsWith(QLatin1String("\\\\")))
        edit->setText(QLatin1Char('.') + t);
}

// The edits are collected in the order of the folder settings. Taking the paths over comes before
// creating the folders, because VerzeichnisseAnlegen gets no list and has to find the new paths
// already in place. The dialog closes with the accepted result last.
void TfrmValdrix_Verzeichnisse::btnOKClick()
{
    QStringList texte;
    for (QLineEdit *e : edits())
        texte.append(e->text());
    VerzeichnissePfadeUebernehmen(texte);
    VerzeichnissePfadeSpeichern(texte);
    VerzeichnisseAnlegen();
    accept();
}
