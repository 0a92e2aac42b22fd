/*
 * Holds one settings object, built on first use; a reset overwrites it in place, so references
 * stay valid.
 */
#include "tester/core/geraeteeinstellungen.h"

namespace {
GeraeteEinstellungen &instanz()
{
    static GeraeteEinstellungen g;
    return g;
}
} // namespace

GeraeteEinstellungen &geraet()
{
    return instanz();
}

void geraetZuruecksetzen()
{
    instanz() = GeraeteEinstellungen{};
}
