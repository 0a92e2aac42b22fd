#pragma once
// The installer's only window: the program name and notes of the delivery, the target
// folder, the lists of protected files and of files to back up, the two options, the log
// and the install and close buttons. Its start-up work (unpacking the archive appended to
// the installer, reading "Setup.opt") runs once, at the first activation; the install
// button runs the installation (setup/installer/installation.h).
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Installation;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void FormActivate();
    void ZipForge1ExtractFile(const QString &name);
    void btnInstallierenClick();
    void btnAbbrechenClick();

    // The file the archive is appended to: the running program (tests give another).
    QString eigeneDatei;
    // Prepares each installation run (tests replace its program starter).
    std::function<void(Installation &)> laufVorbereiten;

    QLabel *labProgrammname;
    QLabel *Label2;
    QPlainTextEdit *Memo1;
    QLabel *Label1;
    QLineEdit *edtZielverzeichnis;
    QLabel *Label4;
    QPlainTextEdit *memNichtUeberschreiben;
    QLabel *Label23;
    QPlainTextEdit *memSicherungskopie;
    QCheckBox *chkStarten;
    QCheckBox *chkSetupBeenden;
    QLabel *Label3;
    QPlainTextEdit *labMeldungen;
    QPushButton *btnInstallieren;
    QPushButton *btnAbbrechen;
    QLabel *labWarten;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void log(const QString &zeile);
    bool entpacken();
    bool optionenLesen();
    void tempOrdnerEntfernen();

    bool m_gestartet = false;
    bool m_laeuft = false;
};
