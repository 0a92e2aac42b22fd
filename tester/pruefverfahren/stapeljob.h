#pragma once
// The batch job settings as a file: "ValdrixAlleTest.dat" and every job file ("*.job") hold
// the 90 values of StapelEinstellungen as tagged values in one fixed order (on/off values
// and the time-course mode as 'i' records, the texts as 'S' records). The table below is
// that order; the reader, the writer and the settings window walk it.
#include "tester/pruefverfahren/pruefzustand.h"

#include <QString>
#include <variant>

class QIODevice;

struct StapelFeld {
    const char *name; // the control that shows the value
    std::variant<unsigned char StapelEinstellungen::*, QString StapelEinstellungen::*, qint32 StapelEinstellungen::*> wert;
};
// The 90 values in file order.
const StapelFeld (&StapelFelder())[90];

// Reads the 90 values (a shorter or damaged file gives off and empty values for what it
// lacks), then repairs them: a preset box without its path is off and a path without its
// box is emptied, "Innenwiderstand" needs "Durchgriff Anode", one time-course system is
// chosen, the interval and the number of values are never empty, "mit Soundtest" needs
// main board version 10, and the grid resistor is "1200 KOhm" unless the G1 card (11 or
// more) can switch to "200 KOhm".
void StapelJobLesen(QIODevice &datei, StapelEinstellungen &s, double hauptplatine, double g1Karte);
// Writes the 90 values in file order.
void StapelJobSchreiben(QIODevice &datei, const StapelEinstellungen &s);

// The next caption of the grid-resistor button of mode "RUg".
QString StapelRUgUmschalten(const QString &caption, double g1Karte);

// The file forms the start-up, the settings window and the batch run use on
// pruefung().stapel (they live with the window, whose boxes they touch). Laden logs the
// path with "' geladen", or with " nicht gefunden" and a 2-s wait (the values stay as they
// were), and sets the main window's "Messdaten als Anlage" from the loaded value.
// Speichern writes the whole file or nothing; a failed write is logged and followed by a
// 2-s wait, and the old file stays.
bool StapelJobLaden(const QString &pfad);
bool StapelJobSpeichern(const QString &pfad);
// local settings folder + "ValdrixAlleTest.dat".
QString StapelEinstellungsDatei();
