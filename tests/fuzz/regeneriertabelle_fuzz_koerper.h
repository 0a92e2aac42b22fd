#pragma once
// One fuzz input: the bytes as "Regeneriertabelle.csv". A table the reader takes is put into
// a grid, written and read back, which must give the same cells. Shared by the libFuzzer
// target and the bounded run of the tests.
#include "common/regeneriertabelle.h"
#include "platform/stringgrid.h"

#include <QBuffer>
#include <cstdlib>

inline void RegeneriertabelleFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer d(&bytes);
    d.open(QIODevice::ReadOnly);
    const Regeneriertabelle::Inhalt i = Regeneriertabelle::lesen(d);
    if (i.ok != i.fehler.isEmpty())
        std::abort();
    if (!i.ok)
        return;
    if (i.zellen.size() != Regeneriertabelle::kZeilen)
        std::abort();
    MemoryGrid g(Regeneriertabelle::kSpalten, Regeneriertabelle::kZeilen, 1, 1);
    Regeneriertabelle::inGrid(i, g);
    QByteArray geschrieben = Regeneriertabelle::text(g);
    QBuffer r(&geschrieben);
    r.open(QIODevice::ReadOnly);
    const Regeneriertabelle::Inhalt j = Regeneriertabelle::lesen(r);
    // Quoting may lengthen a line past the bound; what reads back must be the same.
    if (j.ok && j.zellen != i.zellen)
        std::abort();
}
