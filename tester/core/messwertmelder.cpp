/*
 * Builds the one announcer at first use and hands it out.
 */
#include "tester/core/messwertmelder.h"

Messwertmelder &messwertmelder()
{
    static Messwertmelder m;
    return m;
}
