#pragma once
// User and update options of a workstation: the data collector's name, the update-check
// flag and the protocol suffix, kept in "UpdateOptionen.dat" in the local settings folder.
#include <QString>

// The full name of "UpdateOptionen.dat" in the local settings folder.
QString UpdateOptionenDatei();
// Reads the three values; false (values unchanged) when the file cannot be opened.
bool UpdateOptionenLaden(const QString &pfad);
// Writes the three values (whole or not at all); false when the file was not written.
bool UpdateOptionenSpeichern(const QString &pfad);
