// A round-ticked time axis (ChartAchsen::rundTeilen) on a shown chart grows in one step from
// 0..1 to 0..484, and back. Each run times the setMax alone (with the layout the chart's
// axis item does inside it) and counts the axis' label items in the scene right after it.
// Run with QT_QPA_PLATFORM=offscreen or on a display.
//   achsenbench [runs]      (default 5)
#include "tester/curves/chartachsen.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>

#include <cstdio>

namespace {

int texte(QGraphicsItem *i)
{
    int n = dynamic_cast<QGraphicsTextItem *>(i) ? 1 : 0;
    for (QGraphicsItem *k : i->childItems())
        n += texte(k);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runden = Messreihe::laeufe(argc > 1 ? std::atoi(argv[1]) : 5);
    Messreihe::Reihe zeiten, labels;
    for (int r = 0; r < runden; ++r) {
        QChartView view;
        auto *chart = view.chart();
        auto *serie = new QLineSeries;
        serie->append(0, 0);
        chart->addSeries(serie);
        auto *zeit = new QValueAxis;
        zeit->setRange(0, 1);
        chart->addAxis(zeit, Qt::AlignBottom);
        serie->attachAxis(zeit);
        ChartAchsen::rundTeilen(chart, zeit);
        view.resize(900, 600);
        view.show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        zeit->setMax(484);
        zeiten.add(t.nsecsElapsed() / 1e6);
        labels.add(texte(chart));
        zeit->setMax(1);
    }
    std::printf("setMax 0..1 -> 0..484: %s, text items of the chart after it: %s; load %.1f\n",
                zeiten.text(1, "ms").constData(), labels.text(0, "").constData(), Messreihe::last());
    return 0;
}
