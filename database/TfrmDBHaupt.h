#pragma once
// The main window of the database program: a menu of large buttons; each table or
// function opens in its own window, shown modally while this window is hidden. The
// start-up sequence runs at the first activation and again whenever this window is shown
// after a window it opened has closed (not when a message box of the start-up closes).
#include <QMainWindow>

#include <functional>

class EinzelInstanz;
class QLabel;
class QPushButton;
class QStatusBar;

class TfrmDBHaupt : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmDBHaupt(QWidget *parent = nullptr);
    ~TfrmDBHaupt() override;

    void FormCreate();
    // The start-up sequence (when it is due).
    void FormActivate();
    // The end: stale record locks removed, window positions written.
    void FormClose();

    void btnValdrixClick();
    void btnZelArtClick();
    void btnZelSockelClick();
    void btnRegeneriClick();
    void btnTubestockClick();
    void btnInfoClick();
    void btnDruckSchachtelClick();
    void btnInternetLinksClick();
    void btnDatenbankSendenClick();
    void btnProgrammendeClick();
    void labLinkDblClick();
    void VrRunOnce1Exists();

    // Hides this window, shows the window of the class modally and shows this window
    // again (the start-up then runs again). A window that is not built yet says so.
    void modalZeigen(const QString &klasse);

    // Ends the program: after a failed write test and when this window closes (tests
    // replace it).
    std::function<void()> beenden;
    // Whether the start-up ran to its end at least once, and how often it began.
    bool startBeendet() const { return m_startBeendet; }
    int startLaeufe() const { return m_startLaeufe; }

    QPushButton *btnValdrix;
    QPushButton *btnZelArt;
    QPushButton *btnZelSockel;
    QPushButton *btnRegeneri;
    QPushButton *btnTubestock;
    QPushButton *btnDruckSchachtel;
    QPushButton *btnInternetLinks;
    QPushButton *btnDatenbankSenden;
    QPushButton *btnInfo;
    QPushButton *btnProgrammende;
    QLabel *labVersion;
    QLabel *Label3;
    QLabel *labLink;
    QStatusBar *StatusBar1;
    EinzelInstanz *VrRunOnce1 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void tabellenknopf(const QString &opDatei, const QString &tabellenname, const QString &liste);
    // The steps after the write test; false when a step stopped this activation.
    bool startNachSchreibtest();

    bool m_startFaellig = true;   // the next activation runs the start-up
    bool m_startBeendet = false;
    bool m_keinEnde = false;      // the write test failed: no end steps
    bool m_geschlossen = false;
    int m_startLaeufe = 0;
};
