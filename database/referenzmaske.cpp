/*
 * Carries one record at a time between a database table and the dialog's form. Showing the window
 * runs FormActivate, which either starts a new record or reads, displays and locks the current
 * one. Reading fills the program-wide values in referenz() and GlobalNachForm shows them; a save
 * goes the other way through FormNachGlobal. Record number, hit index and refusal flag are shared
 * in roehrenDb().
 */
#include "database/referenzmaske.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "platform/programmtakt.h"
#include "tester/database/roehrendbzustand.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

ReferenzMaske::ReferenzMaske(QWidget *parent) : QDialog(parent)
{
    tmrSchliesseForm = new ProgrammTakt(300, this);
    tmrSchliesseForm->setObjectName(QStringLiteral("tmrSchliesseForm"));
    connect(tmrSchliesseForm, &ProgrammTakt::timeout, this, &ReferenzMaske::tmrSchliesseFormTimer);

    m_leiste = new QWidget(this);
    auto *zeile = new QHBoxLayout(m_leiste);
    zeile->setContentsMargins(0, 0, 0, 0);
    grpNavigation = new QGroupBox(QStringLiteral("Navigation Datensatz"), m_leiste);
    grpNavigation->setObjectName(QStringLiteral("grpNavigation"));
    auto *nav = new QHBoxLayout(grpNavigation);
    btnZurueck = new QPushButton(QStringLiteral("<"), grpNavigation);
    btnZurueck->setObjectName(QStringLiteral("btnZurueck"));
    btnVor = new QPushButton(QStringLiteral(">"), grpNavigation);
    btnVor->setObjectName(QStringLiteral("btnVor"));
    btnNeuer = new QPushButton(QStringLiteral("&neu"), grpNavigation);
    btnNeuer->setObjectName(QStringLiteral("btnNeuer"));
    btnDublizieren = new QPushButton(QStringLiteral("&duplizieren"), grpNavigation);
    btnDublizieren->setObjectName(QStringLiteral("btnDublizieren"));
    for (QPushButton *b : {btnZurueck, btnVor, btnNeuer, btnDublizieren})
        nav->addWidget(b);
    btnAbbrechen = new QPushButton(QStringLiteral("abbrechen"), m_leiste);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnOK = new QPushButton(QStringLiteral("speichern"), m_leiste);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    zeile->addWidget(grpNavigation);
    zeile->addStretch();
    zeile->addWidget(btnAbbrechen);
    zeile->addWidget(btnOK);
    // QDialog would otherwise let Enter in an input field press one of these buttons.
    for (QPushButton *b : {btnZurueck, btnVor, btnNeuer, btnDublizieren, btnAbbrechen, btnOK})
        b->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, &ReferenzMaske::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &ReferenzMaske::btnAbbrechenClick);
    connect(btnVor, &QPushButton::clicked, this, &ReferenzMaske::btnVorClick);
    connect(btnZurueck, &QPushButton::clicked, this, &ReferenzMaske::btnZurueckClick);
}

QWidget *ReferenzMaske::knopfLeiste()
{
    return m_leiste;
}

void ReferenzMaske::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // activating again would read the record anew and overwrite unsaved input.
    if (e->spontaneous())
        return;
    FormActivate();
}

void ReferenzMaske::FormActivate()
{
    RoehrenDbZustand &z = roehrenDb();
    if (z.neuerDatensatzAngefordert) {
        z.neuerDatensatzAngefordert = false;
        neuBeiAktivierung();
    } else {
        // Must be cleared before the lock is taken: ReferenzSatzFreigeben skips the release while
        // this flag is set, so a leftover one would keep the record locked after closing.
        referenz().ungespeichert = false;
        // A negative number reads record 0; cast directly, -1 would become 4294967295.
        datensatzLesen(static_cast<quint32>(std::max(0, z.aktuellerDatensatz)));
        GlobalNachForm();
        sperrErgebnis(ReferenzSatzSperren());
    }
    emit aktiviert();
}

void ReferenzMaske::neuerSatzBeginnen()
{
    RoehrenDbZustand &z = roehrenDb();
    z.neuSortierenNoetig = 1;
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    // The number is only a proposal: with this flag the save starts from a blank buffer, and
    // aktuellerDatensatz afterwards becomes the record really written.
    referenz().ungespeichert = true;
}

void ReferenzMaske::sperrErgebnis(int ergebnis)
{
    // The same operator holds today's lock: the record is open elsewhere.
    if (ergebnis == -2)
        tmrSchliesseForm->start();
}

void ReferenzMaske::tmrSchliesseFormTimer()
{
    tmrSchliesseForm->stop();
    reject();
}

ReferenzSpeichern ReferenzMaske::actSpeichern()
{
    FormNachGlobal();
    const ReferenzSpeichern e = speichern();
    nachSpeichern();
    return e;
}

void ReferenzMaske::btnOKClick()
{
    actSpeichern();
    // A duplicate key or a failed write sets this flag, and the editor stays open with the input.
    if (!roehrenDb().speichernAbgelehnt)
        accept();
}

void ReferenzMaske::btnAbbrechenClick()
{
    reject();
}

void ReferenzMaske::schritt(int richtung)
{
    RoehrenDbZustand &z = roehrenDb();
    actSpeichern();
    if (z.speichernAbgelehnt)
        return;
    // At either end the index stays: with 5 hits, index 4 is not below 4. The same hit is then
    // read and locked again, which is needed because a successful save released its lock.
    if (richtung > 0 && z.aktuellerTreffer < dbase().trefferanzahl - 1)
        ++z.aktuellerTreffer;
    else if (richtung < 0 && z.aktuellerTreffer > 0)
        --z.aktuellerTreffer;
    z.aktuellerDatensatz = dbase_trefferdatensatz(z.aktuellerTreffer);
    referenz().ungespeichert = false;
    datensatzLesen(static_cast<quint32>(std::max(0, z.aktuellerDatensatz)));
    GlobalNachForm();
    sperrErgebnis(ReferenzSatzSperren());
}

void ReferenzMaske::btnVorClick()
{
    schritt(1);
}

void ReferenzMaske::btnZurueckClick()
{
    schritt(-1);
}

void ReferenzMaske::done(int r)
{
    // Closing in any way releases the record's lock; nothing is saved.
    tmrSchliesseForm->stop();
    // Runs before QDialog::done, so the lock is released by the time the dialog reports its
    // result.
    ReferenzSatzFreigeben();
    QDialog::done(r);
}
