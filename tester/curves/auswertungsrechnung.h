#pragma once
// The computations of the evaluation window that need no widgets: the point a click hits,
// the readouts of a marker, the polynomial fit of the picker's value table with its slope
// curve, the dissipation hyperbola, the load line and the five-ordinate distortion
// analysis with its amplifier simulation.
#include "tester/curves/auswertechart.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace Auswerterechnung {

// Index of the point nearest to the click (pixels); -1 when there are none.
int naechsterPunkt(const QList<QPointF> &pixel, const QPointF &klick);
// Distance of the click from the polyline through the pixels (a single point counts as a
// line of no length); a large value when there are no points.
double abstandZurLinie(const QList<QPointF> &pixel, const QPointF &klick);

// S (curves over Ug1, kind -1) or Ri (curves over Ua, kind 1) of a marker from the clicked
// point c and the next one: S = dI/dU in mA/V, Ri = dU/dI in kOhm. A value that cannot be
// formed (last point, equal voltages or currents, other kind) is unset (0); so is the
// value of an earlier marker in the same row.
void markierungSteigung(Markierung &m, const QList<QPointF> &punkte, int c, int achsenArt);

// One point of the picker's value table as numbers; -99 marks an empty current.
struct Wertepunkt {
    double u = 0.0;
    double i = -99.0;
};

// The polynomial fit of the value table (degrees 3 to 5 on the voltages shifted by 100 V).
// The fit itself lands in the program-wide kurvenfit(); this is what the callers read.
struct Polynomfit {
    static constexpr double kVerschiebung = 100.0;
    bool gueltig = false;   // false: no degree could be fitted
    int grad = 0;
    double maximum = 0.0;   // largest current of the table
    double schwelle = 0.0;  // 0.5 % of it
    QString meldung;        // the message of a degree that could not be fitted (empty: none)
    double quadratsumme[6] = {}; // sum of squared residuals per degree fitted
};
// Fits degrees 3, 4 and 5 in turn and keeps the one with the smallest sum of squared
// residuals over the table's points above the threshold (ties keep the lower degree). A
// degree that cannot be fitted ends the search with its message; the best degree fitted
// before it stays in force. The lowest-voltage candidate takes no part in the fit.
Polynomfit FunktionBilden(const QList<Wertepunkt> &tabelle);
// True for a point of the table that the residuals and the slope curve use.
bool punktUeberSchwelle(const Wertepunkt &p, double schwelle);

// The slope curve of the fitted polynomial at the table's points above the threshold (mA/V,
// times 10 when asked).
QList<QPointF> steigungskurve(const QList<Wertepunkt> &tabelle, const Polynomfit &fit, bool mal10);
// "Ia:" and "Ig2:" of a curve title replaced by "S:".
QString steigungsTitel(QString quelle);

// The dissipation hyperbola U * I = P * 1000 over 39 steps of the bottom axis (I in mA, at
// most imax); a step voltage of exactly 0 V is left out.
QList<QPointF> verlustleistungshyperbel(double watt, double imax, double untenMin, double untenMax);
// The load line of ra ohm on ub volt: (ub, 0) and (0, ub * 1000 div ra).
QList<QPointF> widerstandsgerade(qint32 ra, qint32 ub);

// Linear interpolation of a series (sorted by x) at u; nothing when it does not span u.
std::optional<double> interpoliert(const QList<QPointF> &punkte, double u);

// The five-ordinate distortion analysis and the amplifier simulation.
struct KlirrEingabe {
    double us = 0.0, ue = 0.0;   // grid voltages at the start and the end of the range
    double i[5] = {};            // currents at the five ordinates (mA)
    double ig2 = 0.0;            // G2 current at the middle (mA)
    double ra = 0.0;             // load resistor (ohm)
    double ub = 0.0;             // supply voltage of the recording (V)
    bool uebertrager = true;     // output transformer, else resistor
};
struct KlirrErgebnis {
    double ug1Gleich = 0, ug1Wechsel = 0, rk = 0;
    double iaRuhe = 0, ig2Ruhe = 0, ikRuhe = 0;
    double ubetrieb = 0, ua = 0;
    double verstaerkung = 0, dynamischeSteilheit = 0, wechselstromleistung = 0, anodenverlustleistung = 0;
    double gesamt = 0, k2 = 0, k3 = 0, k4 = 0;
};
// Nothing when a division by zero or a non-finite value stops the computation.
std::optional<KlirrErgebnis> klirrfaktorRechnen(const KlirrEingabe &e);
// The five grid voltages of a band of pixels a..b (either order): q = |b - a| div 4,
// the range a .. a + 4q; bei maps a pixel to its axis value. The middle pixel too.
struct KlirrBereich {
    int start = 0, mitte = 0, ende = 0;
};
KlirrBereich klirrBereich(int bandStart, int bandEnde);

} // namespace Auswerterechnung
