// Entry of the tester program: the start-up picture unless "/NOSPLASH" is given, the
// application title, every window in the fixed order (the main window first), then the
// message loop until the main window has closed. The windows are freed while the
// application object still lives; an end through exit() (the display gone) leaves them.
#include "common/TfrmValdrix_Splash.h"
#include "common/programmaufruf.h"
#include "platform/bereitmeldung.h"
#include "platform/prompt.h"
#include "platform/qtuebersetzung.h"
#include "platform/signalende.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/fensterliste.h"
#include "tester/main/programmverlassen.h"
#include "tester/core/hauptzustand.h"

#include <QApplication>

#include <exception>

namespace {
const Programmaufruf::Angaben kAufruf{"Valdrix", "the tester program of the tube tester (test mode when no tester answers)",
                                      "[/NOSPLASH] [FILE.rmd | FILE valdrix.csv]",
                                      "It keeps its settings, tables and measurements in the folder that holds it (the program\n"
                                      "folder), which must be writable for the user who starts it."};
} // namespace

int main(int argc, char *argv[])
{
    if (const int beantwortet = Programmaufruf::beantworten(argc, argv, kAufruf); beantwortet >= 0)
        return beantwortet;
    Programmaufruf::anzeigeErwarten(kAufruf.programm);
    QApplication app(argc, argv);
    Programmaufruf::anzeigeGefunden();
    // Qt's own texts in German until the language step of the start-up chooses.
    QtUebersetzung::laden(QStringLiteral("de"));
    try {
        haupt().programmordner = QCoreApplication::applicationDirPath();
        haupt().kommandozeile = QCoreApplication::arguments().mid(1);
        haupt().splashUnterdrueckt = SplashUnterdrueckt(QCoreApplication::arguments());
        if (!haupt().splashUnterdrueckt) {
            auto *splash = new TfrmValdrix_Splash;
            StartBildSetzen(splash);
            splash->show();
            QCoreApplication::processEvents();
        }
        QApplication::setApplicationName(AnwendungstitelStart());
        FensterAlleErzeugen(StartBild());
        // The application object shows the main window; the others are shown by their
        // callers. SIGTERM, SIGINT and SIGHUP close it as its close box does.
        TfrmHaupt *h = frmHaupt();
        SignalEnde::Waechter signale(h);
        if (h) {
            h->beenden = ProgrammVerlassen;
            BereitMeldung::einrichten(h, [] { return haupt().einmalFlag == 1 && !haupt().startLaeuft; });
            h->show();
        }
        app.exec();
    } catch (const std::exception &e) {
        Prompt::zeigen(QString::fromLocal8Bit(e.what()));
    }
    FensterAlleFreigeben();
    StartBildFreigeben();
    return Programmaufruf::endstatus(0);
}
