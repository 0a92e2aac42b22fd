#pragma once
// One fuzz input: the bytes as a tube's curve parameter file (".KPA"); what the reader
// took is written and must read back the same. Shared by the libFuzzer target and the
// bounded run of the tests.
#include "tester/curves/kpadatei.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>

inline bool KpaGleich(const KpaDatei &a, const KpaDatei &b)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < KpaDatei::kZeilen; ++r)
            if (a.zellen[c][r] != b.zellen[c][r])
                return false;
    for (int s = 0; s < 3; ++s)
        if (a.zeile64[s] != b.zeile64[s])
            return false;
    return a.version == b.version;
}

inline void KpaFuzzEingabe(const char *daten, size_t groesse)
{
    QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    QBuffer ein(&bytes);
    ein.open(QIODevice::ReadOnly);
    KpaDatei k;
    KpaDateiLesen(ein, k);
    QByteArray neu;
    QBuffer aus(&neu);
    aus.open(QIODevice::WriteOnly);
    KpaDateiSchreiben(aus, k);
    aus.close();
    aus.open(QIODevice::ReadOnly);
    KpaDatei zurueck;
    KpaDateiLesen(aus, zurueck);
    if (!KpaGleich(k, zurueck))
        std::abort();
}
