#include "tester/main/anbindung.h"

namespace Anbindung {

void heizungsRegelungAus() {}
void stromUeberwachungAus() {}
bool geregeltAbschalten() { return false; }
bool instrumenteBereiche() { return false; }
bool roehrendatenLaden() { return false; }

} // namespace Anbindung
