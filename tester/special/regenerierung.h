#pragma once
// Regeneration by a table of stages: the program-wide values of the regeneration window and
// its run, and the arithmetic of the stage grid and of the supply sliders, without widgets.
// The window (TfrmRegenerieren) holds the controls and the run loop and calls these.
#include <QString>

class StringGrid;

struct RegenerierZustand {
    // Window.
    unsigned char regenerierenAktiv = 0;   // from the first activation until the window closes
    double heizspannungGemerkt = 0.0;      // V: the tube's heater voltage at the first activation
    // What the window overrides while it is open, saved at its first activation.
    bool gesichert = false;
    double kurzschluss600Gemerkt = 0.0;
    double erhoehungAbGemerkt = 0.0;
    bool stromregelungGemerkt = false;

    // Run.
    int regenerierstufe = 0;               // 1..20; 0 no run or the run ends
    int stufenzeit = 0;                    // s in the current stage
    int stufendauer = 0;                   // s, whole part of the stage's "Zeit [s]"
    int gesamtzeit = 0;                    // s since the start
    int anzeigetakt = 0;                   // 100-ms display ticks since the last chart point
    int stufenbeginn[21] = {};             // start second of stages 2..20
    double maxRegenerierstromA = 9999.0;   // mA
    double maxRegenerierstromG = 99.0;     // mA
    double stufeUh = 0.0, stufeUa = 0.0, stufeUg1 = 0.0; // V
    unsigned char stufeUaGesetzt = 0, stufeUg1Gesetzt = 0;
    int pfeilhaltezeit = 0;                // s
    double kathodenstromAnzeige = 0.0;     // mA

    // Supply sliders.
    double anodenOffset = 0.0;             // V: 0, or the raise voltage in the raised range
    int heizungSenden = 0, anodeSenden = 0, g1Senden = 0;
    int heizungSendePosition = 0, anodeSendePosition = 0, g1SendePosition = 0;
    unsigned char sendenLaeuft = 0;
    int heizungAbsenkSperre = 0;           // current-limiting ticks before the heater may drop again
};

RegenerierZustand &regenerierung();
void regenerierungZuruecksetzen();

// The chosen mode number (the tube loader sets it from the tube record).
QString &GewaehlterRegeneriermodus();

namespace Regenerierung {

// Columns of the stage grid.
enum Spalte {
    kStufe = 0, kBezeichnung = 1, kZeit = 2, kUhProzent = 3, kUhVolt = 4, kUa = 5, kUg1 = 6, kGitter = 7,
    kWennIa = 8, kDann = 9, kZiel = 10, kMaxIg = 11
};
constexpr int kStufen = 20;
constexpr int kSpalten = 12;

// The field of the mode record that holds cell (spalte 1..11, stufe 1..20).
constexpr int feldNummer(int spalte, int stufe)
{
    return 20 * spalte + stufe - 18;
}

// The header texts of row 0 and the list items of the columns "Gitter*" and "dann".
const QStringList &kopfzeile();
const QStringList &gitterListe();
const QStringList &dannListe();

// The leading whole number of a cell (duration, "goto" target), 0 when there is none.
int ganzeZahl(const QString &zelle);
// A number cell through the locale-proof conversion (0 when it is no number).
double zahl(const QString &zelle);

// Fills empty cells ("0" in columns 2..4, "K" in 7) and computes column 4 from column 3 and
// the saved heater voltage.
void zellenBerechnen(StringGrid &grid, double heizspannung);
// The chart's top in mA for the largest "wenn Ia>": max(1.5 x m, 20), at most the full scale
// (the full scale when all are 0).
int chartObergrenze(const StringGrid &grid, int vollausschlag);
// Sum of "Zeit [s]" of stages 1..6 (the chart's time axis).
int zeitStufen1bis6(const StringGrid &grid);
// The start seconds of stages 2..6 before a run (entry row+1 for rows 1..5; 0 for an empty cell).
void stufenbeginnVorbereiten(const StringGrid &grid, int stufenbeginn[21]);
// When stage `stufe` begins at `beginn`: the later entries that are set follow from the
// durations of the rows before them.
void stufenbeginnFortschreiben(const StringGrid &grid, int stufe, int beginn, int stufenbeginn[21]);
// True for the actions that use the "wenn Ia>" limit.
bool grenzeGilt(const QString &dann);

// Full scales of the sliders (the voltage at position 255) from the card versions and ranges.
double vollHeizungLo();
double vollHeizungHi();
double vollAnode();
double vollG2();
double erhoehung();

// Slider positions for the stage voltages.
int positionG2(double ug1);
// The anode range (true: raised) and the slider position for Ua.
bool anodeErhoeht(double ua);
int positionAnode(double ua, double offset);
// The heater range (true: high) and the slider position (truncated) for Uh.
bool heizungHoch(double uh);
int positionHeizung(double uh, bool hoch);

} // namespace Regenerierung
