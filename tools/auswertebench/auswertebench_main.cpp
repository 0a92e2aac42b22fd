// auswertebench: how long the evaluation chart takes to draw 25 series of 1000 points, for a
// full repaint (the series drawn again) and for a repaint after a mouse move (only the cross
// and band over the cached series layer), against a bare QChartView with the same series,
// size and axes repainting in full. Both are drawn in turn in the same run; the medians and
// their ratios are printed with the smallest and largest round. The overlay holds 100
// annotation rows and 15 markers.
//   auswertebench [rounds]      (default 30, at least 5; run under xvfb-run or
//                               QT_QPA_PLATFORM=offscreen)
// Targets: full repaint <= 1.5 bare repaints, mouse-move repaint <= 1.0 bare repaint.
#include "common/meldungstexte.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/auswertechartview.h"
#include "tester/curves/zeichenelemente.h"
#include "platform/gridwidget.h"
#include "tools/messreihe.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kSerien = 25;
constexpr int kPunkte = 1000;

// Curve n of a family: a rising three-halves law over 0..400 V.
QList<QPointF> kurve(int n)
{
    QList<QPointF> p;
    p.reserve(kPunkte);
    for (int i = 0; i < kPunkte; ++i) {
        const double u = 400.0 * i / (kPunkte - 1);
        p.append(QPointF(u, 0.002 * (n + 1) * std::pow(u, 1.5) / 20.0 + 0.3 * std::sin(i * 0.05 + n)));
    }
    return p;
}

// Draws the view into a picture the size of its viewport, as a paint of the window does.
double zeichnen(QWidget *viewport)
{
    QPixmap bild(viewport->size());
    QElapsedTimer t;
    t.start();
    viewport->render(&bild);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runden = Messreihe::laeufe(argc > 1 ? atoi(argv[1]) : 30);
    StandardTexteSetzen();

    TfrmKennlinienAuswerten fenster;
    fenster.show();
    for (int n = 1; n <= kSerien; ++n) {
        AuswerteSerie &s = *fenster.modell.serie(n);
        s.punkte = kurve(n);
        s.titel = QStringLiteral("Kurve %1").arg(n);
        s.inLegende = true;
        fenster.chartAktualisieren(n);
    }
    // The overlay: 100 annotations (texts, arrow heads, lines) and 15 markers.
    for (int i = 0; i < 100; ++i) {
        const QString x = QString::number(20 + (i * 37) % 480), y = QString::number(20 + (i * 53) % 600);
        switch (i % 3) {
        case 0:
            Zeichnen::zeileAnhaengen(*fenster.grdZeichnen, {"T", x, y, QStringLiteral("Text %1").arg(i), "8", "0", "16777215", "ARIAL"});
            break;
        case 1:
            Zeichnen::zeileAnhaengen(*fenster.grdZeichnen, {">", x, y, "", "14", "255", "255", ""});
            break;
        default:
            Zeichnen::zeileAnhaengen(*fenster.grdZeichnen, {"-", x, y, QString::number(x.toInt() + 60), y, "255", "2", ""});
        }
    }
    fenster.modell.aktuelleMarkierung = 14;
    for (int i = 0; i < Auswertung::kMarkierungen; ++i)
        fenster.modell.markierungen[i] = {100.0 + i, 2.0 + i, 0.0, 10.0, 30.0 + 30 * i, 40.0 + 35 * i};
    QCoreApplication::processEvents();
    AuswerteChartView *ansicht = fenster.crtKennlinie;

    // The bare chart: the same series, size and axis ranges.
    auto *chart = new QChart;
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    x->setRange(fenster.achseUnten->min(), fenster.achseUnten->max());
    y->setRange(fenster.achseLinks->min(), fenster.achseLinks->max());
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int n = 1; n <= kSerien; ++n) {
        auto *s = new QLineSeries;
        s->replace(kurve(n));
        s->setName(QStringLiteral("Kurve %1").arg(n));
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    QChartView bar(chart);
    bar.resize(ansicht->size());
    bar.show();
    QCoreApplication::processEvents();

    Messreihe::Reihe voll, maus, nackt;
    const QRectF plot = ansicht->plotFlaeche();
    const int serienVorher = ansicht->serienZeichnungen();
    for (int r = 0; r < runden; ++r) {
        nackt.add(zeichnen(bar.viewport()));
        ansicht->serienNeu();
        voll.add(zeichnen(ansicht->viewport()));
        const QPointF stelle = plot.topLeft() + QPointF(plot.width() * (r % 10 + 1) / 12.0, plot.height() / 2);
        QMouseEvent e(QEvent::MouseMove, stelle, ansicht->viewport()->mapToGlobal(stelle), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(ansicht->viewport(), &e);
        maus.add(zeichnen(ansicht->viewport()));
    }
    const int serienZeichnungen = ansicht->serienZeichnungen() - serienVorher;
    std::printf("%d series x %d points, %d rounds, viewport %dx%d, %s\n", kSerien, kPunkte, runden,
                ansicht->viewport()->width(), ansicht->viewport()->height(), qPrintable(QGuiApplication::platformName()));
    std::printf("bare QChartView repaint       %s\n", nackt.text(2, "ms").constData());
    std::printf("evaluation chart full repaint %s  ratio %.2f (target <= 1.5)\n", voll.text(2, "ms").constData(),
                Messreihe::verhaeltnis(voll, nackt));
    std::printf("evaluation chart mouse move   %s  ratio %.2f (target <= 1.0)\n", maus.text(2, "ms").constData(),
                Messreihe::verhaeltnis(maus, nackt));
    std::printf("series layers drawn: %d for %d full repaints (mouse moves draw none); load %.1f\n", serienZeichnungen,
                runden, Messreihe::last());
    return 0;
}
