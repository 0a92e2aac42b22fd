// Idle CPU benchmark (not a test): the tester program as it runs in test mode after its
// start-up (every window created, the test-mode banner scrolling, the live timers on) and
// a bare window with one 10 ms timer, started side by side on the same display, so that
// both see the same load; each measures its CPU time over the same number of seconds
// after its ready point. Prints the medians over the runs with the smallest and largest
// run, and their ratio.
//   livebench [seconds] [runs]      (default 30 and 5; at least 5 runs)
#include "tools/messreihe.h"
#include "tools/startbench/programmlauf.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sekunden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int laeufe = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir ordner;
    if (!ordner.isValid() || !Programmlauf::ordnerAnlegen(QStringLiteral(VX_VALDRIX), ordner.path()))
        return 1;
    std::printf("livebench: %d runs of %d s on %s, load %.1f\n", laeufe, sekunden, qPrintable(Programmlauf::anzeige()),
                Messreihe::last());
    Messreihe::Reihe cpuLeer, cpuValdrix;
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
        cpuLeer.add(leer.cpuEndeMs - leer.cpuBereitMs);
        cpuValdrix.add(valdrix.cpuEndeMs - valdrix.cpuBereitMs);
        std::printf("run %d: bare window %.0f ms CPU, Valdrix %.0f ms CPU, load %.1f\n", i + 1, leer.cpuEndeMs - leer.cpuBereitMs,
                    valdrix.cpuEndeMs - valdrix.cpuBereitMs, Messreihe::last());
    }
    std::printf("CPU over %d s: bare window with a 10 ms timer %s, Valdrix %s\n", sekunden, cpuLeer.text(0, "ms").constData(),
                cpuValdrix.text(0, "ms").constData());
    std::printf("ratio Valdrix / bare window: %.2f, goal <= 2; load %.1f\n", Messreihe::verhaeltnis(cpuValdrix, cpuLeer),
                Messreihe::last());
    return 0;
}
