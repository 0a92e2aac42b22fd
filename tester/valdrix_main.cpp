#include "tester/main/TfrmHaupt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valdrix - professional tube testing system"));
    TfrmHaupt haupt;
    haupt.show();
    return app.exec();
}
