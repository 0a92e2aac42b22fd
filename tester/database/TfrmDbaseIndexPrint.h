#pragma once
// The invisible print-grid window of the list prints (caption "frmDbaseIndexPrint"): its
// grid grdDbaseIndexPrint (Tahoma 8 pt, rows 21 pixels, one header row) is what
// IndexListeDrucken and the stock summary fill page by page (tester/database/indexdruck.h).
// It enters its grid in roehrenDb() when created; it is never shown.
#include "tester/database/indexdruck.h"

#include <QDialog>

// The print grid as a control of the window (it draws nothing: it is never seen).
class DruckGridWidget : public QWidget, public IndexDruckGrid {
    Q_OBJECT
public:
    explicit DruckGridWidget(QWidget *parent = nullptr) : QWidget(parent) { setFixedWidth(977); }
};

class TfrmDbaseIndexPrint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDbaseIndexPrint(QWidget *parent = nullptr);
    ~TfrmDbaseIndexPrint() override;

    DruckGridWidget *grdDbaseIndexPrint;
};
