#pragma once
// What the measuring runs share (the static measurement and the quick test): the checks
// after each switching and wait that stop a run with the tester switched off, the
// emission rows of the result grid, the Ug1 search at constant anode current and the
// transconductance step by a small G1 change.
#include <QString>

class PruefUmgebung;

// Columns of the test grid (grdTest).
namespace Testspalte {
constexpr int kFaden = 1;
constexpr int kEmission = 2;
constexpr int kSteilheit = 3;
constexpr int kDurchgriffA = 4;
constexpr int kRInnen = 5;
constexpr int kVakuum = 6;
constexpr int kDurchgriffG2 = 10;
constexpr int kNixie = 11;
constexpr int kStabi = 12;
constexpr int kZDiode = 13;
constexpr int kManuell = 14;
constexpr int kManuellR = 15;
constexpr int kKathIso = 16;
constexpr int kSperrDiode = 17;
constexpr int kDekatron = 18;
constexpr int kThyratron = 19;
constexpr int kSposG1 = 20;
constexpr int kKurzschluss = 21;
constexpr int kZeitverlauf = 22;
} // namespace Testspalte

// Rows of the tube-data grid (grdRoehrenDaten) the runs read.
namespace RoehrenDatenZeile {
constexpr int kZeileArt = 1;
constexpr int kZeileUaMax = 16;
constexpr int kZeileIkMax = 18;
constexpr int kZeileUa = 23;
constexpr int kZeileUg1 = 24;
constexpr int kZeileIa = 27;
constexpr int kZeileRi = 32;
} // namespace RoehrenDatenZeile

// System types the runs treat apart.
inline const QString kDoppeltriode = QStringLiteral("Triode(double)");
inline const QString kStabi = QStringLiteral("Stabi");

// The two G1 voltages (magnitudes) of the transconductance step for an operating-point
// Ug1 and the G1 card, and the log line when the card cannot set the voltage exactly.
struct SteilheitsSchritt {
    double niedrig = 0.0;  // less negative point (V, magnitude)
    double hoch = 0.0;     // more negative point
    double deltaUg1 = 0.0; // Runden2(hoch - niedrig)
    QString hinweis;       // empty when the card takes the voltage as it is
};
// kleinbereichAb (V, magnitude; 0 = not set, then the "G1-Spannung lo" full scale) is where
// the large-step range of a G1 card below version 9 begins, plus 0.3 V.
SteilheitsSchritt SteilheitsSchrittBerechnen(double ug1, double kleinbereichAb);

class MessLauf {
protected:
    explicit MessLauf(PruefUmgebung &u);
    ~MessLauf() = default;

    // Thrown by stoppen(); every stop has sent the all-off command before.
    struct Stopp {};

    // The frame of a run: start (false: nothing was switched, no end), systems 1 to 3,
    // the normal end, and the end that follows every way out once started.
    void ablauf();
    virtual bool starten() = 0;
    virtual void system(int s) = 0;
    virtual void normalesEnde() = 0;
    virtual void ende() = 0;

    // Switching and checks.
    void vollAbschalten();                         // regulated off, heater range and value 0, all off
    void allesAus();                               // all off (63, 0)
    [[noreturn]] void stoppen();
    void ueberstromPruefen(int text, const char *marke); // abort code -3: error line, all off, stop
    void statusPruefen();                          // AbbruchStatusPruefen reports 1: all off, stop
    void pruefen(const char *marke = "()");        // both
    void g1Setzen(double ug1);
    void regelungAus();
    bool testErlaubt(int spalte) const;
    void zelle(int spalte, int zeile, double wert);
    void zelle(int spalte, int zeile, const QString &text);
    static bool zwoelfBitG1();

    // Message texts of a system's start: not selected (two texts around the number), the
    // emission not allowed (two texts around number and type), the heading, the title.
    struct SystemTexte {
        int nichtMarkiert, nichtMarkiert2;
        int nichtErlaubt, nichtErlaubt2;
        int kopf, titel;
    };
    // Takes system s over: its type (the abort code becomes 0), its data, the check of the
    // data and the test grid's permission for the emission (refused: all off and stop),
    // the heading lines, a double triode's second anode on the G2 supply, the AC-heating
    // offsets and the last "F1" and "F2" pins. False when the system is passed over. With
    // relaisWarten a selected system waits the relay delay before its data are checked.
    bool systemUebernehmen(int s, const SystemTexte &texte, bool relaisWarten);

    // Measuring steps.
    // Rows 1 to 7 of the system's column (and column 2 for a double triode); with
    // stabiZeilen a stabiliser fills its voltage rows instead of the percentage.
    void emission(bool stabiZeilen);
    // Steps Ug1 until the anode current meets soll. For a batch (stapel) the result goes
    // to column 2, rows 3, 4 and 6, and the operating point is restored unless
    // beiNeuemUg1; otherwise (system 2 of a cathode-resistor tube) the found Ug1 becomes
    // the operating point.
    void ug1Suchen(double soll, bool stapel, bool beiNeuemUg1);
    // Rows 8 to 11 in column m_spalteS.
    void steilheit(double kleinbereichAb);

    PruefUmgebung &u;
    int m_system = 1;
    int m_spalteS = 1; // column of the transconductance rows
    // Operating-point snapshot of the emission step.
    double m_ia0 = 0.0, m_ug2Gemessen0 = 0.0;
    double m_ug1Arbeitspunkt = 0.0, m_ug2Arbeitspunkt = 0.0, m_ug1Gesendet0 = 0.0;
};
