#pragma once
// One fuzz input: the bytes as an easy-match table file (".ema"), read into the two grids;
// a file the reader takes has the writer's layout, is written again and reads back the
// same. Shared by the libFuzzer target and the bounded run of the tests.
#include "tester/curves/easymatch.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>

inline void EmaFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    MemoryGrid referenz(2, 2, 1, 1), tabelle(2, 2, 0, 2);
    bool g1 = true, ausgang = false;
    const bool gelesen = EasyMatch::DateiLesen(puffer, referenz, tabelle, g1, ausgang);
    // Taken or not, the grids have the writer's shape.
    if (referenz.colCount() != EasyMatch::kReferenzSpalten || referenz.rowCount() != EasyMatch::kReferenzZeilen
        || tabelle.colCount() != EasyMatch::kSpalten || tabelle.rowCount() < EasyMatch::kLeereTabelleZeilen)
        std::abort();
    if (!gelesen)
        return;
    QByteArray neu;
    QBuffer schreiben(&neu);
    schreiben.open(QIODevice::WriteOnly);
    EasyMatch::DateiSchreiben(schreiben, referenz, tabelle, g1, ausgang);
    schreiben.close();
    QBuffer lesen(&neu);
    lesen.open(QIODevice::ReadOnly);
    MemoryGrid r2(2, 2, 1, 1), t2(2, 2, 0, 2);
    bool g2 = false, a2 = false;
    if (!EasyMatch::DateiLesen(lesen, r2, t2, g2, a2) || t2.rowCount() != tabelle.rowCount() || g2 != g1 || a2 != ausgang)
        std::abort();
    for (int r = 1; r < tabelle.rowCount(); ++r)
        for (int c = 0; c < tabelle.colCount(); ++c)
            if (t2.cell(c, r) != tabelle.cell(c, r))
                std::abort();
}
