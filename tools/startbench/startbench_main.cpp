// Start-up benchmark (not a test): the tester program, a bare Qt Widgets window and a bare
// Widgets window holding a chart view, started in turn on the same display N times each.
// Measured from the start of the process to "ready": the first paint after the start-up's
// last step (test mode, the sample data, no port to search, a protocol printer chosen; the
// bare windows: their first paint), and the peak resident memory at that point. Prints the
// medians with the smallest and largest run, and the ratios: start time against the bare
// window, peak memory against the bare window with the chart (Qt Charts loaded as the
// program loads it).
//   startbench [N]            (default 10, at least 5; run under the display to measure,
//                             e.g. xvfb-run -a)
//   startbench --ordner DIR   only lays out the program folder in DIR (to profile a start:
//                             cd DIR && VALDRIX_BEREIT=0 valgrind --tool=callgrind ./Valdrix)
#include "tools/messreihe.h"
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
    const int n = Messreihe::laeufe(argc > 1 ? std::atoi(argv[1]) : 10);
    QTemporaryDir ordner;
    const QString valdrix = QStringLiteral(VX_VALDRIX);
    if (!ordner.isValid() || !Programmlauf::ordnerAnlegen(valdrix, ordner.path()))
        return 1;
    const QString programm = ordner.filePath(QStringLiteral("Valdrix"));
    const QString leer = QStringLiteral(VX_LEERFENSTER);
    std::printf("startbench: %d runs each on %s, load %.1f\n", n, qPrintable(Programmlauf::anzeige()), Messreihe::last());

    struct Reihe {
        const char *name;
        QString programm;
        QStringList argumente;
        Messreihe::Reihe wand, cpu, speicher;
    } reihen[] = {{"bare window", leer, {}, {}, {}, {}},
                  {"bare window with chart", QStringLiteral(VX_LEERCHART), {}, {}, {}, {}},
                  {"Valdrix", programm, {}, {}, {}, {}}};
    // One unmeasured start of each first (files into the page cache), then in turn.
    for (int lauf = -1; lauf < n; ++lauf)
        for (Reihe &r : reihen) {
            Programmlauf::Lauf l(r.programm, r.argumente, ordner.path(), 0);
            if (!l.starten() || !l.warten("bereit", 60000)) {
                std::fprintf(stderr, "%s\n", qPrintable(l.fehler));
                return 1;
            }
            l.warten("ende", 10000);
            if (lauf < 0)
                continue;
            r.wand.add(l.wandBereitMs);
            r.cpu.add(l.cpuBereitMs);
            r.speicher.add(l.spitzeBereitMb);
        }
    for (const Reihe &r : reihen)
        std::printf("%-23s start to ready %s, CPU %s, peak memory %s\n", r.name, r.wand.text(1, "ms").constData(),
                    r.cpu.text(1, "ms").constData(), r.speicher.text(1, "MB").constData());
    const Reihe &nackt = reihen[0], &chart = reihen[1], &v = reihen[2];
    std::printf("ratio start to ready, Valdrix / bare window: %.2f (CPU %.2f), goal <= 2\n",
                Messreihe::verhaeltnis(v.wand, nackt.wand), Messreihe::verhaeltnis(v.cpu, nackt.cpu));
    std::printf("ratio peak memory at ready, Valdrix / bare window with chart: %.2f, target <= 1.55\n",
                Messreihe::verhaeltnis(v.speicher, chart.speicher));
    std::printf("load %.1f\n", Messreihe::last());
    return 0;
}
