#pragma once
// The list of measured tubes: one row of key results per measured tube (measurement ID,
// tube, per system the emission and the main static values, remarks, date and time), kept
// in "tuberesults.csv" in the local data folder.
#include <QDateTime>
#include <QString>
#include <QStringList>

class StringGrid;
struct StatischeErgebnisse;

constexpr int kGemesseneRoehrenSpalten = 32;
// Column headers as the window shows them, trailing blanks included.
const QStringList &GemesseneRoehrenKoepfe();
// First column of system s (1..3): "s: % ", then Ik, Ia, Ig2, S, µ, Ri, Ig[µA], Ifk[mA].
constexpr int GemesseneRoehrenSystemSpalte(int s) { return 2 + 9 * (s - 1); }
constexpr int kSpalteBemerkung = 29;
constexpr int kSpalteDatum = 30;
constexpr int kSpalteZeit = 31;

// The row of the current measurement: the result grid's columns 1..3 and the static
// results. Takes the sound-test remarks into the row and empties them.
QStringList GemesseneRoehreZeile(const StringGrid &emission, StatischeErgebnisse &ergebnisse, qint32 id,
                                 const QString &roehre, const QDateTime &zeitpunkt);

// Adds a row to the list grid: the empty first row of a fresh list, else a new last row.
// Returns the row used.
int GemesseneRoehreAnhaengen(StringGrid &liste, const QStringList &zeile);

// Headers and column count of the list again (after loading a file with other headers).
void GemesseneRoehrenSpaltenSetzen(StringGrid &liste, const QStringList &koepfe);

// The folder of a chosen path is the root of the file system ("/", or "C:\" in the
// stored Windows form); saving a list there is refused.
bool OrdnerIstWurzel(const QString &pfad);
