/*
 * Keeps one switching state for the program, shared by reference through schaltung().
 */
#include "tester/core/schaltzustand.h"

namespace {
SchaltZustand &instanz()
{
    static SchaltZustand z;
    return z;
}
} // namespace

SchaltZustand &schaltung()
{
    return instanz();
}

void RegelungenAus()
{
    SchaltZustand &s = instanz();
    s.regelungH = 0;
    s.regelungA = 0;
    s.regelungG2 = 0;
}

void schaltungZuruecksetzen()
{
    // Overwrites in place, so references already handed out stay valid.
    instanz() = SchaltZustand{};
}
