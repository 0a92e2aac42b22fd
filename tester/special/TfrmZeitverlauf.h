#pragma once
// The time course of the anode current: one system of the loaded tube switched on at its
// typical operating point, the anode current read at a fixed interval into a table and a
// chart; "RUg" reads it with the G1 vacuum-test resistor in the grid line, "alternierend"
// switches that resistor in and out on every reading. The run ends by its total time,
// "Sto&p", closing, Esc or an alarm with its own switch-off sequence; the last reading can
// go back into the result grid as the typical value. The chart prints and copies. The run
// itself is ZeitverlaufLauf: the window hands it the settings of its controls and shows
// what it reports.
#include "tester/special/duennekurve.h"
#include "tester/special/zeitverlauflauf.h"

#include <QDialog>
#include <QList>
#include <QPointF>

#include <memory>

class GridWidget;
class ProgrammTakt;
class QButtonGroup;
class QChart;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QValueAxis;
struct StapelEinstellungen;

class TfrmZeitverlauf : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmZeitverlauf(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void edtIntervallChange();
    void zeitenrechnenExecute();
    void btnStartClick();
    // One reading: the elapsed time and the current into the next table row, the chart's
    // point and, when it needs more room, the left axis.
    void messwertEintragen(double ia);
    void btnStopClick();
    void btnRugClick();
    void trkMaximumChange();
    void btnZurueckClick();
    void btnAllesLoeschenClick();
    void btnTabelleZwischenablageClick();
    void btnGrafikZwischenablageClick();
    void btnDruckenClick();
    // The warm-up wait's curve (s, mA) into the series "Ia" with the axes' maxima.
    void aufwaermkurveUebernehmen(const QList<QPointF> &punkte, double xMax, double yMax);

    // The batch job's settings for the run (system, soft start, mode, write-back, interval,
    // number of readings, sound test, grid resistor).
    void stapelVorgabenUebernehmen(const StapelEinstellungen &s);

    // 0 "normal", 1 "RUg", 2 "alternierend".
    int modus() const;
    void modusSetzen(int m);
    // The settings of the controls as a run takes them over.
    ZeitverlaufLauf::Vorgaben vorgaben() const;
    ZeitverlaufLauf &lauf() { return *m_lauf; }
    bool laeuft() const { return m_lauf && m_lauf->laeuft(); }
    const Laufwache &wache() const { return m_lauf->wache(); }
    int naechsteZeile() const { return m_lauf->naechsteZeile(); }
    int grenze() const { return m_grenze; }
    double linkeAchseMaximum() const;
    double untereAchseMaximum() const;
    QLineSeries *serie(int spalte) const;
    // The readings of a column (1 "Ia", 2 "Ia RUg"), all of them.
    const QList<QPointF> &punkte(int spalte) const;

    QTabWidget *PageControl1 = nullptr;
    QGroupBox *grpVorgaben = nullptr;
    QLineEdit *edtIntervall = nullptr;
    QLineEdit *edtAnzahlMessungen = nullptr;
    QLabel *labGesamtzeit = nullptr;
    QGroupBox *grpModus = nullptr;
    QButtonGroup *modusGruppe = nullptr;
    QRadioButton *rbnSystemA = nullptr, *rbnSystemB = nullptr, *rbnSystemC = nullptr;
    QCheckBox *chkSoftstartHeizung = nullptr;
    QCheckBox *chkTypWertZurueckschreiben = nullptr;
    QCheckBox *chkSoundtest = nullptr;
    QPushButton *btnRug = nullptr;
    QLabel *labInfo = nullptr;
    GridWidget *grdMesswerte = nullptr;
    QPlainTextEdit *memBemerkungAuswertung = nullptr;
    QChartView *chtAnodenstrom = nullptr;
    QLineSeries *seriesAnodenstrom = nullptr;
    QLineSeries *SeriesAnodenstromRUg = nullptr;
    QSlider *trkMaximum = nullptr;
    QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnZurueck = nullptr;
    QPushButton *btnTabelleZwischenablage = nullptr, *btnGrafikZwischenablage = nullptr;
    QPushButton *btnDrucken = nullptr, *btnAllesLoeschen = nullptr;
    ProgrammTakt *tmrZeitverlauf = nullptr;
    ProgrammTakt *tmrStroemeUeberwachen = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void bedienungSperren(bool gesperrt);
    void linkeAchseSetzen(double y);
    // The run's reading into the table's selection, the left axis and the curve.
    void messwertZeigen(int spalte, int zeile, double sekunden, double ia);
    // The curves of emptied columns (0: both).
    void kurvenLeeren(int spalte);
    double nennIa() const;

    // The two series keep every reading and draw at most about 500 each.
    std::unique_ptr<DuenneKurve> m_kurve[2];
    DuenneKurve &kurve(int spalte) { return *m_kurve[spalte == 2 ? 1 : 0]; }
    QChart *m_chart = nullptr;
    QValueAxis *m_achseX = nullptr;
    QValueAxis *m_achseY = nullptr;
    ZeitverlaufLauf *m_lauf = nullptr;
    int m_grenze = 255;
    bool m_schliesst = false;
    bool m_offen = false;
};
