/*
 * Turns pictures, string grids and text lines into output on the shared printer component; raw
 * bytes go past it to a named printer, and a window area can be saved as a bitmap. The picture
 * routines load by file name, settle the size, and meet in one drawing step that logs what the
 * page will cut off. Sizes are worked out in layout units and multiplied by the print state's unit
 * factor just before drawing, while names with "Pixel" take device units directly. The grid
 * routine borrows font, pen width, indents and alignment from the shared print state and puts them
 * back at its end.
 */
#include "common/druckbilder.h"

#include "common/drucklayout.h"
#include "common/warten.h"
#include "platform/codepage.h"
#include "platform/drucker.h"
#include "platform/prompt.h"
#include "platform/rohdruck.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWidget>

#include <cmath>

namespace {

// Cuts toward zero instead of rounding: 37.5 becomes 37 and -2.7 becomes -2, so a positive size
// derived here never exceeds its computed value.
int ganz(double v)
{
    return static_cast<int>(std::trunc(v));
}

// Does nothing without an application object. Otherwise pending events run here, so other handlers
// may execute in the middle of a caller.
void nachrichtenVerarbeiten()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// The reader format by the last letter of the name; empty when not recognised.
QByteArray bildformat(const QString &datei)
{
    // The empty name is caught first because back() must not be called on an empty string.
    const QChar letzter = datei.isEmpty() ? QChar() : datei.back().toLower();
    if (letzter == QLatin1Char('g'))
        return "JPEG";
    if (letzter == QLatin1Char('p'))
        return "BMP";
    return {};
}

// Overwrites bild even on failure, leaving a null image; the return value says which case it is.
bool laden(const QString &datei, const QByteArray &format, QImage &bild)
{
    QImageReader leser(datei, format);
    // The format derived from the name decides the reader, not the file's content.
    leser.setDecideFormatFromContent(false);
    bild = leser.read();
    return !bild.isNull();
}

// The height limit of the page in whole layout units.
void seitenhoeheBegrenzen(int &hoehe)
{
    // Compares the height alone, without the y position: with 2770 printable device units and a
    // factor of 10, a height of 300 becomes 277. The width is left as it is.
    const int u = druckZustand().einheit;
    const double grenze = druckerKomponente().printableHeight() / static_cast<double>(u);
    if (hoehe > grenze)
        hoehe = ganz(grenze);
}

// Takes device units of 0.1 mm, whatever the layout factor is: 1234 gives "123.4".
QString mm(int geraeteEinheiten)
{
    return QString::number(geraeteEinheiten / 10.0, 'f', 1);
}

// Draws the picture into the rectangle (device units); a picture reaching past the
// printable area is cut there by the printer, and the log says so.
void bildZeichnen(const QRect &ziel, const QImage &bild, const QString &datei)
{
    Drucker &d = druckerKomponente();
    // One unit larger than the printable size, so a picture that exactly fills the area, or passes
    // it by one unit, is not logged as cut. A negative x or y does count as outside.
    const QRect seite(0, 0, d.printableWidth() + 1, d.printableHeight() + 1);
    if (!seite.contains(ziel))
        DruckHinweis(QStringLiteral("Druck abgeschnitten: Bild %1 (%2 × %3 mm an %4, %5 mm) reicht über den druckbaren "
                                    "Bereich von %6 × %7 mm")
                         .arg(QFileInfo(datei).fileName(), mm(ziel.width()), mm(ziel.height()), mm(ziel.x()),
                              mm(ziel.y()), mm(seite.width()), mm(seite.height())));
    d.canvas().stretchDraw(ziel, bild);
}

// Takes layout units; signs of width and height are dropped. The lower limit applies only when the
// print state has one set, and it is in device units, hence the multiplication by u in the
// comparison.
void bildAusgeben(int x, int y, int breite, int hoehe, const QImage &bild, const QString &datei)
{
    const int u = druckZustand().einheit;
    breite = std::abs(breite);
    hoehe = std::abs(hoehe);
    // Above the content's lowest line (a print form's footer): shrunk, proportions kept.
    const int grenze = druckZustand().unterkante > 0 ? DruckUnterkante() : 0;
    if (grenze > 0 && (y + hoehe) * u > grenze && hoehe > 0) {
        // Example with factor 10, limit 2700, y 250 and a picture of 60 × 40: 2900 passes the
        // limit, 20 units are free, so it prints as 30 × 20.
        const int frei = grenze / u - y;
        // The picture starts on or below the limit, so no height is left to shrink it into; only
        // the log tells of it.
        if (frei <= 0) {
            DruckHinweis(QStringLiteral("Druck gekürzt: Bild %1 unter dem Inhaltsbereich nicht gedruckt")
                             .arg(QFileInfo(datei).fileName()));
            return;
        }
        breite = ganz(static_cast<double>(breite) * frei / hoehe);
        hoehe = frei;
        DruckHinweis(QStringLiteral("Druck verkleinert: Bild %1 auf %2 × %3 mm, damit es über dem unteren Rand des "
                                    "Inhalts bleibt")
                         .arg(QFileInfo(datei).fileName())
                         .arg(breite)
                         .arg(hoehe));
    }
    bildZeichnen(QRect(x * u, y * u, breite * u, hoehe * u), bild, datei);
}

} // namespace

// Runs pending events between its steps and waits a second before returning. Each failure shows a
// prompt and returns -1 before anything is drawn.
int lbild(int x, int y, int breite, int hoehe, const QString &datei)
{
    nachrichtenVerarbeiten();
    const QByteArray format = bildformat(datei);
    if (format.isEmpty()) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Laden der Datei ") + datei);
        return -1;
    }
    QImage bild;
    if (!laden(datei, format, bild)) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Laden der Datei ") + datei);
        return -1;
    }
    nachrichtenVerarbeiten();
    // A height of 0 would divide by zero in the aspect ratio below.
    if (bild.isNull() || bild.width() == 0 || bild.height() == 0) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Bitmap empty"));
        return -1;
    }

    const double seitenverhaeltnis = static_cast<double>(bild.width()) / bild.height();
    bool mitMaximum = false;
    int maximum = 0;
    // The limit is kept aside and the height set to 0, so that the next step derives it from the
    // width. A picture of 800 × 400 with width 100 and height -30 first gets height 50, then is
    // limited to 30 with width 60.
    if (hoehe < 0) {
        maximum = std::abs(hoehe);
        mitMaximum = true;
        hoehe = 0;
    }
    if (hoehe == 0)
        hoehe = ganz(breite / seitenverhaeltnis);
    if (mitMaximum && maximum < hoehe) {
        hoehe = maximum;
        breite = ganz(seitenverhaeltnis * maximum);
    }
    seitenhoeheBegrenzen(hoehe);
    nachrichtenVerarbeiten();

    bildAusgeben(x, y, breite, hoehe, bild, datei);
    nachrichtenVerarbeiten();
    WartenMs(1000);
    return 1;
}

// Unlike lbild it neither runs events nor waits, and it tells an unrecognised name (-2) from a
// failed load (-1).
int lbild2(int x, int y, int breite, int hoehe, const QString &datei)
{
    const QByteArray format = bildformat(datei);
    if (format.isEmpty()) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Laden der Datei ") + datei);
        return -2;
    }
    QImage bild;
    if (!laden(datei, format, bild) || bild.isNull() || bild.height() == 0) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Laden der Datei ") + datei);
        return -1;
    }
    const double seitenverhaeltnis = static_cast<double>(bild.width()) / bild.height();
    if (hoehe < 0) {
        const int maximum = std::abs(hoehe);
        // The width is limited first and the height then follows from the cut width, so it can end
        // just under the maximum: ratio 1.5 and maximum 25 give width 37 and height 24, where
        // lbild gives 25.
        if (breite > seitenverhaeltnis * maximum)
            breite = ganz(seitenverhaeltnis * maximum);
        hoehe = ganz(breite / seitenverhaeltnis);
    } else if (hoehe == 0) {
        hoehe = ganz(breite / seitenverhaeltnis);
    }
    seitenhoeheBegrenzen(hoehe);
    bildAusgeben(x, y, breite, hoehe, bild, datei);
    return 0;
}

int lbildPixel(int x, int y, int breite, int hoehe, const QString &datei)
{
    const QByteArray format = bildformat(datei);
    QImage bild;
    if (format.isEmpty() || !laden(datei, format, bild) || bild.isNull()) {
        Prompt::zeigen(QStringLiteral("Fehler: lbild-> Laden der Datei ") + datei);
        return -1;
    }
    // Both sides are device units here. The picture is logged but still drawn at full size, since
    // shrinking would change its exact dimensions.
    if (DruckUnterkante() < y + hoehe && druckZustand().unterkante > 0)
        DruckHinweis(QStringLiteral("Druck: Bild %1 reicht unter den Inhaltsbereich").arg(QFileInfo(datei).fileName()));
    bildZeichnen(QRect(x, y, breite, hoehe), bild, datei);
    return 1;
}

// Draws in layers, as later ones cover earlier ones: shading, cell colours, lines, frame, then
// text. Rows that do not fit are left out, and the returned height covers the printed rows without
// the mark below them.
int GridDrucken(int x, int y, int breite, const StringGrid &grid)
{
    DruckZustand &z = druckZustand();
    Drucker &drucker = druckerKomponente();
    DruckCanvas &c = drucker.canvas();
    const int u = z.einheit;

    const QString altSchrift = c.font.name;
    const int altHoehe = c.font.hoehe;
    const int altStift = c.pen.breite;
    const int altLinks = z.linksEinzug;
    const int altRechts = z.rechtsEinzug;
    const int altAusrichtung = z.ausrichtung;

    const int spalten = grid.colCount();
    const int alleZeilen = grid.rowCount();
    // Running sums with one extra entry: widths 50, 30, 20 give 0, 50, 80, 100, so column s lies
    // between links[s] and links[s + 1]. The row sums work the same way.
    QVector<int> links(spalten + 1, 0); // total width of the columns left of c
    for (int s = 0; s < spalten; ++s)
        links[s + 1] = links[s] + grid.colWidth(s);
    QVector<int> oben(alleZeilen + 1, 0);   // total height of the rows above r
    for (int r = 0; r < alleZeilen; ++r)
        oben[r + 1] = oben[r] + grid.rowHeight(r);
    // Without any visible width the scale would divide by zero. Nothing in the print state has
    // been changed yet, so there is nothing to restore.
    const int wg = links[spalten];
    if (wg <= 0)
        return 0;
    // Layout units per grid unit, used for heights too: 180 wide over a grid of 600 gives 0.3, so
    // a row of 20 prints 6 high.
    const double skala = static_cast<double>(breite) / wg;

    // A table longer than the content has room for is cut after the last row that leaves
    // room for the mark below it.
    const double schriftMm = grid.gridFont().pointSizeF() * skala * z.schriftFaktor * 25.4 / 72.0;
    const double markeMm = z.schriftgroesseFest != 0 ? z.schriftgroesseFest * 25.4 / 72.0 * 1.3 : schriftMm * 1.3;
    const double grenzeMm = static_cast<double>(DruckUnterkante()) / u;
    int zeilen = alleZeilen;
    // The whole table is tested without room for the mark. Once it must be cut, the mark counts:
    // with y 20, rows of 6, a limit of 270 and a mark of 4.6, 40 rows stay (20 + 240 + 4.6). The
    // result can be 0 rows.
    if (y + oben[alleZeilen] * skala > grenzeMm) {
        zeilen = 0;
        while (zeilen < alleZeilen && y + oben[zeilen + 1] * skala + markeMm <= grenzeMm)
            ++zeilen;
    }
    const int hg = oben[zeilen];
    const int ergebnis = ganz(hg * skala);

    // Shading of the fixed rows and columns.
    const QColor altPinsel = c.brush.farbe;
    c.setzePinselfarbe(grid.fixedColor());
    DruckStiftbreite(0);
    // Clamped to the printed rows, so the shading cannot run past a table that was cut.
    const int hf = oben[std::clamp(grid.fixedRows(), 0, zeilen)];
    const int wf = links[std::clamp(grid.fixedCols(), 0, spalten)];
    c.rectangle(x * u, y * u, (x + breite) * u, ganz(y * u + hf * skala * u - 2));
    c.rectangle(x * u, y * u, ganz(x * u + wf * u * skala), ganz(y * u + hg * skala * u));

    // Cell backgrounds of the cells that have a colour of their own.
    for (int s = std::max(0, grid.fixedCols()); s < spalten; ++s) {
        for (int r = std::max(0, grid.fixedRows()); r < zeilen; ++r) {
            const QColor farbe = grid.cellColor(s, r);
            if (!farbe.isValid())
                continue;
            c.setzePinselfarbe(farbe);
            // The pen takes the cell's colour as well, so that the rectangle shows no outline of
            // its own.
            c.pen.farbe = farbe;
            DruckRechteck(ganz((x + links[s] * skala) * u), ganz((y + oben[r] * skala) * u - 2),
                          ganz(grid.colWidth(s) * skala * u), ganz(grid.rowHeight(r) * skala * u));
        }
    }
    c.setzePinselfarbe(altPinsel);
    c.pen.farbe = Qt::black;

    // Vertical lines between the columns.
    for (int s = 1; s < spalten; ++s) {
        // A column of zero width shares its left edge with the next one, whose line is drawn there
        // anyway.
        if (grid.colWidth(s) <= 0)
            continue;
        const int xl = ganz((x + links[s] * skala) * u);
        c.moveTo(xl, y * u);
        c.lineTo(xl, ganz((y + hg * skala) * u));
    }

    // Horizontal lines.
    DruckStiftbreite(1);
    if (z.horizontalLinienIntervall <= 1) {
        for (int r = 0; r < zeilen; ++r) {
            const int yl = ganz((y + oben[r + 1] * skala) * u - 2);
            c.moveTo(x * u, yl);
            c.lineTo((x + breite) * u, yl);
        }
    } else {
        for (int r = 1; r < zeilen; ++r) {
            const int k = r - grid.fixedRows();
            // k counts rows after the fixed ones. With one fixed row and an interval of 5 the
            // first line lies above row 6, after five body rows; k > 1 keeps out 0 and the fixed
            // rows.
            if (k > 1 && k % z.horizontalLinienIntervall == 0) {
                const int yy = ganz(y + oben[r] * skala);
                DruckMoveTo(x, yy);
                DruckLineTo(x + breite, yy);
            }
        }
    }

    DruckStiftbreite(3);
    DruckMoveTo(x, y);
    DruckRahmen(x * u, y * u, breite * u, ganz(hg * u * skala));

    const QFont gridSchrift = grid.gridFont();
    DruckSchriftart(gridSchrift.family());
    DruckSchriftgroesse(ganz(gridSchrift.pointSizeF() * skala * z.schriftFaktor));
    // A fixed size replaces the one scaled with the table.
    if (z.schriftgroesseFest != 0)
        DruckSchriftgroesse(z.schriftgroesseFest);

    const int wMm = drucker.printableWidth() / 10;
    for (int s = 0; s < spalten; ++s) {
        // Columns without a code count as 'l'.
        const QChar code = s < z.spaltenCodes.size() ? z.spaltenCodes.at(s) : QLatin1Char('l');
        const int spaltenBreite = grid.colWidth(s);
        for (int r = 0; r < zeilen; ++r) {
            const bool fest = s < grid.fixedCols() || r < grid.fixedRows();
            DruckSteuercode(fest ? QStringLiteral("13") : QStringLiteral("14"));
            const int px = ganz((x + links[s] * skala) * u + 10);
            const int py = ganz((y + oben[r] * skala) * u);
            DruckPositionPixel(px, py);
            z.linksEinzug = ganz(x + links[s] * skala + 1);
            // Measured from the right side of the printable width: with 200 mm and a column ending
            // at 60, the indent is 200 - 57 = 143, which stops the text 3 short of the column's
            // edge. Code 'o' sets no indent.
            z.rechtsEinzug = code == QLatin1Char('o') ? 0 : ganz(wMm - (x + (spaltenBreite + links[s]) * skala - 3));
            z.ausrichtung = code == QLatin1Char('r') ? 2 : code == QLatin1Char('z') ? 3 : 1;
            QString text = grid.cell(s, r);
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            // Hidden columns print no text; the indents set above are set anew for the next cell.
            if (spaltenBreite <= 0)
                continue;
            if (code == QLatin1Char('a')) {
                const QRect clip(QPoint(ganz((x + links[s] * skala + 1) * u), py),
                                 QPoint(ganz(spaltenBreite * skala * u + (x + links[s] * skala + 2) * u - 20), py + 100));
                // Clipped at a character: what lies past the cell is not printed at all, so
                // the page holds no hidden text over the next cell.
                while (!text.isEmpty() && px + c.textBreite(text) > clip.right() + 1)
                    text.chop(1);
                c.textRect(clip, px, py, text);
            } else {
                DruckText(text);
            }
        }
    }

    DruckZeileAusgeben();
    if (zeilen < alleZeilen) {
        // The mark under the last row printed, and the log line.
        const QString marke = QStringLiteral("… %1 von %2 Zeilen gedruckt").arg(zeilen).arg(alleZeilen);
        // The last cell's indents and alignment still apply here and would squeeze the mark into
        // that column.
        z.linksEinzug = x;
        z.rechtsEinzug = 0;
        z.ausrichtung = 1;
        DruckSteuercode(QStringLiteral("17"));
        DruckPositionPixel(ganz((x + 1) * u), ganz((y + hg * skala) * u + 5));
        DruckText(marke);
        DruckZeileAusgeben();
        DruckSteuercode(QStringLiteral("18"));
        DruckHinweis(QStringLiteral("Druck gekürzt: Tabelle nach Zeile %1 von %2 abgeschnitten (unterer Rand des Inhalts bei %3 mm)")
                         .arg(zeilen)
                         .arg(alleZeilen)
                         .arg(ganz(grenzeMm)));
    }
    // Text printed after the table relies on these values. The pen colour is not among them and
    // stays black.
    DruckStiftbreite(altStift);
    c.font.name = altSchrift;
    c.font.hoehe = altHoehe;
    z.linksEinzug = altLinks;
    z.rechtsEinzug = altRechts;
    z.ausrichtung = altAusrichtung;
    return ergebnis;
}

int MemoDrucken(const QStringList &zeilen)
{
    for (const QString &zeile : zeilen) {
        DruckText(zeile);
        DruckNeueZeile();
    }
    return 0;
}

// Goes by paragraph: a line the widget merely wraps on screen is printed as one.
int MemoDrucken(const QPlainTextEdit &memo)
{
    QStringList zeilen;
    for (QTextBlock b = memo.document()->firstBlock(); b.isValid(); b = b.next())
        zeilen << b.text();
    return MemoDrucken(zeilen);
}

int RawDrucken(const QString &drucker, const QByteArray &daten, int anzahl, const QString &dokumentname)
{
    // A count outside the data is refused before anything is sent.
    if (anzahl < 0 || anzahl > daten.size())
        return 0;
    const qint64 geschrieben = RohDruck::senden(drucker, daten.left(anzahl), dokumentname);
    // A partial transfer counts as failure: 100 of 120 bytes gives 0.
    return geschrieben == anzahl ? 1 : 0;
}

bool RawTextDrucken(const QString &drucker, const QString &text, const QString &dokumentname)
{
    // The count must come from the converted bytes, not from the text's length.
    const QByteArray bytes = CodePage::nachAnsi(text);
    return RawDrucken(drucker, bytes, static_cast<int>(bytes.size()), dokumentname) == 1;
}

int BildschirmbereichSpeichern(QWidget &fenster, int x, int y, int breite, int hoehe, const QString &datei)
{
    // The widget renders itself into the image, so other windows lying over it do not appear.
    const QImage bild = fenster.grab(QRect(x, y, breite, hoehe)).toImage();
    bild.save(datei, "BMP");
    return 0;
}
