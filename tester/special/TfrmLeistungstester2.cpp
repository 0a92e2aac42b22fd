/*
 * Lets the operator pick one of three test voltages and shows the electrode current that the run
 * reports. The checked button becomes an index, the index gives a voltage and a meter scale, and
 * the voltage goes to the run. The current comes back through two signals, one carrying a value
 * and one clearing the display. Activating the window selects the middle voltage again.
 */
#include "tester/special/TfrmLeistungstester2.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/special/leistungstester.h"
#include "tester/special/leistungstesterlauf.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Leistungstester;

TfrmLeistungstester2::TfrmLeistungstester2(QWidget *parent)
    : LeistungstesterFenster(true, "Leistungstester2", new Leistungstester2Lauf, parent)
{
    Timer3 = lauf()->Timer3;
    connect(lauf(), &Leistungstester2Lauf::elektrodenstrom, this, &TfrmLeistungstester2::stromZeigen);
    connect(lauf(), &Leistungstester2Lauf::elektrodenstromAus, this, &TfrmLeistungstester2::stromAusZeigen);
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmLeistungstester2::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - Leistungsprüfer 2"));
    auto *zeile = new QHBoxLayout;
    RadioGroup1 = Benannt(new QGroupBox(QStringLiteral("Prüfspannung"), this), "RadioGroup1");
    RadioGroup1->setProperty("vclKlasse", QStringLiteral("TRadioGroup"));
    auto *rl = new QVBoxLayout(RadioGroup1);
    auto *gruppe = new QButtonGroup(RadioGroup1);
    const char *const punkte[] = {"300 V (max 1,3 mA)", "150 V (max 0,65 mA)", "  50 V (max 0,22 mA)"};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(punkte[i]), RadioGroup1);
        gruppe->addButton(r, i);
        rl->addWidget(r);
    }
    // Checked before the connection below exists, so this choice sends nothing; aktivieren passes
    // it to the run.
    gruppe->button(1)->setChecked(true);
    // A change toggles two buttons, the old one off and the new one on. Reacting to the second
    // alone sets the voltage once per change.
    connect(gruppe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an)
            RadioGroup1Click();
    });
    zeile->addWidget(RadioGroup1);
    vrmElektrodenstrom = Benannt(new ZeigerInstrument(this), "vrmElektrodenstrom");
    vrmElektrodenstrom->setCaption(QStringLiteral("Elektrodenstrom µA"));
    vrmElektrodenstrom->setMaxValue(650);
    zeile->addWidget(vrmElektrodenstrom, 1);
    labElektrodenstrom = BenanntesLabel(this, "labElektrodenstrom", "0");
    zeile->addWidget(labElektrodenstrom);
    zeile->addWidget(BenanntesLabel(this, "labMA", "mA"));
    mitte->addLayout(zeile);
}

int TfrmLeistungstester2::pruefspannungsPunkt() const
{
    // The index relies on the buttons being found in the order they were created: 0 for 300 V, 1
    // for 150 V, 2 for 50 V. Without a checked button the middle one counts.
    const QList<QRadioButton *> knoepfe = RadioGroup1->findChildren<QRadioButton *>();
    for (int i = 0; i < knoepfe.size(); ++i)
        if (knoepfe[i]->isChecked())
            return i;
    return 1;
}

void TfrmLeistungstester2::aktivieren()
{
    const QList<QRadioButton *> knoepfe = RadioGroup1->findChildren<QRadioButton *>();
    // setChecked on a button that is already checked emits nothing, so the handler is called
    // directly in that case; otherwise the toggle calls it.
    if (knoepfe[1]->isChecked())
        RadioGroup1Click();
    else
        knoepfe[1]->setChecked(true);
    instrumenteBeschriften({{2, 338, 2}, {3, 339, 2}, {4, 340, 1}, {5, 341, 1}, {6, 342, 2}, {7, 343, 2}});
    RadioGroup1->setTitle(Meldungstext(591));
    vrmElektrodenstrom->setCaption(Meldungstext(592));
}

Leistungstester2Lauf *TfrmLeistungstester2::lauf() const
{
    return static_cast<Leistungstester2Lauf *>(m_lauf);
}

double TfrmLeistungstester2::pruefspannung() const
{
    return lauf()->pruefspannung();
}

void TfrmLeistungstester2::RadioGroup1Click()
{
    const Pruefspannung p = PruefspannungFuer(pruefspannungsPunkt());
    vrmElektrodenstrom->setMaxValue(p.meterMaximum);
    lauf()->pruefspannungSetzen(p.volt);
}

void TfrmLeistungstester2::Timer3Timer()
{
    lauf()->stromTakt();
}

void TfrmLeistungstester2::stromZeigen(double ma)
{
    labElektrodenstrom->setText(ZahlGruppiert(ma, 3));
    // Converts to whole µA by cutting off, not rounding: 0.2158 mA puts the needle at 215.
    vrmElektrodenstrom->setPosition(std::trunc(ma * 1000.0));
}

void TfrmLeistungstester2::stromAusZeigen()
{
    vrmElektrodenstrom->setPosition(0);
    labElektrodenstrom->setText(QStringLiteral("0"));
}
