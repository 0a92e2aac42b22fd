#pragma once
// "Legende": the 25 legend entries of the evaluation chart in series order, each with a
// swatch of its series' colour; up and down exchange two series' points and titles while
// each series keeps its colour and line format. Filled, shown and read back by the legend
// click of the evaluation window.
#include <QDialog>

class GridWidget;
class QPushButton;

class TfrmKennlinienauswertenChangeLegend : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmKennlinienauswertenChangeLegend(QWidget *parent = nullptr);

    void FormActivate();
    void btnAufClick();
    void btnAbClick();
    // Exchanges rows a and b (0-based; series a + 1 and b + 1).
    void LegendenEintraegeTauschen(int a, int b);

    GridWidget *grdLegend = nullptr;
    QPushButton *btnAuf = nullptr;
    QPushButton *btnAb = nullptr;

    void setVisible(bool sichtbar) override;

protected:
    void showEvent(QShowEvent *e) override;
};
