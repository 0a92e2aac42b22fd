#pragma once
// The language dialog and the start-up step that applies the chosen language file.
// The choice is kept in "sprache.spr" in the current directory (the program folder);
// the language files lie beside it.
#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

class TfrmUebersetzung : public QDialog {
    Q_OBJECT
public:
    // clientForm: the client set-up tool's form, which neither preselects the current
    // language, nor opens the list, nor moves the focus, nor reacts to Enter.
    explicit TfrmUebersetzung(QWidget *parent = nullptr, bool clientForm = false);

    // Start-up: asks for a language when none was chosen yet, reads "sprache.spr" and
    // applies the chosen language file unless it is the built-in German.
    void actSpracheLadenExecute();
    // Reads the language file named by the chosen language and applies its records;
    // "language-file not found" when it cannot be opened.
    void actFremdspracheLadenExecute();

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QComboBox *cboSprache;
    QPushButton *btnOK;
    QTextEdit *rtfMitteilung;
    QAction *actFremdspracheLaden;
    QAction *actSpracheLaden;

    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

public slots:
    void done(int ergebnis) override;

private:
    void FormActivate();
    void FormClose();

    bool m_client;
};

// The language of Qt's own texts for a language file: "de" for the built-in German (and
// while no file was read), "fr" and "it" for files named after French or Italian, "" (Qt's
// English) for English and any other language.
QString QtSpracheVonSprachdatei(const QString &sprachdatei);

// File that holds the chosen language file's name.
inline QString spracheSprDatei() { return QStringLiteral("sprache.spr"); }
