// Appending a reading to the time course: table row, chart point and the repaint they
// cause, at reading 50 against reading 5000. Run with QT_QPA_PLATFORM=offscreen or on a
// display.
#include "common/meldungstexte.h"
#include "tester/main/roehrendaten.h"
#include "tester/special/TfrmZeitverlauf.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include "platform/gridwidget.h"
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    StandardTexteSetzen();
    roehre().ia = 10.0;
    std::vector<double> frueh, spaet;
    for (int r = 0; r < runden; ++r) {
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
                frueh.push_back(ns);
            if (i > 4980)
                spaet.push_back(ns);
        }
    }
    const double a = median(frueh), b = median(spaet);
    std::printf("reading 50: %.1f us, reading 5000: %.1f us, ratio %.2f (target <= 2)\n", a / 1000.0, b / 1000.0,
                a > 0.0 ? b / a : 0.0);
    return 0;
}
