#pragma once
// The window base of the database program's three reference record editors (tube types,
// sockets, regeneration modes): activation for a record (read, shown, locked; a lock of
// this operator closes the editor after 300 ms) or for a new one (no lock), save, OK,
// cancel, back and forward through the hit list, and the release of the lock however the
// editor closes. The editors give the form, the reading and the save of their table.
#include "database/referenztabellen.h"

#include <QDialog>

class ProgrammTakt;
class QGroupBox;
class QPushButton;

class ReferenzMaske : public QDialog {
    Q_OBJECT
public:
    explicit ReferenzMaske(QWidget *parent = nullptr);

    void FormActivate();
    // Save: FormNachGlobal, then the table's save; the outcome.
    ReferenzSpeichern actSpeichern();
    void btnOKClick();
    void btnAbbrechenClick();
    void btnVorClick();
    void btnZurueckClick();
    void tmrSchliesseFormTimer();

    virtual void FormNachGlobal() = 0;
    virtual void GlobalNachForm() = 0;

    QGroupBox *grpNavigation;
    QPushButton *btnZurueck;
    QPushButton *btnVor;
    QPushButton *btnNeuer;
    QPushButton *btnDublizieren;
    QPushButton *btnAbbrechen;
    QPushButton *btnOK;
    ProgrammTakt *tmrSchliesseForm;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    // Reads record n into the program-wide values.
    virtual void datensatzLesen(quint32 n) = 0;
    // The table's save of the values.
    virtual ReferenzSpeichern speichern() = 0;
    // A new record at activation (the request flag is cleared already).
    virtual void neuBeiAktivierung() = 0;
    // After a save (the number of a new mode may have changed).
    virtual void nachSpeichern() {}

    // The navigation buttons in their group, OK and cancel in a row; the editor places it.
    QWidget *knopfLeiste();
    // The lock result of a record shown: -2 closes the editor after 300 ms.
    void sperrErgebnis(int ergebnis);
    // A record number for a new record (the first deleted record or the end), unlocked.
    void neuerSatzBeginnen();

    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void schritt(int richtung);
    QWidget *m_leiste = nullptr;
};
