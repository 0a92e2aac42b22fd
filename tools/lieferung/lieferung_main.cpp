#include "tools/lieferung/lieferung.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString meldung;
    QTextStream aus(stdout);
    // Each step shows as it begins: stripping and packing take a while.
    const int r = LieferungAusfuehren(app.arguments().mid(1), &meldung, [&aus](const QString &zeile) {
        aus << "lieferung: " << zeile << Qt::endl;
    });
    QTextStream(r == 0 ? stdout : stderr) << meldung;
    return r;
}
