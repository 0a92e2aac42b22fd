/*
 * Installs the callbacks through which the database and label code read the main unit's data. They
 * fetch the state at each call, so later changes are seen.
 */
#include "tester/main/roehrendbanbindung.h"

#include "tester/database/programmanbindung.h"
#include "tester/etiketten/etikettvariablen.h"
#include "tester/ampel/ampel.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"

void RoehrenDbAnbindungFuellen()
{
    ProgrammAnbindung &a = programmAnbindung();
    a.kurzabfrageTexte = [] {
        // Hands out pointers into roehre(), so the quick search writes its texts directly there.
        RoehrenDaten &d = roehre();
        return KurzabfrageTexte{&d.kurzsucheParameter[0], &d.kurzsucheParameter[1], &d.kurzsucheParameter[2],
                                &d.kurzsucheErgebnis, &d.letzteSuche};
    };
    a.geladeneRoehre = [] {
        const RoehrenDaten &d = roehre();
        return GeladeneRoehre{d.nameAngefragt, d.nameZuLaden, d.sockelbildName};
    };
    AmpelSchwellenAnbinden();
    // VFIRMWARE of the labels: the tester's firmware byte.
    etikett().firmwareByte = [] { return verbindung().firmwareByte; };
}
