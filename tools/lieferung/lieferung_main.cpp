#include "tools/lieferung/lieferung.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString meldung;
    const int r = LieferungAusfuehren(app.arguments().mid(1), &meldung);
    QTextStream(r == 0 ? stdout : stderr) << meldung;
    return r;
}
