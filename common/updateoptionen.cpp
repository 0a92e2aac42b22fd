#include "common/updateoptionen.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/pfade.h"

#include <QFile>
#include <QSaveFile>

QString UpdateOptionenDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("UpdateOptionen.dat"));
}

bool UpdateOptionenLaden(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    BibliothekZustand &z = bibliothek();
    z.datenerfasser = TextLaden(datei);
    z.updatePruefen = IntLaden(datei) != 0 ? 1 : 0;
    z.protokollzusatz = TextLaden(datei);
    return true;
}

bool UpdateOptionenSpeichern(const QString &pfad)
{
    const BibliothekZustand &z = bibliothek();
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    TextSpeichern(z.datenerfasser, datei);
    BoolSpeichern(z.updatePruefen, datei);
    TextSpeichern(z.protokollzusatz, datei);
    return datei.commit();
}
