#include "setup/installer/TForm1.h"
#include "platform/qtuebersetzung.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The installer speaks German only: Qt's own texts too.
    QtUebersetzung::laden(QStringLiteral("de"));
    QApplication::setApplicationName(QStringLiteral("Orbenix-set up - Installationsprogramm"));
    TForm1 haupt;
    haupt.show();
    return app.exec();
}
