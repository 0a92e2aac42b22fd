// The bare window the benchmarks compare the tester program with: a Qt Widgets window of
// 800 x 600 pixels and nothing else; with "--takt" it also runs one 10 ms timer (the
// anchor of the idle benchmark). Built as "leerchart" (VX_CHART), it links Qt Charts too
// and holds a chart view with two value axes filling the window (the anchor of the peak
// memory). Started with VALDRIX_BEREIT it reports its first paint as the programs do
// (platform/bereitmeldung.h); without it, it runs for the given seconds.
//   leerfenster [--takt] [seconds]      leerchart [--takt] [seconds]
#include "platform/bereitmeldung.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#ifdef VX_CHART
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments().mid(1);
    const bool takt = argumente.contains(QStringLiteral("--takt"));
    int sekunden = 30;
    for (const QString &a : argumente)
        if (!a.startsWith(QLatin1String("--")))
            sekunden = a.toInt();
    QWidget w;
    w.resize(800, 600);
#ifdef VX_CHART
    auto *chart = new QChart;
    chart->addAxis(new QValueAxis, Qt::AlignBottom);
    chart->addAxis(new QValueAxis, Qt::AlignLeft);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(new QChartView(chart, &w));
#endif
    BereitMeldung::einrichten(&w, [] { return true; });
    w.show();
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&ticks] { ++ticks; });
    if (takt)
        t.start(10);
    if (!BereitMeldung::aktiv())
        QTimer::singleShot(sekunden * 1000, &app, &QApplication::quit);
    return app.exec() == 0 && (!takt || ticks > 0) ? 0 : 1;
}
