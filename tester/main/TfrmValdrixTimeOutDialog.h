#pragma once
// The red dialog the link shows when the tester stops answering or the port vanishes.
// While it is open it closes and reopens the port once a second; as soon as the port is
// open again it leaves test mode (when the link had failed) and closes itself. The
// operator can instead go on without hardware.
#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

class TfrmValdrixTimeOutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrixTimeOutDialog(QWidget *parent = nullptr);
    ~TfrmValdrixTimeOutDialog() override;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void btnTestmodusClick();
    void tmrTryAgainTimer();

    // Shows the dialog modally unless it is open already (its timer runs).
    void Zeigen();

    QPushButton *btnTestmodus = nullptr;
    QPushButton *btnNochmalProbieren = nullptr; // designed, never shown
    QPushButton *btnSchnittstelle = nullptr;    // designed, never shown
    QStatusBar *StatusBar1 = nullptr;
    QTimer *tmrTryAgain = nullptr;

    // Interval of tmrTryAgain in program milliseconds.
    static constexpr int kIntervallMs = 1000;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool m_imTakt = false;
};

// Shows the link's state (banner, COM LED) on the main window when there is one.
void VerbindungsAnzeigeZeigen();
