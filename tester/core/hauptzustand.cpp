/*
 * Keeps one shared state object, created on first use and reset in place.
 */
#include "tester/core/hauptzustand.h"

namespace {
HauptZustand &instanz()
{
    static HauptZustand z;
    return z;
}
} // namespace

HauptZustand &haupt()
{
    return instanz();
}

void hauptZuruecksetzen()
{
    instanz() = HauptZustand{};
}
