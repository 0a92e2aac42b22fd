// The warm-up window over a whole wait of 3600 s without autostart, on a sped-up program
// clock, with an anode current that wanders a little so the chart has a curve to draw.
// The CPU time of the process is taken when the window's count passes 0, 60, 3540 and
// 3600 s: the last minute against the first minute of the same wait. The wait runs
// several times (at least 5); each minute is shown as the median with the smallest and
// largest run, and the ratio of the medians.
//   wartebench [clock factor] [runs]      (default 100 and 5)
#include "common/meldungstexte.h"
#include "platform/bereitmeldung.h"
#include "platform/uhr.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/special/TfrmWarten.h"
#include "tester/special/spezialzustand.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

double cpuSekunden()
{
    return BereitMeldung::cpuNs() * 1e-9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double faktor = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 100.0;
    const int laeufe = Messreihe::laeufe(argc > 2 ? std::atoi(argv[2]) : 5);
    StandardTexteSetzen();
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1; // its end writes no settings into the current folder
    TfrmHaupt h;
    h.show();
    RoehrenDaten &r = roehre();
    r.ia = 10.0;
    r.aktuellesSystem = 1;
    r.getestetText = QStringLiteral("ja");
    TestmodusSetzen(true);
    EmpfangFreigeben();
    spezialZustand().maxWartezeit = 3600;

    Uhr::setzeFaktor(faktor);
    Messreihe::Reihe ersteMinute, letzteMinute;
    int abbruchcode = 0, gewartet = 0;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        TfrmWarten w(&h);
        w.chkKeinAutostart->setChecked(true);
        double cpu[4] = {};
        const int marken[4] = {0, 60, 3540, 3600};
        int naechste = 0;
        QTimer messung;
        messung.setInterval(1);
        QObject::connect(&messung, &QTimer::timeout, [&] {
            const int s = regelung().aufwaermSekunden;
            // The current wanders by a few percent over minutes.
            verbindungIntern().ia = 10.0 + 0.3 * std::sin(s / 97.0);
            while (naechste < 4 && s >= marken[naechste])
                cpu[naechste++] = cpuSekunden();
        });
        messung.start();
        QTimer::singleShot(0, &w, [&] { w.exec(); });
        QObject::connect(&w, &QDialog::finished, &app, [&] {
            cpu[3] = cpuSekunden();
            naechste = 4;
            // Leaves the loop without closing the main window (quit() would close it).
            QCoreApplication::exit(0);
        });
        app.exec();
        messung.stop();
        ersteMinute.add(cpu[1] - cpu[0]);
        letzteMinute.add(cpu[3] - cpu[2]);
        abbruchcode = verbindung().abbruchcode;
        gewartet = regelung().aufwaermSekunden;
        std::printf("run %d: first minute %.3f s, last minute %.3f s CPU, load %.1f\n", lauf + 1, ersteMinute.letzter(),
                    letzteMinute.letzter(), Messreihe::last());
        std::fflush(stdout);
    }

    const double verhaeltnis = Messreihe::verhaeltnis(letzteMinute, ersteMinute);
    std::printf("wait ended with abort code %d after %d s\n", abbruchcode, gewartet);
    std::printf("CPU of the first minute: %s, of the last minute: %s, ratio %.2f (limit 1.50); load %.1f\n",
                ersteMinute.text(3, "s").constData(), letzteMinute.text(3, "s").constData(), verhaeltnis,
                Messreihe::last());
    return ersteMinute.median() > 0.0 && verhaeltnis <= 1.5 ? 0 : 1;
}
