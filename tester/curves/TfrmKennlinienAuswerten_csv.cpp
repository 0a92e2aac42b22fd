// The evaluation window's exports: the curve CSV file ("speichern" with "Daten
// (Valdrix.csv)"), the chart pictures (bmp, jpg) and their re-load as background, the
// proposal of the export path, "lastDirCSV.dat" and "zurückladen"; the rescaling of stored
// pixel positions and the remarks written into the chart.
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/zeichenelemente.h"
#include "tester/curves/kurvencsv.h"
#include "common/speicherfehler.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

QString letzterOrdnerDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("lastDirCSV.dat"));
}

// The folder kept in "lastDirCSV.dat" (native, ending in "/"); empty without the file.
QString letzterOrdner()
{
    QFile f(letzterOrdnerDatei());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // One line of at most 4096 bytes is read; the loop below takes off the "\r\n" that
    // letztenOrdnerSchreiben() puts behind the path.
    QByteArray zeile = f.readLine(4096);
    while (zeile.endsWith('\n') || zeile.endsWith('\r'))
        zeile.chop(1);
    QString ordner = Pfade::nachNativ(CodePage::vonAnsi(zeile), bibliothek().programmordner);
    // Must come before the slash is added: an empty path would otherwise turn into "/", the root
    // folder.
    if (ordner.isEmpty())
        return QString();
    // The callers append a file name or pattern directly, so the separator has to be there
    // already.
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

// Counterpart of letzterOrdner(): converts the path to its stored form and writes it as one ANSI
// line. A short write counts as a failure and returns false; the callers then log it and carry on
// with their export or import.
bool letztenOrdnerSchreiben(const QString &ordner)
{
    QString gespeichert = Pfade::nachGespeichert(ordner, bibliothek().programmordner, true);
    TextNachPuffer(gespeichert);
    const QByteArray zeile = CodePage::nachAnsi(PufferNachText()) + "\r\n";
    return GanzeDatei::schreiben(letzterOrdnerDatei(), [&zeile](QIODevice &d) { return d.write(zeile) == zeile.size(); });
}

// Gives the folder without a trailing slash, except for the root itself, which stays "/". The save
// methods test for exactly that value.
QString ordnerVon(const QString &datei)
{
    const QString o = QFileInfo(datei).absolutePath();
    return o;
}

} // namespace

// The current folder belongs to the whole process, so after a file dialog it is set back for code
// that uses relative paths. With no program folder known it stays as it is.
void programmordnerZurueck()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

// Builds the path proposed in the save dialog from the chosen target: 0 the measurement folder, 1
// the document folder of the stock number, 2 the folder used last. An empty result means there is
// no proposal, as with target 2 before "lastDirCSV.dat" exists. The measurement folder is joined
// without a separator, so it must bring its own.
QString TfrmKennlinienAuswerten::ExportDateinameBilden(const QString &name) const
{
    switch (gruppenIndex(radGrafikSpeichernZiel)) {
    case 0:
        return bibliothek().messdatenOrdner + name;
    case 1: {
        const QString nummer = MessnummerOrdnerName(edtMessungNummer->text());
        if (nummer.isEmpty())
            return QString();
        return bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + nummer + QLatin1Char('/') + name;
    }
    case 2: {
        const QString ordner = letzterOrdner();
        return ordner.isEmpty() ? QString() : ordner + name;
    }
    default:
        return QString();
    }
}

void TfrmKennlinienAuswerten::btnBildSpeichernClick()
{
    if (gruppenIndex(radGrafikSpeichernFormat) == 2)
        BildSpeichernCSVExecute();
    else
        BildSpeichernJPGBMPExecute();
}

QImage TfrmKennlinienAuswerten::chartBild()
{
    // Drawn directly, so that a hidden or minimised window gives its picture too.
    if (crtKennlinie->testAttribute(Qt::WA_PendingResizeEvent)) {
        // A widget resized while hidden gets its resize event only when shown. Delivering it here,
        // synchronously, lets the viewport size read below match the current size.
        QResizeEvent e(crtKennlinie->size(), QSize());
        QCoreApplication::sendEvent(crtKennlinie, &e);
    }
    QWidget *v = crtKennlinie->viewport();
    QImage bild(v->size(), QImage::Format_RGB32);
    // A new QImage has undefined content, so it is filled before anything is drawn.
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHints(crtKennlinie->renderHints());
    // The cross position lives in the shared model, so it is saved, set to 0 for the drawing and
    // put back afterwards; otherwise taking a picture would move the cross on screen.
    const int kx = modell.kreuzX, ky = modell.kreuzY;
    modell.kreuzX = modell.kreuzY = 0; // the mouse cross is no part of the picture
    m_bildAufnahme = true;
    // The backdrop goes first because the scene is painted over it. The flag m_bildAufnahme is
    // raised for this one call and must be lowered again before normal drawing.
    unterlageZeichnen(p, plotFlaeche());
    m_bildAufnahme = false;
    modell.kreuzX = kx;
    modell.kreuzY = ky;
    // The source is the part of the scene now visible in the viewport and the target is the whole
    // image, so the picture shows the same section as the window.
    crtKennlinie->scene()->render(&p, QRectF(QPointF(0, 0), v->size()),
                                  crtKennlinie->mapToScene(v->rect()).boundingRect());
    // Painting has to end before the image is handed on, as the painter still holds it until then.
    p.end();
    return bild;
}

// Runs in a fixed order: check the target, ask for the file, refuse the root folder, create the
// stock folder, then take the picture and write it. Returns true only if the file was written.
bool TfrmKennlinienAuswerten::BildSpeichernJPGBMPExecute()
{
    const bool bmp = gruppenIndex(radGrafikSpeichernFormat) == 0;
    const QString endung = bmp ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
    const int ziel = gruppenIndex(radGrafikSpeichernZiel);
    const QString nummer = edtMessungNummer->text();
    QString name = edtUeberschrift->text();
    // A title "Test" with number 12 saved as bitmap becomes "Test_#12.bmp"; without a number it is
    // "Test.bmp".
    if (!nummer.isEmpty())
        name += QStringLiteral("_#") + nummer;
    name += endung;
    if (ziel == 1
        && (nummer.isEmpty() || labSynchroTubeStockRName->text().isEmpty() || MessnummerOrdnerName(nummer).isEmpty())) {
        Prompt::zeigen(Meldungstext(846));
        return false;
    }
    const QString filter = bmp ? QStringLiteral("*.* (*.*);;*.bmp (*.bmp)") : QStringLiteral("*.* (*.*);;*.jpg (*.jpg)");
    const QString datei = Prompt::aktuell().dateiSpeichern(QString(), ExportDateinameBilden(name), filter);
    if (datei.isEmpty()) {
        programmordnerZurueck();
        return false;
    }
    const QString ordner = ordnerVon(datei);
    if (QDir::cleanPath(ordner) == QStringLiteral("/")) {
        Prompt::zeigen(Meldungstext(845));
        return false;
    }
    if (ziel == 2 && !letztenOrdnerSchreiben(ordner))
        MemoZeileAnhaengenText(SpeicherFehlerText(QStringLiteral("lastDirCSV.dat")));
    // Created after the dialog, so cancelling leaves no empty folder behind. mkpath() also makes
    // missing parents and accepts a folder that already exists.
    if (ziel == 1)
        QDir().mkpath(bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + MessnummerOrdnerName(nummer));
    const QImage bild = chartBild();
    // The clipboard gets the picture before the file is attempted, so it is there even if saving
    // fails.
    QApplication::clipboard()->setImage(bild);
    // The format follows the extension, whatever its case.
    const QString suffix = QFileInfo(datei).suffix().toLower();
    // "Test.JPEG" gives "jpeg" and is written as JPG. A name without an extension ends in nullptr
    // and is refused below; unlike the CSV export, none is added.
    const char *format = suffix == QLatin1String("bmp")                                        ? "BMP"
                         : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPG"
                                                                                                : nullptr;
    bool ok = false;
    if (!format) {
        Prompt::zeigen(QStringLiteral("Bild '") + datei
                       + QStringLiteral("' nicht gespeichert: nur die Endungen .bmp, .jpg und .jpeg sind möglich"));
    } else {
        // Writing to a device gives QImage no file name to derive the format from, so it must be
        // passed explicitly.
        ok = GanzeDatei::schreiben(datei, [&bild, format](QIODevice &d) { return bild.save(&d, format); });
        if (!ok) {
            const QString text = SpeicherFehlerText(datei);
            MemoZeileAnhaengenText(text);
            Prompt::zeigen(text);
        }
    }
    programmordnerZurueck();
    return ok;
}

// Asks for a file to load, starting at the chosen target. For target 1 the caller must have
// checked the stock number, since an empty one would leave a gap in the path. For the remaining
// target the file opened last in this window stands in while no folder is stored. An empty return
// means cancelled and leaves the remembered file and folder untouched.
QString TfrmKennlinienAuswerten::importDateiWaehlen(const QString &muster, const QString &filter)
{
    const int ziel = gruppenIndex(radGrafikSpeichernZiel);
    QString vorschlag;
    if (ziel == 0)
        vorschlag = bibliothek().messdatenOrdner + muster;
    else if (ziel == 1)
        vorschlag = bibliothek().programmordner + QStringLiteral("/tubestock_docs/")
                    + MessnummerOrdnerName(edtMessungNummer->text()) + QLatin1Char('/') + muster;
    else
        vorschlag = letzterOrdner().isEmpty() ? m_letzteImportDatei : letzterOrdner() + muster;
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), vorschlag, filter);
    programmordnerZurueck();
    if (datei.isEmpty())
        return datei;
    m_letzteImportDatei = datei;
    if (ziel == 2 && !letztenOrdnerSchreiben(ordnerVon(datei)))
        MemoZeileAnhaengenText(SpeicherFehlerText(QStringLiteral("lastDirCSV.dat")));
    return datei;
}

void TfrmKennlinienAuswerten::bildZurueckladen()
{
    const QString muster = gruppenIndex(radGrafikSpeichernFormat) == 0 ? QStringLiteral("*.bmp") : QStringLiteral("*.jpg");
    const QString datei = importDateiWaehlen(muster, QStringLiteral("Bild/Picture *.bmp; *.jpg (*.bmp *.jpg)"));
    if (datei.isEmpty())
        return;
    QImage bild;
    // Loaded into a local image first, so the members below change only after a successful read.
    if (!bild.load(datei)) {
        // The chart keeps what it had.
        Prompt::zeigen(QStringLiteral("Bild '") + datei + QStringLiteral("' kann nicht gelesen werden"));
        return;
    }
    labHintergrundgrafikFile->setText(datei);
    hintergrundBild = bild;
    hintergrundGanz = true;
    MemoZeileAnhaengenText(Meldungstext(847));
    QCoreApplication::processEvents();
    modell.bandStart = modell.bandEnde;
    // setChecked() emits no clicked(), so the handler is called by hand to make the change take
    // effect.
    chkGitterlinien->setChecked(false);
    chkGitterlinienClick();
    chartAktualisieren();
}

void TfrmKennlinienAuswerten::actSkalierenExecute()
{
    // Pending resize events are handled first, so that plotFlaeche() measures the current plot
    // area and the positions are scaled to the right size.
    QCoreApplication::processEvents();
    const QRectF p = plotFlaeche();
    Zeichnen::skalieren(*grdZeichnen, modell, p.width(), p.height());
    chartAktualisieren();
}

void TfrmKennlinienAuswerten::btnBemerkungenInGrafikEinbettenClick()
{
    // QFontInfo reports the pixel size really used, even for a font set in points, where
    // QFont::pixelSize() would be -1. It is passed on negated: 11 pixels become -11.
    const int hf = -QFontInfo(btnBemerkungenInGrafikEinbetten->font()).pixelSize();
    Zeichnen::bemerkungenEinbetten(*grdZeichnen, edtUeberschrift->text(), bemerkungsZeilen(), hf);
    chartAktualisieren();
    QCoreApplication::processEvents();
}

// Follows the same target and folder checks as the picture export, then gathers title, curves,
// axes, markers and drawing grid in one KurvenCsvInhalt. The writer gets nothing but this
// structure, so a value missing here is missing in the file.
bool TfrmKennlinienAuswerten::BildSpeichernCSVExecute()
{
    const int ziel = gruppenIndex(radGrafikSpeichernZiel);
    const QString nummer = edtMessungNummer->text();
    const QString name = KurvenCsvDateiname(edtUeberschrift->text(), nummer);
    // The attachment folder of a stock record needs an existing record, and its number
    // must be a plain whole number: it becomes a folder name.
    if (ziel == 1
        && (nummer.isEmpty() || labSynchroTubeStockRName->text().isEmpty() || MessnummerOrdnerName(nummer).isEmpty())) {
        Prompt::zeigen(Meldungstext(846));
        return false;
    }
    QString datei = Prompt::aktuell().dateiSpeichern(QString(), ExportDateinameBilden(name),
                                                     QStringLiteral("*.* (*.*);;*Valdrix.csv (*Valdrix.csv)"));
    if (datei.isEmpty()) {
        programmordnerZurueck();
        return false;
    }
    // "Test" becomes "Test.csv"; a name that already has an extension keeps it, whatever it is.
    if (QFileInfo(datei).suffix().isEmpty())
        datei += QStringLiteral(".csv");
    const QString ordner = ordnerVon(datei);
    if (QDir::cleanPath(ordner) == QStringLiteral("/")) {
        Prompt::zeigen(Meldungstext(845));
        return false;
    }
    if (ziel == 1)
        QDir().mkpath(bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + MessnummerOrdnerName(nummer));
    if (ziel == 2 && !letztenOrdnerSchreiben(ordner))
        MemoZeileAnhaengenText(SpeicherFehlerText(QStringLiteral("lastDirCSV.dat")));

    KurvenCsvInhalt in;
    // Date and time come back through the same text buffer, so each must be fetched with
    // PufferNachText() before the next call overwrites it.
    DatumHeute();
    in.datum = PufferNachText();
    UhrzeitJetzt();
    in.zeit = PufferNachText();
    // Without a main environment the version simply keeps its initial value and the export goes
    // on.
    if (PruefUmgebung *u = hauptUmgebung())
        in.version = u->anzeigeText(QStringLiteral("labVersion"));
    in.roehre = roehre().nameZuLaden;
    in.ueberschrift = edtUeberschrift->text();
    in.bemerkungen = bemerkungsZeilen();
    in.id = nummer;
    // All series are copied, empty ones too, so the index in the file content equals the index in
    // the model.
    for (int k = 0; k < Auswertung::kSerien; ++k) {
        in.kurven[k].titel = modell.serien[k].titel;
        in.kurven[k].punkte = modell.serien[k].punkte;
    }
    in.linksMax = modell.linksMaxWirksam();
    in.untenMin = modell.untenMinWirksam();
    in.untenMax = modell.untenMaxWirksam();
    in.autoSkala = chkAutoscale->isChecked();
    // The reference size travels with the drawing rows, which hold positions in pixels and mean
    // little without it.
    in.referenzBreite = modell.referenzBreite;
    in.referenzHoehe = modell.referenzHoehe;
    in.aktuelleMarkierung = modell.aktuelleMarkierung;
    for (int i = 0; i < Auswertung::kMarkierungen; ++i)
        in.markierungen[i] = modell.markierungen[i];
    for (int r = 0; r < grdZeichnen->rowCount(); ++r) {
        QStringList zeile;
        // cell() takes the column first, then the row. Every grid row is written, but just the
        // first kZeichnenSpalten columns.
        for (int c = 0; c < KurvenCsv::kZeichnenSpalten; ++c)
            zeile.append(grdZeichnen->cell(c, r));
        in.zeichnen.append(zeile);
    }
    const bool ok = GanzeDatei::schreiben(datei, [&in](QIODevice &d) { return KurvenCsvSchreiben(in, d); });
    programmordnerZurueck();
    if (!ok) {
        const QString text = SpeicherFehlerText(datei);
        MemoZeileAnhaengenText(text);
        Prompt::zeigen(text);
    }
    return ok;
}

void TfrmKennlinienAuswerten::MemoZeileAnhaengenText(const QString &zeile)
{
    // Added as plain text, so characters such as "<" in a file name appear literally.
    memMeldung->appendPlainText(zeile);
}

// Loads a file in one of two ways. With ladeModus 1 the path comes from the start argument and the
// dialog is shown without blocking; otherwise the user picks a file and the dialog runs modally.
// Unless the CSV format (index 2) is selected, the second way loads a background picture instead
// and returns early.
void TfrmKennlinienAuswerten::btnCSVZurueckladenClick()
{
    auto *dialog = qobject_cast<TfrmKennlinienCsvZurueckladen *>(FensterVon(QStringLiteral("TfrmKennlinienCsvZurueckladen")));
    if (!dialog)
        return;
    QString datei;
    if (haupt().ladeModus == 1) {
        datei = haupt().startArgument;
    } else {
        const int ziel = gruppenIndex(radGrafikSpeichernZiel);
        const QString nummer = edtMessungNummer->text();
        if (ziel == 1
            && (nummer.isEmpty() || labSynchroTubeStockRName->text().isEmpty() || MessnummerOrdnerName(nummer).isEmpty())) {
            Prompt::zeigen(Meldungstext(846));
            return;
        }
        if (gruppenIndex(radGrafikSpeichernFormat) != 2) {
            bildZurueckladen();
            return;
        }
        // The empty pattern makes the proposal a bare folder for targets 0 and 1; the filter does
        // the narrowing.
        datei = importDateiWaehlen(QString(), QStringLiteral("Valdrix csv (*Valdrix.csv)"));
        if (datei.isEmpty())
            return;
    }
    // One file at a time: a dialog still open from an earlier hand-over goes first.
    if (dialog->isVisible())
        dialog->close();
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompt::zeigen(QStringLiteral("Datei '") + datei + QStringLiteral("' kann nicht gelesen werden"));
        return;
    }
    // Loading comes before showing, so the dialog opens filled and geprueft() already has a result
    // to report below.
    dialog->dateiLaden(f.readAll());
    if (haupt().ladeModus == 1) {
        dialog->show();
        // With importFlag 0 a file that passed the check is imported at once. The closing timer
        // starts in either case, so a refused file does not leave the dialog standing; with
        // another value the dialog waits for the operator.
        if (haupt().importFlag == 0) {
            if (dialog->geprueft())
                dialog->btnImportierenClick();
            dialog->tmrClose->start();
        }
    } else {
        // exec() returns once the dialog is closed, so the flag is reset after the import decision
        // has been made.
        dialog->exec();
        haupt().importFlag = 0;
    }
    // Counterpart to bildZurueckladen(), which switches the grid lines off. After a hand-over this
    // runs while the dialog may still be open, because show() returns immediately.
    chkGitterlinien->setChecked(true);
    chkGitterlinienClick();
    // "wurde geladen" is logged by the import itself: a refused file, "abbrechen" or an
    // import left to the operator has loaded nothing yet.
}
