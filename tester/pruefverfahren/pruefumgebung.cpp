/*
 * Holds one registered provider function and asks it anew for the environment at each
 * hauptUmgebung call.
 */
#include "tester/pruefverfahren/pruefumgebung.h"

namespace {

std::function<PruefUmgebung *()> &quelle()
{
    static std::function<PruefUmgebung *()> q;
    return q;
}

} // namespace

void HauptUmgebungAnmelden(std::function<PruefUmgebung *()> q)
{
    quelle() = std::move(q);
}

PruefUmgebung *hauptUmgebung()
{
    return quelle() ? quelle()() : nullptr;
}
