#pragma once
// Easy-match without widgets: the table of measurements (one row per measurement, the 41
// anode-current points of curve 1 of each of the three systems), its reference grid of the
// 14 curve-recording parameters, the row a measurement of the curve set becomes, the curve
// of a row, Auto-Match and the easy-match table file (".ema").
//
// Table (131 columns): row 0 headings, row 1 the voltages of the points (column 4 the
// curve-kind labels), data rows from 2 on, the last row always empty. Columns 0-2 "<-"
// (the click cells of systems 1-3), 3 the measurement number, 4 tube name and ID, 5 and 6
// the Auto-Match sum and figure, 8-48, 49-89, 90-130 the points of systems 1, 2, 3.
// Reference (4 columns x 16 rows): rows 1-14 the parameters, columns 1-3 the systems.
#include "platform/stringgrid.h"
#include "tester/curves/kurvensatz.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QIODevice;

namespace EasyMatch {

constexpr int kSpalten = 131;
constexpr int kErsteDatenzeile = 2;
constexpr int kLeereTabelleZeilen = 3; // headings, voltages, the empty row
constexpr int kReferenzSpalten = 4;
constexpr int kReferenzZeilen = 16;
constexpr int kParameter = 14;
// First column of the points of system 1..3.
constexpr int blockSpalte(int system) { return 8 + 41 * (system - 1); }
// First row of the 14 parameters in the tube-data grid: G1 curves or output curves.
constexpr int parameterZeile(bool g1Kurven) { return g1Kurven ? 37 : 51; }
// The curve-kind labels of an empty table.
inline const QString kLeereBeschriftung = QStringLiteral("Ug1/UA/UG2");

// The table to its empty state: every cell below the headings emptied, 3 rows, "<-" in
// row 2, the labels of an empty table. The headings (row 0) stay.
void TabelleLeeren(StringGrid &tabelle);
// Every cell of the reference emptied, 4 x 16.
void ReferenzLeeren(StringGrid &referenz);
// Number of measurements the table holds (data rows without the empty last row).
int Messungen(const StringGrid &tabelle);

// The 14 parameter rows of the tube-data grid, columns 0-3, into reference rows 1-14.
void ReferenzKopieren(const StringGrid &roehrenDaten, StringGrid &referenz, bool g1Kurven);
// True when every parameter of systems 1-3 equals its reference cell as text.
bool ReferenzPasst(const StringGrid &roehrenDaten, const StringGrid &referenz, bool g1Kurven);

// The curve kind (Kurven::kG1, kA, kG2) and label of each system 1..3 for a measurement in
// the tube-data grid; the labels joined with " | " are the text of row 1, column 4.
struct Kurvenwahl {
    int art[4] = {};
    QString beschriftung[4];
    QString zeile() const;
};
Kurvenwahl KurvenWaehlen(const StringGrid &roehrenDaten, bool g1Kurven);

// Writes the measurement into the empty last row (name: data tube name and ID) and adds a
// new empty row. The voltages of row 1 are taken when the table was empty or where a
// voltage cell reads "0".
void MessungEintragen(StringGrid &tabelle, const Kurvensatz &kurven, const Kurvenwahl &wahl, const QString &name);
// The text of column 4 of a measurement: "Triode(double)" taken out.
QString MessungsName(const QString &roehre, const QString &id);

// The points of system 1..3 of a data row that a click draws: (voltage of row 1, current)
// where the current is not "-99" and above 0. kopie (when given) takes all 41 pairs.
QList<QPointF> ZeilenKurve(const StringGrid &tabelle, int zeile, int system, QPointF (*kopie)[Kurven::kPunkte] = nullptr);

// Auto-Match over the data rows with the first one (row 2, system 1) as the reference:
// columns 5 (sum) and 6 (figure) of every data row, then the data rows sorted by the
// figure, descending, equal figures in their order. The empty last row takes no part.
// Message text 989 or 990 (nothing changed) when the reference has no or too few points.
struct AutoMatchErgebnis {
    int meldung = 0; // 0, 989 or 990
    int start = 0, ende = 0;
};
AutoMatchErgebnis AutoMatch(StringGrid &tabelle);

// The measured-data files of a designation in a folder: names that start with it (case
// ignored, '*' and '?' as wildcards) and end in ".rmd", sorted by name. A designation is
// a name, never a path: one holding a folder separator finds nothing.
QStringList MessdateienMitPraefix(const QString &ordner, const QString &bezeichnung);

// The easy-match table file: the reference's row and column counts and its cells column
// by column (rows 1..), the same for the table, then the two mode flags; tagged values.
void DateiSchreiben(QIODevice &datei, const StringGrid &referenz, const StringGrid &tabelle, bool g1Kurven,
                    bool ausgangsKurven);
// Reads a whole file into the two grids. Only the layout the writer produces is taken
// (reference 4 x 16, table 131 columns and at least 3 rows, every record whole and of its
// kind, the counts no larger than the rest of the file can hold); otherwise both grids
// are emptied to their empty states and grund says why.
bool DateiLesen(QIODevice &datei, StringGrid &referenz, StringGrid &tabelle, bool &g1Kurven, bool &ausgangsKurven,
                QString *grund = nullptr);

} // namespace EasyMatch
