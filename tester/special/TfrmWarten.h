#pragma once
// The warm-up window: shown modally by a test that has just switched the supplies on. It
// counts the seconds, draws the anode current over time and ends the wait after a fixed
// time, when the anode current has stayed steady (autostart), at the longest waiting time,
// on an alarm, or when the operator starts or aborts. The result is the abort code:
// 1 started, -1 aborted, -2 longest waiting time passed, -3 over-current, -5..-8 (and the
// link's -10) the alarms of the main window. In edit mode it only edits the autostart
// settings, which "AutoStartOptionen.dat" keeps between runs and presets ("*.apf") store.
#include <QDialog>
#include <QList>
#include <QPointF>

class ProgrammTakt;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QRadioButton;
class QValueAxis;
class QWidget;
struct AutostartWerte;

class TfrmWarten : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmWarten(QWidget *parent = nullptr);

    // Reads an autostart file into the controls; a file that does not open changes nothing.
    void AutoStartDateiLaden(const QString &pfad);
    // local settings folder + "AutoStartOptionen.dat": read at start-up, written at shut-down
    // (a failed write is logged, followed by a 2-s wait).
    void AutoStartOptionenLadenExecute();
    bool AutostartOptionenSpeichernExecute();
    // The ten values the controls hold, and back.
    AutostartWerte autostartWerte() const;
    void autostartWerteSetzen(const AutostartWerte &w);

    // Handlers (the window's signals reach them; tests call the timers' ticks directly).
    void FormActivate();
    void FormClose();
    bool FormKeyDown(int taste);
    void btnOKClick();
    void btnAbbrechenClick();
    void rbnMaxWarteSClick(int sekunden);
    void edtAutoZeitExit();
    void edtAutoZeit23Exit();
    void edtKarrenzZeitExit();
    void edtAutoZeitChange();
    void chkAutostartAusClick();
    void btnSaveAutostartProfileClick();
    void btnLoadAutostartProfileClick();
    void WarteTimer1Timer();
    void tmrCloseDialogeTimer();
    void actChtIaWarmupVorbereitenExecute();

    // The points of the current wait (seconds, mA), all of them; the chart draws a
    // thinned copy of a long wait.
    const QList<QPointF> &warmupPunkte() const { return m_punkte; }

    QLabel *labWarteS = nullptr;
    QRadioButton *rbnMaxWarteS300 = nullptr;
    QRadioButton *rbnMaxWarteS900 = nullptr;
    QRadioButton *rbnMaxWarteS3600 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *chkKeinAutostart = nullptr;
    QRadioButton *chkAutostart = nullptr;
    QRadioButton *chkAutoNachZeit = nullptr;
    QLineEdit *edtKarrenzZeit = nullptr;
    QLineEdit *edtAutoZeit = nullptr;
    QLineEdit *edtAutoZeit23 = nullptr;
    QLineEdit *edtKarrenz = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *labCountdown = nullptr;
    QLabel *labWarteIh = nullptr;
    QLabel *labTmrCloseDialoge = nullptr;
    QPushButton *btnLoadAutostartProfile = nullptr;
    QPushButton *btnSaveAutostartProfile = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *labGetestet = nullptr;
    QLabel *labBearbeitungsmodus = nullptr;
    QChartView *chtIaWarmup = nullptr;
    QLineSeries *seriesAnodenstrom = nullptr;
    QLabel *labSystem[3] = {};
    ProgrammTakt *WarteTimer1 = nullptr;
    ProgrammTakt *tmrCloseDialoge = nullptr;
    QObject *OpenDialog1 = nullptr;
    QObject *SaveDialog1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

public:
    // Every way the window ends comes here: the close box and any reject count as
    // "&abbrechen" while a test waits.
    void done(int ergebnis) override;

private:
    void schliessen();
    void starten();
    void zeitPruefen(QLineEdit *edt);
    QString geltendeZeit();
    bool getestet() const;
    void punktAnzeigen(double sekunde, double ia);
    void presetDialogBeginnen();
    void presetDialogEnden();

    QValueAxis *m_achseX = nullptr;
    QValueAxis *m_achseY = nullptr;
    QList<QPointF> m_punkte;
    qsizetype m_schritt = 1;         // the chart draws every m_schritt-th point
    bool m_neuesterExtra = false;    // its last point is the newest, outside that step
    int m_konstantZaehler = 0;
    int m_ueberstromMeldungen = 0; // the link's count of over-current reports when the wait began
    bool neueUeberstromMeldung() const;
    double m_konstantReferenz = 0.0;
    unsigned char m_zeitverlaufUebernehmen = 1;
    bool m_aktiviert = false;     // FormActivate ran for this showing
    bool m_selbst = false;        // the window closes itself
    int m_countdown = 0;          // seconds left for an open preset dialog
};

// The program's warm-up window reads an autostart file (the batch run's presets).
void AutoStartDateiLaden(const QString &pfad);
