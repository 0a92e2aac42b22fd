#pragma once
// The evaluation window: the evaluation chart with its 25 series (model AuswerteChart),
// the track bar and boxes beside it, the buttons outside the tabs, the message memo and
// the six tabs whose grids and controls the analyses of the window use. Shown without
// blocking; one instance for the whole run.
#include "tester/curves/auswertechart.h"
#include "tester/curves/auswertungsrechnung.h"
#include "tester/curves/kurventracer.h"
#include "tester/curves/zeichenelemente.h"
#include "tester/pruefverfahren/laufwache.h"

#include <QImage>

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class AuswerteChartView;
class GridWidget;
class QChart;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QBarSeries;
class QBarSet;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QValueAxis;
class QVBoxLayout;
class ProgrammTakt;
class PruefUmgebung;
class RoehrenLogik;

class TfrmKennlinienAuswerten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKennlinienAuswerten(QWidget *parent = nullptr);
    ~TfrmKennlinienAuswerten() override;

    AuswerteChart modell;
    // Series 1..25 as the curve set's series interface (the picker's targets).
    KurvenSerie *kurvenSerie(int nummer);

    // Handlers.
    void FormCreate();
    void FormActivate();
    void btnLoeschenClick();
    void btnHinzufuegenClick();
    void KennlinieNeuZeichnenExecute();
    void btnLadenMessdatenClick();
    void btnZwischenablageClick();
    void crtKennlinieMouseDown(Qt::MouseButtons tasten, int x, int y);
    void crtKennlinieMouseMove(Qt::MouseButtons tasten, int x, int y);
    void btnOKClick();
    void chkAutoscaleClick();
    void chkGitterlinienClick();
    void actFadenkreuztabelleLoeschenExecute();
    // Stored pixel positions (annotations, markers) moved to the current plot size.
    void actSkalierenExecute();
    // The curve tracer ("CurveTrace"): the curve count and modes applied to the sweep
    // grids, the grids' normalisation, the run, and the editing aids, the parameter file,
    // the reset and the column-0 fill.
    void actMaxKurvenExecute();
    void grdUg1Exit();
    void grdUaExit();
    void grdUg2Exit();
    void grdUg3Exit();
    void grdUhExit();
    void btnStartClick();
    void actSpalte0FuellenExecute();
    void rbnSystem1Click();
    void rbnSystem2Click();
    void rbnSystem3Click();
    void rbnUg1VarClick();
    void rbnUaVarClick();
    void rbnUg2VarClick();
    void RadioGroup1Click();
    void UpDown1KurvenClick();
    void edtAnzahlKurvenExit();
    void btnUg1Click();
    void btnUaClick();
    void btnUg2Click();
    void btnUg3Click();
    void btnUhClick();
    void btnUg1ColDownClick();
    void btnUg1ColUpClick();
    void edtVerzoegerungExit();
    void edtUg1BisExit();
    void chkPentodeMinusClick();
    void chkSwapG1G3Click();
    void btnSpeichereParameterClick();
    void btnLadeParameterClick();
    void CurveTraceParameterSpeichernExecute();
    // False when the file does not open or is refused (a log line says why).
    bool CurveTraceParameterLadenExecute();
    void CurveTraceParameterZuruecksetzenExecute();
    // The tube loader's side: a parameter file found for the loaded tube, or none.
    bool tracerDateiLaden(const QString &pfad);
    void tracerZuruecksetzen();
    // The mode of electrode e (Tracer::Elektrode) as the tab's buttons show it.
    int tracerModus(int e) const;
    // The tab's settings as the parameter file holds them, and back onto the controls.
    Tracer::CtpParameter ctpAusFenster() const;
    void ctpAnwenden(const Tracer::CtpParameter &p);
    // Chart interaction and markers.
    void crtKennlinieClickSeries(int nummer, int punktIndex, int x, int y);
    void crtKennlinieClick();
    void chtRepaintExecute();
    void btnHintergrundfarbeClick();
    void btnMaximizeClick();
    void trkMaximumChange();
    void btnDruckenClick();
    // The colour dialog ColorDialog1: false (nothing changed) when cancelled.
    bool farbeWaehlen(int &farbwert);
    // The series (1..25) and its point index under a click in chart pixels; false for none.
    bool serieBeiKlick(int x, int y, int &nummer, int &punktIndex) const;
    // Axis values at chart pixels and back.
    QPointF wertBeiPixel(double x, double y) const;
    QPointF pixelVonWert(const QPointF &wert) const;
    // Constructed curves and the polynomial function.
    void FunktionBildenExecute();
    void btnKennlinieSteilheitClick();
    void btnVerlustleistungshyperbelClick();
    void btnWiderstandsgeradeClick();
    void Button1Click();
    void Button2Click();
    // What the two buttons do: the two systems of a double triode compared by their G1
    // curves or by their anode curves.
    void systemeNachG1Vergleichen();
    void systemeNachAnodeVergleichen();
    void updSystemNrClick();
    // Distortion analysis.
    void updSystemNrKlirrClick();
    void UpDownKennlinieNrKlirrClick();
    void btnInKennlinieKlirrClick();
    void btnKlirrfaktorRechnenClick();
    // Heading of an evaluation: requested name (data tube name) when a comparison tube was
    // followed, else the data tube name.
    static QString UeberschriftAusRoehre();
    // The picker's value table as numbers.
    QList<Auswerterechnung::Wertepunkt> wertetabelle() const;
    // Curve CSV file.
    void btnBildSpeichernClick();
    bool BildSpeichernCSVExecute();
    QString ExportDateinameBilden(const QString &name) const;
    void btnCSVZurueckladenClick();
    // Pictures of the chart: the chart drawn on white at its full size (also while the
    // window is hidden), saved as bmp or jpg, re-loaded as the background over the whole chart.
    QImage chartBild();
    bool BildSpeichernJPGBMPExecute();
    void bildZurueckladen();
    void btnBemerkungenInGrafikEinbettenClick();
    void FormKeyDown(int taste);
    // Annotations and the chart-side controls.
    void btnTextClick();
    void btnPfeilClick();
    void btnLinieClick();
    void btnZeichnenAufmachenClick();
    void btnZeichnenFertigClick();
    void ZeichenmodusBeenden();
    void grdZeichnenClickCell(int spalte, int zeile);
    void grdZeichnenCellsChanged();
    // False when the key typed into the current cell is dropped.
    bool grdZeichnenKeyPress(int taste, const QString &text);
    void grdZeichnenGetCellColor(int spalte, int zeile);
    void crtKennlinieClickLegend();
    void btnGrafikLadenClick();
    void btnGrafikEntfernenClick();
    void btnScaleClick();
    void edtMessungNummerChange();
    // Easy-match: the table of measurements (tab "easy-match"), its reference measurement
    // and the loading of many measurements (tab "easy-match II").
    void btnLoeschenTabelleKennlinienClick();
    void btnMessdatenNachTabelleClick();
    // What the two buttons do: the table of measurements emptied; the loaded measurement
    // into the table (or as its reference).
    void tabelleKennlinienLeeren();
    void messdatenNachTabelle();
    // Shows a page of the window (0 the curves, 1 easy-match).
    void seiteZeigen(int seite);
    void MessdatenFuerKennlinienaufnahmeKopierenExecute();
    void MessDatenFuerKennlinienaufnahmePruefenExecute();
    void grdTabelleKennlinienClickCell(int zeile, int spalte);
    void grdTabelleKennlinienMouseDown(Qt::MouseButtons tasten);
    void btnTabelleNachZwischenablageClick();
    void btnTabelleSpeichernClick();
    void btnTabelleLadenClick();
    // Writes the easy-match file whole; false (log line, then a 2 s wait unless the caller
    // says it in a box of its own) when it could not.
    bool VizeRavorTableSpeichernExecute(bool warten = true);
    // Reads the easy-match file; false when it is missing or refused. The line naming a
    // refused file goes to fehler when given (the start-up logs it), else to memMeldung.
    bool VizeRavorTableLadenExecute(QString *fehler = nullptr);
    void btnAutoMatchClick();
    void btnMultiLoadClick();
    void btnVizeRavorVonBDLadenMehrereClick();
    void memBarcodereaderKeyDown(int taste);
    void btnLaMessdBestandsDBClick();
    // The mode the table matches (true: G1 curves) and, with the table cleared, a new one.
    bool easyMatchG1Kurven() const;
    void easyMatchNeuBeginnen(bool g1Kurven);
    // The main window's stock number, whether it may be edited, and the stock record's name
    // it shows beside it. Before the window is built they wait for its build, where the
    // number is set without running the window's change handler: the main window ran its
    // own for that number already.
    void messungNummerUebernehmen(const QString &text);
    void messungNummerFreigeben(bool an);
    void bestandNameZeigen(const QString &name);
    // The close handler (the window only hides).
    void FormClose();
    // 1 when the loaded measurement's recording parameters equal the reference.
    int easyMatchPasst = 0;
    // The path the easy-match table is saved to and loaded from.
    QString easyMatchDatei;
    // The cursor readout from every mouse move of the application while the window is active.
    void ApplicationEvents1Message(QEvent *e);
    Zeichnen::Vorgaben zeichenVorgaben;
    // The background picture of the chart; ganz: over the whole chart, else the plot area.
    QImage hintergrundBild;
    bool hintergrundGanz = false;
    // One line at the end of the message memo memMeldung.
    void MemoZeileAnhaengenText(const QString &zeile);
    // Puts one curve of the curve set into a series through the picker (also the batch run's
    // matching step).
    bool ueberPickerHinzufuegen(const QString &art, int system, int kurve, const QString &strom, int ziel,
                                const QString &name);

    // The chart drawn again from the model (series numbers 1..25, 0 axes and overlay only).
    void chartAktualisieren(int nummer = 0);
    // The plot area in chart pixels.
    QRectF plotFlaeche() const;
    // A radio group (a group box the language files address as "TRadioGroup") with its items.
    static QGroupBox *radioGruppe(QWidget *eltern, const char *name, const QString &titel, const QStringList &eintraege);
    // Index of a radio group's checked button (-1 none) and its choice.
    static int gruppenIndex(const QGroupBox *gruppe);
    static void gruppenIndexSetzen(QGroupBox *gruppe, int index);
    // The two label lines of a marker as the chart shows them now.
    void markierungsTexte(const Markierung &m, QString &oberText, QString &unterText) const;
    // Lines of the remarks memo (none for an empty memo).
    QStringList bemerkungsZeilen() const;
    // The track-bar current limit.
    static int trackbarGrenze();

    AuswerteChartView *crtKennlinie = nullptr;
    QChart *chart = nullptr;
    QValueAxis *achseLinks = nullptr;
    QValueAxis *achseUnten = nullptr;
    QList<QLineSeries *> serien; // 1..25 at index 0..24
    QLabel *Image1 = nullptr;
    QSlider *trkMaximum = nullptr;
    QCheckBox *chkAutoscale = nullptr;
    QCheckBox *chkGitterlinien = nullptr;
    QPushButton *btnLoeschen = nullptr, *btnMaximize = nullptr, *btnLadenMessdaten = nullptr;
    QPushButton *btnLaMessdBestandsDB = nullptr, *btnScale = nullptr, *btnOK = nullptr;
    QPlainTextEdit *memMeldung = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // "Daten +".
    QCheckBox *chkMausSpannung = nullptr, *chkMausStrom = nullptr, *chkMausVerlustleistung = nullptr;
    QCheckBox *chkMausSteilheit = nullptr, *chkMausInnenwiderstand = nullptr;
    QRadioButton *rbnMarkerGross = nullptr, *rbnMarkerKlein = nullptr, *rbnMarkerKein = nullptr;
    QPushButton *btnHinzufuegen = nullptr;
    GridWidget *grdZeichnen = nullptr;
    QGroupBox *grpZeichnen = nullptr, *grpMausDaten = nullptr;
    QPushButton *btnText = nullptr, *btnPfeil = nullptr, *btnLinie = nullptr;
    QPushButton *btnZeichnenAufmachen = nullptr, *btnZeichnenFertig = nullptr;
    QLabel *labAnweisung = nullptr;
    QPushButton *btnGrafikLaden = nullptr, *btnGrafikEntfernen = nullptr;
    QPushButton *btnBemerkungenInGrafikEinbetten = nullptr;
    QSpinBox *updSystemNr = nullptr;
    QLabel *labWatt = nullptr;
    QLabel *labHintergrundgrafikFile = nullptr;
    // "easy-match", "easy-match II".
    GridWidget *grdTabelleKennlinien = nullptr;
    GridWidget *grdMessdaten = nullptr;
    QRadioButton *rbnMatchKennlinien = nullptr, *rbnUg2UaKennlinie = nullptr;
    QPushButton *btnLoeschenTabelleKennlinien = nullptr, *btnMessdatenNachTabelle = nullptr;
    QPushButton *btnTabelleNachZwischenablage = nullptr, *btnTabelleSpeichern = nullptr, *btnTabelleLaden = nullptr;
    QPushButton *btnAutoMatch = nullptr, *btnMultiLoad = nullptr, *btnVizeRavorVonBDLadenMehrere = nullptr;
    QLineEdit *edtMultiLoadName = nullptr, *edtMultiLoadAb = nullptr, *edtMultiLoadBis = nullptr;
    QPlainTextEdit *memBarcodereader = nullptr;
    // "Export/Imp.".
    QGroupBox *radGrafikSpeichernFormat = nullptr;
    QGroupBox *radGrafikSpeichernZiel = nullptr;
    QPushButton *btnBildSpeichern = nullptr, *btnCSVZurueckladen = nullptr, *btnZwischenablage = nullptr;
    QLineEdit *edtUeberschrift = nullptr;
    QPlainTextEdit *memBemerkungAuswertung = nullptr;
    QLineEdit *edtMessungNummer = nullptr;
    QLabel *labSynchroTubeStockRName = nullptr;
    QLabel *labSpannungAnCursor = nullptr, *labStromAnCursor = nullptr;
    QPushButton *btnHintergrundfarbe = nullptr, *btnDrucken = nullptr;
    QGroupBox *grpSpezielleKurven = nullptr, *grpVergleichZweiSysteme = nullptr;
    QLabel *labSystemNr = nullptr;
    QPushButton *btnVerlustleistungshyperbel = nullptr, *btnWiderstandsgerade = nullptr;
    QLineEdit *edtRa = nullptr, *edtUb = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    // "Klirrfaktor".
    QLabel *labSystemNrKlirr = nullptr, *labKennlinieNr = nullptr;
    QSpinBox *updSystemNrKlirr = nullptr, *UpDownKennlinieNrKlirr = nullptr;
    QLineEdit *edtRA2 = nullptr;
    QCheckBox *chkUebertrager = nullptr, *chkWiderstand = nullptr;
    QPushButton *btnInKennlinieKlirr = nullptr, *btnKlirrfaktorRechnen = nullptr;
    QLabel *labGesamtklirrfaktor = nullptr, *labG1Gleichspannung = nullptr, *labG1Wechselspannung = nullptr;
    QLabel *labKathodenwiderstand = nullptr, *labIaRuhe = nullptr, *labIg2Ruhe = nullptr, *labIkRuhe = nullptr;
    QLabel *labUbetrieb = nullptr, *labUa = nullptr, *labVerstaerkung = nullptr, *labDynamischeSteilheit = nullptr;
    QLabel *labWechselstromleistung = nullptr, *labAnodenverlustleistung = nullptr;
    QChart *crtKlirrfaktor = nullptr;
    QBarSeries *SeriesKlirrfaktor = nullptr;
    // Window state of the chart interaction.
    Auswerterechnung::Polynomfit polynomfit;
    int entfernterPunktFlag = 0;
    QPointF entfernterPunkt;
    int gegriffenerPunkt = 0;
    QString steigungsQuelleTitel;
    int steigungsZiel = 23;
    int farbdialogFarbe = 0; // the colour ColorDialog1 holds
    int gespeicherteHoehe = 0; // window height before "<>"
    // "CurveTrace".
    GridWidget *grdUg1 = nullptr, *grdUa = nullptr, *grdUg2 = nullptr, *grdUg3 = nullptr, *grdUh = nullptr;
    QGroupBox *grpUg1 = nullptr, *grpUa = nullptr, *grpUg2 = nullptr, *grpUg3 = nullptr, *grpUh = nullptr;
    QRadioButton *rbnUg1Var = nullptr, *rbnUg1Konst = nullptr, *rbnUg1Steps = nullptr;
    QRadioButton *rbnUaVar = nullptr, *rbnUaKonst = nullptr, *rbnUaSteps = nullptr;
    QRadioButton *rbnUg2Var = nullptr, *rbnUg2Konst = nullptr, *rbnUg2Steps = nullptr;
    QRadioButton *rbnUg3Konst = nullptr, *rbnUg3Steps = nullptr;
    QRadioButton *rbnUhKonst = nullptr, *rbnUhSteps = nullptr;
    QLineEdit *edtUg1Sch = nullptr, *edtUaSch = nullptr, *edtUg2Sch = nullptr, *edtUg3Sch = nullptr, *edtUhSch = nullptr;
    QPushButton *btnUg1 = nullptr, *btnUa = nullptr, *btnUg2 = nullptr, *btnUg3 = nullptr, *btnUh = nullptr;
    QLineEdit *edtUg1Bis = nullptr, *edtUaAb = nullptr, *edtUg2Ab = nullptr;
    QLineEdit *edtAnzahlKurven = nullptr, *edtVerzoegerung = nullptr;
    QSpinBox *UpDown1Kurven = nullptr, *UpDown1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *rbnSystem1 = nullptr, *rbnSystem2 = nullptr, *rbnSystem3 = nullptr;
    QCheckBox *chkPentodeMinus = nullptr, *chkSwapG1G3 = nullptr, *chkGrafikVorherLoeschen = nullptr;
    QLabel *labAktuellerStep = nullptr;
    QPushButton *btnStart = nullptr;
    // The shared stop rule over a tracer run, and its tick while the recording runs.
    ProgrammTakt *tmrTracerWache = nullptr;
    const Laufwache &tracerWache() const { return m_tracerWache; }
    QPushButton *btnSpeichereParameter = nullptr, *btnLadeParameter = nullptr, *btnResetParameter = nullptr;
    // The captions of grpUg1 and grpUg3 when "G1<->G3" was ticked.
    QString gespeicherterTitelUg1, gespeicherterTitelUg3;
    // Full path of the parameter file to write or read.
    QString tracerDatei;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The tube logic of the running program (the main window's); null without one.
    static RoehrenLogik *hauptLogik();
    // What reaches the window before its widgets are built (they are built at its first
    // show or use, common/fensteraufbau.h) waits as plain state that the build applies:
    // the easy-match table the start-up loads (and the end writes back when the window
    // was never built), and the tracer tab's reset at a tube load.
    struct EasyMatchStand;
    std::shared_ptr<EasyMatchStand> m_easyMatchWartet;
    void easyMatchZeigen(const EasyMatchStand &stand);
    // Column 0 of the tracer's sweep grids, the captions and boxes the column-0 fill takes
    // from system s of the loaded tube. Reading it makes s the tube's current system and
    // finds its type's row, as the fill always did.
    struct Spalte0 {
        QString ug1, ua, ug2, ug3, uh, systemart;
        Tracer::Beschriftungen b;
    };
    static Spalte0 spalte0Lesen(PruefUmgebung &u, int system);
    void spalte0Zeigen(const Spalte0 &w);
    // Set while a reset that waited for the build is applied: the fills show these values.
    std::optional<Spalte0> m_spalte0Wartet;
    bool m_tracerResetWartet = false;
    struct NummerStand {
        std::optional<QString> text, name;
        std::optional<bool> an;
    };
    std::optional<NummerStand> m_nummerWartet;
    NummerStand &nummerWartet();
    void aufbauen();
    void zeichnenAufbauen(QVBoxLayout *l);
    // The open dialog of "zurückladen" at the save location's folder (pattern muster); the
    // chosen file, empty when cancelled. "anderer Speicherort" keeps its folder.
    QString importDateiWaehlen(const QString &muster, const QString &filter);
    // A placed annotation in row r: its point from the click, then the new entry row.
    void klickEintragen(int r, int spalteX, int spalteY, const QRectF &plot);
    void platziert(int r);
    void zeichnungenZeichnen(QPainter &p, int links, int oben);
    // Waits until the chart is clicked or the placing is cancelled; true on a click.
    bool aufKlickWarten();
    // Starts a placing: auto scale off, panel open, instruction, buttons off.
    void platzierenBeginnen(int meldung);
    void platzierenEnden();
    void farbzelleSetzen(int spalte, int zeile, int farbwert);
    void cursorAnzeigen(int x, int y);
    void anwendungsfilterSetzen(bool an);
    std::unique_ptr<QObject> m_anwendungsfilter;
    bool m_zeichnenFuellt = false;
    bool m_bildAufnahme = false;
    int m_vorigesKreuzX = 0;
    void unterlageZeichnen(QPainter &p, const QRectF &plot);
    void serieUebertragen(int nummer);
    void spezielleKurvenAufbauen(QWidget *seite, QVBoxLayout *l);
    // The number of an edit or label; a message and false when it is no number (named by
    // feld) or 0 (message text nullMeldung).
    bool zahlUngleichNull(const QString &text, const QString &feld, int nullMeldung, double &wert) const;
    void klirrAufbauen(QWidget *seite);
    // Connects a button whose action loads, draws or clears curves: while curves are
    // recorded the click only logs why it waits.
    void gesperrtVerbinden(QPushButton *b, void (TfrmKennlinienAuswerten::*handler)());
    void easyMatchAufbauen(QWidget *tabelle, QWidget *laden);
    void easyMatchVerbinden();
    // True when the main window's loader applied the file, else false with a memo line.
    bool messdatenGeladen(const QString &datei);
    // A run over many files: begun (memo, tab, flags), one file put through the loader
    // (source 2) and added as a row unless it is unusable or idPasst refuses it, ended.
    void mehrfachBeginnen();
    void mehrfachDatei(const QString &pfad, const std::function<bool(const QString &)> &idPasst = {});
    void mehrfachEnden();
    // The table's mouse and the barcode memo's keys; true when the event was taken.
    bool easyMatchEreignis(QObject *o, QEvent *e);
    bool m_barcodeBeschaeftigt = false;
    bool m_tabelleLinksGedrueckt = false;
    QPoint m_tabelleDruckZelle;
    void popupAktion(int item, int nummer, int punktIndex, double px, double py);
    void pickerTabelleFuellen(const AuswerteSerie &s, const QString &leereSpannung);
    void zweiSystemeVergleichen(const QString &art, int bemerkung);
    bool m_popupBeiDruck = false;
    // grdUg1's row height and column width as created; "<>" restores the sweep grids to them.
    int m_sweepZeilenhoehe = 0, m_sweepSpaltenbreite = 0;
    QSize m_gespeicherteGroesse, m_gespeicherteChartGroesse;
    void achsenUebertragen();
    void tracerAufbauen(QWidget *seite);
    void tracerVerbinden();
    GridWidget *sweepGrid(int e) const;
    QLineEdit *schrittEdit(int e) const;
    QGroupBox *gruppe(int e) const;
    void sweepNormalisieren(int e);
    void schrittFuellen(int e);
    void spalteZeigen(int e, bool letzte);
    void spaltenSetzen(GridWidget *g, int n);
    // True (with the log line) while a tracer run is in progress.
    bool tracerSperrt(const QString &aktion);
    // The tracer run's tick: the tester's reports, the program's end and the window's
    // close end the run at the recording's next wait (see the definition).
    void tracerWacheTakt();
    Laufwache m_tracerWache;
    void systemKlick(int system);
    void tracerHauptfensterZeigen();
    // The tab's settings as the parameter file holds them, and back onto the controls.
    QRadioButton *m_systemVorher = nullptr;
    std::unique_ptr<AuswerteKurvenSerie> m_kurvenSerien[Auswertung::kSerien];
    QString m_letzteImportDatei; // the open dialog's previous file
};

// The evaluation window; nullptr while it is not built into the window table.
TfrmKennlinienAuswerten *Auswertefenster();
// The same window object without building its widgets: only for what works on a window
// not built yet (the easy-match file at the start-up and at the end, the stock number).
TfrmKennlinienAuswerten *AuswertefensterObjekt();
// The program folder as the current folder again (after a file dialog or search).
void programmordnerZurueck();
// True (and a log line naming the action) while a curve recording runs: user actions that
// drive the curve picker or load or clear curves wait for its end.
bool KennlinienlaufSperrt(const QString &aktion);
