#pragma once
// The measured-data file (".rmd"): one complete measurement of the main window as a tagged
// value file of 24 records in a fixed order (requested tube name, tube-data grid, result
// grid, the heater, short and vacuum memos, the curve set, the AC simulation flag,
// remarks, measurement ID, data tube name, program version and the static results).
//
// The reader parses and checks the whole file before anything of the window changes, so a
// damaged file leaves nothing half applied; the window applies what it returns.
#include "platform/stringgrid.h"
#include "tester/pruefverfahren/kurvenmasse.h"

#include <QByteArray>
#include <QString>
#include <array>

class QIODevice;

struct Messdaten {
    QString roehreAngefragt;                 // 1
    MemoryGrid roehrenDaten{4, 67, 1, 2};    // 2: columns 1..3, rows 2.. are stored
    MemoryGrid emission{4, 21, 1, 2};        // 3: columns 1..3, rows 2..20
    QString fadentest, kurzschlusstest, vakuum; // 4-6, lines separated by CR LF
    std::array<double, Kurven::kWerte> ia{}, ig2{}, u{}; // 7
    unsigned char wechselspannungsSimulation = 0; // 8
    QString bemerkungen;                     // 9, lines separated by CR LF
    QString id;                              // 10
    QString roehreDaten;                     // 11
    QString version;                         // 12, four numbers separated by points
    double letzterGitterstrom = 0.0;         // 13 (µA)
    double gitterstrom[3] = {};              // 14-16, systems 1..3 (µA)
    double heizspannung = 0.0;               // 17 (V)
    double heizstrom = 0.0;                  // 18 (mA)
    double aufheizzeit = 0.0;                // 19 (s)
    QString aufheizText[3];                  // 20-22, systems 1..3
};

// Largest file the reader takes (a measurement is well below 1 MB).
constexpr qint64 kMessdatenGroesseMax = 64 * 1024 * 1024;
// Row bounds of the two stored grids.
constexpr int kMessdatenDatenZeilenMax = 200;
constexpr int kMessdatenErgebnisZeilenMax = 40;

// Writes records 1 to 24. False when the device refused a byte.
bool MessdatenSchreiben(QIODevice &datei, const Messdaten &m);

// Parses a whole file. Every record's kind and length and the shape of both grids are
// checked (first column 1, 4 columns, first row 2, at most 200 and 40 rows); records 13 to
// 24 may be missing (files of older programs) and then read 0 or empty. False with grund
// set when the file is damaged; m is then unchanged.
bool MessdatenLesen(const QByteArray &daten, Messdaten &m, QString *grund = nullptr);
bool MessdatenLesen(QIODevice &datei, Messdaten &m, QString *grund = nullptr);

// The four numbers of a version text ("10.2.8.0"); missing or unreadable parts count 0.
std::array<int, 4> VersionZahlen(const QString &version);
// Whether a file of that program version carries the static results (10.2.8.0 and later).
bool VersionMitStatischenErgebnissen(const QString &version);

// The text with every "." replaced by "," when the locale's decimal separator is ",",
// otherwise with every "," replaced by "." (all occurrences, not an exchange).
QString DezimaltrennzeichenAnpassen(const QString &text);

// The curve-kind texts of older files in rows 37 and 51 of the tube-data grid
// ("UG1-Kennl.", "UA-Kennl.", "UG2-Kennl.") as today's texts; other texts unchanged.
QString KurvenartAltNachNeu(int zeile, const QString &text);
