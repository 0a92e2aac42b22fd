/*
 * Lets the operator assign six source curves to twenty target series and keeps the answer in its
 * own controls and in the property "tag". Each show runs FormActivate, which clears the cancel
 * mark and sets up the mapping anew. Both buttons end in done(), where the mark is set, and
 * abgebrochen() reads it afterwards.
 */
#include "tester/curves/TfrmKennlinienKopieAuswahl.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "platform/gridwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKennlinienKopieAuswahl::TfrmKennlinienKopieAuswahl(QWidget *parent) : KurvenZuordnungsDialog(6, 20, parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienKopieAuswahl::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienKopieAuswahl"));
    setWindowTitle(QStringLiteral("Kennlinien kopieren"));
    setProperty("tag", 0);
    edtRName = new QLineEdit(this);
    edtRName->setObjectName(QStringLiteral("edtRName"));
    labSystem = new QLabel(this);
    labSystem->setObjectName(QStringLiteral("labSystem"));
    labID = new QLabel(this);
    labID->setObjectName(QStringLiteral("labID"));
    auto kasten = [this](const char *name, const QString &text, bool an) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(an);
        return c;
    };
    chkRName = kasten("chkRName", QStringLiteral("Röhre"), false);
    chkID = kasten("chkID", QStringLiteral("#ID_"), false);
    chkSystem = kasten("chkSystem", QStringLiteral("System"), false);
    chkInSystem = kasten("chkInSystem", QStringLiteral("Ia/Ig2"), true);
    chkSpannungswerte = kasten("chkSpannungswerte", QStringLiteral("Spannungswerte"), true);
    chkGrafikVorherLoeschen = kasten("chkGrafikVorherLoeschen", QStringLiteral("Grafik vorher löschen"), false);
    seite->addWidget(edtRName);
    seite->addWidget(labSystem);
    seite->addWidget(labID);
    for (QCheckBox *c : {chkRName, chkID, chkSystem, chkInSystem, chkSpannungswerte, chkGrafikVorherLoeschen})
        seite->addWidget(c);
    // clicked comes from the operator only, so code can preset this box with setChecked without
    // running the handler.
    connect(chkGrafikVorherLoeschen, &QCheckBox::clicked, this, &TfrmKennlinienKopieAuswahl::chkGrafikVorherLoeschenClick);
    pfeilKnoepfe();
    connect(knopf("btnOK", QStringLiteral("OK")), &QPushButton::clicked, this, &TfrmKennlinienKopieAuswahl::btnOKClick);
    connect(knopf("btnAbbrechen", QStringLiteral("abbrechen")), &QPushButton::clicked, this,
            &TfrmKennlinienKopieAuswahl::btnAbbrechenClick);
    seite->addStretch();
    FensterKonvention(this, QStringLiteral("KennlinienKopieAuswahl"), Beschriftung::Unveraendert);
}

void TfrmKennlinienKopieAuswahl::showEvent(QShowEvent *e)
{
    KurvenZuordnungsDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienKopieAuswahl::FormActivate()
{
    // The same dialog object can be shown repeatedly; without this reset an earlier cancel would
    // still be reported after a later OK.
    setProperty("tag", 0);
    actStandardcopyExecute();
    // The targets are numbered from 1, matching their rows; row 0 is not touched.
    for (int t = 1; t <= zuordnung.ziele(); ++t)
        grdKopierenNach->setCell(0, t, QString::number(t));
}

void TfrmKennlinienKopieAuswahl::btnOKClick()
{
    accept();
}

void TfrmKennlinienKopieAuswahl::btnAbbrechenClick()
{
    reject();
}

// QDialog leads accept(), reject(), Esc and the close box through here. The mark is set before the
// base class ends the dialog, so it is valid when a modal call returns. Accepted leaves the 0 from
// FormActivate in place.
void TfrmKennlinienKopieAuswahl::done(int r)
{
    if (r != QDialog::Accepted)
        setProperty("tag", 1);
    KurvenZuordnungsDialog::done(r);
}

void TfrmKennlinienKopieAuswahl::chkGrafikVorherLoeschenClick()
{
    actStandardcopyExecute();
}
