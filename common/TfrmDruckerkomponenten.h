#pragma once
// The invisible window that owns the program-wide printer component XPrint1 and the
// printer set-up dialog. It is created at start like every window and never shown.
#include <QDialog>

class Drucker;

class TfrmDruckerkomponenten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDruckerkomponenten(QWidget *parent = nullptr);

    // XPrint1, the printer every print draws on.
    Drucker &drucker();
    // The printer set-up dialog (printer and orientation) on XPrint1; false when cancelled.
    bool PrinterSetupDialog1Execute();
};
