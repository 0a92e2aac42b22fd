/*
 * Shows a small menu of three buttons, two of which open the print windows while the third closes
 * the menu with accept().
 */
#include "database/TfrmVerpackung.h"

#include "common/fensterhilfen.h"
#include "database/TfrmValdrixDBSchachteldruck.h"
#include "tester/etiketten/TfrmValdrixDBRollendruck.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmVerpackung::TfrmVerpackung(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmVerpackung"));
    setWindowTitle(QString::fromUtf8("Valdrix - Röhrenverpackung"));
    auto *l = new QVBoxLayout(this);
    btnRollenDruck = BenannterKnopf(this, "btnRollenDruck", "Druck Papierrolle");
    btnDruckSchachtel = BenannterKnopf(this, "btnDruckSchachtel", "Druck Schachtel");
    btnBeenden = BenannterKnopf(this, "btnBeenden", "be&enden");
    // The order in this list is the order of the buttons from top to bottom.
    for (QPushButton *b : {btnRollenDruck, btnDruckSchachtel, btnBeenden})
        l->addWidget(b);
    resize(260, 160);
    connect(btnRollenDruck, &QPushButton::clicked, this, &TfrmVerpackung::btnRollenDruckClick);
    connect(btnDruckSchachtel, &QPushButton::clicked, this, &TfrmVerpackung::btnDruckSchachtelClick);
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmVerpackung::btnRollenDruckClick()
{
    RollendruckZeigen();
}

void TfrmVerpackung::btnDruckSchachtelClick()
{
    // instanz() can return null, and the click then does nothing. Otherwise exec() keeps the box
    // print modal, and the menu is usable again once it closes.
    if (TfrmValdrixDBSchachteldruck *f = TfrmValdrixDBSchachteldruck::instanz())
        f->exec();
}
