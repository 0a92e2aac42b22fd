#pragma once
// The values of one stock record of "tubestock.dbf" and the list definition of the stock
// list, as plain data; they live in roehrenDb(). The routines are in tubestock.h and
// listendefinition.h.
#include <QString>
#include <QVector>

class QTextDocument;

// The record variables, one per field of the 22-field layout.
struct TubestockSatz {
    qint32 id = 0;                 // 0 #ID (always written as the record number)
    QString bezeichnung;           // 1 DESIGNATIO
    QString datum;                 // 2 dd.mm.yyyy
    QString hersteller;            // 3 manufacturer code
    QString zustand;               // 4 condition letter
    qint32 system[4] = {0, 0, 0, 0}; // 5..8 percentages (a stabiliser: Istab, Ustab, Uz)
    double kaufpreis = 0.0;        // 9
    double verkaufspreis = 0.0;    // 10
    QString erhaltenVon;           // 11
    QString lagerort;              // 12
    QString kategorie;             // 13
    QString markiert;              // 14 "ja"/"nein"
    QString hatBild;               // 15
    QString hatMessung;            // 16
    QString typ[4];                // 17..20 system type letters
    qint32 anzahl = 1;             // 21 quantity
};

// The editor's hold boxes in the order of their values below.
enum TubestockHalt {
    kHaltRoehrenname,
    kHaltDatum,
    kHaltHersteller,
    kHaltSystem,
    kHaltZustand,
    kHaltKategorie,
    kHaltKaufpreis,
    kHaltVerkaufspreis,
    kHaltErhaltenVon,
    kHaltLagerort,
    kHalteAnzahl
};

// The held values (the prices as the texts of their edits), taken at every copy from the
// editor into the record variables.
struct TubestockHaltewerte {
    QString bezeichnung, datum, hersteller, typ[4], zustand, kategorie, kaufpreis, verkaufspreis, erhaltenVon,
        lagerort;
};

// One column of a tab of a list definition.
struct ListenSpalte {
    int code = 0;
    QString kopf;
    int breite = 64;
    qint32 farbe = 0x00FFFFFF; // Windows colour value 0x00BBGGRR
};

// The list definition of a ".dbm" file (the stock list's "tubestock.dbm").
struct ListenDefinition {
    QString maskenname;            // "tubestock.dbm" selects the stock editor
    QString tabellenname;
    QString standardAbfrage;
    QString fensterTitel;
    int druckFlag = 0;             // 1: the print button is shown
    int doppeltPruefen = 0;        // 1: the stock editor refuses an ID another record holds
    bool grossKleinBeachten = false;
    QString reiter[10];            // an empty caption hides the tab
    int spaltenAnzahl[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // index column included, 1..21
    QVector<ListenSpalte> spalten[10]; // columns 1..20 at [0..19]
    bool multiUserAktiv = false;
    int codepageModus = 0;
};

// What the stock functions share besides the engine's and the lists' state.
struct TubestockZustand {
    TubestockSatz satz;
    TubestockHaltewerte gehalten;
    bool halten[kHalteAnzahl] = {};
    // The stock editor's remarks box; the writer saves it as "remarks.rtf". Without an
    // editor (nullptr) the remarks count as empty.
    QTextDocument *bemerkung = nullptr;
    // The editor's new-record flag: the next save takes the engine's free record number.
    bool neuerSatz = false;
    // The attachment folder of the new record while it is not written: a folder of its own
    // below "tubestock_docs" that no record number names, so that nothing added before the
    // first save lands in a folder another workstation's record may get. Its content goes
    // into the record's folder when the record is written; empty when there is none.
    QString neuerAnlagenordner;
    bool editorOffen = false;      // the stock editor is open (the tester's stock function waits)
    int bestandsmodus = 0;         // Bestandsmodus: 3 the stock list only chooses a record
    QString listenDatei;           // the name of the list definition file read last
    ListenDefinition definition;   // the list definition read last
};
