// Start-up benchmark (not a test): the tester program and a bare Qt Widgets window, each
// started N times in turn on the same display, from the start of the process to "ready":
// the first paint after the start-up's last step (test mode, the sample data, no port to
// search; the bare window: its first paint). Prints the medians and their ratio.
//   startbench [N]            (default 10; run under the display to measure, e.g. xvfb-run -a)
//   startbench --ordner DIR   only lays out the program folder in DIR (to profile a start:
//                             cd DIR && VALDRIX_BEREIT=0 valgrind --tool=callgrind ./Valdrix)
#include "tools/startbench/programmlauf.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--ordner") {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        return Programmlauf::ordnerAnlegen(QStringLiteral(VX_VALDRIX), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir ordner;
    const QString valdrix = QStringLiteral(VX_VALDRIX);
    if (!ordner.isValid() || !Programmlauf::ordnerAnlegen(valdrix, ordner.path()))
        return 1;
    const QString programm = ordner.filePath(QStringLiteral("Valdrix"));
    const QString leer = QStringLiteral(VX_LEERFENSTER);
    std::printf("startbench: %d runs each on %s, load %.1f\n", n, qPrintable(Programmlauf::anzeige()),
                Programmlauf::last());

    struct Reihe {
        const char *name;
        QString programm;
        std::vector<double> wand, cpu;
    } reihen[] = {{"bare window", leer, {}, {}}, {"Valdrix", programm, {}, {}}};
    // One unmeasured start of each first (files into the page cache), then in turn.
    for (int lauf = -1; lauf < n; ++lauf)
        for (Reihe &r : reihen) {
            Programmlauf::Lauf l(r.programm, {}, ordner.path(), 0);
            if (!l.starten() || !l.warten("bereit", 60000)) {
                std::fprintf(stderr, "%s\n", qPrintable(l.fehler));
                return 1;
            }
            l.warten("ende", 10000);
            if (lauf < 0)
                continue;
            r.wand.push_back(l.wandBereitMs);
            r.cpu.push_back(l.cpuBereitMs);
        }
    double wand[2], cpu[2];
    for (int i = 0; i < 2; ++i) {
        wand[i] = Programmlauf::median(reihen[i].wand);
        cpu[i] = Programmlauf::median(reihen[i].cpu);
        std::printf("%-12s start to ready: median %.1f ms, CPU median %.1f ms\n", reihen[i].name, wand[i], cpu[i]);
    }
    std::printf("ratio Valdrix / bare window: %.2f (CPU %.2f), target <= 2; load %.1f\n", wand[1] / wand[0],
                cpu[1] / cpu[0], Programmlauf::last());
    return 0;
}
