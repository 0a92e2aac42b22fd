#include "tester/main/anbindung.h"

namespace Anbindung {

bool easyMatchG1Kurven() { return true; }
bool easyMatchTabelleLoeschen(bool) { return false; }
bool druckjobAnzeigen(const QString &) { return false; }
bool easyMatchMessungHinzufuegen() { return false; }
bool protokollDrucken(const QString &) { return false; }


} // namespace Anbindung
