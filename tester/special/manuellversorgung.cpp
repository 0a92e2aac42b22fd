#include "tester/special/manuellversorgung.h"

#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <algorithm>
#include <cmath>

namespace Manuell {

double KartenVersion(int k)
{
    return Versorgungskarte::Version(static_cast<Versorgungskarte::Karte>(k));
}

bool ZwoelfBit(int k)
{
    return Versorgungskarte::ZwoelfBit(static_cast<Versorgungskarte::Karte>(k));
}

const KartenBereich &Karte(int k)
{
    return Versorgungskarte::Bereich(static_cast<Versorgungskarte::Karte>(k));
}

double Bereichsmaximum(int k, bool hoch)
{
    return Versorgungskarte::Vollausschlag(static_cast<Versorgungskarte::Karte>(k), hoch);
}

int SpanneZwoelfBit(int k, bool hoch)
{
    const KartenBereich &b = Karte(k);
    return static_cast<int>(std::trunc((hoch ? b.umaxHiDA : b.umaxLoDA) - b.offsetDA + 1));
}

int Spanne(int k, bool hoch)
{
    return ZwoelfBit(k) ? std::max(1, SpanneZwoelfBit(k, hoch)) : 256;
}

void Nachladen(int k)
{
    const GeraeteEinstellungen &g = geraet();
    const int werte[5] = {g.nachladenH, g.nachladenA, g.nachladenG1, g.nachladenG2, g.nachladenG3};
    EinschwingZaehlerSetzen(k, werte[k]);
}

bool WertSenden(int k, int p, bool aufrunden)
{
    SchaltZustand &s = schaltung();
    int ok = -1;
    if (ZwoelfBit(k)) {
        const int befehl[5] = {Protokoll::kHeizung16, Protokoll::kAnode16, Protokoll::kG1_16, Protokoll::kG2_16,
                               Protokoll::kG3_16};
        // Heater, anode and G2 never get a code below 0 V.
        const int w = Wert16(p, Karte(k).offsetDA, k == kH || k == kA || k == kG2);
        ok = k == kH ? DacWertSenden16(Protokoll::kHeizung16, w, p - 1, s.letzterHeizwert16) : MidiSenden16Bit(befehl[k], w);
    } else {
        const int v = Wert8(p, aufrunden);
        switch (k) {
        case kH: ok = DacWertSenden8(Protokoll::kHeizung8, v, s.letzterHeizwert8); break;
        case kA: ok = DacWertSenden8(Protokoll::kAnode8, v, s.letzterAnodenwert8); break;
        case kG2: ok = DacWertSenden8(Protokoll::kG2_8, v, s.letzterG2Wert8); break;
        default: ok = MidiSenden(k == kG1 ? Protokoll::kG1_8 : Protokoll::kG3_8, v); break;
        }
    }
    return ok == 0 || verbindung().testmodus;
}

void BereichsRelaisSenden(unsigned char heizungHoch, unsigned char anodeHoch, unsigned char g1Hoch)
{
    MidiSenden(Protokoll::kBereichHeizung, heizungHoch);
    schaltung().heizbereichHi = heizungHoch;
    if (!ZwoelfBit(kA))
        MidiSenden(Protokoll::kBereichAnode, anodeHoch);
    if (!ZwoelfBit(kG1))
        MidiSenden(Protokoll::kBereichG1, g1Hoch);
    MidiSenden(Protokoll::kRelaisHeizung, 1);
    MidiSenden(Protokoll::kRelaisAnode, 1);
    MidiSenden(Protokoll::kRelaisG1, 1);
}

void ErhoehungsRelaisSenden(bool erhoehtGewaehlt)
{
    const double erh = geraet().aErhoehungVorhanden;
    if (erh != 0.0 && erhoehtGewaehlt) {
        MidiSenden(Protokoll::kAnodenErhoehung, 1);
        ErhoehungswertSetzen(erh);
    } else {
        MidiSenden(Protokoll::kAnodenErhoehung, 0);
        ErhoehungswertSetzen(0.0);
    }
}

} // namespace Manuell
