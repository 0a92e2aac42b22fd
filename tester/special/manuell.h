#pragma once
// Manual mode without its window: the five supply records, the slider arithmetic of the
// 8-bit and 12-bit cards, the G1 search rules, the result lines and the magic-eye rows of
// the result grid. TfrmManuell holds the controls and calls these.
#include <QString>
#include <QStringList>

class StringGrid;

// One supply of manual mode (heater, anode, G1, G2, G3), kept for the whole run.
struct ManuellKanal {
    double Sollwert = 0.0;          // V; G1 and G3 as magnitudes, the anode without the raise
    double Bereichsmaximum = 0.0;   // V, maximum of the chosen range
    unsigned char BereichHoch = 0;  // heater, anode, G1: the hi range is chosen
    int Geaendert = 0;              // 1: the 300-ms tick sends the value
    int Schieberstellung = 1;       // slider position as the slider handler last saw it
    int GesendeteStellung = 1;      // slider position at the last send
    int Vollcode = 255;             // code of the full scale: 255 (8-bit card), 4095 (12-bit)
};

namespace Manuell {

// Indices of the five records.
constexpr int kH = 0, kA = 1, kG1 = 2, kG2 = 3, kG3 = 4;

// The voltage a slider position stands for: 12-bit (position - 1) x volts per step,
// 8-bit (position - 1) x range maximum / 255.
double SollwertAusStellung(int stellung, bool zwoelfBit, double voltProSchritt, double bereichsMaximum);
// Slider position for a value typed into an edit. A card whose volts per step (12-bit) or
// range maximum (8-bit) is not above 0 has no scale yet: the slider goes to its minimum.
int StellungAusEingabe(double wert, bool zwoelfBit, double voltProSchritt, double bereichsMaximum);
// Slider position for a value the data take-over brings (nearest position); same guard.
int StellungAusUebernahme(double wert, bool zwoelfBit, double voltProSchritt, double bereichsMaximum);
// The value a 16-bit card gets for a slider position: position - 1 + the card's offset,
// integer part; with untergrenze (heater, anode, G2) at least 0.
int Wert16(int stellung, double offsetDA, bool untergrenze);
// The 8-bit value for a slider position: position - 1, one step up with aufrunden
// (an old card in its hi range).
int Wert8(int stellung, bool aufrunden);
// An 8-bit card old enough that its hi-range value is raised by one step.
bool KarteRundetAuf(double kartenVersion);

// The wait after each of the 100 soft-start steps (ms): the soft-start time in seconds x
// 10, the long time for a nominal heater current above the threshold; 0 without the
// heater check (the ramp then runs without waiting).
double SoftstartSchrittMs(double ihNenn, bool heizungPruefen, double schwelle, double sekundenBis, double sekundenDarueber);

// One tick of the G1 search: t the target current (mA), hysterese the band width (mA),
// ia the measured anode current, zaehler the delay counter (updated). The result is the
// number of G1 "+" steps (more negative G1, less current) and "-" steps of this tick.
struct G1Schritte {
    int auf = 0;
    int ab = 0;
};
G1Schritte G1SucheTakt(double ia, double t, double hysterese, int &zaehler);

// IaKonst and the hysteresis the data take-over puts into the edits for a tube current.
int IaKonstAusRoehre(double ia);
double HystereseAusRoehre(double ia);

// What the result lines read besides the edits' texts.
struct ErgebnisEingaben {
    int system = 1;
    QString uh, ua, ug1, ug2, ug3;  // the edits' texts as they stand
    double ih = 0.0, ia = 0.0, ig2 = 0.0; // measured (mA)
};
// The two lines of a run without the magic-eye test.
QStringList Ergebniszeilen(const ErgebnisEingaben &e);

// The magic-eye test's values (texts as the grid grdMagAuge holds them, rows 0..6) and
// the checked rating (empty for "unbewertet").
struct MagAugeWerte {
    QString ilTyp, ia1Typ, il, ia1, il0, ia10, steuerwirkung;
    QString leuchtbild;
};
// "o.k." (message 1000) when Ia1 at Ug1 = 0 V is more than twice Ia1 at the set G1,
// otherwise "Fehler" (1001).
QString Steuerwirkung(double ia1, double ia1Null);
// The magic-eye form of the result lines (the rating line only when rated).
QStringList MagAugeErgebniszeilen(const ErgebnisEingaben &e, const MagAugeWerte &w);
// The column of the current system in the result grid: rows 1..7, 9..11 and 14. A per-cent
// row whose typical value is 0 stays empty.
void MagAugeInsErgebnisraster(StringGrid &emission, int system, const MagAugeWerte &w);

// The heater values of the last manual run when it stopped: the heater edit's voltage (V)
// and the measured heater current (mA). The identification wizard reads them after its
// heater search in tube-finder mode.
struct Heizwerte {
    double spannung = 0.0;
    double strom = 0.0;
};
Heizwerte LetzteHeizwerte();

} // namespace Manuell
