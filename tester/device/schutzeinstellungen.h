#pragma once
// The settings files of the regulation thresholds, the timing delays and the protective
// limits, all in the local settings folder: "ValdrixRegelung.dat", "ValdrixDelay.dat",
// "Kurzschluss.dat", "ValdrixHSoftstartOptionen.dat", "Ueberspannung.dat" and
// "TemperaturOptionen.dat". Each is a fixed sequence of 'd' and 'i' records of fields of
// geraet(), without a header. Plain logic; the six settings dialogs edit the values.
#include "common/speicherfehler.h"
#include "tester/core/geraeteeinstellungen.h"

#include <QList>
#include <QString>
#include <span>

class QIODevice;

// One record: a double or an integer field of the device settings.
struct EinstellWert {
    constexpr EinstellWert(double GeraeteEinstellungen::*w) : d(w) {}
    constexpr EinstellWert(int GeraeteEinstellungen::*w) : i(w) {}
    double GeraeteEinstellungen::*d = nullptr;
    int GeraeteEinstellungen::*i = nullptr;
};

enum class Schutzdatei { Regelung, Delay, Kurzschluss, HSoftstart, Ueberspannung, Temperatur };

// The file name and the records in file order.
QString SchutzdateiName(Schutzdatei art);
std::span<const EinstellWert> SchutzdateiWerte(Schutzdatei art);
// The file in the local settings folder.
QString SchutzdateiPfad(Schutzdatei art);

// Reads the records in order; what the file lacks comes back as 0. The short-circuit
// parameters also set the copy of the G2 factor.
void SchutzdateiLesen(Schutzdatei art, QIODevice &datei);
void SchutzdateiSchreiben(Schutzdatei art, QIODevice &datei);
// The file forms. A file that does not open changes nothing and reports nothing (false),
// except the short-circuit parameters, which then go back to their start values. The
// writer writes the file whole or not at all (false; the old file stays).
bool SchutzdateiLaden(Schutzdatei art, const QString &pfad);
bool SchutzdateiSpeichern(Schutzdatei art, const QString &pfad);

// The checks of the heat-sink limits before they are stored, in their order: the abort
// limit at most 120 °C (message text 614), the fan-off limit below the fan-on limit, else
// one degree below it (615). Returns the numbers of the messages due.
QList<int> TemperaturgrenzenPruefen();

inline bool RegelungLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::Regelung, pfad); }
inline bool RegelungSpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::Regelung, pfad); }
inline bool DelayLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::Delay, pfad); }
inline bool DelaySpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::Delay, pfad); }
inline bool KurzschlussLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::Kurzschluss, pfad); }
inline bool KurzschlussSpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::Kurzschluss, pfad); }
inline bool HSoftstartLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::HSoftstart, pfad); }
inline bool HSoftstartSpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::HSoftstart, pfad); }
inline bool UeberspannungLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::Ueberspannung, pfad); }
inline bool UeberspannungSpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::Ueberspannung, pfad); }
inline bool TemperaturOptionenLaden(const QString &pfad) { return SchutzdateiLaden(Schutzdatei::Temperatur, pfad); }
inline bool TemperaturOptionenSpeichern(const QString &pfad) { return SchutzdateiSpeichern(Schutzdatei::Temperatur, pfad); }
