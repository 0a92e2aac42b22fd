#pragma once
// One fuzz input: the bytes as a run file of the identification wizard, read into grids of
// the wizard's designed shapes. Shared by the libFuzzer target and the bounded run of the tests.
#include "platform/stringgrid.h"
#include "tester/identifizierung/laufdatei.h"

#include <QBuffer>
#include <QByteArray>

inline void LaufdateiFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    MemoryGrid d(13, 11, 1, 1), h(13, 11, 1, 1), p1(8, 11, 1, 1), p2(9, 11, 1, 1), pv(2, 11, 1, 1);
    MemoryGrid a(9, 5, 0, 0), u(9, 5, 0, 0);
    Identifizierung::Lauf l;
    l.durchgang = &d;
    l.heizfaden = &h;
    l.pins1 = &p1;
    l.pins2 = &p2;
    l.pinVerdichtet = &pv;
    l.auswahl = &a;
    l.undo = &u;
    Identifizierung::LaufLesen(puffer, l);
}
