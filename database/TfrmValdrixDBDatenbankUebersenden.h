#pragma once
// The send window: shows how many tube records are marked as changed, packs the tube
// table "valdrix.dbf" into "ValdrixSend.zip" in the program folder and hands it to the
// mail program, addressed to the tube-data collection.
#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmValdrixDBDatenbankUebersenden : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixDBDatenbankUebersenden(QWidget *parent = nullptr);

    void FormActivate();
    void btnAusfuehrenClick();
    void btnInformationClick();

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *labAnzahlMarkierteDatensaetze;
    QPushButton *btnAusfuehren;
    QPushButton *btnInformation;
    QPlainTextEdit *memMeldung;
    QListWidget *lstAnlagen;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
