#pragma once
// The annotation table of the evaluation chart (texts "T", arrow heads ">" and lines "-",
// one row each, pixel positions from the plot area's top-left corner) as plain logic: the
// defaults new rows take, the arrow's triangle, the key filter of the text column, the
// rescaling of stored positions to a new plot size, the remark rows and the exchange of two
// legend entries. The window draws and edits; no widgets here.
#include "tester/curves/auswertechart.h"

#include <QPolygon>
#include <qnamespace.h>
#include <QString>
#include <QStringList>

class StringGrid;

namespace Zeichnen {

// Column headings of the table (row 0).
QStringList ueberschriften();
constexpr int kSpaltenBreiten[8] = {27, 30, 30, 101, 41, 30, 30, 71};

// The defaults of new annotations (colours in the stored layout, red in the lowest byte).
struct Vorgaben {
    int pfeilFarbe1 = 255;
    int pfeilFarbe2 = 255;
    int pfeilGroesse = 14;
    int textFarbe1 = 0;
    int textFarbe2 = 16777215;
    QString textSchrift = QStringLiteral("ARIAL");
    int textGroesse = 8;
    int linienFarbe = 255;
    int linienBreite = 2;
};

// The whole part of a cell's number, truncated towards zero ("20,7" is 20).
int ganzerTeil(const QString &zelle);

// The head of an arrow: tip at (x, y), base corners at (x - size, y -/+ size/2).
QPolygon pfeilDreieck(int x, int y, int groesse);

// Whether a key typed into column 3 of a row of that kind passes: arrow rows take none,
// line rows only digits, Enter and Backspace. Other columns and text rows are not filtered.
bool tasteDurchlassen(const QString &art, int spalte, int taste, const QString &text);

// Whether a cell holds a colour (painted in its own colour).
bool istFarbzelle(const QString &art, int spalte);

// Stored positions at the reference size moved to the plot size (breite, hoehe): the
// positions of every annotation row (and a line's end), and the markers when a marker row is
// current. A reference value of 0 leaves its positions as they are.
void skalieren(StringGrid &tabelle, AuswerteChart &modell, double breite, double hoehe);

// Writes one annotation into the last (entry) row and adds a new empty entry row.
void zeileAnhaengen(StringGrid &tabelle, const QStringList &zellen);

// The heading and the remark lines as text rows: the heading at (10, 10), the lines from
// y = 10 - 2 * hf on, each 1.5 * hf further down (hf is the font height in the negative
// sign convention of a pixel height).
void bemerkungenEinbetten(StringGrid &tabelle, const QString &ueberschrift, const QStringList &zeilen, int hf);

// Exchanges the contents (points, titles) of series a + 1 and b + 1; each keeps its colour
// and line format. texte are the legend rows (index = row), exchanged the same way. Every
// point moves, however many a series holds.
void legendenEintraegeTauschen(AuswerteChart &modell, QStringList &texte, int a, int b);

} // namespace Zeichnen
