#include "tester/main/anbindung.h"

namespace Anbindung {



} // namespace Anbindung
