#include "tester/main/anbindung.h"

namespace Anbindung {

bool easyMatchG1Kurven() { return true; }
bool easyMatchTabelleLoeschen(bool) { return false; }
bool easyMatchMessungHinzufuegen() { return false; }


} // namespace Anbindung
