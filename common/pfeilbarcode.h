#pragma once
// Arrows, the code 93 barcode picture and the quarter turn of a bitmap.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <utility>

class QPainter;

// The two barb points of an arrow head at (x2, y2), each coordinate cut toward zero.
std::pair<QPoint, QPoint> PfeilspitzenPunkte(int laenge, int winkel, int x1, int y1, int x2, int y2);
// Line from (x1, y1) to (x2, y2) with a head at (x2, y2): head length in pixels, head
// angle in degrees (both 0 to 255), filled or two barbs.
void PfeilZeichnen(QPainter &canvas, const QColor &farbe, int stiftbreite, quint8 laenge, quint8 winkel,
                   bool gefuellt, int x1, int y1, int x2, int y2);
// Filled triangle pointing right with its tip at (x, y).
void PfeilspitzeZeichnen(QPainter &canvas, const QColor &pinselfarbe, const QColor &stiftfarbe, unsigned int s,
                         int x, int y);

// The encoding number of code 93 in the barcode library.
constexpr int kBarcodeCode93 = 13;

// The longest text handed to the barcode library (its buffers overflow far beyond a
// label's width); a longer text is cut to it and its caption and picture say so.
constexpr int kBarcodeTextGrenze = 100;
QString BarcodeGekuerztText();
// Draws the bars of the text's barcode (canvas may be null, bar height 0 measures only)
// and sets the caption; the total width in pixels less 1, or -1 when the text cannot be
// encoded (caption unchanged then).
int BarcodeZeichnen(const QString &text, int codierung, QPainter *canvas, int oben, int links, int balkenhoehe,
                    int modulbreite, QString &beschriftung);
// The barcode picture file "barcode.bmp" in the user's private temporary folder
// (platform/tempordner.h; whatever the case of an existing file's name).
QString BarcodeBitmapDatei();
// Writes the barcode picture of the text, 80 pixels high, turned when the barcode
// rotation flag is 1; false when the file cannot be written.
bool BarcodeBitmapErzeugen(const QString &text, int codierung);
// The same into the given file.
bool BarcodeBitmapErzeugen(const QString &text, int codierung, const QString &ziel);

// Quarter turn counter-clockwise in place.
void BitmapDrehen(QImage &bild);
