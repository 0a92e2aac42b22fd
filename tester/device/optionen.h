#pragma once
// The program and hardware options of "Valdrix.opt" in the local settings folder: card
// versions, heater treatment, the early switch-over thresholds of the heater, anode and
// G1 supplies, curve smoothing, the measured-data file name and display choices. Plain
// logic on geraet(); the dialog TfrmOptionen edits the values.
#include <QString>

class QIODevice;

// A flag record: 1 when its value is not 0.
unsigned char FlagLaden(QIODevice &datei);
// The file forms of the options files: a file that does not open shows message text 365
// and the suffix and changes nothing; one that cannot be written whole shows message text
// 364 and the suffix, and the old file stays.
bool OptionsdateiLaden(const QString &pfad, void (*leser)(QIODevice &), const QString &zusatz);
bool OptionsdateiSpeichern(const QString &pfad, void (*schreiber)(QIODevice &), const QString &zusatz);

// Reads the 23 values in order (what the file lacks comes back as 0 or empty), then the
// load check of the thresholds, then HeizkarteAbVersion4 from the heater card version.
void OptionenLesen(QIODevice &datei);
void OptionenSchreiben(QIODevice &datei);
// The file forms (no suffix).
bool OptionenLaden(const QString &pfad);
bool OptionenSpeichern(const QString &pfad);
// "Valdrix.opt" in the local settings folder.
QString OptionenDatei();

// The supplies with an early switch-over threshold.
enum class Umschaltung { Heizung, Anode, G1 };
// The maximum M of the supply's 8-bit low range (range settings) the threshold is
// checked against.
double UmschaltungMaximum(Umschaltung u);
// Load check: a threshold survives only inside [0.9 M, M]; otherwise it becomes 0.
double UmschaltschwelleGeladen(double schwelle, double maximum);
// Check of an edited threshold: 0 or a value inside [0.9 M, M].
bool UmschaltschwelleZulaessig(double schwelle, double maximum);
// The message of a refused threshold, with 0.9 M and M as decimal texts of the locale.
QString UmschaltschwelleFehlermeldung(Umschaltung u);
// The proposal for the threshold when the card version of its supply is typed.
QString UmschaltschwelleVorschlag(Umschaltung u, double kartenversion);
