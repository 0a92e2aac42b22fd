#pragma once
// One fuzz input: the bytes as a grid CSV list (the manufacturer list's form and another
// delimiter), read into bounded grids; what was read is written and read back, which must
// give the same cells. Shared by the libFuzzer target and the bounded run of the tests.
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <cstdlib>

inline void GridCsvFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    for (const bool breit : {false, true}) {
        GridCsvOptionen o;
        o.trenner = breit ? QLatin1Char(';') : QLatin1Char(',');
        o.zeilen = 200;
        o.spalten = 12;
        o.zeilenlaenge = 4096;
        o.spaltenAnpassen = breit;
        MemoryGrid g(3, 1, 0, 0);
        QBuffer d(&bytes);
        d.open(QIODevice::ReadOnly);
        GridCsvLesen(g, d, o);
        QByteArray geschrieben;
        QBuffer w(&geschrieben);
        w.open(QIODevice::WriteOnly);
        GridCsvSchreiben(g, w, o);
        w.close();
        MemoryGrid h(g.colCount(), 1, 0, 0);
        QBuffer r(&geschrieben);
        r.open(QIODevice::ReadOnly);
        o.zeilenlaenge = 64 * 1024; // quoting may lengthen a line
        if (!GridCsvLesen(h, r, o).meldungen.isEmpty())
            std::abort();
        if (h.rowCount() != g.rowCount())
            std::abort();
        for (int z = 0; z < g.rowCount(); ++z)
            for (int c = 0; c < g.colCount(); ++c)
                if (g.cell(c, z) != h.cell(c, z))
                    std::abort();
    }
}
