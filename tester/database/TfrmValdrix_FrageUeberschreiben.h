#pragma once
// The question the stock function asks when a measurement is to be stored under a stock ID
// that holds a record already: overwrite it (0), store under the next free ID (1), do not
// store (2) or stop the batch run as well (3). The answer is roehrenDb().ueberschreibenAntwort;
// closing the window without a button answers "nicht speichern" (2).
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmValdrix_FrageUeberschreiben : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_FrageUeberschreiben(QWidget *parent = nullptr);

    void FormActivate();
    void antworten(int antwort);

    QLabel *labID;
    QLabel *labDesignation;
    QPushButton *btnUeberschreiben;
    QPushButton *btnNaechsteFreieID;
    QPushButton *btnNichtSpeichern;
    QPushButton *btnStapelverarbeitungAbbrechen;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
};
