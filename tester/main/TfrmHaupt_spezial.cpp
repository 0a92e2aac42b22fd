// The buttons of the special-test windows: each runs its launcher of tester/pruefverfahren over the
// main window's PruefUmgebung (voltage check, test-grid check, button lock, the window).
#include "tester/main/TfrmHaupt.h"

#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/special/spezialstart.h"

void TfrmHaupt::btnRegenerierenClick()
{
    RegenerierenStarten(pruefUmgebung());
}

void TfrmHaupt::btnManuellClick()
{
    ManuellStarten(pruefUmgebung());
}

void TfrmHaupt::btnLeistungsstestClick()
{
    LeistungstestStarten(pruefUmgebung());
}

void TfrmHaupt::btnLeistungsstest2Click()
{
    Leistungstest2Starten(pruefUmgebung());
}

void TfrmHaupt::btnNixieClick()
{
    NixieStarten(pruefUmgebung());
}

void TfrmHaupt::btnStabiClick()
{
    StabiStarten(pruefUmgebung());
}

void TfrmHaupt::btnZenerdiodeClick()
{
    ZDiodeStarten(pruefUmgebung());
}

void TfrmHaupt::btnManVorwiderstandClick()
{
    ManuellVorwiderstandStarten(pruefUmgebung());
}

void TfrmHaupt::btnTestZeitverlaufClick()
{
    ZeitverlaufStarten(pruefUmgebung());
}

void TfrmHaupt::btnZaehlroehreClick()
{
    ZaehlroehreStarten(pruefUmgebung());
}
