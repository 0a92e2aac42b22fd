#pragma once
// Whether the card versions configured in the options fit the firmware generation the
// tester reports (firmware byte = version x 10).
#include <QString>

struct GeraeteEinstellungen;

// The tag of the mismatch (">=9;", "<>9;", "<>10;", "<>11;"); empty when the versions fit,
// no firmware has been reported (byte 0) or the generation is 12 or newer.
QString FirmwareUnvertraeglichkeit(int firmwareByte, const GeraeteEinstellungen &g);
// The warning line; empty when there is nothing to warn about (no port, no firmware,
// versions that fit).
QString FirmwareWarnung(int portNummer, int firmwareByte, const GeraeteEinstellungen &g);
