#include "tester/main/anbindung.h"

namespace Anbindung {

bool naechsteID() { return false; }
bool auswertefensterFokussieren() { return false; }
bool tracerKurveUebergeben(const QString &, int, const QString &, int, const QString &) { return false; }
bool easyMatchG1Kurven() { return true; }
bool easyMatchTabelleLoeschen(bool) { return false; }
bool druckjobAnzeigen(const QString &) { return false; }
bool messungSynchronisieren(const QString &) { return false; }


} // namespace Anbindung
