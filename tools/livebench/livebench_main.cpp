// Idle CPU benchmark (not a test): the tester program as it runs in test mode after its
// start-up (every window created, the test-mode banner scrolling, the live timers on) and
// a bare window with one 10 ms timer, started side by side on the same display, so that
// both see the same load; each measures its CPU time over the same number of seconds
// after its ready point. Prints the medians over the runs and their ratio.
//   livebench [seconds] [runs]      (default 30 and 3)
#include "tools/startbench/programmlauf.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sekunden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int laeufe = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir ordner;
    if (!ordner.isValid() || !Programmlauf::ordnerAnlegen(QStringLiteral(VX_VALDRIX), ordner.path()))
        return 1;
    std::printf("livebench: %d runs of %d s on %s, load %.1f\n", laeufe, sekunden, qPrintable(Programmlauf::anzeige()),
                Programmlauf::last());
    std::vector<double> cpuLeer, cpuValdrix;
    for (int i = 0; i < laeufe; ++i) {
        Programmlauf::Lauf leer(QStringLiteral(VX_LEERFENSTER), {QStringLiteral("--takt")}, ordner.path(), sekunden);
        Programmlauf::Lauf valdrix(ordner.filePath(QStringLiteral("Valdrix")), {}, ordner.path(), sekunden);
        for (Programmlauf::Lauf *l : {&leer, &valdrix})
            if (!l->starten()) {
                std::fprintf(stderr, "%s\n", qPrintable(l->fehler));
                return 1;
            }
        for (Programmlauf::Lauf *l : {&leer, &valdrix})
            if (!l->warten("bereit", 60000) || !l->warten("ende", (sekunden + 60) * 1000)) {
                std::fprintf(stderr, "%s\n", qPrintable(l->fehler));
                return 1;
            }
        cpuLeer.push_back(leer.cpuEndeMs - leer.cpuBereitMs);
        cpuValdrix.push_back(valdrix.cpuEndeMs - valdrix.cpuBereitMs);
        std::printf("run %d: bare window %.0f ms CPU, Valdrix %.0f ms CPU\n", i + 1, cpuLeer.back(), cpuValdrix.back());
    }
    const double leer = Programmlauf::median(cpuLeer);
    const double valdrix = Programmlauf::median(cpuValdrix);
    std::printf("CPU over %d s: bare window %.0f ms (%.2f %%), Valdrix %.0f ms (%.2f %%)\n", sekunden, leer,
                leer / (10.0 * sekunden), valdrix, valdrix / (10.0 * sekunden));
    std::printf("ratio Valdrix / bare window: %.2f, target <= 3; load %.1f\n", valdrix / leer, Programmlauf::last());
    return 0;
}
