#include "common/programmaufruf.h"
#include "platform/signalende.h"
#include "setup/installer/TForm1.h"
#include "platform/qtuebersetzung.h"

#include <QApplication>

#include <signal.h>

namespace {
void dateigroesseUeberschritten(int) {}
} // namespace

namespace {
const Programmaufruf::Angaben kAufruf{"Setup", "the installer: installs or updates a program folder from the archive it carries", "",
                                      "Run it as the operator: it proposes a folder of the operator's own (~/valdrix); the\n"
                                      "programs refuse to run from a folder their user cannot write to."};
} // namespace

int main(int argc, char *argv[])
{
    if (const int beantwortet = Programmaufruf::beantworten(argc, argv, kAufruf); beantwortet >= 0)
        return beantwortet;
    // Under a file size limit a write that goes past it fails and is reported like a full
    // disk, instead of ending the installer with its temporary folders left behind. A
    // handler, not "ignore": the programs the installer starts get the default back.
    struct sigaction sa {};
    sa.sa_handler = dateigroesseUeberschritten;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
    Programmaufruf::anzeigeErwarten(kAufruf.programm);
    QApplication app(argc, argv);
    Programmaufruf::anzeigeGefunden();
    // The installer speaks German only: Qt's own texts too.
    QtUebersetzung::laden(QStringLiteral("de"));
    QApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    TForm1 haupt;
    // SIGTERM, SIGINT and SIGHUP close the window as its close box does (an installation
    // under way is not cut off halfway).
    SignalEnde::Waechter signale(&haupt);
    haupt.show();
    return app.exec();
}
