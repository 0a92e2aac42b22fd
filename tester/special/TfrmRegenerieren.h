#pragma once
// The regeneration window: the stage table of a regeneration mode (read from
// "regeneri.dbf", exported to and imported from "Regeneriertabelle.csv"), the chart of the
// anode current and the three supply sliders. The run of the stages, the sliders' values
// and their current limiting are the window's RegenerierLauf (regenerierlauf.h), which it
// starts, stops and shows; the arithmetic without widgets is in regenerierung.h.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

class GridWidget;
class Netztaste;
class Pfeil;
class ProgrammTakt;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QValueAxis;
class RegenerierLauf;

class TfrmRegenerieren : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmRegenerieren(QWidget *parent = nullptr);

    // Window and stage table.
    void FormActivate();
    void FormClose();
    bool FormKeyDown(int taste);
    void RegenerierdatenLadenExecute();
    void BerechnungenExecute();
    void ChartVorbereitenExecute();
    void rbnSystemAClick();
    void edtValdrix_RegenerierChange();
    void trkMaximumChange();
    void btnSaveCsvClick();
    void Button1Click();
    void btnOKClick();
    // The x positions (s) of the stage marks the chart draws after each drawing.
    QList<int> stufenmarken() const;

    // Run.
    void btnStartClick();
    void btnStopClick();
    void btnStufeNochmalClick();
    void btnStufeVorClick();
    void tmrRegenerierSekundenTimer();
    void tmrRegenerierAnzeigeTimer();

    // Supply sliders and current limiting.
    void potHChange();
    void potAChange();
    void potG2Change();
    void rbnHhiClick();
    void rbnHloClick();
    void rbnAhiClick();
    void rbnAhiErhClick();
    void btnHeizspannungNachregelnClick();
    void PotisAnSpannungenAnpassenExecute();
    void tmrSendenTimer();
    void tmrStrombegrenzungTimer();

    QComboBox *edtValdrix_Regenerier = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabTabelle = nullptr;
    QWidget *tabBemerkungen = nullptr;
    GridWidget *grdRegenerieren = nullptr;
    QPlainTextEdit *memRegeneri_Bemerkung = nullptr;
    QRadioButton *rbnSystemA = nullptr;
    QRadioButton *rbnSystemB = nullptr;
    QRadioButton *rbnSystemC = nullptr;
    QLabel *labSystemart = nullptr;
    QPushButton *btnSaveCsv = nullptr;
    QPushButton *Button1 = nullptr;
    QChartView *chtAnodenstrom = nullptr;
    QLineSeries *seriesAnodenstrom = nullptr;
    QValueAxis *achseZeit = nullptr;
    QValueAxis *achseStrom = nullptr;
    QSlider *trkMaximum = nullptr;
    QLineEdit *edtMaxRegenerierstromA = nullptr;
    QLineEdit *edtMaxRegenerierstromG = nullptr;

    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnStufeNochmal = nullptr;
    QPushButton *btnStufeVor = nullptr;
    QPushButton *btnOK = nullptr;
    QLabel *labGesamtzaehler = nullptr;
    QLabel *labMeldung = nullptr;
    QLabel *labRegKathodenstrom = nullptr;
    Pfeil *pfeil = nullptr; // "Pfeil"
    ProgrammTakt *tmrRegenerierSekunden = nullptr;
    ProgrammTakt *tmrRegenerierAnzeige = nullptr;
    ProgrammTakt *tmrSenden = nullptr;
    ProgrammTakt *tmrStrombegrenzung = nullptr;

    QSlider *potH = nullptr;
    QSlider *potA = nullptr;
    QSlider *potG2 = nullptr;
    QLineEdit *edtmanH = nullptr;
    QLineEdit *edtmanA = nullptr;
    QLineEdit *edtmanG2 = nullptr;
    QPushButton *btnHAuf = nullptr;
    QPushButton *btnHAb = nullptr;
    QPushButton *btnAAuf = nullptr;
    QPushButton *btnAab = nullptr;
    QPushButton *btnG2Auf = nullptr;
    QPushButton *btnG2ab = nullptr;
    QRadioButton *rbnHhi = nullptr;
    QRadioButton *rbnHlo = nullptr;
    QRadioButton *rbnAhi = nullptr;
    QRadioButton *rbnAhiErh = nullptr;
    Netztaste *btnHeizspannungNachregeln = nullptr;

    // The run loop ends after a pass in which this is set (tests wait on it).
    bool laeuft() const;
    const Laufwache &wache() const;
    RegenerierLauf &lauf() const { return *m_lauf; }

signals:
    void aktiviert();
    void stufeBegonnen(int stufe);

public:
    // Every way the window ends: a run is stopped first, what the window overrode put back.
    void done(int ergebnis) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void laufVerbinden();
    void bereichsknoepfeFreigeben(bool frei);
    void bereichsbeschriftung();
    void heizungNachregelnAnzeigen(bool an);
    // The slider and field of a supply as the run holds them; the ranges likewise.
    void schieberZeigen(int kanal);
    void bereicheZeigen();

    RegenerierLauf *m_lauf = nullptr;
    bool m_tasteBehandelt = false;   // a child's key the window has handled on its way up
    bool m_rechnet = false;
    bool m_schliesst = false;
};
