#pragma once
// The I2C slave test: asks the tester to address each part of its I2C bus once (the
// temperature sensor, the D/A converters of the supply cards and the port expanders of the
// ten pin-relay cards) and shows whether it answered. Only firmware that knows the query
// allows the test.
#include <QDialog>

class GridWidget;
class QLabel;
class QPushButton;

// One bus part: its 8-bit address (the 7-bit address shifted left by one), the component
// and its function.
struct I2CSlave {
    int adresse;
    const char *baustein;
    const char *funktion;
};
const QList<I2CSlave> &I2CSlaves();
// The firmware byte allows the query: 96 to 99 (hardware V9x) or 102 and more (V10x).
bool I2CTestMoeglich(int firmwareByte);

class TfrmI2CSlaves : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmI2CSlaves(QWidget *parent = nullptr);

    void FormActivate();
    // The query run over the 16 rows.
    void btnTestClick();

    GridWidget *grdI2CSlaves = nullptr;
    QPushButton *btnTest = nullptr;
    QLabel *labFirmware = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool m_offen = false;
    bool m_laeuft = false;
};
