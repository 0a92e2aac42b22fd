#pragma once
// The about box: product name, version, copyright, comment, the tester's firmware
// version, the program folder, the notices, and links to the maker's mail and web page.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class TfrmValdrixInfo : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixInfo(QWidget *parent = nullptr);

    // Fills the labels; runs every time the box is shown.
    void FormActivate();
    void Label5Click();
    void Label6Click();

    // The firmware version byte of the connected tester (firmware x 10, 0 when no tester
    // answered); the tester program connects its link state here.
    std::function<int()> firmwareVersion;

    QLabel *labProduktname;
    QLabel *labVersion;
    QLabel *labCopyright;
    QLabel *labKommentare;
    QLabel *labFW;
    QLabel *labFirmwareVersion;
    QLabel *labProgrammPfad;
    QLabel *labTasteF1;
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *OKButton;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
