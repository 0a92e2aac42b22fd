/*
 * Fills column 0 of the emission grid with its row captions and empties the values beside them,
 * without touching those captions.
 */
#include "tester/pruefverfahren/ergebnisraster.h"

#include "common/meldungstexte.h"
#include "platform/stringgrid.h"

void EmissionBezeichnen(StringGrid &g)
{
    using namespace Ergebniszeile;
    // Each entry carries its own row, so the order here is free; an entry with text 0 must supply
    // fest, as µ and Ri do.
    const struct {
        int zeile;
        int text; // message text, or 0 for a fixed label
        const char *fest;
    } labels[] = {
        {kArt, 525, nullptr},     {kSollIa, 526, nullptr},  {kIa, 527, nullptr},       {kIaProzent, 528, nullptr},
        {kSollIg2, 529, nullptr}, {kIg2, 530, nullptr},     {kIg2Prozent, 531, nullptr}, {kS, 532, nullptr},
        {kDeltaUg1, 533, nullptr}, {kIaPlus, 535, nullptr}, {kIaMinus, 536, nullptr},  {kMu, 0, "µ"},
        {kDAnode, 534, nullptr},  {kIaAnode, 537, nullptr}, {kUaAnode, 538, nullptr},  {kDG2, 0, "D G2 [%]"},
        {kIaG2, 539, nullptr},    {kUg2G2, 540, nullptr},   {kRi, 0, "Ri [KOhm]"},     {kIg, 738, nullptr},
    };
    for (const auto &l : labels)
        g.setCell(0, l.zeile, l.text ? Meldungstext(l.text) : QString::fromUtf8(l.fest));
}

void EmissionLoeschen(StringGrid &g)
{
    for (int c = g.fixedCols(); c < g.colCount(); ++c)
        for (int r = g.fixedRows(); r < g.rowCount(); ++r)
            g.setCell(c, r, QString());
    // Row 1 counts as a fixed row, so the loop above starts below it and leaves its system cells
    // filled.
    for (int c = 1; c <= 3; ++c)
        g.setCell(c, Ergebniszeile::kArt, QString());
}
