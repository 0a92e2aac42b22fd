#pragma once
// The launchers of the special-test windows: each checks that no voltage is left on the
// tester and that the test grid allows the test for the type of system 1, locks the
// buttons while its window is open and restores the main window's state afterwards. They
// run over the main window's PruefUmgebung; the window's buttons call them.
class PruefUmgebung;

void RegenerierenStarten(PruefUmgebung &u);
void ManuellStarten(PruefUmgebung &u);
void LeistungstestStarten(PruefUmgebung &u);
void Leistungstest2Starten(PruefUmgebung &u);
void NixieStarten(PruefUmgebung &u);
void StabiStarten(PruefUmgebung &u);
void ZDiodeStarten(PruefUmgebung &u);
void ManuellVorwiderstandStarten(PruefUmgebung &u);
void ZeitverlaufStarten(PruefUmgebung &u);
void ZaehlroehreStarten(PruefUmgebung &u);
