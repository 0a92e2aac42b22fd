#pragma once
// The extended display: a small tool window with the cathode current, the anode, G2 and
// heater powers and the anode current in percent of nominal, each as an instrument with
// its value below. The live-value timer of the main window writes the values.
#include <QDialog>

class QLabel;
class ZeigerInstrument;

class TfrmValdrixErweiterteAnzeige : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixErweiterteAnzeige(QWidget *parent = nullptr);

    void FormDblClick() {}

    ZeigerInstrument *vrmIk = nullptr;
    ZeigerInstrument *vrmPa = nullptr;
    ZeigerInstrument *vrmPg2 = nullptr;
    ZeigerInstrument *vrmPh = nullptr;
    ZeigerInstrument *vrIaProzent = nullptr;
    QLabel *labIk = nullptr;
    QLabel *labPa = nullptr;
    QLabel *labPg2 = nullptr;
    QLabel *labPh = nullptr;
    QLabel *labIaProzent = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { FormDblClick(); }
};

// The window while it exists.
TfrmValdrixErweiterteAnzeige *frmErweiterteAnzeige();
