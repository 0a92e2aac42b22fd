#pragma once
// The logic of the calibration assistant without its window: the eighteen items in the
// order the run tests them, the voltage and current calibration families, the offset an
// entry gives and its check, the D/A value of a point on a card, the settings file
// "abgleich.dat" and the check that a tube record exists. The run state is
// geraet().abgleichAktion, geraet().abgleichOffset and geraet().abgleichSoundDatei.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/verbindung.h"

#include <QList>
#include <QString>

class QIODevice;

// The items in the order the run tests them (the first chosen one runs).
enum class AbgleichPunkt {
    Datensicherung, FestHilfstrafo, FestHaupttrafo, Widerstaende,
    H_U, A_U, G2_U, G3_U, G1_U, G3_Ua, V600,
    G2_Ilo, G2_Ihi, A_Ilo, A_Ihi, H_Ilo, H_Ihi, H_kal,
};

// One item radio button: its name, caption and the heading of its column.
struct AbgleichEintrag {
    AbgleichPunkt punkt;
    const char *name;
    const char *beschriftung; // UTF-8; empty for the current items (captioned at activation)
    const char *spalte;
};
// In the order of the window (and of the column headings).
const QList<AbgleichEintrag> &AbgleichEintraege();

// Which overview picture belongs to a choice (below the program folder, stored form).
QString AbgleichUebersichtsbild(bool einzelwiderstaende, AbgleichPunkt punkt);

// The voltage calibration of one card.
struct SpannungsAbgleich {
    AbgleichPunkt punkt;
    int schiene;              // rail index of the voltage sending dialog
    const char *karte;        // "H-", "A-", ...
    const char *testpunktBild;
    const char *obenBild;
    const char *messBild;
    const char *untenPraefix; // before the lower point's voltage
    const char *extraBild;    // after the D/A offset is stored (G3, G1); nullptr none
    const char *sendePraefix;
    const char *messPraefix;
    double VerbindungsZustand::*messwert;
    double Kalibrierdaten::*kalibrierwert;
    int zeile;                // row of the lower calibration grid
    bool negativ = false;     // a negative rail (G3, G1): its reading is the magnitude
};
const QList<SpannungsAbgleich> &SpannungsAbgleiche();
const SpannungsAbgleich *SpannungsAbgleichVon(AbgleichPunkt p);

// The current calibration of one range.
struct StromAbgleich {
    AbgleichPunkt punkt;
    int pin, maske;           // the extra pin and its rail mask
    int schiene;
    const char *karte;
    KartenBereich GeraeteEinstellungen::*bereich; // the card the points are converted with
    double GeraeteEinstellungen::*vollausschlag;  // the range's full scale (mA)
    const char *widerstand;
    double obenVolt;
    const char *obenText;
    const char *obenBild;
    double untenVolt;         // < 0: the card's D/A offset + 20; 0: no lower point
    double VerbindungsZustand::*messwert;         // nullptr: no lower point
    double Kalibrierdaten::*kalibrierwert;
    int zeile;
};
const QList<StromAbgleich> &StromAbgleiche();
const StromAbgleich *StromAbgleichVon(AbgleichPunkt p);

// The D/A value of a voltage on a card: U / volts per step + D/A offset, as the decimal
// text the voltage sending dialog takes the whole part of. Empty when the card has no
// volts per step (range settings incomplete).
QString DaWertText(const KartenBereich &karte, double volt);
// The lower point 20 steps above the card's D/A offset.
QString DaWertUeberOffset(const KartenBereich &karte, int schritte);
// The message that names a card whose range settings lack the volts per step.
QString AbgleichBereichFehlt(const char *karte);

// The value of an entry as the program reads it: the meter shows a negative rail's voltage
// with its minus sign, the program's reading is its magnitude; so "-5" on G1 is 5 V (and
// "+5" there, the sign not as the meter shows it, is -5 V, which the offset check refuses).
double AbgleichEingabeWert(double eingabe, bool negativ);
// The offset an entry gives: the entered value minus the uncorrected reading, rounded to
// two decimals.
double AbgleichOffsetBerechnen(double eingabe, double messwert, double kalibrierOffset);
// The check of an offset against its limit (25 mA for the heater's low current range,
// 2.5 otherwise): the message text number (791 too high, 792 too negative, 0 fine). A
// refused offset is reported and not stored: the stored one stays.
int AbgleichOffsetPruefen(double offset, double grenze);
double AbgleichOffsetGrenze(AbgleichPunkt p);

// "abgleich.dat": single resistors, calibration box, sound on, the sound file.
struct AbgleichEinstellungen {
    bool einzelwiderstaende = false;
    bool abgleichbox = true;
    bool sound = false;
    QString soundDatei;
};
void AbgleichEinstellungenLesen(QIODevice &datei, AbgleichEinstellungen &e);
void AbgleichEinstellungenSchreiben(QIODevice &datei, const AbgleichEinstellungen &e);
// The file forms; false when the file does not open or cannot be written whole.
bool AbgleichEinstellungenLaden(const QString &pfad, AbgleichEinstellungen &e);
bool AbgleichEinstellungenSpeichern(const QString &pfad, const AbgleichEinstellungen &e);
// "abgleich.dat" in the local settings folder.
QString AbgleichDatei();

// The tube record the heater compensation loads.
inline constexpr const char *kKompensationsRoehre = "H card compensation";
// True when the tube table in the program folder holds a record of that name (any case).
bool RoehrenDatensatzVorhanden(const QString &programmordner, const QString &name);
