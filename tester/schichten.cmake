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
)
