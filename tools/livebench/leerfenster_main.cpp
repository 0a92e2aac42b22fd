// A bare window with one 10 ms timer: the reference of the live-value benchmark.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int sekunden = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    QWidget w;
    w.resize(800, 600);
    w.show();
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&ticks] { ++ticks; });
    t.start(10);
    QTimer::singleShot(sekunden * 1000, &app, &QApplication::quit);
    return app.exec() == 0 && ticks > 0 ? 0 : 1;
}
