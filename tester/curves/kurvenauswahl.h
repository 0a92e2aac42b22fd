#pragma once
// The curve picker's logic over its value table (a grid of 42 columns x 3 rows: column 0
// the headings, columns 1-41 the points 0-40 with row 0 the point number, row 1 x, row 2
// y; an empty point has x "0" and y "-99"): loading a curve of the curve set, converted to
// a slope or internal-resistance curve when asked; putting the table into a series;
// Insert and Delete; the ".rkl" file and the clipboard text. No widgets here.
#include "platform/stringgrid.h"
#include "tester/curves/kurvensatz.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

namespace KurvenAuswahl {

constexpr int kSpalten = 42;
constexpr int kZeilen = 3;
extern const char *const kArten[6]; // the items of cboEinAus

// 0 for the G1 kinds, 1 for the A kinds, 2 for the G2 kinds; vorher for another text.
int artIndex(const QString &art, int vorher);

// Every point x "0", y "-99".
void tabelleLeeren(StringGrid &tabelle);

struct Wahl {
    QString art;             // text of cboEinAus
    int system = 1;          // 1..3
    int kurve = 1;           // 1..3
    bool anodenstrom = true; // "Anodenstrom", else "G2-Strom"
    double offset = 0.0;     // AC simulation offset subtracted from the voltages
};
// Loads curve (art index, system, curve) of the curve set into the table. The prefix of
// an automatic designation ("Ia:", "Ig2:", "S:", "Ri:") is returned through praefix.
void laden(StringGrid &tabelle, const Kurvensatz &satz, int artIdx, const Wahl &wahl, QString *praefix = nullptr);

// Checks that every point the table would add reads as a number; false names the first
// that does not (spalte 1..41, zeile 1 or 2).
bool pruefen(const StringGrid &tabelle, int &spalte, int &zeile);
// The points "Kennlinie hinzufuegen" takes: every column whose y is not "-99" and sorts
// after "0" as text.
QList<QPointF> gueltigePunkte(const StringGrid &tabelle);
// x and y of every column as numbers ("-99" included): the series-1 copy.
void alleWerte(const StringGrid &tabelle, QPointF (&werte)[Kurven::kPunkte]);

// Insert and Delete at a point column (1..41).
void einfuegen(StringGrid &tabelle, int spalte);
void entfernen(StringGrid &tabelle, int spalte);

// ".rkl": three lines of 42 cells separated by ',', cells holding ',' quoted.
QByteArray rklText(const StringGrid &tabelle);
// False (table unchanged) when the text is not three whole lines of 42 cells each, the
// last one ended: a file cut anywhere is refused.
bool rklLesen(const QByteArray &text, StringGrid &tabelle);

// The clipboard's form: rows as lines, cells separated by tabs.
QString zwischenablageText(const StringGrid &tabelle);
void zwischenablageEinfuegen(const QString &text, StringGrid &tabelle, int spalte, int zeile);

} // namespace KurvenAuswahl
