#pragma once
// The curve parameter file of a tube (".KPA" in the common data folder): a "Version" record
// and the program version, the texts of columns 0 to 3 of the tube-data grid's rows 36 to 63
// (column by column), then row 64 of systems 1 to 3 (files of version 9.0.0.0 and later).
// A file without the version records holds the grid texts from its start. Plain code: the
// tube loading applies the texts, the main window's button writes them.
#include <QString>

class QIODevice;

struct KpaDatei {
    static constexpr int kErsteZeile = 36;
    static constexpr int kLetzteZeile = 63;
    static constexpr int kZeilen = kLetzteZeile - kErsteZeile + 1;

    QString version;                // empty: the file has no version records
    QString zellen[4][kZeilen];     // [column][row - kErsteZeile]
    QString zeile64[3];             // systems 1 to 3; empty where the file ends before them
};

// Reads what the file holds; records it lacks stay empty.
void KpaDateiLesen(QIODevice &datei, KpaDatei &k);
// Writes the version records, the grid texts and row 64.
void KpaDateiSchreiben(QIODevice &datei, const KpaDatei &k);
