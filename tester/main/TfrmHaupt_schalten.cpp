// Supply switching of the main window: the actions the operator and the procedures
// trigger (socket wiring, heater with soft start, the G1, G2, G3 and anode supplies, the
// regulated switch-off, all but heater off, the stabiliser ignition and the AC-heating
// offsets) run in the core (tester/core/schalten.h); the window gives them its tables,
// the soft-start window and the displays they touch.
#include "tester/main/TfrmHaupt.h"

#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "tester/device/TfrmValdrix_HSoftstart.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/messmodell.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>

#include <cmath>
#include <functional>

namespace {

QPointer<TfrmValdrix_HSoftstart> &eigenesSoftstartFenster()
{
    static QPointer<TfrmValdrix_HSoftstart> f;
    return f;
}

// The program's soft-start window; one of our own when the window list is not created.
TfrmValdrix_HSoftstart *softstartFenster(QWidget *eltern)
{
    if (auto *f = qobject_cast<TfrmValdrix_HSoftstart *>(FensterVon(QStringLiteral("TfrmValdrix_HSoftstart"))))
        return f;
    QPointer<TfrmValdrix_HSoftstart> &f = eigenesSoftstartFenster();
    if (!f)
        f = new TfrmValdrix_HSoftstart(eltern);
    return f;
}

} // namespace

void TfrmHaupt::schaltenAufbauen()
{
    // The soft-start choice under the tube data, the measurement ID beside the number.
    auto *daten = findChild<QGroupBox *>(QStringLiteral("grpRoehrendaten"));
    chkSoftstart = new QCheckBox(QStringLiteral("Softstart"), daten);
    chkSoftstart->setObjectName(QStringLiteral("chkSoftstart"));
    if (daten && daten->layout())
        daten->layout()->addWidget(chkSoftstart);
    auto *nummer = findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"));
    QWidget *seite = nummer ? nummer->parentWidget() : this;
    edtID = new QLineEdit(seite);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtID->setReadOnly(true);
    edtID->setMaximumWidth(80);
    if (nummer && nummer->parentWidget() && nummer->parentWidget()->layout()) {
        for (QLayout *l : nummer->parentWidget()->findChildren<QLayout *>())
            if (l->indexOf(nummer) >= 0) {
                if (auto *box = qobject_cast<QBoxLayout *>(l))
                    box->insertWidget(l->indexOf(nummer) + 1, edtID);
                break;
            }
    }
}

// ---------------------------------------------------------------------------------------
// The switching actions: bodies in the core, this window as their environment

void TfrmHaupt::SockelBelegungSchaltenExecute() { SockelBelegungSchalten(*this); }
void TfrmHaupt::HeizungEinschaltenExecute() { HeizungEinschalten(*this); }
void TfrmHaupt::G1SpannungEinschaltenExecute() { G1SpannungEinschalten(*this); }
void TfrmHaupt::G2SpannungEinschaltenExecute() { G2SpannungEinschalten(*this); }
void TfrmHaupt::G3SpannungEinschaltenExecute() { G3SpannungEinschalten(*this); }
void TfrmHaupt::AnodenspannungEinschaltenExecute() { AnodenspannungEinschalten(*this); }
void TfrmHaupt::GeregeltAbschaltenExecute() { GeregeltAbschalten(*this); }
void TfrmHaupt::AllesAusserHeizungAusExecute() { AllesAusserHeizungAus(*this); }
void TfrmHaupt::StabiZuendenExecute() { StabiZuenden(*this); }
void TfrmHaupt::WechselspannungsheizungSimulierenExecute() { WechselspannungsheizungSimulieren(*this); }

void TfrmHaupt::messungIdZeigen()
{
    edtID->setText(QString::number(haupt().messungId));
}

void TfrmHaupt::instrumenteBezeichnen()
{
    InstrumenteBezeichnenExecute();
}

bool TfrmHaupt::softstartGewuenscht()
{
    return chkSoftstart->isChecked();
}

void TfrmHaupt::softstartZeigen(double heizspannung, double sekundenProSchritt)
{
    TfrmValdrix_HSoftstart *f = softstartFenster(this);
    f->labHeizspannung->setText(ZahlAllgemein(heizspannung));
    f->labZeit->setText(ZahlAllgemein(sekundenProSchritt));
    f->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    f->show();
}

void TfrmHaupt::softstartFortschritt(int schritt)
{
    softstartFenster(this)->ProgressBar1->setValue(schritt);
}

void TfrmHaupt::softstartSchliessen()
{
    softstartFenster(this)->close();
}

void TfrmHaupt::stopVerbergen()
{
    btnStop->hide();
}

void TfrmHaupt::zuendspannungZeigen(int system, const QString &text)
{
    grdEmission->setCell(system, 9, text);
    messmodell().memoAnhaengen(QStringLiteral("memFadentest"), Meldungstext(256) + text + QStringLiteral(" V"));
}
