#pragma once
// The database program's packaging menu: paper rolls (the roll print) or a tube box (the
// box print).
#include <QDialog>

class QPushButton;

class TfrmVerpackung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerpackung(QWidget *parent = nullptr);

    void btnRollenDruckClick();
    void btnDruckSchachtelClick();

    QPushButton *btnRollenDruck;
    QPushButton *btnDruckSchachtel;
    QPushButton *btnBeenden;
};
