#pragma once
// The one clock behind every wait of the programs. It runs at real speed; tests speed it
// up (factor > 1) so that long procedures finish in test time with unchanged logic.
#include <QDateTime>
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

// Date and time of day as the programs read them for their date texts and stamps. Tests
// hold them fixed; an invalid value returns to the system clock.
QDateTime datumZeit();
void datumZeitFesthalten(const QDateTime &wert);

} // namespace Uhr
