#pragma once
// The hub of the service and settings windows: one button per dialog, each shown modally.
// The language button ends the program after the language dialog, without saving the
// shut-down files.
#include <QDialog>

class QPushButton;

class TfrmHardwareTest : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmHardwareTest(QWidget *parent = nullptr);

    // The buttons in the order of the hub with the class of the window each opens
    // (empty for "&OK", which closes the hub).
    struct Knopf {
        const char *name;
        const char *beschriftung;
        const char *klasse;
    };
    static const QList<Knopf> &Knoepfe();

    void btnSpannungenSendenClick();
    void btnSpracheClick();
    // Shows the window of a class modally (a line in the message log when it is not
    // built yet).
    void FensterZeigen(const QString &klasse);
};
