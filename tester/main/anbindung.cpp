#include "tester/main/anbindung.h"

namespace Anbindung {

bool kennlinienLegende() { return false; }
bool naechsteID() { return false; }
bool zeitverlaufUebernehmen(const QList<QPointF> &, double, double) { return false; }
bool kurvenWertetabelleNullen() { return false; }
bool stabiFensterFuellen() { return false; }
bool kennlinienNeuZeichnen() { return false; }


} // namespace Anbindung
