#pragma once
// Settings presets window: saves the ten device settings files under a name and loads a
// saved set back. After a restore outside the first installation the program ends, so
// that the next start reads the restored files.
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmValdrix_EinstellungenSichern : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_EinstellungenSichern(QWidget *parent = nullptr);

    // Fills the window: runs every time it is shown.
    void FormActivate();
    void btnEinstellungenSichernClick();
    void btnSicherungenZurueckladenClick();

    // Shows the window modally in its first-installation form with the given text.
    void erstinstallationZeigen(const QString &text);

    // 1 in first-installation mode, 0 otherwise.
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    // Run before the program ends after a restore: the tester program sets its end
    // receive block and its no-save flag here, so the closing program neither handles
    // tester messages nor writes its settings over the restored files.
    std::function<void()> beendenVorbereiten;
    // Ends the application (without closing the main window). Tests replace it.
    std::function<void()> beenden;

    QLineEdit *editNameSicherung;
    QLabel *Label1;
    QTableWidget *grdVorhandeneSicherungen;
    QTableWidget *grdZuSicherndeDateien;
    QLabel *labPfad;
    QPushButton *btnEinstellungenSichern;
    QPushButton *btnSicherungenZurueckladen;
    QPushButton *btnOK;
    QFrame *panErstinstallation;
    QLabel *labErstinstallation;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int m_tag = 0;
    bool m_textFest = false;
};
