#pragma once
// The tube record editor " - Röhrendaten": one record of the tube table at a time, one
// control per field (named "edtValdrix_" + the field name), the choice lists and help grid
// of the reference tables, change tracking, saving with the duplicate check, back and
// forward through the hits, new and duplicate records, record locks, the presentation per
// system kind; the pictures, attachments and links of the tube (Info and Bild tabs) and
// the data sheet print. Shown modally by the tester program's "&Daten akt. Röhre" (for the
// loaded tube) and by the database program's tube-data list; its state is roehrenDb(),
// its logic tester/database/roehreneditor.h. The tube table is open in engine instance 1
// while it is shown.
#include <QDialog>
#include <QImage>

class DateiListe;
class GridWidget;
class ProgrammTakt;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

// The data sheet's footer row for a page height in layout units: 250 for a page of more
// than 270 and at most 288 (US letter), 270 otherwise (A4).
int DatenblattFusszeile(int seitenhoehe);
// The print width of the tube picture: 60, narrower for a picture more than twice as high
// as wide (height / width 3 gives 40, 4 gives 30); 60 for a picture without width.
int DatenblattBildbreite(const QImage &bild);

class TfrmValdrixDBValdrixMaske : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixDBValdrixMaske(QWidget *parent = nullptr);
    ~TfrmValdrixDBValdrixMaske() override;

    // Opening, transfer between form and record, saving, navigation.
    void FormActivate();
    void GlobalNachFormExecute();
    void FormNachGlobalExecute();
    void Speichern();
    void btnOKaClick();
    void btnAbbrechenaClick();
    void btnVoraClick();
    void btnZurueckaClick();
    void btnNeuerClick();
    void btnDublizierenClick();
    void DatenGeaendertExecute();
    void edtValdrix_RoehrennameChange();
    void edtValdrix_RoehrennameExit();
    void edtValdrix_SaartChange();
    void edtValdrix_SockelChange();
    void edtValdrix_G1kennliniExit();
    void btnKyrillischClick();
    void edtValdrix_manufactChange();
    void edtValdrix_manufactDblClick();
    void UppercaseStifteExecute();
    void NocaseStifteExecute();
    void tmrSchliesseFormTimer();

    // Pictures, attachments and links.
    void SockelbildLadenExecute();
    void RoehrenbildLadenExecute();
    void DateianlagenVerzeichnisAuswaehlenExecute();
    void imgRoehrenbildClick();
    void tmrZwischenablageanzeigenTimer();
    void imgRoehrenbildDblClick();
    void btnHinzufuegenClick();
    void DateienAblegen(const QStringList &dateien);
    void FileListBoxEx1KeyDown();
    void FileListBoxEx1DblClick();
    void edtPfadDateianlagenClick();
    void edtPfadDateianlagenDblClick();
    void ApplicationEvents1Activate();
    void Button2Click();
    void Button1Click();
    void btnGoogleClick();
    void btnUniversalVademecumClick();
    void edtValdrix_UniversalVademecumExit();

    // The data sheet.
    void btnPrintDatasheetClick();

    // The control of a record position (nullptr for position 39 and the regulation pair 106).
    QWidget *feld(int pos) const { return pos >= 0 && pos < kFelder ? m_feld[pos] : nullptr; }
    QLineEdit *edit(int pos) const;
    QComboBox *liste(int pos) const;

    QLineEdit *edtValdrix_Roehrenname;
    QPushButton *btnKyrillisch;
    QLabel *labKyrillisch;
    QLineEdit *edtValdrix_manufact;
    QLabel *labHersteller;
    QRadioButton *rbnSpannungsregelung;
    QRadioButton *rbnStromregelung;
    QCheckBox *chkValdrix_Getestet;
    QCheckBox *chkValdrix_DatenGeaendert;
    QLineEdit *edtValdrix_DatenGeaendertDurch;
    QComboBox *edtValdrix_Saart;
    QComboBox *edtValdrix_Sockel;
    QTabWidget *PageControl1;
    QWidget *tabSockel;
    QWidget *tabTypisch;
    QWidget *tabGrenzwerte;
    QWidget *tabSonst;
    QWidget *tabInfo;
    QWidget *tabBild;
    QTabWidget *PageControl2;
    QWidget *tabBemerkungen;
    QWidget *tabHilfe;
    GridWidget *grdInfo;
    QGroupBox *grpNavigation;
    QPushButton *btnZurueck;
    QPushButton *btnVor;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;
    QPushButton *btnPrintDatasheet;
    QPushButton *btnNeuer;
    QPushButton *btnDublizieren;
    ProgrammTakt *tmrSchliesseForm;

    // Pictures, attachments and links.
    QLabel *picRSockelBild;
    QLabel *imgFassungBild;
    QLabel *imgRoehrenbild;
    QPushButton *btnRoehrenseite;
    QGroupBox *grpBildpfad;
    QLineEdit *edtBildpfad;
    ProgrammTakt *tmrZwischenablageanzeigen;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *btnGoogle;
    QLineEdit *edtValdrix_UniversalVademecum;
    QPushButton *btnUniversalVademecum;
    DateiListe *FileListBoxEx1;
    QPushButton *btnHinzufuegen;
    QLineEdit *edtPfadDateianlagen;
    QStatusBar *StatusBar1;

    // The picture shown in the Bild tab (as loaded) and its file.
    QImage roehrenbild() const { return m_roehrenbild; }
    QString roehrenbildDatei() const { return m_roehrenbildDatei; }

signals:
    // The opening work is done: the window is ready for input.
    void aktiviert();

public:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    static constexpr int kFelder = 122;

    void aufbauen();
    QLineEdit *neuesEdit(int pos, QWidget *eltern);
    QComboBox *neueListe(int pos, QWidget *eltern, bool nurListe);
    void begrenzen();
    void zahlZeigen(int pos, double wert);
    void zahlNeuFormatieren(QLineEdit *e);
    void dezimalenSetzen(int pos, int dezimalen);
    void auswahllistenFuellen();
    void satzAnzeigen(); // read the current record, fill the form, lock it
    void sperrErgebnis(int ergebnis);
    void anlagenLeeren();
    void bildpfadInZwischenablage();
    bool oeffnen(const QString &ziel);
    void status(const QString &text);
    QString programmordner() const;

    QWidget *m_feld[kFelder] = {};
    QLabel *m_zeilenLabel[10] = {};     // typical values: UA, UG1, UG2, UG3, IA, IG2, S, Ri, µ, D
    QLabel *m_grenzLabel[5] = {};       // limits: U A, I K, U G2, N A, N G2
    QLabel *m_dekatronLabel[3] = {};    // "Uguides+ [V]:", "Uguides- [V]:", "steps:"
    QLabel *m_stiftLabel[17] = {};      // "Stift 1:" .. "Stift 17:"
    QLabel *m_stiftNotiz[2] = {};       // "(ext. Seite)", "(ext. oben)"
    QLabel *m_labStiftzuordnung = nullptr;
    QLabel *m_nixieLegende[2] = {};
    QPlainTextEdit *m_legende = nullptr;
    bool m_fuellen = false;  // the form is being filled: no change marks
    bool m_herstellerSetzen = false;
    QImage m_roehrenbild;
    QString m_roehrenbildDatei;
};
