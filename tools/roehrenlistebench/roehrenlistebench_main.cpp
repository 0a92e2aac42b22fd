// The list of measured tubes ("tuberesults.csv", 32 columns) as it grows with use.
//   roehrenlistebench start [N]      the tester program started with a list of 22, 1,000,
//                                    10,000 and 100,000 rows in turn, N times each (run it on
//                                    the display, e.g. under Xvfb): start to ready against the
//                                    start with 22 rows (goal <= 1.5), and the peak memory
//                                    beyond that start against the file's size (goal <= 3)
//   roehrenlistebench anhaengen [N]  one row added by "Messdaten->Liste" to a list of 1,000,
//                                    10,000 and 100,000 rows (the list window and its file,
//                                    QT_QPA_PLATFORM=offscreen) against a plain write of the
//                                    whole file's bytes and against appending one line
// Each measure takes turns with its anchors (at least 5 runs each); medians, smallest and
// largest runs and the ratios of the medians are printed with the load.
#include "common/zustand.h"
#include "platform/gridcsv.h"
#include "tester/pruefverfahren/TfrmGemesseneRoehren.h"
#include "tester/pruefverfahren/gemesseneroehren.h"
#include "tools/messreihe.h"
#include "tools/startbench/programmlauf.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// A row as "Messdaten->Liste" makes it for a pentode: system 1 filled, systems 2 and 3
// empty, no remark (about 90 bytes).
QStringList zeile(int i)
{
    QStringList z(kGemesseneRoehrenSpalten);
    const int v = (i * 7919) % 1000;
    z[0] = QString::number(1000 + i);
    z[1] = i % 3 ? QStringLiteral("EF80") : QStringLiteral("ECC83");
    z[2] = QString::number(60 + v % 50);
    z[3] = QStringLiteral("12,%1").arg(v % 10);
    z[4] = QStringLiteral("10,%1").arg(v % 7);
    z[5] = QStringLiteral("2,%1").arg(v % 9);
    z[6] = QStringLiteral("7,%1").arg(v % 5);
    z[8] = QStringLiteral("0,%1").arg(v % 100);
    z[9] = QStringLiteral("0,0%1").arg(v % 10);
    z[10] = QStringLiteral("0,%1").arg(v % 3);
    z[kSpalteDatum] = QStringLiteral("%1.05.2026").arg(1 + i / 1000 % 28, 2, 10, QLatin1Char('0'));
    z[kSpalteZeit] = QStringLiteral("%1:%2:%3")
                         .arg(8 + i / 3600 % 10, 2, 10, QLatin1Char('0'))
                         .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'));
    return z;
}

QByteArray listenBytes(int zeilen)
{
    QByteArray b = GridCsvZeile(GemesseneRoehrenKoepfe(), QLatin1Char(';')) + "\r\n";
    for (int i = 0; i < zeilen; ++i)
        b += GridCsvZeile(zeile(i), QLatin1Char(';')) + "\r\n";
    return b;
}

bool schreiben(const QString &pfad, const QByteArray &b)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

const int kGroessen[] = {1000, 10000, 100000};

int start(int n)
{
    QTemporaryDir ordner;
    if (!ordner.isValid() || !Programmlauf::ordnerAnlegen(QStringLiteral(VX_VALDRIX), ordner.path()))
        return 1;
    const QString programm = ordner.filePath(QStringLiteral("Valdrix"));
    const QString datei = ordner.filePath(QStringLiteral("tuberesults.csv"));
    std::printf("roehrenlistebench start: %d runs each on %s, load %.1f\n", n, qPrintable(Programmlauf::anzeige()),
                Messreihe::last());
    struct Reihe {
        int zeilen;
        QByteArray bytes;
        Messreihe::Reihe wand, speicher;
    } reihen[] = {{22, {}, {}, {}}, {kGroessen[0], {}, {}, {}}, {kGroessen[1], {}, {}, {}}, {kGroessen[2], {}, {}, {}}};
    for (Reihe &r : reihen)
        r.bytes = listenBytes(r.zeilen);
    for (int lauf = -1; lauf < n; ++lauf)
        for (Reihe &r : reihen) {
            // Each start finds its list as written (the shut-down does not run here).
            if (!schreiben(datei, r.bytes))
                return 1;
            Programmlauf::Lauf l(programm, {}, ordner.path(), 0);
            if (!l.starten() || !l.warten("bereit", 120000)) {
                std::fprintf(stderr, "%s\n", qPrintable(l.fehler));
                return 1;
            }
            l.warten("ende", 10000);
            if (lauf < 0)
                continue;
            r.wand.add(l.wandBereitMs);
            r.speicher.add(l.spitzeBereitMb);
        }
    const Reihe &basis = reihen[0];
    std::printf("%7d rows (%8lld bytes): start to ready %s, peak memory %s\n", basis.zeilen,
                static_cast<long long>(basis.bytes.size()), basis.wand.text(1, "ms").constData(),
                basis.speicher.text(1, "MB").constData());
    for (size_t i = 1; i < std::size(reihen); ++i) {
        const Reihe &r = reihen[i];
        const double dateiMb = r.bytes.size() / (1024.0 * 1024.0);
        std::printf("%7d rows (%8lld bytes): start to ready %s, peak memory %s; ratio start / start with 22 rows %.2f "
                    "(goal <= 1.5), memory beyond it / file %.2f (goal <= 3)\n",
                    r.zeilen, static_cast<long long>(r.bytes.size()), r.wand.text(1, "ms").constData(),
                    r.speicher.text(1, "MB").constData(), Messreihe::verhaeltnis(r.wand, basis.wand),
                    (r.speicher.median() - basis.speicher.median()) / dateiMb);
    }
    std::printf("load %.1f\n", Messreihe::last());
    return 0;
}

template <typename F> double ms(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

int anhaengen(int n)
{
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    bibliothek().programmordner = ordner.path();
    bibliothek().lokaleDatenOrdner = ordner.path() + QLatin1Char('/');
    std::printf("roehrenlistebench anhaengen: %d rows added at each size, load %.1f\n", n, Messreihe::last());
    bool ok = true;
    for (int groesse : kGroessen) {
        const QByteArray bytes = listenBytes(groesse);
        if (!schreiben(TfrmGemesseneRoehren::lokaleDatei(), bytes))
            return 1;
        TfrmGemesseneRoehren liste;
        liste.lokaleDateiLaden();
        const QString ganz = ordner.filePath(QStringLiteral("ganz.csv"));
        const QString eine = ordner.filePath(QStringLiteral("eine.csv"));
        if (!schreiben(eine, bytes))
            return 1;
        const QByteArray neu = GridCsvZeile(zeile(groesse), QLatin1Char(';')) + "\r\n";
        Messreihe::Reihe hinzu, ganzMs, eineMs;
        for (int i = 0; i < n; ++i) {
            hinzu.add(ms([&] { ok = liste.zeileHinzufuegen(zeile(groesse + i)) && ok; }));
            QByteArray alles = bytes;
            for (int k = 0; k <= i; ++k)
                alles += neu;
            ganzMs.add(ms([&] { ok = schreiben(ganz, alles) && ok; }));
            eineMs.add(ms([&] {
                QFile f(eine);
                ok = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(neu) == neu.size() && ok;
            }));
        }
        // The file holds every row added.
        QFile f(TfrmGemesseneRoehren::lokaleDatei());
        ok = f.open(QIODevice::ReadOnly) && f.size() >= bytes.size() + n * 80 && ok;
        std::printf("%7d rows (%8lld bytes): row added %s, plain write of the whole file %s, one line appended %s; "
                    "ratio added / whole write %.3f, added / line appended %.2f\n",
                    groesse, static_cast<long long>(bytes.size()), hinzu.text(3, "ms").constData(),
                    ganzMs.text(3, "ms").constData(), eineMs.text(3, "ms").constData(), Messreihe::verhaeltnis(hinzu, ganzMs),
                    Messreihe::verhaeltnis(hinzu, eineMs));
    }
    std::printf("load %.1f%s\n", Messreihe::last(), ok ? "" : " (a write failed)");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray art = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int n = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    if (art == "start") {
        QCoreApplication app(argc, argv);
        return start(n);
    }
    if (art == "anhaengen") {
        QApplication app(argc, argv);
        return anhaengen(n);
    }
    std::fprintf(stderr, "roehrenlistebench start|anhaengen [N]\n");
    return 2;
}
