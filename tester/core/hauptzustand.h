#pragma once
// Program-wide state of the tester program's main unit: the text variables with their
// start values, the flags of start and end, the button lock and the answers of the
// batch remark panel. One instance per run; tests reset it.
#include <QString>
#include <QStringList>

struct HauptZustand {
    // Text variables with a start value of their own (all others start empty).
    QString bilderOrdnerName = QStringLiteral("tubepictures");
    QString heizartAktuell = QStringLiteral("-");
    QString zeitverlaufIntervall = QStringLiteral("1");
    QString zeitverlaufAnzahl = QStringLiteral("500");
    QString kennlinienSchrift = QStringLiteral("ARIAL");
    QString markerText = QStringLiteral("0");
    QString sperrText1 = QStringLiteral("Der aufgerufene Datensatz ist gesperrt durch Bediener '");
    QString sperrText2 = QStringLiteral("' - Änderung derzeit nicht möglich");
    QString doppeltText = QStringLiteral("Der Datensatz wurde doppelt geöffnet - abbrechen");

    // Start and end.
    int einmalFlag = 0;                 // set at the first activation of the main window
    bool startLaeuft = false;           // the start-up has begun and not yet run through
    int startSchritt = 0;               // the last start-up step done
    unsigned char zweitstart = 0;       // set by the single-instance guard
    unsigned char keinSpeichern = 0;    // closing the main window saves nothing
    bool splashUnterdrueckt = false;    // "/NOSPLASH" was given
    QString programmordner;             // folder of the running program

    // Folders the start-up sets beside the configured ones: the socket drawings (not
    // configurable), the dBASE tables of the record editor and lists (the program folder
    // unless set before), the common data folder as the start-up found it (read by the
    // print designer), and whether the picture folders exist (the picture loaders look
    // only where they do).
    QString sockelPinOrdner;
    QString datenbankOrdner;
    QString globaleDatenKopie;
    bool bilderOrdnerDa = false;        // program folder + tube-picture folder name
    bool fassungenOrdnerDa = false;     // program folder + "Fassungen"
    bool sockelOrdnerDa = false;        // program folder + "Sockel"

    // Start-up and shut-down.
    qint32 messungId = 0;               // measurement ID ("ID.dat")
    QString startArgument;              // file given on the command line or handed over
    QStringList kommandozeile;          // the program's arguments
    int ladeModus = 0;                  // 1: the loaders take the file from startArgument
    unsigned char importFlag = 0;       // curve hand-over: 1 = show before importing

    // Button lock.
    unsigned char tastenGesperrt = 0;

    // Command buttons.
    int stapelBemerkungAntwort = 0;     // 0 waiting, 1 continue, -1 abort
    unsigned char autostartBearbeiten = 0;
    // External programs 1 and 2 (name and command line; an empty name = not configured).
    QString exe1Name, exe1Befehl, exe2Name, exe2Befehl;
    unsigned char exe1Warten = 0, exe2Warten = 0; // "warten bis fertig" (stored only)
    // The test panels "gesendete Mididaten:": "PicBit.dat" was in the local settings folder
    // at start-up.
    unsigned char testPanels = 0;
};

HauptZustand &haupt();
void hauptZuruecksetzen();
