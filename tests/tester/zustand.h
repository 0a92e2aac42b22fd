#pragma once
// Resets every program-wide state of the tester program, so each test starts from the
// values a fresh program run has.
#include "common/zustand.h"
#include "tester/curves/kurvensatz.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/tests/ampel.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/portsuche.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialzustand.h"
#include "tester/tests/pruefzustand.h"

inline void TesterZustandZuruecksetzen()
{
    hauptZuruecksetzen();
    verbindungZuruecksetzen();
    schnittstelleZuruecksetzen();
    roehreZuruecksetzen();
    geraetZuruecksetzen();
    ueberwachungZuruecksetzen();
    regelungZuruecksetzen();
    schaltungZuruecksetzen();
    ampelSchwellenZuruecksetzen();
    pruefungZuruecksetzen();
    kurvensatzZuruecksetzen();
    spezialZustandZuruecksetzen();
    regenerierungZuruecksetzen();
    roehrenDbZuruecksetzen();
    programmAnbindungZuruecksetzen();
    etikettZuruecksetzen();
    bibliothekZuruecksetzen();
}
