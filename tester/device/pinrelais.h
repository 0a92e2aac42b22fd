#pragma once
// The pin-relay boards without their window: the six rails in the column order of the
// test grids, the rail mask of a row of the manual matrix, the relay checks of the self
// test in their order and the lines it logs.
#include <QList>
#include <QString>
#include <array>

// One rail of the pin-relay boards: grid column, caption, its bit in the rail mask and its
// name in the self test's lines.
struct PinSchiene {
    int spalte;
    const char *beschriftung;
    int maske;
    const char *name;
};
const std::array<PinSchiene, 6> &PinSchienen();
// The grid column of a rail mask with one bit (0 when there is none).
int PinSchienenSpalte(int maske);

// The rail mask of a row of the manual matrix from its six rail cells (columns 1..6).
int PinMaske(const std::array<bool, 6> &eingeschaltet);

// One relay check of the self test: the rail under test, the other rails and whether the
// continuity tester must see a connection while the rail is switched (1) or not (0). With
// g3Ein the G3 output relay is on around the check.
struct RelaisPruefung {
    int schiene;
    int andere;
    int erwartet;
    bool g3Ein;
};
// The checks of each pin with the continuity tester on the anode and G2 rails.
const QList<RelaisPruefung> &PinRelaisPruefungen();
// The check of the heater relay (with the heater switched on).
constexpr RelaisPruefung kHeizungsPruefung{8, 32, 1, false};

// The log line of a check: "Karte <pin>, Relais <rail name>," followed by the state part.
QString PinRelaisZeile(int pin, int schiene, const QString &zustand);
// The state parts: the relay switched ("ein = o.k." / "ein = Fehler") and released
// ("Relais aus = o.k." / "Relais aus = Fehler").
QString ZustandEin(bool ok);
QString ZustandAus(bool ok);

// The test card values of the hidden group: a card 1..10 and a value 0..255. Empty when
// both are good, else the message that names the refused field.
QString TestkarteFehler(const QString &karte, const QString &wert, int &kartenNummer, int &wertZahl);
