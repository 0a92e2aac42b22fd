#include "tester/main/anbindung.h"

namespace Anbindung {

bool druckjobAnzeigen(const QString &) { return false; }
bool protokollDrucken(const QString &) { return false; }


} // namespace Anbindung
