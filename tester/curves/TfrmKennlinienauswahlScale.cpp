/*
 * Copies the axis ends shown by the evaluation chart into three text fields at each show and
 * writes the typed values back into the chart model on OK. The constructor only hands fensterBauen
 * to FensterAufbauen as a callback, so the control pointers stay null until that has run. Only the
 * bottom axis pair is compared; a refused pair leaves the dialog open with its error marks. Both
 * accept and reject end in done, which clears these marks, so the next show starts without them.
 */
#include "tester/curves/TfrmKennlinienauswahlScale.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QValueAxis>

namespace {

// A sketch of a chart with its three range ends.
QPixmap chartSkizze()
{
    QPixmap bild(120, 90);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setPen(Qt::black);
    p.drawLine(15, 5, 15, 75);
    p.drawLine(15, 75, 115, 75);
    p.setPen(QPen(Qt::blue, 2));
    p.drawPolyline(QPolygon({QPoint(20, 72), QPoint(40, 50), QPoint(70, 30), QPoint(110, 20)}));
    return bild;
}

} // namespace

TfrmKennlinienauswahlScale::TfrmKennlinienauswahlScale(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienauswahlScale::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienauswahlScale"));
    setWindowTitle(QStringLiteral("Bereichsenden der Grafik manuell wählen"));
    setModal(true);
    auto *l = new QGridLayout(this);
    auto edit = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtYmax = edit("edtYmax", QStringLiteral("300"));
    edtXmin = edit("edtXmin", QStringLiteral("0,00"));
    edtXmax = edit("edtXmax", QStringLiteral("0,00"));
    picGrafik = new QLabel(this);
    picGrafik->setObjectName(QStringLiteral("picGrafik"));
    picGrafik->setPixmap(chartSkizze());
    labError = new QLabel(QStringLiteral("X-Achse: Minimum muss kleiner als Maximum sein"), this);
    labError->setObjectName(QStringLiteral("labError"));
    labError->setStyleSheet(QStringLiteral("color: red; background-color: yellow"));
    labError->hide();
    btnOK = new QPushButton(QStringLiteral("o.k."), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAbbrechen = new QPushButton(QStringLiteral("abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    // QDialog presses an auto-default button when Enter is typed in a field; switching the
    // property off here keeps Enter from doing so.
    btnOK->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);
    l->addWidget(edtYmax, 0, 0);
    l->addWidget(picGrafik, 0, 1, 2, 2);
    l->addWidget(edtXmin, 2, 1);
    l->addWidget(edtXmax, 2, 2);
    l->addWidget(labError, 3, 0, 1, 3);
    l->addWidget(btnOK, 4, 1);
    l->addWidget(btnAbbrechen, 4, 2);
    connect(btnOK, &QPushButton::clicked, this, &TfrmKennlinienauswahlScale::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmKennlinienauswahlScale::btnAbbrechenClick);
    FensterKonvention(this, QStringLiteral("KennlinienauswahlScale"), Beschriftung::Unveraendert);
}

void TfrmKennlinienauswahlScale::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienauswahlScale::FormActivate()
{
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!a)
        return;
    // Read from the axis objects and not from modell.achsen, so an automatic end appears as the
    // number the chart shows at the moment.
    edtYmax->setText(ZahlAllgemein(a->achseLinks->max()));
    edtXmin->setText(ZahlAllgemein(a->achseUnten->min()));
    edtXmax->setText(ZahlAllgemein(a->achseUnten->max()));
}

void TfrmKennlinienauswahlScale::btnOKClick()
{
    const double xMin = TextNachDouble(edtXmin->text()), xMax = TextNachDouble(edtXmax->text());
    // Equal ends are refused too, since the axis would have no length: 0 and 0 stays open, -20 and
    // 0 passes. Returning before the model is touched leaves the chart as it was.
    if (xMax <= xMin) {
        labError->show();
        for (QLineEdit *e : {edtXmin, edtXmax})
            e->setStyleSheet(QStringLiteral("background-color: yellow"));
        return;
    }
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (a) {
        AuswerteAchsen &ach = a->modell.achsen;
        // Opened wide first, so that no minimum above the old maximum is refused.
        ach.untenMin = -120;
        ach.untenMax = 800;
        // Each automatic flag has to go off along with its value. With untenMinAuto still set and
        // points from 0 to 250, untenMinWirksam would return 0 and a typed 50 would have no
        // effect.
        ach.linksMaxAuto = false;
        ach.linksMax = TextNachDouble(edtYmax->text());
        ach.untenMinAuto = false;
        ach.untenMin = xMin;
        ach.untenMaxAuto = false;
        ach.untenMax = xMax;
        // Marker and band positions are pixels measured at the old scale, so the current marker is
        // dropped (-1) and the band gets zero width.
        a->modell.aktuelleMarkierung = -1;
        a->actFadenkreuztabelleLoeschenExecute();
        a->modell.bandStart = a->modell.bandEnde;
        a->chkAutoscale->setChecked(false);
        // Redraws once, after all axis values and flags are in place.
        a->chartAktualisieren();
    }
    accept();
}

void TfrmKennlinienauswahlScale::btnAbbrechenClick()
{
    reject();
}

void TfrmKennlinienauswahlScale::FormClose()
{
    labError->hide();
    for (QLineEdit *e : {edtXmin, edtXmax})
        e->setStyleSheet(QString());
}

void TfrmKennlinienauswahlScale::done(int r)
{
    // Runs before the base class hides the dialog and reports its result.
    FormClose();
    QDialog::done(r);
}
