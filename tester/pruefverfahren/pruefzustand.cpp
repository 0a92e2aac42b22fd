/*
 * Keeps one state object; a reset assigns defaults, so references stay valid.
 */
#include "tester/pruefverfahren/pruefzustand.h"

namespace {
PruefZustand &instanz()
{
    static PruefZustand z;
    return z;
}
} // namespace

PruefZustand &pruefung()
{
    return instanz();
}

void pruefungZuruecksetzen()
{
    instanz() = PruefZustand{};
}
