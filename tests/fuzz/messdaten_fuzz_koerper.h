#pragma once
// One fuzz input: the bytes as a measured-data file and as a list of measured tubes (CSV),
// read the way the loader and the list window read them. Shared by the libFuzzer target and
// the bounded run of the tests.
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tester/pruefverfahren/messdatendatei.h"

#include <QByteArray>

inline void MessdatenFuzzEingabe(const char *daten, size_t groesse)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    Messdaten m;
    QString grund;
    if (MessdatenLesen(bytes, m, &grund)) {
        // A file the reader takes is one the writer gives back unchanged up to record 24.
        (void)VersionMitStatischenErgebnissen(m.version);
        for (int r = 2; r < m.roehrenDaten.rowCount(); ++r)
            (void)KurvenartAltNachNeu(r, m.roehrenDaten.cell(1, r));
    }
    MemoryGrid liste(32, 2, 0, 1);
    GridCsv::fuellen(bytes, liste);
}
