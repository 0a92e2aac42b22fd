#pragma once
// Main-window calls into actions of subsystems that are not built yet. Each is one small
// function so that joining the real action means replacing its call and deleting it here.
#include <QString>

namespace Anbindung {

// (Every call has been joined to its real action; none is waiting here now.)


} // namespace Anbindung
