/*
 * Derives program time from a steady clock as a base value plus the real time since that base,
 * scaled by the factor; the date is separate and ignores the factor.
 */
#include "platform/uhr.h"

#include <chrono>
#include <mutex>

namespace Uhr {
namespace {

using Clock = std::chrono::steady_clock;

struct Zustand {
    Clock::time_point basisEcht = Clock::now();
    double basisProgramm = 0.0;
    double faktor = 1.0;
    QDateTime fest; // invalid: the system clock
};

Zustand &z()
{
    static Zustand zustand;
    return zustand;
}

double echtSeitBasis(const Zustand &s)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - s.basisEcht).count();
}

} // namespace

double jetztMs()
{
    const Zustand &s = z();
    return s.basisProgramm + echtSeitBasis(s) * s.faktor;
}

void setzeFaktor(double f)
{
    // Written as a negation so that NaN also falls back to 1.
    if (!(f > 0.0))
        f = 1.0;
    Zustand &s = z();
    // Read under the old factor before the base moves: 100 ms at factor 1, then factor 10, gives
    // 150 after 5 more real ms.
    const double jetzt = jetztMs();
    s.basisEcht = Clock::now();
    s.basisProgramm = jetzt;
    s.faktor = f;
}

double faktor()
{
    return z().faktor;
}

double echteMs(double programmMs)
{
    return programmMs / z().faktor;
}

QDateTime datumZeit()
{
    const QDateTime &f = z().fest;
    return f.isValid() ? f : QDateTime::currentDateTime();
}

void datumZeitFesthalten(const QDateTime &wert)
{
    z().fest = wert;
}

} // namespace Uhr
