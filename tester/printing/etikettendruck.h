#pragma once
// The tester program's side of the label printing: the print dialog's fill of the label
// variables from the loaded tube, its results and the stock record of the measurement,
// and the label print of the print dialog and the batch run (raw template or graphic
// label, the stabiliser file for a stabiliser). The print dialog hosts these as its
// actions; the substitution and the printing engines are in tester/etiketten.
#include <QString>

class QTextDocument;
class StringGrid;

// What the print dialog's fill reads.
struct DruckdialogEtikettQuelle {
    QString systemart[3];              // row 1, columns 1..3 of the tube-data grid
    const StringGrid *roehrenart = nullptr; // "Roehrenart.csv" (short code, kind text)
    QString roehrenname;               // the loaded tube's name (Roehrenname)
    QString gesucht;                   // the searched tube name field
    QString id;                        // the measurement ID field
    double heizspannung = 0.0;         // V
    double heizstrom = 0.0;            // mA
    double aufheizzeit = 0.0;          // s
    QString aufheizText[3];            // per system, whole seconds
    const StringGrid *emission = nullptr; // the static results grid
    QString druckbemerkungen;          // the print remarks field
    QString programmordner;
    QTextDocument *bemerkungsfeld = nullptr; // the stock editor's remarks (loaded from "remarks.rtf")
};

// Sets the print dialog's variables from the source (engine instance 1 is used and left
// closed). Only a measurement ID of 0 or more reads a stock record and its remarks.
void BarcodevariablenFuellen(const DruckdialogEtikettQuelle &quelle);
// The source from the main window and the program state.
DruckdialogEtikettQuelle DruckdialogEtikettQuelleHolen();
// TfrmValdrix_Drucken::BarcodevariabelnfuellenExecute: both of the above.
void BarcodevariabelnfuellenExecute();

// The stabiliser test column of the test table holds "ja" for the current tube kind.
bool TesterRoehreIstStabi();

// One label print of the print dialog: the printer, orientation and margins found are set
// back afterwards; margins 0; EtikettDatei := standardDatei; the stabiliser file for a
// stabiliser; raw when standardDatei ends in ".prn"/".PRN", else graphic.
struct EtikettAuftrag {
    QString drucker;       // the label printer's name
    QString standardDatei;
    QString stabiDatei;
    int anzahl = 1;
    bool stabi = false;
};
void DruckdialogEtikettenDrucken(const EtikettAuftrag &auftrag);

// The label settings the print dialog keeps in "Druckumfang.dat" (printer, standard file,
// count, stabiliser file); false when the file does not open.
bool DruckumfangEtikettLesen(EtikettAuftrag &auftrag, QString *anzahlText = nullptr);
// The batch run's label step: the print dialog's label settings with the batch count.
bool EtikettenDruckenAusStapel(const QString &anzahl);
