#include "tester/main/anbindung.h"

namespace Anbindung {

bool naechsteID() { return false; }
bool soundtestStarten() { return false; }
bool soundtestBeenden() { return false; }
bool soundtestBemerkungenZeigen() { return false; }
bool zeitverlaufUebernehmen(const QList<QPointF> &, double, double) { return false; }
bool messdatenLaden() { return false; }
bool auswertefensterFokussieren() { return false; }
bool tracerKurveUebergeben(const QString &, int, const QString &, int, const QString &) { return false; }


} // namespace Anbindung
