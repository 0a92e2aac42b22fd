#pragma once
// The heater soft-start options: the nominal current up to which the short ramp time
// applies, the two ramp times, and the nominal current up to which the quick test heats
// with a raised voltage. The edits are filled on every activation; "&OK" takes them over
// and writes "ValdrixHSoftstartOptionen.dat".
#include "tester/device/einstellungsdialog.h"

class TfrmValdrix_OptionenHeizung : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrix_OptionenHeizung(QWidget *parent = nullptr);

    void GlobalNachMaske() { WerteZeigen(); }
    bool MaskeNachGlobal() { return WerteUebernehmen(); }
};
