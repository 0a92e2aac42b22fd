/*
 * Holds the one state object the database code shares, created on first use, with its reset and
 * the loading of two progress texts from the message table.
 */
#include "tester/database/roehrendbzustand.h"

#include "common/meldungstexte.h"

RoehrenDbZustand &roehrenDb()
{
    static RoehrenDbZustand z;
    return z;
}

void roehrenDbZuruecksetzen()
{
    // The windows stay entered: they live longer than a test's state.
    RoehrenDbZustand &z = roehrenDb();
    // Taken out first, because the assignment of a fresh state below would drop these entries
    // along with everything else. An entry that should outlive a reset needs both steps, saving
    // here and putting back after the assignment.
    auto kyrillischFenster = std::move(z.kyrillischFenster);
    auto kyrillischEintragen = std::move(z.kyrillischEintragen);
    auto herstellerFenster = std::move(z.herstellerFenster);
    auto roehrenEditorFenster = std::move(z.roehrenEditorFenster);
    StringGrid *herstellerGrid = z.herstellerGrid;
    WebcamAnbindung webcam = std::move(z.webcam);
    IndexDruckGrid *indexDruckGrid = z.indexDruckGrid;
    z = RoehrenDbZustand();
    z.roehrenEditorFenster = std::move(roehrenEditorFenster);
    z.indexDruckGrid = indexDruckGrid;
    z.kyrillischFenster = std::move(kyrillischFenster);
    z.kyrillischEintragen = std::move(kyrillischEintragen);
    z.herstellerFenster = std::move(herstellerFenster);
    z.herstellerGrid = herstellerGrid;
    z.webcam = std::move(webcam);
}

void AbfrageTexteUebernehmen()
{
    roehrenDb().abfrageFortschrittTexte[0] = Meldungstext(734);
    roehrenDb().abfrageFortschrittTexte[1] = Meldungstext(735);
}
