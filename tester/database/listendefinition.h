#pragma once
// The list definition files (".dbm", the stock list's "tubestock.dbm"): tagged value files
// that name a list's table, caption, default saved query, tabs and their columns, and its
// lock and search settings. The programs read them and write none (tests and the sample
// data make them with ListenDefinitionSchreiben).
#include "tester/database/tubestocksatz.h"

#include <QIODevice>
#include <QString>

// Most columns of a tab, the index column included.
constexpr int kDbmSpaltenGrenze = 21;

// Reads a whole definition; false (ziel unchanged) when a value is missing or of another
// kind, and then fehler (when given) says which value and what is wrong with it. A column
// count above the bound is taken as the bound, one below 1 as 1.
bool ListenDefinitionLesen(QIODevice &datei, ListenDefinition &ziel, QString *fehler = nullptr);
// Writes a definition in the file's order.
void ListenDefinitionSchreiben(QIODevice &datei, const ListenDefinition &d);

// The stock list's definition as "tubestock.dbm" is shipped: the list falls back on it
// when that file is damaged.
ListenDefinition TubestockListenDefinitionStandard();

// DatenbankDbmLaden: reads the file (current folder, the program folder) into the
// program-wide definition roehrenDb().tubestock.definition and applies its switches:
// Sperrordner := the common data folder, Tabellenname, MultiUserAktiv, the case flag of
// the queries. A file that does not open keeps the previous definition and shows
// "Fehler: DatenbankDbmLaden finde <name> nicht!". A damaged (or short) one shows one
// message naming the file and what is wrong with it; the stock list's "tubestock.dbm"
// then takes the shipped definition (so the list opens as usual), another file keeps the
// previous one. True when the file was read.
bool DatenbankDbmLaden(const QString &name);
