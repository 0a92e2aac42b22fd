#pragma once
// The manufacturer list: the rows of "Manufacturer.csv" in the program folder, three
// columns (0 the manufacturer's code, 1 its name, 2 the sort key the list fills when it
// sorts), one row a line in the grid CSV form with ',' (quotes '"', Windows-1252, CR LF),
// no heading row. Loaded into the list window's grid at program start, saved by the window.
#include "platform/gridcsv.h"

#include <QString>

class StringGrid;

constexpr int kHerstellerSpalten = 3;
constexpr int kHerstellerZeilenGrenze = 5000;
constexpr int kHerstellerKeinerGewaehlt = 9999;
inline const QString kHerstellerDatei = QStringLiteral("Manufacturer.csv");

GridCsvOptionen HerstellerCsvOptionen();

// Reads the file into the grid (one row a line). A missing file leaves the grid as it is
// (false). Damaged rows are skipped and named in one message box.
bool HerstellerLaden(StringGrid &grid, const QString &datei);
// The program start: "Manufacturer.csv" of the program folder into the list window's grid.
void HerstellerListeLaden(const QString &programmordner);

// Column 2 of every row := the lower-case code (nachCode) or name; then the rows sorted
// by it, ascending, rows with an empty key last.
void HerstellerSortieren(StringGrid &grid, bool nachCode);
// The first row whose name (nachName) or code begins with the text, letter case ignored;
// -1 when none does (an empty text finds nothing).
int HerstellerSuchen(const StringGrid &grid, const QString &text, bool nachName);
// Sorts, removes rows with an empty code from the end (never the first row) and writes the
// grid as the file, whole or not at all. false (with a message) when it was not written.
bool HerstellerSpeichern(StringGrid &grid, bool nachCode, const QString &datei);

// The record editors' code lookup: the first row whose code equals the text, letter case
// ignored; -1 when none does.
int HerstellerCodeSuchen(const StringGrid &grid, const QString &code);
