/*
 * Sets the title, zero margins and portrait orientation on the shared printer behind XPrint1()
 * while the form is constructed; the other two methods pass straight through to that same printer.
 */
#include "common/TfrmDruckerkomponenten.h"

#include "common/druckerauswahl.h"
#include "platform/drucker.h"

TfrmDruckerkomponenten::TfrmDruckerkomponenten(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDruckerkomponenten"));
    setWindowTitle(QStringLiteral("Druckerkomponenten -  nicht sichtbares Formular"));
    Drucker &d = XPrint1();
    d.title = QStringLiteral("Valdrix");
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 0;
    d.orientation = Drucker::Ausrichtung::Hochformat;
}

Drucker &TfrmDruckerkomponenten::drucker()
{
    return XPrint1();
}

bool TfrmDruckerkomponenten::PrinterSetupDialog1Execute()
{
    return XPrint1().einrichten();
}
