#include "tester/special/TfrmLeistungstester.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "platform/programmtakt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/leistungstester.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

using namespace Leistungstester;

TfrmLeistungstester::TfrmLeistungstester(QWidget *parent) : LeistungstesterFenster(false, "Leistungstester", parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmLeistungstester::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - Leistungsprüfer 1"));
    auto *gruppe = Benannt(new QGroupBox(QStringLiteral("Elektrodenspannung:"), this), "grpElektrodenspannung");
    auto *gl = new QGridLayout(gruppe);
    potA = Benannt(new QSlider(Qt::Horizontal, gruppe), "potA");
    potA->setRange(0, 80);
    potA->setValue(40);
    potG1 = Benannt(new QSlider(Qt::Horizontal, gruppe), "potG1");
    potG1->setRange(0, 10);
    potG1->setValue(5);
    gl->addWidget(BenanntesLabel(gruppe, "labSonstige", "sonstige"), 0, 0);
    gl->addWidget(BenanntesLabel(gruppe, "labA0", "0 V"), 0, 1);
    gl->addWidget(potA, 0, 2);
    gl->addWidget(BenanntesLabel(gruppe, "labA80", "80 V"), 0, 3);
    gl->addWidget(BenanntesLabel(gruppe, "labG1", "G1"), 1, 0);
    gl->addWidget(BenanntesLabel(gruppe, "labG10", "0 V"), 1, 1);
    gl->addWidget(potG1, 1, 2);
    gl->addWidget(BenanntesLabel(gruppe, "labG110", "10V"), 1, 3);
    mitte->addWidget(gruppe);
    auto *warnung = BenanntesLabel(this, "labWarnung",
                                   "Achtung: Test nur kurz durchführen, da Gitter 1 stark überlastet werden kann! "
                                   "(Elektrodenspannungen feinfühlig regeln!)");
    warnung->setWordWrap(true);
    warnung->setStyleSheet(QStringLiteral("color: red;"));
    mitte->addWidget(warnung);
    memAnleitung = Benannt(new QPlainTextEdit(this), "memAnleitung");
    memAnleitung->setReadOnly(true);
    memAnleitung->setPlainText(QStringLiteral(
        "Leistungsprüfer:\n"
        "Kathode an Masse, Anode und alle Gitter an die Elektrodenspannung: das Ein- und Ausschalten einzelner "
        "Elektroden zeigt ihre Steuerwirkung oder eine Unterbrechung.\n"
        "Wird bei einer indirekt geheizten Röhre die Kathode von Masse getrennt, muss der Strom verschwinden; "
        "fließt er weiter, hat die Röhre einen Heizfaden-Kathodenschluss.\n"
        "Bei einer Röhre ohne Daten findet man die Kathode, indem man eine Elektrode nach der anderen an Masse legt: "
        "nur dann fließt Strom.\n"
        "Die Elektrode, die der Kathode am nächsten liegt (normalerweise G1), ändert den Strom am stärksten."));
    mitte->addWidget(memAnleitung);
    connect(potA, &QSlider::valueChanged, this, &TfrmLeistungstester::potAChange);
    connect(potG1, &QSlider::valueChanged, this, &TfrmLeistungstester::potG1Change);
    Timer4 = Benannt(new ProgrammTakt(200, this), "Timer4");
    connect(Timer4, &ProgrammTakt::timeout, this, &TfrmLeistungstester::Timer4Timer);
    m_wache.takteSetzen({Timer1, Timer2, Timer4});
}

void TfrmLeistungstester::aktivieren()
{
    instrumenteBeschriften({{2, 320, 0}, {3, 321, 0}, {4, 322, 1}, {5, 323, 1}, {6, 324, 2}, {7, 325, 2}});
}

void TfrmLeistungstester::PinSchalten(int pin)
{
    const PinSchaltung s = PinSchaltungFuer(punkt(pin), false);
    MidiSenden(pin, s.maske);
    meldung(PinZeile(s, pin));
}

void TfrmLeistungstester::potAChange()
{
    m_sonstige = potA->value();
}

void TfrmLeistungstester::potG1Change()
{
    m_g1 = potG1->value();
}

void TfrmLeistungstester::btnStartClick()
{
    SchaltUmgebung *su = schaltUmgebung();
    RoehrenDaten &r = roehre();
    if (m_wache.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    laufBeginnen();
    Timer1->start();
    Timer2->start();
    Timer4->start();
    r.ua = 0.0;
    r.ug2 = 0.0;
    systemKnoepfeSperren(true);
    MidiSenden(Protokoll::kAllesAus, 0);
    actPinsEinschaltenExecute();
    if (laufEndePruefen())
        return;
    if (su)
        HeizungEinschalten(*su);
    if (laufEndePruefen())
        return;
    schaltung().regelungH = 1;
    potAChange();
    potG1Change();
    m_laeuft = 1;
    ueberwachung().messungLaeuft = 1;
    statusSetzen(318, "red");
    Timer4Timer();
}

void TfrmLeistungstester::Timer4Timer()
{
    SchaltUmgebung *su = schaltUmgebung();
    // A switching waits for its echoes with the events running: a tick due meanwhile waits
    // for the next one, so no command is issued while another waits for its echo.
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || !su || laufEndePruefen())
        return;
    RoehrenDaten &r = roehre();
    if (m_sonstige != r.ua) {
        r.ua = m_sonstige;
        AnodenspannungEinschalten(*su);
    }
    if (laufEndePruefen())
        return;
    if (m_g1 != r.ug2)
        g2Anlegen(m_g1);
    laufEndePruefen();
}

void TfrmLeistungstester::Timer2Timer()
{
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || laufEndePruefen())
        return;
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    const int text = GrenzenPruefen(v.ia, v.ig2, g.maxMAnodenstrom, g.maxMG2Strom, Ueberstrom());
    if (text != 0)
        abbruch(text);
}

void TfrmLeistungstester::btnStopClick()
{
    // The run and its timers end before the all-off waits for its echo, so no tick of
    // them comes in between.
    laufAnhalten(Timer4);
    ueberwachung().messungLaeuft = 0;
    statusSetzen(319, "black");
}
