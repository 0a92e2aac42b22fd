#include "tester/main/anbindung.h"

namespace Anbindung {

bool kennlinienLegende() { return false; }
bool naechsteID() { return false; }
bool soundtestStarten() { return false; }
bool soundtestBeenden() { return false; }
bool soundtestBemerkungenZeigen() { return false; }
bool zeitverlaufUebernehmen(const QList<QPointF> &, double, double) { return false; }


} // namespace Anbindung
