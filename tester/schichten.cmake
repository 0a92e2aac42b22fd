# The allowed directions between the folders of the programs, checked at configure time by
# cmake/schichtpruefung.cmake (see there for what is checked): the tester program's folders
# in VALDRIX_SCHICHTEN, the database program and the set-up tools in
# VALDRIX_SCHICHTEN_PROGRAMME.
#
# One row per folder: "<folder>:<the tester folders it may include besides itself>".
# Every folder may include common/ and platform/; no other folder of the project.
# - core: the link, switching, supervision, regulation, tube data and program-wide states;
#   every subsystem builds on it, it builds on nothing of the program.
# - database, etiketten: subsystem 7's library (vx_roehrendb), which the database program
#   links too; what it needs of the program it runs in goes through
#   tester/database/programmanbindung.h.
# - ampel: the traffic-light thresholds of the static results, their file and their window
#   (vx_ampel), which the database program links too; it hands the thresholds to
#   subsystem 7's stock colours through programmanbindung.h.
# - the subsystems build on the core and on subsystem 7's library, and on each other in one
#   direction, lowest first: pruefverfahren (the test procedures, their state and PruefUmgebung), curves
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
  "ampel:database"
  "pruefverfahren:core database etiketten ampel"
  "curves:core database etiketten ampel pruefverfahren"
  "special:core database etiketten ampel pruefverfahren curves"
  "device:core database etiketten ampel pruefverfahren curves special"
  "printing:core database etiketten ampel pruefverfahren curves special device"
  "identifizierung:core database etiketten ampel pruefverfahren curves special device printing"
  "main:core database etiketten ampel pruefverfahren curves special device printing identifizierung")

# The folders of the other programs, by path: "<folder>:<the folders it may include besides
# itself>"; common/ and platform/ as above.
# - database: the database program (subsystem 9). It shares subsystem 7's windows, the
#   label windows and the thresholds window with the tester program, through their
#   libraries, and nothing else of it: neither the core (the link to the tester) nor the
#   procedures nor the tester program's windows.
# - setup/gemeinsam: what both set-up tools share; setup/client (Kelvara) and
#   setup/installer (Setup) build on it and not on each other.
set(VALDRIX_SCHICHTEN_PROGRAMME
  "database:tester/database tester/etiketten tester/ampel"
  "setup/gemeinsam:"
  "setup/client:setup/gemeinsam"
  "setup/installer:setup/gemeinsam")

# The folders whose sources need no window: no header of Qt Widgets or Qt Charts, neither
# included themselves nor through a header of the project.
set(VALDRIX_SCHICHTEN_OHNE_FENSTER core)

# The core's own headers: write access to its state, for the core alone. No other folder of
# the programs includes them (the tests and the benchmarks do, to set up states).
set(VALDRIX_SCHICHTEN_KERN_INTERN tester/core/verbindung_intern.h)

# The includes against the table that remain, by file: "<file>|<included header>|<why>".
# An entry that no longer holds fails the check: the list only shrinks.
set(VALDRIX_SCHICHTEN_AUSNAHMEN
)
