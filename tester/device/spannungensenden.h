#pragma once
// The logic of the voltage sending dialog without its window: the eight rail choices with
// their commands, the 8- or 12-bit sending state they set up, the voltage a slider
// position gives, the D/A offset of the offset saving, the over-current rule of the
// dialog's supervision and the running maximum of the automatic searches. The state is
// geraet().spannungSenden.
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/kalibrierdaten.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// How the supervision watches a rail.
enum class SchienenUeberwachung { Keine, G2, Anode, HeizungHi, HeizungLo };

// One rail choice (radio button) of the dialog.
struct SchienenWahl {
    const char *radio;
    const char *beschriftung;
    double GeraeteEinstellungen::*maximum8;       // maximum of 8-bit sending
    double GeraeteEinstellungen::*kartenVersion;
    KartenBereich GeraeteEinstellungen::*karte;   // 12-bit block; nullptr: 8-bit only
    double vorzeichen;
    int befehl8;
    int befehl16;                                 // 0: none
    bool heizungLo;       // the block's low range gives the maximum and the upper point
    int anodenbereich;    // the anode range flag the choice sets: 1 Hi, 0 Lo, -1 none
    SchienenUeberwachung ueberwachung;
    const char *kennung;  // the tag of the over-current line
};
// In the order of the radio buttons rbn1..rbn8.
const std::array<SchienenWahl, 8> &SchienenWahlen();
enum SchienenIndex { kAnodeHi = 0, kAnodeLo, kG1Hi, kG1Lo, kG2, kG3, kHeizungHi, kHeizungLo };

// True when the choice is sent with 12-bit values (its card is of version 9.0 or more and
// the choice has a 16-bit command).
bool ZwoelfBitSenden(int wahl);
// Sets up geraet().spannungSenden for a choice: maximum, D/A maximum, commands, offset,
// volts per step, sign and the calibration points.
void SendezustandEinrichten(int wahl);
// The commands of a choice in their order (after pin 1 to ground). With g3Messen the
// anode is also measured through the G3 card.
QList<std::pair<int, int>> SchienenBefehle(int wahl, bool g3Messen);

// The voltage of a slider position (V, with the rail's sign).
double SpannungBeiPosition(int position);
// The card's new D/A offset when the output just starts to rise at the lower calibration
// point with the slider at position.
int NeuerDaOffset(int position);
// Largest offset the offset saving stores.
constexpr int kDaOffsetGrenze = 95;

// The over-current rule of the dialog's supervision for the rail of a choice, with the
// voltage shown. Empty when nothing is wrong (or the rail is not watched).
struct UeberstromBefund {
    QString kennung;            // "(G2)", "(A)", "(H)", "(A-600V)"
    bool strombegrenzung = true; // the current limit with a voltage collapse (not the 600 V limit)
    double u = 0.0;             // measured voltage (V)
    double i = 0.0;             // measured current (mA)
};
std::optional<UeberstromBefund> UeberstromPruefen(int wahl, double angezeigt, bool abschaltungAus);

// The running value of the cut-off and quiescent searches: a sample above it raises it to
// the sample plus the margin.
double Hoechstwert(double bisher, double probe, double rand);

// One row of the dialog's calibration grids: its caption and the calibration value it shows.
struct KalibrierZeile {
    const char *beschriftung;
    double Kalibrierdaten::*wert;
};
// The offsets (the lower grid; the calibration assistant stores its offsets by these rows),
// the quiescent currents at the maximum voltage and the cut-offs.
const QList<KalibrierZeile> &KalibrierZeilenUnten();
const QList<KalibrierZeile> &KalibrierZeilenOben();
const QList<KalibrierZeile> &KalibrierZeilenCut();
