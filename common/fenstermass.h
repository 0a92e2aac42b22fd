#pragma once
// The screen height H and the manual window height M every window scales by: windows
// are designed for a screen 768 pixels high and shrink (or grow) by (H - 10) : 768.
#include <QByteArray>
#include <QString>

constexpr int kEntwurfsHoehe = 768;

// The manual height of a first line of "ManualMainWindowHeight.txt": blanks skipped, an
// optional sign and the digits after it; anything else (such as "auto") gives 0.
int ManuelleHoeheAusText(const QByteArray &zeile);
// Reads the first line (up to the first CR, at most 80 characters) of the file; 0 when
// the file is missing or unreadable.
int ManuelleHoeheLesen(const QString &datei);

// Decides H and M from the screen height and the manual height, as the main window's
// creation does, and stores both program-wide. Returns true when windows scale.
bool BildschirmHoeheFestlegen(int bildschirm, int manuell);

// True when windows scale: H below 768 or a manual height set.
bool SkalierungAktiv();
// The scaling ratio (H - 10) : 768 as numerator and denominator.
int SkalierungZaehler();
inline int SkalierungNenner() { return kEntwurfsHoehe; }
