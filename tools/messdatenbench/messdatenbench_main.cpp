// The measured-data file and the list of measured tubes read many times over; each reader
// against the bare loop that reads the same bytes. The four measures take turns in each
// round (at least 5); each prints the median time per read with the smallest and largest
// round, and each reader its ratio against its loop.
//   messdatenbench [reads per round] [rounds]      (default 200 and 5; the list is read
//                                                  a twentieth as often)
#include "common/tagdatei.h"
#include "platform/gridcsv.h"
#include "platform/stringgrid.h"
#include "tester/pruefverfahren/gemesseneroehren.h"
#include "tester/pruefverfahren/messdatendatei.h"
#include "tester/pruefverfahren/pruefzustand.h"
#include "tools/messreihe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

template <typename F> double millisekunden(int runden, F f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runden; ++i)
        f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runden = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const int durchgaenge = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);

    Messdaten m;
    for (int r = 2; r < 67; ++r)
        m.roehrenDaten.setCell(1, r, QString::number(r * 1.5));
    m.ia.fill(-99.0);
    m.version = QStringLiteral("10.3.0.0");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    MessdatenSchreiben(b, m);
    const QByteArray rmd = b.data();
    // The bare loop: as many bytes of double records, one DoubleLaden per 13 bytes.
    const int doubles = int(rmd.size() / 13);
    QBuffer roheDaten;
    roheDaten.open(QIODevice::WriteOnly);
    for (int i = 0; i < doubles; ++i)
        DoubleSpeichern(i * 0.5, roheDaten);
    const QByteArray nurDoubles = roheDaten.data();
    double summe = 0.0;
    auto roh = [&] {
        QBuffer d;
        d.setData(nurDoubles);
        d.open(QIODevice::ReadOnly);
        for (int i = 0; i < doubles; ++i)
            summe += DoubleLaden(d);
    };
    auto parser = [&] {
        Messdaten z;
        MessdatenLesen(rmd, z);
        summe += z.ia[0];
    };

    MemoryGrid liste(kGemesseneRoehrenSpalten, 2, 0, 1);
    GemesseneRoehrenSpaltenSetzen(liste, GemesseneRoehrenKoepfe());
    StatischeErgebnisse e;
    MemoryGrid em(4, 21, 1, 2);
    for (int r = 2; r < 21; ++r)
        em.setCell(1, r, QStringLiteral("12,5"));
    for (int i = 0; i < 10000; ++i)
        GemesseneRoehreAnhaengen(liste, GemesseneRoehreZeile(em, e, i, QStringLiteral("EF80"), QDateTime::currentDateTime()));
    const QByteArray csv = GridCsv::text(liste);
    const int listenRunden = std::max(1, runden / 20);
    auto zeilen = [&] {
        QTextStream s(csv);
        // The list is Windows-1252; Latin-1 is the nearest decoding QTextStream offers.
        s.setEncoding(QStringConverter::Latin1);
        while (!s.atEnd())
            summe += s.readLine().size();
    };
    auto laden = [&] {
        MemoryGrid g(1, 1, 0, 1);
        GridCsv::fuellen(csv, g);
        summe += g.rowCount();
    };
    Messreihe::Reihe rohMs, parserMs, zeilenMs, ladenMs;
    for (int d = 0; d < durchgaenge; ++d) {
        rohMs.add(millisekunden(runden, roh) / runden);
        parserMs.add(millisekunden(runden, parser) / runden);
        zeilenMs.add(millisekunden(listenRunden, zeilen) / listenRunden);
        ladenMs.add(millisekunden(listenRunden, laden) / listenRunden);
    }
    const double rmdVerhaeltnis = Messreihe::verhaeltnis(parserMs, rohMs);
    const double listenVerhaeltnis = Messreihe::verhaeltnis(ladenMs, zeilenMs);

    std::printf("rmd (%lld bytes): parse %s, bare DoubleLaden loop %s, ratio %.2f (goal <= 2)\n",
                static_cast<long long>(rmd.size()), parserMs.text(3, "ms").constData(), rohMs.text(3, "ms").constData(),
                rmdVerhaeltnis);
    std::printf("list (10000 rows, %lld bytes): load %s, QTextStream lines %s, ratio %.2f (goal <= 3)\n",
                static_cast<long long>(csv.size()), ladenMs.text(2, "ms").constData(), zeilenMs.text(2, "ms").constData(),
                listenVerhaeltnis);
    std::printf("(%d rounds, checksum %g, load average %.1f)\n", durchgaenge, summe, Messreihe::last());
    return rmdVerhaeltnis <= 2.0 && listenVerhaeltnis <= 3.0 ? 0 : 1;
}
