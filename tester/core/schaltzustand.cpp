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

void schaltungZuruecksetzen()
{
    instanz() = SchaltZustand{};
}
