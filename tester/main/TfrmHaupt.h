#pragma once
// The main window of the tester program: message log, tube data, results, curve charts,
// instruments and the command buttons. The logic it forwards to lives in plain
// functions (fensterliste.h, meldungsstil.h, hauptzustand.h, anbindung.h).
#include "tester/main/meldungsstil.h"

#include <QMainWindow>
#include <QTextCharFormat>
#include <functional>

class EinzelInstanz;
class GridWidget;
class LedAnzeige;
class Lauftext;
class QCheckBox;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QLayout;
class RoehrenLogik;
class ZeigerInstrument;

// The sizes of a string grid that the scaling of the main window changes.
struct GridMasse {
    int breite = 0;
    int schriftFix = 0;
    int schriftNormal = 0;
    int spaltenBreite = 0;
    int fixSpaltenBreite = 0;
    int zeilenHoehe = 0;
};
// The grid sizes for screen height h (integer arithmetic: multiply, then divide): the
// width by (h - 10) : 768 when breiteSkalieren, fonts and column width by h : 768, the
// fixed column what is left beside three columns less 30, the row height by
// (h - 10) : 768 less 1.
GridMasse GridMasseSkalieren(const GridMasse &alt, int h, bool breiteSkalieren);

class TfrmHaupt : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmHaupt(QWidget *parent = nullptr);
    ~TfrmHaupt() override;

    // Creation: version texts, caption, screen height and scaling.
    void FormCreate();
    // First activation: the once-only flag, the message texts and the second start.
    void FormActivate();
    // Event of the single-instance guard: another instance runs already.
    void VrRunOnce1Exists();

    // Message log.
    void MeldungStilSetzen(int groesse, const QColor &farbe, int fett);
    void MeldungStilUeberschrift();
    void MeldungStilNormal();
    void MeldungStilFehler();
    void MeldungStilErfolg();
    void MeldungStil(MeldungStilArt art);
    // Appends one line in the style in force.
    void Meldung(const QString &zeile);
    void memMeldungenChange();

    // Button lock.
    void TastenSperrenExecute();
    void TastenFreigebenExecute();

    // Command buttons.
    void btnEingabeClick();
    void btnHardwareTestClick();
    void btnStopClick();
    void btnDruckenClick();
    void btnInfoClick();
    void btnExe1Click();
    void btnExe2Click();
    void btnEditAutostartoptionenClick();
    void btnStapelBemerkungZurRoehreWeiterClick();
    void btnStapelBemerkungZurRoehreAbbrechenClick();
    void ExeButtonTestenExecute();

    // Tube data: start-up tables, tube-data grid, loading and checking a tube type, and
    // the tube actions of the main window (TfrmHaupt_roehre.cpp).
    RoehrenLogik &roehrenLogik();
    void StarttabellenFuellen();
    void GridToGlobalExecute();
    void RowInGridSuchenExecute();
    void RoehrenDatenPruefenExecute();
    void RoehrenDatenPruefenAlleSystemeExecute();
    void RoehrendatenLadenExecute();
    void btnLadenClick();
    void btnAktRoehreClick();
    void btnNeuClick();
    void NeuLoeschenExecute();
    void btnIdentifizierenClick();
    void labInternetAClick();
    void labInternetBClick();
    void btnRemarksToTubeClick();
    // Opens an address or document through the shell; tests replace it.
    std::function<bool(const QString &)> shellOeffnen;
    QLabel *labRName = nullptr;
    QLineEdit *edtRNameGesucht = nullptr;
    QLabel *labInternetA = nullptr;
    QLabel *labInternetB = nullptr;
    QPushButton *btnRemarksToTube = nullptr;

    // The countdown of a second start; true when it ended the program.
    bool ZweitstartCountdown();

    // Ends the program without closing the main window (the two terminating paths of
    // the start). Tests replace it.
    std::function<void()> beenden;
    // Starts the database program (program, arguments, working folder). Tests replace it.
    std::function<bool(const QString &, const QStringList &, const QString &)> programmStarten;

    // Controls other subsystems use.
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QTextEdit *memMeldungen = nullptr;
    GridWidget *grdRoehrenDaten = nullptr;
    GridWidget *grdEmission = nullptr;
    QList<QChartView *> kennlinienCharts; // A, B, C input, then A, B, C output
    QList<ZeigerInstrument *> instrumente;
    LedAnzeige *ledCOM = nullptr;
    Lauftext *VrScrollText1 = nullptr;
    QLabel *labTestModus = nullptr;
    QLabel *labVersion = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnEnde = nullptr;
    QPushButton *btnExe1 = nullptr;
    QPushButton *btnExe2 = nullptr;
    QCheckBox *chkSynchronisierenTubestock = nullptr;
    QGroupBox *grpStapelBemerkungenZurRoehre = nullptr;
    EinzelInstanz *VrRunOnce1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void aufbauen();
    QWidget *meldungsSeite();
    QWidget *kennlinienSeite();
    QWidget *tastenSeite(const QStringList &namen);
    void skalieren(int h);
    // Shows a window of the program modally; a line in the log when it is not built yet.
    bool modalZeigen(const QString &klasse);
    void programmStartenUndWarten(const QString &befehl);

    void roehrenPanelAufbauen(QWidget *eltern, QLayout *layout);
    RoehrenLogik *m_roehre = nullptr;

    QTextCharFormat m_stil;
    int m_zeilen = 0;
};

// The main window while it exists (the program-wide frmHaupt).
TfrmHaupt *frmHaupt();
