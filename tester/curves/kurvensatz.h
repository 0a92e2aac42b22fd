#pragma once
// The curve set: the program-wide store of the characteristic curves the main window
// records. For each system 1..3, up to three curves of each kind (0 G1 curves Ia over
// Ug1, 1 A curves Ia over Ua, 2 G2 curves Ia over Ug2), 41 points of swept voltage,
// anode current and G2 current. Curve number 0 of the anode-current table holds the
// planned sweep of the curve being recorded. Besides the tables: the row of the tube-data
// grid where each curve's parameters start, the state of the running recording, the chart
// series each curve is drawn into, and the flags of the curve set.
//
// Values that live elsewhere are not repeated here:
//   curve-run flag            = ueberwachung().kennlinieLaeuft
//   AC simulation offset      = roehre().wechselHeizungOffset (taken over by GridToGlobalExecute)
//   current system            = roehre().aktuellesSystem
#include "tester/pruefverfahren/kurvenmasse.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

namespace Kurven {
// The colour values of curves 1, 2 and 3 (red, blue, green; blue-green-red bytes).
constexpr int kFarbeRot = 255, kFarbeBlau = 16711680, kFarbeGruen = 32768;
// The colour of curve 1..3.
int farbe(int kurve);
} // namespace Kurven

// A line series of a main-window chart as the curve set uses it: a title (the curve's
// name and legend text), points added one by one or replaced at once.
class KurvenSerie {
public:
    virtual ~KurvenSerie() = default;
    virtual void titelSetzen(const QString &titel) = 0;
    virtual QString titel() const = 0;
    // farbe: a colour value (blue-green-red bytes) the line takes from this point on; -1
    // keeps the series' colour.
    virtual void punktHinzufuegen(double x, double y, int farbe) = 0;
    virtual void punkteErsetzen(const QList<QPointF> &punkte) = 0;
    virtual void leeren() = 0;
    virtual int anzahl() const = 0;
    virtual QPointF punkt(int i) const = 0;
};

// What the curve recording reads of the curve tracer (the tracer window fills it before
// it calls the recording with the tracer flag set).
struct KurvenTracer {
    unsigned char aktiv = 0;     // curve-tracer flag
    int schritt = 0;             // tracer step counter
    int anzahlKurven = 0;        // number of curves (steps)
    int verzoegerung = 0;        // tracer delay: that many times ten waits of 100 ms
    double startspannung = 0.0;  // start of the variable electrode's sweep (V)
    int system = 1;              // the tracer system
    // Electrodes Ug1, Ua, Ug2, Ug3, Uh: their mode and the values of row 1 of their sweep
    // grids by column (the step values).
    enum Modus { Fest, Variabel, Schritte };
    enum Elektrode { Ug1, Ua, Ug2, Ug3, Uh };
    Modus modus[5] = {Fest, Fest, Fest, Fest, Fest};
    QStringList schrittWerte[5];
    int stromWahl = 0;           // item of the current choice: 0 "Ia", 1 "Ia + Ig2  (max. 10 steps)"
    QString schrittAnzeige;      // text of the tracer's step label
    bool laeuft = false;         // a tracer run is in progress (from its start to its restore)
    // The tracer's side of each step, set by the tracer before it starts the recording:
    // the evaluation window to the front, a step's curve handed through the curve picker
    // (kind, system, "Anodenstrom" or "G2-Strom", target series, name), the step label.
    std::function<void()> fokussieren;
    std::function<bool(const QString &, int, const QString &, int, const QString &)> uebergeben;
    std::function<void(const QString &)> schrittZeigen;
};

struct Kurvensatz {
    // The three value tables (index Kurven::index): anode current and G2 current in mA
    // (-99 no value), the swept voltage in V (0 after clearing).
    double ia[Kurven::kWerte] = {};
    double ig2[Kurven::kWerte] = {};
    double u[Kurven::kWerte] = {};

    // Row of the tube-data grid where each curve's parameters start, index kind * 4 +
    // curve number (G1 curves 38, 42, 46; A and G2 curves 52, 56, 60; curve 0 stays 0).
    int parameterZeile[Kurven::kArten * 4] = {};

    // State of the running recording.
    int testSpalte = 0;          // column of the test grid that allows the kind (7, 8, 9)
    int art = 0;                 // current curve kind
    int kurve = 0;               // current curve number
    int zeile = 0;               // current parameter row
    int farbe = 0;               // current curve colour
    KurvenSerie *serieIa = nullptr;  // the series the sweep draws anode currents into
    KurvenSerie *serieIg2 = nullptr; // ... and G2 currents (a double triode's second anode)

    // The series of the main-window charts, [system 1..3][kind][curve 1..3].
    KurvenSerie *serienIa[Kurven::kSysteme][Kurven::kArten][Kurven::kKurven] = {};
    KurvenSerie *serienIg2[Kurven::kSysteme][Kurven::kArten][Kurven::kKurven] = {};

    // Flags.
    int neuZeichnen = 0;          // 1: the sweep only redraws a stored curve
    unsigned char ultralinear = 0; // output curves with Ug2 following Ua ("UA+UG2/IA")
    unsigned char acSimulation = 0; // recorded with simulated AC heating

    KurvenTracer tracer;

    // Hand-over request into the evaluation window: "G1-Kennlinie", "A-Kennlinie" or
    // "G2-Kennlinie" of system 1..3.
    QString uebergabeArt = QStringLiteral("G1-Kennlinie");
    int uebergabeSystem = 1;

    double &iaWert(int art, int system, int kurve, int punkt) { return ia[Kurven::index(art, system, kurve, punkt)]; }
    double &ig2Wert(int art, int system, int kurve, int punkt) { return ig2[Kurven::index(art, system, kurve, punkt)]; }
    double &uWert(int art, int system, int kurve, int punkt) { return u[Kurven::index(art, system, kurve, punkt)]; }
    // The planned sweep voltage of a point (curve number 0 of the anode-current table).
    double &geplant(int art, int system, int punkt) { return ia[Kurven::index(art, system, 0, punkt)]; }
};

// The curve set of the run, and back to the state of a fresh program (all zero, no series).
Kurvensatz &kurvensatz();
void kurvensatzZuruecksetzen();

// Clears the values of one kind: every system, every curve number (the planned row too)
// and every point gets the currents -99 and the voltage 0.
void KurvenartLoeschen(int art);
// Fills the parameter row table.
void KurvenParameterZeilenFuellen();
