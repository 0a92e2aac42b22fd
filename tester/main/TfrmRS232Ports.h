#pragma once
// The port dialog: every serial port with its device name, and the markers that keep the
// search away from a port ("disable") or choose one by hand ("manuell"). The markers are
// written when the dialog closes and take effect at the next start. The start-up uses
// its two actions (grid fill and search) without showing it.
#include <QDialog>

class GridWidget;
class QLabel;
class QPushButton;

class TfrmRS232Ports : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmRS232Ports(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    void FormClose();
    void grdRS232Click(int spalte, int zeile);
    void btnAbbrechenClick();

    // Fills the grid and the port count.
    void ComPortsSuchenExecute();
    // Searches the tester over the grid's ports; the result is the port number.
    void RichtigenComPortSuchenExecute();

    GridWidget *grdRS232 = nullptr;
    QLabel *labRS232Port = nullptr;
    QLabel *labZugriff = nullptr;
    QPushButton *btnAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    // The check boxes of columns 4 and 5 follow their "Y"/"N".
    void kaestchenZeigen();
};
