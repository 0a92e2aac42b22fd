#include "setup/client/TfrmValdrix_makeclient.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setup client - Valdrix"));
    TfrmValdrix_makeclient haupt;
    haupt.show();
    return app.exec();
}
