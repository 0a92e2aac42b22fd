#pragma once
// The batch run without the main window: its start and its end (on every way out), the
// rules between its steps (the abort code, the anode reset after a measuring step, the
// minimum percentage that ends the run, the curve kind of the matching step). The main
// window's batch button runs the steps through its own handlers between these.
#include <QString>

#include <optional>

class PruefUmgebung;
class StringGrid;
struct StapelEinstellungen;

// Starts a run: the run marked, a voltage measured before switching on refused (the run
// does not start and the mark is cleared: false), the job of the settings file loaded,
// the buttons locked and the log cleared.
bool StapelLaufBeginnen(PruefUmgebung &u);
// The end of a run, also when a step threw: the abort job loaded after an abort, the
// default auto-start preset back, everything off, the anode and the sound-test remarks
// reset, the buttons free again and the run's marks cleared.
void StapelLaufBeenden(PruefUmgebung &u);

// True when the tester link carries an abort.
bool StapelAbgebrochen();
// After a measuring step: the anode raise and the measured anode voltage start again at 0.
void StapelAnodeZuruecksetzen();
// The sound-test remarks window reset (when it exists).
void StapelSoundtestZuruecksetzen();
// The worst system's percentage when the job ends the run below its minimum percentage
// and the worst used system lies below it; none otherwise.
std::optional<double> StapelProzentUnterschritten(const StapelEinstellungen &s, const StringGrid &emission,
                                                  const StringGrid &roehrenDaten);
// The curve kind the matching step adds: G1 curves, or G2 curves unless the current system
// records anode curves ("UA/IA" in row 51 of the tube data).
QString StapelMatchKennlinienArt(const StapelEinstellungen &s, const StringGrid &roehrenDaten, int system);
