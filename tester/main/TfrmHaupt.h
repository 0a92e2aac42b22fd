#pragma once
// The main window of the tester program: message log, tube data, results, curve charts,
// instruments and the command buttons. The logic it forwards to lives in plain
// functions beside it (fensterliste.h, fenstererzeugung.h, startende.h,
// roehrendbanbindung.h, programmverlassen.h) and in the core (schalten.h, meldungsstil.h,
// hauptzustand.h).
#include "tester/core/schalten.h"

#include <QHash>
#include <QMainWindow>
#include <QTextCharFormat>
#include <functional>

class EinzelInstanz;
class GridWidget;
class LedAnzeige;
class Lauftext;
class QBrush;
class QCheckBox;
class QFont;
class QIODevice;
class QChart;
class QChartView;
class KennlinienUmgebung;
class KurvenSerie;
class QSlider;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PruefUmgebung;
class ProgrammTakt;
class QPushButton;
class QRadioButton;
class QTimer;
class QTabWidget;
class QTextEdit;
class QLayout;
class RoehrenLogik;
struct Messdaten;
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

class TfrmHaupt : public QMainWindow, public SchaltUmgebung {
    Q_OBJECT
public:
    explicit TfrmHaupt(QWidget *parent = nullptr);
    ~TfrmHaupt() override;

    // Creation: version texts, caption, screen height and scaling.
    void FormCreate();
    // Start-up at the first activation; later activations return at once.
    void FormActivate();
    // Shut-down when the window closes: tester off, port closed, state saved.
    void FormClose();
    void btnEndeClick();
    // Keys of the main window (Esc, F2, F3; characters 28 and 29) and F1 in any window.
    // True when the key was taken.
    bool FormKeyDown(int taste);
    void FormKeyPress(QChar zeichen);
    void F1TasteExecute();
    // Takes the file handed over in "uebergabe.dat" (F3 or the local socket).
    void UebergabeUebernehmen();
    // Start-up step 45: opens the file named on the command line.
    void startDateiOeffnen();
    // Places a window from the next two int records of an open "Fensterpos.dat".
    static void FensterpositionLaden(QWidget *fenster, QIODevice &datei);
    // Event of the single-instance guard: another instance runs already.
    void VrRunOnce1Exists();

    // Message log.
    void MeldungStilSetzen(int groesse, const QColor &farbe, int fett);
    void MeldungStilUeberschrift();
    void MeldungStilNormal();
    void MeldungStilFehler();
    void MeldungStilErfolg();
    void MeldungStil(MeldungStilArt art) override;
    // Appends one line in the style in force.
    void Meldung(const QString &zeile) override;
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
    // Shows a window of the program modally; a line in the log when it is not built yet.
    bool modalZeigen(const QString &klasse);

    // Serial port: choosing and opening the port at start-up (port-step flag, button
    // lock, port list, takeCOM marker or search, open or test mode) and the firmware check.
    void PortSchrittExecute();
    void FirmwarePruefen();
    // --- Supply switching: socket wiring, heater, grid and anode supplies, switching off ---
    void SockelBelegungSchaltenExecute();
    void HeizungEinschaltenExecute();
    void G1SpannungEinschaltenExecute();
    void G2SpannungEinschaltenExecute();
    void G3SpannungEinschaltenExecute();
    void AnodenspannungEinschaltenExecute();
    void GeregeltAbschaltenExecute();
    void AllesAusserHeizungAusExecute();
    void StabiZuendenExecute();
    void WechselspannungsheizungSimulierenExecute();
    // What the switching actions of the core need of this window.
    void messungIdZeigen() override;
    void instrumenteBezeichnen() override;
    bool softstartGewuenscht() override;
    void softstartZeigen(double heizspannung, double sekundenProSchritt) override;
    void softstartFortschritt(int schritt) override;
    void softstartSchliessen() override;
    void stopVerbergen() override;
    void zuendspannungZeigen(int system, const QString &text) override;
    QCheckBox *chkSoftstart = nullptr;  // soft start of the heater wanted
    QLineEdit *edtID = nullptr;         // measurement ID after a socket wiring
    // --- end of supply switching ---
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
    // What "Laden" does: the tube data of the next tube (the batch's, the one-off or the
    // operator's search) into the grids.
    void roehrenDatenLaden();
    void btnAktRoehreClick();
    void btnNeuClick();
    // What "Neu" does: everything of the last measurement cleared, the next number.
    void neueMessung();
    void NeuLoeschenExecute();
    void btnIdentifizierenClick();
    void labInternetAClick();
    void labInternetBClick();
    void btnRemarksToTubeClick();
    // Events of the tube-data grid: the look of a cell (section colour, bold headings),
    // the hints of the heading and system-type cells (x, y in the grid's viewport), and
    // the choice of the output-curve kind by a click on its row.
    void grdRoehrenDatenGetCellColor(int zeile, int spalte, QBrush &hintergrund, QFont &schrift);
    void grdRoehrenDatenMouseMove(int x, int y);
    void grdRoehrenDatenClickCell(int zeile, int spalte);
    // Hints of the name fields: their caption or text.
    void labRNameMouseMove();
    void edtRNameGesuchtMouseMove();
    // Opens an address or document through the shell; tests replace it.
    std::function<bool(const QString &)> shellOeffnen;
    QLabel *labRName = nullptr;
    QLineEdit *edtRNameGesucht = nullptr;
    QLabel *labInternetA = nullptr;
    QLabel *labInternetB = nullptr;
    QPushButton *btnRemarksToTube = nullptr;

    // The countdown of a second start; true when it ended the program.
    bool ZweitstartCountdown();

    // Ends the program: after the main window closed, and without closing it on the two
    // terminating paths of the start. Tests replace it.
    std::function<void()> beenden;
    // Starts the database program (program, arguments, working folder). Tests replace it.
    std::function<bool(const QString &, const QStringList &, const QString &)> programmStarten;

    // ---- Test procedures (tester/pruefverfahren) ----
    void btnStatischeMessungClick();
    void btnFadentestClick();
    void btnKurzschlusstestClick();
    void btnKurzschlussWarmClick();
    void btnSchnelltestClick();
    // 500 ms: the fast heating of the quick test (the test starts and stops it).
    void tmrSchnelltestHeizungTimer();
    ProgrammTakt *tmrSchnelltestHeizung = nullptr;
    // Labels of the result grid, and its clearing (labels and headers stay).
    void grdEmissionBezeichnenExecute();
    void grdEmissionLoeschenExecute();
    void PruefenObWeiteresSystemZuPruefenExecute();
    void PruefenObUnterschiedlicherFadenExecute();
    void PruefenObKurzschlussA_G2Execute();
    // The main window as the test procedures use it.
    PruefUmgebung &pruefUmgebung();
    // Launchers of the special-test windows (TfrmHaupt_spezial.cpp, over
    // tester/special/spezialstart.h) and the batch settings window behind the menu button
    // beside "Sta&pelverarbeitung".
    void btnRegenerierenClick();
    void btnManuellClick();
    void btnLeistungsstestClick();
    void btnLeistungsstest2Click();
    void btnNixieClick();
    void btnStabiClick();
    void btnZenerdiodeClick();
    void btnManVorwiderstandClick();
    void btnTestZeitverlaufClick();
    void btnZaehlroehreClick();
    void btnAllMenueClick();
    // Measured-data file, list of measured tubes (TfrmHaupt_messdaten.cpp, over
    // tester/curves/messdatenablauf.h).
    void btnMessdatenSpeichernClick();
    void btnMessdatenLadenClick();
    void chkInclMessdatenClick();
    void btnExportierenClick();
    // What the export does: the measured tube as a row of the list of measured tubes.
    void gemesseneRoehreEintragen();
    void btnListeAnzeigenClick();
    // The measurement as the file stores it, and a parsed file applied to the window.
    Messdaten messdatenErfassen() const;
    void messdatenAnwenden(const Messdaten &m);
    QCheckBox *chkInclMessdaten = nullptr;

    // Measurement number and stock link (TfrmHaupt_bestand.cpp): the number
    // edit's change and exit, the next ID, the designation of the stock record ID, the
    // option's tick box, loading stored measured data of a stock record (chosen in the
    // list, or by number with F2), writing the tube into the stock table, and the default
    // name of a measured-data file.
    void edtMessungNummerChange();
    void edtMessungNummerExit();
    void btnNaechsteIDClick();
    void naechsteMessungsnummer();
    void SynchroExecute();
    void chkSynchronisierenTubestockClick();
    void btnMessdatenTubestockClick();
    void btnMessdatenTubestockIDClick();
    void F2TasteExecute();
    void btnBestandsdatenbankClick();
    void MessdatenDateinameBilden();
    // The evaluation window's number: the main edit follows it and the designation is
    // looked up with the stock option forced on for the call.
    void messungAusAuswertung(const QString &nummer);
    // Start-up step 43: the option's controls, then the next ID or the number of "ID.dat".
    void messungIdStart();
    // Writes the measurement ID whole into "ID.dat" once the start-up has read that file
    // (before, nothing is written); false when the file could not be written.
    bool messungIdSichern();
    // Batch run and protocol import (TfrmHaupt_stapel.cpp).
    void btnAllClick();
    // The batch run the button starts: every pass up to the end of the job.
    void stapelLaufen();
    void btnImportierenMessprotokolleClick();
    QLabel *labSynchroTubeStockRName = nullptr;
    QLabel *labSynchronisierenTubestock = nullptr;
    QLineEdit *edtImportBisID = nullptr;
    QLabel *labN = nullptr;

    // ---- Characteristic curves (tester/curves) ----
    // "&Kennlinien": records the curves of the loaded tube; one curve (or its redraw).
    void btnKennlinienClick();
    void KennlinieAufnehmenExecute();
    // The evaluation window: shown ("Kennlinien auswerten"); the hand-over of the curves
    // of kurvensatz().uebergabeArt / uebergabeSystem through the copy selection and the
    // picker; the curve parameter file ".KPA" of the tube ("Kennl.Par.speichern").
    void btnKennlinienAuswertenClick();
    // The evaluation window shown (or the message that this version has none).
    void auswertefensterZeigen();
    void KennlinienInsAuswerteFensterExecute();
    void btnKennlinienParameterSpeichernClick();
    // The path of the ".KPA" file of the requested tube.
    static QString KennlinienParameterDatei();
    // The curve window re-imports the curve CSV file of the start argument (start-up and
    // F3 hand-over).
    void kurvenCsvUebernehmen();
    // Clearing the curve set and the charts: input curves, output curves, both.
    void KennliniendatenEingangLoeschenExecute();
    void KennliniendatenAusgangLoeschenExecute();
    void KennliniendatenLoeschenExecute();
    // Chart titles and axis captions from the tube data; the input charts' voltage axis
    // and track bars from the G1 sweep starts.
    void KennlinienLegendeExecute();
    void ChartXAchseEingangskennlinienBeschriftenExecute();
    void trkSystemAChange();
    void trkSystemBChange();
    void trkSystemCChange();
    // The legend of a curve chart over its plot area, 41 pixels from the left edge.
    void crtEingangskennlinieAGetLegendPos(QChart *chart);
    // Double-clicks on the six charts: the hand-over to the evaluation window.
    void crtEingangskennlinieADblClick();
    void crtEingangskennlinieBDblClick();
    void crtEingangskennlinieCDblClick();
    void crtAusgangskennlinieADblClick();
    void crtAusgangskennlinieBDblClick();
    void crtAusgangskennlinieCDblClick();
    // "UA/UG2-Kennlinien": the output-curve kind of the system tab shown.
    void btnUaUg2KennlinienClick();
    // The curve set's parameter rows and series tables with this window's series.
    void KennlinienTabellenFuellen();
    // The main window as the curve recording uses it.
    KennlinienUmgebung &kennlinienUmgebung();
    // The "Kennlinien" page is built at its first show or first use: these build it.
    QTabWidget *pagKennlinien();
    const QList<QChartView *> &kennlinienCharts(); // A, B, C input, then A, B, C output
    const QList<QSlider *> &kennlinienTrackbars(); // trkSystemA..C
    GridWidget *grdt();                           // point table of the sweep (never shown)
    // The maximum of the voltage-axis track bars (a tube's G1 range).
    void kennlinienTrackMaximum(int maximum);
    // What the curve recording records (exist from the start).
    QCheckBox *chkG1 = nullptr;
    QCheckBox *chkAG2 = nullptr;
    QCheckBox *chkNurEineKennlinie = nullptr;

    // ---- Live values, supervision, regulation and instruments ----
    // The timers' ticks; tests call them directly.
    void Timer1Timer();          // 10 ms: live values and supervision
    void Timer2Timer();          // 300 ms: supply regulation and the traffic lights
    void tmrMausGlobalTimer();   // 100 ms: settle countdowns
    // Starts the three timers (the start-up does this once).
    void TimerEinschalten();
    void TimerAusschalten();
    void InstrumenteBezeichnenExecute();
    void InstrumenteBereicheExecute();
    // Colours rows 4, 8 and 20 of grdEmission.
    void StatischeErgebnisseAmpel();
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *tmrMausGlobal = nullptr;
    QRadioButton *rbnSpannungsregelung = nullptr;
    QRadioButton *rbnStromregelung = nullptr;
    QLineEdit *edtTemperatur = nullptr;
    // Measured-value labels and LEDs are found by name (labHeizspannung, ledMidiIn, ...).
    template <typename T> T *steuerelement(const char *name) const
    {
        return findChild<T *>(QString::fromLatin1(name));
    }
    struct LiveSteuerelemente *m_live = nullptr; // the controls the 10 ms tick writes

    // Controls other subsystems use.
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QTextEdit *memMeldungen = nullptr;
    GridWidget *grdRoehrenDaten = nullptr;
    GridWidget *grdEmission = nullptr;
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
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Live values: the work of one Timer1 tick after its receive-block check. What it
    // throws, Timer1Timer catches and logs; virtual so that a test can make a tick fail.
    virtual void Timer1Takt();

private:
    void aufbauen();
    // Steps of the start-up and the shut-down.
    bool programmordnerPruefen();
    void ordnerEinrichten();
    void erststartDialoge();
    void messungIdEinrichten();
    void zustandSpeichern();
    void speicherFehler(const QString &datei);
    QWidget *meldungsSeite();
    QWidget *kennlinienSeite();
    QWidget *tastenSeite(const QStringList &namen);
    void skalieren(int h);
    void programmStartenUndWarten(const QString &befehl);
    void schaltenAufbauen(); // supply switching: its controls
    void pruefenAufbauen();  // test procedures: their buttons, timer and the short-test note
    void bestandAufbauen();  // number edit, stock link and batch buttons, import controls
    bool stapelDurchgang();  // one pass of the batch run; true when another pass follows
    // Live values: builds their labels, LEDs and timers (TfrmHaupt_live.cpp).
    void liveAnzeigeAufbauen();
    void luefterSenden(int wert);

    void roehrenPanelAufbauen(QWidget *eltern, QLayout *layout);
    // The curve page: its build, and what the start-up writes into it before (the
    // clearing, chart titles, axis captions, track-bar maximum, scaling), applied there.
    void kennlinienSeiteBauen();
    void kennlinienStandAnwenden();
    bool kennlinienSeiteGebaut() const;
    void kennlinienTitelZeile2(int chart, const QString &text);
    void kennlinienXTitel(int chart, const QString &text);
    void kennlinienSkalieren(int zaehler, int nenner, int hoehe);
    struct KennlinienStand {
        bool geloescht[2] = {};       // input, output curves cleared
        QString titelZeile2[6];       // second title line, when set
        QString xTitel[6];            // caption of the voltage axis, when set
        bool titelGesetzt[6] = {};
        bool xTitelGesetzt[6] = {};
        int trackMaximum = 0;         // the track bars' maximum, when set
        bool trackGesetzt = false;
        QList<QList<int>> skalierungen; // numerator, denominator, screen height
    };
    KennlinienStand m_kennlinienStand;
    QWidget *m_kennlinienSeite = nullptr;
    QTabWidget *m_pagKennlinien = nullptr;
    QList<QChartView *> m_kennlinienCharts;
    QList<QSlider *> m_kennlinienTrackbars;
    GridWidget *m_grdt = nullptr;
    QHash<QString, KurvenSerie *> m_kennlinienSerien; // the curve set's view of the series
    void kennlinienLoeschen(bool eingang);
    void kennlinienChartsLoeschen(bool eingang);
    void trkSystemChange(int system);
    void kennlinienDoppelklick(bool eingang, int system);
    KennlinienUmgebung *m_kennlinienUmgebung = nullptr;
    RoehrenLogik *m_roehre = nullptr;
    PruefUmgebung *m_pruefUmgebung = nullptr;
    int m_hinweisSpalte = -1; // cell of the tube-data grid's last mouse move
    int m_hinweisZeile = -1;

    QTextCharFormat m_stil;
    int m_zeilen = 0;
};

// Lets F1 open the tips page in every window of the program while eigentuemer lives.
void hilfeTasteEinrichten(QObject *eigentuemer);

// The main window while it exists (the program-wide frmHaupt).
TfrmHaupt *frmHaupt();
