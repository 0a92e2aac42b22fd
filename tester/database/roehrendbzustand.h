#pragma once
// Program-wide state of subsystem 7 (tube and stock databases): the request texts of the
// query form, the results of the Cyrillic table and the picture window, the picture-folder
// flags the start-up sets, and the entries by which the subsystem's windows are reached
// without the program's window table. One instance per run; tests reset it.
// The query definition, the hit list, the query result and the case flag belong to the
// dBASE engine (dbase(), common/dbase.h).
#include "common/roehrendatensatz.h"
#include "tester/database/tubestocksatz.h"
#include "tester/database/anlagen.h"

#include <QString>

#include <functional>

class IndexDruckGrid;
class StringGrid;

struct RoehrenDbZustand {
    // Query form requests (set by a caller before DatenbankAbfrageZeigen).
    QString abfrageLadenDatei;   // a query file to load (and run, without a search field)
    QString abfrageSuchfeld;     // one-criterion search: field ...
    QString abfrageSuchwert;     // ... value ...
    QString abfrageAnzeigefeld;  // ... and sort field 1; never cleared
    bool abfrageReiterAnzeigen = false; // the database program: tab number shown, form scaled
    QString abfragePfad;         // the current query path
    // The two progress texts of the query form; the start-up takes message texts 734
    // and 735 (AbfrageTexteUebernehmen).
    QString abfrageFortschrittTexte[2] = {QString::fromUtf8(" durchsuche Datensätze "),
                                          QStringLiteral(" durchsuche Datenbank:")};

    // Quick search.
    QString kurzabfrageTitel = QStringLiteral("suchen");
    int kurzabfrageErgebnis = 0;
    // The quick search's texts of a program that keeps none of its own.
    QString kurzabfrageSuchfeld, kurzabfrageSuchtext, kurzabfrageZusatzfeld, kurzabfrageName, letzterSuchtext;

    // Latin-Cyrillic table: the Latin text confirmed with Enter, empty otherwise.
    QString kyrillischLatein;

    // Picture window.
    QString roehrenbildDatei;    // the tube picture found by the last RoehrenbildLaden
    bool roehrenbilderVorhanden = false;
    bool sockelfotosVorhanden = false;
    bool fassungsbilderVorhanden = false;

    // The database program's table settings; the tester program keeps these values: the
    // program folder (empty), no table name of its own, record locks off.
    QString tabellenordner;                 // Tabellenordner: folder of the tables and saved queries
    QString tabellenname;                   // Tabellenname: the list's table file
    bool multiUserAktiv = false;            // MultiUserAktiv: the lists and editors take record locks
    // Sperrordner: the folder of the record lock files of a list read from a list
    // definition (the common data folder); empty: next to the table.
    QString sperrordner;

    // Lists and record editors: the record shown and the work they hand each other.
    qint32 aktuellerDatensatz = 0;          // AktuellerDatensatz: record number of the record shown
    int aktuellerTreffer = 0;               // AktuellerTreffer: its row in the hit list
    bool neuerDatensatzAngefordert = false; // NeuerDatensatzAngefordert: the editor starts a new record
    int neuSortierenNoetig = 0;             // NeuSortierenNoetig: 1 after a new or duplicated record
    int speichernAbgelehnt = 0;             // SpeichernAbgelehnt: the last save was refused (duplicate)
    QString offeneListe = QStringLiteral("0"); // OffeneListe: "1" tube-data list open, "2" stock list
    // The attachment folder of the record shown, written or added to (Dateianlagenpfad).
    QString dateianlagenpfad;

    // Tube record editor.
    RoehrenDatensatz datensatz;             // the tube record buffer
    bool aktuelleRoehreModus = false;       // opened for the tube loaded in the tester program
    bool listenGeladen = false;             // its choice lists are read (the opener clears it)
    int nameGeaendert = 0;                  // the designation was edited since the form was filled
    bool neuerSatz = false;                 // the current record number is a new record's, not yet written
    QString sperrPfad;                      // the table's path the record locks are named after
    QString sperrBediener;                  // the operator of the locks (the user name)

    // Stock record, stock editor and stock list (tubestock.h, listendefinition.h).
    TubestockZustand tubestock;
    // Attachments of the stock editor and the webcam window that photographs into them.
    AnlagenZustand anlagen;
    WebcamAnbindung webcam;

    // Answers of the small windows: the overwrite prompt (0 overwrite, 1 next free ID, 2 do
    // not save, 3 stop the batch) and the stock ID search (-1: none given).
    int ueberschreibenAntwort = 2;
    int tubestockId = -1;

    // Windows of the subsystem, entered by each window when it is created and removed
    // when it goes. The manufacturer list: its grid (code, name, sort key) and its modal
    // show, which answers the chosen row or 9999.
    StringGrid *herstellerGrid = nullptr;
    std::function<int()> herstellerFenster;
    // Shows the Cyrillic table modally:
    std::function<void()> kyrillischFenster;
    // Puts a Latin text into the Cyrillic table's edit (which converts it):
    std::function<void(const QString &)> kyrillischEintragen;
    // Shows the tube record editor modally:
    std::function<void()> roehrenEditorFenster;
    // Shows the stock summary modally:
    std::function<void()> zusammenstellungFenster;
    // Shows the stock editor modally:
    std::function<void()> tubestockEditorFenster;
    // The stock editor's type grid (letter, kind text, description), loaded at start:
    StringGrid *roehrenartGrid = nullptr;
    // The print grid of the invisible list print window:
    IndexDruckGrid *indexDruckGrid = nullptr;
};

RoehrenDbZustand &roehrenDb();
void roehrenDbZuruecksetzen();

// The progress texts of the query form from message texts 734 and 735 (start-up).
void AbfrageTexteUebernehmen();
