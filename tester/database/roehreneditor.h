#pragma once
// The logic of the tube record editor (TfrmValdrixDBValdrixMaske) that needs no window:
// the controls' names and limits per record position, the choice lists of the reference
// tables, the presentation per system kind, saving with its checks, the record locks, and
// the addresses, pictures and data-book lookup of the tube. The editor's state is part of
// roehrenDb() (the tube record buffer, the record number, the flags); the tube table is
// open in engine instance 1 while the editor is shown.
#include <QList>
#include <QString>
#include <QStringList>

// ---- Controls and limits ----

// The field name of a position as the editor's control is named after it ("Heizung_vo",
// "Banodemaxv", ...); empty for position 39, which has no control.
QString RoehrenFeldName(int pos);

// True for the positions whose edits take their limits from the table header.
bool EditorFeldBegrenzt(int pos);

// What the table header allows an edit: the field's type letter, its width and decimals.
struct FeldGrenze {
    char typ = 0;      // 0 when the table has no such field
    int breite = 0;
    int dezimalen = 0;
};
FeldGrenze FeldGrenzeAusKopf(int pos);

// ---- Choice lists ----

// The choice lists of the reference tables (engine instance 2, current folder):
// system kinds of "ZelArt.dbf" (not empty, not beginning with '~') with the fields 37 to
// 40 of each for the help grid, sockets of "ZelSockel.dbf", regeneration modes of
// "Regeneri.dbf" as "<number>   <name>" after an empty first item.
struct Auswahllisten {
    QStringList systemarten;
    QList<QStringList> artenHilfe; // per kind: the kind and fields 37, 38, 39, 40
    QStringList sockel;
    QStringList regenerierModi;
};
Auswahllisten AuswahllistenLesen();

// The leading whole number of a regeneration item ("12   Name" gives 12; "" gives 0).
int RegenerierNummer(const QString &eintrag);
// The item of the list whose leading number is n; empty when none is.
QString RegenerierEintrag(const QStringList &modi, int n);

// ---- Presentation per system kind ----

enum class ArtForm {
    Normal,
    Stabi,    // the first five characters "Stabi"
    Nixie,    // "Nixie" or a name holding "VFD"
    Dekatron, // "Dekatron"
    NixieBi,  // "Nixie bi"
};
ArtForm ArtFormVon(const QString &art);
// Pins typed in upper case (else free input).
bool ArtGrossbuchstaben(ArtForm f);

// ---- Saving, locks ----

enum class SpeicherErgebnis {
    Gespeichert,
    Gesperrt,      // the record is locked by another operator: message 923, nothing written
    Doppelt,       // the designation is another record's: message 467 + name + 468
    Schreibfehler, // the table did not take the record: message, nothing written
};

// The record holding the designation (compared in lower case, deleted records read as
// empty), other than the record ausser (-1: none is excepted); -1 when there is none. The
// record count is read again first, so records other workstations added count too.
qint64 DoppelteBezeichnungSuchen(const QString &bezeichnung, qint64 ausser);

// Saves the tube record buffer of roehrenDb() (the form is taken into it before) as the
// current record: refused while the lock was refused, checked for a duplicate designation
// while the designation was edited; then written, the record's lock released, the number
// written taken as the current record number. A new record (roehrenDb().neuerSatz) is
// written through the engine's new-record path, which decides its place when it writes,
// so two workstations that start new records at once both keep theirs.
SpeicherErgebnis RoehrenSatzSpeichern();

// Locks the current record for the operator of roehrenDb() (the engine's result: 1 off,
// 0 locked, -1 another operator's lock, -2 a lock of this operator, -3 not written).
int RoehrenSatzSperren();
// Releases the current record's lock (nothing for a new record, which holds none).
void RoehrenSatzFreigeben();

// ---- Pictures, links, data book ----

// The name part of the web-site page and the web search: the designation in lower case,
// cut before its first blank, without '/' and '-'.
QString RoehrenSeitenName(const QString &bezeichnung);
// The tube-data web site's page of the designation.
QString RoehrenSeitenAdresse(const QString &bezeichnung);
// The web search for the designation.
QString RoehrenWebsuche(const QString &bezeichnung);
// The picture file a browser's picture should be saved as: the tube-picture folder and the
// designation with every '/' as '_' and ".jpg".
QString RoehrenbildSpeicherPfad(const QString &programmordner, const QString &bezeichnung);

// The picture name of a socket: field 2 of the last record of "ZelSockel.dbf" whose
// field 0 equals the socket exactly; empty when none does.
QString SockelbildNameSuchen(const QString &sockel);

// The three forms the data book is searched by: the designation up to its first blank,
// that with every '/' as '-', and with every '-' as '/'.
QStringList DatenbuchSuchformen(const QString &bezeichnung);
// The document name (field 1) of the first record of "UV_PDF.dbf" (current folder) whose
// field 0 equals one of the forms; empty when none does. Damaged records end the search
// with a line in meldung.
QString DatenbuchDokumentSuchen(const QStringList &formen, QString *meldung = nullptr);
// The document's target: for a drive path ("X:...") base + document + ".pdf", else base
// + the document's first character + '/' + document + ".pdf".
QString DatenbuchZiel(const QString &basis, const QString &dokument);

// "UVLink.dat" (local settings folder): the data book's base address, one text. Read:
// the base, or the built-in default when the file is missing or damaged (then fehler
// says so for a damaged one). Written whole; false when it could not be.
QString DatenbuchBasisLaden(QString *fehler = nullptr);
bool DatenbuchBasisSpeichern(const QString &basis);
