#pragma once
// The manufacturer list "Hersteller": codes and names of the tube makers, kept in
// "Manufacturer.csv" (hersteller.h). Shown modally; a double click on a row answers that
// row and closes the list, otherwise the answer (tag) is 9999. New rows are appended with
// "neue Zeile anfügen" and filled in by typing into the cells; "speichern" sorts and saves.
#include <QDialog>

class GridWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmTubestockHersteller : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTubestockHersteller(QWidget *parent = nullptr);
    ~TfrmTubestockHersteller() override;

    void FormActivate();
    void grdHerstellerDblClick(int zeile);
    void rbnSortClick();
    void edtSucheChange();
    void btnNeueZeileClick();
    void btnSpeichernClick();

    // The answer: the chosen row, or 9999.
    int tag = 9999;

    GridWidget *grdHersteller;
    QRadioButton *rbnSortCol0;
    QRadioButton *rbnSortCol1;
    QLineEdit *edtSuche;
    QPushButton *btnNeueZeile;
    QPushButton *btnSpeichern;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
};
