// tester-sim: a simulated tester on a pseudo-terminal. Prints the device path, then reads
// fault switches line by line from standard input until "quit" or end of input:
//   drop N | droprandom N SEED | dropcmd N | delay MS | silent on|off | hangup | plugin | restart
//   | code N  (plugin: the line back after a hangup, on a new terminal whose path is printed)
//   garbage HEX... | ramp START RATE | temp C | firmware N | text TEXT | pace on|off
//   stream on|off | log
// and the tube in the socket with its faults:
//   profile NAME (EF80, ECC83, 0A2, Z10, ZM1020, Dekatron, Thyratron; "none" for the model without pins)
//   | rk OHM (cathode resistor) | resistor OHM (the operator's series resistor of a glow device)
//   emission PCT | warmup MS | gas UA | leak KOHM | reverse MA | short A G2 | short off
//   revive RATE (a worn cathode: from the emission PCT up by RATE per second while overheated
//     with anode current, 0 off)
//   tube MODEL PARAMS PINS (a law with the socket pins of its electrodes; the heater stays):
//     tube triode K MU  K A G1 F1 F2        Ia = K (Ug1 + Ua/MU)^1.5
//     tube diode K MU  K A F1 F2            the triode without grid
//     tube pentode K MUG2 MUA UK  K A G1 G2 G3 F1 F2
//                                           Ik = K (Ug1 + Ug2/MUG2 + Ua/MUA)^1.5,
//                                           Ia = Ik (1 - exp(-Ua/UK)), Ig2 = Ik - Ia
//     tube double K MU  K A G1 K2 A2 G1B F1 F2   two triodes (the second anode e.g. on the G2 rail)
//   heater open|ok [S] | short P Q (pins) | hotshort P | hotshort off | pull | plug
//   pinmodel SA SB SC UH IH HEIZART KALT (the pin-connection model of a record; "-" for an
//     empty system, KALT 0 = not recorded) | join P Q | circuit OHM | cold OHM
// Rail faults: load RAIL OHM (0 a short, -1 none) | limit RAIL MA (the card's current
// limit) | excess RAIL VOLT (measured above set) | dropout RAIL (the supply loses its value
// until it is sent again); RAIL one of h, a, g1, g2, g3.
// Cards and channels: dazero RAIL STEPS (D/A zero of a 12-bit card) | cardleak a|g2 MA_PER_V
// (no-load leakage) | channel CH OFFSET FACTOR FLOOR (errors of measuring channel CH) |
// meter (prints the rails' true values) | stuck PIN MASK open|closed|ok (pin relays) |
// i2c ADDR 37|38|none (the answer of a bus address) | testres PIN OHM (a test resistor from
// pin 1 to PIN; 0 none) | heaterri OHM (the heater card's internal resistance) |
// fastsupply on|off (the anode follows its set value within a few ms, down as well as up).
// Options: --firmware N (default: kProgrammFirmware), --temperature C, --pace (19200-baud byte time), --no-stream,
// --log (print every decoded command as it arrives).
#include "tools/tester-sim/testersim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace TesterSimulation;

namespace {

// The rail named by its short name; false for an unknown one.
bool schieneLesen(std::istream &in, Schiene &s)
{
    std::string name;
    in >> name;
    const std::pair<const char *, Schiene> namen[] = {{"h", Schiene::Heizung}, {"a", Schiene::Anode}, {"g1", Schiene::G1},
                                                     {"g2", Schiene::G2},     {"g3", Schiene::G3}};
    for (const auto &[n, schiene] : namen)
        if (name == n) {
            s = schiene;
            return true;
        }
    std::cerr << "tester-sim: unknown rail '" << name << "'\n";
    return false;
}

void protokollAusgeben(const Simulator &sim, std::size_t &gezeigt)
{
    const auto p = sim.protokoll();
    for (; gezeigt < p.size(); ++gezeigt)
        std::cout << "cmd " << p[gezeigt].befehl << " " << p[gezeigt].wert << "\n";
    std::cout.flush();
}

} // namespace

int main(int argc, char **argv)
{
    Optionen opt;
    opt.firmware = kProgrammFirmware;
    bool mitProtokoll = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--firmware" && i + 1 < argc)
            opt.firmware = std::atoi(argv[++i]);
        else if (a == "--temperature" && i + 1 < argc)
            opt.temperatur = std::atof(argv[++i]);
        else if (a == "--pace")
            opt.takt19200 = true;
        else if (a == "--no-stream")
            opt.strom = false;
        else if (a == "--log")
            mitProtokoll = true;
        else {
            std::cerr << "usage: tester-sim [--firmware N] [--temperature C] [--pace] [--no-stream] [--log]\n";
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    Simulator sim(opt);
    if (!sim.starten()) {
        std::cerr << "tester-sim: no pseudo-terminal\n";
        return 1;
    }
    std::cout << sim.geraetepfad() << std::endl;
    std::size_t gezeigt = 0;
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        std::istringstream in(zeile);
        std::string w;
        in >> w;
        if (w == "quit")
            break;
        if (w == "drop") {
            int n = 0;
            in >> n;
            sim.echoVerwerfen(n);
        } else if (w == "droprandom") {
            int n = 0;
            unsigned seed = 1;
            in >> n >> seed;
            sim.echoZufallVerwerfen(n, seed);
        } else if (w == "dropcmd") {
            int n = -1;
            in >> n;
            sim.echoVerwerfenFuer(n);
        } else if (w == "delay") {
            int ms = 0;
            in >> ms;
            sim.echoVerzoegern(ms);
        } else if (w == "silent") {
            std::string s;
            in >> s;
            sim.stumm(s != "off");
        } else if (w == "hangup") {
            sim.auflegen();
        } else if (w == "plugin") {
            if (sim.einstecken())
                std::cout << sim.geraetepfad() << std::endl;
        } else if (w == "restart") {
            sim.neustart();
        } else if (w == "code") {
            int c = 0;
            in >> c;
            sim.statuscode(c);
        } else if (w == "garbage") {
            std::vector<std::uint8_t> bytes;
            std::string h;
            while (in >> h)
                bytes.push_back(static_cast<std::uint8_t>(std::strtoul(h.c_str(), nullptr, 16)));
            sim.rohSenden(bytes);
        } else if (w == "ramp") {
            double s = 0, r = 0;
            in >> s >> r;
            sim.temperaturRampe(s, r);
        } else if (w == "load" || w == "limit" || w == "excess") {
            Schiene s{};
            double x = 0;
            if (schieneLesen(in, s) && (in >> x)) {
                if (w == "load")
                    sim.last(s, x);
                else if (w == "limit")
                    sim.strombegrenzung(s, x);
                else
                    sim.ueberspannung(s, x);
            }
        } else if (w == "dropout") {
            Schiene s{};
            if (schieneLesen(in, s))
                sim.versorgungFaellt(s);
        } else if (w == "dazero" || w == "cardleak") {
            Schiene s{};
            double x = 0;
            if (schieneLesen(in, s) && (in >> x)) {
                if (w == "dazero")
                    sim.daNullpunkt(s, x);
                else
                    sim.leckstromSetzen(s, x);
            }
        } else if (w == "testres") {
            int pin = 0;
            double ohm = 0;
            if (in >> pin >> ohm)
                sim.pruefwiderstand(pin, ohm);
        } else if (w == "heaterri") {
            double ohm = 0;
            if (in >> ohm)
                sim.heizkarteInnenwiderstand(ohm);
        } else if (w == "channel") {
            int k = 0;
            Kanalfehler f;
            if (in >> k >> f.offset >> f.faktor >> f.boden)
                sim.kanalfehlerSetzen(k, f);
        } else if (w == "meter") {
            const Messwerte m = sim.messwerte();
            std::cout << "Uh " << m.uh << " Ih " << m.ih << " Ua " << m.ua << " Ia " << m.ia << " Ug1 " << m.ug1
                      << " Ug2 " << m.ug2 << " Ig2 " << m.ig2 << " Ug3 " << m.ug3 << std::endl;
        } else if (w == "stuck") {
            int pin = 0, maske = 0;
            std::string art;
            if (in >> pin >> maske >> art)
                sim.pinRelaisKlemmt(pin, maske, art == "open" ? Klemmen::Offen : art == "closed" ? Klemmen::Geschlossen : Klemmen::Nein);
        } else if (w == "i2c") {
            int adresse = 0;
            std::string antwort;
            if (in >> adresse >> antwort)
                sim.i2cAntwortSetzen(adresse, antwort == "none" ? 0 : std::atoi(antwort.c_str()));
        } else if (w == "temp") {
            double c = 0;
            in >> c;
            sim.temperaturSetzen(c);
        } else if (w == "firmware") {
            int n = 0;
            in >> n;
            sim.firmwareSetzen(n);
        } else if (w == "text") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            sim.geraetetext(rest);
        } else if (w == "pace") {
            std::string s;
            in >> s;
            sim.taktSetzen(s != "off");
        } else if (w == "stream") {
            std::string s;
            in >> s;
            sim.stromSetzen(s != "off");
        } else if (w == "fastsupply") {
            std::string s;
            in >> s;
            sim.schnelleVersorgung(s != "off");
        } else if (w == "profile") {
            std::string name;
            in >> name;
            sim.profilSetzen(name == "none" ? std::string() : name);
        } else if (w == "resistor") {
            double ohm = 0;
            in >> ohm;
            Roehre r = sim.roehre();
            r.glimm.vorwiderstandOhm = ohm;
            sim.roehreSetzen(r);
        } else if (w == "tube") {
            std::string modell;
            in >> modell;
            std::vector<double> z;
            double x = 0;
            while (in >> x)
                z.push_back(x);
            const Roehre alt = sim.roehre();
            Roehre r;
            const bool gut = RoehreNachModell(modell, z, r);
            if (gut) {
                r.heizwiderstandOhm = alt.heizwiderstandOhm;
                r.heizspannungNenn = alt.heizspannungNenn;
                sim.roehreSetzen(r);
            } else {
                std::cerr << "tester-sim: tube triode|diode|pentode|double PARAMS PINS\n";
            }
        } else if (w == "pinmodel") {
            std::string sa, sb, sc, heizart;
            double uh = 0, ih = 0, kalt = 0;
            if (in >> sa >> sb >> sc >> uh >> ih >> heizart >> kalt)
                sim.durchgangSetzen(DurchgangAusDatensatz(sa, sb, sc, uh, ih, heizart, kalt));
            else
                std::cerr << "tester-sim: pinmodel SA SB SC UH IH HEIZART KALT\n";
        } else if (w == "rk") {
            double ohm = 0;
            in >> ohm;
            Roehre r = sim.roehre();
            r.kathodenwiderstandOhm = ohm;
            sim.roehreSetzen(r);
        } else if (Durchgang d = sim.durchgang(); w != "short" && DurchgangSchalten(d, zeile)) {
            sim.durchgangSetzen(d);
        } else if (w == "emission" || w == "warmup" || w == "gas" || w == "leak" || w == "reverse" || w == "short"
                   || w == "revive") {
            Roehrenfehler f = sim.fehler();
            if (w == "short") {
                std::string a, b;
                in >> a >> b;
                if (a == "A" && b == "G2") {
                    f.kurzschlussAG2 = true;
                } else {
                    if (a == "off")
                        f.kurzschlussAG2 = false;
                    if (DurchgangSchalten(d, zeile))
                        sim.durchgangSetzen(d);
                }
            } else {
                double x = 0;
                in >> x;
                if (w == "emission")
                    f.emissionProzent = x;
                else if (w == "warmup")
                    f.aufheizMs = static_cast<int>(x);
                else if (w == "gas")
                    f.gasUA = x;
                else if (w == "leak")
                    f.leckKOhm = x;
                else if (w == "revive")
                    f.erholungProSekunde = x;
                else
                    f.sperrstromMA = x;
            }
            sim.fehlerSetzen(f);
        } else if (w == "log" || mitProtokoll) {
            protokollAusgeben(sim, gezeigt);
        }
        if (mitProtokoll)
            protokollAusgeben(sim, gezeigt);
    }
    sim.stoppen();
    return 0;
}
