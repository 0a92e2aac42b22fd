#pragma once
// Tabs 4 to 6 of the identification wizard without windows: the heater checks against the
// candidates' records, the cathode search with its exclusion, and the electrode search with
// the exclusions by system count, G1, G2 and anode. The searches drive the tester through
// MidiSenden and the main window's supply actions (hooks of Umgebung) and end, whichever
// way, with everything off (63, 0).
#include "tester/identifizierung/identifizierung.h"

#include <QString>
#include <QStringList>

class StringGrid;

namespace Identifizierung {

// ---- Tab 4 ----

// The warm-resistance factor: the number at the start of the chosen item (7 or 3,5).
double WarmwiderstandFaktor(const QString &eintrag);
// True when a recorded value (not 0) lies outside soll ± soll × toleranz / 100.
bool AusserhalbToleranz(double satzwert, double soll, double toleranzProzent);
// The three exclusions; each returns the number of candidates left.
int NachKaltwiderstandAusschliessen(StringGrid &auswahl, double rk, double toleranz);
int NachWarmwiderstandAusschliessen(StringGrid &auswahl, double rw, double toleranz);
// mitU / mitI: the quantity takes part (an empty or 0 entry leaves it out).
int NachHeizdatenAusschliessen(StringGrid &auswahl, bool mitU, double u, double tu, bool mitI, double i, double ti);
// The manual window's heater-data grid (columns "Uh [V]", "Ih [A]", "Anzahl"): one row per
// pair of heater voltage and current texts of the candidates, with their count, sorted by
// current and then by voltage; candidates without heater voltage give no row.
void HeizdatenTabelle(const StringGrid &auswahl, StringGrid &heizdaten);

// ---- Tab 5 ----

// Columns of the pin grids (grdPins1; grdPins2 adds column 8).
enum PinSpalte : int { kSys1 = 1, kSys2 = 2, kSys3 = 3, kGruppe = 4, kKathodeNr = 5, kZuordnung = 6, kStrom = 7, kSystem = 8 };

struct KathodenErgebnis {
    Ende ende = Ende::Fertig;
    int anzahl = 0;   // cathodes found
    QString heizart;  // "indirekt" or "direkt"; empty when nothing was measured
    QString grund;    // why the search refused or stopped
};
// The cathode search (tab 5) into grdPins1. heizung holds the heater-pin names (column 11)
// and connection groups (column 12) of tab 3; heizspannung is tab 4's voltage text,
// ruhestrom the rest-current threshold text.
KathodenErgebnis KathodenSuchen(const StringGrid &heizung, StringGrid &pins, const QString &heizspannung,
                                const QString &ruhestrom, Umgebung &u);
// The exclusion by cathodes. heizart and anzahlKathoden as the edits hold them.
int NachKathodenAusschliessen(StringGrid &auswahl, const StringGrid &pins, const QString &heizart, int anzahlKathoden);
// The rule for one record (fields read from engine instance 1) and its designation.
bool PasstZuKathoden(const StringGrid &pins, const QString &heizart, int anzahlKathoden, const QString &name);

// ---- Tab 6 ----

// Compressed names: per pin the first non-empty entry of the system columns, "G1" winning.
void Verdichten(const StringGrid &pins2, StringGrid &verdichtet);

struct ElektrodenErgebnis {
    Ende ende = Ende::Fertig;
    int systeme = 0;      // edtAnzahlSysteme
    bool zuViele = false; // more than three systems (message 410)
    QString grund;
};
ElektrodenErgebnis ElektrodenSuchen(const StringGrid &pins1, StringGrid &pins2, StringGrid &verdichtet,
                                    const QString &heizspannung, const QString &anzahlKathoden, Umgebung &u);
int NachAnzahlSystemenAusschliessen(StringGrid &auswahl, int systeme);
// The G1, G2 and anode checks (e = "G1", "G2" or "A"). pinsRoehre (optional) receives the
// record's merged pin functions (column 1) as the G1 check holds them.
int NachElektrodeAusschliessen(StringGrid &auswahl, const StringGrid &pins2, const StringGrid &verdichtet,
                               const QString &e, StringGrid *pinsRoehre = nullptr);
// The merged pin functions of the record in engine instance 1 for the check of e.
QStringList ElektrodenFunktionenDesSatzes(const QString &e);
bool PasstZuElektrode(const QStringList &p, const StringGrid &pins2, const StringGrid &verdichtet, const QString &e);

} // namespace Identifizierung
