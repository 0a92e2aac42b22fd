#pragma once
// The printer choice: one saved printer selection per use ("printer_protocol.dat",
// "printer_label.dat", "printer_database.dat"), restored into the program-wide printer
// component XPrint1 and saved from it. A choice file is a tagged value file of four
// values: the printer's name ('S'), its index ('i'), the number of printers ('i') and 1
// for landscape else 0 ('i').
#include <QString>

class Drucker;

// The program-wide printer component (of the invisible window TfrmDruckerkomponenten):
// 0.1 mm units, margins 0, font "Courier New", document title "Valdrix". The print
// layout draws on it unless another component is set (druckerKomponenteSetzen).
Drucker &XPrint1();

struct DruckerauswahlZustand {
    // Outcome of the last DruckerauswahlLaden, for the caller's message log.
    QString druckerstatustext;
    // -1 once a load found no printer installed; stays so for the run.
    int keinDrucker = 0;
};

DruckerauswahlZustand &druckerauswahl();
void druckerauswahlZuruecksetzen();

// Status values of DruckerauswahlLaden.
namespace Druckerauswahl {
constexpr int kGeladen = 0;
constexpr int kKeinDrucker = 2;
constexpr int kDateiFehlt = 4;
constexpr int kNichtLesbar = 5;
constexpr int kDruckerFehlt = 7;
constexpr int kSetzenFehler = 8;
} // namespace Druckerauswahl

// Restores the choice of the file into XPrint1: the exact name, the last entry of that
// name winning; then portrait, or landscape when saved so. A missing file is looked at
// first and gives kDateiFehlt also when no printer is installed (keinDrucker is set all
// the same). Makes XPrint1 the printer component of the print layout. A saved printer that
// is no longer installed deletes the file. Returns a status above; shows nothing.
int DruckerauswahlLaden(const QString &pfad);
// Writes the current choice of XPrint1: 1 written, -1 the file cannot be written.
int DruckerauswahlSpeichern(const QString &pfad);
