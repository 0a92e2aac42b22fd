#pragma once
// One fuzz input: the bytes as a list file kept row by row (the list of measured tubes,
// 32 columns). The list must hold the cells the grid CSV reader reads from the same bytes
// (cut to the list's columns, short rows filled), its bytes must be what the grid writer
// writes of them, and those bytes must read back to themselves. Shared by the libFuzzer
// target and the bounded run of the tests.
#include "platform/csvliste.h"
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <cstdlib>

inline void CsvListeFuzzEingabe(const char *daten, size_t groesse, int spalten = 32)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    CsvListe::Lesen lesen;
    const CsvListe liste = CsvListe::ausBytes(bytes, spalten, 0, 1, &lesen);
    MemoryGrid g(spalten, 2, 0, 1);
    GridCsv::fuellen(bytes, g);
    g.setColCount(spalten);
    if (liste.rowCount() != g.rowCount() || liste.colCount() != spalten)
        std::abort();
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < spalten; ++c)
            if (liste.cell(c, r) != g.cell(c, r))
                std::abort();
    if (liste.bytes() != QByteArrayView(GridCsv::text(g)))
        std::abort();
    // Read back in the delimiter of its header line, as every list file is (a header
    // without ';' but with ',' is read as a comma list, the grid lists' rule).
    const QByteArray geschrieben = liste.bytes().toByteArray();
    if (GridCsv::trennerErkennen(geschrieben) != QLatin1Char(';'))
        return;
    CsvListe::Lesen wieder;
    const CsvListe zweite = CsvListe::ausBytes(geschrieben, spalten, 0, 1, &wieder);
    if (wieder.beschaedigt || zweite.bytes() != QByteArrayView(geschrieben))
        std::abort();
}
