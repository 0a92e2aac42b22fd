#pragma once
// Program-wide device settings: card versions, measuring and supply ranges, calibration
// values, delays and the reload values of the settle countdowns. The values here are
// those the program starts with before any settings file is read; the readers and
// dialogs of the device settings fill them later.
#include <QString>

// One 12-bit supply card block of the range settings.
struct KartenBereich {
    double aufl = 0.0;      // volts per converter step
    double offsetDA = 0.0;  // converter value that gives 0 V
    double umaxLo = 0.0;    // maximum of the low range (V)
    double umaxHi = 0.0;    // maximum of the card (V)
    double umaxLoDA = 0.0;
    double umaxHiDA = 0.0;
    double abLo = 0.0;
    double abHi = 0.0;
    double abLoDA = 0.0;
    double abHiDA = 0.0;
};

// The 27 calibration values in the order of "Kalibrierdaten.dat".
struct Kalibrierdaten {
    double offsetUa = 0.0;
    double offsetUh = 0.0;
    double offsetUg2 = 0.0;
    double offsetUg1 = 0.0;
    double offsetUg3 = 0.0;
    double offsetIhLo = 0.0;
    double offsetIaLo = 0.0;
    double offsetIg2Lo = 0.0;
    double unbenutzt = 0.0;
    double ruhestromIh = 0.0;
    double ruhestromIaLo = 0.0;
    double ruhestromIaHi = 0.0;
    double ruhestromIg2 = 0.0;
    double schnittUhKanal15 = 0.0;
    double schnittUhKanal1 = 0.0;
    double schnittUaLo = 0.0;
    double schnittUg2 = 0.0;
    double schnittUg1Lo = 0.0;
    double schnittUg3 = 0.0;
    double schnittIhLo = 0.0;
    double schnittIaLo = 0.0;
    double schnittIg2Lo = 0.0;
    double schnittUaHi = 0.0;
    double schnittUg1Hi = 0.0;
    double offsetIaHi = 0.0;
    double offsetIg2Hi = 0.0;
    double offsetG3Positiv = 0.0;
};
static_assert(sizeof(Kalibrierdaten) == 27 * sizeof(double));

// The state of the voltage sending dialog (SpannungSendenZustand).
struct SpannungSendenZustand {
    int daMaximum = 255;            // 255 in 8-bit sending, 4095 in 12-bit sending
    int befehl8 = 0;                // the chosen rail's 8-bit command (11..15)
    int befehl16 = 0;               // its 16-bit command (51..55; 0 none)
    double daOffset = 0.0;          // D/A offset of the card in steps (0 in 8-bit sending)
    double voltProSchritt = 0.0;    // 12-bit sending only
    double vorzeichen = 1.0;        // -1 for G1 and G3
    double maximum = 0.0;           // the chosen rail's maximum voltage (V)
    bool wertGeaendert = false;     // the slider moved since its value was sent
    int letzterWert = 0;            // the last value the tester confirmed
    // Calibration points of the card (whole numbers taken towards zero).
    int abHiDA = 0, abLoDA = 0, abHi = 0, abLo = 0;
    double uebergabePosition = 0.0; // slider position for the next rail choice (0 none)
};

// An extra pin on the rails during calibration: a test resistor between pin 2 and it.
struct ZusatzPinBelegung {
    int pin = 0;                    // socket pin, 0 = none
    int maske = 0;                  // its rail mask
};

struct GeraeteEinstellungen {
    // Card versions (options): from 9.0 on a card takes the 12-bit path, from 5.0 on its
    // measured voltage may snap to the set value.
    double karteVersionH = 0.0;
    double karteVersionA = 0.0;
    double karteVersionG1 = 0.0;
    double karteVersionG2 = 0.0;
    double karteVersionG3 = 0.0;
    double karteVersionHauptplatine = 0.0;

    // Measuring full scales ("5 V am A/D-Wandler ergeben").
    double maxMAnodenspannung = 306.9;
    double maxMAnodenstrom = 255.75;
    double maxMAnodenstromLo = 25.575;
    double maxMHeizspannung = 127.875;
    double maxMHeizspannungLo = 12.7875;
    double maxMHeizstrom = 4092.0;
    double maxMHeizstromLo = 409.2;
    double maxMG1Spannung = 51.15;
    double maxMG2Spannung = 306.9;
    double maxMG2Strom = 51.15;
    double maxMG2StromLo = 5.115;
    double maxMG3Spannung = 51.15;

    // Maximum set voltages of the 8-bit cards (converter value 255).
    double maxSAnodenspannung1 = 306.0;
    double maxSAnodenspannung0 = 51.0;
    double maxSHeizspannung1 = 127.5;
    double maxSHeizspannung0 = 12.75;
    double maxSG1Spannung1 = 51.0;
    double maxSG1Spannung0 = 5.1;
    double maxSG2Spannung = 306.0;
    double maxSG3Spannung = 51.0;

    // Anode-voltage raise add-on.
    double aErhoehungVorhanden = 0.0;
    double aErhoehungAb = 0.0;
    int aErhoehungSanftSchalten = 1;
    double bereichKartenVersion = 9.0;     // card version a range preset was made for (stored only)

    // 12-bit card blocks.
    KartenBereich bereichH;
    KartenBereich bereichA;
    KartenBereich bereichG1;
    KartenBereich bereichG2;
    KartenBereich bereichG3;

    // Calibration.
    Kalibrierdaten kalibrierung;
    int kalibrierSchalter = 1;            // 1 = offsets, quiescent corrections and cuts apply
    unsigned char schnittUnterdrueckung = 0; // 1 while the cut-off search runs: no cuts
    // Voltage sending and the calibration assistant: the dialog's state, the extra pin the
    // assistant wires, and the assistant's answer flag (2: the step is done).
    SpannungSendenZustand spannungSenden;
    ZusatzPinBelegung zusatzPinBelegung;
    int abgleichAktion = 0;
    double abgleichOffset = 0.0;   // the offset of the assistant's last entry step
    QString abgleichSoundDatei;    // played on warnings and at the end of an assistant run

    // Timing delays (ms), in the order of "ValdrixDelay.dat".
    int delayRelais = 300;
    int delayRelaisPic = 500;
    int delayMidi = 10;                   // send delay before the echo wait
    int delayKurz = 100;
    int delayMittel = 500;
    int delayLang = 1000;
    int delayKennlinie = 500;
    int delayKennlinieStabi = 1000;

    // Supply switching: the treatment of directly heated AC tubes (0 internal DC, 1 DC with
    // AC-heating simulation, 2 external AC heating for "~" heaters, 3 always external,
    // 4 heater applied by hand), the Lo/Hi switch-over thresholds (V; 0 = the Lo maximum
    // decides), the heater soft start (threshold current in A, durations in s) and the
    // first short-circuit factor (anode current), which the stabiliser ignition raises.
    int wechselstromheizung = 0;
    double heizBereichAb = 0.0;
    double g1BereichAb = 0.0;
    double anodenBereichAb = 0.0;
    double hSoftstartBisSollstrom = 1.5;
    double hSoftstartBisSekunden = 3.0;
    double hSoftstartDarueberSekunden = 5.0;
    double hSchnellstartBis = 1.5;         // quick heating only up to this nominal current (A)
    // (The first short-circuit factor is kurzschlussAA below.)

    // Reload values of the settle countdowns (tenths of a second): heater, anode, G1, G2, G3
    // ("Ueberspannung.dat" after the six margins).
    int nachladenH = 30;
    int nachladenA = 30;
    int nachladenG1 = 6;
    int nachladenG2 = 30;
    int nachladenG3 = 30;

    // ---- Supervision and regulation of the supplies ----
    // "zusätzliche Messinstrumente anzeigen": show the extended display window.
    unsigned char erweiterteAnzeige = 1;

    // Short-circuit cut-off factors ("Kurzschluss.dat") and the 600-V range limit (mA).
    double kurzschlussAA = 0.95;
    double kurzschlussAV = 0.8;
    double kurzschlussG2A = 0.95;
    double kurzschlussG2V = 0.8;
    double kurzschlussHA = 0.8;
    double kurzschlussHV = 0.3;
    double kurzschlussHAhi = 0.95;
    double kurzschlussHVhi = 0.2;
    double kurzschluss600 = 180.0;
    // Copy of the G2 current factor (not stored): curve recording raises the factor for
    // part of its run and puts it back from here.
    double kurzschlussG2AGesichert = 0.95;

    // Over-voltage margins in V ("Ueberspannung.dat").
    double ueberspannungUhLo = 0.5;
    double ueberspannungUhHi = 5.0;
    double ueberspannungUaLo = 3.0;
    double ueberspannungUaHi = 10.0;
    double ueberspannungUg2 = 5.0;
    double ueberspannungUg1 = 1.0;

    // Heat sink in °C ("TemperaturOptionen.dat"): fan off at or below, fan on at or
    // above, abort at or above.
    double temperaturLuefterAus = 40.0;
    double temperaturLuefterEin = 50.0;
    double temperaturAbbruch = 90.0;

    // The 17 regulation thresholds ("ValdrixRegelung.dat"), in the order of the file;
    // 0.0 until the file is read.
    double regHUloU = 0.0;   // heater voltage, Lo range, lower (V)
    double regHUhiU = 0.0;   // heater voltage, Hi range, lower (V)
    double regHUloO = 0.0;   // heater voltage, Lo range, upper (V)
    double regHUhiO = 0.0;   // heater voltage, Hi range, upper (V)
    double regHIloU = 0.0;   // heater current, small range, lower (A)
    double regHIloO = 0.0;   // heater current, small range, upper (A)
    double regHIhiU = 0.0;   // heater current, large range, lower (A)
    double regHIhiO = 0.0;   // heater current, large range, upper (A)
    double regAUloU = 0.0;   // anode voltage, Lo range, lower (V)
    double regAUloO = 0.0;   // anode voltage, Lo range, upper (V)
    double regAUhiU = 0.0;   // anode voltage, Hi range, lower (V)
    double regAUhiO = 0.0;   // anode voltage, Hi range, upper (V)
    double regG2U_U = 0.0;   // G2 voltage, lower (V)
    double regG2U_O = 0.0;   // G2 voltage, upper (V)
    double reg12BitHU = 0.0; // 12-bit heater current, lower (A)
    double reg12BitHO = 0.0; // 12-bit heater current, upper (A)
    double reg12BitMaxAbweichung = 0.0; // 12-bit: largest heater-voltage deviation (V)

    // Tube loading and checking (program and hardware options).
    double heizstromMaxLo = 4092.0;        // heater-current maximum in the Lo voltage range (mA)
    double heizstromMaxHi = 4092.0;        // heater-current maximum in the Hi voltage range (mA)
    unsigned char bilderAnzeigen = 1;      // "Röhren-/Sockel-/Fassungsbilder anzeigen"
    unsigned char spezialStabi = 1;        // auto-open the special windows on load
    unsigned char spezialNixie = 1;
    unsigned char spezialMagAuge = 1;
    unsigned char spezialZaehlroehre = 1;
    unsigned char spezialThyratron = 1;
    unsigned char remarksLaden = 1;        // "remarks.pdf laden bei Laden der Röhrendaten"
    int remarksVerzoegerung = 2;           // s
    int remarksX = 0, remarksY = 0, remarksW = 0, remarksH = 0;
    unsigned char remarksNachVorne = 0;    // bring the tester program to the front afterwards

    // Further program and hardware options ("Valdrix.opt").
    double kennlinieGlaettenUnter = 0.0;   // mA; curves are smoothed below this nominal current
    unsigned char heizkarteAbVersion4 = 0; // follows karteVersionH >= 4
    QString programmBildbearbeitung;       // picture editor program
    unsigned char kurzprotokollEditorLaden = 0;
    // Parts of a measured-data file name after the tube name.
    unsigned char dateinameMitID = 1;
    unsigned char dateinameMitProzent = 0;
    unsigned char dateinameMitDatum = 0;
    unsigned char dateinameMitZeit = 0;
    QString dateinameText;
    unsigned char schnelltestMitSteilheit = 1; // the quick test also measures the transconductance
};

// From this card version on a supply card takes the 12-bit path with the 16-bit commands.
constexpr double kKartenVersion12Bit = 9.0;
// At or below this version the 8-bit Hi value of a card is raised by one step.
constexpr double kKartenVersionAufrunden = 4.0;

GeraeteEinstellungen &geraet();
// Back to the start values (tests).
void geraetZuruecksetzen();
