#pragma once
// The webcam window " - Webcam Capture": live preview of the video source while the window
// is active, the source and format choice, and "Foto speichern", which saves the current
// frame (turned 90 degrees to the left when ticked) as a JPEG under the name in its file
// name edit. One window per program; the stock editor reaches it through roehrenDb().webcam.
#include <QDialog>
#include <QImage>

#include <memory>

class BildQuelle;
class ProgrammTakt;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmVideoCapture : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVideoCapture(QWidget *parent = nullptr);
    ~TfrmVideoCapture() override;

    // Starts the webcam (nothing when it runs): up to ten tries to connect the source.
    void Start();
    // Stops the webcam (nothing when it does not run).
    void Stop();
    void btnVideoquelleClick();
    void btnVideoformatClick();
    // Takes the photo under the name in edtDateiname.
    void btnZwischenablageClick();
    void tmrFormAktivTimer();
    bool laeuft() const { return m_laeuft; }
    // Reads "webcam.dat" of the local settings folder; false when it did not open.
    bool webcamDatLesen();

    QWidget *panVideo;
    QLabel *labVideo;
    QPushButton *btnVideoquelle;
    QPushButton *btnVideoformat;
    QPushButton *btnZwischenablage;
    QCheckBox *chkDrehen;
    QLabel *labPreview;
    QLabel *labWarten;
    QLabel *Image2;
    QLineEdit *edtDateiname;
    QLabel *labStatusBar;
    ProgrammTakt *tmrFormAktiv;

signals:
    // The activation (and the start of the webcam) is done.
    void aktiviert();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    bool event(QEvent *e) override;

private:
    void beenden();
    void vorschauZeigen(const QImage &bild);

    std::unique_ptr<BildQuelle> m_quelle;
    bool m_laeuft = false;
    bool m_datGelesen = false;
    bool m_beendet = false;
    QSize m_aufnahme{640, 480};
};
