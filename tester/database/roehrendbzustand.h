#pragma once
// Program-wide state of subsystem 7 (tube and stock databases): the request texts of the
// query form, the results of the Cyrillic table and the picture window, the picture-folder
// flags the start-up sets, and the entries by which the subsystem's windows are reached
// without the program's window table. One instance per run; tests reset it.
// The query definition, the hit list, the query result and the case flag belong to the
// dBASE engine (dbase(), common/dbase.h).
#include <QString>

#include <functional>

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

    // Windows of the subsystem, entered by each window when it is created and removed
    // when it goes. Shows the Cyrillic table modally:
    std::function<void()> kyrillischFenster;
    // Puts a Latin text into the Cyrillic table's edit (which converts it):
    std::function<void(const QString &)> kyrillischEintragen;
};

RoehrenDbZustand &roehrenDb();
void roehrenDbZuruecksetzen();

// The progress texts of the query form from message texts 734 and 735 (start-up).
void AbfrageTexteUebernehmen();
