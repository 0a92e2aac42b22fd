#pragma once
// The roll print of both programs: paper strips as tube packaging, typed into the strip
// grid or filled from the stock records of the current hit list. Settings in
// "Rollendruck.dat"; its printer button writes "printer_database.dat". The page layout is
// rollendruck.h.
#include <QDialog>

#include "tester/etiketten/rollendruck.h"

class GridWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmValdrixDBRollendruck : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixDBRollendruck(QWidget *parent = nullptr);
    ~TfrmValdrixDBRollendruck() override;

    static TfrmValdrixDBRollendruck *instanz();

    void FormActivate();
    void FormClose();
    void actAusgebenExecute();
    void btnLoeschenClick();
    void btnDruckereinstellungenClick();
    void btnDruckenManuellClick();
    void btnDruckenListeClick();

    // The strips now in the grid (rows 1 to N).
    QVector<RollenStreifen> streifen() const;
    int spalten() const;

    GridWidget *grdSpalten;
    QLineEdit *edtSpalten;
    QSpinBox *UpDown1;
    QCheckBox *chkBarcode;
    QRadioButton *rbnEinmal;
    QLineEdit *edtAnzahl;
    QRadioButton *rbnMehrere;
    QLabel *labDrucker;
    QLabel *labStatusBar;
    QLabel *Image1;
    QPlainTextEdit *memInfo;
    QPushButton *btnLoeschen;
    QPushButton *btnDruckereinstellungen;
    QPushButton *btnDruckenManuell;
    QPushButton *btnDruckenListe;
    QPushButton *btnBeenden;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void fensterBauen();
    bool m_offen = false;
};

QString RollendruckEinstellungenDatei();
// The roll print shown modally (the stock list's and the packaging menu's button).
void RollendruckZeigen();
