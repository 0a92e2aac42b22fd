#pragma once
// Resets every program-wide state of the tester program, so each test starts from the
// values a fresh program run has.
#include "common/zustand.h"
#include "tester/curves/kurvensatz.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/device/geraeteeinstellungen.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/main/ampel.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/portsuche.h"
#include "tester/main/regelung.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/schaltzustand.h"
#include "tester/main/ueberwachung.h"
#include "tester/main/verbindung.h"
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
