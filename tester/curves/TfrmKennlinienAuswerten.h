#pragma once
// The evaluation window: the evaluation chart with its 25 series (model AuswerteChart),
// the track bar and boxes beside it, the buttons outside the tabs, the message memo and
// the six tabs whose grids and controls the analyses of the window use. Shown without
// blocking; one instance for the whole run.
#include "tester/curves/auswertechart.h"

#include <QDialog>
#include <QList>

#include <memory>

class AuswerteChartView;
class GridWidget;
class QChart;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QValueAxis;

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
    void crtKennlinieMouseMove(int x, int y);
    void btnOKClick();
    void chkAutoscaleClick();
    void chkGitterlinienClick();
    void actFadenkreuztabelleLoeschenExecute();
    // Joined by the issues of scaling, the curve tracer and the track bar.
    void trkMaximumChange() {}
    void actSkalierenExecute() {}
    void actMaxKurvenExecute() {}
    // Curve CSV file.
    void btnBildSpeichernClick();
    bool BildSpeichernCSVExecute();
    QString ExportDateinameBilden(const QString &name) const;
    void btnCSVZurueckladenClick();
    // One line at the end of the message memo memMeldung.
    void MemoZeileAnhaengenText(const QString &zeile);

    // The chart drawn again from the model (series numbers 1..25, 0 axes and overlay only).
    void chartAktualisieren(int nummer = 0);
    // The plot area in chart pixels.
    QRectF plotFlaeche() const;
    // Index of a radio group's checked button (-1 none) and its choice.
    static int gruppenIndex(const QGroupBox *gruppe);
    static void gruppenIndexSetzen(QGroupBox *gruppe, int index);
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
    QSpinBox *updSystemNr = nullptr;
    QLabel *labWatt = nullptr;
    QLabel *labHintergrundgrafikFile = nullptr;
    // "easy-match", "easy-match II".
    GridWidget *grdTabelleKennlinien = nullptr;
    GridWidget *grdMessdaten = nullptr;
    // "Export/Imp.".
    QGroupBox *radGrafikSpeichernFormat = nullptr;
    QGroupBox *radGrafikSpeichernZiel = nullptr;
    QPushButton *btnBildSpeichern = nullptr, *btnCSVZurueckladen = nullptr, *btnZwischenablage = nullptr;
    QLineEdit *edtUeberschrift = nullptr;
    QPlainTextEdit *memBemerkungAuswertung = nullptr;
    QLineEdit *edtMessungNummer = nullptr;
    QLabel *labSynchroTubeStockRName = nullptr;
    QLabel *labSpannungAnCursor = nullptr, *labStromAnCursor = nullptr;
    // "CurveTrace".
    GridWidget *grdUg1 = nullptr, *grdUa = nullptr, *grdUg2 = nullptr, *grdUg3 = nullptr, *grdUh = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void aufbauen();
    void unterlageZeichnen(QPainter &p, const QRectF &plot);
    void serieUebertragen(int nummer);
    void achsenUebertragen();
    std::unique_ptr<AuswerteKurvenSerie> m_kurvenSerien[Auswertung::kSerien];
    QString m_letzteImportDatei; // the open dialog's previous file
};

// The evaluation window; nullptr while it is not built into the window table.
TfrmKennlinienAuswerten *Auswertefenster();
// True (and a log line naming the action) while a curve recording runs: user actions that
// drive the curve picker or load or clear curves wait for its end.
bool KennlinienlaufSperrt(const QString &aktion);
