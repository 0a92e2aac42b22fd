// The warm-up window over a whole wait of 3600 s without autostart, on a sped-up program
// clock, with an anode current that wanders a little so the chart has a curve to draw.
// The CPU time of the process is taken when the window's count passes 0, 60, 3540 and
// 3600 s.
#include "common/meldungstexte.h"
#include "platform/bereitmeldung.h"
#include "platform/uhr.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/regelung.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/verbindung.h"
#include "tester/special/TfrmWarten.h"
#include "tester/special/spezialzustand.h"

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
    StandardTexteSetzen();
    haupt().einmalFlag = 1;
    haupt().keinSpeichern = 1; // its end writes no settings into the current folder
    TfrmHaupt h;
    h.show();
    RoehrenDaten &r = roehre();
    r.ia = 10.0;
    r.aktuellesSystem = 1;
    r.getestetText = QStringLiteral("ja");
    verbindung().testmodus = true;
    verbindung().empfangsSperreStart = false;
    spezialZustand().maxWartezeit = 3600;

    TfrmWarten w(&h);
    w.chkKeinAutostart->setChecked(true);
    Uhr::setzeFaktor(faktor);

    double cpu[4] = {};
    const int marken[4] = {0, 60, 3540, 3600};
    int naechste = 0;
    QTimer messung;
    messung.setInterval(1);
    QObject::connect(&messung, &QTimer::timeout, [&] {
        const int s = regelung().aufwaermSekunden;
        // The current wanders by a few percent over minutes.
        verbindung().ia = 10.0 + 0.3 * std::sin(s / 97.0);
        while (naechste < 4 && s >= marken[naechste])
            cpu[naechste++] = cpuSekunden();
    });
    messung.start();
    QTimer::singleShot(0, &w, [&] { w.exec(); });
    QObject::connect(&w, &QDialog::finished, &app, [&] {
        cpu[3] = cpuSekunden();
        naechste = 4;
        app.quit();
    });
    app.exec();

    const double erste = cpu[1] - cpu[0];
    const double letzte = cpu[3] - cpu[2];
    std::printf("wait ended with abort code %d after %d s\n", verbindung().abbruchcode, regelung().aufwaermSekunden);
    std::printf("CPU of the first minute: %.3f s, of the last minute: %.3f s, ratio %.2f (limit 1.50)\n", erste, letzte,
                erste > 0.0 ? letzte / erste : 0.0);
    return erste > 0.0 && letzte <= 1.5 * erste ? 0 : 1;
}
