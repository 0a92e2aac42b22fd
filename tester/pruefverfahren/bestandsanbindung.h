#pragma once
// The link of a measurement to the stock table "tubestock.dbf" without the main window:
// the stock-synchronisation option, the record count and the designation of a record,
// the stored percentages of a record, writing the measured
// tube into the table with its attachments, and the default name of a measured-data
// file. What it needs of the main window's controls goes through PruefUmgebung.
#include <QString>

#include <array>
#include <optional>

class PruefUmgebung;

// The stock-synchronisation option: the batch setting "zur Bestandsdatenbank hinzufügen".
bool BestandSynchron();
// The stock table in the program folder.
QString BestandTabelle();
// The record count of the stock table through the engine's second instance; -1 when the
// table does not open (the engine has said why).
qint64 BestandAnzahl();
// The designation of stock record id; empty when the table does not open or the record
// does not read (a table that does not open reads as an empty one).
QString BestandBezeichnung(qint64 id);
// Back into the program folder (the engine and the dialogs may have left it).
void ProgrammordnerSetzen();

// What the loaders take of a stock record: its designation and the stored percentages
// of the three systems.
struct BestandsSatzKopf {
    QString bezeichnung;
    std::array<QString, 3> system;
};
// Record id of the stock table; none when the table does not open or holds no such record.
std::optional<BestandsSatzKopf> BestandsSatzLesen(qint64 id);

// Leaving the number edit with the option on: a number past the next free record becomes
// the next free record (shown and logged). True when it did.
bool BestandNummerBegrenzen(PruefUmgebung &u);
// Writes the measured tube into the stock table at the measurement number, asking before
// it overwrites a record, with the measured data as attachment and the stock editor and
// photo as the batch settings say. pruefung().bestandAbbruch tells a batch run to stop.
void BestandsdatenbankSchreiben(PruefUmgebung &u);
// The default name of a measured-data file into pruefung().messdaten.dateiname, from the
// tube name, the ID, the worst percentage, date and time as the device settings choose.
void DateinameDerMessungBilden(PruefUmgebung &u);
