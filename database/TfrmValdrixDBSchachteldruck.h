#pragma once
// The tube box print of the database program: a box template picture printed in the size
// of the carton ticked in the carton sizes table. The logic is kartongroessen.h.
#include <QDialog>
#include <QStringList>

class GridWidget;
class QLabel;
class QPushButton;

class TfrmValdrixDBSchachteldruck : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixDBSchachteldruck(QWidget *parent = nullptr);
    ~TfrmValdrixDBSchachteldruck() override;

    static TfrmValdrixDBSchachteldruck *instanz();

    void FormActivate();
    void actAusgebenExecute();
    void btnBildClick();
    void grdGroesseKartonClick(int zeile, int spalte);
    void btnTabelleSpeichernClick();
    void btnDruckereinstellungenClick();
    void btnDruckenClick();

    GridWidget *grdGroesseKarton;
    QLabel *Image1;
    QLabel *labStatus;
    QPushButton *btnBild;
    QPushButton *btnTabelleSpeichern;
    QPushButton *btnDruckereinstellungen;
    QPushButton *btnDrucken;
    QPushButton *btnBeenden;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QStringList m_gelesen; // the table's rows as this window read them (the base of a merge)
};
