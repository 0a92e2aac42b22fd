// link-benchmark: the time per command with echo through the real port code against the
// simulated tester, paced at the 19200-baud byte time and unpaced, and the CPU time the
// program's thread spends on the commands (the send delay sleeps; it must not spin).
//   link-benchmark [commands] [runs] [send delay ms ...]
// Default 220 commands, 5 runs (at least 5), delays 10 (the default), 3 and 0. The runs
// of every delay and pacing take turns; each figure is the median with the smallest and
// largest run. The CPU figure is scaled to 220 commands against the same commands with
// delay 0; the difference is what the delay itself costs: target at most 0.2 s with the
// default delay.
#include "platform/seriellport.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/verbindung.h"
#include "tools/messreihe.h"
#include "tools/tester-sim/testersim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Ergebnis {
    double msProBefehl = 0;
    double cpuMsProBefehl = 0;
    int wiederholungen = 0;
};

bool lauf(bool takt, int verzoegerung, int anzahl, Ergebnis &e)
{
    TesterSimulation::Optionen opt;
    opt.takt19200 = takt;
    TesterSimulation::Simulator sim(opt);
    if (!sim.starten())
        return false;
    verbindungZuruecksetzen();
    geraet().delayMidi = verzoegerung;
    qputenv("VALDRIX_PORTS", QByteArray("COM200=") + sim.geraetepfad().c_str());
    SeriellerPort &port = verbindungsPort();
    port.setzePortNummer(200);
    if (!port.oeffnen())
        return false;
    EmpfangFreigeben();
    for (int i = 0; i < 20; ++i) // warm up
        MidiSenden(11, i);
    const int vorher = verbindung().wiederholungenGesamt;
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    for (int i = 0; i < anzahl; ++i)
        if (MidiSenden(11, i & 0xFF) != 0)
            return false;
    e.cpuMsProBefehl = (threadCpuMs() - cpu) / anzahl;
    e.msProBefehl = t.nsecsElapsed() / 1e6 / anzahl;
    e.wiederholungen = verbindung().wiederholungenGesamt - vorher;
    verbindungZuruecksetzen();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(1, std::atoi(argv[1])) : 220;
    const int laeufe = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    std::vector<int> verzoegerungen;
    for (int i = 3; i < argc; ++i)
        verzoegerungen.push_back(std::atoi(argv[i]));
    if (verzoegerungen.empty())
        verzoegerungen = {10, 3, 0};
    if (std::find(verzoegerungen.begin(), verzoegerungen.end(), 0) == verzoegerungen.end())
        verzoegerungen.push_back(0); // the anchor of the CPU figure
    constexpr double kLinieMs = 6 * 10 * 1000.0 / 19200.0; // frame and echo on the line
    std::printf("link-benchmark: %d commands, %d runs, load %.1f\n", anzahl, laeufe, Messreihe::last());

    struct Reihe {
        int verzoegerung;
        Messreihe::Reihe paced, unpaced, cpu220;
        int wiederholungen = 0;
    };
    std::vector<Reihe> reihen;
    for (int d : verzoegerungen)
        reihen.push_back({d, {}, {}, {}});
    for (int i = 0; i < laeufe; ++i)
        for (Reihe &r : reihen) {
            Ergebnis e;
            if (!lauf(true, r.verzoegerung, anzahl, e)) {
                std::printf("paced, delay %d ms: failed\n", r.verzoegerung);
                return 1;
            }
            r.paced.add(e.msProBefehl);
            r.cpu220.add(e.cpuMsProBefehl * 220.0 / 1000.0);
            r.wiederholungen += e.wiederholungen;
            if (!lauf(false, r.verzoegerung, anzahl, e)) {
                std::printf("unpaced, delay %d ms: failed\n", r.verzoegerung);
                return 1;
            }
            r.unpaced.add(e.msProBefehl);
            r.wiederholungen += e.wiederholungen;
        }
    // The send delay runs while the frame and its echo are on the line: the floor of a
    // command is the longer of the two.
    const Reihe &ohne = *std::find_if(reihen.begin(), reihen.end(), [](const Reihe &r) { return r.verzoegerung == 0; });
    for (const Reihe &r : reihen) {
        const double ziel = std::max(kLinieMs, double(r.verzoegerung));
        std::printf("delay %2d ms: paced 19200 %s per command (floor max(line, delay) %.3f ms, ratio %.3f, target <= 1.1)\n",
                    r.verzoegerung, r.paced.text(3, "ms").constData(), ziel, r.paced.median() / ziel);
        std::printf("             unpaced %s per command; resends %d\n", r.unpaced.text(3, "ms").constData(),
                    r.wiederholungen);
        std::printf("             CPU of 220 paced commands %s against %.3f s with delay 0: the delay's own %.3f s%s\n",
                    r.cpu220.text(3, "s").constData(), ohne.cpu220.median(), r.cpu220.median() - ohne.cpu220.median(),
                    r.verzoegerung == 10 ? " (target <= 0.2 s)" : "");
    }
    std::printf("load %.1f\n", Messreihe::last());
    return 0;
}
