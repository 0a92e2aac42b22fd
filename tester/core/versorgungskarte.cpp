#include "tester/core/versorgungskarte.h"

namespace Versorgungskarte {

bool IstZwoelfBit(double kartenVersion)
{
    return kartenVersion >= kKartenVersion12Bit;
}

double Version(Karte k)
{
    const GeraeteEinstellungen &g = geraet();
    switch (k) {
    case kHeizung: return g.karteVersionH;
    case kAnode: return g.karteVersionA;
    case kG1: return g.karteVersionG1;
    case kG2: return g.karteVersionG2;
    default: return g.karteVersionG3;
    }
}

bool ZwoelfBit(Karte k)
{
    return IstZwoelfBit(Version(k));
}

const KartenBereich &Bereich(Karte k)
{
    const GeraeteEinstellungen &g = geraet();
    switch (k) {
    case kHeizung: return g.bereichH;
    case kAnode: return g.bereichA;
    case kG1: return g.bereichG1;
    case kG2: return g.bereichG2;
    default: return g.bereichG3;
    }
}

int WandlerMaximum(Karte k)
{
    return ZwoelfBit(k) ? 4095 : 255;
}

double Vollausschlag(Karte k, bool hoch)
{
    if (ZwoelfBit(k))
        return hoch ? Bereich(k).umaxHi : Bereich(k).umaxLo;
    const GeraeteEinstellungen &g = geraet();
    switch (k) {
    case kHeizung: return hoch ? g.maxSHeizspannung1 : g.maxSHeizspannung0;
    case kAnode: return hoch ? g.maxSAnodenspannung1 : g.maxSAnodenspannung0;
    case kG1: return hoch ? g.maxSG1Spannung1 : g.maxSG1Spannung0;
    case kG2: return g.maxSG2Spannung;
    default: return g.maxSG3Spannung;
    }
}

Wandlerwert WandlerwertFuer(Karte k, double spannung, bool hoch)
{
    if (ZwoelfBit(k))
        return Wandlerwert12Bit(spannung, Bereich(k), k == kHeizung || k == kAnode || k == kG2);
    return Wandlerwert8Bit(spannung, Vollausschlag(k, hoch));
}

} // namespace Versorgungskarte
