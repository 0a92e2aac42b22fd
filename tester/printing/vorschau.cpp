/*
 * Computes scales, pixel sizes and handle positions for the page preview, and writes a finished
 * drag back into the object table as text. The row and Modus that trefferSuchen returns are what
 * ziehen needs to pick the cells to write. Both ask istDatenblock, because a data block has its
 * handle at a fixed height and no height of its own to drag. Coordinates stay in whole millimetres
 * there; only pixel, groesse and schriftgroesse apply the scale.
 */
#include "tester/printing/vorschau.h"

#include "common/zahleingabe.h"
#include "platform/stringgrid.h"
#include "tester/printing/druckformular.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Formular;

namespace Vorschau {

float naechsterMassstab(float s)
{
    // Comparing floats with == works here because 2.5, 3 and 3.5 are exact in binary.
    if (s == 2.5f)
        return 3.0f;
    if (s == 3.0f)
        return 3.5f;
    return 2.5f;
}

QSize groesse(float s)
{
    // At scale 2.5 this gives 541 by 742: 2.5 x 216 + 1 = 541, and 742.5 is cut.
    return QSize(static_cast<int>(s * 216.0f + 1.0f), static_cast<int>(s * 297.0f));
}

int pixel(double mm, float s)
{
    const double p = mm * static_cast<double>(s);
    // std::clamp passes a NaN through, and casting that to int is undefined, so it has to be
    // caught first.
    if (!std::isfinite(p))
        return 0;
    return static_cast<int>(std::clamp(p, -1e7, 1e7));
}

int schriftgroesse(int punkte, float s)
{
    // Rounded to the nearest, an exact half to the even neighbour.
    const double w = std::nearbyint(static_cast<double>(punkte) * static_cast<double>(s));
    // Font size 5 at scale 2.5 is 12.5, rounds to 12 and gives 3; size 10 gives 25 and then 6.
    return static_cast<int>(std::clamp(w, -1e6, 1e6)) / 4;
}

bool istDatenblock(const QString &art)
{
    static const QStringList l = {"gridcurrent", "heater", "heaterdata", "remarks", "remarks_to_tube", "shorttest"};
    return l.contains(art);
}

bool istTabelle(const QString &art)
{
    static const QStringList l = {"results",  "results_1system",  "results_2systems", "tubedata",
                                  "tubedata_1system", "tubedata_2systems", "tubedata_complete"};
    return l.contains(art);
}

bool istTextart(const QString &art)
{
    return art == QLatin1String("text") || art == QLatin1String("#ID") || art == QLatin1String("date+time");
}

bool istGroessenArt(const QString &art)
{
    static const QStringList l = {"curve_evaluation", "curve_time", "curve_Ug", "curve_Ua_Ug2", "picture_1",
                                  "picture_2", "tubedata", "tubedata_complete", "tubedata_1system",
                                  "tubedata_2systems", "results", "socket", "results_1system", "results_2systems",
                                  "tubepicture", "tubepicture_stock"};
    return l.contains(art) || istDatenblock(art);
}

QString datenblockBeschriftung(const QString &art)
{
    return art == QLatin1String("remarks_to_tube") ? QStringLiteral("remarks to tube") : art;
}

BildMass bildMass(int breite, int hoehe, bool proportional, int pw, int ph)
{
    BildMass m;
    m.w = breite;
    m.h = hoehe;
    m.rahmenHoehe = hoehe;
    if (pw <= 0 || ph <= 0)
        return m; // no picture: its frame only
    m.bild = true;
    // A damaged form or an absurd picture can give sizes past the whole-number range.
    if (hoehe == 0) {
        // Width 60 and a picture of 400 x 300 pixels give a height of 45, and the frame follows
        // it.
        m.h = GanzzahlBegrenzt(static_cast<double>(ph) / pw * breite);
        m.rahmenHoehe = m.h;
    } else if (proportional) {
        // Fits the picture into the box. With a box of 60 x 20 and 400 x 200 pixels, r is 2 and
        // the height would be 30; that exceeds 20, so the result is 40 x 20. The frame keeps the
        // stored height.
        const double r = static_cast<double>(pw) / ph;
        m.h = GanzzahlBegrenzt(breite / r);
        if (hoehe < m.h) {
            m.h = hoehe;
            m.w = GanzzahlBegrenzt(r * hoehe);
        }
    }
    return m;
}

bool imAnfasser(int v, int c)
{
    // Widened to 64 bits so that c near the int limits cannot overflow. A handle at 10 takes 7 to
    // 12.
    return static_cast<qint64>(c) - 3 <= v && v < static_cast<qint64>(c) + 3;
}

Treffer trefferSuchen(const StringGrid &o, int x, int y)
{
    Treffer t;
    for (int r = 1; r < o.rowCount(); ++r) {
        const QString art = o.cell(kArt, r);
        const int X = zahl(o.cell(kX, r));
        const int Y = zahl(o.cell(kY, r));
        const int W = zahl(o.cell(kBreite, r));
        const int H = zahl(o.cell(kHoehe, r));
        if (imAnfasser(x, X) && imAnfasser(y, Y))
            t = {r, Modus::Verschieben};
        // A line keeps its end point, not its extent, in the width and height columns, so X and Y
        // are not added.
        if (art == QLatin1String("line") && imAnfasser(x, W) && imAnfasser(y, H))
            t = {r, Modus::Linienende};
        if (!istGroessenArt(art))
            continue;
        int B = H;
        if (istDatenblock(art)) {
            B = 15;
        } else if (H == 0) {
            // Without a stored pixel width the handle has no place.
            const int weite = zahl(o.cell(kWeite, r));
            if (weite == 0)
                continue;
            // The same height that bildMass computes for a stored height of 0, so the handle sits
            // on the drawn corner.
            const double b = static_cast<double>(zahl(o.cell(kHoeheBild, r))) / weite * W;
            B = static_cast<int>(std::clamp(b, -1e6, 1e6));
        }
        if (imAnfasser(x, X + W) && imAnfasser(y, Y + B))
            t = {r, Modus::Groesse};
    }
    return t;
}

void ziehen(StringGrid &o, int zeile, Modus modus, double x, double y)
{
    // Floor, not a cast, so that negative values also go down: -0.5 becomes -1.
    auto ganz = [](double v) { return static_cast<qint64>(std::floor(std::clamp(v, -1e7, 1e7))); };
    const qint64 gx = ganz(x), gy = ganz(y);
    switch (modus) {
    case Modus::Verschieben:
        o.setCell(kX, zeile, QString::number(gx));
        o.setCell(kY, zeile, QString::number(gy));
        break;
    case Modus::Linienende:
        o.setCell(kBreite, zeile, QString::number(gx));
        o.setCell(kHoehe, zeile, QString::number(gy));
        break;
    case Modus::Groesse:
        // The extent is measured from the stored origin: X = 20 and a drag to 50.7 give 30.
        // Dragging left of the origin stores a negative width.
        o.setCell(kBreite, zeile, QString::number(gx - zahl(o.cell(kX, zeile))));
        if (!istDatenblock(o.cell(kArt, zeile)))
            o.setCell(kHoehe, zeile, QString::number(gy - zahl(o.cell(kY, zeile))));
        break;
    case Modus::Keiner:
        break;
    }
}

} // namespace Vorschau
