# The allowed directions between the folders of the tester program, checked at configure
# time by cmake/schichtpruefung.cmake (see there for what is checked).
#
# One row per folder: "<folder>:<the tester folders it may include besides itself>".
# Every folder may include common/ and platform/; no other folder of the project.
# - core: the link, switching, supervision, regulation, tube data and program-wide states;
#   every subsystem builds on it, it builds on nothing of the program.
# - database, etiketten: subsystem 7's library (vx_roehrendb), which the database program
#   links too; what it needs of the program it runs in goes through
#   tester/database/programmanbindung.h.
# - the subsystems build on the core and on subsystem 7's library, and on each other in one
#   direction, lowest first: tests (the procedures, their state and PruefUmgebung), curves
#   (the curve set, the tube logic, the curve windows), special (the special tests, which
#   draw curves), device (the settings and service dialogs, which open the manual mode),
#   printing (prints results and curves), identifizierung (the identification wizard, which
#   runs the manual mode's heater search). Each may include the ones before it. They do not
#   include the main window (tester/main) but through the exceptions below.
# - main, the window of the program, may include everything.
set(VALDRIX_SCHICHTEN
  "core:"
  "database:etiketten"
  "etiketten:database"
  "tests:core database etiketten"
  "curves:core database etiketten tests"
  "special:core database etiketten tests curves"
  "device:core database etiketten tests curves special"
  "printing:core database etiketten tests curves special device"
  "identifizierung:core database etiketten tests curves special device printing"
  "main:core database etiketten tests curves special device printing identifizierung")

# The folders whose sources need no window: no header of Qt Widgets or Qt Charts, neither
# included themselves nor through a header of the project.
set(VALDRIX_SCHICHTEN_OHNE_FENSTER core)

# The includes against the table that remain, by file: "<file>|<included header>|<why>".
# An entry that no longer holds fails the check: the list only shrinks.
set(VALDRIX_SCHICHTEN_AUSNAHMEN
  "tester/tests/TfrmValdrix_AlleTest.cpp|tester/curves/TfrmKennlinienAuswerten.h|the batch page reads and restarts the easy match of the curve evaluation window (easyMatchG1Kurven, easyMatchNeuBeginnen). Mend: both as methods of PruefUmgebung that the main window fills"
  "tester/tests/TfrmValdrix_AlleTest.cpp|tester/printing/TfrmValdrix_Drucken.h|the batch page shows a chosen print job in the print dialog (DruckdialogJobAnzeigen). Mend: a method of PruefUmgebung that the main window fills"
  "tester/tests/abbruch.cpp|tester/special/spezialzustand.h|the abort check reads whether the time-course window switches off by itself (spezialZustand().zeitverlaufFensterOffen). Mend: that flag in the test state (pruefung()) or a hook of PruefUmgebung, set by TfrmZeitverlauf"
  "tester/tests/messdatenablauf.cpp|tester/curves/kennlinienaufnahme.h|loading measured data draws the stored curves again with the curve recording of tester/curves. Mend: the redraw as a hook of KennlinienUmgebung"
  "tester/tests/messdatenablauf.cpp|tester/curves/kennlinienumgebung.h|the measured data carry the curves: their file steps take the curve environment (KennlinienUmgebung). Mend: the measured-data steps to tester/curves or the environment down to tester/tests"
  "tester/tests/messdatenablauf.cpp|tester/curves/kurvensatz.h|the measured data carry the curve set (kurvensatz()). Mend: as for kennlinienumgebung.h"
  "tester/tests/spezialstart.cpp|tester/special/spezialzustand.h|the regeneration launcher marks the window's first call (spezialZustand().regenerierenErstaufruf). Mend: the launchers of the special windows to tester/special"
  "tester/tests/stapellauf.cpp|tester/special/TfrmWarten.h|the batch run loads the auto-start file (AutoStartDateiLaden, declared with the warm-up window of tester/special). Mend: that reader in a header of its own in tester/tests"
)
