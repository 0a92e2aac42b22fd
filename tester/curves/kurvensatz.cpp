/*
 * Owns the one curve set as a function-local static, built on first use and handed out by
 * reference to the functions that clear or fill its tables.
 */
#include "tester/curves/kurvensatz.h"

#include "tester/curves/roehrenlogik.h"

namespace {
Kurvensatz &instanz()
{
    static Kurvensatz k;
    return k;
}
} // namespace

int Kurven::farbe(int kurve)
{
    switch (kurve) {
    case 2: return kFarbeBlau;
    case 3: return kFarbeGruen;
    default: return kFarbeRot;
    }
}

Kurvensatz &kurvensatz()
{
    return instanz();
}

void kurvensatzZuruecksetzen()
{
    // Assigns in place, so references already handed out stay valid; the parameter rows become 0
    // and need KurvenParameterZeilenFuellen again.
    instanz() = Kurvensatz{};
}

void KurvenartLoeschen(int art)
{
    if (art < 0 || art >= Kurven::kArten)
        return;
    Kurvensatz &k = kurvensatz();
    for (int s = 0; s < Kurven::kSysteme; ++s)
        for (int c = 0; c < Kurven::kKurven; ++c)
            for (int p = 0; p < Kurven::kPunkte; ++p) {
                const int i = Kurven::index(art, s, c, p);
                k.ia[i] = Kurven::kLeer;
                k.ig2[i] = Kurven::kLeer;
                k.u[i] = 0.0;
            }
}

void KurvenParameterZeilenFuellen()
{
    Kurvensatz &k = kurvensatz();
    // Kind 1, curve 2 lands in slot 1 * 4 + 2 = 6.
    for (int art = 0; art < Kurven::kArten; ++art)
        for (int c = 0; c < 4; ++c)
            k.parameterZeile[art * 4 + c] = KennlinienParameterZeile(art, c);
}
