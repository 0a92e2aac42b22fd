// The tube record editor's pictures, attachments and links.
#include "tester/database/TfrmValdrixDBValdrixMaske.h"

#include "common/meldungstexte.h"
#include "common/roehrendatensatz.h"
#include "platform/prompt.h"
#include "platform/dateiliste.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/shell.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/bildersuche.h"
#include "tester/database/dokumente.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/roehreneditor.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

// A missing or undecodable file gives a null QImage and no error message, so a caller that cares
// has to test isNull().
QImage bildLaden(const QString &pfad)
{
    QImageReader leser(pfad);
    return leser.read();
}

} // namespace

// ---- Pictures ----

void TfrmValdrixDBValdrixMaske::SockelbildLadenExecute()
{
    // Both labels are emptied before the name lookup, so a socket without a picture name does not
    // keep the previous socket's pictures on show.
    picRSockelBild->clear();
    imgFassungBild->clear();
    const QString name = SockelbildNameSuchen(edtValdrix_Sockel->currentText());
    if (name.isEmpty())
        return;
    const QString ordner = programmordner();
    BildInLabelZeigen(picRSockelBild, bildLaden(Pfade::inOrdner(Pfade::inOrdner(ordner, QStringLiteral("Sockel_PinNr")), name)));
    if (roehrenDb().fassungsbilderVorhanden) {
        imgFassungBild->clear();
        // The second picture's file name is derived from the first one's. A missing file is
        // tolerated: the label stays empty.
        const QString fassung = Pfade::inOrdner(Pfade::inOrdner(ordner, kFassungsbildOrdner), SockelbildJpgName(name));
        if (QFileInfo::exists(fassung))
            BildInLabelZeigen(imgFassungBild, bildLaden(fassung));
    }
}

void TfrmValdrixDBValdrixMaske::RoehrenbildLadenExecute()
{
    // Leaving before the clearing keeps the shown picture, m_roehrenbild and m_roehrenbildDatei as
    // they were.
    if (!roehrenDb().roehrenbilderVorhanden)
        return;
    imgRoehrenbild->clear();
    m_roehrenbild = QImage();
    m_roehrenbildDatei.clear();
    const QString ordner = Pfade::inOrdner(programmordner(), kRoehrenbildOrdner);
    // The search uses the name in the current record, whereas the save path in
    // bildpfadInZwischenablage() uses the name in the edit field. The two can differ while a
    // changed name has not reached the record.
    QString datei = RoehrenbildFinden(ordner, QString(), roehrenDb().datensatz.texte[RoehrenFeld::Roehrenname], true);
    if (datei.isEmpty())
        datei = Pfade::inOrdner(ordner, kKeinBild);
    m_roehrenbild = bildLaden(datei);
    if (!m_roehrenbild.isNull())
        m_roehrenbildDatei = datei;
    BildInLabelZeigen(imgRoehrenbild, m_roehrenbild);
}

// Shows the path for saving this tube's picture and overwrites the clipboard with it. The group
// stays visible until tmrZwischenablageanzeigenTimer() hides it and stops the timer; each call
// here starts the timer again.
void TfrmValdrixDBValdrixMaske::bildpfadInZwischenablage()
{
    edtBildpfad->setText(RoehrenbildSpeicherPfad(programmordner(), edtValdrix_Roehrenname->text()));
    edtBildpfad->selectAll();
    QGuiApplication::clipboard()->setText(edtBildpfad->text());
    grpBildpfad->show();
    tmrZwischenablageanzeigen->start();
}

void TfrmValdrixDBValdrixMaske::imgRoehrenbildClick()
{
    bildpfadInZwischenablage();
}

void TfrmValdrixDBValdrixMaske::tmrZwischenablageanzeigenTimer()
{
    grpBildpfad->hide();
    tmrZwischenablageanzeigen->stop();
}

void TfrmValdrixDBValdrixMaske::imgRoehrenbildDblClick()
{
    oeffnen(RoehrenbildSpeicherPfad(programmordner(), edtValdrix_Roehrenname->text()));
}

// ---- Attachments ----

void TfrmValdrixDBValdrixMaske::DateianlagenVerzeichnisAuswaehlenExecute()
{
    // The folder comes from the shared state and is not worked out from the name field, so a
    // caller that needs the folder for the entered name must set dateianlagenpfad first, as
    // btnHinzufuegenClick() does.
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (DokumentenordnerVorhanden(ordner)) {
        FileListBoxEx1->setEnabled(true);
        // For the folder already on show a refresh is enough to pick up added or removed files.
        if (FileListBoxEx1->ordner() == ordner)
            FileListBoxEx1->aktualisieren();
        else
            FileListBoxEx1->setzeOrdner(ordner);
    } else {
        FileListBoxEx1->setEnabled(false);
        FileListBoxEx1->leeren();
        FileListBoxEx1->setCurrentRow(0);
    }
    // The path is shown even if the folder does not exist yet; clicking the field creates it.
    edtPfadDateianlagen->setText(QDir::toNativeSeparators(ordner) + QDir::separator());
}

void TfrmValdrixDBValdrixMaske::btnHinzufuegenClick()
{
    // The working directory belongs to the whole process, so it is put back after the add step in
    // case that step moved it.
    const QString vorher = QDir::currentPath();
    roehrenDb().dateianlagenpfad = RoehrenDateianlagenpfad(programmordner(), edtValdrix_Roehrenname->text());
    TfrmDokumente::actDokHinzufuegenExecute();
    DateianlagenVerzeichnisAuswaehlenExecute();
    QDir::setCurrent(vorher);
}

void TfrmValdrixDBValdrixMaske::DateienAblegen(const QStringList &dateien)
{
    RoehrenDbZustand &z = roehrenDb();
    z.dateianlagenpfad = RoehrenDateianlagenpfad(programmordner(), edtValdrix_Roehrenname->text());
    for (const QString &datei : dateien) {
        AnlageKopieren(datei, z.dateianlagenpfad);
        // The list may still be disabled from a tube without an attachment folder, so it is
        // enabled again before the folder is set.
        FileListBoxEx1->setEnabled(true);
        FileListBoxEx1->setzeOrdner(z.dateianlagenpfad);
        edtPfadDateianlagen->setText(QDir::toNativeSeparators(z.dateianlagenpfad) + QDir::separator());
    }
    QDir::setCurrent(programmordner());
}

void TfrmValdrixDBValdrixMaske::dragEnterEvent(QDragEnterEvent *e)
{
    // Accepting depends on the drag carrying usable files. Qt delivers no drop to a widget that
    // did not accept the drag.
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TfrmValdrixDBValdrixMaske::dragMoveEvent(QDragMoveEvent *e)
{
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TfrmValdrixDBValdrixMaske::dropEvent(QDropEvent *e)
{
    const QStringList dateien = AbgelegteDateien(e->mimeData());
    if (dateien.isEmpty())
        return;
    e->acceptProposedAction();
    DateienAblegen(dateien);
}

// Removes the selected file from disk without asking. No key is passed in, so choosing the key
// that leads here is up to the caller. With nothing selected, the list is merely refreshed.
void TfrmValdrixDBValdrixMaske::FileListBoxEx1KeyDown()
{
    const QString datei = FileListBoxEx1->ausgewaehlteDatei();
    if (!datei.isEmpty())
        QFile::remove(datei);
    FileListBoxEx1->aktualisieren();
    QDir::setCurrent(programmordner());
}

void TfrmValdrixDBValdrixMaske::FileListBoxEx1DblClick()
{
    const QString datei = FileListBoxEx1->ausgewaehlteDatei();
    if (!datei.isEmpty())
        oeffnen(datei);
    QDir::setCurrent(programmordner());
}

void TfrmValdrixDBValdrixMaske::edtPfadDateianlagenClick()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (ordner.isEmpty())
        return;
    // mkpath() also creates missing parent folders and succeeds if the folder exists, so the
    // copied path can normally be used at once.
    QDir().mkpath(ordner);
    edtPfadDateianlagen->selectAll();
    QGuiApplication::clipboard()->setText(edtPfadDateianlagen->text());
    status(Meldungstext(739));
}

void TfrmValdrixDBValdrixMaske::edtPfadDateianlagenDblClick()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    Shell::ordnerZeigen(ordner);
}

void TfrmValdrixDBValdrixMaske::ApplicationEvents1Activate()
{
    // Activation concerns the whole application, hence the test that this window is visible and
    // offeneListe is "1". Reloading then shows attachments and pictures that another program
    // changed meanwhile.
    if (!isVisible() || roehrenDb().offeneListe != QLatin1String("1"))
        return;
    DateianlagenVerzeichnisAuswaehlenExecute();
    QDir::setCurrent(programmordner());
    RoehrenbildLadenExecute();
}

// ---- Links ----

void TfrmValdrixDBValdrixMaske::status(const QString &text)
{
    StatusBar1->showMessage(text);
}

// Returns false both for a refused target and for a failed opening; a refusal also leaves its
// message in the status bar.
bool TfrmValdrixDBValdrixMaske::oeffnen(const QString &ziel)
{
    // Addresses come from the shared table and the settings: only web pages and documents
    // (no programs) are handed to the desktop.
    if (!Shell::linkErlaubt(ziel, Shell::LinkArt::WebUndDokumente)) {
        status(QString::fromUtf8("nicht geöffnet (nur http/https-Adressen und vorhandene Dokumente): ") + ziel);
        return false;
    }
    return Shell::linkOeffnen(ziel, Shell::LinkArt::WebUndDokumente);
}

void TfrmValdrixDBValdrixMaske::Button2Click()
{
    const QString adresse = edit(RoehrenFeld::Interneta)->text();
    if (adresse.size() > 2)
        oeffnen(adresse);
}

void TfrmValdrixDBValdrixMaske::Button1Click()
{
    QString adresse = edit(RoehrenFeld::Internetb)->text();
    // The fallback applies to an empty field alone. A field holding "-" is not empty, so no
    // address is built, and its length of 1 then ends the method before the clipboard is touched.
    if (adresse.isEmpty())
        adresse = RoehrenSeitenAdresse(edtValdrix_Roehrenname->text());
    if (adresse.size() <= 2)
        return;
    // The save path is on the clipboard before the page opens, and it stays there even if
    // oeffnen() refuses the address.
    bildpfadInZwischenablage();
    oeffnen(adresse);
}

void TfrmValdrixDBValdrixMaske::btnGoogleClick()
{
    const QString adresse = RoehrenWebsuche(edtValdrix_Roehrenname->text());
    bildpfadInZwischenablage();
    oeffnen(adresse);
}

void TfrmValdrixDBValdrixMaske::btnUniversalVademecumClick()
{
    const QStringList formen = DatenbuchSuchformen(edtValdrix_Roehrenname->text());
    status(Meldungstext(470));
    QString meldung;
    const QString dokument = DatenbuchDokumentSuchen(formen, &meldung);
    if (dokument.isEmpty()) {
        // The search's own message takes precedence; the general text 471 is used when it gave
        // none.
        status(meldung.isEmpty() ? Meldungstext(471) : meldung);
        return;
    }
    const QString basis = edtValdrix_UniversalVademecum->text();
    // Besides skipping an unset base, this guarantees that at(1) below is within the string.
    if (basis.size() <= 2)
        return;
    const QString ziel = DatenbuchZiel(basis, dokument);
    if (basis.at(1) != QLatin1Char(':'))
        status(ziel + Meldungstext(472));
    // The status bar is cleared on success only, so the refusal text from oeffnen() remains
    // readable.
    if (oeffnen(ziel))
        StatusBar1->clearMessage();
}

void TfrmValdrixDBValdrixMaske::edtValdrix_UniversalVademecumExit()
{
    if (!DatenbuchBasisSpeichern(edtValdrix_UniversalVademecum->text())) {
        status(QStringLiteral("UVLink.dat nicht gespeichert"));
        Prompt::zeigen(QStringLiteral("error: cannot save file 'UVLink.dat', write protected?"));
    }
}
