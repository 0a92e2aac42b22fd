#pragma once
// The time course of the anode current without its window: the numbers of the two edits,
// the left axis's limit and its growth, the typical value read back from the table, and
// its write-back into the result grid.
#include <QString>

class StringGrid;

namespace Zeitverlauf {

// The whole number an edit starts with (its leading digits); 0 when there are none.
int GanzzahlAusText(const QString &text);

// The left axis's limit L: the "Anodenstrom hi" full scale cut to whole mA.
int AchsenGrenze(double anodenstromHi);

// The left-axis maximum a current asks for: 1.1 x ia, at most L; 5 when the nominal anode
// current is 0.
double AchsenMaximum(double ia, double nennIa, int grenze);

// The track-bar position for an axis maximum y: the whole part of L + 1 - y.
int ReglerStellung(int grenze, double y);

// The typical value of a finished run: the cell of the column in the row of the next
// reading, else the row above, else (from the third row on) two rows above, else 0.
double TypWert(const StringGrid &messwerte, int spalte, int naechsteZeile);

// The write-back into the result grid's column of the system: row 1 the system kind,
// row 3 the value; with a nominal anode current row 2 that current and row 4 the rounded
// percentage, which is also returned (0 without a nominal current).
double TypWertZurueckschreiben(StringGrid &emission, int system, const QString &systemart, double wert, double nennIa);

} // namespace Zeitverlauf
