#pragma once
// The folders dialog: shows the program folder and the fixed sub-folders, edits the five
// configured folders and lists which files belong in which folder. OK takes the folders
// over, writes "Verzeichnisse_paths.dat" and creates missing folders; it moves no files.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmValdrix_Verzeichnisse : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValdrix_Verzeichnisse(QWidget *parent = nullptr);

    // Reloads the edits from the folder settings file (when it exists) and shows the
    // program folder; runs every time the dialog is shown.
    void FormActivate();

    QLabel *labProgrammPfad;
    QLineEdit *edtMessdatenVerzeichnis;
    QLineEdit *edtEinstellungenPfad;
    QLineEdit *edtEinstellungenPfadGlobal;
    QLineEdit *edtLokaleDatenPfad;
    QLineEdit *edtGlobaleDatenPfad;
    QPushButton *btnEinstellungenPfad;
    QPushButton *btnEinstellungenpfadGlobal;
    QPushButton *btnLokaleDatenPfad;
    QPushButton *btnGobaleDatenPfad;
    QTableWidget *grdDateien = nullptr;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;

    // The five edits in the order of the folder settings.
    QList<QLineEdit *> edits() const;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void fensterBauen();
    void dateienZeigen(int klasse);
    void editVerlassen(QLineEdit *edit);
    void btnOKClick();
};
