#include "setup/installer/TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    TForm1 haupt;
    haupt.show();
    return app.exec();
}
