/*
 * Works out what the simulated tester measures at a socket from ten pin masks and a Durchgang
 * record: the continuity byte, the heater current and the emission currents. DurchgangAusDatensatz
 * or DurchgangNachProfil fills the record, DurchgangSchalten then changes faults and resistances
 * in it, and the three calculations read it without changing it. Continuity and heater current
 * both group nodes with the union-find Netze, but the first treats a filament as a plain conductor
 * and the second as a resistance. Emission needs no net, since it works on the masks of each
 * system's electrodes.
 */
#include "tools/tester-sim/durchgang.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <sstream>

namespace TesterSimulation {

namespace {

bool heizpin(const std::string &f)
{
    return f == "F1" || f == "F2" || f == "FM";
}

bool pinGueltig(int p)
{
    return p >= 1 && p <= 10;
}

// A pin number 1..10 written alone; 0 for anything else.
int pinLesen(const std::string &text)
{
    // The second read must fail: "7" passes, while "7x" leaves a character behind and gives 0.
    // Callers can use 0 as the error value because pins start at 1.
    std::istringstream zahl(text);
    int p = 0;
    char rest = 0;
    if (!(zahl >> p) || (zahl >> rest) || !pinGueltig(p))
        return 0;
    return p;
}

// The net's nodes: the six rails by their mask bit (0..5), then the pins 1..10 (6..15).
constexpr int kSchienen = 6;

// Union-find over the nodes of the net.
struct Netze {
    // Each node starts as its own parent, so at first nothing is joined.
    std::array<int, kSchienen + 10> eltern{};
    Netze() { std::iota(eltern.begin(), eltern.end(), 0); }
    // Follows the parents up to the node that is its own parent and shortens the path on the way.
    // Two nodes are connected exactly when their roots are equal; which member becomes the root
    // depends on the order of the joins.
    int wurzel(int i)
    {
        while (eltern[static_cast<std::size_t>(i)] != i)
            i = eltern[static_cast<std::size_t>(i)] = eltern[static_cast<std::size_t>(eltern[static_cast<std::size_t>(i)])];
        return i;
    }
    void verbinden(int a, int b) { eltern[static_cast<std::size_t>(wurzel(a))] = wurzel(b); }
};

// Takes the index 0..9, not the pin number: pin 1 has index 0 and is node 6. Callers that hold pin
// numbers subtract 1 first.
int knotenPin(int pinIndex)
{
    return kSchienen + pinIndex;
}
// Needs exactly one bit set; the anode rail's 32 gives node 5.
int knotenSchiene(SchienenBit bit)
{
    return std::countr_zero(static_cast<unsigned>(bit));
}

// The tube's conducting paths between its pins.
void roehrenPfade(Netze &n, const Durchgang &d, bool heizt)
{
    // With all ten pins in one group, further shorts could add nothing, so the lists below are not
    // read.
    if (!d.bekannt()) {
        for (int p = 1; p < 10; ++p)
            n.verbinden(knotenPin(0), knotenPin(p));
        return;
    }
    for (std::size_t s = 0; s < d.systeme.size(); ++s) {
        const PinFunktionen &f = d.systeme[s];
        const bool offen = s < d.heizungOffen.size() && d.heizungOffen[s];
        int faden = -1; // a pin of this system's filament
        for (int a = 0; a < 10; ++a) {
            const std::string &fa = f[static_cast<std::size_t>(a)];
            // "IV" pins stay apart even when several carry the name; shorts and explicit joins can
            // still connect them.
            if (fa.empty() || fa == "IV")
                continue;
            // The same electrode on several pins is one conductor.
            for (int b = a + 1; b < 10; ++b)
                if (f[static_cast<std::size_t>(b)] == fa)
                    n.verbinden(knotenPin(a), knotenPin(b));
            // The first heater pin found stands for the filament and the later ones are joined to
            // it. An open heater leaves out just these joins; pins with the same heater name were
            // already joined above.
            if (heizpin(fa)) {
                if (faden < 0)
                    faden = a;
                else if (!offen)
                    n.verbinden(knotenPin(faden), knotenPin(a));
            }
        }
        // A hot short lands on the first heater pin of every system that has one. With an open
        // heater it therefore reaches that end and not the rest of the filament.
        if (heizt && faden >= 0)
            for (int p : d.heissSchluesse)
                if (pinGueltig(p))
                    n.verbinden(knotenPin(p - 1), knotenPin(faden));
    }
    for (const auto &[p, q] : d.schluesse)
        if (pinGueltig(p) && pinGueltig(q))
            n.verbinden(knotenPin(p - 1), knotenPin(q - 1));
    for (const auto &[p, q] : d.verbindungen)
        if (pinGueltig(p) && pinGueltig(q))
            n.verbinden(knotenPin(p - 1), knotenPin(q - 1));
}

// Pins joined without resistance: one electrode on several pins, explicit joins, shorts.
Netze leiter(const Durchgang &d)
{
    Netze n;
    for (const PinFunktionen &f : d.systeme)
        for (int a = 0; a < 10; ++a) {
            const std::string &fa = f[static_cast<std::size_t>(a)];
            // Heater pins are left out because the filament between them has a resistance, which
            // the heater current adds as edges of its own.
            if (fa.empty() || fa == "IV" || heizpin(fa))
                continue;
            for (int b = a + 1; b < 10; ++b)
                if (f[static_cast<std::size_t>(b)] == fa)
                    n.verbinden(knotenPin(a), knotenPin(b));
        }
    for (const auto *liste : {&d.schluesse, &d.verbindungen})
        for (const auto &[p, q] : *liste)
            if (pinGueltig(p) && pinGueltig(q))
                n.verbinden(knotenPin(p - 1), knotenPin(q - 1));
    return n;
}

} // namespace

// Splits at "|" and keeps empty fields, so the position gives the pin. "K|G1|S|F1|F2|S|A|G2|G3"
// has nine fields and leaves pin 10 empty; fields after the tenth are dropped.
PinFunktionen PinFunktionenAus(const std::string &liste)
{
    PinFunktionen f;
    std::size_t pin = 0, anfang = 0;
    while (pin < f.size()) {
        const std::size_t ende = liste.find('|', anfang);
        f[pin++] = liste.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
        if (ende == std::string::npos)
            break;
        anfang = ende + 1;
    }
    return f;
}

// Leaves stiftmodell false, so the continuity byte also reacts to the heater rail for these tubes.
Durchgang DurchgangNachProfil(const std::string &name)
{
    Durchgang d;
    if (name == "EF80") {
        d.systeme = {PinFunktionenAus("K|G1|S|F1|F2|S|A|G2|G3")};
    } else if (name == "ECC83") {
        // Both triodes name the heater pins 4 and 5.
        d.systeme = {PinFunktionenAus("|||F1|F2|A|G1|K|"), PinFunktionenAus("A|G1|K|F1|F2||||")};
    }
    return d;
}

// Skipped texts leave no gap in systeme. Without a recorded cold resistance it is derived from the
// hot one: 6.3 V and 0.3 A give 21 Ohm, so 3 Ohm cold, or 6 Ohm when directly heated. If voltage
// or current is missing too, it stays 0.
Durchgang DurchgangAusDatensatz(const std::string &sa, const std::string &sb, const std::string &sc, double uh,
                                double ih, const std::string &heizart, double kaltOhm)
{
    Durchgang d;
    for (const std::string *s : {&sa, &sb, &sc})
        if (!s->empty() && *s != "-")
            d.systeme.push_back(PinFunktionenAus(*s));
    d.stiftmodell = true;
    const bool direkt = heizart == "direkt" || heizart == "~direkt";
    d.nennUh = uh;
    d.direktGeheizt = direkt;
    if (kaltOhm > 0.0)
        d.kaltwiderstandOhm = kaltOhm;
    else if (uh > 0.0 && ih > 0.0)
        d.kaltwiderstandOhm = uh / ih / (direkt ? 3.5 : 7.0);
    return d;
}

// Reduces the socket to conductor groups joined by filament resistances, solves that network for 1
// V to get the path's resistance, and puts this in series with the card. At 6.3 V, a 3 Ohm path
// and no circuit resistance, 6.3 / 9.8 gives about 643 mA.
double HeizstromStiftmodell(const Durchgang &d, const int (&masken)[10], double u)
{
    if (u <= 0.0)
        return 0.0;
    const double vor = kHeizVorwiderstandOhm + d.kreiswiderstandOhm;
    bool heiz = false, masse = false;
    for (int p = 0; p < 10; ++p) {
        // Tested before the pulled tube, because this short lies in the relays and needs no tube:
        // 6.3 V over 6.8 Ohm gives about 926 mA.
        if ((masken[p] & kSchieneHeizung) && (masken[p] & kSchieneMasse))
            return u / vor * 1000.0; // the card's output shorted inside the tester
        heiz |= (masken[p] & kSchieneHeizung) != 0;
        masse |= (masken[p] & kSchieneMasse) != 0;
    }
    if (!heiz || !masse || d.gezogen)
        return 0.0;
    // Nodes: groups of pins joined without resistance; edges: the filament's parts.
    Netze n = leiter(d);
    // The ends are pin indices 0..9 at first and are replaced by node numbers before the network
    // is solved.
    struct Kante {
        int a, b;
        double ohm;
    };
    std::vector<Kante> kanten;
    std::vector<std::array<int, 3>> faeden;
    for (std::size_t s = 0; s < d.systeme.size(); ++s) {
        if (s < d.heizungOffen.size() && d.heizungOffen[s])
            continue;
        std::array<int, 3> f{-1, -1, -1}; // F1, F2, FM
        for (int a = 0; a < 10; ++a) {
            const std::string &fa = d.systeme[s][static_cast<std::size_t>(a)];
            if (fa == "F1" && f[0] < 0)
                f[0] = a;
            else if (fa == "F2" && f[1] < 0)
                f[1] = a;
            else if (fa == "FM" && f[2] < 0)
                f[2] = a;
        }
        // Without both ends no filament edge can be made, so the system adds nothing to the heater
        // path.
        if (f[0] < 0 || f[1] < 0)
            continue;
        // Systems that name the same filament pins share one filament (with the centre
        // tap any of them names).
        auto gleich = std::find_if(faeden.begin(), faeden.end(), [&](const std::array<int, 3> &g) {
            // Either order of the ends counts as the same filament. For the ECC83 layout this
            // gives one edge; two parallel ones would halve the resistance.
            return (g[0] == f[0] && g[1] == f[1]) || (g[0] == f[1] && g[1] == f[0]);
        });
        if (gleich == faeden.end())
            faeden.push_back(f);
        else if ((*gleich)[2] < 0)
            (*gleich)[2] = f[2];
    }
    const double r = d.kaltwiderstandOhm;
    for (const std::array<int, 3> &f : faeden) {
        // The halves let the tap be wired by itself: with 12 Ohm, F1 and F2 on the heater rail and
        // FM on ground, two 6 Ohm halves in parallel make 3 Ohm.
        if (f[2] >= 0) {
            kanten.push_back({f[0], f[2], r / 2.0});
            kanten.push_back({f[2], f[1], r / 2.0});
        } else {
            kanten.push_back({f[0], f[1], r});
        }
    }
    // Node voltages by relaxation with the heater pins at 1 and the ground pins at 0; the
    // current out of the heater pins gives the path's resistance (10 nodes at most).
    std::array<int, 10> knoten{};
    for (int p = 0; p < 10; ++p)
        knoten[static_cast<std::size_t>(p)] = n.wurzel(knotenPin(p));
    // The bits are collected per group, so 3 means that one conductor touches both rails through
    // different pins. It must be caught here, because such a node has no single fixed voltage.
    std::array<int, kSchienen + 10> fest{}; // 1 heater, 2 ground
    for (int p = 0; p < 10; ++p) {
        const int k = knoten[static_cast<std::size_t>(p)];
        if (masken[p] & kSchieneHeizung)
            fest[static_cast<std::size_t>(k)] |= 1;
        if (masken[p] & kSchieneMasse)
            fest[static_cast<std::size_t>(k)] |= 2;
    }
    for (int k : fest)
        if (k == 3)
            return u / vor * 1000.0; // heater and ground pins joined without resistance
    std::array<double, kSchienen + 10> v{};
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = fest[k] == 1 ? 1.0 : 0.0;
    // Must come before the relaxation, which compares edge ends with node numbers.
    for (Kante &k : kanten) {
        k.a = knoten[static_cast<std::size_t>(k.a)];
        k.b = knoten[static_cast<std::size_t>(k.b)];
    }
    // Each free node takes the mean of its neighbours, weighted by conductance, and new values are
    // used at once within the round. The number of rounds is fixed, with no test for convergence;
    // fixed nodes keep their 1 or 0.
    for (int runde = 0; runde < 2000; ++runde)
        for (std::size_t x = 0; x < v.size(); ++x) {
            if (fest[x])
                continue;
            double leitwert = 0.0, summe = 0.0;
            for (const Kante &k : kanten) {
                // A resistance of 0 becomes a very large conductance instead of a division by
                // zero.
                const double g = k.ohm > 0.0 ? 1.0 / k.ohm : 1e9;
                if (k.a == int(x)) {
                    leitwert += g;
                    summe += g * v[static_cast<std::size_t>(k.b)];
                } else if (k.b == int(x)) {
                    leitwert += g;
                    summe += g * v[static_cast<std::size_t>(k.a)];
                }
            }
            v[x] = leitwert > 0.0 ? summe / leitwert : 0.0;
        }
    double strom = 0.0;
    for (const Kante &k : kanten) {
        const double g = k.ohm > 0.0 ? 1.0 / k.ohm : 1e9;
        const bool aHeiz = fest[static_cast<std::size_t>(k.a)] == 1, bHeiz = fest[static_cast<std::size_t>(k.b)] == 1;
        // Only edges leaving the heater group count; one with both ends in it has no voltage
        // across it.
        if (aHeiz != bHeiz)
            strom += g * (aHeiz ? 1.0 - v[static_cast<std::size_t>(k.b)] : 1.0 - v[static_cast<std::size_t>(k.a)]);
    }
    if (strom <= 1e-12)
        return 0.0;
    // The network was driven with 1 V, so the summed current is the conductance.
    const double pfad = 1.0 / strom;
    return u / (vor + pfad) * 1000.0;
}

// Handles each system alone and adds up the results. The positive electrodes together set the
// cathode current, which is then shared among them and booked to the rail feeding each one.
Emissionsstroeme EmissionStiftmodell(const Durchgang &d, const int (&masken)[10], double uh, double ih, double ua,
                                     double ug2, double emissionsfaktor)
{
    Emissionsstroeme st;
    if (d.gezogen || ih <= 0.0 || uh <= 0.0 || emissionsfaktor <= 0.0)
        return st;
    // Half the nominal heater voltage halves the emission; a higher one than nominal adds nothing.
    const double heizung = d.nennUh > 0.0 ? std::clamp(uh / d.nennUh, 0.0, 1.0) : 1.0;
    enum Rolle { kG1, kG2, kG3, kA, kRollen };
    // Reach of each electrode on the space charge and its weight in sharing the current.
    constexpr double kGewicht[kRollen] = {4.0, 2.0, 1.0, 1.0};
    constexpr double kPerveanz = 2.0;  // mA per V^1.5
    constexpr double kSaettigung = 10.0; // the G2 resistors hold the current below this (mA)
    constexpr double kHinterFreiemG2 = 0.2;
    for (std::size_t s = 0; s < d.systeme.size(); ++s) {
        const PinFunktionen &f = d.systeme[s];
        if (s < d.heizungOffen.size() && d.heizungOffen[s])
            continue;
        int heizMaske = 0, kathode = 0;
        bool heizpins = false;
        int maske[kRollen] = {};
        bool da[kRollen] = {};
        for (int p = 0; p < 10; ++p) {
            const std::string &fp = f[static_cast<std::size_t>(p)];
            const int m = masken[p];
            if (heizpin(fp)) {
                heizpins = true;
                heizMaske |= m;
            } else if (fp == "K") {
                kathode |= m;
            } else {
                const int r = fp == "G1" ? kG1 : fp == "G2" ? kG2 : fp == "G3" ? kG3 : fp == "A" ? kA : -1;
                if (r >= 0) {
                    da[r] = true;
                    maske[r] |= m;
                }
            }
        }
        // The filament carries current (a system without heater pins shares the tube's).
        if (heizpins && !(heizMaske & (kSchieneHeizung | kSchieneMasse)))
            continue;
        if (!((d.direktGeheizt ? heizMaske : kathode) & kSchieneMasse))
            continue;
        // The heater rail is not in this list, so an electrode connected to it alone counts as
        // floating.
        const auto frei = [&](int r) { return (maske[r] & (kSchieneG1 | kSchieneMasse | kSchieneG3 | kSchieneG2 | kSchieneAnode)) == 0; };
        // Ground wins over the anode rail, and that over G2, when an electrode's pins lie on
        // several rails. The booking at the end of the loop relies on the same order.
        const auto spannung = [&](int r) {
            const int m = maske[r];
            if (m & kSchieneMasse)
                return 0.0;
            if (m & kSchieneAnode)
                return ua;
            if (m & kSchieneG2)
                return ug2;
            return 0.0;
        };
        if (da[kG1] && frei(kG1))
            continue; // a floating control grid charges negative and cuts the current
        // A screen grid shields the cathode from the anode, so the anode's reach falls from 1/100
        // to 1/500 when the system has a G2.
        const double durchgriff[kRollen] = {1.0, 1.0 / 20.0, 1.0 / 200.0, da[kG2] ? 1.0 / 500.0 : 1.0 / 100.0};
        const bool g2Frei = da[kG2] && frei(kG2);
        double steuer = 0.0, gewichte = 0.0;
        for (int r = 0; r < kRollen; ++r) {
            if (!da[r] || spannung(r) <= 0.0)
                continue;
            steuer += durchgriff[r] * spannung(r);
            gewichte += kGewicht[r] * spannung(r);
        }
        if (steuer <= 0.0 || gewichte <= 0.0)
            continue;
        double ik = kPerveanz * std::pow(steuer, 1.5) * heizung * emissionsfaktor;
        // Bends the current smoothly towards the limit: an anode alone at 100 V without G2 gives a
        // control value of 1, 2 mA before this step and about 1.67 mA after it, at full heating
        // and factor 1.
        ik = ik * kSaettigung / (kSaettigung + ik);
        for (int r = 0; r < kRollen; ++r) {
            if (!da[r] || spannung(r) <= 0.0)
                continue;
            double i = ik * kGewicht[r] * spannung(r) / gewichte;
            // The part taken away here is not given to another electrode, so the sum falls below
            // the cathode current.
            if (g2Frei && (r == kG3 || r == kA))
                i *= kHinterFreiemG2;
            if (maske[r] & kSchieneAnode)
                st.anode += i;
            else
                st.g2 += i;
        }
    }
    return st;
}

// Joins relays and tube into one net first and compares roots only afterwards, since a later join
// could change them.
int Durchgangsbyte(const Durchgang &d, const int (&masken)[10], const Schienenlage &lage)
{
    if (!lage.pruefer)
        return 0;
    Netze n;
    // The bit number serves directly as the rail's node, because the rails are nodes 0 to 5.
    for (int p = 0; p < 10; ++p)
        for (int bit = 0; bit < kSchienen; ++bit)
            if (masken[p] & (1 << bit))
                n.verbinden(knotenPin(p), bit);
    if (!d.gezogen)
        roehrenPfade(n, d, lage.heizt);
    const int anode = n.wurzel(knotenSchiene(kSchieneAnode));
    const auto an = [&](SchienenBit s) { return n.wurzel(knotenSchiene(s)) == anode; };
    // G1, ground and the switched-on G3 card hold the pair down.
    const bool gehalten = an(kSchieneG1) || an(kSchieneMasse) || (lage.g3Ein && an(kSchieneG3));
    if (an(kSchieneG2) && !gehalten)
        return 1;
    if (d.stiftmodell)
        return 0;
    // The holding rails are not asked here; they affect the G2 contact alone.
    return an(kSchieneHeizung) && lage.heizspannung >= 3.0 ? 1 : 0;
}

// Reads and checks a line's values before storing them, so a rejected line leaves the record as it
// was. Words after the expected ones are ignored.
bool DurchgangSchalten(Durchgang &d, const std::string &zeile)
{
    std::istringstream in(zeile);
    std::string wort;
    in >> wort;
    if (wort == "heater") {
        std::string zustand;
        in >> zustand;
        if (zustand != "open" && zustand != "ok")
            return false;
        int s = 0;
        // Without a system number the state goes to all three systems.
        if (in >> s) {
            if (s < 1 || s > 3)
                return false;
            d.heizungOffen[static_cast<std::size_t>(s - 1)] = zustand == "open";
        } else {
            d.heizungOffen.fill(zustand == "open");
        }
        return true;
    }
    if (wort == "short" || wort == "hotshort") {
        std::string a;
        in >> a;
        const bool heiss = wort == "hotshort";
        if (a == "off") {
            if (heiss)
                d.heissSchluesse.clear();
            else
                d.schluesse.clear();
            return true;
        }
        std::string b;
        if (!heiss)
            in >> b;
        // A hot short has one pin only, so q gets a valid dummy to pass the common check.
        const int p = pinLesen(a), q = heiss ? 1 : pinLesen(b);
        if (p == 0 || q == 0)
            return false;
        if (heiss)
            d.heissSchluesse.push_back(p);
        else
            d.schluesse.emplace_back(p, q);
        return true;
    }
    if (wort == "join") {
        std::string a, b;
        in >> a >> b;
        const int p = pinLesen(a), q = pinLesen(b);
        if (p == 0 || q == 0)
            return false;
        // Joins have their own list, so "short off" leaves them in place.
        d.verbindungen.emplace_back(p, q);
        return true;
    }
    if (wort == "circuit" || wort == "cold") {
        double ohm = -1.0;
        // Zero is accepted, negative values are not. "cold" replaces the resistance that came from
        // the record.
        if (!(in >> ohm) || ohm < 0.0)
            return false;
        (wort == "circuit" ? d.kreiswiderstandOhm : d.kaltwiderstandOhm) = ohm;
        return true;
    }
    if (wort == "pull" || wort == "plug") {
        // Only the flag changes: faults and joins survive a pull and act again after "plug".
        d.gezogen = wort == "pull";
        return true;
    }
    return false;
}

} // namespace TesterSimulation
