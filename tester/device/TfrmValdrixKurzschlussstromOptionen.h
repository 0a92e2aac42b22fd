#pragma once
// The short-circuit cut-off parameters: per supply the share of the current full scale
// and of the nominal voltage at which the supervision switches off, and the current limit
// of the 600-V range. The edits are filled on the first activation after opening; "&OK"
// takes them over (with the copy of the G2 factor) and writes "Kurzschluss.dat".
#include "tester/device/einstellungsdialog.h"

class TfrmValdrixKurzschlussstromOptionen : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmValdrixKurzschlussstromOptionen(QWidget *parent = nullptr);

    void GlobalFormular() { WerteZeigen(); }
    bool FormularGlobal();

protected:
    bool Uebernehmen() override { return FormularGlobal(); }
    // The 600-V limit lies below the anode current's full scale.
    Grenzen grenzen(const Feld &f) const override;
};
