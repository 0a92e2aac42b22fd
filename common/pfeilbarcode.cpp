/*
 * Draws arrows from computed barb points and turns a text into a barcode picture file. The picture
 * is made in two passes through BarcodeZeichnen: the first, without a painter, gives the width for
 * the image, the second draws into it. After that the image is turned if the print state asks for
 * it, and saved. Both passes need the same text, encoding and module width, or the bars would not
 * fit the image.
 */
#include "common/pfeilbarcode.h"

#include "common/drucklayout.h"
#include "common/kurvenfit.h"
#include "platform/codepage.h"
#include "platform/pfade.h"
#include "platform/tempordner.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPolygon>

#include <barcode.h>

#include <cmath>

std::pair<QPoint, QPoint> PfeilspitzenPunkte(int laenge, int winkel, int x1, int y1, int x2, int y2)
{
    // The slope angle is left at 0 for a vertical line, which avoids dividing by zero; the
    // branches below set 90 or 270 themselves.
    const double basis = x1 == x2 ? 0.0 : RadNachGrad(std::atan(static_cast<double>(y2 - y1) / (x2 - x1)));
    // Direction of the arrow in degrees, counter-clockwise from pointing right, although y grows
    // downwards. From (0, 0) to (10, -10) basis is -45 and d becomes 45. When both ends are the
    // same point no branch applies and the head points right.
    double d = 0;
    if (x1 < x2 && y1 == y2)
        d = 0;
    else if (x1 < x2 && y2 < y1)
        d = -basis;
    else if (x1 == x2 && y2 < y1)
        d = 90;
    else if (x2 < x1 && y2 < y1)
        d = 180 - basis;
    else if (x2 < x1 && y1 == y2)
        d = 180;
    else if (x2 < x1 && y1 < y2)
        d = 180 - basis;
    else if (x1 == x2 && y1 < y2)
        d = 270;
    else if (x1 < x2 && y1 < y2)
        d = 360 - basis;
    const double halb = winkel / 2.0;
    const auto punkt = [&](double w) {
        const double r = GradNachRad(w);
        // The barbs lie back from the tip, so the cosine is subtracted; the sine is added because
        // y grows downwards.
        return QPoint(static_cast<int>(std::trunc(x2 - std::cos(r) * laenge)),
                      static_cast<int>(std::trunc(y2 + std::sin(r) * laenge)));
    };
    return {punkt(d - halb), punkt(d + halb)};
}

void PfeilZeichnen(QPainter &canvas, const QColor &farbe, int stiftbreite, quint8 laenge, quint8 winkel,
                   bool gefuellt, int x1, int y1, int x2, int y2)
{
    QPen stift(farbe);
    stift.setWidth(stiftbreite);
    stift.setStyle(Qt::SolidLine);
    canvas.setPen(stift);
    canvas.setBrush(farbe);
    canvas.drawLine(x1, y1, x2, y2);
    const auto [p1, p2] = PfeilspitzenPunkte(laenge, winkel, x1, y1, x2, y2);
    if (gefuellt) {
        canvas.drawPolygon(QPolygon({QPoint(x2, y2), p1, p2}));
    } else {
        canvas.drawLine(QPoint(x2, y2), p1);
        canvas.drawLine(QPoint(x2, y2), p2);
    }
}

void PfeilspitzeZeichnen(QPainter &canvas, const QColor &pinselfarbe, const QColor &stiftfarbe, unsigned int s,
                         int x, int y)
{
    canvas.setPen(stiftfarbe);
    canvas.setBrush(pinselfarbe);
    const int g = static_cast<int>(s);
    // Whole-number half: size 5 gives 2, so the base runs from y - 2 to y + 2.
    const int h = static_cast<int>(s / 2);
    canvas.drawPolygon(QPolygon({QPoint(x, y), QPoint(x - g, y - h), QPoint(x - g, y + h)}));
}

int BarcodeZeichnen(const QString &text, int codierung, QPainter *canvas, int oben, int links, int balkenhoehe,
                    int modulbreite, QString &beschriftung)
{
    // The library's buffers hold only so much: a longer text is cut before it gets there,
    // and the caption says so.
    const bool gekuerzt = text.size() > kBarcodeTextGrenze;
    QByteArray bytes = CodePage::nachAnsi(text.left(kBarcodeTextGrenze));
    Barcode_Item *item = Barcode_Create(bytes.data());
    if (!item)
        return -1;
    // From here on the item belongs to this function, and each way out has to delete it.
    if (Barcode_Encode(item, codierung) < 0 || !item->partial) {
        Barcode_Delete(item);
        return -1;
    }

    const QByteArray muster(item->partial);
    // Starting at -1 puts the first bar one pixel left of links and makes the result the total
    // less 1. Widths 1, 2, 1 at module width 1 give bars at -1 and 2 and the result 3.
    int d = -1;
    for (int i = 1; i < muster.size(); ++i) {
        const char zeichen = muster.at(i);
        if (zeichen == '+' || zeichen == '-') {
            // Two characters are passed over together, so the odd and even positions behind them
            // still mean bar and space.
            ++i; // the marker and the character after it
            continue;
        }
        int module = 0;
        if (zeichen >= '0' && zeichen <= '9')
            module = zeichen - '0';
        else
            module = static_cast<unsigned char>(zeichen) - 96;
        const int w = module * modulbreite;
        const bool balken = (i + 1) % 2 == 0; // positions counted from 1
        if (balken && canvas && balkenhoehe != 0 && w > 0) {
            // Outlined with the pen and filled with the brush, right and bottom edges excluded.
            const QRect r(links + d, oben, w, balkenhoehe);
            canvas->fillRect(r, canvas->brush());
            if (canvas->pen().style() != Qt::NoPen) {
                canvas->save();
                canvas->setBrush(Qt::NoBrush);
                // With a one-pixel pen drawRect covers one pixel more than the rectangle's size,
                // so it is shrunk to keep the outline on the filled area.
                canvas->drawRect(r.adjusted(0, 0, -1, -1));
                canvas->restore();
            }
        }
        d += w;
    }

    QString zeichenText;
    const QByteArray info(item->textinfo ? item->textinfo : "");
    int doppelpunkte = 0;
    for (int i = 0; i < info.size(); ++i) {
        if (info.at(i) != ':')
            continue;
        ++doppelpunkte;
        // The character behind every second colon is taken: "0:12:A 12:12:B" gives "AB".
        if (doppelpunkte % 2 == 0 && i + 1 < info.size())
            zeichenText += CodePage::ansiNachZeichen(static_cast<unsigned char>(info.at(i + 1)));
    }
    // The caption is put together before the item is deleted, because encoding and textinfo are
    // read from it.
    beschriftung = QString::fromLatin1(item->encoding ? item->encoding : "").toUpper() + QStringLiteral(", Text: ")
        + zeichenText;
    if (gekuerzt)
        beschriftung += BarcodeGekuerztText();
    Barcode_Delete(item);
    return d;
}

QString BarcodeBitmapDatei()
{
    return PrivateTempDatei(QStringLiteral("barcode.bmp"));
}

bool BarcodeBitmapErzeugen(const QString &text, int codierung)
{
    return BarcodeBitmapErzeugen(text, codierung, BarcodeBitmapDatei());
}

QString BarcodeGekuerztText()
{
    return QString::fromUtf8(" (gekürzt auf %1 Zeichen)").arg(kBarcodeTextGrenze);
}

bool BarcodeBitmapErzeugen(const QString &text, int codierung, const QString &ziel)
{
    QString beschriftung;
    const int w = BarcodeZeichnen(text, codierung, nullptr, 0, 0, 0, 1, beschriftung);
    // 100 modules measure 99 and give a picture 119 wide, with the bars in columns 9 to 108. A
    // text that cannot be encoded measures -1, which leaves a white picture 19 wide that is still
    // saved.
    QImage bild(w + 20, 80, QImage::Format_RGB32);
    bild.fill(Qt::white);
    int ergebnis = -1;
    {
        // The inner block ends the painter before the image is replaced by its turned copy or
        // saved.
        QPainter maler(&bild);
        maler.setPen(Qt::black);
        maler.setBrush(Qt::black);
        ergebnis = BarcodeZeichnen(text, codierung, &maler, 10, 10, 80 - 20, 1, beschriftung);
        // A cut text says so on the print, in the margin under the bars.
        if (ergebnis > 0 && text.size() > kBarcodeTextGrenze) {
            QFont schrift = maler.font();
            schrift.setPixelSize(8);
            maler.setFont(schrift);
            maler.drawText(QPoint(10, 79), BarcodeGekuerztText().trimmed());
        }
    }
    if (ergebnis > 0 && druckZustand().barcodeDrehen == 1)
        BitmapDrehen(bild);
    return bild.save(ziel, "BMP");
}

void BitmapDrehen(QImage &bild)
{
    const QImage alt = bild;
    QImage neu(alt.height(), alt.width(), alt.format());
    const bool indiziert = alt.colorCount() > 0;
    // For an image with a colour table setPixel takes an index instead of a colour, so the table
    // has to be in place before the loop.
    if (indiziert)
        neu.setColorTable(alt.colorTable());
    for (int i = 0; i < alt.width(); ++i)
        for (int j = 0; j < alt.height(); ++j)
            neu.setPixel(j, alt.width() - 1 - i, indiziert ? alt.pixelIndex(i, j) : alt.pixel(i, j));
    bild = neu;
}
