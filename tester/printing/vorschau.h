#pragma once
// The geometry of the print designer's page preview: the scale steps and the preview
// size, the preview font size, the drawn size of a picture object, and the mouse editing
// (the hit test of the handles in whole millimetres and the values a drag writes back
// into the object table). Plain code: the window draws and forwards the mouse.
#include <QSize>
#include <QString>

class StringGrid;

namespace Vorschau {

constexpr float kStartMassstab = 2.5f;
// 2.5 -> 3 -> 3.5 -> 2.5; any other value goes to 2.5.
float naechsterMassstab(float s);
// The paint box for a scale: s x 216 + 1 by s x 297 pixels, cut to whole pixels.
QSize groesse(float s);
// A millimetre value as a preview pixel (cut).
int pixel(double mm, float s);
// The screen font size of a font size F: F x s rounded to the nearest whole number (an
// exact half to the even neighbour), then integer-divided by 4.
int schriftgroesse(int punkte, float s);

// Kind groups of the preview.
bool istDatenblock(const QString &art);   // gridcurrent, heater, heaterdata, remarks, remarks_to_tube, shorttest
bool istTabelle(const QString &art);      // results..., tubedata...
bool istTextart(const QString &art);      // text, #ID, date+time
// The kinds whose resize handle the mouse can take.
bool istGroessenArt(const QString &art);
// The label a data block shows.
QString datenblockBeschriftung(const QString &art);

// Drawn size of a picture object in mm, from its width W and height H (columns 3 and 4),
// column 5 ("p": keep the proportions) and the preview picture's pixel size. A picture
// without pixels (width or height 0) gives no size: false, and only its frame is drawn,
// with the height H.
struct BildMass {
    bool bild = false; // a picture is drawn
    int w = 0;
    int h = 0;
    int rahmenHoehe = 0; // B: H, or the computed h when H is 0
};
BildMass bildMass(int breite, int hoehe, bool proportional, int pw, int ph);

enum class Modus { Keiner, Verschieben, Linienende, Groesse };
struct Treffer {
    int zeile = -1;
    Modus modus = Modus::Keiner;
};
// One coordinate against a handle: c - 3 <= v < c + 3.
bool imAnfasser(int v, int c);
// The hit test of a press at whole millimetres (x, y) over rows 1 to the last row; the
// last hit in the order of rows and tests wins. A resize handle whose height is 0 and
// whose column 8 is 0 or empty has no position and is passed over.
Treffer trefferSuchen(const StringGrid &objekte, int x, int y);
// The values a drag to (x, y) in mm writes into the row (each rounded down).
void ziehen(StringGrid &objekte, int zeile, Modus modus, double x, double y);

} // namespace Vorschau
