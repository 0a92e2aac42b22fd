/*
 * Carries out the two testers' runs on the global tube, switching and supervision data. A start
 * opens a section of the guard m_wache, switches everything off, then brings on pins and heater
 * before the test voltages. Since switching and waiting let events run, Stop or an abort can
 * arrive in between; laufEndePruefen() is therefore called after such steps, and the caller gives
 * up when it returns true. m_wache tells whether a run exists, m_laeuft whether ticks and pin
 * changes may act. Every end goes through the tester's stoppen().
 */
#include "tester/special/leistungstesterlauf.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/leistungstester.h"
#include "tester/special/spezialhilfen.h"

using namespace Leistungstester;

// ---- What both testers share ----------------------------------------------------------------

LeistungstesterLauf::LeistungstesterLauf(const char *verfahren, QObject *parent) : QObject(parent), m_verfahren(verfahren)
{
    Timer1 = taktAnlegen(500, "Timer1");
    Timer2 = taktAnlegen(50, "Timer2");
    // grenzTakt() is virtual and is called only when the timer fires, so the derived tester's
    // limits apply.
    connect(Timer2, &ProgrammTakt::timeout, this, [this] { grenzTakt(); });
}

ProgrammTakt *LeistungstesterLauf::taktAnlegen(int ms, const char *name)
{
    auto *t = new ProgrammTakt(ms, this);
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

// Without a callback each pin counts as having no item, which PinSchaltungFuer() treats like
// "aus".
int LeistungstesterLauf::punkt(int pin) const
{
    return m_punktWahl ? m_punktWahl(pin) : -1;
}

void LeistungstesterLauf::statusSetzen(int text, const char *farbe)
{
    emit status(Meldungstext(text), QString::fromLatin1(farbe));
}

void LeistungstesterLauf::meldung(const QString &zeile)
{
    if (MeldungsLog *log = meldungsLog())
        log->Meldung(zeile);
}

void LeistungstesterLauf::laufBeginnen()
{
    // Cleared before the guard begins, so that a code left by an earlier run does not carry over
    // into this one.
    AbbruchSetzen(0);
    m_wache.beginnen(m_verfahren);
}

bool LeistungstesterLauf::laufEndePruefen()
{
    // A run already ended returns true without a second stop, which would send the all-off again.
    if (!m_wache.laeuft())
        return true;
    if (!m_wache.pruefen(HauptUmgebung()))
        return false;
    // stoppen() sets its own status text in black, so the reason of a failure has to be emitted
    // after it to stay visible.
    stoppen();
    if (m_wache.durchFehler())
        emit status(m_wache.grundText(), QStringLiteral("red"));
    return true;
}

void LeistungstesterLauf::laufAnhalten(ProgrammTakt *eigenerTakt)
{
    m_wache.beenden(Laufwache::Grund::Stopp);
    m_laeuft = false;
    Timer1->stop();
    Timer2->stop();
    eigenerTakt->stop();
    emit systemKnoepfeGesperrt(false);
    // Regulation is switched off ahead of the all-off command, which comes last because it waits
    // for its echo.
    schaltung().regelungH = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
}

void LeistungstesterLauf::abbruch(int text)
{
    // The stop comes before the box, so the all-off has been sent however long the message stays
    // open.
    stoppen();
    Prompt::frage(Meldungstext(text), QString(), Prompt::Knoepfe::Ok, Prompt::Symbol::Fehler);
}

void LeistungstesterLauf::pinGeaendert(int pin)
{
    // Until m_laeuft is set a change is not sent from here; pinsEinschalten() reads the items
    // during the start.
    if (m_laeuft && !laufEndePruefen()) {
        Laufwache::Abschnitt abschnitt(m_wache);
        pinSchalten(pin);
    }
}

void LeistungstesterLauf::pinsEinschalten()
{
    for (int pin = 1; pin <= 10; ++pin)
        pinSchalten(pin);
}

void LeistungstesterLauf::g2Anlegen(double spannung)
{
    RoehrenDaten &r = roehre();
    // ug2 and hatG2 are set before the switching call and stay set even when there is no
    // environment to switch with.
    r.ug2 = spannung;
    r.hatG2 = 1;
    if (SchaltUmgebung *su = schaltUmgebung())
        G2SpannungEinschalten(*su);
}

bool LeistungstesterLauf::Ueberstrom()
{
    const UeberwachungsZustand &u = ueberwachung();
    return u.stoerungA == 1 || u.stoerungH == 1 || u.stoerungG2 == 1;
}

// ---- Power tester 1 ---------------------------------------------------------------------------

Leistungstester1Lauf::Leistungstester1Lauf(QObject *parent) : LeistungstesterLauf("TfrmLeistungstester", parent)
{
    Timer4 = taktAnlegen(200, "Timer4");
    connect(Timer4, &ProgrammTakt::timeout, this, &Leistungstester1Lauf::versorgungsTakt);
    // Names the timers that belong to this run to its guard, the tester's own included.
    m_wache.takteSetzen({Timer1, Timer2, Timer4});
}

void Leistungstester1Lauf::pinSchalten(int pin)
{
    // Pin 3 on "0" is item 3: the command is (3, 2) and the log line joins texts 332 and 333
    // around the 3.
    const PinSchaltung s = PinSchaltungFuer(punkt(pin), false);
    MidiSenden(pin, s.maske);
    meldung(PinZeile(s, pin));
}

void Leistungstester1Lauf::starten()
{
    SchaltUmgebung *su = schaltUmgebung();
    RoehrenDaten &r = roehre();
    // A second Start during a run changes nothing: the check stands before the voltages are reset
    // and before any command.
    if (m_wache.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    laufBeginnen();
    Timer1->start();
    Timer2->start();
    Timer4->start();
    // versorgungsTakt() switches a supply only when its set value differs from these. Zeroing them
    // makes the initial 40.0 V and 5.0 V count as new, even if the last run used the same values.
    r.ua = 0.0;
    r.ug2 = 0.0;
    emit systemKnoepfeGesperrt(true);
    MidiSenden(Protokoll::kAllesAus, 0);
    pinsEinschalten();
    if (laufEndePruefen())
        return;
    if (su)
        HeizungEinschalten(*su);
    if (laufEndePruefen())
        return;
    schaltung().regelungH = 1;
    // The timers have been running since the top of the start, but their ticks return until this
    // flag is set, after pins and heater.
    m_laeuft = true;
    ueberwachung().messungLaeuft = 1;
    statusSetzen(318, "red");
    versorgungsTakt();
}

void Leistungstester1Lauf::versorgungsTakt()
{
    SchaltUmgebung *su = schaltUmgebung();
    // A switching waits for its echoes with the events running: a tick due meanwhile waits
    // for the next one, so no command is issued while another waits for its echo.
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || !su || laufEndePruefen())
        return;
    RoehrenDaten &r = roehre();
    // ua and ug2 hold the value last applied. It is copied unchanged, so the exact comparison is
    // enough to leave an unmoved setting alone.
    if (m_sonstige != r.ua) {
        r.ua = m_sonstige;
        AnodenspannungEinschalten(*su);
    }
    // The anode switching may have waited, and the run may have ended in that time; G2 must not be
    // switched on after that.
    if (laufEndePruefen())
        return;
    if (m_g1 != r.ug2)
        g2Anlegen(m_g1);
    laufEndePruefen();
}

void Leistungstester1Lauf::grenzTakt()
{
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || laufEndePruefen())
        return;
    const VerbindungsZustand &v = verbindung();
    const GeraeteEinstellungen &g = geraet();
    // Both currents are compared with the full scales of the device settings, so changing a scale
    // also moves the point at which the run stops.
    const int text = GrenzenPruefen(v.ia, v.ig2, g.maxMAnodenstrom, g.maxMG2Strom, Ueberstrom());
    if (text != 0)
        abbruch(text);
}

void Leistungstester1Lauf::stoppen()
{
    // The run and its timers end before the all-off waits for its echo, so no tick of
    // them comes in between.
    laufAnhalten(Timer4);
    ueberwachung().messungLaeuft = 0;
    statusSetzen(319, "black");
}

// ---- Power tester 2 ---------------------------------------------------------------------------

Leistungstester2Lauf::Leistungstester2Lauf(QObject *parent) : LeistungstesterLauf("TfrmLeistungstester2", parent)
{
    Timer3 = taktAnlegen(200, "Timer3");
    connect(Timer3, &ProgrammTakt::timeout, this, &Leistungstester2Lauf::stromTakt);
    m_wache.takteSetzen({Timer1, Timer2, Timer3});
}

void Leistungstester2Lauf::pruefspannungSetzen(double volt)
{
    // With no run on, the value is only stored, and starten() applies it as its last step.
    m_pruefspannung = volt;
    if (m_laeuft && !laufEndePruefen()) {
        Laufwache::Abschnitt abschnitt(m_wache);
        roehre().ug2 = m_pruefspannung;
        if (SchaltUmgebung *su = schaltUmgebung())
            G2SpannungEinschalten(*su);
    }
}

void Leistungstester2Lauf::pinSchalten(int pin)
{
    // Changing a pin ends the heater regulation for the rest of the run.
    schaltung().regelungH = 0;
    // The pin is opened first and given 50 ms before its new connection, so the old and new rails
    // do not overlap.
    MidiSenden(pin, 0);
    WartenMs(50);
    // A run that ended during the wait must not get its pin connected again after the all-off.
    if (laufEndePruefen())
        return;
    const PinSchaltung s = PinSchaltungFuer(punkt(pin), true);
    // "aus" has mask -1: the opening above was already the whole switching, and only the log line
    // follows.
    if (s.maske >= 0)
        MidiSenden(pin, s.maske);
    meldung(PinZeile(s, pin));
}

bool Leistungstester2Lauf::warten(int ms)
{
    WartenMs(ms);
    return !laufEndePruefen();
}

void Leistungstester2Lauf::starten()
{
    SchaltUmgebung *su = schaltUmgebung();
    const int relais = geraet().delayRelais;
    if (m_wache.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    laufBeginnen();
    // Set before the waits, so a pin changed during the start is switched at once.
    m_laeuft = true;
    Timer1->start();
    Timer2->start();
    Timer3->start();
    ueberwachung().messungLaeuft = 1;
    statusSetzen(336, "red");
    emit systemKnoepfeGesperrt(true);
    MidiSenden(Protokoll::kAllesAus, 0);
    // The relays get their delay after the all-off, after the pins and after the heater; a false
    // return means the run is already stopped and nothing more may be switched.
    if (!warten(relais))
        return;
    pinsEinschalten();
    if (!warten(relais))
        return;
    if (su)
        HeizungEinschalten(*su);
    // Has to follow pinsEinschalten(), because each pinSchalten() clears this flag.
    schaltung().regelungH = 1;
    if (!warten(relais))
        return;
    // G2 regulation is turned off before the test voltage is applied.
    schaltung().regelungG2 = 0;
    g2Anlegen(m_pruefspannung);
    laufEndePruefen();
}

void Leistungstester2Lauf::grenzTakt()
{
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft || laufEndePruefen())
        return;
    if (Ueberstrom())
        abbruch(344);
}

void Leistungstester2Lauf::stromTakt()
{
    // Only reads and reports a value without switching anything, so it takes no guard. Timer3
    // limits it to the time between start and stop.
    emit elektrodenstrom(verbindung().ig2);
}

void Leistungstester2Lauf::stoppen()
{
    // Timer3 stops here, so no later current tick can overwrite the display once
    // elektrodenstromAus() has reset it.
    laufAnhalten(Timer3);
    roehre().ug2 = 0.0;
    ueberwachung().messungLaeuft = 0;
    statusSetzen(337, "black");
    WartenMs(100);
    emit elektrodenstromAus();
}
