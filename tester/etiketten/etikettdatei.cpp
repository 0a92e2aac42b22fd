/*
 * Turns a label's layout texts into a file of tagged values, a printed document and a screen
 * preview. Measures stay text until the point of use, where EtikettMass parses and bounds them, so
 * both drawing routines work on small whole numbers. Printing counts in tenths of a millimetre,
 * the preview in pixels derived from dpi. Text fields are printed through the shared label
 * variables, which therefore have to be filled before EtikettAufDrucker runs; the preview shows
 * the raw field text. A picture that is not there is skipped in both and does not stop the rest.
 */
#include "tester/etiketten/etikettdatei.h"

#include "common/druckbilder.h"
#include "common/drucklayout.h"
#include "common/pfeilbarcode.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "platform/drucker.h"
#include "platform/pfade.h"
#include "platform/stringgrid.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// Only the exact capital "Y" switches a style on; "y", "N" and an empty cell all count as off.
bool ja(const QString &zelle)
{
    return zelle == QLatin1String("Y");
}

// Gives a null image for an empty name, a name that leads to no regular file, and content QImage
// cannot decode. Callers need just the one isNull test.
QImage bildLaden(const QString &datei)
{
    if (datei.isEmpty())
        return {};
    const QString gefunden = Pfade::finden(datei);
    if (!QFileInfo(gefunden).isFile())
        return {};
    return QImage(gefunden);
}

} // namespace

namespace {
// The leading whole number of a measure (blanks, a sign, digits), held at a value far
// beyond any label so that a long row of digits does not wrap.
qint64 massWert(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negativ = text.at(i++) == QLatin1Char('-');
    qint64 wert = 0;
    // The cap of 2^40 is applied after each digit, so the next multiplication by ten stays far
    // inside 64 bits however many digits follow. The first other character ends the number: "-7
    // mm" gives -7.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        wert = std::min<qint64>(wert * 10 + (text.at(i).unicode() - u'0'), qint64(1) << 40);
    return negativ ? -wert : wert;
}
} // namespace

// Out-of-range input is held at the limit, not rejected: "5000" gives 1000 and "-5000" gives
// -1000.
int EtikettMass(const QString &text)
{
    // Every measure of the preview and the print passes here: bounded to what a label can
    // hold, the pixel and printer-unit computations after it cannot overflow.
    return static_cast<int>(std::clamp<qint64>(massWert(text), -kEtikettMassGrenze, kEtikettMassGrenze));
}

QString EtikettMassMeldung(const QString &feld)
{
    return QString::fromUtf8("Fehler: %1 ist zu groß - ein Etikett hält höchstens %2 (mm, Schrift in Punkt)")
        .arg(feld)
        .arg(kEtikettMassGrenze);
}

// Tests the value before clamping, since the result of EtikettMass would pass every time. "1000"
// is valid and "1001" is not; a text without digits counts as 0 and passes.
bool EtikettMassGueltig(const QString &text)
{
    const qint64 w = massWert(text);
    return w >= -kEtikettMassGrenze && w <= kEtikettMassGrenze;
}

// The sequence of these calls is the file format. A value added, dropped or moved here needs the
// same change in EtikettDateiLesen, or the values after it land in the wrong fields.
void EtikettDateiSchreiben(QIODevice &datei, const EtikettWerte &w, const StringGrid &grid)
{
    TextSpeichern(w.breite, datei);
    TextSpeichern(w.hoehe, datei);
    GridSpeichern(grid, datei, 0);
    BoolSpeichern(w.barcode, datei);
    BoolSpeichern(w.barcodeName, datei);
    BoolSpeichern(w.barcodeId, datei);
    TextSpeichern(w.barcodeX, datei);
    TextSpeichern(w.barcodeY, datei);
    BoolSpeichern(w.drehen, datei);
    TextSpeichern(w.offsetX, datei);
    TextSpeichern(w.offsetY, datei);
    BoolSpeichern(w.rahmen, datei);
    TextSpeichern(w.hintergrund, datei);
    TextSpeichern(w.rahmenAbstand, datei);
}

// Assigns straight into w, so a damaged file still overwrites the layout that was there. A caller
// that wants to keep the old values has to pass a copy.
void EtikettDateiLesen(QIODevice &datei, EtikettWerte &w, StringGrid &grid)
{
    w.breite = TextLaden(datei);
    w.hoehe = TextLaden(datei);
    GridLaden(grid, datei, kEtikettGridGrenze);
    w.barcode = IntLaden(datei) != 0;
    w.barcodeName = IntLaden(datei) != 0;
    w.barcodeId = IntLaden(datei) != 0;
    w.barcodeX = TextLaden(datei);
    w.barcodeY = TextLaden(datei);
    w.drehen = IntLaden(datei) != 0;
    w.offsetX = TextLaden(datei);
    w.offsetY = TextLaden(datei);
    w.rahmen = IntLaden(datei) != 0;
    w.hintergrund = TextLaden(datei);
    w.rahmenAbstand = TextLaden(datei);
}

// With the name "EL34" and the ID "17" this gives "EL34#17", with the ID alone "#17", and with
// neither an empty text. The "#" depends on the flag only, so an empty VID still leaves "EL34#".
QString EtikettBarcodeText(bool name, bool id)
{
    QString text;
    if (name)
        text = etikett()[EV::VDESIGNATIONORIG];
    if (id)
        text += QLatin1Char('#') + etikett()[EV::VID];
    return text;
}

bool EtikettAufDrucker(Drucker &drucker, const EtikettWerte &w, const StringGrid &grid)
{
    // A running document is tested for first, so beginDoc is not called in the middle of another
    // job.
    if (drucker.printing() || !drucker.beginDoc())
        return false;
    DruckDokumentWaechter waechter(drucker);
    DruckCanvas &c = drucker.canvas();
    const int ox = EtikettMass(w.offsetX);
    const int oy = EtikettMass(w.offsetY);
    const int breite = EtikettMass(w.breite);
    const int hoehe = EtikettMass(w.hoehe);
    c.pen.farbe = Qt::black;
    c.pen.stil = Qt::SolidLine;

    // The print shifts the background with the offset (the preview does not).
    const QImage hintergrund = bildLaden(w.hintergrund);
    // A QRect made from two points includes its lower right corner, hence the -1: a 40 mm wide
    // label without offset covers units 0 to 399.
    if (!hintergrund.isNull())
        c.stretchDraw(QRect(QPoint(ox * 10, oy * 10), QPoint((ox + breite) * 10 - 1, (oy + hoehe) * 10 - 1)),
                      hintergrund);

    if (w.barcode) {
        // The rotation is put into the print state before the barcode picture is made; the picture
        // is then read back from its file.
        druckZustand().barcodeDrehen = w.drehen ? 1 : 0;
        const QString datei = BarcodeBitmapDatei();
        // A barcode picture that could not be made or has no size gives no box.
        if (BarcodeBitmapErzeugen(EtikettBarcodeText(w.barcodeName, w.barcodeId), kBarcodeCode93)) {
            const QImage bild = bildLaden(datei);
            if (!bild.isNull() && bild.width() > 0 && bild.height() > 0) {
                const int bx = (EtikettMass(w.barcodeX) + ox) * 10;
                const int by = (EtikettMass(w.barcodeY) + oy) * 10;
                // The short side is fixed at 12 mm and the long side follows the picture's
                // proportions in whole millimetres, because the division comes before the factor
                // 10. An upright picture of 310 x 47 pixels gives 3720 / 47 = 79, so a box of 790
                // x 120 units.
                const QSize box = w.drehen ? QSize(120, (bild.height() * 12 / bild.width()) * 10)
                                           : QSize((bild.width() * 12 / bild.height()) * 10, 120);
                c.stretchDraw(QRect(QPoint(bx, by), box), bild);
            }
        }
    }

    if (w.rahmen) {
        // The corners come from label size and inset alone, without the offset. For 40 x 21 mm and
        // inset 1, v is 10, r is 389 and u is 199.
        const int v = EtikettMass(w.rahmenAbstand) * 10;
        const int r = breite * 10 - v - 1;
        const int u = hoehe * 10 - v - 1;
        if (QPainter *p = c.painter()) {
            // A line at unit x covers unit x itself (x to x + 1), as on a printer's raster;
            // so a frame with inset 0 lies whole on the label's outermost units.
            p->save();
            // The line starts and ends in the same corner; the square cap fills that corner, which
            // a flat cap would leave notched with a wide pen.
            p->setPen(QPen(c.pen.farbe, c.pen.breite, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p->setBrush(Qt::NoBrush);
            p->translate(0.5, 0.5);
            const QPoint punkte[5] = {{v, v}, {r, v}, {r, u}, {v, u}, {v, v}};
            p->drawPolyline(punkte, 5);
            p->restore();
        } else {
            // Without a painter the same four corners are drawn through the canvas itself.
            c.moveTo(v, v);
            c.lineTo(r, v);
            c.lineTo(r, u);
            c.lineTo(v, u);
            c.lineTo(v, v);
        }
    }

    const DruckCanvas::Pinsel pinsel = c.brush;
    c.brush.stil = Qt::NoBrush; // texts over the background
    // Row 0 is the header. Rows without text are skipped before they touch the font.
    for (int z = 1; z < grid.rowCount(); ++z) {
        const QString text = grid.cell(0, z);
        if (text.isEmpty())
            continue;
        drucker.setFontSize(EtikettMass(grid.cell(3, z)));
        // An empty font cell keeps the name set by an earlier row, so the order of the rows
        // matters.
        if (!grid.cell(4, z).isEmpty())
            c.font.name = grid.cell(4, z);
        c.font.fett = ja(grid.cell(5, z));
        c.font.kursiv = ja(grid.cell(6, z));
        c.font.unterstrichen = ja(grid.cell(7, z));
        c.font.durchgestrichen = false;
        c.textOut((EtikettMass(grid.cell(1, z)) + ox) * 10, (EtikettMass(grid.cell(2, z)) + oy) * 10,
                  EtikettVariablenErsetzen(text));
    }
    c.brush = pinsel;
    return waechter.beenden();
}

QImage EtikettVorschau(const EtikettWerte &w, const StringGrid &grid, int dpi, int aktuelleZeile,
                       const QString &musterOrdner)
{
    const int p = dpi > 0 ? dpi : 96;
    // Counts 25 mm to the inch and drops the fraction: 10 mm at 96 dpi is 960 / 25 = 38 pixels.
    // The factor 0.04 below is the same scale.
    auto mm = [p](int wert) { return wert * p / 25; };
    const int ox = EtikettMass(w.offsetX);
    const int oy = EtikettMass(w.offsetY);
    // 40 mm at 96 dpi gives 153 pixels. The lower bound keeps zero and negative sizes from making
    // an invalid image, the upper one limits the memory taken.
    const int breite = static_cast<int>(std::clamp(p * EtikettMass(w.breite) * 0.04, 1.0, 8000.0));
    const int hoehe = static_cast<int>(std::clamp(p * EtikettMass(w.hoehe) * 0.04, 1.0, 8000.0));
    // A label of no size still gets one white pixel, so the window has something to show.
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.setDotsPerMeterX(qRound(p / 0.0254));
    bild.setDotsPerMeterY(qRound(p / 0.0254));
    bild.fill(Qt::white);
    QPainter g(&bild);
    g.setPen(Qt::black);

    const QImage hintergrund = bildLaden(w.hintergrund);
    if (!hintergrund.isNull())
        g.drawImage(QRect(0, 0, bild.width(), bild.height()), hintergrund);

    if (w.barcode) {
        // The preview makes no barcode of its own: a sample picture, picked by rotation, stands in
        // at the place and height of the printed one.
        const QImage muster =
            bildLaden(Pfade::inOrdner(musterOrdner, w.drehen ? QStringLiteral("Barcodexx.bmp") : QStringLiteral("Barcodex2.bmp")));
        // Without a sample picture (missing or empty) there is no box to draw.
        if (!muster.isNull() && muster.width() > 0 && muster.height() > 0) {
            const int links = mm(EtikettMass(w.barcodeX) + ox);
            const int oben = mm(EtikettMass(w.barcodeY) + oy);
            int rechts, unten;
            if (w.drehen) {
                const int r = muster.height() * 12 / muster.width();
                rechts = links + mm(12);
                unten = oben + mm(r);
            } else {
                const int r = muster.width() * 12 / muster.height();
                rechts = links + mm(r);
                unten = oben + mm(12);
            }
            g.drawImage(QRect(QPoint(links, oben), QPoint(rechts - 1, unten - 1)), muster);
        }
    }

    if (w.rahmen) {
        const int b = static_cast<int>(p * EtikettMass(w.rahmenAbstand) * 0.04);
        const int r = bild.width() - b - 1;
        const int u = bild.height() - b - 1;
        const QPoint punkte[5] = {{b, b}, {r, b}, {r, u}, {b, u}, {b, b}};
        g.drawPolyline(punkte, 5);
    }

    QFont schrift(QStringLiteral("ARIAL"));
    for (int z = 1; z < grid.rowCount(); ++z) {
        const QString text = grid.cell(0, z);
        if (text.isEmpty())
            continue;
        const int punkte = EtikettMass(grid.cell(3, z));
        // QFont accepts only pixel sizes above 0, so a size of 0 or less keeps that of the row
        // before. A point is 1/72 inch: 12 points at 96 dpi are 16 pixels.
        if (punkte > 0)
            schrift.setPixelSize(std::max(1, punkte * p / 72));
        if (!grid.cell(4, z).isEmpty())
            schrift.setFamily(grid.cell(4, z));
        schrift.setBold(ja(grid.cell(5, z)));
        schrift.setItalic(ja(grid.cell(6, z)));
        schrift.setUnderline(ja(grid.cell(7, z)));
        schrift.setStrikeOut(false);
        g.setFont(schrift);
        g.setPen(z == aktuelleZeile ? Qt::red : Qt::black);
        const QPoint oben(mm(EtikettMass(grid.cell(1, z)) + ox), mm(EtikettMass(grid.cell(2, z)) + oy));
        // drawText places the baseline, so the ascent is added to make the cell's position the top
        // of the text.
        g.drawText(oben + QPoint(0, QFontMetrics(schrift).ascent()), text);
    }
    return bild;
}
