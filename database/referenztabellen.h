#pragma once
// The reference tables of the database program without windows: the tube types
// ("ZelArt.dbf", 74 fields, field 51 a memo), the sockets ("ZelSockel.dbf", 9 fields) and
// the regeneration modes ("Regeneri.dbf", 223 fields). Record reading and writing, the
// editors' program-wide values, the key filters, the socket pictures and saving with its
// checks. The table is open in engine instance 1 while an editor is shown; the shared
// list/editor values (AktuellerDatensatz, NeuSortierenNoetig, ...) are roehrenDb()'s.
//
// Saving checks the key (name or number) and writes under the table's advisory lock, so two
// workstations that save a new record with the same key at the same moment cannot both
// pass the check.
#include <QString>

#include <functional>

namespace ZelArt {
constexpr int kFelder = 74;
constexpr int kMemo = 51;
constexpr int kElektroden = 17;
constexpr int kErsteSchiene = 18;   // rails of the 17 electrodes: 18..34
constexpr int kSchienenNamen = 35;  // names of rails 0..5: 35..40
constexpr int kX1Name = 65;         // 65..67 names, 68..70 must/may, 71..73 rails
// The boxes a new record unticks (fields 41-50, 52-54, 59, 60, 62, 63); the others keep theirs.
bool NeuLeert(int feld);
// The test flag fields: 41-50 and 52-64.
bool IstFlag(int feld);
} // namespace ZelArt

// Regeneration-mode stage cells: column c (1..11) of stage s (1..20) is field 20 c + s - 18.
constexpr int kRegeneriSpalten = 12;
constexpr int kRegeneriZeilen = 21;
inline int RegeneriZellenFeld(int spalte, int stufe) { return 20 * spalte + stufe - 18; }

struct SockelWerte {
    QString sockel, bild, bemerkung, code;
    qint32 lgNummer = 0;
    qint32 stifte = 0;
    bool selektieren = false;
    bool batchAutostart = false;
};

struct RegeneriWerte {
    qint32 nummer = 0;
    QString name, bemerkung;
    QString zellen[kRegeneriSpalten][kRegeneriZeilen]; // [c][s], c 1..11, s 1..20
};

struct ReferenzZustand {
    // Tube-type editor: the 74 texts (the memo text as field 51) and NeuerDatensatzOffen.
    QString zelArt[ZelArt::kFelder];
    int neuerDatensatzOffen = 0;
    SockelWerte sockel;
    RegeneriWerte regeneri;
    // The regeneration-mode editor holds (or has held) a new record: saves write the whole
    // record without reading the stored one first.
    bool regeneriNeuFlag = false;
    // The record shown is a new one not written yet (new or duplicate): it holds no lock,
    // and its key check takes no record out.
    bool ungespeichert = false;

    // The editors, entered by each when it is created; the lists show them through these.
    std::function<void()> zelArtEditor, zelSockelEditor, regeneriEditor;
    // Test seam: called under the table lock after the key check passed, before the write.
    std::function<void()> nachDerPruefung;
};

ReferenzZustand &referenz();
void referenzZuruecksetzen();

// Like the C function atol: blanks, a sign, the leading digits; 0 when none.
qint32 AtolWert(const QString &text);

// The live record whose field 0 (trimmed) equals schluessel exactly, other than record
// ausser (-1: none excepted); -1 when none does. The record count is read again first.
qint64 SchluesselSatzSuchen(const QString &schluessel, qint64 ausser);
// The highest number (field 0 read like atol) of the live records; 0 without records.
qint32 HoechsteRegeneriNummer();

// Record reading and writing of engine instance 1.
void ZelArtDatensatzLesen(quint32 n);
int ZelArtDatensatzSchreiben(quint32 n);
void ZelSockelDatensatzLesen(quint32 n);
int ZelSockelDatensatzSchreiben(quint32 n);
void RegeneriDatensatzLesen(quint32 n);
int RegeneriDatensatzSchreiben(quint32 n);
void RegeneriLeeren();

// Key filters of the tube-type editor: must/may edits take "m", "k"; rail edits "0" to "5";
// both also backspace. Keys without a printable character are not filtered.
bool MussKannZeichenErlaubt(QChar c);
bool SchienenZeichenErlaubt(QChar c);

// A designation with "_dup", cut to 20 characters.
QString DuplikatName(const QString &name);

// Socket pictures: the pin picture, and the drawing ("Fassungen") and photo ("Sockel") of
// a picture name, whose every ".bmp" (exact case) becomes ".jpg".
// Pinbilderordner (datenbank()); empty: program folder + "Sockel_PinNr".
QString PinbilderOrdner();
QString PinbildPfad(const QString &name);
QString SockelJpgName(const QString &name);
QString FassungsbildPfad(const QString &programmordner, const QString &name);
QString SockelfotoPfad(const QString &programmordner, const QString &name);
// The file name of a chosen path: the text after the last '\' or '/'.
QString NurDateiname(const QString &pfad);

enum class ReferenzSpeichern {
    Gespeichert,
    Gesperrt,      // another operator's lock: message 923, nothing written
    Doppelt,       // the key is another record's: message, SpeichernAbgelehnt
    Schreibfehler, // the table did not take the record
};

// Steps 2 to 4 of the editors' save (the form is taken into the values before): refused
// while the lock was refused; the key checked and the record written under the table lock;
// the record's lock released; AktuellerDatensatz the record written.
ReferenzSpeichern ZelArtSpeichern();
ReferenzSpeichern ZelSockelSpeichern();
// A new mode whose number another record took meanwhile gets the highest number + 1
// (referenz().regeneri.nummer); an existing mode keeps its number and is refused.
ReferenzSpeichern RegeneriSpeichern();

// The record locks of the editors: the current record, Sperrordner + Tabellenname, the
// operator; a record not written yet holds none.
int ReferenzSatzSperren();
void ReferenzSatzFreigeben();
