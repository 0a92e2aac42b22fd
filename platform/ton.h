#pragma once
// The beeps the programs give (frequency and length as the operator hears them on the
// original hardware; a desktop bell cannot sound a frequency, so only the count and the
// length are kept). Tests listen instead of hearing.
#include <functional>

namespace Ton {

// One beep of the given frequency and length (the desktop bell; it does not wait).
void piepen(int hz, int ms);

// A listener that replaces the bell (tests); an empty function restores the bell.
void lauscherSetzen(std::function<void(int hz, int ms)> lauscher);

} // namespace Ton
