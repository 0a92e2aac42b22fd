#include "tools/tester-sim/durchgang.h"

#include <bit>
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
    std::array<int, kSchienen + 10> eltern{};
    Netze() { std::iota(eltern.begin(), eltern.end(), 0); }
    int wurzel(int i)
    {
        while (eltern[static_cast<std::size_t>(i)] != i)
            i = eltern[static_cast<std::size_t>(i)] = eltern[static_cast<std::size_t>(eltern[static_cast<std::size_t>(i)])];
        return i;
    }
    void verbinden(int a, int b) { eltern[static_cast<std::size_t>(wurzel(a))] = wurzel(b); }
};

int knotenPin(int pinIndex)
{
    return kSchienen + pinIndex;
}
int knotenSchiene(SchienenBit bit)
{
    return std::countr_zero(static_cast<unsigned>(bit));
}

// The tube's conducting paths between its pins.
void roehrenPfade(Netze &n, const Durchgang &d, bool heizt)
{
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
            if (fa.empty() || fa == "IV")
                continue;
            // The same electrode on several pins is one conductor.
            for (int b = a + 1; b < 10; ++b)
                if (f[static_cast<std::size_t>(b)] == fa)
                    n.verbinden(knotenPin(a), knotenPin(b));
            if (heizpin(fa)) {
                if (faden < 0)
                    faden = a;
                else if (!offen)
                    n.verbinden(knotenPin(faden), knotenPin(a));
            }
        }
        if (heizt && faden >= 0)
            for (int p : d.heissSchluesse)
                if (pinGueltig(p))
                    n.verbinden(knotenPin(p - 1), knotenPin(faden));
    }
    for (const auto &[p, q] : d.schluesse)
        if (pinGueltig(p) && pinGueltig(q))
            n.verbinden(knotenPin(p - 1), knotenPin(q - 1));
}

} // namespace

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

int Durchgangsbyte(const Durchgang &d, const int (&masken)[10], const Schienenlage &lage)
{
    if (!lage.pruefer)
        return 0;
    Netze n;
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
    return an(kSchieneHeizung) && lage.heizspannung >= 3.0 ? 1 : 0;
}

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
        const int p = pinLesen(a), q = heiss ? 1 : pinLesen(b);
        if (p == 0 || q == 0)
            return false;
        if (heiss)
            d.heissSchluesse.push_back(p);
        else
            d.schluesse.emplace_back(p, q);
        return true;
    }
    if (wort == "pull" || wort == "plug") {
        d.gezogen = wort == "pull";
        return true;
    }
    return false;
}

} // namespace TesterSimulation
