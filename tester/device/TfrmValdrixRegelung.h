#pragma once
// The regulation thresholds: the dead bands around the targets of the heater, anode and
// G2 regulation, for 8-bit cards and for the 12-bit heater card (the group of the heater
// card in use is shown). The edits are filled on every activation; "&OK" takes them over,
// writes "ValdrixRegelung.dat" and confirms with "Daten gespeichert".
#include "tester/device/einstellungsdialog.h"

class QGroupBox;

class TfrmValdrixRegelung : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixRegelung(QWidget *parent = nullptr);

    void GlobalRegelung() { WerteZeigen(); }
    bool RegelungGlobal() { return WerteUebernehmen(); }

    QGroupBox *grp8BitDAC = nullptr;
    QGroupBox *grp12BitDAC = nullptr;

protected:
    void FormActivate() override;
    void Gespeichert() override;
};
