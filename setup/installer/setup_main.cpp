#include "setup/installer/TForm1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // Under a file size limit a write that goes past it fails and is reported like a full
    // disk, instead of ending the installer with its temporary folders left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    TForm1 haupt;
    haupt.show();
    return app.exec();
}
