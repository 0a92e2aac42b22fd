#pragma once
// The curve tracer's logic without widgets: the normalisation of the sweep grids' cells,
// the limits of the curve count, the delay and the end of the Ug1 sweep, the electrode
// captions from the rail table, the checks before a run, and the curve-tracer parameter
// file ".ctp" (43 tagged values) as a parsed struct with its reader and writer.
#include <QIODevice>
#include <QString>
#include <QStringList>

class StringGrid;

namespace Tracer {

// Electrodes in the order of the tab, the file and the checks.
enum Elektrode { Ug1 = 0, Ua = 1, Ug2 = 2, Ug3 = 3, Uh = 4 };
constexpr int kElektroden = 5;
constexpr int kMaxSpalten = 20;

// One sweep-grid cell after leaving the grid (empty cells stay empty; a value above 0 is
// negated for Ug1 and Ug3; Ua writes every cell with one decimal, Ug2 one decimal, Ug1,
// Ug3 and Uh two; a "0" stays "0" in the Ug1, Ug2 and Uh grids).
QString ZelleNormalisieren(int elektrode, const QString &text);

// The curve count of the edit's text (C integer conversion): 1..20, with "Ia + Ig2"
// (stromWahl 1) at most 10.
int AnzahlKurven(const QString &text, int stromWahl);
// The delay of the edit's text: the whole number modulo 256, held to 1..15.
int Verzoegerung(const QString &text);
// The end of the Ug1 sweep for the edit's text ende and the sweep start s (grdUg1 column 0):
// the text the edit shows afterwards (unchanged when the end already lies more than 1 V
// above the start and not above 0).
QString Ug1Ende(const QString &ende, double start);

// The captions of grpUg1, grpUa, grpUg2, grpUg3 from the rail table's row of a system kind.
struct Beschriftungen {
    QString ug1, ua, ug2, ug3;
    bool tauschZeigen = false; // "G1<->G3" shown
    QString tauschText;        // its caption
};
Beschriftungen BeschriftungenAusSchienen(const StringGrid &pinSchiene, int zeile);

// What a run checks before it switches anything (in this order: type, a variable
// electrode, the signs, the heater, empty cells, the card limits).
struct Pruefdaten {
    QString systemart;                       // row 1 of the tube data grid
    bool variabel[3] = {};                   // Ug1, Ua, Ug2 in variable mode
    QStringList zellen[kElektroden];         // each grid's cells up to its column count
    QString titel[kElektroden];              // the group captions
    double uhNenn = 0.0;                     // nominal heater voltage
    bool acSimulation = false;               // DC heating simulating AC and a "~" heater
    double acOffset = 0.0;                   // row 65
    double anodenkarteVersion = 0.0;
    double maxG1 = 0.0, maxA = 0.0, maxG2 = 0.0, maxG3 = 0.0, maxH = 0.0; // card maxima (Ua with its raise)
};
// The refusal text of the first check that fails; empty when the run may start.
QString StartPruefen(const Pruefdaten &d);

// The settings of one electrode in the parameter file.
struct CtpElektrode {
    QString titel;
    qint32 modus[3] = {};     // variable, constant, steps ticked (Ug3 and Uh: [0] unused)
    QString schritt;          // the step edit
    qint32 spalten = 1;       // the grid's column count
    QStringList werte;        // row 1 of the grid record's columns
    bool gelesen = false;     // the file held this electrode's grid
};

// The 43 values of a ".ctp" file.
struct CtpParameter {
    qint32 system[3] = {1, 0, 0};
    qint32 stromWahl = 0;
    QString anzahl = QStringLiteral("5");
    QString verzoegerung = QStringLiteral("2");
    CtpElektrode e[kElektroden];
    qint32 pentodeMinus = 0;
    qint32 tausch = 0;
    QString uaAb = QStringLiteral("0");
    QString ug2Ab = QStringLiteral("0");
    int werte = 43; // how many values the file held (a short file holds fewer)
};

// Writes the 43 values in file order.
void CtpSchreiben(const CtpParameter &p, QIODevice &datei);
// Reads a whole file before anything is applied. A file that ends before a value keeps the
// readers' defaults from there on (empty texts, 0; the two sweep-start edits "0"); false
// (fehler names why) for a record of the wrong kind or cut short, a column count outside
// 1..20, or a grid record whose first column, first row or row count are not 0, 1, 2.
bool CtpLesen(QIODevice &datei, CtpParameter &p, QString &fehler);

} // namespace Tracer
