#pragma once
// The stock editor "Röhrenbestand": one record of "tubestock.dbf" (table open in engine
// instance 1) with its hold boxes, type letters, traffic-light percentages, legend,
// remarks ("remarks.rtf") and attachment list. The stock list shows it modally through
// TubestockMaskeZeigen; the tester program's stock function shows it without a modal loop
// and waits for the open flag. The record logic is tubestock.h.
#include <QDialog>

class DateiListe;
class GridWidget;
class ProgrammTakt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class Tfrmtubestock_Maske : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtubestock_Maske(QWidget *parent = nullptr);
    ~Tfrmtubestock_Maske() override;

    void FormActivate();
    void FormClose();
    void FormNachGlobal();
    void GlobalNachForm();
    // The save action; false when it was refused (SpeichernAbgelehnt, a foreign lock or a
    // write error): the caller stays on the record.
    bool actSpeichern();
    void btnOKClick();
    void btnAbbrechenClick();
    void btnZurueckClick();
    void btnVorClick();
    void btnNeuerClick();
    void btnDublizierenClick();
    void labHoldClick();
    void edttubestock_ManufacturChange();
    void edttubestock_ManufacturDblClick();
    void btnKyrillischClick();
    void edttubestock_DesignatioChange();
    void prozentFaerben(int system);
    void btnEditClick();
    void btnSpeichernEClick();
    void btnFontClick();
    void tmrSchliesseFormTimer();
    void DateianlagenVerzeichnisAuswaehlen();
    void BemerkungsfeldLaden();
    // The start-up: legend from "TubestockMaske.dat", the type grid from "Roehrenart.csv".
    void TubestockMaskeLaden();
    void RoehrenartLaden(const QString &programmordner);
    // The tester program's start-up: only "speichern" of the navigation, no label group.
    void TesterModusSetzen();
    // The label printer group: the stock label window with this record, shown for its
    // settings, or printing without being shown.
    void btnEtikettEinstellungenClick();
    void btnEtikettDruckenClick();

    // Attachments (Tfrmtubestock_Maske_anlagen.cpp).
    void FileListBoxEx1Click();
    void FileListBoxEx1DblClick();
    void FileListBoxEx1KeyDown();
    void FormDrop(const QStringList &dateien);
    void btnHinzufuegenClick();
    void btnTextdokumentClick();
    void btnWebcamFotoClick();
    void edtPfadDateianlagenClick();
    void edtPfadDateianlagenDblClick();
    void ApplicationEvents1Activate();
    void RoehrenbildLaden();
    // Shows the text in the message label, hidden again by tmrMeldung.
    void meldungZeigen(const QString &text);

    QLineEdit *edttubestock_Id;
    QLineEdit *edttubestock_Designatio;
    QLineEdit *edttubestock_quantities;
    QLineEdit *edttubestock_Datum;
    QLineEdit *edttubestock_Manufactur;
    QLabel *labHersteller;
    QLineEdit *edttubestock_type[4];
    QLineEdit *edttubestock_System[4];
    QLabel *labSystem[4];
    QLineEdit *edttubestock_Condition;
    QLineEdit *edttubestock_category;
    QLineEdit *edttubestock_Mycosts;
    QLineEdit *edttubestock_Salesprice;
    QLineEdit *edttubestock_Receivedfr;
    QLineEdit *edttubestock_Repository;
    QCheckBox *chktubestock_Mark;
    QCheckBox *chkHold[10]; // in the order of TubestockHalt
    QPushButton *labHold;
    QWidget *panStabi;
    QLabel *labKyrillisch;
    QPushButton *btnKyrillisch;
    GridWidget *grdRoehrenartKurz;
    QPlainTextEdit *memErklaerung;
    QPushButton *btnEdit;
    QPushButton *btnSpeichernE;
    QTextEdit *rtfBemerkung;
    QPushButton *btnFont;
    QTabWidget *PageControl1;
    QLabel *imgBild;
    QLabel *labBildname;
    QTextEdit *memTexte;
    DateiListe *FileListBoxEx1;
    QLineEdit *edtPfadDateianlagen;
    QPushButton *btnHinzufuegen;
    QPushButton *btnTextdokument;
    QPushButton *btnWebcamFoto;
    QLabel *lblMeldungValdrixStart;
    ProgrammTakt *tmrMeldung;
    QGroupBox *grpEtikett;
    QPushButton *btnEtikettEinstellungen;
    QPushButton *btnEtikettDrucken;
    QPushButton *btnZurueck;
    QPushButton *btnVor;
    QPushButton *btnNeuer;
    QPushButton *btnDublizieren;
    QPushButton *btnAbbrechen;
    QPushButton *btnOK;
    ProgrammTakt *tmrSchliesseForm;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void eingabeGrenzenSetzen();
    void neuerSatzBeginnen();
    // Marks the window's record as new with a fresh folder for its attachments.
    void neuerAnlagenordner();
    // Removes the folder of a new record that is not kept.
    void neuenAnlagenordnerVerwerfen();
    void satzZeigenUndSperren();
    void dateiAnzeigen(const QString &datei);
    void BildAnzeigen();
    void nochNichtVerfuegbar(const QString &was);
    // The attachment folder of the ID edit's record, entered as Dateianlagenpfad and shown.
    QString anlagenpfadAusId();
    // Ctrl held, from a key event of this window.
    bool strgTaste(QObject *o, QEvent *e);

    bool m_aktiviert = false;
    bool m_schliessen = false; // FormClose ran for this closing
};
