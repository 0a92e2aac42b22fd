#pragma once
// The stock label print of both programs: printer, label files (raw template ".prn" or
// graphic label ".lab"), count or "count = quantity" for the stock record the stock
// editor shows; settings in "DBEtikettDruckeinstellungen.dat". The stock editor shows it
// for the settings and prints through it without showing it.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Tfrmtubestock_Maske;

class TfrmValdrixDBEttikettDrucken : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixDBEttikettDrucken(QWidget *parent = nullptr);
    ~TfrmValdrixDBEttikettDrucken() override;

    static TfrmValdrixDBEttikettDrucken *instanz();

    // Reads the settings file and applies the mode and the automatic count.
    void FormActivate();
    // Writes the settings file.
    void FormClose();
    // Prints the labels of the stock record in the record variables; the printer,
    // orientation and margins found are set back afterwards.
    void btnPrintLabelClick();
    // The label variables from the stock record (and the editor's per-system fields).
    void BarcodevariablenAusTubestockFuellenExecute();
    void btnDruckerauswahlClick();
    void btnLadenEttikettClick();
    void btnLadenEtikettStabiClick();
    void btnLabeleditorClick();
    void btnLabeleditorStabiClick();
    void rbnZPLClick();
    void chkAutoanzahlClick();
    void edtEttikettenanzahlExit();

    // The stock editor whose fields the next print reads (nullptr: the record variables only).
    void setzeEditor(Tfrmtubestock_Maske *maske) { m_maske = maske; }

    QLabel *labBarcodeDrucker;
    QPushButton *btnDruckerauswahl;
    QRadioButton *rbnZPL;
    QRadioButton *rbnWin;
    QLabel *labZPLFile;
    QLabel *labZPLFileStabi;
    QPushButton *btnLadenEttikett;
    QPushButton *btnLadenEtikettStabi;
    QPushButton *btnLabeleditor;
    QPushButton *btnLabeleditorStabi;
    QCheckBox *chkAutoanzahl;
    QLineEdit *edtEttikettenanzahl;
    QPlainTextEdit *memRawText;
    QPushButton *btnAbbrechen;
    QPushButton *btnPrintLabel;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fensterBauen();
    QString etikettWaehlen();
    Tfrmtubestock_Maske *m_maske = nullptr;
};

// The settings file of the window in the local settings folder.
QString DBEtikettEinstellungenDatei();
