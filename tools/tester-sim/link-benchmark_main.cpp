// link-benchmark: the time per command with echo through the real port code against the
// simulated tester, paced at the 19200-baud byte time and unpaced.
//   link-benchmark [commands] [send delay ms ...]
#include "platform/seriellport.h"
#include "tester/device/geraeteeinstellungen.h"
#include "tester/main/verbindung.h"
#include "tools/tester-sim/testersim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool lauf(bool takt, int verzoegerung, int anzahl, double &msProBefehl, int &wiederholungen)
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
    verbindung().empfangsSperreStart = false;
    for (int i = 0; i < 20; ++i) // warm up
        MidiSenden(11, i);
    const int vorher = verbindung().wiederholungenGesamt;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < anzahl; ++i)
        if (MidiSenden(11, i & 0xFF) != 0)
            return false;
    msProBefehl = t.nsecsElapsed() / 1e6 / anzahl;
    wiederholungen = verbindung().wiederholungenGesamt - vorher;
    verbindungZuruecksetzen();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::vector<int> verzoegerungen;
    for (int i = 2; i < argc; ++i)
        verzoegerungen.push_back(std::atoi(argv[i]));
    if (verzoegerungen.empty())
        verzoegerungen = {10, 3, 0};
    constexpr double kLinieMs = 6 * 10 * 1000.0 / 19200.0; // frame and echo on the line
    // The send delay runs while the frame and its echo are on the line: the floor of a
    // command is the longer of the two.
    for (int d : verzoegerungen) {
        double ms = 0;
        int w = 0;
        if (!lauf(true, d, anzahl, ms, w)) {
            std::printf("paced, delay %d ms: failed\n", d);
            return 1;
        }
        const double ziel = std::max(kLinieMs, double(d));
        std::printf("paced 19200, delay %2d ms: %.3f ms per command (floor max(line, delay) %.3f ms, ratio %.3f, "
                    "target <= 1.1), resends %d\n",
                    d, ms, ziel, ms / ziel, w);
        if (!lauf(false, d, anzahl, ms, w)) {
            std::printf("unpaced, delay %d ms: failed\n", d);
            return 1;
        }
        std::printf("unpaced,     delay %2d ms: %.3f ms per command, %.0f commands/s, resends %d\n", d, ms,
                    1000.0 / ms, w);
    }
    return 0;
}
