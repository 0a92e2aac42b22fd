#pragma once
// The one clock behind every wait of the programs. It runs at real speed; tests speed it
// up (factor > 1) so that long procedures finish in test time with unchanged logic.
#include <QtGlobal>

namespace Uhr {

// Milliseconds since the first use of the clock, on the (possibly sped-up) program clock.
double jetztMs();

// Speed-up factor: program milliseconds per real millisecond. 1 = real time.
// Changing it keeps the clock continuous.
void setzeFaktor(double faktor);
double faktor();

// Real milliseconds that pass while the program clock advances by programmMs.
double echteMs(double programmMs);

} // namespace Uhr
