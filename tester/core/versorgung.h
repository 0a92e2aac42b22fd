#pragma once
// The arithmetic of the supply switching, free of windows: converter values of the 8-bit
// and 12-bit supply cards, the rail masks of the pin relays and the lookup that puts the
// electrodes of a tube system onto the rails of the socket.
#include "tester/core/geraeteeinstellungen.h"
#include "common/texthilfen.h"

#include <QList>
#include <QString>

class StringGrid;

// A converter value: n (steps above the card's zero), the value sent (n plus the offset
// on 12-bit cards) and the voltage the card delivers.
struct Wandlerwert {
    int n = 0;
    int gesendet = 0;
    double sollwert = 0.0;
};

// The 12-bit rule: v held to the card maximum, n = Runden0(v / step) as a 16-bit number,
// n + offset held to 4095; with untergrenze (heater, G2, anode) also the step for n +
// offset below 0.
Wandlerwert Wandlerwert12Bit(double v, const KartenBereich &karte, bool untergrenze);
// The 8-bit rule: n = v * 255 / M + 0.5 (integer part), set value n * M / 255.
Wandlerwert Wandlerwert8Bit(double v, double bereichsMaximum);

// The highest heater voltage of the low heater range: the 12-bit card's low-range maximum,
// or the 8-bit range-0 maximum.
double HeizungLoGrenze();
// The heater range for a heater voltage (1 Hi, 0 Lo): the voltage fits the low range up to
// the switch-over threshold (or, without one, the low-range limit); the tube record's
// range entry ("lo"/"hi") overrides the choice.
int HeizbereichWaehlen(double uh, const QString &eintrag);

// The relay mask of a pin command for a rail (0 ground .. 5 G3 card); 0 = pin free.
int Schienenmaske(int schiene);
// The message text number of a rail's name (1019 ground, 1014..1018 the cards); 0 none.
int SchienenTextNummer(int schiene);

// What the socket wiring reads besides the grids.
struct BeschaltungsEingaben {
    int system = 1;                 // column of the tube-data grid
    int systemartZeile = 1;         // row of the system type in the pin/rail tables
    int pins = 10;
    bool pentodeMinus = false;
    bool tauschG1G3 = false;
    bool magischesAuge = false;
    bool manuell = false;
    int wechselstromheizung = 0;
    bool g3Vorhanden = false;
    double ug3Nenn = 0.0;
    double g3KartenVersion = 0.0;
};

// One pin the wiring switches.
struct PinSchaltung {
    int pin = 0;                    // 1..10
    QString kopf;                   // matched electrode heading
    int schiene = 0;
    int maske = 0;
    QString schienenName;
    QString bezeichnung;            // rail label for the log
    bool masseAusnahme = false;     // G3 at 0 V put to ground instead of rail 5
};

// True when a pin of the system is "A1" or "ST1" and the system type is "Mag.Auge".
bool MagischesAugeErkennen(const StringGrid &roehrenDaten, int system, const QString &systemart);
// The pins of the system with their rails, in pin order; pins without a matching heading
// or without a rail entry are left out.
QList<PinSchaltung> SockelBelegungBerechnen(const StringGrid &roehrenDaten, const StringGrid &pinSchiene,
                                            const StringGrid &nameSchiene, const BeschaltungsEingaben &e);

