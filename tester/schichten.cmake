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
# - the subsystems build on the core and on subsystem 7's library; they do not include
#   the main window (tester/main) but through the exceptions below.
# - main, the window of the program, may include everything.
set(VALDRIX_SCHICHTEN
  "core:"
  "database:etiketten"
  "etiketten:database"
  "tests:core database etiketten curves device special printing identifizierung"
  "curves:core database etiketten tests device special printing identifizierung"
  "device:core database etiketten tests curves special printing identifizierung"
  "special:core database etiketten tests curves device printing identifizierung"
  "printing:core database etiketten tests curves device special identifizierung"
  "identifizierung:core database etiketten tests curves device special printing"
  "main:core database etiketten tests curves device special printing identifizierung")

# The folders whose sources need no window: no header of Qt Widgets or Qt Charts, neither
# included themselves nor through a header of the project.
set(VALDRIX_SCHICHTEN_OHNE_FENSTER core)

# The includes against the table that remain, by file: "<file>|<included header>|<why>".
# An entry that no longer holds fails the check: the list only shrinks.
set(VALDRIX_SCHICHTEN_AUSNAHMEN
  "tester/tests/TfrmOptionen_AuswertenRoehre.cpp|tester/main/ampel.h|the traffic-light evaluation of the results lives in tester/main"
  "tester/tests/ergebnisraster.h|tester/main/ampel.h|the traffic-light evaluation of the results lives in tester/main"
  "tester/curves/TfrmHaupt_auswertung.cpp|tester/main/TfrmHaupt.h|a part of the main window class (methods of TfrmHaupt)"
  "tester/curves/TfrmHaupt_auswertung.cpp|tester/main/kpadatei.h|the KPA file of the tube logic lives in tester/main"
  "tester/curves/TfrmHaupt_kennlinien.cpp|tester/main/TfrmHaupt.h|a part of the main window class (methods of TfrmHaupt)"
  "tester/curves/TfrmHaupt_kennlinien.cpp|tester/main/roehrenlogik.h|the tube logic (RoehrenLogik) lives in tester/main: it needs the tube database"
  "tester/curves/TfrmKennlinienAuswerten.cpp|tester/main/TfrmHaupt.h|main window: FormActivate, Meldung, btnMessdatenLadenClick, its controls by name, grdRoehrenDaten, roehrenLogik"
  "tester/curves/TfrmKennlinienAuswerten.cpp|tester/main/instrumente.h|names the main window instruments (InstrumenteBenennen)"
  "tester/curves/TfrmKennlinienAuswerten.cpp|tester/main/roehrenlogik.h|the tube logic (RoehrenLogik) lives in tester/main: it needs the tube database"
  "tester/curves/TfrmKennlinienAuswerten_csv.cpp|tester/main/TfrmHaupt.h|main window: labVersion"
  "tester/curves/TfrmKennlinienAuswerten_easymatch.cpp|tester/main/TfrmHaupt.h|main window: Meldung, btnMessdatenLadenClick, btnMessdatenTubestockClick, edtID, its controls by name, grdRoehrenDaten, modalZeigen"
  "tester/curves/TfrmKennlinienAuswerten_klirr.cpp|tester/main/TfrmHaupt.h|main window: FormActivate, RoehrenDatenPruefenExecute, grdRoehrenDaten"
  "tester/curves/TfrmKennlinienAuswerten_kurven.cpp|tester/main/TfrmHaupt.h|main window: FormActivate, grdRoehrenDaten"
  "tester/curves/TfrmKennlinienAuswerten_tracer.cpp|tester/main/TfrmHaupt.h|main window: FormActivate, InstrumenteBezeichnenExecute, KennliniendatenAusgangLoeschenExecute, KennliniendatenEingangLoeschenExecute, Meldung, MeldungStilFehler, RowInGridSuchenExecute, btnKennlinienClick, chkAG2, chkG1, chkNurEineKennlinie, its controls by name, grdRoehrenDaten, rbnSpannungsregelung, rbnStromregelung, roehrenLogik"
  "tester/curves/TfrmKennlinienAuswerten_tracer.cpp|tester/main/roehrenlogik.h|the tube logic (RoehrenLogik) lives in tester/main: it needs the tube database"
  "tester/curves/TfrmKennlinienAuswerten_zeichnen.cpp|tester/main/TfrmHaupt.h|main window: messungAusAuswertung"
  "tester/curves/TfrmKennlinienauswahl.cpp|tester/main/TfrmHaupt.h|main window: grdRoehrenDaten"
  "tester/curves/kurvensatz.cpp|tester/main/roehrenlogik.h|the tube logic (RoehrenLogik) lives in tester/main: it needs the tube database"
  "tester/special/TfrmRegenerieren.cpp|tester/main/roehrenlogik.h|the tube logic (RoehrenLogik) lives in tester/main: it needs the tube database"
)
