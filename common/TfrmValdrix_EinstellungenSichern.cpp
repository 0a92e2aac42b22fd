/*
 * Saves the device settings files as named presets and loads them back, in one of two modes.
 * Normally the user can save, overwrite and restore, and a successful restore ends the program
 * through beendenVorbereiten and beenden. In first-installation mode, when m_tag is 1, the window
 * offers restoring alone and closes on success. The name field links the parts: a click in the
 * preset list, FormActivate or the user fills it, and both button handlers take the preset's name
 * from it.
 */
#include "common/fensterhilfen.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/presets.h"
#include "common/zustand.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidget *liste(QWidget *eltern, const char *name, int zeilen)
{
    auto *g = new QTableWidget(zeilen, 1, eltern);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QString zelle(const QTableWidget *g, int r)
{
    // item() is null for a cell that was never filled, such as the blank last row of the preset
    // list; a click there therefore empties the name field.
    const QTableWidgetItem *i = g->item(r, 0);
    return i ? i->text() : QString();
}
} // namespace

TfrmValdrix_EinstellungenSichern::TfrmValdrix_EinstellungenSichern(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_EinstellungenSichern::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_EinstellungenSichern"));
    setWindowTitle(QStringLiteral("Einstellungen - Datensicherung - Preset"));
    // A replacement for this default must be assigned after this line has run, or it is
    // overwritten.
    beenden = [] { QCoreApplication::exit(0); };

    auto *haupt = new QVBoxLayout(this);
    panErstinstallation = ErstinstallationsPanel(this, labErstinstallation);
    haupt->addWidget(panErstinstallation);

    auto *raster = new QGridLayout;
    haupt->addLayout(raster);
    Label1 = new QLabel(QStringLiteral("Name der Sicherung (Preset):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    editNameSicherung = new QLineEdit(this);
    editNameSicherung->setObjectName(QStringLiteral("editNameSicherung"));
    raster->addWidget(Label1, 0, 0);
    raster->addWidget(editNameSicherung, 0, 1);
    labPfad = new QLabel(this);
    labPfad->setObjectName(QStringLiteral("labPfad"));
    raster->addWidget(labPfad, 1, 0, 1, 2);
    grdVorhandeneSicherungen = liste(this, "grdVorhandeneSicherungen", 1);
    // The number of rows is fixed here, and FormActivate later fills one row per entry of
    // PresetDateien(), so the list must keep the same length in between.
    grdZuSicherndeDateien = liste(this, "grdZuSicherndeDateien", PresetDateien().size());
    grdZuSicherndeDateien->installEventFilter(this);
    raster->addWidget(grdVorhandeneSicherungen, 2, 0);
    raster->addWidget(grdZuSicherndeDateien, 2, 1);
    connect(grdVorhandeneSicherungen, &QTableWidget::cellClicked, this,
            [this](int r, int) { editNameSicherung->setText(zelle(grdVorhandeneSicherungen, r)); });

    btnEinstellungenSichern = new QPushButton(QStringLiteral("Einstellungen sichern"), this);
    btnEinstellungenSichern->setObjectName(QStringLiteral("btnEinstellungenSichern"));
    btnSicherungenZurueckladen = new QPushButton(QStringLiteral("Sicherung zurückladen"), this);
    btnSicherungenZurueckladen->setObjectName(QStringLiteral("btnSicherungenZurueckladen"));
    btnOK = new QPushButton(QStringLiteral("&zurück"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    for (QPushButton *b : {btnEinstellungenSichern, btnSicherungenZurueckladen, btnOK}) {
        // Otherwise Enter in the name field could press one of these buttons and start a save or a
        // restore.
        b->setAutoDefault(false);
        haupt->addWidget(b);
    }
    connect(btnEinstellungenSichern, &QPushButton::clicked, this,
            &TfrmValdrix_EinstellungenSichern::btnEinstellungenSichernClick);
    connect(btnSicherungenZurueckladen, &QPushButton::clicked, this,
            &TfrmValdrix_EinstellungenSichern::btnSicherungenZurueckladenClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    resize(640, 480);
    FensterKonvention(this, QStringLiteral("EinstellungenSichern"), Beschriftung::MitTrenner);
    if (SkalierungAktiv()) {
        const int h = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdVorhandeneSicherungen, h, 768);
        GridSchriftenSkalieren(grdZuSicherndeDateien, h, 768);
    }
}

void TfrmValdrix_EinstellungenSichern::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormActivate replaces the label's text with standard text 870, so the caller's text is kept
    // here and put back while m_textFest is set.
    const QString text = labErstinstallation->text();
    FormActivate();
    if (m_textFest)
        labErstinstallation->setText(text);
}

bool TfrmValdrix_EinstellungenSichern::eventFilter(QObject *o, QEvent *e)
{
    // The file list is for reading only: it takes no keys.
    if (o == grdZuSicherndeDateien && e->type() == QEvent::KeyPress)
        return true;
    return QDialog::eventFilter(o, e);
}

void TfrmValdrix_EinstellungenSichern::FormActivate()
{
    // The preset used last replaces what is in the field; when none is remembered, the field keeps
    // its text.
    const QString letzter = LetztesPresetLesen();
    if (!letzter.isEmpty())
        editNameSicherung->setText(letzter);

    grdVorhandeneSicherungen->clearContents();
    // The table starts with one blank row. Each preset goes into the last row and adds a new blank
    // one: with two presets, rows 0 and 1 are filled and row 2 stays blank.
    grdVorhandeneSicherungen->setRowCount(1);
    labErstinstallation->setText(Meldungstext(870));
    labPfad->setText(PresetOrdner());
    PresetOrdnerAnlegen();

    const QStringList dateien = PresetDateien();
    for (int r = 0; r < dateien.size(); ++r)
        grdZuSicherndeDateien->setItem(r, 0, new QTableWidgetItem(dateien[r]));

    // With an empty name field the standard preset is chosen, if it exists, and its name put into
    // the field; otherwise the row that equals the field is marked. If -1 remains, no row is
    // selected.
    int gewaehlt = -1;
    for (const QString &name : PresetsAuflisten()) {
        const int r = grdVorhandeneSicherungen->rowCount() - 1;
        grdVorhandeneSicherungen->setItem(r, 0, new QTableWidgetItem(name));
        grdVorhandeneSicherungen->setRowCount(r + 2);
        if (editNameSicherung->text().isEmpty()) {
            if (name == PresetStandardname()) {
                editNameSicherung->setText(name);
                gewaehlt = r;
            }
        } else if (name == editNameSicherung->text()) {
            gewaehlt = r;
        }
    }
    if (gewaehlt >= 0)
        grdVorhandeneSicherungen->selectRow(gewaehlt);
}

void TfrmValdrix_EinstellungenSichern::btnEinstellungenSichernClick()
{
    const QString name = editNameSicherung->text();
    // Names need at least three characters: "ab" is refused, "abc" goes on.
    if (name.size() < 3) {
        Prompt::zeigen(Meldungstext(717));
        return;
    }
    // The question appears just for a name already in use, as && stops at a false first operand.
    // Any answer but Ja leaves the existing preset as it is.
    if (PresetVorhanden(name)
        && Prompt::frage(Meldungstext(736), windowTitle(), Prompt::Knoepfe::JaAbbrechen) != Prompt::Antwort::Ja)
        return;
    QStringList fehler;
    const bool ok = PresetSpeichern(name, &fehler);
    // Remembered even after a failed copy, and before FormActivate below, which reads the last
    // name back into the field and would otherwise put the previous one there.
    LetztesPresetSpeichern(name);
    if (ok)
        Prompt::zeigen(Meldungstext(719));
    else
        Prompt::zeigen(Meldungstext(67) + QStringLiteral("Kopieren fehlgeschlagen: ") + fehler.join(QStringLiteral(", ")));
    FormActivate();
}

void TfrmValdrix_EinstellungenSichern::btnSicherungenZurueckladenClick()
{
    const QString name = editNameSicherung->text();
    if (name.size() < 3) {
        Prompt::zeigen(Meldungstext(786));
        return;
    }
    QStringList fehler;
    // A negative result stops with a message naming the preset's path, a positive one lists the
    // entries of fehler, and 0 means success. The name is remembered and the program ended after 0
    // alone; on failure the window stays open.
    const int r = PresetZurueckladen(name, &fehler);
    if (r < 0) {
        Prompt::zeigen(Meldungstext(67) + QLatin1Char('\'') + QDir(PresetOrdner()).filePath(name) + Meldungstext(7));
        return;
    }
    if (r > 0) {
        Prompt::zeigen(Meldungstext(67) + QStringLiteral("Kopieren fehlgeschlagen: ") + fehler.join(QStringLiteral(", ")));
        return;
    }
    LetztesPresetSpeichern(name);
    // In first-installation mode the caller is waiting in exec(), so the window just closes and
    // the program runs on.
    if (m_tag == 1) {
        accept();
        return;
    }
    Prompt::zeigen(Meldungstext(718));
    // Must come before processEvents(), which handles the events still waiting; what this function
    // blocks has to be blocked by then. Both functions are tested because calling an empty one
    // throws.
    if (beendenVorbereiten)
        beendenVorbereiten();
    QCoreApplication::processEvents();
    if (beenden)
        beenden();
}

// The hidden name field still holds its text, so the preselection or a click in the list supplies
// the name to restore. Everything hidden here is shown again after exec(), so that the same window
// can serve the normal mode later.
void TfrmValdrix_EinstellungenSichern::erstinstallationZeigen(const QString &text)
{
    panErstinstallation->show();
    btnEinstellungenSichern->hide();
    btnOK->hide();
    editNameSicherung->hide();
    Label1->hide();
    m_tag = 1;
    FormActivate();
    // Set after FormActivate, which writes its own text into the label. m_textFest must be true
    // before exec(), because the show event runs FormActivate a second time.
    labErstinstallation->setText(text);
    m_textFest = true;
    exec();
    m_textFest = false;
    panErstinstallation->hide();
    btnEinstellungenSichern->show();
    btnOK->show();
    editNameSicherung->show();
    Label1->show();
    m_tag = 0;
}
