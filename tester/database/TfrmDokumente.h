#pragma once
// The invisible window that manages the files of one attachment folder: it holds the add
// action the record editors use (the folder is roehrenDb().dateianlagenpfad). Never shown.
#include <QDialog>

class TfrmDokumente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDokumente(QWidget *parent = nullptr);

    // Creates the attachment folder, shows the open dialog and copies the chosen file
    // into the folder; true when a file was copied.
    static bool actDokHinzufuegenExecute();
};
