// The stock editor's attachments: preview, opening and hand-over, deleting, adding by
// button and by drop, new text documents, the webcam photo, the tube picture and the
// refresh when the program becomes active again.
#include "tester/database/Tfrmtubestock_Maske.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/dateiliste.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "tester/database/TfrmDokumente.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/anlagen.h"
#include "tester/database/bildersuche.h"
#include "tester/database/dokumente.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTextEdit>

// Chooses the folder in three steps: a new record that already has a waiting folder keeps using
// it, otherwise the ID edit decides, and text that is no number counts as 0 there. The result goes
// into the shared dateianlagenpfad, which the path clicks, the remarks reload and the activation
// handler read later. So the handlers that add files call this first.
QString Tfrmtubestock_Maske::anlagenpfadAusId()
{
    RoehrenDbZustand &z = roehrenDb();
    // What is added to a record not written yet waits in a folder of its own.
    const TubestockZustand &b = z.tubestock;
    z.dateianlagenpfad = b.neuerSatz && !b.neuerAnlagenordner.isEmpty()
                             ? b.neuerAnlagenordner
                             : TubestockAnlagenpfad(edttubestock_Id->text().trimmed().toLongLong());
    edtPfadDateianlagen->setText(QDir::toNativeSeparators(z.dateianlagenpfad) + QDir::separator());
    return z.dateianlagenpfad;
}

void Tfrmtubestock_Maske::meldungZeigen(const QString &text)
{
    lblMeldungValdrixStart->setText(text);
    lblMeldungValdrixStart->setVisible(true);
    tmrMeldung->start();
}

// The result says whether the event was a key event of this window, not whether Ctrl is down; that
// goes into the shared strgGedrueckt, which AnlageOeffnen reads for a curve file. Events of other
// windows leave the flag alone.
bool Tfrmtubestock_Maske::strgTaste(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->window() != this)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    bool strg = k->modifiers().testFlag(Qt::ControlModifier);
    // For the Ctrl key itself the kind of event decides, whatever the modifier flags say: a press
    // sets the flag, a release clears it. For other keys the modifier flags stand.
    if (k->key() == Qt::Key_Control)
        strg = e->type() == QEvent::KeyPress;
    roehrenDb().anlagen.strgGedrueckt = strg;
    return true;
}

void Tfrmtubestock_Maske::FileListBoxEx1Click()
{
    dateiAnzeigen(FileListBoxEx1->ausgewaehlteDatei());
}

void Tfrmtubestock_Maske::FileListBoxEx1DblClick()
{
    // Waiting events run first, and the selection is read only afterwards, so the file opened is
    // the one selected once they are done.
    QCoreApplication::processEvents();
    const QString datei = FileListBoxEx1->ausgewaehlteDatei();
    if (datei.isEmpty())
        return;
    const QString meldung = AnlageOeffnen(datei, edttubestock_Designatio->text());
    if (!meldung.isEmpty())
        meldungZeigen(meldung);
    // The remarks are read twice: now, with retries, and once more at the next activation. The
    // flag is set before the reading because the retries let window messages through, so an
    // activation can already arrive during them.
    if (QFileInfo(datei).fileName() == kBemerkungDatei) {
        // The operator may edit the remarks in the document's program meanwhile.
        roehrenDb().anlagen.bemerkungNachAktivierung = true;
        if (!BemerkungMitWiederholungLaden(roehrenDb().dateianlagenpfad, *rtfBemerkung->document()))
            meldungZeigen(kBemerkungDatei + QStringLiteral(" konnte nicht gelesen werden"));
    }
    QDir::setCurrent(AnbindungProgrammordner());
}

void Tfrmtubestock_Maske::FileListBoxEx1KeyDown()
{
    // The path is copied before the list is refreshed, because the name is still needed afterwards
    // to see whether the remarks were the file concerned.
    const QString datei = FileListBoxEx1->ausgewaehlteDatei();
    if (datei.isEmpty())
        return;
    QFile::remove(datei);
    FileListBoxEx1->aktualisieren();
    BildAnzeigen();
    if (QFileInfo(datei).fileName() == kBemerkungDatei)
        rtfBemerkung->clear();
    QDir::setCurrent(AnbindungProgrammordner());
}

void Tfrmtubestock_Maske::FormDrop(const QStringList &dateien)
{
    // The folder is settled once for the whole drop, so all files of one drop go to the same
    // record, or to the same waiting folder of a new one.
    const QString ordner = anlagenpfadAusId();
    for (const QString &datei : dateien) {
        // A path of 260 characters or more is passed over without a message and the loop goes on
        // with the next file; one of 259 is still copied.
        if (datei.size() > 259)
            continue;
        AnlageKopieren(datei, ordner);
        FileListBoxEx1->setEnabled(true);
        FileListBoxEx1->setzeOrdner(ordner);
    }
    BildAnzeigen();
    QDir::setCurrent(AnbindungProgrammordner());
}

// Qt delivers the drop only to a window that accepted the drag. The same test stands in
// dragMoveEvent and dropEvent, so a drag without usable files is turned down at each stage.
void Tfrmtubestock_Maske::dragEnterEvent(QDragEnterEvent *e)
{
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void Tfrmtubestock_Maske::dragMoveEvent(QDragMoveEvent *e)
{
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void Tfrmtubestock_Maske::dropEvent(QDropEvent *e)
{
    const QStringList dateien = AbgelegteDateien(e->mimeData());
    if (dateien.isEmpty())
        return;
    e->acceptProposedAction();
    FormDrop(dateien);
}

void Tfrmtubestock_Maske::btnHinzufuegenClick()
{
    anlagenpfadAusId();
    // The current directory is noted before the dialog action and put back after it, so the caller
    // finds the one it had, which need not be the program folder.
    const QString vorher = QDir::currentPath();
    TfrmDokumente::actDokHinzufuegenExecute();
    DateianlagenVerzeichnisAuswaehlen();
    QDir::setCurrent(vorher);
    BildAnzeigen();
}

void Tfrmtubestock_Maske::btnTextdokumentClick()
{
    const QString ordner = anlagenpfadAusId();
    // The folder has to exist before the template is copied, since QFile::copy creates no
    // directories.
    QDir().mkpath(ordner);
    QString name = QStringLiteral("text.rtf");
    if (!Prompt::aktuell().eingabe(Meldungstext(672), Meldungstext(673), name))
        return;
    // The document always lands in the record's folder.
    const QString ziel = TextdokumentZiel(ordner, name.trimmed());
    if (ziel.isEmpty()) {
        Prompt::zeigen(QString::fromUtf8("ungültiger Dateiname: '") + name + QLatin1Char('\''));
        return;
    }
    if (!TextdokumentVorlageKopieren(AnbindungProgrammordner(), ziel)) {
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + QFileInfo(ziel).fileName()
                       + QStringLiteral("', write protected?"));
        return;
    }
    // The window takes no input while the document is being opened, so no second click can start
    // another one meanwhile. A document the link check refuses stays in the folder unopened, and
    // the steps below run all the same.
    setEnabled(false);
    // Only documents are opened, never started.
    if (Shell::linkErlaubt(ziel, Shell::LinkArt::WebUndDokumente))
        ShellAusfuehrenUndWarten(ziel, QStringLiteral("open"));
    setEnabled(true);
    // The opener may return while the document is still being edited, so the reading below can
    // come too early; the flag has the remarks read again when the program is next activated.
    roehrenDb().anlagen.bemerkungNachAktivierung = true;
    BemerkungNeuLesen(ordner, *rtfBemerkung->document());
    DateianlagenVerzeichnisAuswaehlen();
    QDir::setCurrent(AnbindungProgrammordner());
}

void Tfrmtubestock_Maske::btnWebcamFotoClick()
{
    WebcamAnbindung &w = roehrenDb().webcam;
    // The hooks are empty until the webcam window has entered them, and calling an empty
    // std::function throws. Hence the test before the first call.
    if (!w.zeigen) {
        nochNichtVerfuegbar(QStringLiteral("TfrmVideoCapture"));
        return;
    }
    w.zeigen(this);
    // The running flag can be asked only after the window is shown, because its activation is what
    // starts the webcam. When none runs, the window just opened is closed again.
    if (!w.laeuft || !w.laeuft()) {
        Prompt::zeigen(QStringLiteral("keine Webcam gefunden"));
        if (w.schliessen)
            w.schliessen();
        return;
    }
    WartenMs(200);
    const QString vorher = QDir::currentPath();
    const QString ordner = anlagenpfadAusId();
    const QString datei = WebcamFotoName(ordner, edttubestock_Designatio->text(), edttubestock_Id->text().trimmed());
    QDir().mkpath(ordner);
    // An empty name means that no free or permitted name was found: no photo is taken then, but
    // list, directory and focus are still put in order.
    if (!datei.isEmpty())
        w.fotoSpeichern(datei);
    DateianlagenVerzeichnisAuswaehlen();
    QDir::setCurrent(vorher);
    BildAnzeigen();
    activateWindow();
    setFocus();
    // Tag 2 has the editor closed by its timer after the photo. A missing property reads as 0, so
    // the window then stays open.
    if (property("tag").toInt() == 2)
        tmrSchliesseForm->start();
}

void Tfrmtubestock_Maske::edtPfadDateianlagenClick()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (ordner.isEmpty())
        return;
    // The folder is created so that the path placed on the clipboard really leads somewhere. What
    // is copied is the text of the edit, with native separators and one at its end, not the shared
    // path.
    QDir().mkpath(ordner);
    edtPfadDateianlagen->selectAll();
    QGuiApplication::clipboard()->setText(edtPfadDateianlagen->text());
}

void Tfrmtubestock_Maske::edtPfadDateianlagenDblClick()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    Shell::ordnerZeigen(ordner);
    QDir::setCurrent(AnbindungProgrammordner());
}

void Tfrmtubestock_Maske::ApplicationEvents1Activate()
{
    AnlagenZustand &a = roehrenDb().anlagen;
    // While the editor is hidden the request stays pending for a later activation. It is cleared
    // before the reading, so each request gives one attempt here, and a failed one leaves the box
    // as it is.
    if (a.bemerkungNachAktivierung && isVisible()) {
        a.bemerkungNachAktivierung = false;
        BemerkungNeuLesen(roehrenDb().dateianlagenpfad, *rtfBemerkung->document());
    }
    if (roehrenDb().offeneListe != QLatin1String("2"))
        return;
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (DokumentenordnerVorhanden(ordner)) {
        FileListBoxEx1->setEnabled(true);
        // A list already showing this folder is only refreshed; the folder is set anew just when
        // the record's path has changed since.
        if (FileListBoxEx1->ordner() == ordner)
            FileListBoxEx1->aktualisieren();
        else
            FileListBoxEx1->setzeOrdner(ordner);
    }
    QDir::setCurrent(AnbindungProgrammordner());
    BildAnzeigen();
}

// Looks for a picture by the designation and falls back to the kKeinBild file of the same folder.
// The name label holds the full path of a found picture and is empty for the fallback. Without the
// picture collection nothing is touched, and the label keeps what it showed.
void Tfrmtubestock_Maske::RoehrenbildLaden()
{
    if (!roehrenDb().roehrenbilderVorhanden)
        return;
    const QString programmordner = AnbindungProgrammordner();
    QDir::setCurrent(programmordner);
    const QString ordner = Pfade::inOrdner(programmordner, kRoehrenbildOrdner);
    const QString datei = RoehrenbildFinden(ordner, QString(), edttubestock_Designatio->text());
    if (!datei.isEmpty()) {
        QImageReader leser(datei);
        BildInLabelZeigen(imgBild, leser.read());
        labBildname->setText(datei);
    } else {
        QImageReader leser(Pfade::inOrdner(ordner, kKeinBild));
        BildInLabelZeigen(imgBild, leser.read());
        labBildname->clear();
    }
}
