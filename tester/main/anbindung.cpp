#include "tester/main/anbindung.h"

namespace Anbindung {

void heizungsRegelungAus() {}
void stromUeberwachungAus() {}
bool geregeltAbschalten() { return false; }
bool instrumenteBereiche() { return false; }
bool roehrendatenLaden() { return false; }

void timerSchalten(bool) {}
void startTabellenLaden() {}
void startTabellenBeschriften() {}
void regelungenAus() {}

} // namespace Anbindung
