#pragma once
// The tube logic over the measurement model that every procedure needs: taking the
// current system's column of the tube data over into roehre() and finding its system
// type's row in the system-type tables. Lines go to the message log; the main window
// follows the takeover through Messmodell::roehreUebernommen (instrument captions and
// the anode meter's scale).

// The tube-data column of roehre().aktuellesSystem (1..3) into roehre(): the chosen
// systems, the system type and its row (RowInGridSuchen), the nominal values and the
// AC-heating offset. Announces Messmodell::roehreUebernommen at the end.
void GridToGlobal();

// The row of roehre().systemart in the system-type tables into roehre().systemartZeile;
// the free-pin names of that row become the headings of the pin-check and pin-rail
// columns 18..20. An unknown type is reported and row 1 taken.
void RowInGridSuchen();

// The full scale of the anode-voltage meter for the tube data taken over (V).
double AnodenMeterMaximum();
