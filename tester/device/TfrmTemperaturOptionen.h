#pragma once
// The heat-sink temperature limits: fan off, fan on and abort. The edits are filled on
// every activation; there is no cancel: every way of closing takes the edits over, keeps
// the abort limit at or below 120 °C and the fan-off limit below the fan-on limit, and
// writes "TemperaturOptionen.dat". While the dialog is open the heat-sink supervision
// rests and resumes with the new limits.
#include "tester/device/einstellungsdialog.h"

class TfrmTemperaturOptionen : public EinstellungsDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmTemperaturOptionen(QWidget *parent = nullptr);

    void GlobalNachFormular() { WerteZeigen(); }
    bool FormularNachGlobal() { return WerteUebernehmen(); }
    // Take-over, the two checks and the file; false (the dialog stays open) on a bad edit.
    bool FormClose();

protected:
    void Geoeffnet() override;
    void Geschlossen() override;
    void done(int r) override;

private:
    unsigned char m_ueberwachungVorher = 0;
};
