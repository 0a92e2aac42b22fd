#pragma once
// The overvoltage detection: by how much a measured voltage may exceed the one sent, per
// supply and range, and the settle time after each switching of a supply before the check
// looks again. The edits are filled on every activation (the lo rows only for 8-bit
// cards); "&OK" takes them over and writes "Ueberspannung.dat".
#include "tester/device/einstellungsdialog.h"

class QLabel;

class TfrmUeberspannungserkennung : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmUeberspannungserkennung(QWidget *parent = nullptr);

    void GlobalNachForm() { WerteZeigen(); }
    bool FormNachGlobal() { return WerteUebernehmen(); }

    QLabel *labUhLo = nullptr;
    QLabel *labUaLo = nullptr;

protected:
    void FormActivate() override;
};
