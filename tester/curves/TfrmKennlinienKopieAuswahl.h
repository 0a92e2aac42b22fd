#pragma once
// The copy-selection dialog of the hand-over: the six curves of one system (anode current
// and G2 current of curves 1-3) and where each goes among evaluation series 1-20, with the
// options of the legend texts. Its caller fills it, shows it modally and reads it back;
// tag 1 marks a cancel.
#include "tester/curves/kurvenzuordnungsdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TfrmKennlinienKopieAuswahl : public KurvenZuordnungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmKennlinienKopieAuswahl(QWidget *parent = nullptr);

    void FormActivate();
    void btnOKClick();
    void btnAbbrechenClick();
    void chkGrafikVorherLoeschenClick();
    bool abgebrochen() const { return property("tag").toInt() == 1; }

    QLineEdit *edtRName = nullptr;
    QLabel *labSystem = nullptr;
    QLabel *labID = nullptr;
    QCheckBox *chkRName = nullptr;
    QCheckBox *chkID = nullptr;
    QCheckBox *chkSystem = nullptr;
    QCheckBox *chkInSystem = nullptr;
    QCheckBox *chkSpannungswerte = nullptr;
    QCheckBox *chkGrafikVorherLoeschen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    // The close box and Esc cancel like "abbrechen".
    void done(int r) override;
};
