/*
 * Runs DbfToolAusfuehren on the process's arguments and streams and returns its result as exit
 * status.
 */
#include "tools/dbftool/dbftool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    QTextStream fehler(stderr);
    aus.setEncoding(QStringConverter::Utf8);
    return DbfToolAusfuehren(app.arguments().mid(1), aus, fehler);
}
