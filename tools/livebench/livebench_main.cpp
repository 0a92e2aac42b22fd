// The main window at rest in test mode: the EF80's data of the current system, the
// heater on and a measurement running, all three timers on, for the given seconds.
#include "common/meldungstexte.h"
#include "tester/main/schaltzustand.h"
#include "platform/gridwidget.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/regelung.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/ueberwachung.h"
#include "tester/main/verbindung.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int sekunden = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    StandardTexteSetzen();
    haupt().einmalFlag = 1;
    TfrmHaupt w;
    w.show();
    RoehrenDaten &r = roehre();
    r.systemart = QStringLiteral("Pentode");
    r.heizart = QStringLiteral("indirekt");
    r.uh = 6.3;
    r.ih = 0.3;
    r.ua = 170.0;
    r.ug1 = -2.0;
    r.ug2 = 170.0;
    r.ia = 10.0;
    r.ig2 = 2.5;
    r.hatG1 = r.hatG2 = 1;
    w.grdRoehrenDaten->setCell(1, 23, QStringLiteral("170"));
    w.grdRoehrenDaten->setCell(1, 24, QStringLiteral("-2"));
    w.grdRoehrenDaten->setCell(1, 25, QStringLiteral("170"));
    verbindung().testmodus = true;
    verbindung().empfangsSperreStart = false;
    ueberwachung().messungLaeuft = 1;
    ueberwachung().temperaturUeberwachung = 1;
    schaltung().regelungH = 1;
    w.TimerEinschalten();
    QTimer::singleShot(sekunden * 1000, &app, &QApplication::quit);
    return app.exec();
}
