#pragma once
// The query form: defines a query over the table open in engine instance 1, has the
// engine check and run it, and leaves the hits in its hidden grid grdIndex, the hit list
// the lists, record editors and list prints read. Shown modally through
// DatenbankAbfrageZeigen (it enters itself as dbase().abfrageFenster); a caller may set a
// request (roehrenDb().abfrageLadenDatei / abfrageSuchfeld) that the form runs by itself.
// The control cboN shows and edits slot N of the query definition.
#include "common/dbase_abfrage.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The hit list that no one sees: the hits' record numbers, their texts read when asked for.
class TrefferGrid : public QWidget, public TrefferListe {
    Q_OBJECT
public:
    explicit TrefferGrid(QWidget *parent = nullptr) : QWidget(parent) { hide(); }
};

class TfrmDbaseAbfrage : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmDbaseAbfrage(QWidget *parent = nullptr);
    // A close asked for while the form is being shown waits until the show is done.
    void done(int r) override;

    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();
    void btnOKClick();
    void actAbfrageSpeichernExecute();
    void btnSpeichernClick();
    void btnLadenClick();
    void btnLoeschenClick();
    void btnAbbrechenClick();
    void chkGrossKleinClick();

    // The text of control cboN (1..27) and its setter.
    QString cboText(int n) const;
    void cboSetzen(int n, const QString &text);

    QLabel *labDateiName;
    QWidget *cbo[28] = {}; // [1..27]: field and operator lists, value edits, sort fields
    QLineEdit *edtBeschreibung1;
    QLineEdit *edtBeschreibung2;
    QCheckBox *chkGrossKlein;
    QLabel *labReiter;
    QLineEdit *edtReiter;
    QProgressBar *ProgressBar1;
    QLabel *labMeldung;
    TrefferGrid *grdIndex;
    QPushButton *btnSpeichern;
    QPushButton *btnLaden;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;
    QPushButton *btnLoeschen;
    QTimer *Timer1;
    QTimer *Timer2;

    void reject() override;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Loads a query file into the form (btnLaden and the activation).
    void dateiLaden(const QString &pfad);
    // The definition into the controls.
    void definitionZeigen();
    // The controls into the definition (OK step 2).
    void formNachDefinition();

    bool m_laeuft = false;     // a run is processing window messages
    bool m_skaliert = false;
    bool m_imZeigen = false; // inside the show: its activation lets events through
};
