/*
 * Holds one instance, built on first use; a reset overwrites it in place, so references stay
 * valid.
 */
#include "tester/special/spezialzustand.h"

namespace {
SpezialZustand &instanz()
{
    static SpezialZustand z;
    return z;
}
} // namespace

SpezialZustand &spezialZustand()
{
    return instanz();
}

void spezialZustandZuruecksetzen()
{
    instanz() = SpezialZustand{};
}
