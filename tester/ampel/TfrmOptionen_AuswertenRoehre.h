#pragma once
// The thresholds window "Optionen - auswerten Röhre": the traffic-light thresholds of
// the static results (emission and transconductance in percent, grid current in µA)
// and whether each row is judged. OK checks every edit, takes them over and writes
// "options_evaluate_tube.dat"; an edit that holds no number is refused by name. A failed
// write is shown in a box and announced by Meldung, which the tester program puts into its
// message log (the database program has none).
#include <QDialog>

struct AmpelSchwellen;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmOptionen_AuswertenRoehre : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmOptionen_AuswertenRoehre(QWidget *parent = nullptr);

    // Thresholds to the controls, and back (false, with a message naming the field and
    // nothing taken over, when an edit holds no number).
    void global_form();
    bool form_global();
    void FormActivate();
    void btnStandardwerteClick();
    void btnOKClick();
    void btnAbbrechenClick();

    QCheckBox *chkIaProzentAnzeigen = nullptr;
    QCheckBox *chkSProzentAnzeigen = nullptr;
    QCheckBox *chkVakuumProzentanzeigen = nullptr;
    QLineEdit *edtIaProzentBrauchbar = nullptr;
    QLineEdit *edtIaProzentGut = nullptr;
    QLineEdit *edtSProzentBrauchbar = nullptr;
    QLineEdit *edtSProzentGut = nullptr;
    QLineEdit *edtVakuumFraglich = nullptr;
    QLineEdit *edtVakuumSchlecht = nullptr;
    QPushButton *btnStandardwerte = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnOK = nullptr;

signals:
    // A line for the program's message log.
    void Meldung(const QString &zeile);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void felderFuellen(const AmpelSchwellen &s);
};
