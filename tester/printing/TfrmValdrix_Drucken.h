#pragma once
// The print dialog of the tester program: protocols printed as a print job of up to ten
// print forms into one document on the protocol printer, labels from a raw template or a
// graphic label on the label printer, the printer choices of both, print job files
// (".pjb") and the dialog's settings "Druckumfang.dat". The files are druckjob.h.
#include "tester/printing/druckjob.h"

#include <QDialog>

#include <functional>

class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfrmValdrix_Drucken : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrix_Drucken(QWidget *parent = nullptr);
    ~TfrmValdrix_Drucken() override;

    // 1 when read, 0 when the file cannot be opened (nothing changes then).
    int DruckjobLaden(const QString &pfad);
    // 1 when written whole, 0 when the file cannot be created or written.
    int DruckjobSpeichern(const QString &pfad);
    Druckjob druckjob() const;
    void druckjobSetzen(const Druckjob &job);

    // Protocol print and label print; both close the dialog at the end. An error is
    // passed on after the document was dropped, the buttons enabled, the status label
    // hidden and the system kinds restored; the buttons catch it and log message 1007.
    void btnDruckenClick();
    void btnPrintLabelClick();
    void rbnZPLClick();
    void btnDruckereinstellungenClick();
    void btnDruckerauswahlClick();
    void btnDruckformularHinzufuegenClick();
    void btnZeileLoeschenClick();
    void btnDruckjobLadenClick();
    void btnDruckjobSpeichernClick();
    void btnLadenEttikettClick(bool stabi);
    void btnLabeleditorClick(bool stabi);
    void btnDruckformdesignerClick();
    void edtEttikettenanzahlExit();

    // Captions and settings the main window sets at its start: "default.pjb" of the common
    // data folder loaded, its name as the job caption, the picture buttons' captions.
    void startEinrichten();
    // The buttons a protocol print locks (the batch's label step locks a part of them).
    QList<QPushButton *> druckKnoepfe() const;
    QList<QPushButton *> etikettKnoepfe() const;

    // Called before each form of a print job is printed (with its row) and before the label
    // print reads its label file (with 0); tests raise an error here.
    static void setzeFormularHaken(std::function<void(int)> haken);
    // The activation of this opening has run.
    bool istAktiviert() const { return m_aktiv; }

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
    QLineEdit *edtEttikettenanzahl;
    QPushButton *btnPrintLabel;
    QPlainTextEdit *memRawText;
    QLabel *labDrucker;
    QPushButton *btnDruckereinstellungen;
    QPushButton *btnDrucken;
    QGroupBox *grpPrintjob;
    GridWidget *grdPrintjob;
    QPushButton *btnZeileLoeschen;
    QPushButton *btnDruckformularHinzufuegen;
    QPushButton *btnDruckjobSpeichern;
    QPushButton *btnDruckjobLaden;
    QPushButton *btnDruckformdesigner;
    QCheckBox *chkBarcodeRNameGesucht;
    QCheckBox *chkBarcodeID;
    QComboBox *cboSchriftgroesseTabellen;
    QPushButton *btnAbbrechen;
    QLabel *labStatusBar;
    QLabel *labPapier;
    QLabel *labPapierWert;

signals:
    void aktiviert();

protected:
    void done(int r) override;

private:
    void FormActivate();
    void FormClose();
    void systemartenErsetzen();
    void systemartenZurueck();
    void schliessen();
    void knoepfeFreigeben(const QList<QPushButton *> &knoepfe, bool frei);
    // Runs a button's handler; an error it raises is logged with message 1007.
    void abgesichert(const std::function<void()> &aktion);

    bool m_aktiv = false;
    bool m_artenErsetzt = false;
    QString m_systemarten[3];
};

// The print dialog of the run (nullptr while there is none).
TfrmValdrix_Drucken *druckdialog();
// The batch run's protocol step: the dialog shown without waiting, the batch's print job
// loaded when one is named (its name as the job caption), the protocol printed, then
// "default.pjb" loaded again. An error of the print is passed on. False when there is no
// dialog.
bool DruckdialogStapelDrucken(const QString &druckjob);
// The batch settings' print job field: the print job caption shows the chosen file name.
void DruckdialogJobAnzeigen(const QString &name);
