#include "tester/main/anbindung.h"

namespace Anbindung {

void heizungsRegelungAus() {}
bool geregeltAbschalten() { return false; }
bool roehrendatenLaden() { return false; }

} // namespace Anbindung
