// libFuzzer target: arbitrary bytes from the serial line into the receive parser and the
// conversion of measured values.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    verbindungZuruecksetzen();
    geraetZuruecksetzen();
    VerbindungsZustand &z = verbindungIntern();
    z.empfangsSperreStart = false;
    // The first byte picks a few switches of the conversion, so their paths are reached too.
    if (laenge > 0) {
        const std::uint8_t s = daten[0];
        geraet().karteVersionH = (s & 1) ? 9.0 : 4.0;
        geraet().karteVersionA = (s & 2) ? 9.0 : 5.0;
        z.g3Positiv = (s & 4) != 0;
        z.magischesAuge = (s & 8) != 0;
        z.anodenMessbereichHi = (s >> 4) & 1;
        z.manuellZustand = (s & 32) ? 1 : 3;
        z.stromregelung = (s & 64) != 0;
        geraet().kalibrierSchalter = (s & 128) ? 1 : 0;
    }
    EmpfangeneBytesVerarbeiten(QByteArray(reinterpret_cast<const char *>(daten), static_cast<qsizetype>(laenge)));
    for (double v : {z.uh, z.ih, z.ua, z.ia, z.ug1, z.ug2, z.ig2, z.ug3, z.temperatur})
        if (!std::isfinite(v) || v < 0.0)
            std::abort();
    if (z.parser.zustand() < 0 || z.parser.zustand() > 2)
        std::abort();
    return 0;
}
