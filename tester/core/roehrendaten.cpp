/*
 * Holds the one shared tube record; resetting assigns defaults in place, keeping references valid.
 */
#include "tester/core/roehrendaten.h"

namespace {
RoehrenDaten &instanz()
{
    static RoehrenDaten r;
    return r;
}
} // namespace

RoehrenDaten &roehre()
{
    return instanz();
}

void roehreZuruecksetzen()
{
    instanz() = RoehrenDaten{};
}
