#include "platform/signalende.h"
#include "setup/installer/TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    TForm1 haupt;
    // SIGTERM, SIGINT and SIGHUP close the window as its close box does (an installation
    // under way is not cut off halfway).
    SignalEnde::Waechter signale(&haupt);
    haupt.show();
    return app.exec();
}
