#include "tester/main/anbindung.h"

namespace Anbindung {

bool roehrendatenLaden() { return false; }

void startTabellenLaden() {}
void startTabellenBeschriften() {}

} // namespace Anbindung
