#pragma once
// The choice of the output-curve kind of a system: Ia over Ua, Ia over Ug2, or triode /
// ultralinear Ia over Ua with Ug2 following. Its "tag" property carries the kind both
// ways (0 "UA/IA", 1 "UG2/IA", 2 "UA+UG2/IA"): the caller presets it and enables the
// kinds the system type allows, the dialog checks the preset kind when it is shown and
// leaves the kind checked when it closes. A click on an enabled kind closes it.
#include <QDialog>

class QPlainTextEdit;
class QRadioButton;

class TfrmAG2Kennl : public QDialog {
    Q_OBJECT
    // The controls, built at the first show (common/fensteraufbau.h).
    void fensterBauen();

public:
    explicit TfrmAG2Kennl(QWidget *parent = nullptr);

    void FormActivate();
    void rbnAClick();
    void FormClose();

    QRadioButton *rbnA = nullptr;
    QRadioButton *rbnG2 = nullptr;
    QRadioButton *rbnTriodemode = nullptr;
    QPlainTextEdit *memHinweis = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool m_aktiviert = false; // the preset was applied for this showing
};
