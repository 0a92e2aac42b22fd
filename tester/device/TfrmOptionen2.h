#pragma once
// Options 2: the main window's two external programs, the special tubes that open their
// test window on loading, the placing of the remarks document and the main window's
// height. Every way of closing takes the controls over and writes "Optionen2.dat" and
// "ManualMainWindowHeight.txt".
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmOptionen2 : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmOptionen2(QWidget *parent = nullptr);

    void GlobalFormularExecute();
    void FormularGlobalExecute();
    void FormActivate();
    void FormClose();
    void btnOKClick();
    void BitBtn1Click();
    void BitBtn2Click();
    // A height above the screen's is refused with "max. " and the screen height.
    void cboFenstergroesseChange();

    QLineEdit *edtExe1ButtonCaption = nullptr;
    QLineEdit *edtExe1Kommandozeile = nullptr;
    QLineEdit *edtExe2ButtonCaption = nullptr;
    QLineEdit *edtExe2Kommandozeile = nullptr;
    QCheckBox *chkExe1Warten = nullptr;
    QCheckBox *chkExe2Warten = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QCheckBox *chkSpezialStabi = nullptr;
    QCheckBox *chkSpezialNixie = nullptr;
    QCheckBox *chkSpezialMagAuge = nullptr;
    QCheckBox *chkSpezialZaehlroehre = nullptr;
    QCheckBox *chkSpezialThyratron = nullptr;
    QCheckBox *chkRemarksLaden = nullptr;
    QLineEdit *edtRemarksZeit = nullptr;
    QLineEdit *edtRemarksX = nullptr;
    QLineEdit *edtRemarksY = nullptr;
    QLineEdit *edtRemarksXWide = nullptr;
    QLineEdit *edtRemarksYWide = nullptr;
    QCheckBox *chkRemarks_ValdrixInVordergrund = nullptr;
    QComboBox *cboFenstergroesse = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    QString programmWaehlen();
};
