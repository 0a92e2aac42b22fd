#pragma once
// "Bemerkungen zu Soundtest": the operator's verdict on the sound test of a batch run. The
// warm-up window shows it; the run reads it, resets it and closes it (it has no OK button).
#include "tester/pruefverfahren/soundtest.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TfrmSoundtestBemerkungen : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmSoundtestBemerkungen(QWidget *parent = nullptr);

    void chkSoundtestGeraeuscheClick();
    void chkSoundtestRauschenClick();
    void chkSoundtestMikrofonieClick();
    void rbnSoundtestOKClick();

    SoundtestUrteil urteil() const;
    SoundtestBeschriftungen beschriftungen() const;
    // The remarks line and the verdict's caption; then the window is reset and closed.
    void bemerkungNehmen(QString &zeile, QString &urteilText);
    void zuruecksetzen();

    QRadioButton *rbnSoundtestOK = nullptr;
    QRadioButton *rbnSoundtestNotOK = nullptr;
    QCheckBox *chkSoundtestGeraeusche = nullptr;
    QCheckBox *chkSoundtestRauschen = nullptr;
    QCheckBox *chkSoundtestMikrofonie = nullptr;
    QLineEdit *edtSoundtestSonstiges = nullptr;

private:
    void mangelAngehakt(QCheckBox *box);
};
