#pragma once
// The range settings dialog: measuring full scales, 8-bit supply maxima, the anode-voltage
// raise and the 12-bit card blocks. "&OK" takes the edits over and writes the file;
// "&abbrechen", Esc and the close box put back the values the dialog was opened with.
#include <QByteArray>
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmValdrixBereiche : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixBereiche(QWidget *parent = nullptr);

    // Range settings into the edits, each as a plain decimal text.
    void GlobalBereicheExecute();
    // Edits into the range settings. The measuring, 8-bit and raise edits must hold
    // numbers: a bad one is named in a message box and nothing is taken over (false).
    // The 12-bit edits read other text as 0.
    bool BereicheGlobalExecute();
    // The lo edits from their hi edits and the resolution labels.
    void AufloesungBerechnenExecute();
    // The 12-bit edits into the range settings, their D/A values computed, and back.
    void BerechnenSpannungsbereiche12BitExecute();
    // The 8-bit or the 12-bit group by the G1 card version.
    void Spannungsbereiche8od12BitExecute();

    void FormActivate();
    void btnOKClick();
    void btnAbbrechenClick();

    // The edit of a range value (by the names of BereichsFelder and KartenFelder).
    QLineEdit *edit(const QString &name) const;

    QLabel *labMessbereicheBit = nullptr;
    QLabel *labFirmware = nullptr;
    QLabel *labFirmwareVersion = nullptr;
    QGroupBox *grp8Bit = nullptr;
    QGroupBox *grp12Bit = nullptr;
    QGroupBox *grpAnmerkungen = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_aktiviert = false;   // activation ran for this showing
    QByteArray m_beimOeffnen;   // the range settings when the dialog opened
};
