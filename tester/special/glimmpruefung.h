#pragma once
// The arithmetic the glow-stabiliser and Z-diode testers share, without windows: the
// series-resistor choice and its power, the step of the ramps, the wiring of the socket
// pins by the pin-rail table, and the work on the result table (3 columns UBetrieb,
// Ustab, Istab; row 0 the header, rows 1..200 the points): sorting, the pruning of mode 2,
// the best point, and the transfer into the A curve of system 1 of the curve set.
#include <QList>
#include <QString>

#include <functional>

class StringGrid;

namespace Glimm {

// The resistors of the choice (Ohm), ascending.
inline constexpr double kWiderstaende[5] = {470.0, 1500.0, 4700.0, 15000.0, 47000.0};
// The result table holds at most this many points.
constexpr int kMaxPunkte = 200;
constexpr int kSpalteUBetrieb = 0, kSpalteUstab = 1, kSpalteIstab = 2;

// The largest resistor of the list not above r, or 470 Ohm when every one is above it.
double VorwiderstandWaehlen(double r);

// The stabiliser's presets: operating voltage, stabilising voltage, target and maximum
// current (mA) in, the defaults, the suggested and chosen resistor and the power out.
struct StabiVorgaben {
    double ub = 0.0, ustab = 0.0, isoll = 0.0, imax = 0.0;
    double rBerechnet = 0.0, r = 0.0, leistung = 0.0;
};
StabiVorgaben StabiVorgabenRechnen(double ub, double ustab, double isoll, double imax);
// (ub - ustab)^2 / r in W, two decimals; 0 for a resistor of 0 (nothing to divide by).
double StabiLeistung(double ub, double ustab, double r);

// The Z-diode's presets: Imittel, the suggested resistor (kept from rVorher while Imax is
// not above 0), the chosen one and its power.
struct ZDiodeVorgaben {
    double imittel = 0.0, rBerechnet = 0.0, r = 0.0, leistung = 0.0;
};
ZDiodeVorgaben ZDiodeVorgabenRechnen(double uz, double imin, double imax, double rVorher);
// Imax^2 * r in W, one decimal.
double ZDiodeLeistung(double imax, double r);

// The number of steps of edtMaxAnzahlMessungen: its whole part, at least 3.
int Schrittanzahl(const QString &text);
// The step of a ramp: du0 rounded up to whole converter steps of aufl (V); 0 when aufl is
// not above 0 (the card's resolution is missing: no run can step).
double Schrittweite(double du0, double aufl);

// Socket pins 1..8 of a system, wired by the pin-rail table: the electrode name (tube-data
// grid row p + 3), its rail in the row of the system kind, the relay value wert(rail) and
// the rail's name. A pin whose electrode has no column in the table, or whose rail cell is
// empty, stays out of the list (free).
struct PinSchiene {
    int pin = 0;
    QString name;
    int schiene = 0;
    int wert = 0;
    QString schienenName;
};
QList<PinSchiene> PinsNachSchienen(const StringGrid &daten, int system, const StringGrid &pinSchiene,
                                   const StringGrid &nameSchiene, int artZeile, const std::function<int(int)> &wert);

// Sorts the points ascending by a column, empty rows last.
void TabelleSortieren(StringGrid &t, int spalte);
// Mode 2 of the stabiliser: a point whose next point is not higher in Ustab is dropped and
// the table sorted by Ustab again; the last filled point is kept.
void TabelleBereinigen(StringGrid &t);
// The last row whose column is above 0 (0 when none).
int LetzteZeile(const StringGrid &t, int spalte);
// The row whose Istab is nearest to ziel (Istab 0 rows left out; the first of equal ones;
// row 1 when no row has a current).
int BesterPunkt(const StringGrid &t, double ziel);
// The points into the A curve of system 1, curve 1 of the curve set: 41 points taken
// evenly from rows 1..zeilen (x Ustab, y Istab). Past the last row, stabiliser mode 1 and
// the Z-diode repeat row zeilen, mode 2 takes the empty row zeilen + 1. Mode 2 also fills
// curve 2 with UBetrieb and -99, and puts (0, -99) into both where a row has no current;
// the others leave such a point as the clearing left it.
enum class Uebertragung { StabiModus1, StabiModus2, ZDiode };
void KurveUebertragen(const StringGrid &t, int zeilen, Uebertragung art);

} // namespace Glimm
