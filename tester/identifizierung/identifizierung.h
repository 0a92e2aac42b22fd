#pragma once
// The identification wizard's logic without windows: the tube selection (pre-selection,
// compaction, exclusion by heater pins and internal connections), the run file ".idt",
// the settings file "Zudadidavoriz.dat", and the two measurements of tabs 2 and 3 (pins
// connected inside the tube, heater pins) that drive the tester through MidiSenden.
#include <QString>
#include <QStringList>

#include <functional>

#include "tester/identifizierung/laufdatei.h"

class QIODevice;
class StringGrid;

namespace Identifizierung {

// Columns of the tube selection.
enum Spalte : int {
    kName = 0,        // designation of the candidate
    kSatz = 1,        // its record number in the tube table
    kVerweis = 2,     // designation that referred to it as its comparison tube
    kSchnelltest = 3, // quick-test result
    kHoehe = 4,
    kDurchmesser = 5,
    kGewicht = 6,
    kHeizspannung = 7,
    kHeizstrom = 8,
};
constexpr int kAuswahlSpalten = 9;
constexpr int kAuswahlStartZeilen = 5;
// Deepest chain of comparison tubes the pre-selection follows.
constexpr int kVergleichsTiefe = 5;

// The tube table as the wizard reads it (engine instance 1, current folder).
QString RoehrentabelleDatei();

// The numbers the wizard shows carry the decimal comma of its form texts whatever the
// locale, so the window never shows two separators; stellen < 0 gives as many decimals
// as the value needs. The wizard reads its numbers with either separator.
QString AssistentZahl(double wert, int stellen = -1);
double AssistentWert(const QString &text);

// Sorts the selection by designation (empty rows last), drops the rows after the last
// candidate and returns the number of candidates (0 when the one row left is empty).
int RoehrenauswahlAufraeumen(StringGrid &auswahl);
// Empties the selection and gives it zeilen empty rows.
void AuswahlLeeren(StringGrid &auswahl, int zeilen);
// Copies every cell of quelle into ziel (rows as quelle has them).
void AuswahlKopieren(const StringGrid &quelle, StringGrid &ziel);

// What the operator read on the tube (tab 1).
struct Vorgaben {
    QString beschriftung; // readable part of the designation ("?" one, "*" any characters)
    QString sockel;
    QString obenanschluss; // "", "ja/yes" or "nein/no"
    int stifte = 9;        // pin count of the socket
};

struct VorselektionErgebnis {
    bool tabelleOffen = false;
    bool zuVerschachtelt = false; // a 6th comparison tube: message 407, stopped there
    QStringList fehlendeVergleiche; // designations whose comparison tube is missing
    int anzahl = 0;
};

// Pre-selection (button "auswählen"). zaehler gets every record number read; status the
// status texts (message texts 385, 386, 389); warten(true/false) shows the busy text.
// Window messages are let through while the table is scanned.
VorselektionErgebnis Vorselektion(StringGrid &auswahl, const Vorgaben &v,
                                  const std::function<void(int)> &zaehler = {},
                                  const std::function<void(const QString &)> &status = {},
                                  const std::function<void(bool)> &warten = {});

// True when the top-cap rule keeps a record whose pin-10 fields (13, 23, 33) hold these texts.
bool ObenanschlussPasst(const QString &wahl, int stifte, const QString &sa10, const QString &sb10, const QString &sc10);

// After a run was loaded: every row whose record no longer carries the designation of
// column 0 is looked up again by designation, or emptied when the table no longer has it
// (the names are returned). Rows without designation stay as they are.
QStringList AuswahlSaetzePruefen(StringGrid &auswahl);

// ---- Tabs 2 and 3 ----

// The pin functions P1..P10 of a record as the exclusion reads them: system 1, with the
// gaps filled from systems 2 and 3 when their kinds (fields 35, 36) are not "-".
QStringList PinFunktionenDesSatzes(); // of the record in engine instance 1

// Exclusion by heater pins and connections (button "unpassende ausschließen"): every
// candidate whose record contradicts the names of column 11 and the groups of column 12
// of the heater-pin grid is emptied; then compaction. The number of candidates left.
int UnpassendeNachHeizpinsAusschliessen(StringGrid &auswahl, const StringGrid &heizpins);
// The rule itself for one record's pin functions (P1..P10).
bool PasstZuHeizpins(const QStringList &p, const StringGrid &heizpins);

// Connection groups of column 12 from the "X" marks of the continuity grid.
void VerbindungsgruppenBilden(StringGrid &durchgang);

constexpr double kOffen = 999999.0;   // resistances: no current
constexpr double kSchluss = 99999.0;  // currents: a short

// Names the heater pins in column 11 of the heater-pin grid from its measured cells
// (widerstaende: the newer card's resistances, else the older card's currents). Returns
// the count of pins marked "F" before naming.
int HeizpinsBenennen(StringGrid &heiz, bool widerstaende);
// The cold resistance: the largest cell value above 0 and below "open" (0 when none).
double Kaltwiderstand(const StringGrid &heiz);

// What the measurements need of the program around them. Every hook may be empty.
struct Umgebung {
    std::function<void(const QString &)> status;                 // status text of the wizard
    std::function<void(const QString &)> meldung;                // a line of the main window's log
    std::function<void(const QString &, const QString &)> zeigen; // a result label by name
    std::function<void()> heizungEinschalten;                    // TfrmHaupt::HeizungEinschaltenExecute
    // True when the run must stop (abort code, window closed); the all-off is sent by the caller.
    std::function<bool()> abbrechen;
    std::function<void(const QString &)> fehler;                 // a message box
    std::function<void()> g2Einschalten;                         // TfrmHaupt::G2SpannungEinschaltenExecute
    std::function<void()> anodeEinschalten;                      // TfrmHaupt::AnodenspannungEinschaltenExecute
    // The warm-up window shown modally; the abort code it ended with.
    std::function<int()> aufwaermen;
};

// Empties columns 0 to 2 of every candidate whose record (read into engine instance 1) does
// not pass, then compacts. Rows without a record number are left as they are. The number
// of candidates left.
int Ausschliessen(StringGrid &auswahl, const std::function<bool(int zeile)> &passt);
// One wait of a measurement, then the abort check: true when the run must stop.
bool MessWarten(int ms, Umgebung &u);

// Result of a measurement run.
enum class Ende { Fertig, Abgebrochen, KeinStrom, FalscheEingabe };

// Continuity test of tab 2 into the continuity grid (13 x 11).
Ende Durchgangstest(StringGrid &durchgang, Umgebung &u);

// Parameters of the heater-pin search, as the edits hold them.
struct HeizpinParameter {
    QString toleranz;      // edtToleranzwiderstand (newer card)
    QString heizspannung;  // labHeizspannung (older card)
    QString faktor;        // edtFaktorKurzschlussstrom (older card)
};
struct HeizpinErgebnis {
    Ende ende = Ende::Fertig;
    int anzahlF = 0;           // heater pins found before naming
    double rMin = 999999999.0, rMax = 0.0;
    double kreiswiderstand = 0.0; // newer card: the test circuit's own resistance
    double kaltwiderstand = 0.0;  // newer card
    double pruefspannung = 0.0;   // older card: Ut at the end of the calibration
    int kalibrierSchritte = 0;    // older card
    QString grund;                // why the run stopped
};
// Heater-pin search of tab 3 into the heater-pin grid; the continuity grid gives the
// pairs to measure and columns 11 and 12.
HeizpinErgebnis HeizpinsSuchen(const StringGrid &durchgang, StringGrid &heiz, const HeizpinParameter &p, Umgebung &u);

// The heater voltage of 0.7 V of the resistance measurement: 16-bit (card 9.0 or more) as
// trunc(0.7 / Aufl + OffsetDA), else 8-bit as trunc(255 / "Heizspannung lo" * 0.7).
int HeizspannungWiderstandsmessung(bool *zwoelfBit = nullptr);
// Longest short-current calibration of the older card.
constexpr int kKalibrierSchritteMax = 15;

} // namespace Identifizierung
