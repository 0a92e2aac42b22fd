#pragma once
// The program and hardware options: card and main-board versions, the treatment of
// directly AC-heated tubes, the early switch-over thresholds, curve smoothing, the
// measured-data file name and display choices. Every way of closing takes the controls
// over and writes "Valdrix.opt"; there is no cancel.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmOptionen : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmOptionen(QWidget *parent = nullptr);

    // Values into the controls.
    void global_OptionenExecute();
    // Controls into the values. Every number edit is checked first: a bad one is named in
    // a message box and nothing is taken over (false).
    bool Optionen_globalExecute();
    void FormActivate();
    void btnOKClick();
    // Key released in a card-version edit: the proposal for its threshold.
    void edtHKarteKeyUp();
    void edtAKarteKeyUp();
    void edtG1KarteKeyUp();
    // A threshold edit lost the focus: 0 or a value inside the range, else a message and 0.
    void edtGrosserHeizspannungsbereichGenerelleAbVExit();
    void edtGrosserAnodenspannungsbereichGenerellAbVExit();
    void edtGrosserG1SpannungsbereichGenerellAbVExit();
    // From main board 10 on the external-heating choices 2 and 3 are not available.
    void edtHauptplatineChange();
    void edtProgrammBildbearbeitungDblClick();

    QRadioButton *rbnGleichstrom = nullptr;
    QRadioButton *btnGleichstromMitUmrechung = nullptr;
    QRadioButton *rbnWechselstromheizungExtern = nullptr;
    QRadioButton *rbnExterneHeizung = nullptr;
    QLineEdit *edtKennlinieGlaettenUnter = nullptr;
    QLineEdit *edtGrosserHeizspannungsbereichGenerelleAbV = nullptr;
    QLineEdit *edtGrosserAnodenspannungsbereichGenerellAbV = nullptr;
    QLineEdit *edtGrosserG1SpannungsbereichGenerellAbV = nullptr;
    QLineEdit *edtProgrammBildbearbeitung = nullptr;
    QCheckBox *chkKurzprotokollEditorLaden = nullptr;
    QLineEdit *edtHKarte = nullptr;
    QLineEdit *edtAKarte = nullptr;
    QLineEdit *edtG1Karte = nullptr;
    QLineEdit *edtG2Karte = nullptr;
    QLineEdit *edtG3Karte = nullptr;
    QLineEdit *edtHauptplatine = nullptr;
    QCheckBox *chkBilderanzeigen = nullptr;
    QCheckBox *chkVorgabeSpeichernID = nullptr;
    QCheckBox *chkVorgabeSpeichernProzent = nullptr;
    QLineEdit *edtVorgabeSpeichernText = nullptr;
    QCheckBox *chkVorgabeSpeichernDatum = nullptr;
    QCheckBox *chkVorgabeSpeichernZeit = nullptr;
    QCheckBox *chkErweiterteAnzeigen = nullptr;
    QCheckBox *chkSchnelltestMitSteilheit = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QRadioButton *modusKnopf(int modus) const;
    void schwellePruefen(QLineEdit *edit, int umschaltung);
    QList<QWidget *> m_anodenZeile, m_g1Zeile;
    bool m_schliesst = false;
};
