#pragma once
// What the Nixie tester and the counting-tube tester share: their run under the shared
// rule, the activation at every showing, the close sequence once per showing however the
// window ends, and the keys the window handles itself before the dialog does.
#include "tester/pruefverfahren/laufwache.h"

#include <QDialog>

class AnzeigeroehrenFenster : public QDialog {
public:
    virtual void FormActivate() = 0;
    virtual void FormClose() = 0;
    // True when the window handled the key (Esc stops its run).
    virtual bool FormKeyDown(int taste) = 0;

    // The window's run under the shared rule.
    const Laufwache &wache() const { return m_wache; }

    void done(int ergebnis) override;

protected:
    explicit AnzeigeroehrenFenster(QWidget *parent) : QDialog(parent) {}

    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // True once after each showing: the close sequence runs now.
    bool schliessenFaellig();

    bool m_offen = false;
    Laufwache m_wache;
};
