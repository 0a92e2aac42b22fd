/*
 * Takes the current system's column of the tube-data grid over into roehre(), finds the row of its
 * system type and works out the anode meter's scale. Later steps read roehre() and not the grid,
 * so a changed grid or system needs a new takeover.
 */
#include "tester/core/roehrenmodell.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/meldungen.h"
#include "tester/core/messmodell.h"
#include "tester/core/roehrendaten.h"

#include <algorithm>
#include <cmath>

void GridToGlobal()
{
    Messmodell &m = messmodell();
    const ModellGrid &daten = m.roehrenDaten();
    const auto wert = [&daten](int c, int r) { return TextNachDouble(daten.cell(c, r)); };
    RoehrenDaten &d = roehre();
    for (int s = 0; s < 3; ++s)
        d.systemGewaehlt[s] = m.systemGewaehlt(s + 1) ? 1 : 0;
    // aktuellesSystem may be 4 after a walk over all systems; column 3 is read then.
    const int sp = std::clamp(d.aktuellesSystem, 1, 3);
    d.systemart = daten.cell(sp, 1);
    // Needs d.systemart from the line above.
    RowInGridSuchen();
    d.ug1 = wert(sp, 24);
    d.ug2 = wert(sp, 25);
    d.ug3 = wert(sp, 26);
    d.ua = wert(sp, 23);
    d.ia = wert(sp, 27);
    d.ig2 = wert(sp, 28);
    d.ikMax = wert(sp, 18);
    d.uaMax = wert(sp, 16);
    d.wechselHeizungOffset = geraet().wechselstromheizung == 1 ? wert(sp, 65) : 0.0;
    // Sent last, so that listeners find the complete record.
    emit m.roehreUebernommen();
}

void RowInGridSuchen()
{
    Messmodell &m = messmodell();
    const ModellGrid &freiePins = m.tabelle(Messmodell::FreiePins);
    ModellGrid &pinCheck = m.tabelle(Messmodell::PinCheck);
    ModellGrid &pinSchiene = m.tabelle(Messmodell::PinSchiene);
    RoehrenDaten &d = roehre();
    d.systemartZeile = -1;
    for (int r = 1; r < pinCheck.rowCount(); ++r) {
        if (pinCheck.cell(0, r) != d.systemart)
            continue;
        // The loop runs on after a match, so with duplicate types the last row wins.
        d.systemartZeile = r;
        for (int c = 0; c < 3; ++c) {
            const QString n = freiePins.cell(c + 1, r);
            pinCheck.setCell(18 + c, 0, n);
            pinSchiene.setCell(18 + c, 0, n);
        }
    }
    if (d.systemartZeile < 0) {
        Prompt::zeigen(Meldungstext(18) + d.systemart + Meldungstext(19));
        if (MeldungsLog *log = meldungsLog())
            log->Meldung(Meldungstext(249) + d.systemart + Meldungstext(250));
        d.systemartZeile = 1;
    }
}

double AnodenMeterMaximum()
{
    const GeraeteEinstellungen &g = geraet();
    // With a raise of 300 V and a range of at least 325 V the scale ends at 625 V.
    if (g.aErhoehungVorhanden > 0 && roehre().ua >= g.aErhoehungAb)
        return g.maxMAnodenspannung >= 325 ? 325 + std::trunc(g.aErhoehungVorhanden) : 600;
    return g.maxMAnodenspannung >= 325 ? 325 : 300;
}
