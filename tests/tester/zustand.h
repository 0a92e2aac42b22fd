#pragma once
// Resets every program-wide state of the tester program, so each test starts from the
// values a fresh program run has: the one list of tests/support/zustaende.h.
#include "tests/support/zustaende.h"

inline void TesterZustandZuruecksetzen()
{
    TestHilfen::AlleZustaendeZuruecksetzen();
}
