/*
 * Ties showing, key presses and the end of a dialog to hooks of the derived window; showing sets
 * m_offen and schliessenFaellig uses it up.
 */
#include "tester/special/anzeigeroehrenfenster.h"

#include <QKeyEvent>

void AnzeigeroehrenFenster::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Set before FormActivate, so a close during the activation already counts as due.
    m_offen = true;
    FormActivate();
}

void AnzeigeroehrenFenster::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void AnzeigeroehrenFenster::done(int ergebnis)
{
    FormClose();
    QDialog::done(ergebnis);
}

bool AnzeigeroehrenFenster::schliessenFaellig()
{
    if (!m_offen)
        return false;
    m_offen = false;
    return true;
}
