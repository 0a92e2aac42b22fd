#pragma once
// "Stapelverarbeitung": the window of the batch job settings. It shows the 90 values of
// pruefung().stapel (the order and the controls are StapelFelder(), stapeljob.h), loads
// them from "ValdrixAlleTest.dat" once per showing, writes them back when it closes, saves
// and loads job files, and keeps the boxes that depend on each other consistent.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmValdrix_AlleTest : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_AlleTest(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    // Controls to values (also the main window's "Messdaten als Anlage"), and back.
    void Maske_GlobalExecute();
    void Global_MaskeExecute();
    // The ID note and the caption of the main window's next-ID button from item 30.
    void InfoIDExecute();

    void btnOKClick();
    void btnJobSpeichernClick();
    void btnJobLadenClick();
    void btnGemesseneRoehrenClick();
    void btnStapelKennlinieZeitverlaufRUgClick();
    void edtEtikettenanzahlExit();
    void chkStapel_AutostartPresetCHKClick();
    void chkStapel_AutostartPresetCHK2Click();
    // Double clicks on the file fields and the batch tube name.
    void feldDoppelklick(QLineEdit *feld);
    // Box dependencies.
    void chkStapelStatischeMessungClick();
    void chkStapelSchnelltestClick();
    void chkStapel_Stat_DAnodeClick();
    void chkStapel_Stat_RiClick();
    void chkStapelBestandsdatenbankHinzufuegenClick();
    void chkStapelSpMessdatenAnlageClick();
    void chkStapelFotoClick();
    void chkStapelCopyFotoClick();
    void chkStapelG1aufnehmenClick();
    void chkStapelAG2aufnehmenClick();
    void rbnEasyMatchClick();

    QCheckBox *box(const char *name) const;
    QLineEdit *feld(const char *name) const;

    QLabel *labFileName = nullptr;
    QLabel *labInfoID = nullptr;
    QLabel *labStapel_AutostartPreset = nullptr;
    QLabel *labStapel_AutostartPreset2 = nullptr;
    QRadioButton *chkStapelMatchKennlinie = nullptr;
    QRadioButton *chkAusg = nullptr;
    QRadioButton *rbnMatchKennlinien = nullptr;
    QRadioButton *rbnUg2UaKennlinie = nullptr;
    QPushButton *btnStapelKennlinieZeitverlaufRUg = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnJobSpeichern = nullptr;
    QPushButton *btnJobLaden = nullptr;
    QPushButton *btnGemesseneRoehren = nullptr;

    bool laedt() const { return m_laedt; }
    QString letzterJob() const { return m_letzterJob; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

public:
    void done(int ergebnis) override;

private:
    void presetKlick(QCheckBox *box, QLabel *label);
    QString jobDialogOrdner() const;

    bool m_aktiviert = false; // loaded for this showing
    bool m_laedt = false;     // the controls are being filled
    QString m_letzterJob;
};
