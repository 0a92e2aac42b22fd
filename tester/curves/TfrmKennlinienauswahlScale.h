#pragma once
// "Bereichsenden der Grafik manuell wählen": the left axis maximum and the bottom axis range
// of the evaluation chart typed in by hand. Shown modally by "sc" and after "Grafik laden".
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmKennlinienauswahlScale : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmKennlinienauswahlScale(QWidget *parent = nullptr);

    void FormActivate();
    void btnOKClick();
    void btnAbbrechenClick();
    void FormClose();

    QLineEdit *edtYmax = nullptr;
    QLineEdit *edtXmin = nullptr;
    QLineEdit *edtXmax = nullptr;
    QLabel *picGrafik = nullptr;
    QLabel *labError = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};
