#pragma once
// The logic of the quick search (the tube chooser): the scan of the table in engine
// instance 1 for a wildcard pattern, the sort of the hits, the list of the last tubes
// chosen and the favourites, and their files "LastTubes.dat" and "Favoriten.dat".
// Hit rows and list rows have four cells: the search field's text, the second field's
// text, the record number, and the sort key (the text with every "/" as a blank).
#include <QString>

#include <functional>

class StringGrid;

constexpr int kKurzabfrageSpalten = 4;
constexpr int kKurzabfrageListenZeilen = 13;   // favourites and last tubes
constexpr int kKurzabfrageHoechstTreffer = 16998;
constexpr int kKurzabfrageVorbereitet = 17000; // rows the hit grid is prepared with

// The search pattern of a search text: "*" appended unless the text is empty or ends
// with "*"; at most 254 characters.
QString KurzabfrageMuster(const QString &suchtext);

// Scans records 0 to count - 1 of instance 1 and writes each hit into the next row of
// the grid from row 0 on: a record whose search field holds a text that the pattern
// matches (case counts only when grossKlein is set). zusatzfeld < 0: no second field.
// When the hits reach the cap, zuViele is called and the scan stops. Returns the hits.
int KurzabfrageDurchsuchen(StringGrid &grid, int suchfeld, int zusatzfeld, const QString &muster, int grossKlein,
                           const std::function<void()> &zuViele);

// Sorts hit rows 0 .. anzahl - 1 by their sort key: alphabetically for a text field,
// else by the grid's recognition of numbers and dates.
void KurzabfrageSortieren(StringGrid &grid, int anzahl, bool textfeld);

// Row zeile of quelle becomes row 0 of the last tubes: rows 0 to 11 move down by one and
// row 12 drops out. Nothing changes when the row's name is empty or equals the name in
// row 0. True when the list changed.
bool LetzteRoehrenEintragen(StringGrid &letzte, const StringGrid &quelle, int zeile);
// The four cells of a row copied into a row of another grid, or emptied.
void KurzabfrageZeileKopieren(const StringGrid &quelle, int qZeile, StringGrid &ziel, int zZeile);
void KurzabfrageZeileLeeren(StringGrid &grid, int zeile);

// Loads a list file (GridLaden with its bound) and brings the grid back to 4 x 13 cells.
// A missing or damaged file leaves the grid as it was: false.
bool KurzabfrageListeLaden(StringGrid &grid, const QString &pfad);
// Writes the grid whole (GridSpeichern) or not at all: false when it cannot be written.
bool KurzabfrageListeSpeichern(const StringGrid &grid, const QString &pfad);
