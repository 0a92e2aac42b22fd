#pragma once
// The one list of the program-wide states the tests reset: every state struct of every
// program (reached through its accessor, e.g. bibliothek(), verbindung(), datenbank()),
// each with its reset. A test of the list checks the source tree: a state struct whose
// reset is missing here fails it. (Header only: the test programs link every library.)
#include "common/dbase.h"
#include "common/druckerauswahl.h"
#include "common/drucklayout.h"
#include "common/kurvenfit.h"
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "database/dbzustand.h"
#include "database/kartongroessen.h"
#include "database/referenztabellen.h"
#include "setup/installer/installerzustand.h"
#include "tester/ampel/ampel.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/messmodell.h"
#include "tester/core/portsuche.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/curves/kurvensatz.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/printing/druckzustand.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialzustand.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <vector>

namespace TestHilfen {

struct ZustandsReset {
    const char *name; // the reset function's name
    void (*zuruecksetzen)();
};

#define VALDRIX_ZUSTAND(f) ZustandsReset{#f, &f}

// In the order they run: the tester program's link and device state first, the common
// library's settings last, as a fresh program run has them.
inline const std::vector<ZustandsReset> &zustandsResets()
{
    static const std::vector<ZustandsReset> liste = {
        VALDRIX_ZUSTAND(hauptZuruecksetzen),
        VALDRIX_ZUSTAND(verbindungZuruecksetzen),
        VALDRIX_ZUSTAND(verbindungsHooksZuruecksetzen),
        VALDRIX_ZUSTAND(schnittstelleZuruecksetzen),
        VALDRIX_ZUSTAND(roehreZuruecksetzen),
        VALDRIX_ZUSTAND(geraetZuruecksetzen),
        VALDRIX_ZUSTAND(ueberwachungZuruecksetzen),
        VALDRIX_ZUSTAND(regelungZuruecksetzen),
        VALDRIX_ZUSTAND(schaltungZuruecksetzen),
        VALDRIX_ZUSTAND(messmodellZuruecksetzen),
        VALDRIX_ZUSTAND(ampelSchwellenZuruecksetzen),
        VALDRIX_ZUSTAND(pruefungZuruecksetzen),
        VALDRIX_ZUSTAND(kurvensatzZuruecksetzen),
        VALDRIX_ZUSTAND(startListenZuruecksetzen),
        VALDRIX_ZUSTAND(spezialZustandZuruecksetzen),
        VALDRIX_ZUSTAND(regenerierungZuruecksetzen),
        VALDRIX_ZUSTAND(druckenZuruecksetzen),
        VALDRIX_ZUSTAND(roehrenDbZuruecksetzen),
        VALDRIX_ZUSTAND(programmAnbindungZuruecksetzen),
        VALDRIX_ZUSTAND(etikettZuruecksetzen),
        VALDRIX_ZUSTAND(datenbankZuruecksetzen),
        VALDRIX_ZUSTAND(referenzZuruecksetzen),
        VALDRIX_ZUSTAND(kartonbildZuruecksetzen),
        VALDRIX_ZUSTAND(installerZuruecksetzen),
        VALDRIX_ZUSTAND(dbaseZuruecksetzen),
        VALDRIX_ZUSTAND(druckerauswahlZuruecksetzen),
        VALDRIX_ZUSTAND(druckZustandZuruecksetzen),
        VALDRIX_ZUSTAND(kurvenfitZuruecksetzen),
        VALDRIX_ZUSTAND(texteZuruecksetzen),
        VALDRIX_ZUSTAND(bibliothekZuruecksetzen),
    };
    return liste;
}

#undef VALDRIX_ZUSTAND

// Resets every program-wide state, so a test starts from the values a fresh program run has.
inline void AlleZustaendeZuruecksetzen()
{
    for (const ZustandsReset &r : zustandsResets())
        r.zuruecksetzen();
}

} // namespace TestHilfen
