#include "tester/main/anbindung.h"

namespace Anbindung {

void stromUeberwachungAus() {}
bool instrumenteBereiche() { return false; }
bool roehrendatenLaden() { return false; }
bool instrumenteBezeichnen() { return false; }

void timerSchalten(bool) {}
void startTabellenLaden() {}
void startTabellenBeschriften() {}
void regelungenAus() {}

} // namespace Anbindung
