/*
 * Labels and clears the result grid, and moves the rating thresholds between memory and a tag
 * file. Loading and saving both work on the shared ampelSchwellen(), and the reader and writer
 * rely on the same sequence: six doubles, then four switches.
 */
#include "tester/tests/ergebnisraster.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/stringgrid.h"

#include <QIODevice>

void EmissionBezeichnen(StringGrid &g)
{
    using namespace Ergebniszeile;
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
    // A text number of 0 picks the fixed label, so kMu shows "µ" while kArt looks up message 525;
    // fest is null only where text is non-zero.
    for (const auto &l : labels)
        g.setCell(0, l.zeile, l.text ? Meldungstext(l.text) : QString::fromUtf8(l.fest));
}

void EmissionLoeschen(StringGrid &g)
{
    for (int c = g.fixedCols(); c < g.colCount(); ++c)
        for (int r = g.fixedRows(); r < g.rowCount(); ++r)
            g.setCell(c, r, QString());
    // Blanks the kArt cells of columns 1 to 3 even if fixedRows() keeps that row out of the loop
    // above.
    for (int c = 1; c <= 3; ++c)
        g.setCell(c, Ergebniszeile::kArt, QString());
}

void AuswertenRoehreLesen(QIODevice &datei, AmpelSchwellen &s)
{
    // Record by record: the first value the file no longer holds ends the reading, so
    // a short file keeps the defaults behind its end instead of zeros.
    double *werte[] = {&s.iaBrauchbar, &s.iaGut, &s.sBrauchbar, &s.sGut, &s.igFraglich, &s.igSchlecht};
    // The status is checked before the assignment: a file ending after two doubles changes only
    // iaBrauchbar and iaGut, and the switches stay untouched too.
    for (double *w : werte) {
        const double v = DoubleLaden(datei);
        if (Lesestatus() != 0)
            return;
        *w = v;
    }
    int *schalter[] = {&s.iaBewerten, &s.sBewerten, &s.igBewerten, &s.vierterSchalter};
    for (int *w : schalter) {
        const qint32 v = IntLaden(datei);
        // Any non-zero number becomes 1, so a stored 5 loads as 1.
        if (Lesestatus() != 0)
            return;
        *w = v != 0 ? 1 : 0;
    }
}

void AuswertenRoehreSchreiben(QIODevice &datei, const AmpelSchwellen &s)
{
    // Keep this order in step with the pointer lists in AuswertenRoehreLesen; values are matched
    // by position alone.
    for (double w : {s.iaBrauchbar, s.iaGut, s.sBrauchbar, s.sGut, s.igFraglich, s.igSchlecht})
        DoubleSpeichern(w, datei);
    for (int w : {s.iaBewerten, s.sBewerten, s.igBewerten, s.vierterSchalter})
        BoolSpeichern(w != 0 ? 1 : 0, datei);
}

void AuswertenRoehreLaden(const QString &pfad)
{
    // Reads straight into the shared thresholds, so values read before an early end stay in force.
    TagDateiLesen(pfad, [](QIODevice &d) { AuswertenRoehreLesen(d, ampelSchwellen()); });
}

bool AuswertenRoehreSpeichern(const QString &pfad)
{
    const AmpelSchwellen s = ampelSchwellen();
    return TagDateiSchreiben(pfad, [&s](QIODevice &d) { AuswertenRoehreSchreiben(d, s); });
}
