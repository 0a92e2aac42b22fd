/*
 * Supplies the fixed data behind the print designer's object rows and limits two margin entries.
 * The kind string is the key throughout: it selects the defaults written into a grid row, a
 * placeholder picture name, and the answers on preview, transparency and colour choice. These
 * tables are separate constants that have to agree with each other, since a kind absent from one
 * is simply treated as lacking that property. Only the grid handed over for the defaults is
 * changed.
 */
#include "tester/printing/designervorgaben.h"

#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/printing/druckformular.h"

#include <cmath>

using namespace Formular;

namespace Designer {

const QStringList &artenListe()
{
    static const QStringList l = {"barcode", "curve_evaluation", "curve_time", "curve_Ua_Ug2", "curve_Ug",
                                  "gridcurrent", "heater", "heaterdata", "picture_1", "picture_2", "remarks",
                                  "remarks_to_tube", "results", "results_1system", "results_2systems", "shorttest",
                                  "socket", "tubedata", "tubedata_1system", "tubedata_2systems",
                                  "tubedata_complete", "tubepicture", "tubepicture_stock", "text", "#ID",
                                  "date+time", "line"};
    return l;
}

namespace {

// The order matters: transparent() judges by position, so the two tube pictures have to stay last,
// at 13 and 14. A new transparent kind belongs before them, with the limit there raised.
const QStringList &platzhalterArten()
{
    static const QStringList l = {"barcode", "curve_evaluation", "curve_time", "curve_Ua_Ug2", "curve_Ug",
                                  "results", "results_1system", "results_2systems", "socket", "tubedata",
                                  "tubedata_1system", "tubedata_2systems", "tubedata_complete", "tubepicture",
                                  "tubepicture_stock"};
    return l;
}

struct Vorgabe {
    const char *art;
    const char *werte[7]; // columns 1 to 7; nullptr leaves the cell
};

// 0 is black, 16777215 white.
const Vorgabe kVorgaben[] = {
    {"barcode", {"5", "5", "15", "0", "", "", ""}},
    {"curve_evaluation", {"5", "5", "80", "0", "p", "", ""}},
    {"curve_time", {"5", "5", "80", "0", "p", "", ""}},
    {"curve_Ua_Ug2", {"5", "5", "32", "60", "p", "", "1"}},
    {"curve_Ug", {"5", "5", "32", "60", "p", "", "1"}},
    {"gridcurrent", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"heater", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"heaterdata", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"picture_1", {"5", "5", "79", "0", "", "", ""}},
    {"picture_2", {"5", "5", "79", "0", "", "", ""}},
    {"remarks", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"remarks_to_tube", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"results", {"5", "5", "75", "0", "p", "", ""}},
    {"results_1system", {"5", "5", "53", "0", "p", "", ""}},
    {"results_2systems", {"5", "5", "64", "0", "p", "", ""}},
    {"shorttest", {"5", "5", "79", "8", "0", "16777215", "ARIAL"}},
    {"socket", {"5", "5", "25", "0", "p", "", ""}},
    {"tubedata", {"5", "5", "64", "0", "p", "", ""}},
    {"tubedata_1system", {"5", "5", "41", "0", "p", "", ""}},
    {"tubedata_2systems", {"5", "5", "51", "0", "p", "", ""}},
    {"tubedata_complete", {"5", "5", "64", "0", "", "", ""}},
    {"tubepicture", {"5", "5", "25", "0", "p", "", ""}},
    {"tubepicture_stock", {"5", "5", "25", "0", "p", "", ""}},
    {"text", {"5", "5", "text", "9", "0", "16777215", "ARIAL"}},
    {"#ID", {"5", "5", "#ID", "9", "0", "16777215", "ARIAL"}},
    {"date+time", {"5", "5", "13.12.2020  13:28:00", "9", "0", "16777215", "ARIAL"}},
    {"line", {"5", "5", "100", "5", "0", "1", ""}},
};

} // namespace

QString platzhalterDatei(const QString &art)
{
    if (!platzhalterArten().contains(art))
        return {};
    // Kind and file name agree except for the barcode; "socket" gives "socket.bmp".
    return art == QLatin1String("barcode") ? QStringLiteral("barcodexx.bmp") : art + QStringLiteral(".bmp");
}

bool hatBild(const QString &art)
{
    // The two chosen pictures have a preview but no placeholder file, so they are tested apart
    // from the list.
    return platzhalterArten().contains(art) || art == QLatin1String("picture_1") || art == QLatin1String("picture_2");
}

bool transparent(const QString &art)
{
    const qsizetype i = platzhalterArten().indexOf(art);
    // Positions 0 to 12 run from "barcode" to "tubedata_complete"; an unlisted kind gives -1 and
    // is not transparent.
    return i >= 0 && i < 13;
}

void vorgabenSetzen(StringGrid &o, int zeile, const QString &art)
{
    if (art.isEmpty()) {
        // Goes up to column 9, so the picture size of the former kind does not stay behind.
        for (int c = kX; c <= kHoeheBild; ++c)
            o.setCell(c, zeile, QString());
        return;
    }
    // The name has to match exactly, case included; a kind without an entry leaves the row as it
    // is. "line" is set from 5,5 to 100,5 in colour 0 with pen width 1, a level black line.
    for (const Vorgabe &v : kVorgaben) {
        if (art != QLatin1String(v.art))
            continue;
        for (int i = 0; i < 7; ++i)
            if (v.werte[i])
                o.setCell(kX + i, zeile, QString::fromUtf8(v.werte[i]));
        return;
    }
}

// The kinds whose default in column 5 is a colour number; those with "p" or an empty text there
// stay out.
bool hatFarbwahl(const QString &art)
{
    static const QStringList l = {"text",    "#ID",     "date+time",  "line",    "gridcurrent",
                                  "heater",  "heaterdata", "remarks", "remarks_to_tube", "shorttest"};
    return l.contains(art);
}

QString stilBuchstaben(const QFont &s)
{
    QString b;
    if (s.bold())
        b += QLatin1Char('B');
    if (s.italic())
        b += QLatin1Char('I');
    if (s.underline())
        b += QLatin1Char('U');
    if (s.strikeOut())
        b += QLatin1Char('D');
    return b;
}

namespace {

// Only the comparison uses the whole part; within the limits, both included, the text comes back
// untouched. With -30 to 99, 120 becomes "99" and -45 becomes "-30", while 99.8 counts as 99 and
// keeps its fraction.
QString begrenzt(const QString &text, int unten, int oben)
{
    const double w = TextNachDouble(text);
    const double ganz = std::isfinite(w) ? std::trunc(w) : 0.0;
    if (ganz < unten)
        return QString::number(unten);
    if (ganz > oben)
        return QString::number(oben);
    return text;
}

} // namespace

QString randLinksBegrenzt(const QString &text)
{
    return begrenzt(text, -30, 99);
}

QString randUntenBegrenzt(const QString &text)
{
    return begrenzt(text, -99, 10);
}

} // namespace Designer
