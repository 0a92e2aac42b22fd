#pragma once
// User and update options dialog: data collector, update check, protocol suffix. Every
// way of closing stores the values in "UpdateOptionen.dat".
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmUpdate : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmUpdate(QWidget *parent = nullptr);

    void globalNachFormExecute();
    void FormNachglobalExecute();
    // Runs every time the dialog is shown: values into the controls, the first-installation text.
    void FormActivate();

    // Shows the dialog modally with its first-installation panel carrying text and hides
    // the panel afterwards (the start-up's first-start dialog).
    void erstinstallationZeigen(const QString &text);

    QLineEdit *edtErfasser;
    QCheckBox *chkUpdateCheck;
    QLineEdit *edtProtokollzusatz;
    QPushButton *btnOK;
    QFrame *panErstinstallation;
    QLabel *labErstinstallation;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_textFest = false;
};
