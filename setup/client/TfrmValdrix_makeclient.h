#pragma once
// The main window of the client set-up tool: it points the settings and data folders of a
// workstation of a network installation to a local and a common folder, moves the shared
// files into the common folder, asks for the operator and the hardware preset, and puts
// the shortcuts and the file type of measured data on this workstation.
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfrmUebersetzung;
class TfrmUpdate;
class TfrmValdrix_EinstellungenSichern;
class TfrmValdrix_Verzeichnisse;

class TfrmValdrix_makeclient : public QWidget {
    Q_OBJECT
public:
    explicit TfrmValdrix_makeclient(QWidget *parent = nullptr);

    // The shared dialogs the tool creates after its main window.
    struct Dialoge {
        TfrmUebersetzung *sprache = nullptr;
        TfrmValdrix_Verzeichnisse *verzeichnisse = nullptr;
        TfrmUpdate *benutzer = nullptr;
        TfrmValdrix_EinstellungenSichern *presets = nullptr;
    };
    void dialogeSetzen(const Dialoge &d) { m_d = d; }

    void FormActivate();
    void btnInstallClientClick();
    void btnAbbrechenClick();

    // The running program's file, whose folder is the program folder (tests give another).
    QString programmdatei;
    // Ends the application after the abort message (tests replace it).
    std::function<void()> beenden;

    QLabel *Label3;
    QLabel *Label13;
    QLabel *Label14;
    QLabel *Label4;
    QLabel *Label12;
    QLabel *labProgrammPfad;
    QLabel *Label1;
    QLineEdit *edtMakeclient_localpfad;
    QLabel *Label2;
    QLineEdit *edtMakeclient_globalpfad;
    QLabel *Label5;
    QLabel *Label11;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label9;
    QLabel *Label8;
    QLabel *Label10;
    QPlainTextEdit *memMeldung;
    QPushButton *btnInstallClient;
    QPushButton *btnAbbrechen;
    QLabel *Image1;

private:
    void log(const QString &zeile);
    void ordnerEinstellen();
    void gemeinsameDateienVerschieben();
    void verknuepfungen();

    Dialoge m_d;
    bool m_gestartet = false;
};

// The default local folder of a workstation: the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share) + "valdrix_local_data_and_settings/".
QString LokalerStandardordner();
