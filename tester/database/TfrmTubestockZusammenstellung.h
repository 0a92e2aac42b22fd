#pragma once
// The stock summary " - Zusammenstellung": the tubes of the stock list's hit list (table in
// engine instance 1, sorted by designation) counted per designation, with the total and
// the number of types, computed once per opening; "drucken" prints it as
// "Röhrenbestandsliste" (tester/database/indexdruck.h). Shown modally by the stock list.
#include "tester/database/tabellenliste.h"

#include <QDialog>

class GridWidget;
class QLabel;
class QPushButton;

class TfrmTubestockZusammenstellung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTubestockZusammenstellung(QWidget *parent = nullptr);
    ~TfrmTubestockZusammenstellung() override;

    void FormActivate();
    void btnDruckenClick();

    GridWidget *grdZusammenstellung;
    QLabel *labCount;
    QLabel *labAnzahlRoehrenTypen;
    QPushButton *btnDrucken;

signals:
    void aktiviert();

public:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fensterBauen();
    bool m_berechnet = false;
    Zusammenstellung m_summe;
};
