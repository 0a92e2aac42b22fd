#pragma once
// Traffic-light judging of the static results: the anode current in percent of nominal,
// the transconductance against the nominal one and the grid current, each red, yellow,
// green or white (no result). The same thresholds colour anode-current percentages
// elsewhere and set the bands of the extended display's Ia-percent instrument.
// The thresholds, their file and their window (TfrmOptionen_AuswertenRoehre) serve both
// programs: the database program reads them at start and colours the stock percentages
// by them. This folder builds into a library of its own that both link; it needs nothing
// of the tester program.
#include <QColor>
#include <QString>
#include <functional>

class QIODevice;
class StringGrid;

// Thresholds and switches ("options_evaluate_tube.dat"), with their start values.
struct AmpelSchwellen {
    double iaBrauchbar = 40.0;   // Ia %: red below
    double iaGut = 60.0;         // Ia %: green from
    double sBrauchbar = 40.0;    // S %: red below
    double sGut = 60.0;          // S %: green from
    double igFraglich = 0.2;     // Ig µA: green below
    double igSchlecht = 1.0;     // Ig µA: red from
    int iaBewerten = 1;
    int sBewerten = 1;
    int igBewerten = 1;
    int vierterSchalter = 0;     // kept in the file, used nowhere
};

AmpelSchwellen &ampelSchwellen();
void ampelSchwellenZuruecksetzen();

enum class Ampel { Weiss, Rot, Gelb, Gruen };

// True when the whole text (blanks around it aside) is a finite number in the program's
// notation; an empty text is none. Cells that hold no number get no colour.
bool TextIstZahl(const QString &text);
QColor AmpelFarbe(Ampel a);

// One cell each; an empty cell or one that holds no number has no result.
Ampel AmpelAnodenstrom(const QString &zelle);
Ampel AmpelSteilheit(const QString &zelle, double sollS);
Ampel AmpelGitterstrom(const QString &zelle);
// An anode-current percentage held as a number (0 = none).
Ampel AmpelIaProzent(double prozent);

// Rows of the result grid and of the tube-data grid the judging reads.
constexpr int kZeileIaProzent = 4;
constexpr int kZeileSteilheit = 8;
constexpr int kZeileGitterstrom = 20;
constexpr int kZeileSollSteilheit = 29;

// Colours rows 4, 8 and 20 of the three system columns; farbeSetzen paints one cell.
void StatischeErgebnisseFaerben(const StringGrid &emission, const StringGrid &roehrenDaten,
                                const std::function<void(int spalte, int zeile, Ampel)> &farbeSetzen);

// Gives subsystem 7's stock percentages (programmAnbindung().iaSchwellen) the
// anode-current thresholds "brauchbar" and "gut"; each program calls it at start.
void AmpelSchwellenAnbinden();

// Needle bands of the Ia-percent instrument (red up to t1, yellow up to t2) for its
// maximum, as whole percents of the scale.
int IaProzentBand1(double maximum);
int IaProzentBand2(double maximum);

// The thresholds file: six doubles, then four flags. A file that ends early keeps the
// values it does not hold as they were.
void AuswertenRoehreLesen(QIODevice &datei, AmpelSchwellen &s);
void AuswertenRoehreSchreiben(QIODevice &datei, const AmpelSchwellen &s);
// The program-wide thresholds from / to a file; a missing file changes nothing.
void AuswertenRoehreLaden(const QString &pfad);
bool AuswertenRoehreSpeichern(const QString &pfad);
