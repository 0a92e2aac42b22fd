#pragma once
// One fuzz input: the bytes as a run file of the identification wizard, read into grids of
// the wizard's designed shapes. Shared by the libFuzzer target and the bounded run of the tests.
#include "platform/stringgrid.h"
#include "tester/identifizierung/laufdatei.h"

#include <QBuffer>
#include <QByteArray>

// The grids of a run in the wizard's designed shapes, wired into a run.
struct LaufRaster {
    MemoryGrid d{13, 11, 1, 1}, h{13, 11, 1, 1}, p1{8, 11, 1, 1}, p2{9, 11, 1, 1}, pv{2, 11, 1, 1};
    MemoryGrid a, u;
    Identifizierung::Lauf lauf;
    explicit LaufRaster(int auswahlZeilen = 5) : a(9, auswahlZeilen, 0, 0), u(9, auswahlZeilen, 0, 0)
    {
        lauf.durchgang = &d;
        lauf.heizfaden = &h;
        lauf.pins1 = &p1;
        lauf.pins2 = &p2;
        lauf.pinVerdichtet = &pv;
        lauf.auswahl = &a;
        lauf.undo = &u;
    }
};

inline void LaufdateiFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    LaufRaster r;
    Identifizierung::LaufLesen(puffer, r.lauf);
}
