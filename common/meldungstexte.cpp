#include "common/meldungstexte.h"

#include <QVector>

namespace {
QVector<QString> &tabelle()
{
    static QVector<QString> t(kMeldungstexteAnzahl);
    return t;
}
} // namespace

QString Meldungstext(int n)
{
    return n >= 0 && n < kMeldungstexteAnzahl ? tabelle()[n] : QString();
}

void MeldungstextSetzen(int n, const QString &text)
{
    if (n >= 0 && n < kMeldungstexteAnzahl)
        tabelle()[n] = text;
}

void StandardTexteSetzen()
{
    // The defaults come with the message text table.
}
