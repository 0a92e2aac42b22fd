// Saves a picture of the main window as it lays itself out on the current screen:
// vx_bildschirmfoto <file.png>. The window is put into the state of a start in test
// mode (banner shown, COM lamp off) with a few log lines in each style.
#include "tester/main/TfrmHaupt.h"
#include "tester/main/hauptzustand.h"

#include "platform/lauftext.h"
#include "platform/led.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx_bildschirmfoto <file.png>\n");
        return 2;
    }
    const QString ziel = QString::fromLocal8Bit(argv[1]);
    haupt().einmalFlag = 1; // no start-up sequence: only the layout is wanted
    TfrmHaupt h;
    h.MeldungStilUeberschrift();
    h.Meldung(QStringLiteral("Valdrix"));
    h.MeldungStilNormal();
    h.Meldung(QStringLiteral("load 'ValdrixDrucker.dat'"));
    h.MeldungStilErfolg();
    h.Meldung(QStringLiteral("OK"));
    h.MeldungStilFehler();
    h.Meldung(QStringLiteral("Testmodus - kein RS232-Port vorhanden oder festgelegt"));
    h.VrScrollText1->show();
    h.VrScrollText1->setActive(true);
    h.ledCOM->setActive(false);
    h.show();
    int rc = 1;
    QTimer::singleShot(500, &h, [&] {
        rc = h.grab().save(ziel) ? 0 : 1;
        std::printf("%s: %dx%d\n", qPrintable(ziel), h.width(), h.height());
        app.quit();
    });
    app.exec();
    return rc;
}
