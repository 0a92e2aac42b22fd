#pragma once
// Program-wide state of the test procedures: the static results a measurement leaves,
// the values one run keeps across its systems, the flags of the main window that the
// tests set and clear, and the batch state the tests read (the batch-running flag itself
// is roehre().stapelLauf). One instance per run; tests reset it.
//
// Flags that already live with the switching and the link are not repeated here:
//   heating flag              = schaltung().regelungH (the heater regulation's switch)
//   anode/G2 regulation flags = schaltung().regelungA / regelungG2
//   heater-kept flag          = verbindung().allesAusserHeizungAus (cleared by all-off)
//   current supervision flag  = ueberwachung().stromUeberwachung
//   measurement-phase flag    = ueberwachung().messungLaeuft
//   warm-up counter           = regelung().aufwaermSekunden
//   soft-start skip flag      = schaltung().softstartUnterdrueckt
//   current-limiting supervision flag = ueberwachung().messungLaeuft (it also lets the
//                               test mode simulate the measured values)
//   working nominal heater voltage = roehre().uh (what the heater switch-on applies)
#include <QString>

// The static results of the last measurement (cleared at the start of each run).
struct StatischeErgebnisse {
    double heizspannung = 0.0;          // measured heater voltage (V)
    double heizstrom = 0.0;             // measured heater current (mA)
    double aufheizzeit = 0.0;           // warm-up time (s)
    QString aufheizText[4];             // per system 1..3, whole seconds
    double gitterstrom[4] = {};         // per system 1..3 (µA); 0 unused
    double letzterGitterstrom = 0.0;    // µA
    QString anodenstromAenderung;       // %
    double iaMitWiderstand = 0.0;       // mA
    double iaOhneWiderstand = 0.0;      // mA
    QString kathodenIsolation[4];       // per system 1..3
    QString soundtestBemerkungen;
};

// Values of one static measurement run that its systems share.
struct StatischerLauf {
    int letzterF1Pin = 0;               // pin index of the last "F1" of the prepared system
    int letzterF2Pin = 0;
    unsigned char vakuumGemessen = 0;   // a grid-current test ran in this run
    double vakuumFaktor = 0.0;
    QString vakuumUrteil;
    unsigned char kathodenwiderstand = 0; // system 1 of a "G1 Rk" tube was measured
    unsigned char stapelUg1 = 0;        // the batch Ug1 search found a new operating point
    double steilheitUngerundet = 0.0;   // last transconductance before rounding (mA/V)
    int steilheitSystem = 0;            // the system that transconductance belongs to
    double stabiUeberschuss = 0.0;      // stabiliser current matching (mA)
    double stabiDefizit = 0.0;
};

// The 90 batch job values, named after their controls, in the order of the job file.
// On/off values are 0 or 1; item 85 (the time-course mode) is an index.
struct StapelEinstellungen {
    unsigned char chkStapelFadentest = 0;
    unsigned char chkStapelKurzschlusstest = 0;
    unsigned char chkStapelStatischeMessung = 0;
    unsigned char chkStapelKennlinienAufnehmen = 0;
    unsigned char chkStapelDrucken = 0;
    unsigned char chkStapelSpeichernMessdaten = 0;
    unsigned char chkStapelMatchen = 0;
    unsigned char chkStapelMatchKennlinie = 0;
    unsigned char chkStapelDatensatzMarkieren = 0;
    unsigned char chkStapelLadenRoehrendaten = 0;
    unsigned char chkStapelLadenMessdaten = 0;
    unsigned char chkStapelSchnelltest = 0;
    unsigned char chkStapelAuswertefensterAnzeigen = 0;
    unsigned char chkStapelVizeRavor = 0;
    unsigned char chkStapelG1aufnehmen = 0;
    unsigned char chkStapelAG2aufnehmen = 0;
    unsigned char chkStapelNurEineKennlinie = 0;
    unsigned char chkStapelNeu = 0;
    unsigned char chkStapelFensterSpeichernBestaetigen = 0;
    unsigned char chkStapelEndlosschleife = 0;
    unsigned char chkStapelBeep = 0;
    unsigned char chkStapelAutoErkennung = 0;
    QString edtStapel_SoundFile;
    QString edtStapel_SoundFile2;
    unsigned char chkStapelAbbrechenWennNichtProzentErreicht = 0;
    QString edtStapelAbbrechenProzent;
    unsigned char chkStapelExportCsv = 0;
    unsigned char chkStapelExe1 = 0;
    unsigned char chkStapelExe2 = 0;
    unsigned char chkStapelBestandsdatenbankHinzufuegen = 0;
    unsigned char chkStapelSpMessdatenAnlage = 0;
    unsigned char chkStapelDruckenEtikett = 0;
    unsigned char chkStapelFoto = 0;
    unsigned char chkStapelMaskeBVAnzeigen = 0;
    unsigned char chkStapelCopyFoto = 0;
    QString memStapelBemerkungen;
    unsigned char chkStapelStabiFenster = 0;
    unsigned char chkStapelNixieFenster = 0;
    unsigned char chkStapelStabiMessungStarten = 0;
    unsigned char chkStapelManuellerModus = 0;
    unsigned char chkStapelManuellerModusSofortStarten = 0;
    unsigned char chkStapelManuellerModusSoftstart = 0;
    unsigned char chkStapelManuellerModusSucheG1 = 0;
    QString edtStapelIaKonst;
    QString edtStapel_SoundFileManuellerModus;
    QString edtStapelMeldungText;
    unsigned char chkStapelUg1Suchen = 0;
    unsigned char chkStapelSAusNeuemArbeitspunkt = 0;
    unsigned char chkStapel_Stat_DAnode = 0;
    unsigned char chkStapel_Stat_DG2 = 0;
    unsigned char chkStapel_Stat_Ri = 0;
    unsigned char chkStapel_Stat_Ig = 0;
    unsigned char chkStapel_Stat_K = 0;
    unsigned char chkStapel_Stat_ReverseD = 0;
    unsigned char chkFensterManuellInVordergrund = 0;
    unsigned char chkFensterAuswertenInVordergrund = 0;
    unsigned char chkFensterEndlosschleifeInVordergrund = 0;
    QString edtEtikettenanzahl;
    QString edtStapel_StarteJob;
    QString edtStapel_NextTubeData;
    unsigned char chkStapel_AutostartPresetCHK = 0;
    QString labStapel_AutostartPreset;
    unsigned char chkStapel_AutostartPresetCHK2 = 0;
    QString labStapel_AutostartPreset2;
    QString edtSoundFileAbbruch;
    QString edtStapel_LadeDruckjob;
    unsigned char chkStapel_VergleichDoppeltriode = 0;
    unsigned char rbnStapel_VergleichUg1 = 0;
    unsigned char rbnStapel_VergleichUaUg2 = 0;
    unsigned char chkStapel_Stat_Soundtest = 0;
    QString edtStapel_Stat_SoundtestDelay;
    unsigned char chkStapelStatischUg1Suchen = 0;
    unsigned char chkStapelStatischSAusNeuemArbeitspunkt = 0;
    unsigned char chkStapel_StatischSoundtestBemerkung = 0;
    unsigned char chkStapelBemerkungenZurRoehre = 0;
    unsigned char chkStapelSoftstartstatusBeibehalten = 0;
    QString edtStapel_BeiAbbruchDiesenJob;
    unsigned char chkStapelKennlinieZeitverlauf = 0;
    unsigned char chkStapelKennlinieZeitverlaufSofortStarten = 0;
    unsigned char chkStapelKennlinieZeitverlaufSoftstart = 0;
    unsigned char chkStapelKennlinieZeitverlaufZurueckschreiben = 0;
    unsigned char rbnStapelKennlinieZeitverlaufSystemA = 0;
    unsigned char rbnStapelKennlinieZeitverlaufSystemB = 0;
    unsigned char rbnStapelKennlinieZeitverlaufSystemC = 0;
    qint32 grpStapelKennlinieZeitverlaufModus = 0;
    QString edtStapelKennlinieZeitverlaufIntervall;
    QString edtStapelKennlinieZeitverlaufAnzahlMessungen;
    unsigned char chkStapelSoundtestZeitverlauf = 0;
    QString btnStapelKennlinieZeitverlaufRUg;
    unsigned char chkStapelManuellMagAugeSofortBeenden = 0;
};

// The fast heating of the quick test: the test arms it, the main window's timer raises the
// heater voltage and brings it back.
namespace Schnellheizphase {
constexpr int kKeine = 0;
constexpr int kBereit = 1;    // raise at the next tick
constexpr int kErhoeht = 2;
constexpr int kBeendet = 3;   // ended by the timer
constexpr int kGestoppt = 9;  // stopped by the test
} // namespace Schnellheizphase
struct Schnellheizung {
    int phase = Schnellheizphase::kKeine;
    int countdown = 0;            // timer ticks left (60 when armed: 30 s)
    double uhGespeichert = 0.0;   // nominal heater voltage at the start of the run (V)
};

// The measured-data file's program-wide values; the load source itself is haupt().ladeModus
// (0 dialog, 1 start argument, 2 messdatenPfad, 3 the stock record's attachments, 4 the
// open dialog's file name as the caller set it).
struct MessdatenZustand {
    QString dateiname;                  // name without folder and extension for the next save
    QString pfad;                       // file of load source 2
    QString dialogDatei;                // the open dialog's file name (load source 4)
    QString bestandsId;                 // stock ID of the current stock record (load source 3)
    unsigned char mehrfachLaden = 0;    // multi-load: the loader keeps tube data and charts
    unsigned char autoSpeichern = 0;    // batch run and stock link save without a dialog
    unsigned char speichernAbgebrochen = 0; // the last save was cancelled or failed
    unsigned char anlageEinschliessen = 0;  // the stock link stores the file as an attachment
    QString gespeichert;                // the file the last save wrote (empty when it wrote none)
    QString geladen;                    // the file the last load applied (empty when it applied none)
};

struct PruefZustand {
    StatischeErgebnisse ergebnisse;
    MessdatenZustand messdaten;
    StatischerLauf lauf;
    Schnellheizung schnellheizung;

    // Flags of the main window that the tests set and clear.
    unsigned char pruefungLaeuft = 0;       // a test runs (buttons locked)
    unsigned char heizungGemeinsam = 0;     // the system shares its heater with the previous one
    unsigned char isolationstest = 0;       // the G2 supply drives a cathode-isolation or reverse test
    unsigned char stabiMessung = 0;         // a voltage stabiliser is measured
    unsigned char soundtestRelais = 0;      // the sound-test relay is switched in
    unsigned char messdatenVorhanden = 0;   // a test left measured data to store
    unsigned char weiteresSystem = 0;       // a selected system follows the current one
    unsigned char unterschiedlicherFaden = 0; // systems 1 and 2 have different heater pins
    unsigned char kurzschlussAG2 = 0;       // a short between anode and G2 was found
    double heizgrenzeFaktor = 1.0;          // one-shot factor of the heater-current limit
    unsigned char zeitverlaufFensterOffen = 0; // the time-course window is open: it switches off itself

    // Batch state the tests read.
    unsigned char stapelHeizungBehalten = 0; // the heater stayed on after the previous batch step
    unsigned char stapelFolgemessung = 0;    // a static or quick test step has warmed the tube
    unsigned char stapelStabi = 0;           // the batch opens the stabiliser window (not modal)
    unsigned char stabiErlaubt = 0;          // the stabiliser launcher let the tube through
    unsigned char vomStapelGeoeffnet = 0;    // the batch opens manual mode, the time course or the evaluation window
    unsigned char bestandAbbruch = 0;        // the last stock write was broken off (the batch run stops)
    StapelEinstellungen stapel;
};

PruefZustand &pruefung();
void pruefungZuruecksetzen();
