#include "tester/special/manuelllauf.h"

#include "common/warten.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/laufabbruch.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tester/special/manuellversorgung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/special/spezialzustand.h"

#include <QCoreApplication>

using namespace Manuell;

ManuellLauf::ManuellLauf(const char *verfahren, Bedienung &bedienung, const Art &art)
    : m_b(bedienung), m_verfahren(verfahren), m_art(art)
{
}

void ManuellLauf::ueberspannungErkennenSetzen(bool an)
{
    m_ueberspannungErkennen = an;
    ueberwachung().ueberspannungAktiv = an ? 1 : 0;
}

void ManuellLauf::ueberspannungAnwenden()
{
    ueberwachung().ueberspannungAktiv = m_ueberspannungErkennen ? 1 : 0;
}

void ManuellLauf::beginnen()
{
    UeberwachungsZustand &u = ueberwachung();
    m_laeuft = true;
    u.messungLaeuft = 1;
    ManuellZustandSetzen(3);
    u.ueberspannungAktiv = 0;
    m_g1Zaehler = 0;
    AbbruchSetzen(0);
    m_wache.beginnen(m_verfahren);
}

void ManuellLauf::beenden(Laufwache::Grund grund)
{
    m_wache.beenden(grund);
    m_laeuft = false;
    ueberwachung().messungLaeuft = 0;
}

bool ManuellLauf::pruefen()
{
    // Every reason of the shared rule, not only the abort codes: the tester's own reports
    // and the link end a manual run too. The run's timers stop here at once.
    return m_wache.pruefen(HauptUmgebung());
}

bool ManuellLauf::ende()
{
    if (m_laeuft && pruefen()) {
        ausUndStop();
        m_b.datenUebernehmen();
    }
    return !m_laeuft || !m_wache.laeuft();
}

void ManuellLauf::ausUndStop()
{
    MidiSenden(Protokoll::kAllesAus, 0);
    m_b.stoppen();
}

bool ManuellLauf::stoerungAus()
{
    const UeberwachungsZustand &u = ueberwachung();
    if (u.stoerungA != 1 && u.stoerungH != 1 && u.stoerungG2 != 1)
        return false;
    if (schaltUmgebung())
        Schalten(Schaltaktion::GeregeltAus);
    ausUndStop();
    return true;
}

void ManuellLauf::senden(int k, bool aufrunden)
{
    ManuellKanal &c = m_kanal[k];
    c.GesendeteStellung = c.Schieberstellung;
    // The supply changes now, not when the slider moved: its checks wait from here on.
    Nachladen(k);
    const bool ok = WertSenden(k, m_b.stellung(k), aufrunden);
    m_b.gesendet();
    if (ok && c.GesendeteStellung == (m_art.nachSchieber ? m_b.stellung(k) : c.Schieberstellung))
        c.Geaendert = 0;
}

bool ManuellLauf::sendenHAG1()
{
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    const auto rundetAuf = [this](int k) { return m_art.rundetAuf(KartenVersion(k)); };
    if (m_kanal[kH].Geaendert == 1) {
        s.heizbereichHi = m_b.bereichGewaehlt(kH, false) ? 0 : 1;
        senden(kH, m_b.bereichGewaehlt(kH, true) && rundetAuf(kH));
        SollwertSetzen(Versorgungskarte::kHeizung, m_b.eingabe(kH));
    }
    if (m_laeuft && m_kanal[kA].Geaendert == 1) {
        r.ua = m_b.eingabe(kA);
        s.anodenbereichHi = m_b.bereichGewaehlt(kA, false) ? 0 : 1;
        senden(kA, m_b.bereichGewaehlt(kA, true) && rundetAuf(kA));
        SollwertSetzen(Versorgungskarte::kAnode, m_b.eingabe(kA));
    }
    if (m_laeuft && m_kanal[kG1].Geaendert == 1) {
        r.ug1 = m_b.eingabe(kG1);
        senden(kG1, m_b.bereichGewaehlt(kG1, true) && rundetAuf(kG1));
        SollwertSetzen(Versorgungskarte::kG1, -r.ug1);
    }
    return m_laeuft;
}

bool ManuellLauf::heizungHochfahren(int p, bool still, const std::function<bool()> &gestoppt)
{
    const GeraeteEinstellungen &g = geraet();
    const RoehrenDaten &r = roehre();
    m_b.stellen(kH, 1, still);
    const double w = SoftstartSchrittMs(r.ih, r.heizungMoeglich != 0, g.hSoftstartBisSollstrom, g.hSoftstartBisSekunden,
                                        g.hSoftstartDarueberSekunden);
    for (int i = 1; i <= 100; ++i) {
        if (gestoppt()) {
            MidiSenden(Protokoll::kAllesAus, 0);
            m_b.datenUebernehmen();
            return false;
        }
        if (ende())
            return false;
        Nachladen(kH);
        m_b.stellen(kH, p * i / 100, still);
        WertSenden(kH, m_b.stellung(kH), false);
        WartenPraezise(w);
        if (ende())
            return false;
    }
    return true;
}

void ManuellLauf::takt()
{
    // A tick's sends pump events: a tick due meanwhile waits for the next interval.
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft)
        return;
    const VerbindungsZustand &v = verbindung();
    RoehrenDaten &r = roehre();
    // The shared rule first: a tester report the tick finds ends the run for that reason,
    // which the window then shows.
    if (m_art.versorgungPruefen && (pruefen() || Abbruchcode() == Abbruch::kVersorgung)) {
        ausUndStop();
        m_b.datenUebernehmen();
        return;
    }
    // Changed values go out; a change made during a send (its handler saw it) stays for
    // the next tick.
    if (!sendenHAG1())
        return;
    if (m_art.kanaele > kG2) {
        if (m_kanal[kG2].Geaendert == 1) {
            senden(kG2, false);
            SollwertSetzen(Versorgungskarte::kG2, m_b.eingabe(kG2));
        }
        if (!m_laeuft)
            return;
        if (m_kanal[kG3].Geaendert == 1 && m_b.g3Senden()) {
            r.ug3 = m_b.eingabe(kG3);
            senden(kG3, false);
            SollwertSetzen(Versorgungskarte::kG3, -r.ug3);
        }
        if (!m_laeuft)
            return;
    }
    // Every third tick, a supply that reads below half its value is sent again.
    if (m_art.nachsenden && ++m_takte >= 3) {
        m_takte = 0;
        const double gemessen[5] = {v.uh, v.ua, v.ug1, v.ug2, v.ug3};
        for (int k : {kH, kA, kG2, kG1, kG3})
            if (k < m_art.kanaele && m_kanal[k].Sollwert > 0.0 && gemessen[k] < m_kanal[k].Sollwert / 2.0)
                m_kanal[k].Geaendert = 1;
    }
    // Over-current of the live-value supervision.
    if (stoerungAus())
        return;
    if (pruefen()) {
        ausUndStop();
        if (m_art.uebernahmeNachAbbruch)
            m_b.datenUebernehmen();
        return;
    }
    const Bedienung::G1Suche suche = m_b.g1Suche();
    if (suche.an) {
        const G1Schritte schritte = G1SucheTakt(v.ia, suche.iaKonst, suche.hysterese, m_g1Zaehler);
        for (int i = 0; i < schritte.auf; ++i)
            m_b.g1Schritt(1);
        for (int i = 0; i < schritte.ab; ++i)
            m_b.g1Schritt(-1);
    }
}

void ManuellLauf::stoppen()
{
    const VerbindungsZustand &v = verbindung();
    SchaltZustand &s = schaltung();
    // The heater values the identification reads after its heater search.
    if (m_laeuft) {
        SpezialZustand &sz = spezialZustand();
        sz.manuellHeizspannung = m_b.eingabe(kH);
        sz.manuellHeizstrom = v.ih;
    }
    // The run ends before any wait of the switch-off (its timers with it).
    beenden(Laufwache::Grund::Stopp);
    QCoreApplication::processEvents();
    ueberwachung().ueberspannungAktiv = 0;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    WartenMs(350);
    s.regelungH = 0;
    LaufendeBefehleAbbrechen();
    if (ZwoelfBit(kH))
        MidiSenden16Bit(Protokoll::kHeizung16, 0);
    else
        MidiSenden(Protokoll::kHeizung8, 0);
    if (schaltUmgebung())
        Schalten(Schaltaktion::GeregeltAus);
    WartenMs(200);
    pruefung().soundtestRelais = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
    ManuellZustandSetzen(1);
    SollwertSetzen(Versorgungskarte::kAnode, 0.0);
    SollwertSetzen(Versorgungskarte::kHeizung, 0.0);
    SollwertSetzen(Versorgungskarte::kG1, 0.0);
    SollwertSetzen(Versorgungskarte::kG2, 0.0);
    SollwertSetzen(Versorgungskarte::kG3, 0.0);
    schaltung().letzterHeizwert16 = 0;
}
