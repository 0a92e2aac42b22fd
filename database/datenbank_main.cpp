#include "database/TfrmDBHaupt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valdrix Datenbank"));
    TfrmDBHaupt haupt;
    haupt.show();
    return app.exec();
}
