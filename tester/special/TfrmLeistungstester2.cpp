#include "tester/special/TfrmLeistungstester2.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/leistungstester.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Leistungstester;

TfrmLeistungstester2::TfrmLeistungstester2(QWidget *parent) : LeistungstesterFenster(true, "Leistungstester2", parent)
{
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
    gruppe->button(1)->setChecked(true);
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
    Timer3 = Benannt(new ProgrammTakt(200, this), "Timer3");
    connect(Timer3, &ProgrammTakt::timeout, this, &TfrmLeistungstester2::Timer3Timer);
    m_wache.takteSetzen({Timer1, Timer2, Timer3});
}

int TfrmLeistungstester2::pruefspannungsPunkt() const
{
    const QList<QRadioButton *> knoepfe = RadioGroup1->findChildren<QRadioButton *>();
    for (int i = 0; i < knoepfe.size(); ++i)
        if (knoepfe[i]->isChecked())
            return i;
    return 1;
}

void TfrmLeistungstester2::aktivieren()
{
    const QList<QRadioButton *> knoepfe = RadioGroup1->findChildren<QRadioButton *>();
    if (knoepfe[1]->isChecked())
        RadioGroup1Click();
    else
        knoepfe[1]->setChecked(true);
    instrumenteBeschriften({{2, 338, 2}, {3, 339, 2}, {4, 340, 1}, {5, 341, 1}, {6, 342, 2}, {7, 343, 2}});
    RadioGroup1->setTitle(Meldungstext(591));
    vrmElektrodenstrom->setCaption(Meldungstext(592));
}

void TfrmLeistungstester2::RadioGroup1Click()
{
    const Pruefspannung p = PruefspannungFuer(pruefspannungsPunkt());
    m_pruefspannung = p.volt;
    vrmElektrodenstrom->setMaxValue(p.meterMaximum);
    if (m_laeuft && !laufEndePruefen()) {
        Laufwache::Abschnitt abschnitt(m_wache);
        roehre().ug2 = m_pruefspannung;
        if (SchaltUmgebung *su = schaltUmgebung())
            G2SpannungEinschalten(*su);
    }
}

void TfrmLeistungstester2::PinSchalten(int pin)
{
    // Changing a pin ends the heater regulation for the rest of the run.
    schaltung().regelungH = 0;
    MidiSenden(pin, 0);
    WartenMs(50);
    if (laufEndePruefen())
        return;
    const PinSchaltung s = PinSchaltungFuer(punkt(pin), true);
    if (s.maske >= 0)
        MidiSenden(pin, s.maske);
    meldung(PinZeile(s, pin));
}

bool TfrmLeistungstester2::warten(int ms)
{
    WartenMs(ms);
    return !laufEndePruefen();
}

void TfrmLeistungstester2::btnStartClick()
{
    SchaltUmgebung *su = schaltUmgebung();
    const int relais = geraet().delayRelais;
    if (m_wache.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    laufBeginnen();
    m_laeuft = 1;
    Timer1->start();
    Timer2->start();
    Timer3->start();
    ueberwachung().messungLaeuft = 1;
    statusSetzen(336, "red");
    systemKnoepfeSperren(true);
    MidiSenden(Protokoll::kAllesAus, 0);
    if (!warten(relais))
        return;
    actPinsEinschaltenExecute();
    if (!warten(relais))
        return;
    if (su)
        HeizungEinschalten(*su);
    schaltung().regelungH = 1;
    if (!warten(relais))
        return;
    schaltung().regelungG2 = 0;
    g2Anlegen(m_pruefspannung);
    laufEndePruefen();
}

void TfrmLeistungstester2::Timer2Timer()
{
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || laufEndePruefen())
        return;
    if (Ueberstrom())
        abbruch(344);
}

void TfrmLeistungstester2::Timer3Timer()
{
    const double ig2 = verbindung().ig2;
    labElektrodenstrom->setText(ZahlGruppiert(ig2, 3));
    vrmElektrodenstrom->setPosition(std::trunc(ig2 * 1000.0));
}

void TfrmLeistungstester2::btnStopClick()
{
    laufAnhalten(Timer3);
    roehre().ug2 = 0.0;
    ueberwachung().messungLaeuft = 0;
    statusSetzen(337, "black");
    WartenMs(100);
    vrmElektrodenstrom->setPosition(0);
    labElektrodenstrom->setText(QStringLiteral("0"));
}
