#pragma once
// The beeps the programs give (frequency and length as the operator hears them on the
// original hardware; a desktop bell cannot sound a frequency, so only the count and the
// length are kept). Tests listen instead of hearing.
#include <QString>
#include <functional>

namespace Ton {

// One beep of the given frequency and length (the desktop bell; it does not wait).
void piepen(int hz, int ms);

// A listener that replaces the bell (tests); an empty function restores the bell.
void lauscherSetzen(std::function<void(int hz, int ms)> lauscher);

// Plays a sound file (WAV) and returns at once; a file that cannot be played is ignored.
void abspielen(const QString &datei);
// A listener that replaces the playing (tests); an empty function restores it.
void abspielLauscherSetzen(std::function<void(const QString &datei)> lauscher);

} // namespace Ton
