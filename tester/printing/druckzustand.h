#pragma once
// Program-wide state of the protocol printing: the print form the designer holds, the
// current print form path, and what the print dialog hands to the printing (its barcode
// boxes).
#include "tester/printing/druckformular.h"

#include <QString>

struct DruckenZustand {
    // The print form being edited or printed (the designer shows it).
    Druckformular formular;
    // Full path of the print form file the load and save read or write.
    QString druckformularPfad;
    // The print dialog's boxes "chkBarcodeRNameGesucht" and "chkBarcodeID".
    bool barcodeRNameGesucht = true;
    bool barcodeID = true;
};

DruckenZustand &drucken();
void druckenZuruecksetzen();
