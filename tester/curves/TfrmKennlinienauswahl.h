#pragma once
// The curve picker: moves one curve at a time into a series of the evaluation chart
// through its value table. Shown modally by "Kennlinie hinzufügen", driven without being
// shown by the hand-over and the other drivers (fields set, handlers run directly).
#include <QDialog>

class GridWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TfrmKennlinienAuswerten;

class TfrmKennlinienauswahl : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmKennlinienauswahl(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    // False (a message box shown, nothing changed) when a list text is no whole number or
    // out of its range.
    bool cboWohinChange();
    bool btnKennlinieHinzufuegenClick();
    void btnKennlinieLoeschenClick();
    void btnWerteInTabelleLoeschenClick();
    void btnWertetabelleClipboardClick();
    void btnZwischenablageWertetabelleClick();
    void btnWertetabelleSpeichernClick();
    void btnWertetabelleLadenClick();
    bool FormKeyDown(int taste);
    void UpDownLinienbreiteClick();
    void btnOKClick();

    int zielNummer() const { return m_ziel; }

    QComboBox *cboEinAus = nullptr;
    QComboBox *cboSystem = nullptr;
    QComboBox *cboKennlinie = nullptr;
    QComboBox *cboAnodenG2Strom = nullptr;
    QComboBox *cboWohin = nullptr;
    QLineEdit *edtBezeichnungKennlinie = nullptr;
    QSpinBox *UpDownLinienbreite = nullptr;
    QLabel *labLinienbreitePixel = nullptr;
    GridWidget *grdWertetabelle = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    TfrmKennlinienAuswerten *auswertung() const;
    QString rklVorschlag() const;
    unsigned char m_ersteAktivierung = 0;
    int m_ziel = 1;
};
