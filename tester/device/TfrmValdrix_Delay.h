#pragma once
// The timing delays in milliseconds that the link, the tests and the curve recording wait.
// The edits are filled on the first activation after opening, so typing survives a
// switch to another window; "&OK" takes them over and writes "ValdrixDelay.dat".
#include "tester/device/einstellungsdialog.h"

class TfrmValdrix_Delay : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_Delay(QWidget *parent = nullptr);

    void GlobalNachMaske() { WerteZeigen(); }
    bool MaskeNachGlobal() { return WerteUebernehmen(); }
};
