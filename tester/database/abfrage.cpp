/*
 * Loads query files into the definition that dbase() shares with the engine, and copies the form's
 * texts into it. Loading first saves the texts, the two descriptions and the tab number, because
 * the engine writes straight into that shared state; a file of another table has them put back.
 * Setting the texts only cuts and assigns, and the file name helper touches no state.
 */
#include "tester/database/abfrage.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"

#include <QFileInfo>

AbfrageGeladen AbfrageDateiLaden(const QString &pfad)
{
    DbaseZustand &z = dbase();
    // The engine overwrites the definition even for another table's file; that file
    // must change nothing, its tab number included.
    QString texte[28];
    std::copy(std::begin(z.abfrageTexte), std::end(z.abfrageTexte), texte);
    const QString beschreibungen[2] = {z.beschreibungen[0], z.beschreibungen[1]};
    const int tab = z.tabNummer;
    switch (dbase_abfrageladen(pfad)) {
    case 0:
        return AbfrageGeladen::Ja;
    case -1:
        std::copy(std::begin(texte), std::end(texte), z.abfrageTexte);
        z.beschreibungen[0] = beschreibungen[0];
        z.beschreibungen[1] = beschreibungen[1];
        z.tabNummer = tab;
        return AbfrageGeladen::AndereTabelle;
    default:
        return AbfrageGeladen::NichtLesbar;
    }
}

void AbfrageTexteSetzen(const QString (&texte)[28], const QString &beschreibung1, const QString &beschreibung2)
{
    DbaseZustand &z = dbase();
    for (int i = 1; i < 28; ++i)
        z.abfrageTexte[i] = texte[i].left(19);
    z.beschreibungen[0] = beschreibung1.left(80);
    z.beschreibungen[1] = beschreibung2.left(80);
}

QString AbfrageDateiname(const QString &gewaehlt)
{
    QString name = gewaehlt;
    // "roehren" becomes "roehren.dba" and "roehren.csv" stays. An empty name stays empty, so it
    // does not turn into a file called just ".dba".
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dba");
    return name.left(254);
}
