// The run steps both power testers take alike.
#include "tester/special/leistungstesterfenster.h"

#include "platform/programmtakt.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schalten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"

// Clears the flags and stops the three timers before the all-off command goes out, so no tick acts
// on a run that is ending. eigenerTakt must not be null.
void LeistungstesterFenster::laufAnhalten(ProgrammTakt *eigenerTakt)
{
    m_wache.beenden(Laufwache::Grund::Stopp);
    m_laeuft = 0;
    Timer1->stop();
    Timer2->stop();
    eigenerTakt->stop();
    systemKnoepfeSperren(false);
    schaltung().regelungH = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
}

void LeistungstesterFenster::g2Anlegen(double spannung)
{
    // The tube data are written first and keep the new voltage even when there is no switching
    // environment to apply it.
    RoehrenDaten &r = roehre();
    r.ug2 = spannung;
    r.hatG2 = 1;
    if (SchaltUmgebung *su = schaltUmgebung())
        G2SpannungEinschalten(*su);
}

bool LeistungstesterFenster::Ueberstrom()
{
    const UeberwachungsZustand &u = ueberwachung();
    return u.stoerungA == 1 || u.stoerungH == 1 || u.stoerungG2 == 1;
}
