#pragma once
// The stock record of "tubestock.dbf" (22 fields, the table open in engine instance 1)
// and what the stock editor and the stock list do with it without a window: read, write
// and clear the record variables of roehrenDb().tubestock, the attachment folder
// "tubestock_docs/<ID>" with the remarks file "remarks.rtf", saving with its checks,
// marking and deleting with the record locks, the traffic-light colours of the
// percentages, the type list "Roehrenart.csv" and the legend "TubestockMaske.dat".
#include "platform/gridcsv.h"
#include "tester/database/tabellenliste.h"

#include <QColor>
#include <QString>

class StringGrid;

// Field positions of the stock table.
namespace TubestockFeld {
constexpr int Id = 0, Bezeichnung = 1, Datum = 2, Hersteller = 3, Zustand = 4, System1 = 5, Kaufpreis = 9,
              Verkaufspreis = 10, ErhaltenVon = 11, Lagerort = 12, Kategorie = 13, Markiert = 14, HatBild = 15,
              HatMessung = 16, Typ1 = 17, Anzahl = 21;
constexpr int kAnzahl = 22;
} // namespace TubestockFeld

inline const QString kTubestockTabelle = QStringLiteral("tubestock.dbf");
inline const QString kTubestockDbm = QStringLiteral("tubestock.dbm");
inline const QString kTubestockOrdner = QStringLiteral("tubestock_docs");
inline const QString kBemerkungDatei = QStringLiteral("remarks.rtf");
inline const QString kTubestockMaskeDatei = QStringLiteral("TubestockMaske.dat");
inline const QString kRoehrenartDatei = QStringLiteral("Roehrenart.csv");

// The built-in legend of the condition and category letters.
QString TubestockLegendeStandard();

// The attachment folder of a record: program folder, "tubestock_docs" and the number.
QString TubestockAnlagenpfad(qint64 id);
// What the editor shows as the ID of a record that is not written yet: its number is
// decided only when it is written.
inline const QString kNeuerSatzId = QStringLiteral("(neu)");
// A fresh attachment folder for a record that is not written yet (the folder itself is
// made only when something is stored in it): "tubestock_docs/neu_<unique>", a name no
// record number and no other workstation's new record gives.
QString TubestockNeuerAnlagenpfad();

// Reads record n into the record variables (the engine's answer is ignored: a record past
// the end or deleted reads as blanks).
void TubestockDatensatzLesen(int n);
// Writes the record variables as record n (the record count appends). Field 0 receives
// the position the record goes to, decided by the engine under the table lock, so field 0,
// the attachment folder (roehrenDb().dateianlagenpfad) and the answer always name the
// record's real position; a number the engine handed out as free may end elsewhere when
// another workstation took it meanwhile. mitnehmen, when given, is the folder of the
// record before it was written (TubestockNeuerAnlagenpfad): what it holds moves into the
// record's folder (a photo named with kNeuerSatzId gets the number), a failure is shown
// and leaves the files where they are. Then "remarks.rtf" in that folder is written
// (remarks box not empty, folder created) or removed (empty). -1 when the table did not
// take the record (nothing else happens then). The remarks are written before the record:
// kTubestockBemerkungNichtGespeichert when they could not be (one message naming the file
// and the cause; the record is not written).
constexpr int kTubestockBemerkungNichtGespeichert = -2;
int TubestockDatensatzSchreiben(int n, const QString &mitnehmen = QString());
// The values of a new record, the held values of the ticked hold boxes put back, the
// remarks box emptied.
void TubestockDatensatzLeeren();

// The remarks box from "remarks.rtf" of the attachment folder (emptied first).
void BemerkungsfeldLaden(const QString &ordner);

enum class TubestockSpeichern {
    Gespeichert,
    Gesperrt,      // another operator holds the record: message 923, nothing written
    Doppelt,       // the ID is another record's: message, SpeichernAbgelehnt set
    Schreibfehler, // the table did not take the record: message, SpeichernAbgelehnt set
};
// Saves the record variables (the editor copied its window into them before) as the
// current record of roehrenDb(): the lock and duplicate checks, the free number of a new
// record, the write, the lock released; AktuellerDatensatz becomes the position written.
TubestockSpeichern TubestockSatzSpeichern();
// The record whose field 0 equals id (trimmed, lower case) other than the record ausser;
// -1 when none does. Deleted records do not count.
qint64 TubestockDoppelteIdSuchen(qint32 id, qint64 ausser);

// The path the record locks of the current list are named after: the lock folder (when
// a list definition set one) and the table's file name, else the table path itself.
QString TubestockSperrPfad(const QString &tabellenpfad);

// Sets field 14 of every hit of the query result to "ja" or "nein". Records that are
// deleted meanwhile are left alone; with the record locks on, a record another operator
// holds today is skipped (looked at only). The answer: the number of records skipped for
// a lock.
int TubestockAlleMarkieren(bool markieren);

// Deletes the record of hit h with its lock taken first (record locks on): refused, it
// deletes nothing. Its attachment folder "tubestock_docs/<record number>" is emptied of
// files and removed. Gesperrt, Veraltet (deleted meanwhile), KeinTreffer or Geloescht.
ListenLoeschung TubestockSatzLoeschen(int treffer);

// The colour of a percentage value v with the anode-current thresholds of the result
// judging; invalid (no change) for a negative value, as the editor leaves its colour then.
QColor TubestockProzentFarbe(double v);
// The list's rule: a negative value is white.
QColor TubestockListenFarbe(double v);

// "Roehrenart.csv": letter, kind text, description a row, ',' between the cells.
GridCsvOptionen RoehrenartCsvOptionen();
bool RoehrenartLaden(StringGrid &grid, const QString &datei);
// The letter of a system kind text: the first row whose kind text the given text contains
// (letter case ignored); empty when none does.
QString RoehrenartBuchstabe(const StringGrid &grid, const QString &systemart);

// "TubestockMaske.dat" (common settings folder): one tagged text, the legend.
bool TubestockMaskeLaden(QString &text);
bool TubestockMaskeSpeichern(const QString &text);

// Shows the stock editor modally when the current list definition's mask name is
// "tubestock.dbm"; otherwise nothing.
void TubestockMaskeZeigen();
