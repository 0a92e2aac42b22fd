/*
 * Builds a fixed-size tool window with one row of needle instruments, each with a value label and
 * a unit label below it. The constructor makes every column through one local helper, stores the
 * instrument and value label in public members, and then sets the colour bands that differ between
 * them. Nothing here measures or refreshes: the labels start at "0" and other code writes through
 * those members, reaching the window through frmErweiterteAnzeige().
 */
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"

#include "common/fensterkonvention.h"
#include "platform/zeigerinstrument.h"
#include "tester/main/fenstererzeugung.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// One set of band colours shared by the instruments, so that green, yellow and red look the same
// on every dial that uses them.
const QColor kGruen(91, 189, 26);
const QColor kGelb(228, 214, 27);
const QColor kRot(200, 27, 2);
} // namespace

TfrmValdrixErweiterteAnzeige::TfrmValdrixErweiterteAnzeige(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixErweiterteAnzeige"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(2, 2, 2, 2);
    // The dialog follows the size its contents ask for, so the operator cannot resize it.
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    auto *gruppe = new QGroupBox(this);
    gruppe->setObjectName(QStringLiteral("grpErweiterteAnzeige"));
    auto *reihe = new QHBoxLayout(gruppe);
    reihe->setContentsMargins(3, 3, 3, 3);
    aussen->addWidget(gruppe);

    // Builds one column and returns the instrument. The value label goes back through the
    // reference parameter wert, which is how labIk and the other label members get set. The
    // captures by reference hold only because the helper is used inside this constructor.
    auto instrument = [&](const char *name, const char *caption, double maximum, const char *label,
                          const char *einheit, QLabel *&wert) {
        auto *spalte = new QVBoxLayout;
        auto *z = new ZeigerInstrument(gruppe);
        z->setObjectName(QString::fromLatin1(name));
        z->setCaption(QString::fromUtf8(caption));
        z->setMaxValue(maximum);
        z->setFarbe(QColor(254, 252, 216));
        z->setTicks(51);
        spalte->addWidget(z);
        auto *panel = new QHBoxLayout;
        wert = new QLabel(QStringLiteral("0"), gruppe);
        wert->setObjectName(QString::fromLatin1(label));
        wert->setAlignment(Qt::AlignCenter);
        panel->addWidget(wert, 1);
        auto *einheitLabel = new QLabel(QString::fromUtf8(einheit), gruppe);
        // The unit label's object name derives from the value label's: "labIk" gives
        // "labIkEinheit".
        einheitLabel->setObjectName(QString::fromLatin1(label) + QStringLiteral("Einheit"));
        panel->addWidget(einheitLabel);
        spalte->addLayout(panel);
        reihe->addLayout(spalte);
        return z;
    };
    // The widths add up to 100: 50 green, 25 yellow, 25 red.
    const QList<ZeigerInstrument::Band> halbGruen = {{50, kGruen}, {25, kGelb}, {25, kRot}};
    vrmIk = instrument("vrmIk", "Ik", 50, "labIk", "mA", labIk);
    vrmIk->setBaender(halbGruen);
    vrmPa = instrument("vrmPa", "Pa", 50, "labPa", "W", labPa);
    vrmPa->setBaender(halbGruen);
    vrmPg2 = instrument("vrmPg2", "Pg2", 50, "labPg2", "W", labPg2);
    vrmPg2->setBaender(halbGruen);
    vrmPh = instrument("vrmPh", "Ph", 50000, "labPh", "W", labPh);
    vrmPh->setBaender({{40, kRot}, {20, kGruen}, {40, kRot}});
    vrIaProzent = instrument("vrIaProzent", "Ia %", 140, "labIaProzent", "%", labIaProzent);
    // Replaces the 51 ticks the helper has just set, so this call has to come after it.
    vrIaProzent->setTicks(50);
    vrIaProzent->setSkalenTexte(7);
    vrIaProzent->setBaender({{28, QColor(255, 0, 0)}, {14, kGelb}}, kGruen);

    FensterKonvention(this, QStringLiteral("ErweiterteAnzeige"), Beschriftung::Unveraendert);
}

TfrmValdrixErweiterteAnzeige *frmErweiterteAnzeige()
{
    // Gives null when the registry has no such window or holds one of another class, so callers
    // must check the result.
    return qobject_cast<TfrmValdrixErweiterteAnzeige *>(FensterVon(QStringLiteral("TfrmValdrixErweiterteAnzeige")));
}
