#include "tester/main/anbindung.h"

namespace Anbindung {

void heizungsRegelungAus() {}
void stromUeberwachungAus() {}
bool geregeltAbschalten() { return false; }
bool instrumenteBereiche() { return false; }
bool instrumenteBezeichnen() { return false; }
bool kennlinienLegende() { return false; }
bool emissionBezeichnen() { return false; }
bool naechsteID() { return false; }

} // namespace Anbindung
