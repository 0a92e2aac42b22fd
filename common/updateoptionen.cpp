/*
 * Moves three options between the shared library state and a file, in one fixed order that loading
 * and saving must share. Callers pass the path, normally the one UpdateOptionenDatei forms from
 * the current settings folder.
 */
#include "common/updateoptionen.h"

#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/pfade.h"

#include <QFile>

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
    // Any value other than 0 counts as on and is stored as 1.
    z.updatePruefen = IntLaden(datei) != 0 ? 1 : 0;
    z.protokollzusatz = TextLaden(datei);
    return true;
}

bool UpdateOptionenSpeichern(const QString &pfad)
{
    const BibliothekZustand &z = bibliothek();
    return GanzeDatei::schreiben(pfad, [&](QIODevice &datei) {
        TextSpeichern(z.datenerfasser, datei);
        BoolSpeichern(z.updatePruefen, datei);
        TextSpeichern(z.protokollzusatz, datei);
        return true;
    });
}
