/*
 * Supports sending a voltage by hand on one of eight rails, and supplies the rows of the
 * calibration tables. The selection number indexes the rail table; SendezustandEinrichten turns
 * that row and the card data into geraet().spannungSenden. SpannungBeiPosition and NeuerDaOffset
 * calculate from this state alone, so it must be set up again after each change of selection.
 * SchienenBefehle gives the commands that connect the rail, and UeberstromPruefen compares the
 * readings in verbindung() with the limits.
 */
#include "tester/device/spannungensenden.h"

#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <cmath>

using G = GeraeteEinstellungen;

const std::array<SchienenWahl, 8> &SchienenWahlen()
{
    using U = SchienenUeberwachung;
    // The row index is the selection number, which other functions here compare with constants
    // such as kAnodeHi, so rows must not be reordered on their own. The Lo rows of the anode and
    // G1 have neither a card range nor a 16-bit command. The two heater rows share one card range
    // and are told apart by heizungLo.
    static const std::array<SchienenWahl, 8> wahlen = {{
        {"rbn1", "Anodenspannung Hi", &G::maxSAnodenspannung1, &G::karteVersionA, &G::bereichA, 1.0, 12, 53, false, 1,
         U::Anode, "(A)"},
        {"rbn2", "Anodenspannung Lo", &G::maxSAnodenspannung0, &G::karteVersionA, nullptr, 1.0, 12, 0, false, 0, U::Anode,
         "(A)"},
        {"rbn3", "G1 Hi", &G::maxSG1Spannung1, &G::karteVersionG1, &G::bereichG1, -1.0, 13, 51, false, -1, U::Keine, ""},
        {"rbn4", "G1 Lo", &G::maxSG1Spannung0, &G::karteVersionG1, nullptr, -1.0, 13, 0, false, -1, U::Keine, ""},
        {"rbn5", "G2", &G::maxSG2Spannung, &G::karteVersionG2, &G::bereichG2, 1.0, 14, 54, false, -1, U::G2, "(G2)"},
        {"rbn6", "G3", &G::maxSG3Spannung, &G::karteVersionG3, &G::bereichG3, -1.0, 15, 52, false, -1, U::Keine, ""},
        {"rbn7", "Heizspannung Hi", &G::maxSHeizspannung1, &G::karteVersionH, &G::bereichH, 1.0, 11, 55, false, -1,
         U::HeizungHi, "(H)"},
        {"rbn8", "Heizspannung Lo", &G::maxSHeizspannung0, &G::karteVersionH, &G::bereichH, 1.0, 11, 55, true, -1,
         U::HeizungLo, "(H)"},
    }};
    return wahlen;
}

bool ZwoelfBitSenden(int wahl)
{
    // wahl must be 0 to 7, because operator[] does not check the index.
    const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(wahl)];
    // A rail without a card range stays on the 8-bit path even when its card version is a 12-bit
    // one. A true result also guarantees that w.karte may be dereferenced, which
    // SendezustandEinrichten relies on.
    return w.karte && w.befehl16 && Versorgungskarte::IstZwoelfBit(geraet().*w.kartenVersion);
}

void SendezustandEinrichten(int wahl)
{
    const GeraeteEinstellungen &g = geraet();
    const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(wahl)];
    SpannungSendenZustand &z = geraet().spannungSenden;
    // The 8-bit values are written first and partly replaced below, so no 16-bit command or step
    // size is left over from an earlier selection. The abHi and abLo fields are written only in
    // the 12-bit branch and mean nothing while daMaximum is 255.
    z.daMaximum = 255;
    z.daOffset = 0.0;
    z.vorzeichen = w.vorzeichen;
    z.maximum = g.*w.maximum8;
    z.befehl8 = w.befehl8;
    z.befehl16 = 0;
    z.voltProSchritt = 0.0;
    if (ZwoelfBitSenden(wahl)) {
        const KartenBereich &k = g.*w.karte;
        // Cuts toward zero, so 3.9 becomes 3. Infinity and NaN become 0, because converting them
        // to int is undefined.
        const auto ganz = [](double x) { return std::isfinite(x) ? static_cast<int>(std::trunc(x)) : 0; };
        z.daMaximum = 4095;
        z.befehl16 = w.befehl16;
        z.daOffset = k.offsetDA;
        z.voltProSchritt = k.aufl;
        z.maximum = w.heizungLo ? k.umaxLo : k.umaxHi;
        // Heater Lo takes the end of the low range as its upper pair of values; the other 12-bit
        // rails take the start of the high range.
        z.abHiDA = ganz(w.heizungLo ? k.umaxLoDA : k.abHiDA);
        z.abHi = ganz(w.heizungLo ? k.umaxLo : k.abHi);
        z.abLoDA = ganz(k.abLoDA);
        z.abLo = ganz(k.abLo);
    }
}

QList<std::pair<int, int>> SchienenBefehle(int wahl, bool g3Messen)
{
    switch (wahl) {
    case kAnodeHi: {
        // A 12-bit anode card gets range 0 although the Hi rail was chosen; only an 8-bit card is
        // switched to range 1.
        const int bereich = Versorgungskarte::IstZwoelfBit(geraet().karteVersionA) ? 0 : 1;
        QList<std::pair<int, int>> b = {
            {Protokoll::kBereichAnode, bereich}, {Protokoll::kRelaisAnode, 1}, {Protokoll::pinRelais(2), 32}};
        // 36 is 32 + 4, the anode rail plus the G3 rail on the same pin. It is appended, so the
        // pin is first put on the anode rail alone.
        if (g3Messen)
            b.append({Protokoll::pinRelais(2), 36});
        return b;
    }
    case kAnodeLo: return {{Protokoll::kRelaisAnode, 1}, {Protokoll::pinRelais(2), 32}};
    case kG1Hi: return {{Protokoll::kRelaisG1, 1}, {Protokoll::kBereichG1, 1}, {Protokoll::pinRelais(2), 1}};
    case kG1Lo: return {{Protokoll::kRelaisG1, 1}, {Protokoll::pinRelais(2), 1}};
    case kG2: return {{Protokoll::kRelaisG2, 1}, {Protokoll::pinRelais(2), 16}};
    case kG3: return {{Protokoll::kRelaisG3, 1}, {Protokoll::pinRelais(2), 4}};
    case kHeizungHi: return {{Protokoll::kRelaisHeizung, 1}, {Protokoll::kBereichHeizung, 1}, {Protokoll::pinRelais(2), 8}};
    case kHeizungLo: return {{Protokoll::kRelaisHeizung, 1}, {Protokoll::pinRelais(2), 8}};
    default: return {};
    }
}

double SpannungBeiPosition(int position)
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    // daMaximum tells which formula applies. In the 12-bit case an offset of 95 and 0.1 V per step
    // turn position 1095 into 100 V. In the 8-bit case a maximum of 300 turns position 51 into 60
    // V. A vorzeichen of -1 makes either result negative.
    if (z.daMaximum == 4095)
        return (position - z.daOffset) * z.voltProSchritt * z.vorzeichen;
    return z.maximum * position / 255.0 * z.vorzeichen;
}

int NeuerDaOffset(int position)
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    // Keeps the distance between abLoDA and the old offset and places it below the given position.
    // With abLoDA 120 and an offset of 20.7 the distance is 120 - 20 = 100, so position 130 gives
    // 30. Needs a 12-bit set-up, since abLoDA is set only there.
    return position - (z.abLoDA - static_cast<int>(std::trunc(z.daOffset)));
}

std::optional<UeberstromBefund> UeberstromPruefen(int wahl, double angezeigt, bool abschaltungAus)
{
    const GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(wahl)];
    double u = 0.0, i = 0.0, f = 0.0, a = 0.0, faktorU = 0.0;
    switch (w.ueberwachung) {
    case SchienenUeberwachung::Keine:
        // G1 and G3 leave here, before any limit is looked at.
        return std::nullopt;
    case SchienenUeberwachung::G2:
        u = v.ug2, i = v.ig2, f = g.maxMG2Strom, a = g.kurzschlussG2A, faktorU = g.kurzschlussG2V;
        break;
    case SchienenUeberwachung::Anode:
        u = v.ua, i = v.ia, f = g.maxMAnodenstrom, a = g.kurzschlussAA, faktorU = g.kurzschlussAV;
        break;
    case SchienenUeberwachung::HeizungHi:
        u = v.uh, i = v.ih, f = g.maxMHeizstromLo, a = g.kurzschlussHAhi, faktorU = g.kurzschlussHVhi;
        break;
    case SchienenUeberwachung::HeizungLo:
        u = v.uh, i = v.ih, f = g.maxMHeizstrom, a = g.kurzschlussHA, faktorU = g.kurzschlussHV;
        break;
    }
    // The raised anode voltage has its own limit, which no tick box switches off.
    if (wahl == kAnodeHi && v.aktiverErhoehungswert > 0.0 && g.kurzschluss600 > 0.0 && v.ia > g.kurzschluss600)
        return UeberstromBefund{QStringLiteral("(A-600V)"), false, u, i};
    // Both conditions are needed: a high current alone is a normal load, and only a voltage that
    // also collapses counts as a fault. With f 200, a 0.9, 100 V shown and faktorU 0.8, a reading
    // of 185 at 70 V is reported, while 185 at 95 V is not.
    if (!abschaltungAus && i >= f * a && u < angezeigt * faktorU)
        return UeberstromBefund{QString::fromLatin1(w.kennung), true, u, i};
    return std::nullopt;
}

double Hoechstwert(double bisher, double probe, double rand)
{
    // The margin is added only when the old maximum is exceeded, so the result does not creep
    // upward. With a margin of 1, a sample of 10.5 raises 10 to 11.5, and a following sample of 11
    // changes nothing.
    return probe > bisher ? probe + rand : bisher;
}

namespace {
using K = Kalibrierdaten;
} // namespace

const QList<KalibrierZeile> &KalibrierZeilenUnten()
{
    // Each caption is paired directly with its field, so the rows may be rearranged for display
    // without touching the file order, which KalibrierFelder alone decides.
    static const QList<KalibrierZeile> zeilen = {
        {"Uh    [V]", &K::offsetUh},      {"Ua    [V]", &K::offsetUa},       {"Ug1  [V]", &K::offsetUg1},
        {"Ug2  [V]", &K::offsetUg2},      {"Ug3  [V]", &K::offsetUg3},       {"Ih     [mA]", &K::offsetIhLo},
        {"Ia  lo [mA]", &K::offsetIaLo},  {"Ig2 lo [mA]", &K::offsetIg2Lo},  {"Ia hi [mA]", &K::offsetIaHi},
        {"Ig2 hi[mA]", &K::offsetIg2Hi},  {"UaG3card[V]", &K::offsetG3Positiv},
    };
    return zeilen;
}

const QList<KalibrierZeile> &KalibrierZeilenOben()
{
    // Built once on the first call and kept, so the returned reference stays valid.
    static const QList<KalibrierZeile> zeilen = {
        {"Ia lo [mA]", &K::ruhestromIaLo},
        {"Ia hi [mA]", &K::ruhestromIaHi},
        {"Ig2   [mA]", &K::ruhestromIg2},
    };
    return zeilen;
}

const QList<KalibrierZeile> &KalibrierZeilenCut()
{
    // Uh lo belongs to schnittUhKanal1 and Uh hi to schnittUhKanal15. The file holds these two the
    // other way round, so its order is no guide to the captions here.
    static const QList<KalibrierZeile> zeilen = {
        {"Uh lo   [V]", &K::schnittUhKanal1},  {"Uh hi   [V]", &K::schnittUhKanal15}, {"Ua lo   [V]", &K::schnittUaLo},
        {"Ua hi   [V]", &K::schnittUaHi},      {"Ug1 lo [V]", &K::schnittUg1Lo},     {"Ug1 hi [V]", &K::schnittUg1Hi},
        {"Ug2     [V]", &K::schnittUg2},       {"Ug3     [V]", &K::schnittUg3},      {"Ih        [mA]", &K::schnittIhLo},
        {"Ia        [mA]", &K::schnittIaLo},   {"Ig2      [mA]", &K::schnittIg2Lo},
    };
    return zeilen;
}
