#pragma once
// The quick search: the tube chooser of the tester program. Lists the records of the
// table in engine instance 1 whose search field matches a pattern, lets the operator pick
// one, and keeps the favourite tubes and the last tubes chosen beside the hits. Shown
// modally through KurzabfrageZeigen (it enters itself as dbase().kurzabfrageFenster); its
// inputs and outputs are the program's quick search texts (programmanbindung.h).
#include <QDialog>

class GridAnsicht;
class GridWidget;
class QCheckBox;
class StringGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmDbaseKurzabfrage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDbaseKurzabfrage(QWidget *parent = nullptr);

    void FormActivate();
    void DBaseKurzabfrageListeLadenExecute();
    // btnSuchen, Enter in the edit, btnAlle (with "*" first).
    void btnSuchenClick();
    void btnAlleClick();
    void btnOKClick();
    void btnAbbrechenClick();
    void btnKyrillischClick();
    void chkGrossKleinClick();
    void grdDbaseKurzabfrageDblClick();
    void grdDbaseKurzabfrageEnter();
    void grdFavoritenDblClick();
    void grdZuletztGeladeneRoehrenDblClick();
    void HinzufuegenClick();
    void LoeschenClick();
    // Closing: the two list files are written when a tube was chosen.
    void FormClose();

    QLineEdit *edtDbaseKurzabfrage;
    QCheckBox *chkGrossKlein;
    QPushButton *btnAlle;
    QPushButton *btnSuchen;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;
    QPushButton *btnKyrillisch;
    QLabel *labAnzahlGefundeneDatensaetze;
    QWidget *panMeldung;
    QLabel *labMeldung;
    // The hit list: thousands of rows, filled whole from the scan's grid in memory.
    GridAnsicht *grdDbaseKurzabfrage;
    QTabWidget *PageControl1;
    GridWidget *grdFavoriten;
    GridWidget *grdZuletztGeladeneRoehren;
    QMenu *PopupMenu1;
    QAction *Hinzufuegen;
    QAction *Loeschen;

    void done(int r) override;
    void reject() override;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fensterBauen();
    // Takes row zeile of a grid as the choice (-1: none); closes unless nurMitName and the
    // name is empty.
    void waehlen(const StringGrid &grid, int zeile, bool letzteEintragen, bool nurMitName);
    QString listenDatei(const QString &name) const;

    int m_zusatzBreite = 0; // width of the hit grid's second column at creation
};
