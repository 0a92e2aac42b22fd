// Appending a reading to the time course: table row, chart point and the repaint they
// cause, at reading 50 against reading 5000. Each run (at least 5) fills a new window with
// 5000 readings and takes the median of readings 41-60 and of readings 4981-5000; the
// medians over the runs are printed with the smallest and largest run, and their ratio.
// Run with QT_QPA_PLATFORM=offscreen or on a display.
//   zeitverlaufbench [runs]      (default 5)
#include "common/meldungstexte.h"
#include "tester/core/roehrendaten.h"
#include "tester/special/TfrmZeitverlauf.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include "platform/gridwidget.h"
#include <QLineEdit>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runden = Messreihe::laeufe(argc > 1 ? std::atoi(argv[1]) : 5);
    StandardTexteSetzen();
    roehre().ia = 10.0;
    Messreihe::Reihe frueheLaeufe, spaeteLaeufe;
    for (int r = 0; r < runden; ++r) {
        Messreihe::Reihe frueh, spaet;
        TfrmZeitverlauf z;
        z.edtAnzahlMessungen->setText(QStringLiteral("5000"));
        z.show();
        if (qEnvironmentVariableIsSet("OHNE_CHART"))
            z.chtAnodenstrom->hide();
        if (qEnvironmentVariableIsSet("OHNE_GRID"))
            z.grdMesswerte->hide();
        QApplication::processEvents();
        QElapsedTimer t;
        for (int i = 1; i <= 5000; ++i) {
            t.start();
            z.messwertEintragen(10.0 + std::sin(i * 0.01));
            QApplication::processEvents();
            const double ns = static_cast<double>(t.nsecsElapsed());
            if (i > 40 && i <= 60)
                frueh.add(ns);
            if (i > 4980)
                spaet.add(ns);
        }
        frueheLaeufe.add(frueh.median() / 1000.0);
        spaeteLaeufe.add(spaet.median() / 1000.0);
    }
    std::printf("reading 50: %s, reading 5000: %s, ratio %.2f (target <= 2); %d runs, load %.1f\n",
                frueheLaeufe.text(1, "us").constData(), spaeteLaeufe.text(1, "us").constData(),
                Messreihe::verhaeltnis(spaeteLaeufe, frueheLaeufe), runden, Messreihe::last());
    return 0;
}
