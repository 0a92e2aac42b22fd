#pragma once
// The tube identification wizard: a list of candidate types (the tube selection) that the
// operator narrows tab by tab, from what can be read on the tube and from measurements in
// the tester. The logic lives in identifizierung.h; this window holds the controls and
// forwards. Tabs 4 to 6 carry their controls (the run file stores them); their steps act
// elsewhere.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

class GridWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class QFrame;

class TfrmValdrix_Zudadidavoriz : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_Zudadidavoriz(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnAuswahl1Click();
    void edtValdrix_SockelChange();
    void PageControl1Change();
    void btnUndoClick();
    void btnAuswahlLoeschClick();
    void grdZudadidavorizClickCell(int spalte, int zeile);
    void btnRoehrenseiteClick();
    void Button3Click();
    void btnResetClick();
    void btnSpeichernAuswahlClick();
    void btnLadenAuswahlClick();
    void btnDurchgangstestClick();
    void btnHeizfadenanschluessePruefenClick();
    void btnAuswahl2Click();
    void RoehrenauswahlAufraeumen();
    // Tab 4.
    void TabSheet4Enter();
    void WarmwiderstandRechnen();
    void btnKaltwiderstandClick();
    void btnWarmwiderstandClick();
    void Button1Click();
    void Button2Click();
    // Tab 5.
    void TabSheet5Enter();
    void btnPruefen5Click();
    void btnAuswaehlen5Click();
    // Tab 6.
    void btnPruefen6Click();
    void actVerdichtenExecute();
    void btnAuswaehlenAnzahlSystemeClick();
    void btnAuswaehlenG1Click();
    void btnAuswaehlenG2Click();
    void btnAuswaehlenAClick();

    // A run stops at its next wait once the window was closed.
    bool geschlossen() const { return m_geschlossen; }
    // The measurement of tabs 2, 3, 5 or 6 under the shared stop rule.
    Laufwache &wache() { return m_wache; }

    QTabWidget *PageControl1;
    GridWidget *grdZudadidavoriz, *grdUndo;
    QLabel *labAnzahl, *labStatusBar, *labWarten;
    QPushButton *btnUndo, *btnSpeichernAuswahl, *btnLadenAuswahl;
    // Tab 1.
    QLineEdit *edtBeschriftung;
    QComboBox *edtValdrix_Sockel, *cboTopCap;
    QLabel *labAnzPins, *labZaehler;
    QPushButton *btnAuswahl1, *btnReset;
    // Tabs 2 and 3.
    GridWidget *grdDurchgang, *grdHeizfadenPruefen;
    QPushButton *btnDurchgangstest, *btnHeizfadenanschluessePruefen, *btnAuswahl2;
    QFrame *panHeizkarteBisValdrix3, *panHeizkarteAbValdrix4;
    QLineEdit *labHeizspannung, *edtFaktorKurzschlussstrom, *edtToleranzwiderstand, *edtKaltwiderstand3;
    QLabel *labMessungKurzschlusssstrom, *labKurzschlussstrom, *labSchlusswiderstand;
    // Tab 4.
    QLineEdit *edtKaltwiderstand4, *edtToleranzKaltwiderstand, *edtToleranzWarmwiderstand, *edtValdrix_Heizung_vo,
        *edtValdrix_Heizung_VT, *edtValdrix_Heizung_a, *edtValdrix_Heizung_AT;
    QComboBox *cboFaktorWarmwiderstand;
    QLabel *labWarmwiderstand;
    QPushButton *btnKaltwiderstand, *btnWarmwiderstand, *Button1, *Button2;
    // Tab 5.
    GridWidget *grdPins1;
    QComboBox *edtValdrix_Heizart;
    QLineEdit *edtAnzahlKathoden, *edtRuhestrom;
    QPushButton *btnPruefen5, *btnAuswaehlen5;
    // Tab 6.
    GridWidget *grdPins2, *grdPinVerdichtet, *grdPinsRoehre;
    QLineEdit *edtAnzahlSysteme;
    QLabel *labKathode, *labSystem, *labStift;
    QPushButton *btnPruefen6, *btnAuswaehlenAnzahlSysteme, *btnAuswaehlenG1, *btnAuswaehlenG2, *btnAuswaehlenA;
    // Tab 7.
    QLabel *imgRoehrenbild, *labKolbenhoehe, *labKolbendurchmesser, *labGewicht;
    QPushButton *btnRoehrenseite, *btnAuswahlLoeschen;
    // Tab 8.
    QPushButton *Button3, *btnAusschliessen2;
    QPlainTextEdit *memErklaerung;

protected:
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    QWidget *tab1();
    QWidget *tab2();
    QWidget *tab3();
    QWidget *tab4();
    QWidget *tab5();
    QWidget *tab6();
    QWidget *tab7();
    QWidget *tab8();
    void status(const QString &text);
    void wartenZeigen(bool an);
    void anzahlZeigen(int n);
    void bildLeeren();
    bool messungLaeuft() const { return m_laeuft; }
    // An edit that must hold a number: false (with a message naming the field) when not.
    bool zahlAus(QLineEdit *edit, const QString &feld, double &wert);
    // The cold resistance (message meldung when it is 0) and a tolerance holding a number.
    bool widerstandPruefbar(int meldung, QLineEdit *toleranz, double &rk, double &t);
    struct LaufSperre;

    bool m_geschlossen = false;
    bool m_laeuft = false;
    Laufwache m_wache;
};
