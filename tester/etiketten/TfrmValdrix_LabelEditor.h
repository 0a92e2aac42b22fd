#pragma once
// The graphic label editor: a label for an ordinary printer driver (size, up to 30 text
// fields, code 93 barcode, background bitmap, frame, offset), its preview, the label file
// ".lab" and the print of one label per call. Both programs carry it; the print dialog
// and the stock label print also use it unseen as their printing engine. The layout
// logic is etikettdatei.h.
#include <QDialog>

#include <functional>

class GridWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct EtikettWerte;

class TfrmValdrix_LabelEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrix_LabelEditor(QWidget *parent = nullptr);
    ~TfrmValdrix_LabelEditor() override;

    // The editor of the run (the last one made), nullptr while there is none.
    static TfrmValdrix_LabelEditor *instanz();

    // Reads a label file into the controls; nothing changes when it does not open.
    void EtikettDateiLaden(const QString &pfad);
    // Writes the controls as a label file whole or not at all; false when it failed.
    bool EtikettDateiSpeichern(const QString &pfad);
    // One label as one print job on XPrint1, after "printer_label.dat" was applied; the
    // printer, orientation and margins found are set back afterwards.
    void DruckenEtikettExecute();
    // Redraws the preview; nothing while the editor is closed.
    void ausgebenExecute();

    void btnSchriftartClick();
    void btnLadenClick();
    void btnSpeichernClick();
    void btnHintergrundgrafikClick();

    EtikettWerte werte() const;
    void werteSetzen(const EtikettWerte &w);
    bool istOffen() const { return m_offen; }

    QLineEdit *edtBreite;
    QLineEdit *edtHoehe;
    QLineEdit *edtOffsetX;
    QLineEdit *edtOffsetY;
    GridWidget *grdTextfelder;
    QCheckBox *chkBarcodeProtokoll;
    QCheckBox *chkBarcodeRNameGesucht;
    QCheckBox *chkBarcodeID;
    QLineEdit *edtBarcodeX;
    QLineEdit *edtBarcodeY;
    QCheckBox *chkDrehen;
    QCheckBox *chkRahmen;
    QLineEdit *edtRe;
    QLineEdit *edtHintergrundgrafik;
    QPushButton *btnHintergrundgrafik;
    QPushButton *btnSchriftart;
    QPushButton *btnLaden;
    QPushButton *btnSpeichern;
    QPushButton *btnOK;
    QLabel *imgEtikett;
    QLabel *labBreitePixel;
    QLabel *labHoehePixel;

signals:
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void fensterBauen();
    void FormActivate();
    bool m_offen = false;
    bool m_laedt = false;
};

// EtikettDateiLaden of the editor of the run.
void EtikettDateiLaden(const QString &pfad);
// Graphic label print: the label file loaded into the editor, fuellen run, then one job
// per label. False when there is no editor.
bool GrafikEtikettDrucken(const QString &labDatei, int anzahl, const std::function<void()> &fuellen);
// The label editor shown modally for a label file (loaded first when it ends in ".lab"
// or ".LAB"); EtikettDatei is set before and returned after (the file last loaded or saved).
QString LabelEditorZeigen(const QString &labDatei);
// Extension checks of the label files.
bool IstLabDatei(const QString &datei);
bool IstPrnDatei(const QString &datei);
