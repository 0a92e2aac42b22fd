#include "tester/curves/kurvensatz.h"

#include <memory>

void Kurvensatz::leeren()
{
    ia.fill(Kurven::kLeer);
    ig2.fill(Kurven::kLeer);
    u.fill(0.0);
}

namespace {
std::unique_ptr<Kurvensatz> &instanz()
{
    static std::unique_ptr<Kurvensatz> k = std::make_unique<Kurvensatz>();
    return k;
}
} // namespace

Kurvensatz &kurvensatz()
{
    return *instanz();
}

void kurvensatzZuruecksetzen()
{
    instanz() = std::make_unique<Kurvensatz>();
}
