#include "tester/main/anbindung.h"

namespace Anbindung {

bool kennlinienLegende() { return false; }
bool emissionBezeichnen() { return false; }
bool naechsteID() { return false; }


} // namespace Anbindung
