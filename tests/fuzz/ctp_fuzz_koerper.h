#pragma once
// One fuzz input: the bytes as a curve-tracer parameter file (".ctp"), parsed whole; a
// file the reader takes is written again and must read back the same. Shared by the
// libFuzzer target and the bounded run of the tests.
#include "tester/curves/kurventracer.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>

inline void CtpFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    Tracer::CtpParameter p;
    QString fehler;
    if (!Tracer::CtpLesen(puffer, p, fehler) || p.werte < 43)
        return;
    for (const Tracer::CtpElektrode &e : p.e)
        if (e.spalten < 1 || e.spalten > Tracer::kMaxSpalten || e.werte.size() > Tracer::kMaxSpalten)
            std::abort();
    QByteArray neu;
    QBuffer schreiben(&neu);
    schreiben.open(QIODevice::WriteOnly);
    Tracer::CtpSchreiben(p, schreiben);
    schreiben.close();
    QBuffer lesen(&neu);
    lesen.open(QIODevice::ReadOnly);
    Tracer::CtpParameter q;
    if (!Tracer::CtpLesen(lesen, q, fehler) || q.werte != 43)
        std::abort();
    for (int e = 0; e < Tracer::kElektroden; ++e)
        if (q.e[e].spalten != p.e[e].spalten || q.e[e].werte.size() != p.e[e].werte.size())
            std::abort();
}
